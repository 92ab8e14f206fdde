// Writing the text layout: two spaces per level, long strings and binary data
// broken into lines the way the IDE writes them.
#include "FormStream.h"

#include "FormStreamBytes.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <utility>

using namespace FormStreamBytes;

namespace {

// Builds the whole text in FOut in one recursive pass. Two counters run side by side: Level is the
// indentation, Depth the nesting that CheckNesting limits. They part ways in collections, where
// item properties sit two levels further in but only one deeper. Bad identifiers, nulls in lists
// and non-finite numbers are refused with EWriteError, so the identifier rules and keywords here
// must match those of TTextReader.
class TTextWriter {
public:
    AnsiString Write(const TStreamObject& Root)
    {
        WriteObject(Root, 0, 1);
        // Moves the text out, so a writer is good for one call.
        return std::move(FOut);
    }

private:
    AnsiString FOut;
    // Where a long string or binary data breaks into the next line.
    static constexpr size_t LineWidth = 64;

    [[noreturn]] static void Fail(const AnsiString& What)
    {
        throw EWriteError("Text layout: " + What);
    }

    void Indent(int Level) { FOut.append(static_cast<size_t>(Level) * 2, ' '); }

    static bool IsIdent(const AnsiString& S, bool Dotted)
    {
        if (S.empty() || S.size() > 255)
            return false;
        // Start is true wherever a new part must begin: at the first character and after each dot.
        // A name with a trailing dot leaves it true at the end, which is why the result is its
        // negation.
        bool Start = true;
        for (char C : S) {
            if (Start ? !IsIdentStart(C) : !(IsIdentChar(C) || (Dotted && C == '.')))
                return false;
            Start = Dotted && C == '.';
        }
        return !Start;
    }

    static void CheckIdent(const AnsiString& S, bool Dotted, const char* What)
    {
        if (!IsIdent(S, Dotted))
            Fail(AnsiString(What) + " '" + S.substr(0, 64) + "' is not an identifier");
        // Only the whole name is compared, so Font.End passes, as it does in the reader, where a
        // dotted name is one token.
        for (const char* Word : {"object", "inherited", "inline", "end"})
            if (SameText(S, Word))
                Fail(AnsiString(What) + " '" + S + "' would read back as a keyword");
    }

    static void CheckNesting(int Depth)
    {
        if (Depth > MaxStreamNesting)
            Fail("objects, lists and collections nest deeper than " + IntToStr(MaxStreamNesting) +
                 " levels");
    }

    // Printable ASCII goes between quotes; everything else as #code, so the file stays
    // readable whatever code page the viewer assumes.
    void WriteUnits(const std::vector<uint16_t>& Units, int Level)
    {
        if (Units.empty()) {
            FOut += "''";
            return;
        }
        bool Quoted = false;
        size_t LineLength = 0;
        for (uint16_t U : Units) {
            // Tested before a unit is written, so a break never splits a #code and no '+' is left
            // dangling at the end. The opening quote counts as well: 100 letters come out as 63
            // and then 37.
            if (LineLength >= LineWidth) {
                if (Quoted)
                    FOut += '\'';
                Quoted = false;
                FOut += " +\n";
                Indent(Level + 1);
                LineLength = 0;
            }
            if (U >= 32 && U < 127) {
                if (!Quoted)
                    FOut += '\'', ++LineLength;
                Quoted = true;
                FOut += static_cast<char>(U);
                // An inner quote is doubled, which LexString turns back into one.
                if (U == '\'')
                    FOut += '\'';
                ++LineLength;
            } else {
                if (Quoted)
                    FOut += '\'';
                Quoted = false;
                AnsiString Code = "#" + IntToStr(U);
                FOut += Code;
                LineLength += Code.size();
            }
        }
        if (Quoted)
            FOut += '\'';
    }

    static AnsiString FloatText(double D, bool Single)
    {
        char Buf[64];
        // Without a precision, to_chars gives the shortest digits that read back to the same
        // value. A single must be converted as a float: 0.1 stored as a single prints as 0.1, but
        // through the double as 0.10000000149011612.
        auto R = Single ? std::to_chars(Buf, Buf + sizeof(Buf), static_cast<float>(D))
                        : std::to_chars(Buf, Buf + sizeof(Buf), D);
        AnsiString S(Buf, R.ptr);
        size_t E = S.find('e');
        // Without a point or exponent the reader would see an integer, so 5 becomes 5.0. With an
        // exponent the .0 goes before it: 1e+20 becomes 1.0E+20.
        if (S.find('.') == AnsiString::npos)
            S.insert(E == AnsiString::npos ? S.size() : E, ".0");
        E = S.find('e');
        if (E != AnsiString::npos)
            S[E] = 'E';
        return S;
    }

    static AnsiString CurrencyText(int64_t TenThousandths)
    {
        // Negated in unsigned arithmetic, so INT64_MIN has a magnitude too. The sign is printed
        // separately because the whole part alone can lose it: -5000 is -0.5c, and its whole part
        // is 0.
        uint64_t Magnitude = TenThousandths < 0 ? 0 - static_cast<uint64_t>(TenThousandths)
                                                : static_cast<uint64_t>(TenThousandths);
        AnsiString Fraction = IntToStr(static_cast<int64_t>(Magnitude % 10000));
        // As a number the remainder has no leading zeros, so they are put back before trailing
        // ones are trimmed: 10005 gives 5, then 0005, and ends as 1.0005c. At least one digit
        // stays, as in 2.0c.
        Fraction.insert(0, 4 - Fraction.size(), '0');
        while (Fraction.size() > 1 && Fraction.back() == '0')
            Fraction.pop_back();
        char Buf[24];
        auto R = std::to_chars(Buf, Buf + sizeof(Buf), Magnitude / 10000);
        return AnsiString(TenThousandths < 0 ? "-" : "") + AnsiString(Buf, R.ptr) + "." + Fraction + "c";
    }

    void WriteValue(const TStreamValue& V, int Level, int Depth, bool InList)
    {
        // Integer types share one decimal spelling; their width is not written.
        if (V.IsInteger()) {
            FOut += IntToStr(V.Integer);
            return;
        }
        switch (V.Type) {
        case vaNull:
            if (InList)
                Fail("a list cannot hold a null value");
            FOut += "Null";
            break;
        case vaFalse: FOut += "False"; break;
        case vaTrue: FOut += "True"; break;
        case vaNil: FOut += "nil"; break;
        case vaExtended:
        case vaSingle:
        case vaDate: {
            double D = V.AsFloat();
            if (!std::isfinite(D))
                Fail("a floating-point value that is not a finite number");
            FOut += FloatText(D, V.Type == vaSingle);
            if (V.Type == vaSingle)
                FOut += 's';
            else if (V.Type == vaDate)
                FOut += 'd';
            break;
        }
        case vaCurrency:
            FOut += CurrencyText(V.Integer);
            break;
        case vaString:
        case vaLString:
        case vaUTF8String: {
            std::vector<uint16_t> Units(V.Bytes.begin(), V.Bytes.end());
            // Where char is signed, byte 0xE9 widens to 0xFFE9; the mask restores 0xE9. Bytes
            // above 126 are then written as #codes, which the reader keeps unchanged instead of
            // translating them from code page 1252.
            for (uint16_t& U : Units)
                U &= 0xFF;
            WriteUnits(Units, Level);
            break;
        }
        case vaWString:
            if (V.Bytes.size() % 2)
                Fail("a wide string with an odd number of bytes");
            WriteUnits(V.WideUnits(), Level);
            break;
        case vaIdent:
            CheckIdent(V.Bytes, true, "the identifier");
            // ReadValue checks these words before it accepts an identifier, so such a name would
            // come back as a different type.
            if (SameText(V.Bytes, "True") || SameText(V.Bytes, "False") || SameText(V.Bytes, "nil") ||
                SameText(V.Bytes, "Null"))
                Fail("the identifier '" + V.Bytes + "' would read back as a constant");
            FOut += V.Bytes;
            break;
        case vaBinary:
            FOut += '{';
            for (size_t I = 0; I < V.Bytes.size(); ++I) {
                // Two digits per byte, so 32 bytes fill a line of 64. The first break comes right
                // after the brace; empty data stays {}.
                if (I % (LineWidth / 2) == 0) {
                    FOut += '\n';
                    Indent(Level + 1);
                }
                FOut += Hex2(static_cast<uint8_t>(V.Bytes[I]));
            }
            FOut += '}';
            break;
        case vaSet:
            FOut += '[';
            for (size_t I = 0; I < V.Members.size(); ++I) {
                CheckIdent(V.Members[I], false, "the set member");
                if (I)
                    FOut += ", ";
                FOut += V.Members[I];
            }
            FOut += ']';
            break;
        case vaList:
            CheckNesting(Depth + 1);
            FOut += '(';
            for (const TStreamValue& E : V.List) {
                FOut += '\n';
                Indent(Level + 1);
                WriteValue(E, Level + 1, Depth + 1, true);
            }
            FOut += ')';
            break;
        case vaCollection:
            CheckNesting(Depth + 1);
            FOut += '<';
            for (const TStreamItem& Item : V.Items) {
                FOut += '\n';
                Indent(Level + 1);
                FOut += "item";
                if (Item.HasOrder)
                    FOut += " [" + IntToStr(Item.Order) + "]";
                FOut += '\n';
                WriteProperties(Item.Properties, Level + 2, Depth + 1);
                Indent(Level + 1);
                FOut += "end";
            }
            FOut += '>';
            break;
        default:
            Fail("unknown value type " + IntToStr(V.Type));
        }
    }

    void WriteProperties(const std::vector<TStreamProperty>& Properties, int Level, int Depth)
    {
        for (const TStreamProperty& P : Properties) {
            CheckIdent(P.Name, true, "the property name");
            Indent(Level);
            FOut += P.Name + " = ";
            WriteValue(P.Value, Level, Depth, false);
            FOut += '\n';
        }
    }

    void WriteObject(const TStreamObject& Obj, int Level, int Depth)
    {
        CheckNesting(Depth);
        if (Obj.Flags & ~(ffInherited | ffChildPos | ffInline))
            Fail("unknown object flags 0x" + Hex2(Obj.Flags));
        // The text has room for one opening word only, so the two flags cannot both be kept.
        if ((Obj.Flags & ffInherited) && (Obj.Flags & ffInline))
            Fail("an object that is both inherited and inline");
        CheckIdent(Obj.ClassName, false, "the class name");
        if (!Obj.Name.empty())
            CheckIdent(Obj.Name, false, "the object name");
        Indent(Level);
        FOut += (Obj.Flags & ffInherited) ? "inherited " : (Obj.Flags & ffInline) ? "inline " : "object ";
        if (!Obj.Name.empty())
            FOut += Obj.Name + ": ";
        FOut += Obj.ClassName;
        if (Obj.Flags & ffChildPos)
            FOut += " [" + IntToStr(Obj.ChildPos) + "]";
        FOut += '\n';
        // Properties go before children because ReadObject accepts them in that order only.
        WriteProperties(Obj.Properties, Level + 1, Depth);
        for (const TStreamObject& Child : Obj.Children)
            WriteObject(Child, Level + 1, Depth + 1);
        Indent(Level);
        FOut += "end\n";
    }
};

} // namespace

AnsiString WriteTextLayout(const TStreamObject& Root)
{
    // An exception drops the temporary writer with its partial text, so the caller gets all or
    // nothing.
    return TTextWriter().Write(Root);
}
