// ScriptGrammar: the line grammar of ScriptLine.h over a set of rows, so that one
// text of it reads and writes the lines of the package's commands (ScriptLine.cpp,
// in quorvel.bpl) and of the companions' table that extends them (CommandLines.cpp,
// in the companions). Every function here has internal linkage: each module that
// includes this has a copy of its own, and quorvel.bpl exports what it always did.
// Include it from one source file per module, never from a header.
#pragma once

#include "ScriptLine.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The rows a reader or writer of lines knows, in two tables: the package's, and
// the companions' after it (empty for the package itself). Noun names a kind in
// a sentence ("edit").
struct TGrammarRows {
    const TCommandRow* Begin[2];
    const TCommandRow* End[2];
    const char* (*Noun)(TControlKind Kind);

    template <class F>
    void ForEach(F Each) const
    {
        for (int T = 0; T < 2; ++T)
            for (const TCommandRow* R = Begin[T]; R != End[T]; ++R)
                Each(*R);
    }

    const TCommandRow* Find(TScriptCommand Command) const
    {
        const TCommandRow* Found = nullptr;
        ForEach([&](const TCommandRow& R) {
            if (!Found && R.Command == Command)
                Found = &R;
        });
        return Found;
    }
};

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

// The two texts of a two-text form, split at its one `","`.
bool TwoTexts(const AnsiString& Inner, const AnsiString& Name, TScriptLine& Out, AnsiString& Reason)
{
    int Count = 0;
    size_t Sep = UniqueSeparator(Inner, Count);
    if (Sep == AnsiString::npos) {
        if (Count != 0) {
            Reason = "ambiguous: \",\" occurs " + IntToStr(Count) + " times, so the texts cannot be told apart";
            return false;
        }
        // The usual slip is the blank a C++ writer puts after a comma.
        Reason = Name + " needs two texts separated by \",\"";
        if (Inner.find("\", ") != AnsiString::npos || Inner.find("\",\t") != AnsiString::npos)
            Reason += ": the blank after the comma (\", \") is the fault, there are no blanks inside a line";
        else if (Inner.find(" ,\"") != AnsiString::npos || Inner.find("\t,\"") != AnsiString::npos)
            Reason += ": the blank before the comma (\" ,\") is the fault, there are no blanks inside a line";
        return false;
    }
    Out.Path = Inner.substr(0, Sep);
    Out.Value = Inner.substr(Sep + 3);
    return true;
}

// The call of a command line with each text put in by Quote; AsyncMark after an
// asynchronous click.
AnsiString Call(const TScriptLine& L, const TGrammarRows& Rows, AnsiString (*Quote)(const AnsiString&),
                const char* AsyncMark)
{
    const TCommandRow* Row = Rows.Find(L.Command);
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

// The line of a command, blank or comment, as the script window writes it.
AnsiString WriteLineWith(const TScriptLine& Line, const TGrammarRows& Rows)
{
    switch (Line.Command) {
    case scBlank: return AnsiString();
    case scComment: return "//" + Line.Path;
    default: return Call(Line, Rows, Verbatim, kAsync);
    }
}

// The same call as a C++ statement, each text a literal (CppScriptStatement).
AnsiString StatementWith(const TScriptLine& Line, const TGrammarRows& Rows)
{
    return Call(Line, Rows, CppStringLiteral, " // *async*");
}

// Matches one command line (outer blanks already dropped). On failure Reason says
// what is wrong with a line that starts like a command, and stays empty for a line
// that starts like none.
bool MatchCommand(const AnsiString& Line, const TGrammarRows& Rows, TScriptLine& Out, AnsiString& Reason)
{
    // No row's start is a prefix of another's, in either table, so at most one
    // matches.
    const TCommandRow* Row = nullptr;
    AnsiString Start;
    Rows.ForEach([&](const TCommandRow& R) {
        const AnsiString S = AnsiString(R.Call) + "(\"";
        if (StartsWith(Line, S.c_str())) {
            Row = &R;
            Start = S;
        }
    });
    if (!Row)
        return false;
    Out.Command = Row->Command;
    const AnsiString Name = CommandName(*Row);
    AnsiString Inner;
    if (Row->Role == crClick) {
        // Asynchronous first: a line ending in "*async*" cannot end in "\");". The
        // blanks before the marker are like the blanks around a line: any number
        // of them (the writer puts one). A click that carries a text (a key, a
        // point) reads it as a setter does.
        AnsiString Call;
        if (SplitAsync(Line, Call) && Between(Call, Start.c_str(), "\");", Inner)) {
            Out.Async = true;
            return Row->Value == vkNone ? OneText(Inner, Name, Out, Reason) : TwoTexts(Inner, Name, Out, Reason);
        }
        if (Between(Line, Start.c_str(), "\");", Inner))
            return Row->Value == vkNone ? OneText(Inner, Name, Out, Reason) : TwoTexts(Inner, Name, Out, Reason);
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
        return TwoTexts(Inner, Name, Out, Reason);
    }
    }
    return false;
}

// Checks one line (line end removed); false with Reason when it is bad.
bool ParseLine(const AnsiString& Raw, const TGrammarRows& Rows, TScriptLine& Out, AnsiString& Reason)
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
    if (MatchCommand(Line, Rows, Out, Reason)) {
        // The line as the writer writes it: one blank before the marker.
        if (Out.Async)
            Out.Text = WriteLineWith(Out, Rows);
        return true;
    }
    // The marker after a line that would be fine without it: say so, rather than
    // complain about the line's end.
    AnsiString Call;
    if (SplitAsync(Line, Call)) {
        TScriptLine Plain;
        AnsiString Ignored;
        if (MatchCommand(Call, Rows, Plain, Ignored) && !Plain.Async) {
            // The clicks of the rows read: "ClickMenuItem and ClickButton" for the package's.
            std::vector<AnsiString> Clicks;
            Rows.ForEach([&](const TCommandRow& R) {
                if (R.Role == crClick)
                    Clicks.push_back(CommandName(R));
            });
            AnsiString Names;
            for (size_t I = 0; I < Clicks.size(); ++I)
                Names += (I == 0 ? "" : I + 1 == Clicks.size() ? " and " : ", ") + Clicks[I];
            Reason = "\" *async*\" may only follow " + Names;
            return false;
        }
    }
    if (Reason.empty())
        Reason = "not a script line";
    return false;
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

std::vector<TScriptLine> ParseScriptWith(const AnsiString& Text, const TGrammarRows& Rows)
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
        } else if (ParseLine(Raw, Rows, Line, Reason)) {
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

AnsiString CheckFailureWith(const TScriptLine& Check, const TGrammarRows& Rows, bool Found, const AnsiString& Actual)
{
    const TCommandRow* Row = Rows.Find(Check.Command);
    if (!Row || Row->Role != crCheck)
        return AnsiString();
    const bool Bool = Row->Value == vkState;
    const AnsiString Expected = Bool ? AnsiString(BoolText(Check.Checked)) : CppStringLiteral(Check.Value);
    if (!Found)
        return "expected " + Expected + ", but the path names no " + Rows.Noun(Row->Control);
    if (Bool ? Actual == BoolText(Check.Checked) : Actual == Check.Value)
        return AnsiString();
    return "expected " + Expected + ", actual " + (Bool ? Actual : CppStringLiteral(Actual));
}

} // namespace
