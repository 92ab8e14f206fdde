#include "CompiledScript.h"

#include "ModalWatch.h"
#include "ScriptCheck.h"
#include "Settle.h"
#include "WaitBudget.h"

namespace {

// One UI thread runs every script, so one list serves them all.
std::vector<AnsiString>& Failures()
{
    static std::vector<AnsiString> List;
    return List;
}

bool Judge(const TScriptLine& Check)
{
    AnsiString Why = EvaluateCheck(Check);
    if (Why.empty())
        return true;
    AnsiString Call = CppScriptStatement(Check);
    Call.pop_back(); // the statement's semicolon
    Failures().push_back(Call + ": " + Why);
    return false;
}

} // namespace

bool CheckEditText(const AnsiString& Path, const AnsiString& Expected)
{
    return Judge(ScriptCommand(scCheckEditText, Path, Expected));
}

bool CheckCheckBox(const AnsiString& Path, bool Expected)
{
    return Judge(ScriptCommand(scCheckCheckBox, Path, AnsiString(), Expected));
}

bool CheckActivePage(const AnsiString& PagePath, const AnsiString& SheetPath)
{
    return Judge(ScriptCommand(scCheckActivePage, PagePath, SheetPath));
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
    Failures().push_back("line " + IntToStr(S->Line) + ": error: " + UnhandledDialogText(Dialog));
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
            Failures().push_back("line " + IntToStr(Line) + ": the IDE had not settled " + SecondsText(O.TotalMs) +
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
    Failures().push_back("line " + IntToStr(Line) + ": stopped: " + Why);
}

std::vector<AnsiString> TakeScriptFailures()
{
    std::vector<AnsiString> Taken;
    Taken.swap(Failures());
    return Taken;
}
