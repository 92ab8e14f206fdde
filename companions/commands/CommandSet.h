// CommandSet: every command a companion runs, the package's ten (ScriptCommands.h)
// and the companions' own beyond them, by one lookup. quorvel.bpl keeps its table
// as the script window needs it; the rows of the commands beyond it live here, in
// a table of the companions that extends the package's: a lookup asks the
// package's rows first, then these. Portable: the runner, the export and the fuzz
// target read rows; CommandActs.h binds each row to what it does to live controls.
#pragma once

#include "ScriptLine.h"

// What a control holds, as a command reads it (a getter's value, what a check
// compares, what a setter left there): a text, a check box's state, or the path
// of a page control's active tab sheet (empty when it shows none).
struct TControlValue {
    TValueKind Kind = vkNone; // vkText, vkState or vkSheet once read
    AnsiString Text;          // the text or the sheet's path; "true" or "false" for a state
    bool State = false;
};

TControlValue TextValue(const AnsiString& Text);
TControlValue StateValue(bool State);
TControlValue SheetValue(const AnsiString& Path);

// The row of Command, the package's or the companions'; null for scBlank,
// scComment and a command that neither table has.
const TCommandRow* FindCommandRow(TScriptCommand Command);

// The companions' commands and control kinds are numbered from here on, after
// the package's; each has its row in CommandSet.cpp.
constexpr int kFirstCompanionCommand = 64;
constexpr int kFirstCompanionKind = 64;

// The companions' own rows, after the package's in every lookup.
struct TCompanionRows {
    const TCommandRow* begin() const;
    const TCommandRow* end() const;
};
TCompanionRows CompanionRows();

// The class a kind stands for ("TMenuItem") and how a sentence names one ("menu
// item"), for the package's kinds and the companions' alike; empty for ckNone.
const char* KindClassName(TControlKind Kind);
const char* KindNoun(TControlKind Kind);

// A read value as a getter's row shows it after " => ": a state as true or false,
// anything else as a C++ literal.
AnsiString ShownValue(const TControlValue& Value);

// A check's verdict on what its path holds now (CheckFailure for any row's check):
// empty when it holds, otherwise why not. Found is false when the path names no
// control of the row's kind.
AnsiString CommandCheckFailure(const TScriptLine& Check, bool Found, const AnsiString& Actual);

// The lines of a script as the companions read and write them: the grammar of
// ScriptLine.h over the package's rows first, then the companions'. For the
// package's commands each answers exactly what its namesake in ScriptLine.h
// answers; quorvel.bpl itself reads the package's lines only.
std::vector<TScriptLine> ParseCompanionScript(const AnsiString& Text);
AnsiString WriteCommandLine(const TScriptLine& Line);
// The call as a C++ statement for the export (CppScriptStatement).
AnsiString CommandStatement(const TScriptLine& Line);
// Text read as exactly one line of script (a command, a comment or a blank);
// false, with Reason, for a script error or for more or less than one line.
bool ParseOneLine(const AnsiString& Text, TScriptLine& Line, AnsiString& Reason);
