#include "ExportedScriptRuntime.h"

#include "CommandActs.h"
#include "ModalWatch.h"
#include "Settle.h"
#include "WaitBudget.h"

namespace {

// "line N: failed: CALL: REASON" for Text, the line of an exported statement.
void KeepLineFailure(int Number, const char* Text)
{
    TScriptLine Line;
    AnsiString Ignored;
    const TCommandRow* Row = ParseOneLine(Text ? Text : "", Line, Ignored) ? FindCommandRow(Line.Command) : nullptr;
    if (!Row) {
        KeepScriptFailure("line " + IntToStr(Number) + ": failed: " + (Text ? Text : ""));
        return;
    }
    AnsiString Why = CommandFailureReason(*Row, Line);
    if (Why.empty())
        Why = "the command answered false";
    Line.Async = false;
    AnsiString Call = CommandStatement(Line);
    Call.pop_back(); // the statement's semicolon
    KeepScriptFailure("line " + IntToStr(Number) + ": failed: " + Call + ": " + Why);
}

} // namespace

void CommandFailed(int Line, const char* ScriptLine)
{
    KeepLineFailure(Line, ScriptLine);
}

void CommandRead(int Line, const char* ScriptLine)
{
    TScriptLine L;
    AnsiString Ignored;
    if (!ParseOneLine(ScriptLine ? ScriptLine : "", L, Ignored))
        return;
    const TCommandRow* Row = FindCommandRow(L.Command);
    if (Row && !RowControl(*Row, L.Path))
        KeepLineFailure(Line, ScriptLine);
}

// The watch of the innermost click that runs, for the thread timer, which has no
// argument of its own; an outer one is put back when the inner one ends.
struct TNoDialogExpected::TState {
    int Line;
    UINT_PTR Timer;
    TModalWatch Watch;
    TState* Outer;
};

namespace {

TNoDialogExpected::TState* Innermost = nullptr;

void CALLBACK WatchTick(HWND, UINT, UINT_PTR, DWORD)
{
    TNoDialogExpected::TState* S = Innermost;
    if (!S || !S->Watch.Tick())
        return;
    const HWND Dialog = WaitingDialog();
    KeepScriptFailure("line " + IntToStr(S->Line) + ": error: " + UnhandledDialogText(Dialog));
    CloseAsItsCloseBox(Dialog);
    S->Watch.Reset();
}

} // namespace

TNoDialogExpected::TNoDialogExpected(int Line) : FState(new TState{Line, 0, {}, Innermost})
{
    Innermost = FState;
    // A thread timer: it comes to whatever loop the click runs.
    FState->Timer = SetTimer(nullptr, 0, kModalWatchTickMs, WatchTick);
}

TNoDialogExpected::~TNoDialogExpected()
{
    if (FState->Timer)
        KillTimer(nullptr, FState->Timer);
    Innermost = FState->Outer;
    delete FState;
}

bool SettleThen(TDeferredMethod Step, int Line)
{
    if (!Step.Code || !Step.Data)
        return false;
    // Each wait is its own, so that scripts of several modules never share one;
    // it goes once its step has been called.
    auto* Wait = new TIdeWait;
    const bool Now = Wait->Wait(kDefaultWaitMs, nullptr, [Wait, Step, Line](const TWaitOutcome& O) {
        if (!O.Settled)
            KeepScriptFailure("line " + IntToStr(Line) + ": the IDE had not settled " + SecondsText(O.TotalMs) +
                              " after the line (a modal loop it ended did not return)");
        try {
            (Step.Data->*Step.Code)(nullptr);
        } catch (...) {
            // The step catches what its lines raise; nothing may leave a window procedure.
        }
        delete Wait;
    });
    if (Now) {
        delete Wait;
        (Step.Data->*Step.Code)(nullptr);
    }
    return true;
}

void ScriptStopped(int Line, const AnsiString& Why)
{
    KeepScriptFailure("line " + IntToStr(Line) + ": stopped: " + Why);
}
