// ScriptCheck: the check lines of a script (ScriptLine.h) against the live
// controls: what a check compares, read now, and the line that states what a
// control holds now, for a tool that adds checks for the control it shows (the
// inspector) or records what a person set (the recorder). Both go by the command
// table's rows (ScriptControls.h). Win32: part of quorvel.bpl beside the control
// commands.
#pragma once

#include "ScriptLine.h"

class TComponent;

// The path of the active tab sheet of the page control at PagePath, empty when it
// shows none. False when PagePath names no page control.
bool ActivePageOf(const AnsiString& PagePath, AnsiString& SheetPath);

// What Check compares, read from the control its path names: the edit's text,
// "true" or "false", or the active sheet's path (Check's own sheet text when that
// names the active sheet, in whatever form SetActivePage takes). False when the path names no
// control of the check's kind, or Check is no check.
bool ReadCheckedValue(const TScriptLine& Check, AnsiString& Actual);

// Check's verdict now: empty when it holds, otherwise why not (CheckFailure).
AnsiString EvaluateCheck(const TScriptLine& Check);

// The check line that states what C holds now, by C's strict path
// (PathOfComponent): CheckEditText with an edit's text, CheckCheckBox with a check
// box's state, CheckActivePage with a page control's active sheet. False, with
// Reason, when C is none of these, has no path from the root, shows no sheet, or
// its texts cannot stand in a line that reads back as the same check (a line end
// in the text, or `","` that would make the two texts ambiguous).
bool CheckLineFor(TComponent* C, AnsiString& Line, AnsiString& Reason);

// The line of the command of Role (crSet or crCheck) for C's kind that states what
// C holds now, by C's strict path: SetEditText or CheckEditText with an edit's
// text, and so on. False, with Reason, when C is of no such command's kind, has no
// path from the root, or is a page control that shows no sheet. The texts are as
// they stand; whether they can be written in a line is the caller's question.
bool StateLineFor(TComponent* C, TCommandRole Role, TScriptLine& Line, AnsiString& Reason);
