/*
 * Translates between script text and TScriptLine records, and also renders a record as a C++
 * statement. Reading cuts the text into lines, trims each one and matches it against a table of
 * command forms by its fixed start and end; bad lines are gathered and thrown together, so a
 * caller gets either every line or an exception. Both writers share one routine and differ only in
 * how they quote texts and mark an asynchronous click. Script texts have no escapes, which is why
 * a line is matched from its two ends and an ambiguous one is refused.
 */
#include "ScriptLine.h"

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
    // The length test comes first because S.size() - N is unsigned and would wrap to a huge
    // position for a short S.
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
    // The E > B guard stops this loop on an all-blank string, where B has already reached the end.
    while (E > B && IsBlank(S[E - 1]))
        --E;
    return S.substr(B, E - B);
}

// The text between a fixed start and a fixed end, when Line has both and they do
// not overlap.
bool Between(const AnsiString& Line, const char* Start, const char* End, AnsiString& Inner)
{
    size_t S = std::strlen(Start), E = std::strlen(End);
    // ClickButton("); has 15 characters while its start and end need 13 + 3 = 16. Both would match
    // by sharing the one quote, and the length below would wrap.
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
    // Searching on from P + 1 also counts overlapping separators: a",","b has one at 1 and one at
    // 3, so it could be split two ways and is refused.
    for (size_t P = Inner.find(kSep); P != AnsiString::npos; P = Inner.find(kSep, P + 1)) {
        ++Count;
        Found = P;
    }
    return Count == 1 ? Found : AnsiString::npos;
}

// MatchCommand spells the same marker out in its end texts, so the two must change together.
const char kAsync[] = " *async*";

// One command form: the call as a line starts it, and the function's name.
struct TLineForm {
    TScriptCommand Command;
    const char* Call;
    const char* Name;
};

// The reader matches Call followed by ("; no such start is a prefix of another.
const TLineForm kForms[] = {
    {scClickMenuItem, "ClickMenuItem", "ClickMenuItem"}, {scClickButton, "ClickButton", "ClickButton"},
    {scGetEditText, "val=GetEditText", "GetEditText"},   {scGetCheckBox, "b=GetCheckBox", "GetCheckBox"},
    {scSetEditText, "SetEditText", "SetEditText"},       {scSetCheckBox, "SetCheckBox", "SetCheckBox"},
    {scSetActivePage, "SetActivePage", "SetActivePage"},
};

// Null for blank lines, comments and any command that has no row in kForms; Call then returns an
// empty string.
const TLineForm* FormOf(TScriptCommand C)
{
    for (const TLineForm& F : kForms)
        if (F.Command == C)
            return &F;
    return nullptr;
}

// The call of a command line with each text put in by Quote; AsyncMark after an
// asynchronous click.
AnsiString Call(const TScriptLine& L, AnsiString (*Quote)(const AnsiString&), const char* AsyncMark)
{
    const TLineForm* Form = FormOf(L.Command);
    if (!Form)
        return AnsiString();
    AnsiString R = AnsiString(Form->Call) + "(" + Quote(L.Path);
    switch (L.Command) {
    case scSetEditText:
    case scSetActivePage: R += "," + Quote(L.Value); break;
    case scSetCheckBox: R += AnsiString(",") + BoolText(L.Checked); break;
    default: break;
    }
    R += ");";
    // The flag is ignored for other commands, as the reader accepts the marker after the two
    // clicks only.
    if (L.Async && (L.Command == scClickMenuItem || L.Command == scClickButton))
        R += AsyncMark;
    return R;
}

// Adds quotes but escapes nothing, so a text holding a quote or a line break may not read back as
// it was.
AnsiString Verbatim(const AnsiString& Text)
{
    return "\"" + Text + "\"";
}

// Matches one command line (outer blanks already dropped). On failure Reason says
// what is wrong with a line that starts like a command, and stays empty for a line
// that starts like none.
bool MatchCommand(const AnsiString& Line, TScriptLine& Out, AnsiString& Reason)
{
    const TLineForm* Form = nullptr;
    AnsiString Start;
    for (const TLineForm& F : kForms) {
        const AnsiString S = AnsiString(F.Call) + "(\"";
        if (StartsWith(Line, S.c_str())) {
            Form = &F;
            Start = S;
        }
    }
    if (!Form)
        return false;
    // Only the fields a form carries are set from here on, so Out must come in fresh: the ",false"
    // case, for one, leaves Checked as it finds it.
    Out.Command = Form->Command;
    AnsiString Name = Form->Name;
    AnsiString Inner;
    switch (Form->Command) {
    case scClickMenuItem:
    case scClickButton:
        // Asynchronous first: a line ending in "); *async*" cannot end in "\");".
        if (Between(Line, Start.c_str(), "\"); *async*", Inner)) {
            Out.Path = Inner;
            Out.Async = true;
            return true;
        }
        if (Between(Line, Start.c_str(), "\");", Inner)) {
            Out.Path = Inner;
            return true;
        }
        Reason = Name + " must end in \"); or in \"); *async*";
        return false;
    case scGetEditText:
    case scGetCheckBox:
        if (Between(Line, Start.c_str(), "\");", Inner)) {
            Out.Path = Inner;
            return true;
        }
        Reason = Name + " must end in \");";
        return false;
    case scSetCheckBox:
        if (Between(Line, Start.c_str(), "\",true);", Inner)) {
            Out.Path = Inner;
            Out.Checked = true;
            return true;
        }
        if (Between(Line, Start.c_str(), "\",false);", Inner)) {
            Out.Path = Inner;
            return true;
        }
        Reason = "SetCheckBox must end in \",true); or in \",false);";
        return false;
    case scSetEditText:
    case scSetActivePage: {
        if (!Between(Line, Start.c_str(), "\");", Inner)) {
            Reason = Name + " must end in \");";
            return false;
        }
        int Count = 0;
        // A lone "," inside either text would make a second separator, so the count has to be
        // exactly one.
        size_t Sep = UniqueSeparator(Inner, Count);
        if (Sep == AnsiString::npos) {
            Reason = Count == 0
                ? Name + " needs two texts separated by \",\""
                : "ambiguous: \",\" occurs " + IntToStr(Count) +
                      " times, so the texts cannot be told apart";
            return false;
        }
        Out.Path = Inner.substr(0, Sep);
        // The separator is three characters long: in a","b it stands at 1, so the path is a and
        // the value starts at 4.
        Out.Value = Inner.substr(Sep + 3);
        return true;
    }
    default:
        return false;
    }
}

// Checks one line (line end removed); false with Reason when it is bad.
bool ParseLine(const AnsiString& Raw, TScriptLine& Out, AnsiString& Reason)
{
    // Filled before any test, so that a refused line still has its text for the error report.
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
        // Everything after the slashes is kept in Path, leading blanks included, and
        // WriteScriptLine puts the slashes back.
        Out.Path = Line.substr(2);
        return true;
    }
    if (MatchCommand(Line, Out, Reason))
        return true;
    // The marker after a line that would be fine without it: say so, rather than
    // complain about the line's end.
    if (EndsWith(Line, kAsync)) {
        TScriptLine Plain;
        AnsiString Ignored;
        // Strips the marker and tries again; sizeof counts the closing NUL, hence the - 1. A click
        // with the marker twice still matches as asynchronous after one is removed, so it keeps
        // its earlier reason about the line's end.
        if (MatchCommand(Line.substr(0, Line.size() - (sizeof(kAsync) - 1)), Plain, Ignored) &&
            !Plain.Async) {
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
    // Unsigned, so that the shifts give indexes from 0 to 15 and bytes from 0x80 up don't pass for
    // control characters. A tab becomes \x09.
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

AnsiString ErrorMessage(const std::vector<TScriptErrorLine>& Errors)
{
    // Limits the message only; the exception keeps the full list. With 23 bad lines, 20 are shown
    // and then "and 3 more bad lines".
    const size_t kShown = 20;
    AnsiString M;
    for (size_t I = 0; I < Errors.size() && I < kShown; ++I) {
        if (I)
            M += '\n';
        M += "line " + IntToStr(Errors[I].Number) + ": " + Errors[I].Reason + ": " +
             Printable(Errors[I].Text);
    }
    if (Errors.size() > kShown)
        M += "\nand " + IntToStr(static_cast<int64_t>(Errors.size() - kShown)) +
             " more bad lines";
    return M;
}

} // namespace

// The base class is initialised before the member, so the message is built while Errors is still
// full; only then is the vector moved.
EScriptError::EScriptError(std::vector<TScriptErrorLine> Errors)
    : Exception(ErrorMessage(Errors)), FErrors(std::move(Errors))
{
}

// Blank lines and comments are returned as lines too, and each line, good or bad, takes a number.
// A line end at the very end of the text starts no further line.
std::vector<TScriptLine> ParseScript(const AnsiString& Text)
{
    std::vector<TScriptLine> Lines;
    std::vector<TScriptErrorLine> Errors;
    size_t Pos = 0;
    int Number = 0;
    while (Pos < Text.size()) {
        size_t End = Text.find_first_of("\r\n", Pos);
        size_t Next;
        if (End == AnsiString::npos) {
            End = Next = Text.size();
        } else {
            Next = End + 1;
            // CR followed by LF is one line end, while either alone also ends a line. Without this
            // step, CR LF text would gain a blank line after each line and the numbers would be
            // off.
            if (Text[End] == '\r' && Next < Text.size() && Text[Next] == '\n')
                ++Next;
        }
        TScriptLine Line;
        Line.Number = ++Number;
        AnsiString Reason;
        AnsiString Raw = Text.substr(Pos, End - Pos);
        // Looked for on the first line only, which is then not parsed. Without this test it would
        // be reported merely as "not a script line".
        if (Number == 1 && StartsWith(Raw, "\xEF\xBB\xBF")) {
            Errors.push_back({Number, TrimBlanks(Raw),
                              "UTF-8 byte order mark: the script must be in the ANSI code page"});
        } else if (ParseLine(Raw, Line, Reason)) {
            Lines.push_back(std::move(Line));
        } else {
            Errors.push_back({Number, Line.Text, Reason});
        }
        Pos = Next;
    }
    // Thrown only after the last line, so one run reports every bad line.
    if (!Errors.empty())
        throw EScriptError(std::move(Errors));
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
        case '\n': R += "\\n"; break;
        case '\r': R += "\\r"; break;
        case '\t': R += "\\t"; break;
        case '?': R += Previous == '?' ? "\\?" : "?"; break;
        default:
            if (C < 0x20 || C >= 0x7F) {
                // Three octal digits are written each time because an octal escape ends after
                // three, so a digit that follows in the text isn't drawn in, as it would be after
                // \x. Byte 0xE9, which is 233, becomes \351.
                R += '\\';
                R += static_cast<char>('0' + (C >> 6));
                R += static_cast<char>('0' + ((C >> 3) & 7));
                R += static_cast<char>('0' + (C & 7));
            } else {
                R += Ch;
            }
        }
        Previous = Ch;
    }
    R += '"';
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

// Number and Text are not filled in; they describe a line that was read, and this one is built
// from values.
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

// The asynchronous mark is written as a C++ comment here, so it doesn't disturb the statement.
// Blank lines and comments give an empty string.
AnsiString CppScriptStatement(const TScriptLine& Line)
{
    return Call(Line, CppStringLiteral, " // *async*");
}
