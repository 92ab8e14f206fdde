// CommandFunctions: the functions an exported script (ScriptExport.h) calls for
// the commands that are no function of the navigation library: the checks of both
// tables, each judged as the replay's line of the same name judges it, and the
// failures those calls keep for the code that ran the script. Win32: linked into
// the companions; a module that runs exported scripts takes them from
// qvreplay.bpl through ExportedScriptRuntime.h.
#pragma once

#include "CommandSet.h"

// The functions the controls' other commands call, as an exported statement
// calls them (companions/controls).
#include "AnyControl.h"
#include "KeyInput.h"
#include "ListControls.h"
#include "MemoControls.h"
#include "TreeControls.h"

#include <vector>

// Each answers whether the check holds, and keeps the failure when it does not,
// with what its path names when that is no control of its kind:
//   CheckEditText("P","V"): expected "V", actual "W"
//   CheckEditText("P","V"): expected "V", but the path names no edit; the path names a TMemo, not a TEdit
bool CheckEditText(const AnsiString& Path, const AnsiString& Expected);
bool CheckCheckBox(const AnsiString& Path, bool Expected);
bool CheckActivePage(const AnsiString& PagePath, const AnsiString& SheetPath);
bool CheckCaption(const AnsiString& Path, const AnsiString& Expected);
// Judged once, now: nothing at Path is shown (the replay watches for Seconds).
bool CheckAbsent(const AnsiString& Path, const AnsiString& Seconds);

// The checks of the controls' commands, each as its line reads: the value as
// the line writes it (CommandSet.h).
bool CheckListItem(const AnsiString& Path, const AnsiString& Expected);
bool CheckListHolds(const AnsiString& Path, const AnsiString& Item);
bool CheckListCount(const AnsiString& Path, const AnsiString& Expected);
bool CheckMemoText(const AnsiString& Path, const AnsiString& Expected);
bool CheckMemoLine(const AnsiString& Path, const AnsiString& Expected);
bool CheckMemoCaret(const AnsiString& Path, const AnsiString& Expected);
bool CheckMemoSelection(const AnsiString& Path, const AnsiString& Expected);
bool CheckTreeNode(const AnsiString& Path, const AnsiString& Expected);
bool CheckTreeHolds(const AnsiString& Path, const AnsiString& Node);
bool CheckEnabled(const AnsiString& Path, bool Expected);
bool CheckShown(const AnsiString& Path, bool Expected);
bool CheckProperty(const AnsiString& Path, const AnsiString& Expected);
bool CheckCaptionHolds(const AnsiString& Path, const AnsiString& Part);
bool CheckComboText(const AnsiString& Path, const AnsiString& Expected);
bool CheckComboHolds(const AnsiString& Path, const AnsiString& Item);
bool CheckItemChecked(const AnsiString& Path, const AnsiString& Item);
bool CheckListItems(const AnsiString& Path, const AnsiString& Items);

// Check, a line of any check row, judged now by its row's act; its failure kept.
bool JudgeCheck(const TScriptLine& Check);

// Keeps one failure of an exported script, for TakeScriptFailures().
void KeepScriptFailure(const AnsiString& Failure);

// The failures kept since the last call, oldest first; they are forgotten.
std::vector<AnsiString> TakeScriptFailures();
