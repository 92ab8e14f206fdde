/*
 * Turns the texts of script commands into numbers and strings, and back. The numeric readers all
 * come down to Number, most through Pair, which splits at the first separator. A reader that
 * answers false may already have written some of its outputs, so they count only on true. Whether
 * a number fits a real list, line or control is left to the caller.
 */
#include "ScriptValues.h"

const char kIndexForm[] = "an index from 0 such as \"2\"";
const char kPlaceForm[] = "a line and column from 1 such as \"3:5\"";
const char kRangeForm[] = "two places such as \"1:3-2:6\"";
const char kPointForm[] = "a point such as \"40,60\"";
const char kNumberedTextForm[] = "a line number and its text such as \"3:text\"";

namespace {

// A whole number of Text from Pos up to End (at most 9 digits, an optional "-"
// first when Signed).
bool Number(const AnsiString& Text, size_t Pos, size_t End, bool Signed, int& Out)
{
    bool Negative = false;
    if (Signed && Pos < End && Text[Pos] == '-') {
        Negative = true;
        ++Pos;
    }
    // Nine digits are at most 999999999, which fits an int, so the sum below cannot overflow. An
    // empty stretch or a lone "-" is refused here.
    if (Pos >= End || End - Pos > 9)
        return false;
    int N = 0;
    for (size_t I = Pos; I < End; ++I) {
        if (Text[I] < '0' || Text[I] > '9')
            return false;
        N = N * 10 + (Text[I] - '0');
    }
    Out = Negative ? -N : N;
    return true;
}

bool Pair(const AnsiString& Text, char Separator, bool Signed, int& A, int& B)
{
    const size_t At = Text.find(Separator);
    return At != AnsiString::npos && Number(Text, 0, At, Signed, A) && Number(Text, At + 1, Text.size(), Signed, B);
}

} // namespace

bool ParseIndex(const AnsiString& Text, int& Index)
{
    return Number(Text, 0, Text.size(), false, Index);
}

bool ParsePlace(const AnsiString& Text, int& Line, int& Column)
{
    return Pair(Text, ':', false, Line, Column);
}

bool ParseRange(const AnsiString& Text, int& FromLine, int& FromColumn, int& ToLine, int& ToColumn)
{
    // Places carry no sign, so the first "-" can only be the one between them: "1:3-2:6" splits
    // into "1:3" and "2:6".
    const size_t Dash = Text.find('-');
    return Dash != AnsiString::npos && ParsePlace(Text.substr(0, Dash), FromLine, FromColumn) &&
           ParsePlace(Text.substr(Dash + 1), ToLine, ToColumn);
}

bool ParsePoint(const AnsiString& Text, int& X, int& Y)
{
    return Pair(Text, ',', true, X, Y);
}

bool ParseNumberedText(const AnsiString& Text, int& Number_, AnsiString& Rest)
{
    // Only the first colon separates: "3:a:b" gives 3 and "a:b", and "3:" gives an empty Rest.
    const size_t Colon = Text.find(':');
    if (Colon == AnsiString::npos || !Number(Text, 0, Colon, false, Number_))
        return false;
    Rest = Text.substr(Colon + 1);
    return true;
}

AnsiString PlaceText(int Line, int Column)
{
    return IntToStr(Line) + ":" + IntToStr(Column);
}

AnsiString EscapeLineBreaks(const AnsiString& Text)
{
    AnsiString Out;
    for (char Ch : Text) {
        if (Ch == '\\')
            Out += "\\\\";
        else if (Ch == '\n')
            Out += "\\n";
        else
            Out += Ch;
    }
    return Out;
}

AnsiString UnescapeLineBreaks(const AnsiString& Text)
{
    AnsiString Out;
    for (size_t I = 0; I < Text.size(); ++I) {
        // Both characters of an escape are consumed together, so an escaped backslash followed by
        // n yields a backslash and an n, not a line break. A backslash before any other character,
        // or at the end, stays as it is.
        if (Text[I] == '\\' && I + 1 < Text.size() && (Text[I + 1] == 'n' || Text[I + 1] == '\\')) {
            Out += Text[I + 1] == 'n' ? '\n' : '\\';
            ++I;
        } else {
            Out += Text[I];
        }
    }
    return Out;
}
