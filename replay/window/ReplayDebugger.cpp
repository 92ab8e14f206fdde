/*
 * Lets a person replay one parsed script under control: start it, hold it, step, edit its lines,
 * and save them again. A replay runs in FSession, which calls back through HoldBefore ahead of a
 * line; the step, pause and run-to requests are only flags that this callback reads. FLines is the
 * copy shown and saved, and while a replay runs an edit must be accepted by the session's runner
 * before FLines changes. A replaced session is parked in FEndedSession until the next replacement
 * or Withdraw.
 */
#include "ReplayDebugger.h"

#include "ScriptFileWriter.h"

#include <windows.h>

TReplayDebugger::~TReplayDebugger()
{
    // A replay still holding is withdrawn with its session; nothing runs after.
    Withdraw();
}

// The sessions' callbacks hold a bare pointer to this object, so neither session may outlive it.
void TReplayDebugger::Withdraw()
{
    FSession.reset();
    FEndedSession.reset();
}

bool TReplayDebugger::Load(const AnsiString& Text, const AnsiString& FileName, const TRowSink& Errors)
{
    if (Running())
        return false;
    // Parsed into a local first, so a script error leaves the loaded script, its breakpoints and
    // its marks as they were.
    std::vector<TScriptLine> Lines;
    try {
        Lines = ParseCompanionScript(Text);
    } catch (const EScriptError& E) {
        ReportScriptError(E, Errors);
        return false;
    }
    FEndedSession = std::move(FSession);
    FLines = std::move(Lines);
    FFileName = FileName;
    FLineEnd = LineEndOf(Text);
    FModified = false;
    FBreakpoints.clear();
    FReached = -1;
    if (OnChange)
        OnChange();
    return true;
}

const TScriptLine& TReplayDebugger::Line(size_t Index) const
{
    return FLines[Index];
}

char TReplayDebugger::LineState(size_t Index) const
{
    // The last session stays after its replay ends, so its marks can still be read; 0 means no
    // session, or a line it does not have.
    if (!FSession || Index >= FSession->Runner().LineCount())
        return 0;
    return FSession->Runner().LineState(Index);
}

bool TReplayDebugger::IsCommand(size_t Index) const
{
    return Index < FLines.size() && FLines[Index].Command != scBlank && FLines[Index].Command != scComment;
}

const AnsiString& TReplayDebugger::HeldRow() const
{
    // The result is a reference, so the empty row must outlive the call.
    static const AnsiString None;
    return Hold() != hkNone ? FSession->Runner().HeldRow() : None;
}

int TReplayDebugger::CurrentLine() const
{
    if (Hold() != hkNone)
        return static_cast<int>(HeldLine());
    return FReached;
}

void TReplayDebugger::ToggleBreakpoint(size_t Index)
{
    if (!IsCommand(Index))
        return;
    // erase answers how many it removed: 0 means there was no breakpoint, so one is set.
    if (!FBreakpoints.erase(Index))
        FBreakpoints.insert(Index);
    if (OnChange)
        OnChange();
}

bool TReplayDebugger::HoldBefore(size_t Index)
{
    // Noted even when the line does not hold, so CurrentLine can follow a replay that is running
    // freely.
    FReached = static_cast<int>(Index);
    const bool Hold = FStepping || FPausing || FBreakpoints.count(Index) || FRunTo == static_cast<int>(Index);
    if (Hold) {
        // Any hold uses up all three requests, whichever caused it. Running to index 7 with a
        // breakpoint at 3 holds at 3 and forgets 7; the breakpoint itself stays.
        FStepping = FPausing = false;
        FRunTo = -1;
    }
    return Hold;
}

bool TReplayDebugger::StartReplay()
{
    if (FLines.empty())
        return false;
    FEndedSession = std::move(FSession);
    // No time-out: a person is there to stop it, and a hold may last.
    FSession = std::make_unique<TReplaySession>(
        FLines, kMaxTimeoutSeconds,
        [this](const AnsiString& Row) {
            if (OnRow)
                OnRow(Row);
            if (OnChange)
                OnChange();
        },
        false);
    FSession->Interactive = true;
    FSession->OnHoldBefore = [this](size_t Index) { return HoldBefore(Index); };
    FSession->OnHolding = [this](size_t) {
        if (OnChange)
            OnChange();
    };
    FAwaiting.clear();
    FSession->OnWaiting = [this](const AnsiString& What) {
        FAwaiting = What;
        if (OnChange)
            OnChange();
    };
    FSession->OnEnded = [this](int Code) {
        // Cleared here too, so a request the replay never reached cannot hold the next one.
        FStepping = FPausing = false;
        FRunTo = -1;
        if (OnEnded)
            OnEnded(Code);
        if (OnChange)
            OnChange();
    };
    FReached = -1;
    if (!FSession->Start()) {
        FSession.reset();
        return false;
    }
    // The marks are this replay's from its start, not the last one's.
    if (OnChange)
        OnChange();
    return true;
}

bool TReplayDebugger::Run()
{
    if (Hold() != hkNone)
        return Continue();
    if (Running())
        return false;
    return StartReplay();
}

bool TReplayDebugger::Step()
{
    if (Running() && Hold() == hkNone)
        return false;
    // Set before Run, because the next HoldBefore consumes it, whether Run continues a held replay
    // or starts a new one.
    FStepping = true;
    return Run();
}

bool TReplayDebugger::RunToCursor(size_t Index)
{
    if (!IsCommand(Index) || (Running() && Hold() == hkNone))
        return false;
    FRunTo = static_cast<int>(Index);
    return Run();
}

void TReplayDebugger::Pause()
{
    // Takes effect at the next line the replay asks about; the line under way is not interrupted.
    if (Running())
        FPausing = true;
}

void TReplayDebugger::Stop()
{
    if (Running())
        FSession->Runner().StopHere();
}

bool TReplayDebugger::Continue()
{
    return Hold() != hkNone && FSession->Runner().Continue();
}

bool TReplayDebugger::Retry()
{
    // The person sees how the line went this time before the replay goes on.
    if (Hold() == hkNone)
        return false;
    FStepping = true;
    if (FSession->Runner().Retry())
        return true;
    // A refused retry must take its step back, or a later Continue would hold one line on.
    FStepping = false;
    return false;
}

bool TReplayDebugger::Skip()
{
    return Hold() != hkNone && FSession->Runner().Skip();
}

bool TReplayDebugger::EditLine(size_t Index, const AnsiString& Text, AnsiString& Reason)
{
    if (Index >= FLines.size()) {
        Reason = "there is no such line";
        return false;
    }
    if (Running()) {
        if (!FSession->Runner().EditLine(Index, Text, Reason))
            return false;
        FLines[Index] = FSession->Runner().Line(Index);
    } else {
        TScriptLine Parsed;
        if (!ParseOneLine(Text, Parsed, Reason))
            return false;
        // ParseOneLine is given only the text, so the line's number is carried over from the one
        // it replaces.
        Parsed.Number = FLines[Index].Number;
        FLines[Index] = Parsed;
    }
    FModified = true;
    // Only commands carry breakpoints, so a line edited into a comment or a blank loses its own.
    if (!IsCommand(Index))
        FBreakpoints.erase(Index);
    if (OnChange)
        OnChange();
    return true;
}

bool TReplayDebugger::InsertLine(size_t Index, const AnsiString& Text, AnsiString& Reason)
{
    if (Index > FLines.size()) {
        Reason = "there is no such line";
        return false;
    }
    TScriptLine Parsed;
    if (!ParseOneLine(Text, Parsed, Reason))
        return false;
    if (Running()) {
        if (!FSession->Runner().InsertLine(Index, Parsed, Reason))
            return false;
        // Copied back whole, so that indexes and numbers here are the runner's after the
        // insertion.
        FLines = std::vector<TScriptLine>();
        for (size_t I = 0; I < FSession->Runner().LineCount(); ++I)
            FLines.push_back(FSession->Runner().Line(I));
    } else {
        Parsed.Number = Index < FLines.size() ? FLines[Index].Number
                                                 : (FLines.empty() ? 1 : FLines.back().Number + 1);
        for (size_t I = Index; I < FLines.size(); ++I)
            ++FLines[I].Number;
        FLines.insert(FLines.begin() + static_cast<std::ptrdiff_t>(Index), Parsed);
        // A replay that has ended no longer matches the lines by index.
        FEndedSession = std::move(FSession);
    }
    FModified = true;
    // The marks stay on their lines.
    std::set<size_t> Moved;
    // With breakpoints at 1, 2 and 4, inserting at 2 gives 1, 3 and 5: the one at the insertion
    // point moves too, as its line did.
    for (size_t B : FBreakpoints)
        Moved.insert(B >= Index ? B + 1 : B);
    FBreakpoints.swap(Moved);
    // No target is -1, below every index, so it stays as it is.
    if (FRunTo >= static_cast<int>(Index))
        ++FRunTo;
    if (OnChange)
        OnChange();
    return true;
}

bool TReplayDebugger::Save(AnsiString& Reason)
{
    if (FFileName.empty()) {
        Reason = "the script came from the clipboard: it has no file";
        return false;
    }
    std::vector<AnsiString> Text;
    for (const TScriptLine& L : FLines)
        Text.push_back(L.Text);
    if (!WriteScriptFile(FFileName, Text, FLineEnd, true, Reason))
        return false;
    // Reached only after a successful write, so a failed save still counts as modified.
    FModified = false;
    return true;
}

bool TReplayDebugger::KeepCopy(AnsiString& Where, AnsiString& Reason) const
{
    if (!FFileName.empty()) {
        Where = FFileName + ".unsaved";
    } else {
        char Temp[MAX_PATH];
        const DWORD N = GetTempPathA(sizeof Temp, Temp);
        // GetTempPathA answers 0 on failure and the size it needs when the buffer is too small;
        // either way the folder is left out and the name is relative to the working folder.
        Where = AnsiString(Temp, N > 0 && N < sizeof Temp ? N : 0) + "quorvel-debugger.unsaved";
    }
    std::vector<AnsiString> Text;
    for (const TScriptLine& L : FLines)
        Text.push_back(L.Text);
    return WriteScriptFile(Where, Text, FLineEnd, false, Reason);
}
