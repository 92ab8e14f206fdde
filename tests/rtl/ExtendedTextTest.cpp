// Decimal text to 80-bit extended and back: the correctly rounded value where a
// double in between would round first, the ends of the range, and round trips of
// random values; then the same through a text layout and its binary form stream.
#include "ExtendedText.h"
#include "FormStream.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <random>

namespace {

TExtended Ext(uint64_t Significand, uint16_t SignExponent)
{
    TExtended X;
    X.Significand = Significand;
    X.SignExponent = SignExponent;
    return X;
}

std::string Show(const TExtended& X)
{
    char Buf[40];
    std::snprintf(Buf, sizeof(Buf), "%016llx:%04x", static_cast<unsigned long long>(X.Significand), X.SignExponent);
    return Buf;
}

// The layout reader's way before: the text read as a double, the double widened.
TExtended ThroughDouble(const char* Text)
{
    return ExtendedFromBytes(TStreamValue::Float(std::strtod(Text, nullptr)).Bytes);
}

// Expected values worked out with exact rational arithmetic.
struct TRow {
    const char* Shows;
    const char* Text;
    TExtended Value;
    const char* Shortest; // what it is written back as
};
const TRow kRows[] = {
    {"0.1", "0.1", Ext(0xCCCCCCCCCCCCCCCD, 0x3FFB), "0.1"},
    {"rounds down where the double rounds up", "0.7", Ext(0xB333333333333333, 0x3FFE), "0.7"},
    {"negative", "-0.3", Ext(0x999999999999999A, 0xBFFD), "-0.3"},
    {"pi to 21 digits", "3.14159265358979323846", Ext(0xC90FDAA22168C235, 0x4000), "3.1415926535897932385"},
    {"e to 20 digits", "2.7182818284590452354", Ext(0xADF85458A2BB4A9B, 0x4000), "2.7182818284590452354"},
    {"exact in 64 bits, not in 53", "1e23", Ext(0xA968163F0A57B400, 0x404B), "1e+23"},
    {"18 digits", "123456789.123456789", Ext(0xEB79A2A3F35BA6E7, 0x4019), "123456789.123456789"},
    {"a tie goes up to the even significand", "18446744073709551619", Ext(0x8000000000000002, 0x403F),
     "18446744073709551620"},
    {"a tie goes down to the even significand", "18446744073709551621", Ext(0x8000000000000002, 0x403F),
     "18446744073709551620"},
    {"the 52nd digit decides a tie", "18446744073709551617.0000000000000000000000000000001",
     Ext(0x8000000000000001, 0x403F), "18446744073709551618"},
    {"beyond a double's range", "1e4000", Ext(0xD1BA8323FE558C61, 0x73E6), "1e+4000"},
    {"the largest value", "1.18973149535723176502e+4932", Ext(0xFFFFFFFFFFFFFFFF, 0x7FFE),
     "1.189731495357231765e+4932"},
    {"a denormal", "1e-4940", Ext(0x0000000663278E62, 0x0000), "1e-4940"},
    {"the smallest denormal", "3.64519953188247460253e-4951", Ext(1, 0x0000), "4e-4951"},
    {"just above half the smallest denormal", "1.8225997659412373013e-4951", Ext(1, 0x0000), "4e-4951"},
};

TEST(ExtendedText, DecimalsWhereTheDoubleRoundsOtherwise)
{
    for (const TRow& R : kRows) {
        TExtended X;
        ASSERT_EQ(TExtendedParse::Ok, TextToExtended(R.Text, X)) << R.Shows;
        EXPECT_EQ(Show(R.Value), Show(X)) << R.Shows << ": the nearest extended value";
        EXPECT_NE(Show(R.Value), Show(ThroughDouble(R.Text))) << R.Shows << ": the double rounds otherwise";
        EXPECT_EQ(R.Shortest, ExtendedToText(R.Value)) << R.Shows;
        TExtended Back;
        ASSERT_EQ(TExtendedParse::Ok, TextToExtended(ExtendedToText(R.Value), Back)) << R.Shows;
        EXPECT_EQ(Show(R.Value), Show(Back)) << R.Shows << ": the shortest text reads back";
    }
}

TEST(ExtendedText, WhatIsNotAnExtendedValue)
{
    struct TCase {
        const char* Text;
        TExtendedParse Answer;
    };
    const TCase kCases[] = {
        {"1.18973149535723176508e+4932", TExtendedParse::OutOfRange}, // rounds past the largest
        {"1e5000", TExtendedParse::OutOfRange},
        {"1e99999999999999999999", TExtendedParse::OutOfRange},
        {"1.8225997659412373012e-4951", TExtendedParse::OutOfRange}, // rounds to zero
        {"1e-99999999999999999999", TExtendedParse::OutOfRange},
        {"0e99999999999999999999", TExtendedParse::Ok},
        {"-0.000", TExtendedParse::Ok},
        {"", TExtendedParse::NotANumber},
        {"-", TExtendedParse::NotANumber},
        {".", TExtendedParse::NotANumber},
        {"1e", TExtendedParse::NotANumber},
        {"1e+", TExtendedParse::NotANumber},
        {"1.2.3", TExtendedParse::NotANumber},
        {" 1", TExtendedParse::NotANumber},
        {"1 ", TExtendedParse::NotANumber},
        {"0x10", TExtendedParse::NotANumber},
        {"inf", TExtendedParse::NotANumber},
        {"nan", TExtendedParse::NotANumber},
    };
    for (const TCase& C : kCases) {
        TExtended X = Ext(123, 0x3FFF);
        EXPECT_EQ(C.Answer, TextToExtended(C.Text, X)) << '"' << C.Text << '"';
    }
    TExtended Zero;
    ASSERT_EQ(TExtendedParse::Ok, TextToExtended("-0.000", Zero));
    EXPECT_EQ(Show(Ext(0, 0x8000)), Show(Zero)) << "negative zero";
    EXPECT_EQ("-0", ExtendedToText(Zero));
}

TEST(ExtendedText, ThousandsOfDigitsAreAllTakenIntoAccount)
{
    // 2^64 + 1 is the tie between 2^64 and 2^64 + 2; one nonzero digit 12,000
    // places after the point puts the value above it.
    AnsiString Above = "18446744073709551617." + AnsiString(12000, '0') + "1";
    TExtended X;
    ASSERT_EQ(TExtendedParse::Ok, TextToExtended(Above, X));
    EXPECT_EQ(Show(Ext(0x8000000000000001, 0x403F)), Show(X));
    Above.back() = '0';
    ASSERT_EQ(TExtendedParse::Ok, TextToExtended(Above, X));
    EXPECT_EQ(Show(Ext(0x8000000000000000, 0x403F)), Show(X)) << "all zeros: the tie, to even";
}

TEST(ExtendedText, EncodingsNoArithmeticMakesReadBackAsTheirValue)
{
    struct TCase {
        const char* Shows;
        TExtended Odd, Canonical;
        const char* Text;
    };
    const TCase kCases[] = {
        {"no integer bit", Ext(0x4000000000000000, 0x3FFF), Ext(0x8000000000000000, 0x3FFE), "0.5"},
        {"denormal exponent with the integer bit", Ext(0x8000000000000000, 0x0000), Ext(0x8000000000000000, 0x0001),
         "3.3621031431120935063e-4932"},
        {"no integer bit, down to a denormal", Ext(0x0000000000000001, 0x0002), Ext(0x0000000000000002, 0x0000),
         "7e-4951"},
    };
    for (const TCase& C : kCases) {
        EXPECT_EQ(Show(C.Canonical), Show(CanonicalExtended(C.Odd))) << C.Shows;
        EXPECT_EQ(C.Text, ExtendedToText(C.Odd)) << C.Shows;
        TExtended Back;
        ASSERT_EQ(TExtendedParse::Ok, TextToExtended(C.Text, Back)) << C.Shows;
        EXPECT_EQ(Show(C.Canonical), Show(Back)) << C.Shows;
    }
}

// Random values over the whole range, its ends and the numbers near 1 more often.
TExtended RandomFinite(std::mt19937_64& Random, int I)
{
    TExtended X = Ext(Random(), static_cast<uint16_t>(Random()));
    const uint16_t Sign = X.SignExponent & 0x8000;
    if (I % 8 == 0)
        X.SignExponent = Sign | static_cast<uint16_t>(Random() % 70);
    else if (I % 8 == 1)
        X.SignExponent = Sign | static_cast<uint16_t>(0x7FFE - Random() % 70);
    else if (I % 8 < 6)
        X.SignExponent = Sign | static_cast<uint16_t>(0x3FFF - 70 + Random() % 140);
    if (!X.IsFinite())
        X.SignExponent &= 0xFFFE;
    return CanonicalExtended(X);
}

// The significant digits of a decimal text and K such that its magnitude is
// 0.Digits x 10^K.
void SplitDecimal(const AnsiString& Text, AnsiString& Digits, int& K)
{
    const size_t E = Text.find('e');
    const AnsiString Mantissa = Text.substr(Text[0] == '-' ? 1 : 0, E == AnsiString::npos ? AnsiString::npos : E - (Text[0] == '-'));
    K = E == AnsiString::npos ? 0 : std::atoi(Text.c_str() + E + 1);
    const size_t Point = Mantissa.find('.');
    K += static_cast<int>(Point == AnsiString::npos ? Mantissa.size() : Point);
    Digits.clear();
    for (char C : Mantissa)
        if (C != '.')
            Digits += C;
    while (Digits.size() > 1 && Digits[0] == '0') {
        Digits.erase(0, 1);
        --K;
    }
    while (Digits.size() > 1 && Digits.back() == '0')
        Digits.pop_back();
}

TEST(ExtendedText, ShortestTextReadsBackAndNoShorterOneDoes)
{
    std::mt19937_64 Random(14);
    for (int I = 0; I < 1000; ++I) {
        const TExtended X = RandomFinite(Random, I);
        const AnsiString Text = ExtendedToText(X);
        TExtended Back;
        ASSERT_EQ(TExtendedParse::Ok, TextToExtended(Text, Back)) << Show(X) << " as " << Text;
        ASSERT_EQ(Show(X), Show(Back)) << Text;

        // The two decimals of one digit fewer nearest to it: the last digit cut off,
        // and that plus one in its last place. (A whole number is written with all
        // its digits: as many characters as its shortest digits padded with zeros.)
        if (Text.find_first_of(".e") == AnsiString::npos)
            continue;
        AnsiString Digits;
        int K = 0;
        SplitDecimal(Text, Digits, K);
        if (Digits.size() < 2)
            continue;
        AnsiString Down = Digits.substr(0, Digits.size() - 1), Up = Down;
        size_t At = Up.size();
        while (At > 0 && Up[At - 1] == '9')
            Up[--At] = '0';
        if (At == 0)
            Up.insert(Up.begin(), '1');
        else
            ++Up[At - 1];
        const AnsiString Sign = X.Negative() ? "-" : "";
        const int UpK = K + static_cast<int>(Up.size() - Down.size());
        for (const AnsiString& Shorter :
             {Sign + "0." + Down + "e" + std::to_string(K), Sign + "0." + Up + "e" + std::to_string(UpK)}) {
            TExtended Other;
            const bool Reads = TextToExtended(Shorter, Other) == TExtendedParse::Ok;
            ASSERT_FALSE(Reads && Other == X) << Shorter << " is shorter than " << Text << " and reads back as well";
        }
    }
}

#if LDBL_MANT_DIG == 64 && defined(__GLIBC__)
// Where the C library's long double is this very format: its strtold rounds
// correctly, and std::to_chars writes the shortest text.
long double AsLongDouble(const TExtended& X)
{
    long double D = 0;
    std::memcpy(&D, ExtendedBytes(X).data(), 10);
    return D;
}

TEST(ExtendedText, AgreesWithTheCLibraryWhereLongDoubleIsExtended)
{
    std::mt19937_64 Random(1414);
    for (int I = 0; I < 2000; ++I) {
        const TExtended X = RandomFinite(Random, I);
        char Buf[128];
        auto R = std::to_chars(Buf, Buf + sizeof(Buf), AsLongDouble(X));
        ASSERT_EQ(AnsiString(Buf, R.ptr), ExtendedToText(X)) << Show(X);

        // Random decimals near it, with more digits than it needs.
        std::snprintf(Buf, sizeof(Buf), "%.*Le", static_cast<int>(Random() % 30), AsLongDouble(X));
        const long double Expected = std::strtold(Buf, nullptr);
        TExtended Got;
        if (TextToExtended(Buf, Got) == TExtendedParse::Ok)
            ASSERT_EQ(0, std::memcmp(ExtendedBytes(Got).data(), &Expected, 10)) << Buf;
        else
            ASSERT_TRUE(Expected == 0 || Expected > LDBL_MAX || Expected < -LDBL_MAX) << Buf << " refused";
    }
}
#endif

// ---- Through the layout and the form stream ----

AnsiString Layout(const AnsiString& Value)
{
    return "object Form1: TForm1\r\n  Ratio = " + Value + "\r\nend\r\n";
}

TEST(FormStreamExtended, LayoutNumbersKeepTheirExtendedValue)
{
    for (const TRow& R : kRows) {
        // A number without a fraction or an exponent is an integer to the layout.
        AnsiString Text = R.Text;
        if (Text.find_first_of(".e") == AnsiString::npos)
            Text += ".0";
        TStreamObject Root = ReadTextLayout(Layout(Text), "Unit1.dfm");
        const TStreamValue& V = Root.FindProperty("Ratio")->Value;
        ASSERT_EQ(vaExtended, V.Type) << R.Shows;
        EXPECT_EQ(Show(R.Value), Show(ExtendedFromBytes(V.Bytes))) << R.Shows << ": text to stream";

        // Through the binary stream and back to text: the same number.
        const AnsiString Binary = WriteBinaryStream(Root);
        TStreamObject FromBinary = ReadBinaryStream(Binary.data(), Binary.size());
        AnsiString Shortest = R.Shortest;
        if (Shortest.find('.') == AnsiString::npos)
            Shortest.insert(std::min(Shortest.find('e'), Shortest.size()), ".0");
        if (Shortest.find('e') != AnsiString::npos)
            Shortest[Shortest.find('e')] = 'E';
        EXPECT_NE(AnsiString::npos, WriteTextLayout(FromBinary).find("Ratio = " + Shortest + "\n"))
            << R.Shows << ": stream to text\n"
            << WriteTextLayout(FromBinary);
        EXPECT_TRUE(ReadTextLayout(WriteTextLayout(FromBinary), "Unit1.dfm") == Root) << R.Shows;
    }
}

TEST(FormStreamExtended, NumberBeyondTheRangeIsRefused)
{
    for (const char* Text : {"1e5000", "-1.2e-5000"}) {
        AnsiString Message;
        try {
            ReadTextLayout(Layout(Text), "Unit1.dfm");
        } catch (const EReadError& E) {
            Message = E.Message();
        }
        EXPECT_NE(AnsiString::npos, Message.find("the number " + AnsiString(Text) + " is out of range")) << Message;
    }
}

} // namespace
