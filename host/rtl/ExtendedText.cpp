#include "ExtendedText.h"

#include "BigNat.h"

#include <algorithm>
#include <cmath>

namespace {

const int kExponentBias = 16383;
const int kMaxExponentField = 0x7FFE;
// The unit in the last place of the denormals, and of the normals of the smallest
// exponent: 2^-16445.
const int kMinUlpExponent = 1 - kExponentBias - 63;

// ---- Decimal text to extended ----

// More significant digits than any number halfway between two extended values has
// (the longest, odd multiples of 2^-16446, have about 11,500): the digits after
// these only ever decide which side of such a halfway point the value lies, which
// one nonzero digit in their place decides the same way.
const size_t kMaxDigits = 11600;

// A decimal literal taken apart: Digits (no leading zeros; empty for zero) times
// ten to the Exponent.
struct TDecimal {
    bool Negative = false;
    AnsiString Digits;
    int64_t Exponent = 0;
};

bool IsDigit(char C)
{
    return C >= '0' && C <= '9';
}

bool ParseDecimal(const AnsiString& Text, TDecimal& Out)
{
    size_t I = 0;
    if (I < Text.size() && (Text[I] == '-' || Text[I] == '+'))
        Out.Negative = Text[I++] == '-';
    int64_t Exponent = 0; // of the last digit kept
    size_t Seen = 0;      // digits of the significand, leading zeros included
    bool Dropped = false; // a nonzero digit beyond kMaxDigits
    bool Fraction = false;
    for (; I < Text.size(); ++I) {
        const char C = Text[I];
        if (C == '.' && !Fraction) {
            Fraction = true;
            continue;
        }
        if (!IsDigit(C))
            break;
        ++Seen;
        if (Out.Digits.empty() && C == '0') {
            if (Fraction)
                --Exponent;
            continue;
        }
        if (Out.Digits.size() < kMaxDigits) {
            Out.Digits += C;
            if (Fraction)
                --Exponent;
        } else {
            Dropped = Dropped || C != '0';
            if (!Fraction)
                ++Exponent;
        }
    }
    if (Seen == 0)
        return false;
    if (I < Text.size() && (Text[I] == 'e' || Text[I] == 'E')) {
        ++I;
        bool NegativeExponent = false;
        if (I < Text.size() && (Text[I] == '-' || Text[I] == '+'))
            NegativeExponent = Text[I++] == '-';
        if (I == Text.size() || !IsDigit(Text[I]))
            return false;
        // Far beyond any exponent that matters, and far from overflowing.
        int64_t Written = 0;
        for (; I < Text.size() && IsDigit(Text[I]); ++I)
            Written = std::min<int64_t>(Written * 10 + (Text[I] - '0'), 1000000000);
        Exponent += NegativeExponent ? -Written : Written;
    }
    if (I != Text.size())
        return false;
    if (Dropped) {
        Out.Digits += '1';
        --Exponent;
    }
    while (!Out.Digits.empty() && Out.Digits.back() == '0') {
        Out.Digits.pop_back();
        ++Exponent;
    }
    Out.Exponent = Exponent;
    return true;
}

TExtended Signed(TExtended Value, bool Negative)
{
    if (Negative)
        Value.SignExponent |= 0x8000;
    return Value;
}

} // namespace

TExtendedParse TextToExtended(const AnsiString& Text, TExtended& Out)
{
    TDecimal D;
    if (!ParseDecimal(Text, D))
        return TExtendedParse::NotANumber;
    if (D.Digits.empty()) {
        Out = Signed(TExtended(), D.Negative);
        return TExtendedParse::Ok;
    }
    // 10^(n-1+e) <= value < 10^(n+e). The largest finite value is about 1.19e4932,
    // half the smallest denormal about 1.82e-4951.
    const int64_t N = static_cast<int64_t>(D.Digits.size());
    if (N - 1 + D.Exponent >= 4933 || N + D.Exponent <= -4951)
        return TExtendedParse::OutOfRange;
    const int E10 = static_cast<int>(D.Exponent);

    // value = Num / Den x 2^E10, exactly.
    TBigNat Num, Den(1);
    for (size_t I = 0; I < D.Digits.size(); I += 9) {
        uint32_t Chunk = 0, Scale = 1;
        for (size_t J = I; J < std::min(I + 9, D.Digits.size()); ++J) {
            Chunk = Chunk * 10 + static_cast<uint32_t>(D.Digits[J] - '0');
            Scale *= 10;
        }
        Num.MulSmall(Scale).AddSmall(Chunk);
    }
    if (E10 >= 0)
        Num.Mul(TBigNat::Pow5(E10));
    else
        Den = TBigNat::Pow5(-E10);

    // Q = floor(Num x 2^T / Den), at least 2^64 and below 2^66 when there is a
    // division: the 64 bits of the significand, the bit that rounds them, and below
    // them whatever decides a tie. A whole number needs no division.
    int T = 0;
    TBigNat Q;
    bool RemainderLeft = false;
    if (E10 >= 0) {
        T = std::max(0, 66 - Num.BitLength());
        Q = Num.ShiftLeft(T);
    } else {
        T = 65 - (Num.BitLength() - Den.BitLength());
        if (T >= 0)
            Num.ShiftLeft(T);
        else
            Den.ShiftLeft(-T);
        TBigNat Step = Den;
        Step.ShiftLeft(66);
        for (int I = 66; I >= 0; --I) {
            Q.ShiftLeft(1);
            if (Compare(Num, Step) >= 0) {
                Num.Sub(Step);
                Q.AddSmall(1);
            }
            Step.ShiftRight1();
        }
        RemainderLeft = !Num.IsZero();
    }

    // value = (Q + remainder / Den) x 2^(E10 - T), with Q of L bits: its leading bit has
    // the weight 2^(L - 1 + E10 - T). The unit in the last place is 63 bits below
    // that, but never below that of the denormals.
    const int L = Q.BitLength();
    const int Leading = L - 1 + E10 - T;
    const int Ulp = std::max(Leading - 63, kMinUlpExponent);
    const int Shift = Ulp - (E10 - T); // at least 1
    uint64_t Significand = Q.Bits64(Shift);
    const bool Half = Q.Bit(Shift - 1);
    const bool Beyond = RemainderLeft || Q.AnyBitBelow(Shift - 1);
    int UlpExponent = Ulp;
    if (Half && (Beyond || (Significand & 1))) {
        if (Significand == UINT64_MAX) {
            Significand = uint64_t(1) << 63;
            ++UlpExponent;
        } else {
            ++Significand;
        }
    }
    if (Significand == 0)
        return TExtendedParse::OutOfRange;
    // A denormal that rounded up to the integer bit is the smallest normal.
    const int Field = (Significand >> 63) ? UlpExponent + 63 + kExponentBias : 0;
    if (Field > kMaxExponentField)
        return TExtendedParse::OutOfRange;
    TExtended Result;
    Result.Significand = Significand;
    Result.SignExponent = static_cast<uint16_t>(Field);
    Out = Signed(Result, D.Negative);
    return TExtendedParse::Ok;
}

// ---- Bytes and the canonical encoding ----

AnsiString ExtendedBytes(const TExtended& Value)
{
    AnsiString Out;
    for (int I = 0; I < 8; ++I)
        Out += static_cast<char>((Value.Significand >> (8 * I)) & 0xFF);
    Out += static_cast<char>(Value.SignExponent & 0xFF);
    Out += static_cast<char>(Value.SignExponent >> 8);
    return Out;
}

TExtended ExtendedFromBytes(const AnsiString& Bytes)
{
    TExtended Value;
    if (Bytes.size() != 10) {
        Value.Significand = uint64_t(3) << 62;
        Value.SignExponent = 0x7FFF;
        return Value;
    }
    for (int I = 7; I >= 0; --I)
        Value.Significand = Value.Significand << 8 | static_cast<uint8_t>(Bytes[static_cast<size_t>(I)]);
    Value.SignExponent = static_cast<uint16_t>(static_cast<uint8_t>(Bytes[8]) | static_cast<uint8_t>(Bytes[9]) << 8);
    return Value;
}

TExtended CanonicalExtended(const TExtended& Value)
{
    if (!Value.IsFinite())
        return Value;
    const bool Negative = Value.Negative();
    uint64_t Significand = Value.Significand;
    // The exponent field 0 has the same unit in the last place as 1.
    int Field = std::max(Value.ExponentField(), 1);
    while (Significand && !(Significand >> 63) && Field > 1) {
        Significand <<= 1;
        --Field;
    }
    TExtended Result;
    Result.Significand = Significand;
    Result.SignExponent = static_cast<uint16_t>((Significand >> 63) ? Field : 0);
    return Signed(Result, Negative);
}

// ---- Extended to the shortest decimal text ----

namespace {

// The digits of the shortest decimal that reads back as Significand x 2^Exponent
// (Significand > 0), and K such that that decimal is 0.Digits x 10^K: the free-format
// digit generation of Steele and White with the scaling of Burger and Dybvig, on exact
// integers. R / S is what is still to be written; a decimal within MinusGap / S below
// or PlusGap / S above the value reads back as the value.
void ShortestDigits(uint64_t Significand, int Exponent, bool LowerGapIsHalf, AnsiString& Digits, int& K)
{
    // Doubled, so that the half gaps to the neighbours are whole numbers.
    TBigNat R(Significand), S(2), MinusGap(1), PlusGap(1);
    R.ShiftLeft(1);
    if (Exponent >= 0) {
        R.ShiftLeft(Exponent);
        MinusGap.ShiftLeft(Exponent);
        PlusGap.ShiftLeft(Exponent);
    } else {
        S.ShiftLeft(-Exponent);
    }
    if (LowerGapIsHalf) {
        // At a power of two the neighbour below is half as far as the one above.
        R.ShiftLeft(1);
        S.ShiftLeft(1);
        PlusGap.ShiftLeft(1);
    }
    // The two gaps are the same but at a power of two; MinusGap is kept up to date
    // only when they differ.
    // Reading rounds ties to even: an even significand owns the ends of its interval.
    const bool EndsBelong = (Significand & 1) == 0;
    auto ReachesUp = [&](const TBigNat& Rest) {
        const int C = Compare(Rest + PlusGap, S);
        return EndsBelong ? C >= 0 : C > 0;
    };

    // An estimate from the binary exponent (2^Bits <= value), then corrected: the
    // first digit must come out of the first step and be nonzero.
    const int Bits = TBigNat(Significand).BitLength() - 1 + Exponent;
    K = static_cast<int>(std::ceil(Bits * 0.30102999566398119521 - 1e-9));
    if (K >= 0) {
        S.Mul(TBigNat::Pow5(K)).ShiftLeft(K);
    } else {
        // Below 1 the exponent is negative, so S is a power of two far above 2^-K:
        // the 2^-K of the scaling comes off S instead of going onto the others.
        const TBigNat Scale = TBigNat::Pow5(-K);
        R.Mul(Scale);
        if (LowerGapIsHalf)
            MinusGap.Mul(Scale);
        PlusGap.Mul(Scale);
        const int Power = S.BitLength() - 1 + K;
        S = TBigNat(1);
        S.ShiftLeft(Power);
    }
    auto TimesTen = [&] {
        R.MulSmall(10);
        PlusGap.MulSmall(10);
        if (LowerGapIsHalf)
            MinusGap.MulSmall(10);
    };
    while (ReachesUp(R)) {
        S.MulSmall(10);
        ++K;
    }
    // Each step below starts with TimesTen; if that alone does not bring the value
    // up to S, the estimate was one too high and the first digit would be a zero.
    for (;;) {
        TimesTen();
        if (ReachesUp(R))
            break;
        --K;
    }
    TBigNat Multiples[4] = {S, S, S, S};
    for (int Part = 1; Part < 4; ++Part)
        Multiples[Part].ShiftLeft(Part);
    for (bool First = true;; First = false) {
        if (!First)
            TimesTen();
        // R < 10 S: the digit is what eight, four, two and one times S take out of it.
        int Digit = 0;
        for (int Part = 3; Part >= 0; --Part)
            if (Compare(R, Multiples[Part]) >= 0) {
                R.Sub(Multiples[Part]);
                Digit += 1 << Part;
            }
        const int Below = Compare(R, LowerGapIsHalf ? MinusGap : PlusGap);
        const bool Low = EndsBelong ? Below <= 0 : Below < 0;
        const bool High = ReachesUp(R);
        if (Low && High) {
            // Both the digit and the next one read back: the nearer, the even one of two as near.
            TBigNat Twice = R;
            Twice.ShiftLeft(1);
            const int C = Compare(Twice, S);
            if (C > 0 || (C == 0 && (Digit & 1)))
                ++Digit;
        } else if (High) {
            ++Digit;
        }
        Digits += static_cast<char>('0' + Digit);
        if (Low || High)
            return;
    }
}

int DecimalLength(int Value)
{
    int Length = 1;
    for (; Value >= 10; Value /= 10)
        ++Length;
    return Length;
}

} // namespace

AnsiString ExtendedToText(const TExtended& Value)
{
    const TExtended X = CanonicalExtended(Value);
    AnsiString Text = X.Negative() ? "-" : "";
    if (X.Significand == 0)
        return Text + "0";
    const int Field = X.ExponentField();
    AnsiString Digits;
    int K = 0;
    ShortestDigits(X.Significand, std::max(Field, 1) - kExponentBias - 63, X.Significand == uint64_t(1) << 63 && Field > 1,
                   Digits, K);

    const int N = static_cast<int>(Digits.size());
    const int Point = K - 1; // the exponent of the first digit
    const int FixedLength = Point >= 0 ? std::max(N, Point + 1) + (N > Point + 1 ? 1 : 0) : N + 1 - Point;
    const int ScientificLength = N + (N > 1 ? 1 : 0) + 2 + std::max(2, DecimalLength(Point < 0 ? -Point : Point));
    if (FixedLength <= ScientificLength) {
        if (Point < 0)
            return Text + "0." + AnsiString(static_cast<size_t>(-Point - 1), '0') + Digits;
        if (N <= Point + 1) {
            // Zeros to fill up the integer part: when the value is a whole number,
            // its own digits are as short and exact.
            const int Exponent = std::max(Field, 1) - kExponentBias - 63;
            TBigNat Whole(X.Significand);
            if (Exponent >= 0)
                return Text + Whole.ShiftLeft(Exponent).ToDecimal();
            if (!Whole.AnyBitBelow(-Exponent)) {
                for (int I = 0; I < -Exponent; ++I)
                    Whole.ShiftRight1();
                return Text + Whole.ToDecimal();
            }
            return Text + Digits + AnsiString(static_cast<size_t>(Point + 1 - N), '0');
        }
        return Text + Digits.substr(0, static_cast<size_t>(Point + 1)) + "." + Digits.substr(static_cast<size_t>(Point + 1));
    }
    Text += Digits[0];
    if (N > 1)
        Text += "." + Digits.substr(1);
    const AnsiString Power = std::to_string(Point < 0 ? -Point : Point);
    return Text + (Point < 0 ? "e-" : "e+") + AnsiString(Power.size() < 2 ? 1 : 0, '0') + Power;
}
