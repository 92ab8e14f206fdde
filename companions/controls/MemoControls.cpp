/*
 * Reads and changes memos, given as a component or as a path that ControlAt resolves. Text is read
 * through the memo's TStrings, while the caret goes through edit messages to its window, so places
 * are turned from line and column into character positions and back. The caret and selection
 * setters that take a text parse it first and call the numeric ones, which end in one
 * SetMemoSelection. Nothing is kept between calls.
 */
#include "MemoControls.h"

#include "Quorvel_nav.h"
#include "ScriptValues.h"

#include "StdCtrls.h"

#include <algorithm>

namespace {

// A null C gives null too, so the result of a path lookup can be passed on untested.
TMemo* MemoOf(TComponent* C)
{
    return dynamic_cast<TMemo*>(C);
}

// The character position of Line and Column (from 1) as the memo's window
// counts it, -1 when there is no such place. The column one past a line's end
// is that end.
int PositionOf(TMemo* Memo, int Line, int Column)
{
    TStrings* Lines = Memo->GetLines();
    const int Count = std::max(Lines->Count(), 1); // an empty memo has its one empty line
    if (Line < 1 || Line > Count || Column < 1)
        return -1;
    const int Length = Line <= Lines->Count() ? static_cast<int>(Lines->Get(Line - 1).size()) : 0;
    if (Column > Length + 1)
        return -1;
    // The window is asked where the line starts, so the line breaks before it need no counting
    // here. With a start of 5, column 3 is position 5 + 3 - 1 = 7.
    const LRESULT Start = SendMessageA(Memo->GetHandle(), EM_LINEINDEX, Line - 1, 0);
    return Start < 0 ? -1 : static_cast<int>(Start) + Column - 1;
}

AnsiString Lines(int N)
{
    return IntToStr(N) + (N == 1 ? " line" : " lines");
}

} // namespace

bool IsMemo(TComponent* C)
{
    return MemoOf(C) != nullptr;
}

bool MemoLinesOf(TComponent* C, std::vector<AnsiString>& Out)
{
    TMemo* Memo = MemoOf(C);
    if (!Memo)
        return false;
    TStrings* Lines = Memo->GetLines();
    const int N = Lines->Count();
    Out.clear();
    for (int I = 0; I < N; ++I)
        Out.push_back(Lines->Get(I));
    return true;
}

AnsiString MemoTextOf(TComponent* C)
{
    std::vector<AnsiString> Lines;
    AnsiString Text;
    if (MemoLinesOf(C, Lines))
        for (size_t I = 0; I < Lines.size(); ++I)
            Text += (I ? "\n" : "") + Lines[I];
    return Text;
}

bool MemoCaretOf(TComponent* C, int& Line, int& Column)
{
    TMemo* Memo = MemoOf(C);
    if (!Memo)
        return false;
    // The caret is the end of the selection that moved last; the window keeps it
    // at the selection's end when it was made from left to right.
    DWORD Start = 0, End = 0;
    const HWND Window = Memo->GetHandle();
    SendMessageA(Window, EM_GETSEL, reinterpret_cast<WPARAM>(&Start), reinterpret_cast<LPARAM>(&End));
    // The reverse of PositionOf: with End at 7 in a line that starts at 5, the column is 7 - 5 + 1
    // = 3.
    const LRESULT Row = SendMessageA(Window, EM_LINEFROMCHAR, End, 0);
    const LRESULT RowStart = SendMessageA(Window, EM_LINEINDEX, Row, 0);
    Line = static_cast<int>(Row) + 1;
    Column = static_cast<int>(End) - static_cast<int>(RowStart) + 1;
    return true;
}

AnsiString MemoSelectionOf(TComponent* C)
{
    TMemo* Memo = MemoOf(C);
    if (!Memo)
        return AnsiString();
    AnsiString Text;
    for (char Ch : Memo->GetSelText())
        if (Ch != '\r')
            Text += Ch;
    return Text;
}

AnsiString MissingLineReason(TComponent* C, int Line)
{
    TMemo* Memo = MemoOf(C);
    if (!Memo)
        return AnsiString();
    return "no line " + IntToStr(Line) + ": the memo has " + Lines(Memo->GetLines()->Count());
}

// Takes for granted that the place is missing and only words the reason. Its limits repeat those
// of PositionOf and must change with them: a line of 4 characters has columns 1 to 5.
AnsiString MissingPlaceReason(TComponent* C, int Line, int Column)
{
    TMemo* Memo = MemoOf(C);
    if (!Memo)
        return AnsiString();
    TStrings* Text = Memo->GetLines();
    if (Line < 1 || Line > std::max(Text->Count(), 1))
        return MissingLineReason(C, Line);
    const int Length = Line <= Text->Count() ? static_cast<int>(Text->Get(Line - 1).size()) : 0;
    return "no column " + IntToStr(Column) + " in line " + IntToStr(Line) + ": it has " + IntToStr(Length) +
           " characters, columns 1 to " + IntToStr(Length + 1);
}

std::vector<AnsiString> MemoLinesAroundCaret(TComponent* C, int Count)
{
    std::vector<AnsiString> Lines, Out;
    int Line = 0, Column = 0;
    if (!MemoLinesOf(C, Lines) || !MemoCaretOf(C, Line, Column))
        return Out;
    const int N = static_cast<int>(Lines.size());
    const int First = std::max(1, std::min(Line - Count / 2, N - Count + 1));
    for (int I = First; I <= N && I < First + Count; ++I)
        Out.push_back((I == Line ? "> " : "  ") + IntToStr(I) + ": " + Lines[static_cast<size_t>(I - 1)]);
    return Out;
}

bool SetMemoText(const AnsiString& Path, const AnsiString& Text)
{
    TMemo* Memo = ControlAt<TMemo>(Path);
    if (!Memo)
        return false;
    const AnsiString Lines = UnescapeLineBreaks(Text);
    AnsiString Windows;
    for (size_t I = 0; I < Lines.size(); ++I) {
        // The "\n" that follows writes the whole pair, so "\r\n" stays one line break instead of
        // becoming two.
        if (Lines[I] == '\r' && I + 1 < Lines.size() && Lines[I + 1] == '\n')
            continue;
        Windows += Lines[I] == '\n' || Lines[I] == '\r' ? AnsiString("\r\n") : AnsiString(1, Lines[I]);
    }
    Memo->SetText(Windows);
    return true;
}

// The result holds real line breaks and single backslashes; EscapeLineBreaks turns it into the
// form SetMemoText reads.
AnsiString GetMemoText(const AnsiString& Path)
{
    return MemoTextOf(ControlAt<TMemo>(Path));
}

bool GetMemoLine(const AnsiString& Path, int Line, AnsiString& Text)
{
    std::vector<AnsiString> Lines;
    if (!MemoLinesOf(ControlAt<TMemo>(Path), Lines) || Line < 1 || Line > static_cast<int>(Lines.size()))
        return false;
    Text = Lines[static_cast<size_t>(Line - 1)];
    return true;
}

bool SetMemoCaret(const AnsiString& Path, int Line, int Column)
{
    return SetMemoSelection(Path, Line, Column, Line, Column);
}

bool SetMemoSelection(const AnsiString& Path, int FromLine, int FromColumn, int ToLine, int ToColumn)
{
    TMemo* Memo = ControlAt<TMemo>(Path);
    if (!Memo)
        return false;
    // Both ends are worked out before the window is told anything, so a bad second place leaves
    // the old selection standing.
    const int From = PositionOf(Memo, FromLine, FromColumn);
    const int To = PositionOf(Memo, ToLine, ToColumn);
    if (From < 0 || To < 0)
        return false;
    const HWND Window = Memo->GetHandle();
    SendMessageA(Window, EM_SETSEL, From, To);
    SendMessageA(Window, EM_SCROLLCARET, 0, 0);
    return true;
}

bool SetMemoCaret(const AnsiString& Path, const AnsiString& Place)
{
    int Line = 0, Column = 0;
    return ParsePlace(Place, Line, Column) && SetMemoCaret(Path, Line, Column);
}

bool SetMemoSelection(const AnsiString& Path, const AnsiString& Range)
{
    int FromLine = 0, FromColumn = 0, ToLine = 0, ToColumn = 0;
    return ParseRange(Range, FromLine, FromColumn, ToLine, ToColumn) &&
           SetMemoSelection(Path, FromLine, FromColumn, ToLine, ToColumn);
}
