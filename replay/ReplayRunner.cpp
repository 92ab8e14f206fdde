#include "ReplayRunner.h"

#include <exception>

namespace {

// A message may come from anywhere; keep each row one line.
AnsiString OneLine(AnsiString S)
{
    for (char& C : S)
        if (C == '\r' || C == '\n' || C == '\0')
            C = ' ';
    return S;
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
    : FLines(std::move(Lines)), FTarget(Target), FReported(FLines.size(), false)
{
}

int TReplayRunner::ExitCode() const
{
    if (FStopped)
        return FStopCode;
    return FAnyFailed ? rcFailed : rcOk;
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
        FLastStarted = Index;
        if (L.Async) {
            // The rest of the script belongs to the deferred call from here on.
            RunAsyncClick(Index);
            return;
        }
        RunLine(Index);
    }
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
        ReportError(L, CurrentExceptionText());
        return;
    }
    // Stopped from a modal loop inside the action (time-out): the row is not ours
    // to write any more.
    if (FStopped)
        return;
    Report(L, Ok, Ok ? Result : AnsiString());
}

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
    default: return true;
    }
}

void TReplayRunner::RunAsyncClick(size_t Index)
{
    const TScriptLine& L = FLines[Index];
    if (!FTarget.PostDeferred([this, Index] { Resume(Index); })) {
        ReportError(L, "the deferred call was refused: another one is pending");
        return;
    }
    bool Ok;
    try {
        TRunningGuard Guard(FRunning, Index);
        Ok = L.Command == scClickMenuItem ? FTarget.ClickMenuItem(L.Path)
                                          : FTarget.ClickButton(L.Path);
    } catch (...) {
        ReportError(L, CurrentExceptionText());
        return;
    }
    if (FStopped) {
        CheckEnded();
        return;
    }
    if (!FReported[Index]) {
        FReported[Index] = true;
        Report(L, Ok);
    }
    CheckEnded();
}

void TReplayRunner::Resume(size_t Index)
{
    if (FStopped)
        return;
    // The click is still running (this is its modal loop) or has returned; either
    // way it got as far as the IDE's code.
    if (!FReported[Index]) {
        FReported[Index] = true;
        Report(FLines[Index], true);
    }
    RunFrom(Index + 1);
}

void TReplayRunner::Report(const TScriptLine& L, bool Ok, const AnsiString& Tail)
{
    if (!Ok)
        FAnyFailed = true;
    AnsiString Row = IntToStr(L.Number) + (Ok ? ": ok: " : ": failed: ") + L.Text + Tail;
    // The reason follows as a C++ comment, so the row still reads as the line it ran.
    if (!Ok) {
        const AnsiString Why = FTarget.FailureReason(L);
        if (!Why.empty())
            Row += " // " + OneLine(Why);
    }
    FTarget.Output(Row);
}

void TReplayRunner::ReportError(const TScriptLine& L, const AnsiString& Message)
{
    if (FStopped)
        return;
    FTarget.Output(IntToStr(L.Number) + ": error: " + L.Text + ": " + OneLine(Message));
    Stop(rcFailed);
}

void TReplayRunner::TimedOut(int Seconds)
{
    if (FEnded || FStopped || !FStarted)
        return;
    size_t Stuck = FRunning.empty() ? FLastStarted : FRunning.back();
    AnsiString Why = "timed out after " + IntToStr(Seconds) + " seconds";
    if (!FRunning.empty())
        Why += ": the modal loop that this line started did not end";
    FTarget.Output(IntToStr(FLines[Stuck].Number) + ": error: " + FLines[Stuck].Text + ": " + Why);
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
        Output("script error: " + M.substr(Pos, End - Pos));
        Pos = End + 1;
    }
    return rcScriptError;
}
