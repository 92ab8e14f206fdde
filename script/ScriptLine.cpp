#include "ScriptLine.h"

#include "ScriptGrammar.h"

#include <algorithm>
#include <cstring>

namespace {

// The package's rows, the only ones quorvel.bpl reads and writes.
TGrammarRows PackageRows()
{
    return {{CommandRows().begin(), nullptr}, {CommandRows().end(), nullptr}, ControlNoun};
}

// Control characters of a bad line, shown so that the message stays one line.
AnsiString Printable(const AnsiString& S)
{
    static const char kHex[] = "0123456789ABCDEF";
    AnsiString R;
    for (unsigned char C : S) {
        if (C < 0x20 || C == 0x7F) {
            R += "\\x";
            R += kHex[C >> 4];
            R += kHex[C & 15];
        } else {
            R += static_cast<char>(C);
        }
    }
    return R;
}

// A bad line as a message quotes it: a long one by its start and its length, so
// that the message of a huge line stays short.
AnsiString Quoted(const AnsiString& Text)
{
    const size_t kQuoted = 80;
    if (Text.size() <= kQuoted)
        return Printable(Text);
    return Printable(Text.substr(0, kQuoted)) + "... (" + IntToStr(static_cast<int64_t>(Text.size())) +
           " characters)";
}

AnsiString ErrorMessage(const std::vector<TScriptErrorLine>& Errors, int Count)
{
    const int kShown = 20;
    AnsiString M;
    for (size_t I = 0; I < Errors.size() && I < static_cast<size_t>(kShown); ++I) {
        if (I)
            M += '\n';
        if (Errors[I].Number == 0)
            M += Errors[I].Reason;
        else
            M += "line " + IntToStr(Errors[I].Number) + ": " + Errors[I].Reason + ": " + Quoted(Errors[I].Text);
    }
    if (Count > kShown)
        M += "\nand " + IntToStr(Count - kShown) + " more bad lines";
    return M;
}

// Three octal digits: never followed by a fourth, so the next character of a
// literal cannot join the escape.
void AppendOctal(AnsiString& R, unsigned char C)
{
    R += '\\';
    R += static_cast<char>('0' + (C >> 6));
    R += static_cast<char>('0' + ((C >> 3) & 7));
    R += static_cast<char>('0' + (C & 7));
}

// The escape of a control character (below 0x20, or DEL): \n \r \t by name, the
// rest in octal. False, appending nothing, for any other byte.
bool AppendControlEscape(AnsiString& R, unsigned char C)
{
    switch (C) {
    case '\n': R += "\\n"; return true;
    case '\r': R += "\\r"; return true;
    case '\t': R += "\\t"; return true;
    default:
        if (C >= 0x20 && C != 0x7F)
            return false;
        AppendOctal(R, C);
        return true;
    }
}

} // namespace

EScriptError::EScriptError(std::vector<TScriptErrorLine> Errors, int Count)
    : Exception(ErrorMessage(Errors, Count ? Count : static_cast<int>(Errors.size()))),
      FErrors(std::move(Errors)), FCount(Count ? Count : static_cast<int>(FErrors.size()))
{
}

std::vector<TScriptLine> ParseScript(const AnsiString& Text)
{
    return ParseScriptWith(Text, PackageRows());
}

AnsiString CppStringLiteral(const AnsiString& Text)
{
    AnsiString R = "\"";
    char Previous = 0;
    for (char Ch : Text) {
        unsigned char C = static_cast<unsigned char>(Ch);
        switch (C) {
        case '"': R += "\\\""; break;
        case '\\': R += "\\\\"; break;
        case '?': R += Previous == '?' ? "\\?" : "?"; break;
        default:
            if (C >= 0x80)
                AppendOctal(R, C);
            else if (!AppendControlEscape(R, C))
                R += Ch;
        }
        Previous = Ch;
    }
    R += '"';
    return R;
}

AnsiString EscapeControls(const AnsiString& Text)
{
    AnsiString R;
    R.reserve(Text.size());
    for (char Ch : Text)
        if (!AppendControlEscape(R, static_cast<unsigned char>(Ch)))
            R += Ch;
    return R;
}

AnsiString WriteScriptLine(const TScriptLine& Line)
{
    return WriteLineWith(Line, PackageRows());
}

TScriptLine ScriptCommand(TScriptCommand Command, const AnsiString& Path, const AnsiString& Value,
                          bool Checked, bool Async)
{
    TScriptLine L;
    L.Command = Command;
    L.Path = Path;
    L.Value = Value;
    L.Checked = Checked;
    L.Async = Async;
    return L;
}

AnsiString CppScriptStatement(const TScriptLine& Line)
{
    return StatementWith(Line, PackageRows());
}

AnsiString CheckFailure(const TScriptLine& Check, bool Found, const AnsiString& Actual)
{
    return CheckFailureWith(Check, PackageRows(), Found, Actual);
}
