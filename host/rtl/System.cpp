/*
 * Converts between text and integers, changes letter case and compares text without regard to
 * case. There are two kinds of case folding: AnsiLowerCase and AnsiUpperCase cover the
 * Windows-1252 letters, while SameText folds A to Z only. StrToInt reports each failure through
 * RaiseNotInteger with the whole original text.
 */
#include "System.h"

#include <cstdint>

namespace {

[[noreturn]] void RaiseNotInteger(const AnsiString& S)
{
    throw EConvertError("'" + S + "' is not a valid integer value");
}

char AsciiLower(char C)
{
    return (C >= 'A' && C <= 'Z') ? static_cast<char>(C + 32) : C;
}

// Windows-1252 upper-case letters above 127 and their lower-case partners.
unsigned char LowerOf(unsigned char C)
{
    if (C >= 'A' && C <= 'Z')
        return C + 32;
    // Upper and lower case lie 32 apart here too, except that 0xD7 is the multiplication sign and
    // must stay as it is.
    if ((C >= 0xC0 && C <= 0xDE && C != 0xD7))
        return C + 32;
    switch (C) {
    case 0x8A: return 0x9A; // S caron
    case 0x8C: return 0x9C; // OE
    case 0x8E: return 0x9E; // Z caron
    case 0x9F: return 0xFF; // Y diaeresis
    default: return C;
    }
}

unsigned char UpperOf(unsigned char C)
{
    if (C >= 'a' && C <= 'z')
        return C - 32;
    // The mirror of LowerOf; 0xF7 is the division sign, and 0xFF pairs with 0x9F below.
    if ((C >= 0xE0 && C <= 0xFE && C != 0xF7))
        return C - 32;
    switch (C) {
    case 0x9A: return 0x8A;
    case 0x9C: return 0x8C;
    case 0x9E: return 0x8E;
    case 0xFF: return 0x9F;
    default: return C;
    }
}

} // namespace

int StrToInt(const AnsiString& S)
{
    size_t I = 0;
    bool Negative = false;
    if (I < S.size() && (S[I] == '+' || S[I] == '-')) {
        Negative = S[I] == '-';
        ++I;
    }
    bool Hex = false;
    if (I < S.size() && S[I] == '$') {
        Hex = true;
        ++I;
    }
    // Catches the empty text, a lone sign and a lone '$'.
    if (I >= S.size())
        RaiseNotInteger(S);
    // Accumulate in 64 bits and stop as soon as the value leaves the 32-bit range,
    // so a text of any length is rejected without overflow.
    int64_t Value = 0;
    // The negative range reaches one further, so "-2147483648" passes and "2147483648" does not.
    const int64_t Limit = Hex ? 0xFFFFFFFFLL : (Negative ? 2147483648LL : 2147483647LL);
    for (; I < S.size(); ++I) {
        int D = Hex ? HexDigitValue(S[I]) : (S[I] >= '0' && S[I] <= '9' ? S[I] - '0' : -1);
        if (D < 0)
            RaiseNotInteger(S);
        Value = Value * (Hex ? 16 : 10) + D;
        if (Value > Limit)
            RaiseNotInteger(S);
    }
    if (Hex) {
        // A hex text names the 32-bit pattern, as in the class library: $FFFFFFFF is -1.
        uint32_t Bits = static_cast<uint32_t>(Value);
        // Unsigned negation wraps, so "-$1" becomes 0xFFFFFFFF and is returned as -1.
        if (Negative)
            Bits = 0u - Bits;
        return static_cast<int32_t>(Bits);
    }
    return static_cast<int>(Negative ? -Value : Value);
}

AnsiString IntToStr(int64_t Value)
{
    return std::to_string(static_cast<long long>(Value));
}

AnsiString AnsiLowerCase(const AnsiString& S)
{
    AnsiString R(S);
    // Plain char may be signed; the cast keeps codes above 127 positive for the range tests.
    for (char& C : R)
        C = static_cast<char>(LowerOf(static_cast<unsigned char>(C)));
    return R;
}

AnsiString AnsiUpperCase(const AnsiString& S)
{
    AnsiString R(S);
    for (char& C : R)
        C = static_cast<char>(UpperOf(static_cast<unsigned char>(C)));
    return R;
}

int HexDigitValue(char C)
{
    if (C >= '0' && C <= '9')
        return C - '0';
    if (C >= 'a' && C <= 'f')
        return C - 'a' + 10;
    if (C >= 'A' && C <= 'F')
        return C - 'A' + 10;
    return -1;
}

bool SameText(const AnsiString& A, const char* B)
{
    size_t I = 0;
    for (; I < A.size() && B[I]; ++I)
        if (AsciiLower(A[I]) != AsciiLower(B[I]))
            return false;
    // Both texts must end together. A text with a NUL inside therefore never matches, since B ends
    // at its first NUL.
    return I == A.size() && !B[I];
}

bool SameText(const AnsiString& A, const AnsiString& B)
{
    if (A.size() != B.size())
        return false;
    for (size_t I = 0; I < A.size(); ++I)
        if (AsciiLower(A[I]) != AsciiLower(B[I]))
            return false;
    return true;
}
