// ExportedScriptRuntime: the runtime of scripts exported as C++ (ScriptExport.h):
// what their statements call besides the navigation library. Part of
// qvreplay.bpl; a module that runs exported scripts includes this header and
// Quorvel_nav.h and links both packages.
//
// An exported script runs as the replay does, but has no rows: each line the
// replay would fail (a command that answered false, a getter whose path names no
// control of its kind, a check that does not hold) and each stop is kept as one
// text, with the reason the replay's row gives, so that the code that ran the
// script can take them (TakeScriptFailures) and fail a test of its own:
//   line 3: failed: ClickButton("P"): segment 2 "B[TButton]": no child ...
//   CheckEditText("P","V"): expected "V", actual "W"
//   line 8: stopped: the deferred call was refused: another one is pending
#pragma once

#include "CommandFunctions.h"
#include "Quorvel_nav.h"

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

// The command of line Line, ScriptLine as the script has it, answered false:
// keeps "line N: failed: CALL: REASON", the reason as the replay's row gives it
// (CommandFailureReason, CommandActs.h), judged where the call returned.
void CommandFailed(int Line, const char* ScriptLine);
// The getter of line Line has read: when its path names no control of its kind
// (what a getter's empty answer cannot tell), keeps the failure as CommandFailed.
void CommandRead(int Line, const char* ScriptLine);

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
