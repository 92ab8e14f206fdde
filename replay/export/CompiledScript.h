// CompiledScript: what a script exported as C++ (ScriptExport.h) calls besides the
// navigation library: the checks, and the report of a script that stopped. Part
// of qvreplay.bpl; a module that runs exported scripts includes this header and
// Quorvel_nav.h and links both packages.
//
// A compiled script runs as the replay does, but has no rows: each check that
// does not hold, and each stop, is kept as one text, so that the code that ran the
// script can take them and fail a test of its own, for example
//   CheckEditText("P","V"): expected "V", actual "W"
//   line 8: stopped: the deferred call was refused: another one is pending
#pragma once

#include "Quorvel_nav.h"
#include "System.h"

#include <vector>

// Each answers whether the check holds, as the replay's line of the same name
// judges it, and keeps the failure when it does not.
bool CheckEditText(const AnsiString& Path, const AnsiString& Expected);
bool CheckCheckBox(const AnsiString& Path, bool Expected);
bool CheckActivePage(const AnsiString& PagePath, const AnsiString& SheetPath);

// Made around a click that is not marked *async*: when the click opens a dialog
// (or a message box) that waits for input for a second, as the replay notices it
// (ModalWatch.h), the dialog is closed as its close box would close it, so that
// the click returns, and the failure is kept:
//   line 8: error: opened the modal dialog "Project Options"
//   (Application->ProjectOptions[TProjectOptionsForm]) but the line is not marked *async*
// The script's later lines still run; the code that ran it fails on the failure.
class TNoDialogExpected {
public:
    explicit TNoDialogExpected(int Line);
    ~TNoDialogExpected();
    TNoDialogExpected(const TNoDialogExpected&) = delete;
    TNoDialogExpected& operator=(const TNoDialogExpected&) = delete;

    struct TState;

private:
    TState* FState;
};

// Runs Step once the IDE has settled after the click of line Line (every form it
// ended is no longer modal, what was posted before has been handled; Settle.h), from
// a later message loop, or at once when nothing needs waiting for: the exported
// script's steps after a plain click inside a dialog go on this way, as the replay
// waits before each line. Never through the deferred call. When the IDE has not
// settled within kDefaultWaitMs (WaitBudget.h) the step runs anyway and the failure
// is kept:
//   line 8: the IDE had not settled 3.00 s after the line (a modal loop it ended did not return)
// True: the step runs, now or later.
bool SettleThen(TDeferredMethod Step, int Line);

// A compiled script could not go on after its line Line.
void ScriptStopped(int Line, const AnsiString& Why);

// The failures kept since the last call, oldest first; they are forgotten.
std::vector<AnsiString> TakeScriptFailures();
