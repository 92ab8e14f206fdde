// TReplayRunner's holds, as the replay window's debugger drives them: where the
// replay holds, going on from a hold (Continue, Retry, Skip), and the lines edited
// or recorded into the script while it holds. The order of a replay itself is in
// ReplayRunner.cpp.
#include "ReplayRunner.h"

bool TReplayRunner::HoldAt(size_t Index, THoldKind Kind)
{
    FHold = Kind;
    FHeldLine = Index;
    FHeldRow = FRows[Index];
    if (Kind == hkInDialog)
        FInDialogLine = Index;
    ++FGeneration;
    FTarget.Holding(Index);
    return true;
}

bool TReplayRunner::Go(std::function<void()> Step)
{
    const THoldKind Was = FHold;
    FHold = hkNone;
    const unsigned Generation = ++FGeneration;
    const bool Posted = FTarget.PostResume([this, Generation, Step] {
        if (Generation == FGeneration && !FStopped && FHold == hkNone)
            Step();
    });
    if (!Posted) {
        // Nothing will run it: the replay holds where it was.
        FHold = Was;
        FTarget.Holding(FHeldLine);
    }
    return Posted;
}

bool TReplayRunner::Continue()
{
    if (FHold == hkNone || FEnded)
        return false;
    const size_t K = FHeldLine;
    switch (FHold) {
    case hkBefore:
        FPassAt = K;
        return Go([this, K] { RunFrom(K); });
    case hkInDialog:
        // The rest runs inside the dialog's loop, as after an *async* click.
        FGoneOnInDialog[K] = true;
        FInDialogLine = kNoRunnerLine;
        [[fallthrough]];
    default: return Go([this, K] { RunFrom(K + 1); });
    }
}

bool TReplayRunner::Retry()
{
    if (FHold == hkNone || FEnded)
        return false;
    const size_t K = FHeldLine;
    if (FHold == hkInDialog) {
        FOnReturn = orRetry;
        FHold = hkNone;
        FTarget.CloseUnhandledDialog();
        return true;
    }
    FState[K] = lsNotRun;
    FLateError[K] = false;
    FPassAt = K;
    return Go([this, K] { RunFrom(K); });
}

bool TReplayRunner::Skip()
{
    if (FHold == hkNone || FEnded)
        return false;
    const size_t K = FHeldLine;
    if (FHold == hkInDialog) {
        FOnReturn = orSkip;
        FHold = hkNone;
        FTarget.CloseUnhandledDialog();
        return true;
    }
    return Go([this, K] { RunFrom(K + 1); });
}

bool TReplayRunner::EditLine(size_t Index, const AnsiString& Text, AnsiString& Reason)
{
    if (Index >= FLines.size()) {
        Reason = "there is no such line";
        return false;
    }
    const bool Held = FHold != hkNone && Index == FHeldLine;
    const bool Running = std::find(FRunning.begin(), FRunning.end(), Index) != FRunning.end();
    if (!Held && (Running || FState[Index] != lsNotRun)) {
        Reason = "only the line the replay holds at, or one it has not run, can change";
        return false;
    }
    TScriptLine Parsed;
    if (!ParseOneLine(Text, Parsed, Reason))
        return false;
    Parsed.Number = FLines[Index].Number;
    FLines[Index] = Parsed;
    return true;
}

bool TReplayRunner::InsertLine(size_t Index, const TScriptLine& Line, AnsiString& Reason)
{
    if (Index > FLines.size()) {
        Reason = "there is no such line";
        return false;
    }
    // A failed held line runs again only if the person retries it: lines may go
    // before it, as before any line not run yet.
    const size_t Failed = FHold == hkFailed ? FHeldLine : kNoRunnerLine;
    for (size_t I = Index; I < FLines.size(); ++I)
        if ((FState[I] != lsNotRun && I != Failed) ||
            std::find(FRunning.begin(), FRunning.end(), I) != FRunning.end()) {
            Reason = "the replay has run past that place";
            return false;
        }
    TScriptLine L = Line;
    L.Number = Index < FLines.size() ? FLines[Index].Number
                                     : (FLines.empty() ? 1 : FLines.back().Number + 1);
    for (size_t I = Index; I < FLines.size(); ++I)
        ++FLines[I].Number;
    FLines.insert(FLines.begin() + static_cast<std::ptrdiff_t>(Index), L);
    FState.insert(FState.begin() + static_cast<std::ptrdiff_t>(Index), lsNotRun);
    FRows.insert(FRows.begin() + static_cast<std::ptrdiff_t>(Index), AnsiString());
    FGoneOnInDialog.insert(FGoneOnInDialog.begin() + static_cast<std::ptrdiff_t>(Index), false);
    FLateError.insert(FLateError.begin() + static_cast<std::ptrdiff_t>(Index), false);
    if (FHold != hkNone && FHeldLine >= Index)
        ++FHeldLine;
    if (FPassAt != kNoRunnerLine && FPassAt >= Index)
        ++FPassAt;
    return true;
}

void TReplayRunner::StopHere()
{
    if (FEnded || FStopped)
        return;
    FHold = hkNone;
    ++FGeneration;
    Stop(rcFailed);
}
