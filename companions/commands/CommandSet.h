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

// CheckCaption("P","V"); the control at P (a label, a button, a form, any
// control) shows exactly V as its caption, or its text; acts on nothing.
constexpr TScriptCommand scCheckCaption = TScriptCommand(kFirstCompanionCommand + 0);
// CheckAbsent("P","S"): for S seconds (0 to 3600, at most three decimals) after
// the IDE has settled, P names no control, or one that is not shown; a replay
// watches the whole time and fails as soon as it shows (TargetWait.h), so that a
// window that comes late cannot slip past it. An exported script judges it once.
constexpr TScriptCommand scCheckAbsent = TScriptCommand(kFirstCompanionCommand + 44);

// Any control: an instance of TControl or of a class derived from it.
constexpr TControlKind ckControl = TControlKind(kFirstCompanionKind + 0);

// The controls' commands (companions/controls): lists, memos, trees, keys and
// any control. A value that is a number or a place is a text: an item's index
// from 0 ("2"), a line and column from 1 ("3:5"), a range ("1:3-2:6"), a point
// ("40,60"), a line and its text ("3:text"), a property and its text
// ("Caption=OK").
constexpr TScriptCommand scSetListItem = TScriptCommand(kFirstCompanionCommand + 1);
constexpr TScriptCommand scSetListIndex = TScriptCommand(kFirstCompanionCommand + 2);
constexpr TScriptCommand scGetListItems = TScriptCommand(kFirstCompanionCommand + 3);
constexpr TScriptCommand scGetListItem = TScriptCommand(kFirstCompanionCommand + 4);
constexpr TScriptCommand scCheckListItem = TScriptCommand(kFirstCompanionCommand + 5);
constexpr TScriptCommand scCheckListHolds = TScriptCommand(kFirstCompanionCommand + 6);
constexpr TScriptCommand scCheckListCount = TScriptCommand(kFirstCompanionCommand + 7);
constexpr TScriptCommand scSetMemoText = TScriptCommand(kFirstCompanionCommand + 8);
constexpr TScriptCommand scGetMemoText = TScriptCommand(kFirstCompanionCommand + 9);
constexpr TScriptCommand scCheckMemoText = TScriptCommand(kFirstCompanionCommand + 10);
constexpr TScriptCommand scCheckMemoLine = TScriptCommand(kFirstCompanionCommand + 11);
constexpr TScriptCommand scSetMemoCaret = TScriptCommand(kFirstCompanionCommand + 12);
constexpr TScriptCommand scCheckMemoCaret = TScriptCommand(kFirstCompanionCommand + 13);
constexpr TScriptCommand scSetMemoSelection = TScriptCommand(kFirstCompanionCommand + 14);
constexpr TScriptCommand scCheckMemoSelection = TScriptCommand(kFirstCompanionCommand + 15);
constexpr TScriptCommand scSetTreeNode = TScriptCommand(kFirstCompanionCommand + 16);
constexpr TScriptCommand scSetTreeExpanded = TScriptCommand(kFirstCompanionCommand + 17);
constexpr TScriptCommand scSetTreeCollapsed = TScriptCommand(kFirstCompanionCommand + 18);
constexpr TScriptCommand scGetTreeNode = TScriptCommand(kFirstCompanionCommand + 19);
constexpr TScriptCommand scCheckTreeNode = TScriptCommand(kFirstCompanionCommand + 20);
constexpr TScriptCommand scCheckTreeHolds = TScriptCommand(kFirstCompanionCommand + 21);
constexpr TScriptCommand scTypeText = TScriptCommand(kFirstCompanionCommand + 22);
constexpr TScriptCommand scPressKey = TScriptCommand(kFirstCompanionCommand + 23);
constexpr TScriptCommand scClickControlAt = TScriptCommand(kFirstCompanionCommand + 24);
constexpr TScriptCommand scGetCaption = TScriptCommand(kFirstCompanionCommand + 25);
constexpr TScriptCommand scCheckEnabled = TScriptCommand(kFirstCompanionCommand + 26);
constexpr TScriptCommand scCheckShown = TScriptCommand(kFirstCompanionCommand + 27);
constexpr TScriptCommand scCheckProperty = TScriptCommand(kFirstCompanionCommand + 28);
constexpr TScriptCommand scCheckCaptionHolds = TScriptCommand(kFirstCompanionCommand + 29);
constexpr TScriptCommand scSetComboItem = TScriptCommand(kFirstCompanionCommand + 30);
constexpr TScriptCommand scSetComboText = TScriptCommand(kFirstCompanionCommand + 31);
constexpr TScriptCommand scGetComboText = TScriptCommand(kFirstCompanionCommand + 32);
constexpr TScriptCommand scGetComboItems = TScriptCommand(kFirstCompanionCommand + 33);
constexpr TScriptCommand scCheckComboText = TScriptCommand(kFirstCompanionCommand + 34);
constexpr TScriptCommand scCheckComboHolds = TScriptCommand(kFirstCompanionCommand + 35);
constexpr TScriptCommand scSetCheckListItem = TScriptCommand(kFirstCompanionCommand + 36);
constexpr TScriptCommand scSetItemChecked = TScriptCommand(kFirstCompanionCommand + 37);
constexpr TScriptCommand scSetItemUnchecked = TScriptCommand(kFirstCompanionCommand + 38);
constexpr TScriptCommand scGetCheckedItems = TScriptCommand(kFirstCompanionCommand + 39);
constexpr TScriptCommand scCheckItemChecked = TScriptCommand(kFirstCompanionCommand + 40);
constexpr TScriptCommand scClickToolButton = TScriptCommand(kFirstCompanionCommand + 41);
constexpr TScriptCommand scCheckListItems = TScriptCommand(kFirstCompanionCommand + 42);
constexpr TScriptCommand scDoubleClickListItem = TScriptCommand(kFirstCompanionCommand + 43);

// Their kinds: a list box, a memo, a tree view; a control with a window of its
// own (it takes keys); any component (it has a caption, a state or properties);
// a combo box, a check-list box, a tool button; and any control (ckControl,
// above: it takes a click at a point).
constexpr TControlKind ckListBox = TControlKind(kFirstCompanionKind + 1);
constexpr TControlKind ckMemo = TControlKind(kFirstCompanionKind + 2);
constexpr TControlKind ckTreeView = TControlKind(kFirstCompanionKind + 3);
constexpr TControlKind ckWinControl = TControlKind(kFirstCompanionKind + 4);
constexpr TControlKind ckComponent = TControlKind(kFirstCompanionKind + 5);
constexpr TControlKind ckComboBox = TControlKind(kFirstCompanionKind + 6);
constexpr TControlKind ckCheckListBox = TControlKind(kFirstCompanionKind + 7);
constexpr TControlKind ckToolButton = TControlKind(kFirstCompanionKind + 8);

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
// Whether Line, written (into Text), reads back through the companions' reader as
// the very same line: its command, texts, state and *async* mark. A tool that
// writes texts verbatim (the recorder, the inspector's checks) offers only such a
// line; quorvel.bpl's own checks (CheckLineFor) read back through the package's reader.
bool CommandLineReadsBack(const TScriptLine& Line, AnsiString& Text);
