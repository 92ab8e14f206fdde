// TReplayDebugger: the replay window's debugger, without its window. It holds the
// script a person is working on, its breakpoints, and the one replay of it at a
// time (an interactive TReplaySession, so the lines run exactly as --replay runs
// them: from the same message loops, *async* clicks as deferred steps). It decides
// where that replay holds: a breakpoint, the line after a step, the cursor's line,
// a pause, and (the session's own) a failed or error line or a dialog that a line
// does not handle. Owned by the replay window.
#pragma once

#include "ReplaySession.h"

#include <memory>
#include <set>

class TReplayDebugger {
public:
    TReplayDebugger() = default;
    ~TReplayDebugger();
    TReplayDebugger(const TReplayDebugger&) = delete;
    TReplayDebugger& operator=(const TReplayDebugger&) = delete;

    // Each row as the replay writes it; the debugger's state changed (a hold, a
    // line's row, the end); the replay ended, with its exit code.
    TRowSink OnRow;
    std::function<void()> OnChange;
    std::function<void(int ExitCode)> OnEnded;

    // Checks Text and makes it the script (the breakpoints go): false, with the
    // error rows through Errors, for a bad one, or while a replay runs. FileName is
    // where Save writes it, empty for text from the clipboard.
    bool Load(const AnsiString& Text, const AnsiString& FileName, const TRowSink& Errors);
    bool Loaded() const { return !FLines.empty(); }
    const AnsiString& FileName() const { return FFileName; }
    size_t LineCount() const { return FLines.size(); }
    const TScriptLine& Line(size_t Index) const;
    // The row the line got in this replay: 'o', 'f', 'e', or 0.
    char LineState(size_t Index) const;
    bool IsCommand(size_t Index) const;

    bool Running() const { return FSession && !FSession->HasEnded(); }
    // What the running line waits for (TReplaySession::OnWaiting), empty when none.
    const AnsiString& Awaiting() const { return FAwaiting; }
    THoldKind Hold() const { return Running() ? FSession->Runner().Hold() : hkNone; }
    size_t HeldLine() const { return FSession ? FSession->Runner().HeldLine() : 0; }
    const AnsiString& HeldRow() const;
    // The held line, or else the last line the replay reached; -1 before any.
    int CurrentLine() const;

    // F5 on a command line: on or off.
    void ToggleBreakpoint(size_t Index);
    bool HasBreakpoint(size_t Index) const { return FBreakpoints.count(Index) != 0; }

    // Each starts a replay of the script when none runs, or goes on from the hold
    // (Run is then Continue). Step holds before the next command line the replay
    // starts; RunToCursor before line Index (or at a breakpoint before it).
    bool Run();
    bool Step();
    bool RunToCursor(size_t Index);
    // Holds before the next line the replay starts.
    void Pause();
    // Ends the replay where it is (its dialogs closed as their close boxes would).
    void Stop();
    // Takes the replay away without running anything more (its session freed, its
    // timers, window and hooks with it): before the package's code goes.
    void Withdraw();
    bool Continue();
    bool Retry();
    bool Skip();

    // Puts Text in place of line Index (ReplayRunner's EditLine while a replay
    // runs; any line when none does). False with the reason.
    bool EditLine(size_t Index, const AnsiString& Text, AnsiString& Reason);
    // Puts Text, one line of script, before line Index (LineCount() for the end):
    // as a line not run, where the replay has not been yet. False with the reason.
    bool InsertLine(size_t Index, const AnsiString& Text, AnsiString& Reason);
    // Writes the script to its file with the line ends it was read with, the
    // file's last version kept as FILE.bak (ScriptFileWriter.h).
    bool Save(AnsiString& Reason);
    // The script was edited (a line changed or inserted) since it was loaded or saved.
    bool Modified() const { return FModified; }
    // Writes the script as edited beside its file, as FILE.unsaved (a script from
    // the clipboard: in the temporary folder), the file itself left as it is; Where
    // names the copy. For an end that nobody can be asked about.
    bool KeepCopy(AnsiString& Where, AnsiString& Reason) const;

private:
    bool StartReplay();
    bool HoldBefore(size_t Index);

    std::vector<TScriptLine> FLines; // the script as edited; the replay's own copy while it runs
    std::vector<char> FStates;       // each line's last row in the current or last replay
    AnsiString FFileName;
    const char* FLineEnd = "\r\n";
    bool FModified = false;
    std::set<size_t> FBreakpoints;
    std::unique_ptr<TReplaySession> FSession;
    std::unique_ptr<TReplaySession> FEndedSession; // freed once its loops have unwound
    bool FStepping = false;
    bool FPausing = false;
    int FRunTo = -1;
    int FReached = -1;
    AnsiString FAwaiting;
};
