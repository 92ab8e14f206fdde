#include "ScriptLine.h"

#include <algorithm>
#include <cstring>

namespace {

bool StartsWith(const AnsiString& S, const char* Prefix)
{
    size_t N = std::strlen(Prefix);
    return S.size() >= N && S.compare(0, N, Prefix) == 0;
}

bool EndsWith(const AnsiString& S, const char* Suffix)
{
    size_t N = std::strlen(Suffix);
    return S.size() >= N && S.compare(S.size() - N, N, Suffix) == 0;
}

bool IsBlank(char C)
{
    return C == ' ' || C == '\t';
}

AnsiString TrimBlanks(const AnsiString& S)
{
    size_t B = 0, E = S.size();
    while (B < E && IsBlank(S[B]))
        ++B;
    while (E > B && IsBlank(S[E - 1]))
        --E;
    return S.substr(B, E - B);
}

// The text between a fixed start and a fixed end, when Line has both and they do
// not overlap.
bool Between(const AnsiString& Line, const char* Start, const char* End, AnsiString& Inner)
{
    size_t S = std::strlen(Start), E = std::strlen(End);
    if (Line.size() < S + E || !StartsWith(Line, Start) || !EndsWith(Line, End))
        return false;
    Inner = Line.substr(S, Line.size() - S - E);
    return true;
}

// Where `","` splits Inner, or npos with Count telling why not (0 or 2+).
size_t UniqueSeparator(const AnsiString& Inner, int& Count)
{
    static const char kSep[] = "\",\"";
    Count = 0;
    size_t Found = AnsiString::npos;
    for (size_t P = Inner.find(kSep); P != AnsiString::npos; P = Inner.find(kSep, P + 1)) {
        ++Count;
        Found = P;
    }
    return Count == 1 ? Found : AnsiString::npos;
}

const char kAsync[] = " *async*";
const char kAsyncWord[] = "*async*";

// A line that ends in the asynchronous marker after one blank or more: Call is the
// part before those blanks.
bool SplitAsync(const AnsiString& Line, AnsiString& Call)
{
    if (!EndsWith(Line, kAsyncWord))
        return false;
    const size_t Marker = Line.size() - (sizeof kAsyncWord - 1);
    size_t End = Marker;
    while (End > 0 && IsBlank(Line[End - 1]))
        --End;
    if (End == Marker)
        return false;
    Call = Line.substr(0, End);
    return true;
}

// The one text of a one-text form, refused when it holds `","`: a reader would take
// the line for a call with two texts, and so would the compiler of its export.
bool OneText(const AnsiString& Inner, const AnsiString& Name, TScriptLine& Out, AnsiString& Reason)
{
    if (Inner.find("\",\"") != AnsiString::npos) {
        Reason = "ambiguous: " + Name + " takes one text, but \",\" in it reads as two";
        return false;
    }
    Out.Path = Inner;
    return true;
}

// The call of a command line with each text put in by Quote; AsyncMark after an
// asynchronous click.
AnsiString Call(const TScriptLine& L, AnsiString (*Quote)(const AnsiString&), const char* AsyncMark)
{
    const TCommandRow* Row = CommandRow(L.Command);
    if (!Row)
        return AnsiString();
    AnsiString R = AnsiString(Row->Call) + "(" + Quote(L.Path);
    switch (Row->Value) {
    case vkText:
    case vkSheet: R += "," + Quote(L.Value); break;
    case vkState: R += AnsiString(",") + BoolText(L.Checked); break;
    case vkNone: break;
    }
    R += ");";
    if (L.Async && Row->Role == crClick)
        R += AsyncMark;
    return R;
}

AnsiString Verbatim(const AnsiString& Text)
{
    return "\"" + Text + "\"";
}

// Matches one command line (outer blanks already dropped). On failure Reason says
// what is wrong with a line that starts like a command, and stays empty for a line
// that starts like none.
bool MatchCommand(const AnsiString& Line, TScriptLine& Out, AnsiString& Reason)
{
    // No row's start is a prefix of another's, so at most one matches.
    const TCommandRow* Row = nullptr;
    AnsiString Start;
    for (const TCommandRow& R : CommandRows()) {
        const AnsiString S = AnsiString(R.Call) + "(\"";
        if (StartsWith(Line, S.c_str())) {
            Row = &R;
            Start = S;
        }
    }
    if (!Row)
        return false;
    Out.Command = Row->Command;
    const AnsiString Name = CommandName(*Row);
    AnsiString Inner;
    if (Row->Role == crClick) {
        // Asynchronous first: a line ending in "*async*" cannot end in "\");". The
        // blanks before the marker are like the blanks around a line: any number
        // of them (the writer puts one).
        AnsiString Call;
        if (SplitAsync(Line, Call) && Between(Call, Start.c_str(), "\");", Inner)) {
            Out.Async = true;
            return OneText(Inner, Name, Out, Reason);
        }
        if (Between(Line, Start.c_str(), "\");", Inner))
            return OneText(Inner, Name, Out, Reason);
        Reason = Name + " must end in \"); or in \"); *async*";
        return false;
    }
    switch (Row->Value) {
    case vkNone:
        if (Between(Line, Start.c_str(), "\");", Inner))
            return OneText(Inner, Name, Out, Reason);
        Reason = Name + " must end in \");";
        return false;
    case vkState:
        if (Between(Line, Start.c_str(), "\",true);", Inner)) {
            Out.Checked = true;
            return OneText(Inner, Name, Out, Reason);
        }
        if (Between(Line, Start.c_str(), "\",false);", Inner))
            return OneText(Inner, Name, Out, Reason);
        Reason = Name + " must end in \",true); or in \",false);";
        return false;
    case vkText:
    case vkSheet: {
        if (!Between(Line, Start.c_str(), "\");", Inner)) {
            Reason = Name + " must end in \");";
            return false;
        }
        int Count = 0;
        size_t Sep = UniqueSeparator(Inner, Count);
        if (Sep == AnsiString::npos) {
            Reason = Count == 0
                ? Name + " needs two texts separated by \",\""
                : "ambiguous: \",\" occurs " + IntToStr(Count) +
                      " times, so the texts cannot be told apart";
            return false;
        }
        Out.Path = Inner.substr(0, Sep);
        Out.Value = Inner.substr(Sep + 3);
        return true;
    }
    }
    return false;
}

// Checks one line (line end removed); false with Reason when it is bad.
bool ParseLine(const AnsiString& Raw, TScriptLine& Out, AnsiString& Reason)
{
    Out.Text = TrimBlanks(Raw);
    const AnsiString& Line = Out.Text;
    if (Line.find('\0') != AnsiString::npos) {
        Reason = "NUL character";
        return false;
    }
    if (Line.empty()) {
        Out.Command = scBlank;
        return true;
    }
    if (StartsWith(Line, "//")) {
        Out.Command = scComment;
        Out.Path = Line.substr(2);
        return true;
    }
    if (MatchCommand(Line, Out, Reason)) {
        // The line as the writer writes it: one blank before the marker.
        if (Out.Async)
            Out.Text = WriteScriptLine(Out);
        return true;
    }
    // The marker after a line that would be fine without it: say so, rather than
    // complain about the line's end.
    AnsiString Call;
    if (SplitAsync(Line, Call)) {
        TScriptLine Plain;
        AnsiString Ignored;
        if (MatchCommand(Call, Plain, Ignored) && !Plain.Async) {
            Reason = "\" *async*\" may only follow ClickMenuItem and ClickButton";
            return false;
        }
    }
    if (Reason.empty())
        Reason = "not a script line";
    return false;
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

// UTF-16 text, by its byte order mark or, without one, by a start in which every
// other byte is zero.
bool IsUtf16(const AnsiString& Text, AnsiString& Which)
{
    if (StartsWith(Text, "\xFF\xFE") || StartsWith(Text, "\xFE\xFF")) {
        Which = Text[0] == '\xFF' ? "UTF-16 text (byte order mark FF FE)" : "UTF-16 text (byte order mark FE FF)";
        return true;
    }
    const size_t N = std::min<size_t>(Text.size(), 64) & ~size_t(1);
    if (N < 4)
        return false;
    bool Little = true, Big = true;
    for (size_t I = 0; I < N; I += 2) {
        Little = Little && Text[I] != '\0' && Text[I + 1] == '\0';
        Big = Big && Text[I] == '\0' && Text[I + 1] != '\0';
    }
    if (Little || Big)
        Which = Little ? "UTF-16 text (little-endian, no byte order mark)" : "UTF-16 text (big-endian, no byte order mark)";
    return Little || Big;
}

[[noreturn]] void RefuseScript(const AnsiString& Reason)
{
    throw EScriptError({{0, AnsiString(), Reason}});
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
    if (Text.size() > kMaxScriptBytes)
        RefuseScript("the script is " + IntToStr(static_cast<int64_t>(Text.size())) + " bytes, more than the " +
                     IntToStr(static_cast<int64_t>(kMaxScriptBytes)) + " a script may have");
    AnsiString Utf16;
    if (IsUtf16(Text, Utf16))
        RefuseScript("the script is " + Utf16 + ": it must be in the ANSI code page");
    std::vector<TScriptLine> Lines;
    std::vector<TScriptErrorLine> Errors;
    int BadLines = 0;
    size_t Pos = 0;
    int Number = 0;
    while (Pos < Text.size()) {
        if (Number == kMaxScriptLines)
            RefuseScript("the script has more than the " + IntToStr(kMaxScriptLines) + " lines a script may have");
        size_t End = Text.find_first_of("\r\n", Pos);
        size_t Next;
        if (End == AnsiString::npos) {
            End = Next = Text.size();
        } else {
            Next = End + 1;
            if (Text[End] == '\r' && Next < Text.size() && Text[Next] == '\n')
                ++Next;
        }
        TScriptLine Line;
        Line.Number = ++Number;
        AnsiString Reason;
        AnsiString Raw = Text.substr(Pos, End - Pos);
        if (Number == 1 && StartsWith(Raw, "\xEF\xBB\xBF")) {
            Reason = "UTF-8 byte order mark: the script must be in the ANSI code page";
            Line.Text = TrimBlanks(Raw);
        } else if (ParseLine(Raw, Line, Reason)) {
            // Nothing of a bad script is answered: keep no more lines once one is bad.
            if (!BadLines)
                Lines.push_back(std::move(Line));
        }
        if (!Reason.empty() && BadLines++ < static_cast<int>(EScriptError::kKeptErrors))
            Errors.push_back({Number, std::move(Line.Text), Reason});
        Pos = Next;
    }
    if (BadLines)
        throw EScriptError(std::move(Errors), BadLines);
    return Lines;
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
    switch (Line.Command) {
    case scBlank: return AnsiString();
    case scComment: return "//" + Line.Path;
    default: return Call(Line, Verbatim, kAsync);
    }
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
    return Call(Line, CppStringLiteral, " // *async*");
}

AnsiString CheckFailure(const TScriptLine& Check, bool Found, const AnsiString& Actual)
{
    const TCommandRow* Row = CommandRow(Check.Command);
    if (!Row || Row->Role != crCheck)
        return AnsiString();
    const bool Bool = Row->Value == vkState;
    const AnsiString Expected = Bool ? AnsiString(BoolText(Check.Checked)) : CppStringLiteral(Check.Value);
    if (!Found)
        return "expected " + Expected + ", but the path names no " + ControlNoun(Row->Control);
    if (Bool ? Actual == BoolText(Check.Checked) : Actual == Check.Value)
        return AnsiString();
    return "expected " + Expected + ", actual " + (Bool ? Actual : CppStringLiteral(Actual));
}
