#include "ReplayRunner.h"

#include <algorithm>
#include <exception>

namespace {

// A message may come from anywhere; keep each row one line of plain text.
AnsiString MessageText(AnsiString S)
{
    for (char& C : S)
        if (C == '\r' || C == '\n' || C == '\0')
            C = ' ';
    return EscapeControls(S);
}

bool IsCommand(const TScriptLine& L)
{
    return L.Command != scBlank && L.Command != scComment;
}

// The message of the exception being handled; call it only inside a catch block.
AnsiString CurrentExceptionText()
{
    try {
        throw;
    } catch (const Exception& E) {
        return E.Message();
    } catch (const std::exception& E) {
        return E.what();
    } catch (...) {
        return "unknown exception";
    }
}

// Pops the running command however the action leaves.
class TRunningGuard {
public:
    TRunningGuard(std::vector<size_t>& Running, size_t Index) : FRunning(Running)
    {
        FRunning.push_back(Index);
    }
    ~TRunningGuard() { FRunning.pop_back(); }
    TRunningGuard(const TRunningGuard&) = delete;
    TRunningGuard& operator=(const TRunningGuard&) = delete;

private:
    std::vector<size_t>& FRunning;
};

} // namespace

TReplayRunner::TReplayRunner(std::vector<TScriptLine> Lines, TReplayTarget& Target)
    : FLines(std::move(Lines)), FTarget(Target), FState(FLines.size(), lsNotRun), FRows(FLines.size()),
      FGoneOnInDialog(FLines.size(), false), FLateError(FLines.size(), false)
{
}


int TReplayRunner::ExitCode() const
{
    if (FStopped)
        return FStopCode;
    for (TLineState S : FState)
        if (S == lsFailed || S == lsError)
            return rcFailed;
    return rcOk;
}

TReplayTally TReplayRunner::Tally() const
{
    TReplayTally T;
    for (size_t I = 0; I < FLines.size(); ++I) {
        if (!IsCommand(FLines[I]) && FState[I] != lsFailed)
            continue;
        switch (FState[I]) {
        case lsOk: ++(FLateError[I] ? T.Error : T.Ok); break;
        case lsFailed: ++T.Failed; break;
        case lsError: ++T.Error; break;
        default: ++T.NotRun; break;
        }
    }
    T.Run = T.Ok + T.Failed + T.Error;
    return T;
}

int TReplayRunner::RunningCommand(bool& Async) const
{
    Async = false;
    if (FRunning.empty())
        return -1;
    // A line whose dialog the person let the script go on in counts as *async*.
    Async = FLines[FRunning.back()].Async || FGoneOnInDialog[FRunning.back()];
    return static_cast<int>(FRunning.back());
}

void TReplayRunner::UnhandledDialog(const AnsiString& What)
{
    if (FEnded || FStopped || FRunning.empty() || FHold != hkNone)
        return;
    const size_t Index = FRunning.back();
    if (FLines[Index].Async || FGoneOnInDialog[Index] || FState[Index] != lsNotRun)
        return;
    ReportError(Index, What);
}

void TReplayRunner::DialogLeftOpen(const AnsiString& What)
{
    if (FEnded || FStopped || !FEndReached || FRunning.empty() || FHold != hkNone)
        return;
    const TScriptLine& L = FLines[FRunning.back()];
    const AnsiString Reason = MessageText("the script ended with " + What + " still open (line " +
                                          IntToStr(L.Number) + " opened it); nothing closes it");
    FTarget.Output(ReplayRow(Reason));
    FTarget.LineFailed(L, true, Reason);
    FLateError[FRunning.back()] = true;
    Stop(rcFailed);
}

char TReplayRunner::LineState(size_t Index) const
{
    switch (FState[Index]) {
    case lsOk: return 'o';
    case lsFailed: return 'f';
    case lsError: return 'e';
    default: return 0;
    }
}

void TReplayRunner::CommentFailed(const TScriptLine& Line, const AnsiString& Reason)
{
    for (size_t I = 0; I < FLines.size(); ++I)
        if (FLines[I].Number == Line.Number && FLines[I].Command == scComment && FState[I] == lsNotRun) {
            FState[I] = lsFailed;
            FRows[I] = LineRow(Line.Number, rkFailed, Line.Text, " // " + MessageText(Reason));
            FTarget.Output(FRows[I]);
            return;
        }
}

void TReplayRunner::Start()
{
    if (FStarted)
        return;
    FStarted = true;
    RunFrom(0);
}

void TReplayRunner::RunFrom(size_t Index)
{
    for (; Index < FLines.size(); ++Index) {
        if (FStopped || FHold != hkNone)
            return;
        const TScriptLine& L = FLines[Index];
        if (L.Command == scComment)
            FTarget.Comment(L);
        if (!IsCommand(L))
            continue;
        int Seconds = 0;
        if (FTarget.TimeIsUp(Seconds)) {
            TimedOutBefore(Index, Seconds);
            return;
        }
        const bool Pass = FPassAt == Index;
        FPassAt = kNoRunnerLine;
        if (!Pass && FTarget.HoldBefore(Index)) {
            HoldAt(Index, hkBefore);
            return;
        }
        if (FReadyAt != Index) {
            const unsigned Generation = FGeneration;
            if (!FTarget.ReadyFor(L, [this, Index, Generation] { GoOnReady(Index, Generation); })) {
                FWaitingAt = Index;
                return;
            }
        }
        FReadyAt = kNoRunnerLine;
        FLastStarted = Index;
        FTarget.BeforeLine(L);
        if (L.Async) {
            // The rest of the script belongs to the deferred call from here on.
            RunAsyncClick(Index);
            return;
        }
        switch (RunLine(Index)) {
        case leNext: break;
        case leLeave: return;
        case leAgain:
            // The same line once more, without holding before it (the loop's ++).
            FPassAt = Index;
            --Index;
            break;
        }
    }
    if (!FStopped)
        FEndReached = true;
    CheckEnded();
}

void TReplayRunner::GoOnReady(size_t Index, unsigned Generation)
{
    // A hold, a stop or an edit since the wait began has taken the replay over.
    if (Generation != FGeneration || FStopped || FEnded || FHold != hkNone || Index != FWaitingAt)
        return;
    FWaitingAt = kNoRunnerLine;
    FReadyAt = Index;
    FPassAt = Index;
    RunFrom(Index);
}

TReplayRunner::TLineEnd TReplayRunner::RunLine(size_t Index)
{
    // A copy: the held line may be edited while its command still runs.
    const TScriptLine L = FLines[Index];
    AnsiString Result;
    bool Ok;
    try {
        // Popped before a handler below runs, so a stop there does not count this
        // line as still running.
        TRunningGuard Guard(FRunning, Index);
        Ok = Act(L, Result);
    } catch (...) {
        if (FInDialogLine == Index) {
            FInDialogLine = kNoRunnerLine;
            FHold = hkNone;
        }
        ReportError(Index, CurrentExceptionText());
        return FStopped || FHold != hkNone ? leLeave : leNext;
    }
    // Stopped from a modal loop inside the action (time-out): the row is not ours
    // to write any more.
    if (FStopped)
        return leLeave;
    if (FInDialogLine == Index) {
        // The dialog nobody handled has closed: the hold goes on at this line, with
        // the IDE as the line left it, unless the person asked for more.
        FInDialogLine = kNoRunnerLine;
        const TOnReturn Then = FOnReturn;
        FOnReturn = orHold;
        switch (Then) {
        case orRetry:
            FState[Index] = lsNotRun;
            FLateError[Index] = false;
            return leAgain;
        case orSkip: return leNext;
        default: HoldAt(Index, hkFailed); return leLeave;
        }
    }
    if (FState[Index] != lsNotRun) {
        // Its row came while it ran, and the lines after it ran inside its loop.
        CheckEnded();
        return leLeave;
    }
    if (!Ok && FindCommandRow(L.Command) && FindCommandRow(L.Command)->Role == crCheck) {
        const unsigned Generation = FGeneration;
        if (FTarget.RetryCheck(L, [this, Index, Generation] { GoOnReady(Index, Generation); })) {
            FWaitingAt = Index;
            return leLeave;
        }
    }
    Report(Index, Ok, Result);
    if (!Ok && FTarget.HoldOnFailure()) {
        HoldAt(Index, hkFailed);
        return leLeave;
    }
    return leNext;
}

namespace {

// A check's row tail: nothing when it holds, ": WHY" when it does not.
bool Verdict(const TScriptLine& L, bool Found, const AnsiString& Actual, AnsiString& Result)
{
    AnsiString Why = CommandCheckFailure(L, Found, Actual);
    if (Why.empty())
        return true;
    Result = ": " + Why;
    return false;
}

} // namespace

bool TReplayRunner::Act(const TScriptLine& L, AnsiString& Result)
{
    const TCommandRow* Row = FindCommandRow(L.Command);
    if (!Row)
        return true;
    switch (Row->Role) {
    case crClick: return FTarget.Click(*Row, L);
    case crSet: return FTarget.Set(*Row, L);
    case crRead: {
        TControlValue Value;
        if (!FTarget.Read(*Row, L, Value))
            return false;
        Result = " => " + ShownValue(Value);
        return true;
    }
    case crCheck: {
        TControlValue Value;
        const bool Found = FTarget.Read(*Row, L, Value);
        return Verdict(L, Found, Value.Text, Result);
    }
    }
    return true;
}

void TReplayRunner::RunAsyncClick(size_t Index)
{
    const TScriptLine& L = FLines[Index];
    const unsigned Generation = FGeneration;
    if (!FTarget.PostDeferred([this, Index, Generation] {
            // A hold since this was posted (the click failed and was retried) has
            // taken the rest of the script over.
            if (Generation == FGeneration)
                Resume(Index);
        })) {
        ReportError(Index, "the deferred call was refused: another one is pending");
        return;
    }
    bool Ok;
    try {
        TRunningGuard Guard(FRunning, Index);
        Ok = FTarget.Click(*FindCommandRow(L.Command), L);
    } catch (...) {
        ReportError(Index, CurrentExceptionText());
        return;
    }
    if (FStopped) {
        CheckEnded();
        return;
    }
    if (FState[Index] == lsNotRun) {
        Report(Index, Ok);
        if (!Ok && FTarget.HoldOnFailure()) {
            HoldAt(Index, hkFailed);
            return;
        }
    }
    CheckEnded();
}

void TReplayRunner::Resume(size_t Index)
{
    if (FStopped)
        return;
    // The click is still running (this is its modal loop) or has returned; either
    // way it got as far as the IDE's code.
    if (FState[Index] == lsNotRun)
        Report(Index, true);
    RunFrom(Index + 1);
}

void TReplayRunner::Report(size_t Index, bool Ok, const AnsiString& Tail)
{
    const TScriptLine& L = FLines[Index];
    FState[Index] = Ok ? lsOk : lsFailed;
    AnsiString Row = LineRow(L.Number, Ok ? rkOk : rkFailed, L.Text, Tail);
    const AnsiString Note = MessageText(FTarget.WaitNote(L));
    if (Ok) {
        if (!Note.empty())
            Row = BoundedRow(Row + " // " + Note);
        FRows[Index] = Row;
        FTarget.Output(Row);
        return;
    }
    // The reason follows as a C++ comment, so the row still reads as the line it ran.
    const AnsiString Why = FTarget.FailureReason(L);
    if (!Why.empty())
        Row = BoundedRow(Row + " // " + MessageText(Why));
    if (!Note.empty())
        Row = BoundedRow(Row + (Why.empty() ? " // " : "; ") + Note);
    FRows[Index] = Row;
    FTarget.Output(Row);
    AnsiString Reason = Tail.compare(0, 2, ": ") == 0 ? Tail.substr(2) : Tail;
    if (!Why.empty())
        Reason += (Reason.empty() ? "" : "; ") + MessageText(Why);
    if (!Note.empty())
        Reason += (Reason.empty() ? "" : "; ") + Note;
    FTarget.LineFailed(L, false, Reason);
}

void TReplayRunner::ReportError(size_t Index, const AnsiString& Message)
{
    if (FStopped)
        return;
    const TScriptLine& L = FLines[Index];
    if (FState[Index] == lsNotRun) {
        FState[Index] = lsError;
        FRows[Index] = LineRow(L.Number, rkError, L.Text, MessageText(Message));
        FTarget.Output(FRows[Index]);
        FTarget.LineFailed(L, true, MessageText(Message));
        // The debugger holds here instead; a dialog that the line does not handle
        // stays open, its command still running.
        if (FTarget.HoldOnFailure()) {
            const bool Running = std::find(FRunning.begin(), FRunning.end(), Index) != FRunning.end();
            HoldAt(Index, Running ? hkInDialog : hkFailed);
            return;
        }
    } else {
        // The line has its row: the rows of the lines after it are out already.
        FTarget.Output(ReplayRow("line " + IntToStr(L.Number) +
                                 " raised after the lines after it had started: " + MessageText(Message)));
        FLateError[Index] = true;
    }
    Stop(rcFailed);
}

void TReplayRunner::TimedOut(int Seconds)
{
    if (FEnded || FStopped || !FStarted)
        return;
    const AnsiString After = "timed out after " + IntToStr(Seconds) + " seconds";
    if (FRunning.empty()) {
        size_t Next = FLastStarted + 1;
        while (Next < FLines.size() && !IsCommand(FLines[Next]))
            ++Next;
        FTarget.Output(ReplayRow(After + (Next < FLines.size() ? ", before line " + IntToStr(FLines[Next].Number)
                                                               : AnsiString())));
    } else {
        const size_t Stuck = FRunning.back();
        const TScriptLine& L = FLines[Stuck];
        if (FState[Stuck] == lsNotRun) {
            FState[Stuck] = lsError;
            const AnsiString Reason = After + ": the modal loop that this line started did not end";
            FTarget.Output(LineRow(L.Number, rkError, L.Text, Reason));
            FTarget.LineFailed(L, true, Reason);
        } else {
            FTarget.Output(ReplayRow(After + ": the modal loop that line " + IntToStr(L.Number) +
                                     " started did not end"));
            FLateError[Stuck] = true;
        }
    }
    Stop(rcTimedOut);
}

void TReplayRunner::TimedOutBefore(size_t Index, int Seconds)
{
    if (FStopped)
        return;
    FTarget.Output(ReplayRow("timed out after " + IntToStr(Seconds) + " seconds, before line " +
                             IntToStr(FLines[Index].Number)));
    Stop(rcTimedOut);
}

void TReplayRunner::Stop(int Code)
{
    FStopped = true;
    FStopCode = Code;
    CheckEnded();
}

void TReplayRunner::CheckEnded()
{
    if (FEnded)
        return;
    if (!FStopped && !(FEndReached && FRunning.empty()))
        return;
    FEnded = true;
    FTarget.Output(ReplaySummaryRow(Tally()));
    FTarget.Ended(ExitCode(), StillRunning());
}

int ReportScriptError(const EScriptError& E, const std::function<void(const AnsiString&)>& Output)
{
    AnsiString M = E.Message();
    size_t Pos = 0;
    while (Pos <= M.size()) {
        size_t End = M.find('\n', Pos);
        if (End == AnsiString::npos)
            End = M.size();
        Output(ScriptErrorRow(M.substr(Pos, End - Pos)));
        Pos = End + 1;
    }
    return rcScriptError;
}
