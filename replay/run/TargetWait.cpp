#include "TargetWait.h"

#include "ComCtrls.h"
#include "Forms.h"
#include "Menus.h"
#include "ModalWatch.h"
#include "Quorvel_nav.h"
#include "CommandActs.h"
#include "ScriptFile.h"

namespace {

// A check's verdict now, as its line judges it: empty when it holds.
AnsiString CheckVerdict(const TCommandRow& Row, const TScriptLine& L)
{
    TControlValue Value;
    const bool Found = ReadCommand(Row, L, Value);
    return CommandCheckFailure(L, Found, Value.Text);
}

TCustomForm* FormOf(TComponent* C)
{
    if (auto* Control = dynamic_cast<TControl*>(C)) {
        while (Control && !dynamic_cast<TCustomForm*>(Control))
            Control = Control->GetParent();
        if (Control)
            return static_cast<TCustomForm*>(Control);
    }
    for (; C; C = C->GetOwner())
        if (auto* Form = dynamic_cast<TCustomForm*>(C))
            return Form;
    return nullptr;
}

AnsiString PathOrName(TComponent* C)
{
    const AnsiString Path = PathOfComponent(C);
    return Path.empty() ? C->GetName() : Path;
}

// Shown and enabled, up the parents to the form.
TTargetState ControlState(TComponent* C, AnsiString& Why)
{
    if (auto* Item = dynamic_cast<TMenuItem*>(C)) {
        for (TMenuItem* I = Item; I; I = I->GetParent()) {
            if (!I->GetVisible()) {
                Why = "it is hidden: " + PathOrName(I) + " is not shown";
                return tsHidden;
            }
            if (!I->GetEnabled()) {
                Why = "it is disabled: " + PathOrName(I) + " is disabled";
                return tsDisabled;
            }
        }
    } else if (auto* Control = dynamic_cast<TControl*>(C)) {
        for (TControl* P = Control; P && !dynamic_cast<TCustomForm*>(P); P = P->GetParent()) {
            // A sheet is shown when its page control is (see the header).
            if (!P->GetVisible() && !dynamic_cast<TTabSheet*>(P)) {
                Why = "it is hidden: " + PathOrName(P) + " is not shown";
                return tsHidden;
            }
            if (!P->GetEnabled()) {
                Why = "it is disabled: " + PathOrName(P) + " is disabled";
                return tsDisabled;
            }
        }
    }
    TCustomForm* Form = FormOf(C);
    if (!Form)
        return tsReady;
    const bool HasWindow = Form->HandleAllocated();
    if (!Form->GetVisible() || (HasWindow && !IsWindowVisible(Form->GetHandle()))) {
        Why = "it is hidden: its form " + PathOrName(Form) + " is not shown";
        return tsHidden;
    }
    if (HasWindow && !IsWindowEnabled(Form->GetHandle())) {
        const HWND Dialog = WaitingDialog();
        if (Dialog && Dialog != Form->GetHandle()) {
            Why = "behind " + DescribeDialog(Dialog);
            return tsBehind;
        }
        Why = "it is disabled: its form " + PathOrName(Form) + " is disabled";
        return tsDisabled;
    }
    return tsReady;
}

} // namespace

TTargetState LineTargetState(const TScriptLine& L, AnsiString& Why)
{
    Why.clear();
    const TCommandRow* Row = FindCommandRow(L.Command);
    if (!Row)
        return tsReady;
    try {
        if (Row->Role == crCheck) {
            Why = CheckVerdict(*Row, L);
            return Why.empty() ? tsReady : tsCheck;
        }
        // A path that names a component of another kind never will name one of
        // the line's: it fails at once, with its own reason.
        TComponent* C = ComponentFromPath(L.Path);
        if (!C) {
            Why = "it is missing";
            return tsMissing;
        }
        if (!ControlOfKind(C, Row->Control))
            return tsReady;
        if (ValueControl(*Row) != ckNone && !ComponentFromPath(L.Value)) {
            Why = "its sheet is missing";
            return tsMissing;
        }
        if (Row->Role == crRead)
            return tsReady;
        return ControlState(C, Why);
    } catch (...) {
        // A bad occurrence number: the line itself raises and says so.
        return tsReady;
    }
}

AnsiString AwaitedText(const TScriptLine& L, TTargetState Failing)
{
    const TCommandRow* Row = FindCommandRow(L.Command);
    if (!Row)
        return AnsiString();
    if (L.Command == scCheckAbsent)
        return L.Path + " to stay absent or hidden for " + L.Value + " s";
    if (Row->Role == crCheck)
        return AnsiString(CommandName(*Row)) + " to hold";
    switch (Failing) {
    case tsMissing: return L.Path + " to exist";
    case tsHidden: return L.Path + " to be shown";
    case tsDisabled: return L.Path + " to be enabled";
    case tsBehind: return L.Path + " to be in front of the person (no modal dialog over it)";
    default: return Row->Role == crRead ? L.Path + " to exist" : L.Path + " to be shown and enabled";
    }
}

TLineWait::TLineWait(unsigned BudgetMs, int TimeoutSeconds, std::function<ULONGLONG()> Elapsed)
    : FBudgetMs(BudgetMs), FTimeoutSeconds(TimeoutSeconds), FElapsed(std::move(Elapsed))
{
}

bool TLineWait::ReadyFor(const TScriptLine& Line, std::function<void()> Go)
{
    const bool First = FLine < 0;
    FReport = TWaitReport();
    FLine = Line.Number;
    if (Off)
        return true;
    FWait.Cancel();
    // A budget that the script's time-out ends first has no end of its own: the
    // watchdog ends the wait, and its row says what the line waited for.
    const ULONGLONG Spent = FElapsed ? FElapsed() : 0;
    const ULONGLONG Left = static_cast<ULONGLONG>(FTimeoutSeconds) * 1000u;
    const DWORD Budget = FTimeoutSeconds == 0 || Spent + FBudgetMs < Left ? FBudgetMs : INFINITE;
    FReport.BudgetMs = FBudgetMs;
    FReport.TimeoutSeconds = FTimeoutSeconds;
    FFailing = tsReady;
    FWhy.clear();
    FLineStart = FWaitStart = GetTickCount64();
    // How the line before may have left the IDE (TIdeWait::TSettle).
    const TCommandRow* Before = FindCommandRow(FPrevious);
    FPrevious = Line.Command;
    const TIdeWait::TSettle Settle =
        First ? TIdeWait::sdNone : Before && Before->Role == crClick ? TIdeWait::sdFull : TIdeWait::sdForms;
    // A check is judged by the line itself, once: only a verdict that does not
    // hold is asked again (RetryCheck).
    const TCommandRow* Row = FindCommandRow(Line.Command);
    const bool Check = Row && Row->Role == crCheck;
    if (Line.Command == scCheckAbsent)
        return WatchAbsent(Line, Settle, std::move(Go));
    // The usual case, before anything is built: settled, and the target there.
    if (FWait.Quiet(Settle)) {
        AnsiString Why;
        if (Check || LineTargetState(Line, Why) == tsReady) {
            FWaitStart = 0;
            return true;
        }
    }
    FWaiting = Line;
    std::function<bool()> Ready;
    if (!Check)
        Ready = [this] {
        AnsiString Why;
        const TTargetState State = LineTargetState(FWaiting, Why);
        if (State == tsReady)
            return true;
        FFailing = State;
        FWhy = Why;
        return false;
    };
    auto Step = [this, Go](const TWaitOutcome& O) {
        FReport.Waited = O.Waited;
        FReport.RanOut = !O.Ready;
        FReport.SettleRanOut = !O.Settled;
        // A budget that ran out is what the row says, not the tick it was noticed on.
        FReport.Ms = (O.Ready && O.Settled) || O.Extended ? O.TotalMs : FBudgetMs;
        FReport.Progress = O.Progress;
        FReport.IdleMs = O.IdleMs;
        FReport.Awaited = AwaitedText(FWaiting, FFailing);
        FReport.Why = FWhy;
        FWaitStart = 0;
        if (OnWaiting)
            OnWaiting(AnsiString());
        Go();
    };
    if (FWait.Wait(Budget, Ready, Step, Settle)) {
        FWaitStart = 0;
        return true;
    }
    if (OnWaiting)
        OnWaiting("line " + IntToStr(Line.Number) + " waits for " + AwaitedNow() + " (its budget " +
                  SecondsText(FBudgetMs) + ")");
    return false;
}

bool TLineWait::WatchAbsent(const TScriptLine& Line, TIdeWait::TSettle Settle, std::function<void()> Go)
{
    unsigned StatedMs = 0;
    if (!ParseWaitSeconds(Line.Value, StatedMs))
        return true; // the line's verdict says what is wrong with the time
    FWaiting = Line;
    FFailing = tsCheck;
    FAbsentSince = 0;
    // From the moment the IDE has settled: the stated time, watched all through; a
    // control of the path that shows ends it at once, and the line fails.
    auto Ready = [this, StatedMs] {
        const ULONGLONG Now = GetTickCount64();
        if (!FAbsentSince)
            FAbsentSince = Now;
        AnsiString Why;
        if (LineTargetState(FWaiting, Why) != tsReady)
            return true;
        return Now - FAbsentSince >= StatedMs;
    };
    auto Step = [this, Go](const TWaitOutcome& O) {
        FReport.Waited = true;
        FReport.RanOut = false;
        FReport.SettleRanOut = !O.Settled;
        FReport.Ms = O.TotalMs;
        FReport.Awaited = AwaitedText(FWaiting, tsCheck);
        FWaitStart = 0;
        if (OnWaiting)
            OnWaiting(AnsiString());
        Go();
    };
    // The line's own budget for settling, then the stated time; no time-out of its own.
    FWait.Wait(INFINITE, Ready, Step, Settle == TIdeWait::sdNone ? TIdeWait::sdForms : Settle);
    if (!FWait.Waiting()) {
        FWaitStart = 0;
        return true;
    }
    if (OnWaiting)
        OnWaiting("line " + IntToStr(Line.Number) + " waits for " + AwaitedNow() + " (" + Line.Value + " s)");
    return false;
}

bool TLineWait::RetryCheck(const TScriptLine& Line, std::function<void()> Go)
{
    if (Off || Line.Number != FLine || FReport.RanOut || FWait.Waiting() || Line.Command == scCheckAbsent)
        return false;
    FWaiting = Line;
    FFailing = tsCheck;
    FWhy.clear(); // the check's row says what it found
    const ULONGLONG Began = FWaitStart ? FWaitStart : FLineStart;
    const ULONGLONG Spent = GetTickCount64() - Began;
    FReport.Waited = true;
    FReport.Awaited = AwaitedText(FWaiting, tsCheck);
    if (Spent >= FBudgetMs) {
        FReport.RanOut = true;
        FReport.Ms = FBudgetMs;
        return false;
    }
    FWaitStart = Began;
    auto Ready = [this] {
        const TCommandRow* Row = FindCommandRow(FWaiting.Command);
        try {
            return !Row || CheckVerdict(*Row, FWaiting).empty();
        } catch (...) {
            // A bad occurrence number: the line raises it itself, and says so.
            return true;
        }
    };
    auto Step = [this, Go](const TWaitOutcome& O) {
        FReport.RanOut = !O.Ready;
        FReport.Ms = O.Ready || O.Extended ? static_cast<unsigned>(GetTickCount64() - FWaitStart) : FBudgetMs;
        FReport.Progress = O.Progress;
        FReport.IdleMs = O.IdleMs;
        FWaitStart = 0;
        if (OnWaiting)
            OnWaiting(AnsiString());
        Go();
    };
    const ULONGLONG Left = static_cast<ULONGLONG>(FTimeoutSeconds) * 1000u;
    const ULONGLONG Used = FElapsed ? FElapsed() : 0;
    const DWORD Budget =
        FTimeoutSeconds == 0 || Used + (FBudgetMs - Spent) < Left ? static_cast<DWORD>(FBudgetMs - Spent) : INFINITE;
    if (FWait.Wait(Budget, Ready, Step, TIdeWait::sdNone)) {
        // Nothing has run since the line judged it, so only a wait that could not
        // start gets here: the verdict stands.
        FWaitStart = 0;
        FReport.RanOut = true;
        FReport.Ms = static_cast<unsigned>(GetTickCount64() - Began);
        return false;
    }
    if (OnWaiting)
        OnWaiting("line " + IntToStr(Line.Number) + " waits for " + AwaitedNow() + " (its budget " +
                  SecondsText(FBudgetMs) + ")");
    return true;
}

bool TLineWait::Refuses() const
{
    // A person cannot act on a control that is hidden, disabled or behind a
    // dialog: a line whose budget ran out on one of these does not act either.
    return FReport.RanOut && (FFailing == tsHidden || FFailing == tsDisabled || FFailing == tsBehind);
}

AnsiString TLineWait::NoteFor(const TScriptLine& Line) const
{
    return Line.Number == FLine ? WaitNote(FReport) : AnsiString();
}

bool TLineWait::Comment(const TScriptLine& Line)
{
    unsigned Ms = 0;
    AnsiString Error;
    if (!ParseWaitComment(Line.Path, Ms, Error))
        return false;
    if (Error.empty())
        FBudgetMs = Ms;
    else
        StderrRow("replay: line " + IntToStr(Line.Number) + ": " + Error + "; the budget stays " +
                  SecondsText(FBudgetMs));
    return true;
}

AnsiString TLineWait::AwaitedNow() const
{
    return FFailing == tsReady ? AnsiString("the IDE to settle") : AwaitedText(FWaiting, FFailing);
}

AnsiString TLineWait::TimedOut()
{
    if (!FWait.Waiting() || !FWaitStart)
        return AnsiString();
    FWait.Cancel();
    return "line " + IntToStr(FWaiting.Number) + " waited " +
           SecondsText(static_cast<unsigned>(GetTickCount64() - FWaitStart)) + " for " + AwaitedNow() +
           (FWhy.empty() ? AnsiString() : ": " + FWhy) + "; the script's time-out ran out first (--wait " +
           SecondsText(FBudgetMs) + "; --timeout " + IntToStr(FTimeoutSeconds) + " s)";
}

AnsiString TLineWait::Awaiting() const
{
    if (!FWait.Waiting() || !FWaitStart)
        return AnsiString();
    return "line " + IntToStr(FWaiting.Number) + " waits for " + AwaitedNow() + " (" +
           SecondsText(static_cast<unsigned>(GetTickCount64() - FWaitStart)) + " of its " + SecondsText(FBudgetMs) +
           ")";
}

