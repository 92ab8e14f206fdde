// Reading the text layout (.dfm): a tokenizer and a parser that name the line and
// column of anything malformed.
#include "FormStream.h"

#include "FormStreamBytes.h"

#include <cctype>
#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

using namespace FormStreamBytes;

namespace {

// Windows-1252 bytes 0x80..0x9F as UTF-16 units (the rest of the code page maps to
// itself), for a quoted character inside a string that also holds a #code above 255.
uint16_t Cp1252Unit(uint8_t B)
{
    // The five bytes that the code page leaves unassigned, 0x81, 0x8D, 0x8F, 0x90 and 0x9D, keep
    // their own value, so the lookup has no failure case, and the index B - 0x80 stays within
    // 0..31.
    static const uint16_t High[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    return (B >= 0x80 && B <= 0x9F) ? High[B - 0x80] : B;
}

// The exact value of a decimal literal in ten-thousandths, for currency literals,
// which must not go through a binary float. False when it does not fit in 64 bits.
bool DecimalToTenThousandths(const AnsiString& Text, int64_t& Out)
{
    // The digits are collected without the point, and Scale remembers where it stood; adding 4
    // then turns the value into ten-thousandths. 1.5 gives Digits 15 and Scale -1, which becomes
    // 3, so 15 is multiplied by 1000 to 15000. The literal must have the form LexNumber cuts out,
    // with at least one digit before any point.
    size_t I = 0;
    bool Negative = false;
    if (I < Text.size() && Text[I] == '-') {
        Negative = true;
        ++I;
    }
    AnsiString Digits;
    int Scale = 0; // decimal exponent of the last digit
    bool Fraction = false;
    for (; I < Text.size() && (std::isdigit(uint8_t(Text[I])) || Text[I] == '.'); ++I) {
        if (Text[I] == '.') {
            Fraction = true;
            continue;
        }
        Digits += Text[I];
        if (Fraction)
            --Scale;
    }
    if (I + 1 < Text.size() && (Text[I] == 'e' || Text[I] == 'E')) {
        int Exp = 0;
        // from_chars accepts a minus sign but not a plus, so a plus is stepped over first. The
        // bound of 100 either way keeps Scale small for the loops below, and it rejects 0e200 as
        // well.
        auto R = std::from_chars(Text.data() + I + 1 + (Text[I + 1] == '+'),
                                 Text.data() + Text.size(), Exp);
        if (R.ec != std::errc() || Exp > 100 || Exp < -100)
            return false;
        Scale += Exp;
    }
    Scale += 4;
    // |value| accumulated as a magnitude, so INT64_MIN's magnitude fits.
    const uint64_t Limit = Negative ? uint64_t(INT64_MAX) + 1 : uint64_t(INT64_MAX);
    uint64_t Magnitude = 0;
    size_t Keep = Digits.size();
    int RoundDigit = 0;
    // A negative Scale means digits finer than a ten-thousandth. They are cut off, and only the
    // first of them decides the rounding: 1.23456 has Scale -1, keeps 12345, sees the 6 and ends
    // as 12346.
    if (Scale < 0) {
        size_t Drop = static_cast<size_t>(-Scale);
        if (Drop >= Digits.size()) {
            // With every digit dropped, the first one counts only if it stands right after the
            // last kept place: 5e-5 is half a ten-thousandth and rounds to 1, while 5e-6 has Drop
            // 2 and gives 0.
            RoundDigit = Drop == Digits.size() ? Digits[0] - '0' : 0;
            Keep = 0;
        } else {
            Keep = Digits.size() - Drop;
            RoundDigit = Digits[Keep] - '0';
        }
        Scale = 0;
    }
    for (size_t D = 0; D < Keep; ++D) {
        // Tested before multiplying, because uint64_t would wrap silently: Magnitude * 10 + digit
        // stays within Limit exactly when Magnitude is not above (Limit - digit) / 10, rounded
        // down.
        if (Magnitude > (Limit - (Digits[D] - '0')) / 10)
            return false;
        Magnitude = Magnitude * 10 + (Digits[D] - '0');
    }
    for (; Scale > 0; --Scale) {
        if (Magnitude > Limit / 10)
            return false;
        Magnitude *= 10;
    }
    if (RoundDigit >= 5) {
        if (Magnitude == Limit)
            return false;
        ++Magnitude;
    }
    // Subtracting from zero in unsigned arithmetic is defined even for 2^63, which becomes
    // INT64_MIN; negating a signed value could not start from that magnitude.
    Out = Negative ? static_cast<int64_t>(0 - Magnitude) : static_cast<int64_t>(Magnitude);
    return true;
}

enum class TToken { End, Ident, Integer, Float, String, Binary, Symbol };

// One token with its position and converted value. Kind tells which fields are valid. Next()
// resets the whole struct, so whatever a parser method still needs must be copied before it moves
// on.
struct TTok {
    TToken Kind = TToken::End;
    int Line = 1;
    int Col = 1;
    AnsiString Text;   // identifier, symbol character, a number's literal text
    // An integer's value, or for a vaCurrency float the amount in ten-thousandths, in which case
    // Float stays 0.
    int64_t Integer = 0;
    double Float = 0;
    TValueType FloatType = vaExtended;
    // A string token: its bytes, and its UTF-16 units when a #code above 255 made it wide.
    AnsiString Narrow;
    std::vector<uint16_t> Wide;
    bool IsWide = false;
};

// Recursive-descent parser with one token of lookahead. The Lex methods turn characters into FTok,
// and the Read methods build the tree from it. Below ReadRoot, each Read method expects FTok on
// the first token of its construct and leaves it on the first token after it; breaking this makes
// the caller skip or reread a token. Errors leave through Fail as EReadError, so no partial tree
// is returned.
class TTextReader {
public:
    // FText only refers to the caller's string, which must outlive the reader; the file name is
    // copied and used only in messages.
    TTextReader(const AnsiString& Text, const AnsiString& FileName) : FText(Text), FFile(FileName) {}

    TStreamObject ReadRoot()
    {
        Next();
        TStreamObject Root = ReadObject(1);
        if (FTok.Kind != TToken::End)
            Fail(FTok, "expected the end of the file after the root object's 'end', found " +
                           Describe(FTok));
        return Root;
    }

private:
    const AnsiString& FText;
    AnsiString FFile;
    size_t FPos = 0;
    int FLine = 1;
    int FCol = 1;
    TTok FTok;

    [[noreturn]] void Fail(int Line, int Col, const AnsiString& What) const
    {
        throw EReadError(FFile + ":" + IntToStr(Line) + ":" + IntToStr(Col) + ": " + What);
    }
    [[noreturn]] void Fail(const TTok& At, const AnsiString& What) const { Fail(At.Line, At.Col, What); }

    static AnsiString Describe(const TTok& T)
    {
        switch (T.Kind) {
        case TToken::End: return "the end of the file";
        case TToken::Ident: return "'" + T.Text + "'";
        case TToken::Integer:
        case TToken::Float: return "the number " + T.Text;
        case TToken::String: return "a string";
        case TToken::Binary: return "binary data";
        case TToken::Symbol: return "'" + T.Text + "'";
        }
        return "?";
    }

    // ---- Characters ----

    bool AtEnd() const { return FPos >= FText.size(); }
    // The end reads as a NUL, which is no digit, identifier character or symbol, so scanning loops
    // stop there without a bounds test of their own. A NUL byte in the text looks the same, so
    // AtEnd() must be asked where the difference matters.
    char Cur() const { return AtEnd() ? '\0' : FText[FPos]; }
    char Ahead(size_t N) const { return FPos + N < FText.size() ? FText[FPos + N] : '\0'; }

    void Advance()
    {
        char C = FText[FPos++];
        // A CR LF pair counts as one line break: the CR sees the LF ahead and only moves the
        // column, then the LF moves the line. A lone CR or a lone LF also ends a line.
        if (C == '\n' || (C == '\r' && Cur() != '\n')) {
            ++FLine;
            FCol = 1;
        } else {
            ++FCol;
        }
    }

    static bool IsBlank(char C)
    {
        return C == ' ' || C == '\t' || C == '\r' || C == '\n' || C == '\f' || C == '\v';
    }

    void SkipBlanks()
    {
        while (!AtEnd() && IsBlank(Cur()))
            Advance();
    }

    static AnsiString Show(char C)
    {
        uint8_t B = static_cast<uint8_t>(C);
        if (B >= 32 && B < 127)
            return AnsiString("'") + C + "'";
        return "#" + IntToStr(B);
    }

    // ---- Tokens ----

    void Next()
    {
        SkipBlanks();
        FTok = TTok();
        FTok.Line = FLine;
        FTok.Col = FCol;
        if (AtEnd())
            return;
        char C = Cur();
        if (IsIdentStart(C))
            LexIdent();
        else if ((C >= '0' && C <= '9') || C == '$' || C == '-')
            LexNumber();
        else if (C == '\'' || C == '#')
            LexString();
        else if (C == '{')
            LexBinary();
        else if (C != '\0' && std::strchr("=:[](),<>+", C)) {
            // The NUL test comes first because strchr also finds the terminator of its search
            // string and would take a NUL byte for a symbol.
            FTok.Kind = TToken::Symbol;
            FTok.Text = AnsiString(1, C);
            Advance();
        } else
            Fail(FLine, FCol, "unexpected character " + Show(C));
    }

    void LexIdent()
    {
        // A dotted name such as Font.Name becomes one token, with the dots in Text; Name() decides
        // later whether dots are allowed. For the same reason Font.end is not taken for the
        // keyword end.
        FTok.Kind = TToken::Ident;
        for (;;) {
            while (IsIdentChar(Cur()))
                FTok.Text += FText[FPos], Advance();
            if (Cur() != '.')
                break;
            if (!IsIdentStart(Ahead(1))) {
                Advance();
                Fail(FLine, FCol, "expected an identifier after '.' in '" + FTok.Text + ".'");
            }
            FTok.Text += '.';
            Advance();
        }
    }

    void LexNumber()
    {
        size_t Start = FPos;
        bool Negative = Cur() == '-';
        if (Negative)
            Advance();
        if (Cur() == '$') {
            Advance();
            uint64_t Value = 0;
            int Count = 0;
            for (; HexDigitValue(Cur()) >= 0; Advance(), ++Count) {
                // Sixteen digits fill 64 bits, and leading zeros count against the limit too. The
                // bit pattern is taken as it is: $FFFFFFFFFFFFFFFF is -1.
                if (Count == 16)
                    Fail(FTok, "the hexadecimal number has more than 16 digits");
                Value = Value << 4 | static_cast<uint64_t>(HexDigitValue(Cur()));
            }
            if (Count == 0)
                Fail(FLine, FCol, "expected hexadecimal digits after '$'");
            FTok.Kind = TToken::Integer;
            FTok.Integer = static_cast<int64_t>(Negative ? 0 - Value : Value);
        } else {
            if (!std::isdigit(uint8_t(Cur())))
                Fail(FTok, "expected a number after '-'");
            bool IsFloat = false;
            while (std::isdigit(uint8_t(Cur())))
                Advance();
            // The point belongs to the number only if a digit follows; otherwise the scan stops
            // before it and the check at the end rejects it.
            if (Cur() == '.' && std::isdigit(uint8_t(Ahead(1)))) {
                IsFloat = true;
                Advance();
                while (std::isdigit(uint8_t(Cur())))
                    Advance();
            }
            if ((Cur() == 'e' || Cur() == 'E') &&
                (std::isdigit(uint8_t(Ahead(1))) ||
                 ((Ahead(1) == '+' || Ahead(1) == '-') && std::isdigit(uint8_t(Ahead(2)))))) {
                IsFloat = true;
                Advance();
                if (Cur() == '+' || Cur() == '-')
                    Advance();
                while (std::isdigit(uint8_t(Cur())))
                    Advance();
            }
            FTok.Text = FText.substr(Start, FPos - Start);
            char Suffix = AsciiLower(Cur());
            // A suffix counts only when no identifier character follows, and it makes a float even
            // of whole digits: 5c is currency with 50000 ten-thousandths, while 5cm is an error.
            if ((Suffix == 's' || Suffix == 'c' || Suffix == 'd') && !IsIdentChar(Ahead(1))) {
                IsFloat = true;
                FTok.FloatType = Suffix == 's' ? vaSingle : Suffix == 'c' ? vaCurrency : vaDate;
                Advance();
            }
            if (IsFloat)
                ConvertFloat();
            else
                ConvertInteger();
        }
        if (FTok.Text.empty())
            FTok.Text = FText.substr(Start, FPos - Start);
        // Numbers must end at a boundary. Without this, 12abc would split into 12 and abc, and
        // after a property value abc would be taken for the next property name.
        if (IsIdentChar(Cur()) || Cur() == '.')
            Fail(FLine, FCol, "unexpected " + Show(Cur()) + " after the number " + FTok.Text);
    }

    void ConvertInteger()
    {
        FTok.Kind = TToken::Integer;
        auto R = std::from_chars(FTok.Text.data(), FTok.Text.data() + FTok.Text.size(), FTok.Integer);
        if (R.ec != std::errc())
            Fail(FTok, "the integer " + FTok.Text + " does not fit in 64 bits");
    }

    void ConvertFloat()
    {
        FTok.Kind = TToken::Float;
        if (FTok.FloatType == vaCurrency) {
            if (!DecimalToTenThousandths(FTok.Text, FTok.Integer))
                Fail(FTok, "the currency value " + FTok.Text + " is out of range");
            return;
        }
        const char* First = FTok.Text.data();
        const char* Last = First + FTok.Text.size();
        std::from_chars_result R;
        if (FTok.FloatType == vaSingle) {
            // Parsed as a float directly: through a double it could round twice.
            float F = 0;
            R = std::from_chars(First, Last, F);
            FTok.Float = F;
        } else {
            R = std::from_chars(First, Last, FTok.Float);
        }
        // The pointer test demands that the whole literal was used. For a single the float limit
        // applies: 1e39s fails although a double could hold it.
        if (R.ec != std::errc() || R.ptr != Last || !std::isfinite(FTok.Float))
            Fail(FTok, "the number " + FTok.Text + " is out of range");
    }

    void AddUnit(uint32_t Unit, bool Quoted)
    {
        // A quoted byte is text in code page 1252, so its wide unit is translated; a #code is
        // already a unit and is stored unchanged. Quoted byte 0x80 gives 0x20AC, but #128 gives
        // 0x0080.
        if (Quoted) {
            FTok.Narrow += static_cast<char>(Unit);
            FTok.Wide.push_back(Cp1252Unit(static_cast<uint8_t>(Unit)));
            return;
        }
        if (Unit > 255)
            FTok.IsWide = true;
        FTok.Narrow += static_cast<char>(Unit & 0xFF);
        FTok.Wide.push_back(static_cast<uint16_t>(Unit));
    }

    // Quoted runs and #codes written next to each other form one string: 'a'#13#10'b'.
    void LexString()
    {
        FTok.Kind = TToken::String;
        for (;;) {
            if (Cur() == '\'') {
                Advance();
                for (;;) {
                    if (AtEnd() || Cur() == '\r' || Cur() == '\n')
                        Fail(FLine, FCol, "the string that starts at " + IntToStr(FTok.Line) + ":" +
                                              IntToStr(FTok.Col) + " is not closed by a quote");
                    if (Cur() == '\'') {
                        // The quote just passed either closes the run or is the first of a doubled
                        // pair. In the second case Cur() is the other quote and is added below
                        // once: 'it''s' yields it's. An empty '' closes at once.
                        Advance();
                        if (Cur() != '\'')
                            break;
                    }
                    AddUnit(static_cast<uint8_t>(Cur()), true);
                    Advance();
                }
            } else if (Cur() == '#') {
                int Line = FLine, Col = FCol;
                Advance();
                uint32_t Code = 0;
                int Count = 0;
                if (Cur() == '$') {
                    Advance();
                    // Checking the limit after each digit keeps Code below 0x100000, so the
                    // arithmetic cannot wrap however many digits follow.
                    for (; HexDigitValue(Cur()) >= 0; Advance(), ++Count)
                        if ((Code = Code * 16 + HexDigitValue(Cur())) > 0xFFFF)
                            Fail(Line, Col, "a character code above 65535");
                } else {
                    for (; std::isdigit(uint8_t(Cur())); Advance(), ++Count)
                        if ((Code = Code * 10 + (Cur() - '0')) > 0xFFFF)
                            Fail(Line, Col, "a character code above 65535");
                }
                if (Count == 0)
                    Fail(FLine, FCol, "expected a character code after '#'");
                AddUnit(Code, false);
            } else {
                break;
            }
        }
    }

    void LexBinary()
    {
        FTok.Kind = TToken::Binary;
        Advance();
        // The first digit of a byte waiting for its second, or -1 when none waits. Blanks and line
        // breaks may stand between two digits, even inside a byte.
        int High = -1;
        for (;;) {
            SkipBlanks();
            if (AtEnd())
                Fail(FLine, FCol, "the binary data that starts at " + IntToStr(FTok.Line) + ":" +
                                      IntToStr(FTok.Col) + " is not closed by '}'");
            if (Cur() == '}') {
                if (High >= 0)
                    Fail(FLine, FCol, "binary data with an odd number of hexadecimal digits");
                Advance();
                return;
            }
            int Digit = HexDigitValue(Cur());
            if (Digit < 0)
                Fail(FLine, FCol, "expected a hexadecimal digit or '}' in binary data, found " +
                                      Show(Cur()));
            if (High < 0) {
                High = Digit;
            } else {
                FTok.Narrow += static_cast<char>(High << 4 | Digit);
                High = -1;
            }
            Advance();
        }
    }

    // ---- Grammar ----

    bool IsSymbol(char C) const { return FTok.Kind == TToken::Symbol && FTok.Text[0] == C; }
    bool IsWord(const char* Word) const { return FTok.Kind == TToken::Ident && SameText(FTok.Text, Word); }
    bool IsObjectStart() const { return IsWord("object") || IsWord("inherited") || IsWord("inline"); }
    bool IsKeyword() const { return IsObjectStart() || IsWord("end"); }

    void Expect(char C, const AnsiString& Context)
    {
        if (!IsSymbol(C))
            Fail(FTok, AnsiString("expected '") + C + "' " + Context + ", found " + Describe(FTok));
        Next();
    }

    // An identifier that goes into the stream as a short string.
    AnsiString Name(const AnsiString& What, bool Dotted)
    {
        // A keyword here is nearly always a missing name or value, not a name.
        if (FTok.Kind != TToken::Ident || IsKeyword())
            Fail(FTok, "expected " + What + ", found " + Describe(FTok));
        if (!Dotted && FTok.Text.find('.') != AnsiString::npos)
            Fail(FTok, "expected " + What + " without dots, found '" + FTok.Text + "'");
        // A short string keeps its length in one byte, hence the limit; the text writer holds its
        // identifiers to the same one.
        if (FTok.Text.size() > 255)
            Fail(FTok, What + " is longer than 255 characters");
        AnsiString Result = FTok.Text;
        Next();
        return Result;
    }

    void CheckNesting(int Depth) const
    {
        // Parsing recurses with each level, so this bound also limits stack use on deeply nested
        // input. The root counts as level 1, and lists and collections add to the depth of the
        // object around them.
        if (Depth > MaxStreamNesting)
            Fail(FTok, "objects, lists and collections nest deeper than " + IntToStr(MaxStreamNesting) +
                           " levels");
    }

    int32_t SmallInteger(const AnsiString& What)
    {
        if (FTok.Kind != TToken::Integer)
            Fail(FTok, "expected " + What + " (an integer), found " + Describe(FTok));
        // Checked before the cast, which would otherwise cut the value. Hexadecimal gets no
        // exception: $FFFFFFFF is 4294967295 and is refused, not read as -1.
        if (FTok.Integer < INT32_MIN || FTok.Integer > INT32_MAX)
            Fail(FTok, What + " " + FTok.Text + " does not fit in 32 bits");
        int32_t Value = static_cast<int32_t>(FTok.Integer);
        Next();
        return Value;
    }

    TStreamObject ReadObject(int Depth)
    {
        CheckNesting(Depth);
        TStreamObject Obj;
        if (IsWord("inherited"))
            Obj.Flags = ffInherited;
        else if (IsWord("inline"))
            Obj.Flags = ffInline;
        else if (!IsWord("object"))
            Fail(FTok, "expected 'object', 'inherited' or 'inline', found " + Describe(FTok));
        Next();
        AnsiString First = Name("an object name or class name", false);
        // The colon decides what the first name was: Button1: TButton has both, while a lone
        // TButton is a class name and leaves Name empty.
        if (IsSymbol(':')) {
            Next();
            Obj.Name = First;
            Obj.ClassName = Name("a class name after '" + First + ":'", false);
        } else {
            Obj.ClassName = First;
        }
        if (IsSymbol('[')) {
            Next();
            Obj.Flags |= ffChildPos;
            Obj.ChildPos = SmallInteger("the child position");
            Expect(']', "after the child position");
        }
        // Properties come before child objects. Once a child has been read this loop is over, so a
        // property after it ends in the error below.
        while (FTok.Kind == TToken::Ident && !IsObjectStart() && !IsWord("end"))
            Obj.Properties.push_back(ReadProperty(Depth));
        while (IsObjectStart())
            Obj.Children.push_back(ReadObject(Depth + 1));
        if (!IsWord("end"))
            Fail(FTok, AnsiString(Obj.Children.empty() ? "expected a property, " : "expected ") +
                           "'object' or 'end' in '" + (Obj.Name.empty() ? Obj.ClassName : Obj.Name) +
                           "', found " + Describe(FTok));
        Next();
        return Obj;
    }

    TStreamProperty ReadProperty(int Depth)
    {
        TStreamProperty P;
        P.Name = Name("a property name", true);
        Expect('=', "after the property name '" + P.Name + "'");
        P.Value = ReadValue(Depth, false);
        return P;
    }

    TStreamValue ReadValue(int Depth, bool InList)
    {
        TStreamValue V;
        switch (FTok.Kind) {
        case TToken::Integer:
            V = TStreamValue::Int(FTok.Integer);
            Next();
            return V;
        case TToken::Float:
            if (FTok.FloatType == vaCurrency)
                V = TStreamValue::Currency(FTok.Integer);
            else
                V = TStreamValue::Float(FTok.Float, FTok.FloatType);
            Next();
            return V;
        case TToken::String:
            return ReadString();
        case TToken::Binary:
            V = TStreamValue::Binary(FTok.Narrow);
            Next();
            return V;
        case TToken::Ident:
            if (IsWord("True"))
                V = TStreamValue::Bool(true);
            else if (IsWord("False"))
                V = TStreamValue::Bool(false);
            else if (IsWord("nil"))
                V = TStreamValue::Nil();
            else if (IsKeyword())
                break;
            else if (IsWord("Null")) {
                if (InList)
                    Fail(FTok, "Null cannot be an element of a list");
                V.Type = vaNull;
            } else {
                // Name() has already moved past the token, hence the direct return; reaching the
                // shared Next() would lose a token.
                V = TStreamValue::Ident(Name("an identifier", true));
                return V;
            }
            Next();
            return V;
        case TToken::Symbol:
            if (IsSymbol('['))
                return ReadSet();
            if (IsSymbol('('))
                return ReadList(Depth + 1);
            if (IsSymbol('<'))
                return ReadCollection(Depth + 1);
            break;
        default:
            break;
        }
        Fail(FTok, "expected a value, found " + Describe(FTok));
    }

    // 'a' + 'b': the parts of a string that continues on the next line.
    TStreamValue ReadString()
    {
        AnsiString Narrow = FTok.Narrow;
        std::vector<uint16_t> Wide = FTok.Wide;
        bool IsWide = FTok.IsWide;
        Next();
        while (IsSymbol('+')) {
            Next();
            if (FTok.Kind != TToken::String)
                Fail(FTok, "expected a string after '+', found " + Describe(FTok));
            Narrow += FTok.Narrow;
            Wide.insert(Wide.end(), FTok.Wide.begin(), FTok.Wide.end());
            // One wide part makes the whole string wide, and the narrow parts then supply their
            // translated units: 'a' + #955 gives the units 97 and 955.
            IsWide = IsWide || FTok.IsWide;
            Next();
        }
        return IsWide ? TStreamValue::WideStr(Wide) : TStreamValue::Str(Narrow);
    }

    TStreamValue ReadSet()
    {
        TStreamValue V = TStreamValue::SetOf({});
        Next();
        if (IsSymbol(']')) {
            Next();
            return V;
        }
        for (;;) {
            V.Members.push_back(Name("a set member", false));
            if (IsSymbol(']')) {
                Next();
                return V;
            }
            Expect(',', "or ']' after a set member");
        }
    }

    TStreamValue ReadList(int Depth)
    {
        CheckNesting(Depth);
        TStreamValue V = TStreamValue::ListOf({});
        Next();
        // Elements follow one another without commas. Blanks therefore separate strings: 'a' 'b'
        // are two elements, while 'a' + 'b' or 'a'#13 is one.
        while (!IsSymbol(')')) {
            if (FTok.Kind == TToken::End)
                Fail(FTok, "expected a list element or ')', found the end of the file");
            V.List.push_back(ReadValue(Depth, true));
        }
        Next();
        return V;
    }

    TStreamValue ReadCollection(int Depth)
    {
        CheckNesting(Depth);
        TStreamValue V = TStreamValue::CollectionOf({});
        Next();
        // The word item is special only where an item may start. Inside one it would be read as a
        // property name, so a forgotten 'end' shows up as a missing '=' after the next item.
        while (IsWord("item")) {
            Next();
            TStreamItem Item;
            if (IsSymbol('[')) {
                Next();
                Item.HasOrder = true;
                Item.Order = SmallInteger("the item order");
                Expect(']', "after the item order");
            }
            while (FTok.Kind == TToken::Ident && !IsWord("end"))
                Item.Properties.push_back(ReadProperty(Depth));
            if (!IsWord("end"))
                Fail(FTok, "expected a property or 'end' in a collection item, found " + Describe(FTok));
            Next();
            V.Items.push_back(std::move(Item));
        }
        if (!IsSymbol('>'))
            Fail(FTok, "expected 'item' or '>' in a collection, found " + Describe(FTok));
        Next();
        return V;
    }
};

} // namespace

TStreamObject ReadTextLayout(const AnsiString& Text, const AnsiString& FileName)
{
    // The reader lives only for this call, so its reference to Text stays valid. FileName is used
    // for error messages; nothing is opened here.
    return TTextReader(Text, FileName).ReadRoot();
}
