// MemoControls: memos and the code editor read and set through the class
// library's own accessors: the whole text (its lines joined by "\n"), one line by
// its number, the caret and the selection by line and column, both counted from
// 1 as the editor's status shows them. Win32: linked into both companions.
#pragma once

#include "Classes.h"

#include <vector>

// Whether C is a memo (or of a class derived from TMemo).
bool IsMemo(TComponent* C);

// The memo's lines; false when C is no memo.
bool MemoLinesOf(TComponent* C, std::vector<AnsiString>& Lines);
// The lines joined by "\n" (no line break after the last); empty for no memo.
AnsiString MemoTextOf(TComponent* C);
// The caret's line and column (from 1); false when C is no memo.
bool MemoCaretOf(TComponent* C, int& Line, int& Column);
// The selected text, line breaks as "\n".
AnsiString MemoSelectionOf(TComponent* C);

// Why Line names no line of the memo C ("no line 9: the memo has 4 lines").
AnsiString MissingLineReason(TComponent* C, int Line);
// Why Line and Column name no place in the memo C (the line, or the column past
// its end).
AnsiString MissingPlaceReason(TComponent* C, int Line, int Column);

// Lines Count around the caret's line, each "N: text", the caret's line marked
// with ">" (for a failing line's record).
std::vector<AnsiString> MemoLinesAroundCaret(TComponent* C, int Count = 5);

// By path. Text is as a script line writes it: \n (a backslash and n) stands for
// a line break and \\ for a backslash (ScriptValues.h); a line break itself
// ("\n", "\r\n" or "\r") breaks a line too.
bool SetMemoText(const AnsiString& Path, const AnsiString& Text);
AnsiString GetMemoText(const AnsiString& Path);
// Line (from 1); false when there is no such line or Path names no memo.
bool GetMemoLine(const AnsiString& Path, int Line, AnsiString& Text);
// Puts the caret at Line and Column (from 1; the column one past the line's end
// is its end) and scrolls it into sight; false when there is no such place.
bool SetMemoCaret(const AnsiString& Path, int Line, int Column);
// Selects from one place to another (each as SetMemoCaret takes it; the second
// is where the caret ends).
bool SetMemoSelection(const AnsiString& Path, int FromLine, int FromColumn, int ToLine, int ToColumn);
// The place ("3:5") and the range ("1:3-2:6") as a script line gives them.
bool SetMemoCaret(const AnsiString& Path, const AnsiString& Place);
bool SetMemoSelection(const AnsiString& Path, const AnsiString& Range);
