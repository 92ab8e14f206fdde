/*
 * Runs a parsed script line by line against a TReplayTarget, writes a row for each command that
 * ran and ends with one summary. Start enters RunFrom, which runs plain lines in a loop; an Async
 * line posts the rest of the script as a deferred call before it clicks, so Resume can go on from
 * inside the modal loop the click opens. FRunning is the stack of commands whose action has not
 * returned, and FState holds each line's outcome. Errors and time-outs go through Stop, and
 * CheckEnded closes the run once.
 */
#include "ReplayRunner.h"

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
    // Rethrowing lets the handlers sort the exception by type; with none being handled, the bare
    // throw would end the process.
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

// FState is sized from FLines because Lines has been moved from by then; this relies on FLines
// being declared before FState in the class.
TReplayRunner::TReplayRunner(std::vector<TScriptLine> Lines, TReplayTarget& Target)
    : FLines(std::move(Lines)), FTarget(Target), FState(FLines.size(), lsNotRun)
{
}

int TReplayRunner::ExitCode() const
{
    // The stop code wins over failed lines: a failure followed by a time-out ends as rcTimedOut. A
    // failed line alone does not stop the run.
    if (FStopped)
        return FStopCode;
    return FAnyFailed ? rcFailed : rcOk;
}

TReplayTally TReplayRunner::Tally() const
{
    // Blank and comment lines are not counted. Of five commands with one ok, one failed, one in
    // error and two not reached, Run is 3 and NotRun 2.
    TReplayTally T;
    for (size_t I = 0; I < FLines.size(); ++I) {
        if (!IsCommand(FLines[I]))
            continue;
        switch (FState[I]) {
        case lsOk: ++T.Ok; break;
        case lsFailed: ++T.Failed; break;
        case lsError: ++T.Error; break;
        default: ++T.NotRun; break;
        }
    }
    T.Run = T.Ok + T.Failed + T.Error;
    return T;
}

// Answers the innermost command's index into FLines, not its script line number, or -1 when none
// is running.
int TReplayRunner::RunningCommand(bool& Async) const
{
    Async = false;
    if (FRunning.empty())
        return -1;
    Async = FLines[FRunning.back()].Async;
    return static_cast<int>(FRunning.back());
}

void TReplayRunner::UnhandledDialog(const AnsiString& What)
{
    if (FEnded || FStopped || FRunning.empty())
        return;
    const size_t Index = FRunning.back();
    // A dialog under an Async line, or under one that has its row already, is no error here.
    // Otherwise the line gets an error row and the run stops, and RunLine, once the action
    // returns, sees FStopped and writes no second row.
    if (FLines[Index].Async || FState[Index] != lsNotRun)
        return;
    ReportError(Index, What);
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
        if (FStopped)
            return;
        const TScriptLine& L = FLines[Index];
        if (L.Command == scComment)
            FTarget.Comment(L);
        if (!IsCommand(L))
            continue;
        int Seconds = 0;
        // Time is checked before commands only, so comments after the last command still reach the
        // target when time is up.
        if (FTarget.TimeIsUp(Seconds)) {
            TimedOutBefore(Index, Seconds);
            return;
        }
        FLastStarted = Index;
        FTarget.BeforeLine(L);
        if (L.Async) {
            // The rest of the script belongs to the deferred call from here on.
            RunAsyncClick(Index);
            return;
        }
        RunLine(Index);
    }
    // The last line may itself have stopped the run, which the test at the top of the loop no
    // longer sees.
    if (!FStopped)
        FEndReached = true;
    CheckEnded();
}

void TReplayRunner::RunLine(size_t Index)
{
    const TScriptLine& L = FLines[Index];
    AnsiString Result;
    bool Ok;
    try {
        // Popped before a handler below runs, so a stop there does not count this
        // line as still running.
        TRunningGuard Guard(FRunning, Index);
        Ok = Act(L, Result);
    } catch (...) {
        ReportError(Index, CurrentExceptionText());
        return;
    }
    // Stopped from a modal loop inside the action (time-out): the row is not ours
    // to write any more.
    if (FStopped)
        return;
    Report(Index, Ok, Result);
}

namespace {

// A check's row tail: nothing when it holds, ": WHY" when it does not.
bool Verdict(const TScriptLine& L, bool Found, const AnsiString& Actual, AnsiString& Result)
{
    // CheckFailure also gets Found, so a control that was not found has its reason worded there.
    // The leading ": " joins the row and is taken off again in Report.
    AnsiString Why = CheckFailure(L, Found, Actual);
    if (Why.empty())
        return true;
    Result = ": " + Why;
    return false;
}

} // namespace

bool TReplayRunner::Act(const TScriptLine& L, AnsiString& Result)
{
    switch (L.Command) {
    case scClickMenuItem: return FTarget.ClickMenuItem(L.Path);
    case scClickButton: return FTarget.ClickButton(L.Path);
    case scGetEditText: {
        AnsiString Text;
        if (!FTarget.GetEditText(L.Path, Text))
            return false;
        Result = " => " + CppStringLiteral(Text);
        return true;
    }
    case scGetCheckBox: {
        bool Checked = false;
        if (!FTarget.GetCheckBox(L.Path, Checked))
            return false;
        Result = AnsiString(" => ") + BoolText(Checked);
        return true;
    }
    case scSetEditText: return FTarget.SetEditText(L.Path, L.Value);
    case scSetCheckBox: return FTarget.SetCheckBox(L.Path, L.Checked);
    case scSetActivePage: return FTarget.SetActivePage(L.Path, L.Value);
    case scCheckEditText: {
        AnsiString Text;
        bool Found = FTarget.GetEditText(L.Path, Text);
        return Verdict(L, Found, Text, Result);
    }
    case scCheckCheckBox: {
        bool Checked = false;
        bool Found = FTarget.GetCheckBox(L.Path, Checked);
        return Verdict(L, Found, BoolText(Checked), Result);
    }
    case scCheckActivePage: {
        AnsiString Sheet;
        bool Found = FTarget.GetActivePage(L.Path, Sheet);
        return Verdict(L, Found, Sheet, Result);
    }
    default: return true;
    }
}

void TReplayRunner::RunAsyncClick(size_t Index)
{
    const TScriptLine& L = FLines[Index];
    // Posted before the click, since a click that opens a modal dialog does not return until the
    // dialog closes. For a script of async click, edit, OK button: the dialog's loop calls Resume,
    // which reports the click and runs the other two lines; the click then returns and the last
    // CheckEnded here ends the run.
    if (!FTarget.PostDeferred([this, Index] { Resume(Index); })) {
        ReportError(Index, "the deferred call was refused: another one is pending");
        return;
    }
    bool Ok;
    try {
        TRunningGuard Guard(FRunning, Index);
        Ok = L.Command == scClickMenuItem ? FTarget.ClickMenuItem(L.Path)
                                          : FTarget.ClickButton(L.Path);
    } catch (...) {
        ReportError(Index, CurrentExceptionText());
        return;
    }
    if (FStopped) {
        CheckEnded();
        return;
    }
    // Still without a row, so Resume has not run yet; it will go on with the next line later, even
    // if this click failed.
    if (FState[Index] == lsNotRun)
        Report(Index, Ok);
    CheckEnded();
}

void TReplayRunner::Resume(size_t Index)
{
    // The run may have stopped between the posting and this call, for example because the click
    // raised.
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
    if (!Ok)
        FAnyFailed = true;
    AnsiString Row = IntToStr(L.Number) + (Ok ? ": ok: " : ": failed: ") + EscapeControls(L.Text) + Tail;
    if (Ok) {
        FTarget.Output(Row);
        return;
    }
    // The reason follows as a C++ comment, so the row still reads as the line it ran.
    const AnsiString Why = FTarget.FailureReason(L);
    if (!Why.empty())
        Row += " // " + MessageText(Why);
    FTarget.Output(Row);
    // With the tail ": is off" and the target's reason "disabled", the row ends in ": is off //
    // disabled" and LineFailed gets "is off; disabled".
    AnsiString Reason = Tail.compare(0, 2, ": ") == 0 ? Tail.substr(2) : Tail;
    if (!Why.empty())
        Reason += (Reason.empty() ? "" : "; ") + MessageText(Why);
    FTarget.LineFailed(L, false, Reason);
}

void TReplayRunner::ReportError(size_t Index, const AnsiString& Message)
{
    if (FStopped)
        return;
    const TScriptLine& L = FLines[Index];
    // An async line may raise after Resume has reported it ok. Its state then stays lsOk, so the
    // summary can show no error while the exit code is still rcFailed.
    if (FState[Index] == lsNotRun) {
        FState[Index] = lsError;
        FTarget.Output(IntToStr(L.Number) + ": error: " + EscapeControls(L.Text) + ": " + MessageText(Message));
        FTarget.LineFailed(L, true, MessageText(Message));
    } else {
        // The line has its row: the rows of the lines after it are out already.
        FTarget.Output("replay: line " + IntToStr(L.Number) +
                       " raised after the lines after it had started: " + MessageText(Message));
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
        FTarget.Output("replay: " + After +
                       (Next < FLines.size() ? ", before line " + IntToStr(FLines[Next].Number) : AnsiString()));
    } else {
        const size_t Stuck = FRunning.back();
        const TScriptLine& L = FLines[Stuck];
        if (FState[Stuck] == lsNotRun) {
            // Marked before the stop, so the summary counts the line as an error. When its action
            // does return, the stopped run writes nothing more for it.
            FState[Stuck] = lsError;
            const AnsiString Reason = After + ": the modal loop that this line started did not end";
            FTarget.Output(IntToStr(L.Number) + ": error: " + EscapeControls(L.Text) + ": " + Reason);
            FTarget.LineFailed(L, true, Reason);
        } else {
            FTarget.Output("replay: " + After + ": the modal loop that line " + IntToStr(L.Number) +
                           " started did not end");
        }
    }
    Stop(rcTimedOut);
}

// The line at Index has not started, so it keeps lsNotRun and gets no row of its own.
void TReplayRunner::TimedOutBefore(size_t Index, int Seconds)
{
    if (FStopped)
        return;
    FTarget.Output("replay: timed out after " + IntToStr(Seconds) + " seconds, before line " +
                   IntToStr(FLines[Index].Number));
    Stop(rcTimedOut);
}

void TReplayRunner::Stop(int Code)
{
    // Both fields are set before CheckEnded, which reads them for the exit code. Frames further up
    // the stack see FStopped and return without running more lines.
    FStopped = true;
    FStopCode = Code;
    CheckEnded();
}

void TReplayRunner::CheckEnded()
{
    if (FEnded)
        return;
    // A stop ends the run at once, even with actions still on the stack. Reaching the last line
    // does not: an async click whose modal loop ran that line must return first.
    if (!FStopped && !(FEndReached && FRunning.empty()))
        return;
    // Set before the calls below, so a call that comes back in through them cannot write a second
    // summary.
    FEnded = true;
    FTarget.Output(ReplaySummaryRow(Tally()));
    // Callers up the stack still read members after this returns, so the target must not destroy
    // the runner from Ended.
    FTarget.Ended(ExitCode(), StillRunning());
}

AnsiString ReplaySummaryRow(const TReplayTally& T)
{
    return "summary: run " + IntToStr(T.Run) + ", ok " + IntToStr(T.Ok) + ", failed " + IntToStr(T.Failed) +
           ", error " + IntToStr(T.Error) + ", not run " + IntToStr(T.NotRun);
}

int ReportScriptError(const EScriptError& E, const std::function<void(const AnsiString&)>& Output)
{
    AnsiString M = E.Message();
    size_t Pos = 0;
    // The test is <= so that an empty message still gives one row. "a\nb" gives two rows, and a
    // message ending in a line break gives a last row with no text.
    while (Pos <= M.size()) {
        size_t End = M.find('\n', Pos);
        if (End == AnsiString::npos)
            End = M.size();
        Output("script error: " + M.substr(Pos, End - Pos));
        Pos = End + 1;
    }
    return rcScriptError;
}
