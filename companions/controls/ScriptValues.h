// ScriptValues: the values of the controls' commands as a script line writes
// them, all of them texts: an item's index from 0 ("2"), a place in a memo as
// line and column from 1 ("3:5"), a range of two places ("1:3-2:6"), a point of
// a control ("40,60"), a line and its text ("3:text"), and a memo's text, in
// which \n stands for a line break and \\ for a backslash, as in a C++ literal.
// Each reader takes exactly that form (decimal digits, no blanks, no sign but a
// leading "-" where a number may be negative) and refuses anything else.
#pragma once

#include "System.h"

bool ParseIndex(const AnsiString& Text, int& Index);
bool ParsePlace(const AnsiString& Text, int& Line, int& Column);
bool ParseRange(const AnsiString& Text, int& FromLine, int& FromColumn, int& ToLine, int& ToColumn);
bool ParsePoint(const AnsiString& Text, int& X, int& Y);
// "3:text": the number before the first ":", the text after it.
bool ParseNumberedText(const AnsiString& Text, int& Number, AnsiString& Rest);

AnsiString PlaceText(int Line, int Column);

// A memo's text as a script writes it (line breaks as \n, a backslash as \\),
// and back; a line break itself also breaks a line.
AnsiString EscapeLineBreaks(const AnsiString& Text);
AnsiString UnescapeLineBreaks(const AnsiString& Text);

// What each form looks like, for a reason: "a line and column such as \"3:5\"".
extern const char kIndexForm[];
extern const char kPlaceForm[];
extern const char kRangeForm[];
extern const char kPointForm[];
extern const char kNumberedTextForm[];
