/*
 * Reads replay scripts into TScriptLine records and turns such records into a C++ block.
 * ParseScript cuts the text into lines, ParseLine sorts out blanks and comments, and MatchCommand
 * compares the rest with fixed starts and ends. Bad lines are collected to the end of the text and
 * thrown together, so a caller gets the whole script or an EScriptError, never a part. ExportCpp
 * goes the other way and quotes each text again, because script texts carry no escapes.
 */
#include "Quorvel_replay.h"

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
    // The length test keeps one quote from serving both ends: ClickButton("); has 15 characters,
    // but its start (13) and end (3) need 16, so it does not match.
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
    // The search moves on by one character, so overlapping separators count too: in ","," one
    // starts at 0 and another at 2, which makes the split ambiguous.
    for (size_t P = Inner.find(kSep); P != AnsiString::npos; P = Inner.find(kSep, P + 1)) {
        ++Count;
        Found = P;
    }
    return Count == 1 ? Found : AnsiString::npos;
}

// The leading blank is part of the marker; ParseLine cuts off exactly this many characters.
const char kAsync[] = " *async*";

struct TForm {
    TScriptCommand Command;
    const char* Start;
};

// Fixed starts, up to and including the first quote; none is a prefix of another.
const TForm kForms[] = {
    {scClickMenuItem, "ClickMenuItem(\""}, {scClickButton, "ClickButton(\""},
    {scGetEditText, "val=GetEditText(\""}, {scGetCheckBox, "b=GetCheckBox(\""},
    {scSetEditText, "SetEditText(\""},     {scSetCheckBox, "SetCheckBox(\""},
    {scSetActivePage, "SetActivePage(\""},
};

// The bare name, without the val= or b= that the starts in kForms carry, for messages and for the
// export.
const char* FormName(TScriptCommand C)
{
    switch (C) {
    case scClickMenuItem: return "ClickMenuItem";
    case scClickButton: return "ClickButton";
    case scGetEditText: return "GetEditText";
    case scGetCheckBox: return "GetCheckBox";
    case scSetEditText: return "SetEditText";
    case scSetCheckBox: return "SetCheckBox";
    case scSetActivePage: return "SetActivePage";
    default: return "";
    }
}

// Matches one command line (outer blanks already dropped). On failure Reason says
// what is wrong with a line that starts like a command, and stays empty for a line
// that starts like none.
bool MatchCommand(const AnsiString& Line, TScriptLine& Out, AnsiString& Reason)
{
    // At most one start can match, so the loop need not stop at the first hit.
    const TForm* Form = nullptr;
    for (const TForm& F : kForms)
        if (StartsWith(Line, F.Start))
            Form = &F;
    if (!Form)
        return false;
    Out.Command = Form->Command;
    AnsiString Name = FormName(Form->Command);
    AnsiString Inner;
    switch (Form->Command) {
    case scClickMenuItem:
    case scClickButton:
        // Asynchronous first: a line ending in "); *async*" cannot end in "\");".
        if (Between(Line, Form->Start, "\"); *async*", Inner)) {
            Out.Path = Inner;
            Out.Async = true;
            return true;
        }
        if (Between(Line, Form->Start, "\");", Inner)) {
            Out.Path = Inner;
            return true;
        }
        Reason = Name + " must end in \"); or in \"); *async*";
        return false;
    case scGetEditText:
    case scGetCheckBox:
        // Only the outer ends are matched, so quotes and backslashes inside belong to the text:
        // ClickButton("a"b"); would give a"b in the same way.
        if (Between(Line, Form->Start, "\");", Inner)) {
            Out.Path = Inner;
            return true;
        }
        Reason = Name + " must end in \");";
        return false;
    case scSetCheckBox:
        if (Between(Line, Form->Start, "\",true);", Inner)) {
            Out.Path = Inner;
            Out.Checked = true;
            return true;
        }
        if (Between(Line, Form->Start, "\",false);", Inner)) {
            Out.Path = Inner;
            return true;
        }
        Reason = "SetCheckBox must end in \",true); or in \",false);";
        return false;
    case scSetEditText:
    case scSetActivePage: {
        if (!Between(Line, Form->Start, "\");", Inner)) {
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
        // For SetEditText("Edit1","abc"); Inner is Edit1","abc and Sep is 5: the path is the first
        // five characters, and the value starts at 8, past the three of the separator.
        Out.Path = Inner.substr(0, Sep);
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
    // The trimmed text is stored before any check, because ParseScript quotes it in the error
    // entry when this function fails.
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
        // What follows the slashes is kept as it stands, a leading blank included, so that the
        // export can put the comment back unchanged.
        Out.Path = Line.substr(2);
        return true;
    }
    if (MatchCommand(Line, Out, Reason))
        return true;
    // The marker after a line that would be fine without it: say so, rather than
    // complain about the line's end.
    if (EndsWith(Line, kAsync)) {
        // SetEditText("a","b"); *async* parses once the marker is cut, so the marker is the
        // mistake. A click with the marker twice still has Async set after one cut and keeps the
        // reason that MatchCommand gave.
        TScriptLine Plain;
        AnsiString Ignored;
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
    // The loop takes bytes as unsigned: a signed char of 0x80 or more would be negative and pass
    // for a control character. A tab inside a line shows as \x09.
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

AnsiString ErrorMessage(const std::vector<TScriptErrorLine>& Errors)
{
    const size_t kShown = 20;
    AnsiString M;
    for (size_t I = 0; I < Errors.size() && I < kShown; ++I) {
        if (I)
            M += '\n';
        M += "line " + IntToStr(Errors[I].Number) + ": " + Errors[I].Reason + ": " +
             Printable(Errors[I].Text);
    }
    // The message stops after 20 entries: with 25 bad lines it ends in "and 5 more bad lines". The
    // exception itself still holds all of them.
    if (Errors.size() > kShown)
        M += "\nand " + IntToStr(static_cast<int64_t>(Errors.size() - kShown)) +
             " more bad lines";
    return M;
}

} // namespace

// The base class is initialised before FErrors, so the message is built from Errors before the
// move empties it.
EScriptError::EScriptError(std::vector<TScriptErrorLine> Errors)
    : Exception(ErrorMessage(Errors)), FErrors(std::move(Errors))
{
}

// Accepts CR LF, LF and CR alone as line ends, even mixed. A line end at the very end of the text
// adds no further line: "a\n" is one line, "a\n\nb" three. Empty text gives an empty list and no
// error.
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
            if (Text[End] == '\r' && Next < Text.size() && Text[Next] == '\n')
                ++Next;
        }
        TScriptLine Line;
        Line.Number = ++Number;
        AnsiString Reason;
        AnsiString Raw = Text.substr(Pos, End - Pos);
        // Tested before ParseLine, which would only call the line unknown. The lines after it are
        // still checked, so their errors come in the same exception.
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
    if (!Errors.empty())
        throw EScriptError(std::move(Errors));
    return Lines;
}

// Builds a literal, quotes included, that compiles back to the same bytes and is plain ASCII,
// whatever code page the text is in.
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
        // A question mark after another is escaped, so that no pair can begin a trigraph; three in
        // a row become ?\?\?.
        case '?': R += Previous == '?' ? "\\?" : "?"; break;
        default:
            if (C < 0x20 || C >= 0x7F) {
                // Three octal digits end the escape by themselves, so a digit that follows in the
                // text stays separate; a hex escape would swallow it. Byte 0xE9 becomes \351.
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

namespace {

AnsiString ExportComment(const AnsiString& Text)
{
    // A comment that ends in a backslash, or in the trigraph for one, would pull the next line of
    // C++ into itself; the dot prevents that.
    AnsiString R = "//" + Text;
    if (EndsWith(R, "\\") || EndsWith(R, "?\?/"))
        R += '.';
    return R;
}

AnsiString ExportCommand(const TScriptLine& L)
{
    AnsiString P = CppStringLiteral(L.Path);
    switch (L.Command) {
    case scClickMenuItem:
    case scClickButton:
        // The marker is not C++, so it goes out as a comment behind the statement.
        return AnsiString(FormName(L.Command)) + "(" + P + ");" + (L.Async ? " // *async*" : "");
    case scGetEditText: return "val=GetEditText(" + P + ");";
    case scGetCheckBox: return "b=GetCheckBox(" + P + ");";
    case scSetEditText:
    case scSetActivePage:
        return AnsiString(FormName(L.Command)) + "(" + P + "," + CppStringLiteral(L.Value) + ");";
    case scSetCheckBox: return "SetCheckBox(" + P + "," + BoolText(L.Checked) + ");";
    default: return AnsiString();
    }
}

} // namespace

AnsiString ExportCpp(const std::vector<TScriptLine>& Lines)
{
    // A first pass finds which variables the block needs, so that each is declared once, ahead of
    // its first use, or not at all.
    bool UsesVal = false, UsesB = false;
    for (const TScriptLine& L : Lines) {
        UsesVal = UsesVal || L.Command == scGetEditText;
        UsesB = UsesB || L.Command == scGetCheckBox;
    }
    AnsiString R = "{\n";
    if (UsesVal)
        R += "    AnsiString val;\n";
    // Read back by the caller's own code, if at all; the cast keeps the compiler
    // from warning about a variable that is only set.
    if (UsesB)
        R += "    bool b = false;\n    (void)b;\n";
    for (const TScriptLine& L : Lines) {
        switch (L.Command) {
        case scBlank: R += "\n"; break;
        case scComment: R += "    " + ExportComment(L.Path) + "\n"; break;
        default: R += "    " + ExportCommand(L) + "\n";
        }
    }
    R += "}\n";
    return R;
}
