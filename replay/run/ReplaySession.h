// Replaying a script in the IDE's process: the navigation library acts, the
// deferred call carries the rest of a script into a click's modal loop, and a
// WM_TIMER watchdog ends a replay that a modal loop holds too long. The time-out
// is for the whole replay, counted from its start, and is also checked before each
// line (TReplayTarget::TimeIsUp). A line not marked *async* whose command opened
// a dialog that then waits for input ends the replay with an error within a second
// of that waiting (ModalWatch.h), the dialog closed as its close box would; so does
// a dialog that an *async* line opened and that still waits once every line has
// run (a "replay:" row, exit code 1). When the time-out or such an error ends the replay, every modal
// loop of the thread is told to end (modal forms get mrCancel, message boxes
// Cancel, No or their one button) and each one ends as control comes back to it, innermost first. For
// --replay a thread of its own ends the process with code 3 if the IDE is still
// not back from Application->Run ten seconds later (a UI thread that no longer
// pumps messages never sees a WM_TIMER).
//
// Part of bin/qvreplay.bpl, a package of its own over quorvel.bpl and vcl35.bpl:
// the package of the script window stays what it is. The IDE loads it after
// quorvel.bpl, so the quorvel.bpl this DLL imports is the one already loaded, with
// its one pending deferred call shared with every script window. The command
// line's --replay and the replay window (ReplayForm.h) run their replays here.
#pragma once

#include "FailureArtefacts.h"
#include "ReplayOptions.h"
#include "ScriptFile.h"
#include "ReplayRunner.h"
#include "TargetWait.h"

#include <windows.h>

#include <memory>

class TReplayDeferred;
class TIdeTarget;
class TModalWatch;

// One replay in the IDE's process, on its user-interface thread. The caller owns
// it; it must stay alive until HasEnded() and the message loop that runs the modal
// loops it ended has unwound. Destroying it earlier stops the replay: a pending
// deferred call of its own is withdrawn, nothing else runs.
class TReplaySession {
public:
    // Output gets every row. When EndApplication is true, the end of the replay
    // also ends Application->Run (the --replay case).
    TReplaySession(std::vector<TScriptLine> Lines, int TimeoutSeconds, TRowSink Output,
                   bool EndApplication);
    ~TReplaySession();
    TReplaySession(const TReplaySession&) = delete;
    TReplaySession& operator=(const TReplaySession&) = delete;

    // Starts the replay from the next message loop, and the watchdog with it.
    // False (with a row saying why) when the session's window cannot be made.
    bool Start();
    bool HasEnded() const;
    // The replay's exit code once it has ended (TReplayExitCode).
    int ExitCode() const;
    // Called once when the replay has ended, after the modal loops were told to end.
    std::function<void(int ExitCode)> OnEnded;
    // The debugger's replay (ReplayForm.h): a failed or error line holds, and so
    // does a line whose dialog nobody handles, the dialog left open. Set before
    // Start, with OnHoldBefore (whether to hold before the line at an index) and
    // OnHolding (the replay holds at a line); Runner() then takes the person's
    // Continue, Retry, Skip, edits and Stop.
    bool Interactive = false;
    std::function<bool(size_t Index)> OnHoldBefore;
    std::function<void(size_t Index)> OnHolding;
    TReplayRunner& Runner() { return *FRunner; }

    // Where "// screenshot ..." comments save their pictures (ReplayScreenshot.h);
    // empty, as it is unless the IDE runs with --screenshots, leaves them comments.
    AnsiString ScreenshotFolder;
    // Where the failure artefacts go (FailureArtefacts.h); an empty folder, as it
    // is unless the IDE runs with --report, --junit or --trace DIR, keeps none.
    // Set before Start.
    TArtefactSettings ArtefactSettings;
    // Each line's budget for settling and waiting for its target (--wait, Settle.h);
    // a comment "// wait SECONDS" changes it for the lines after it. Set before Start.
    unsigned WaitMs = kDefaultWaitMs;
    // False: every line runs as soon as the replay reaches it, nothing settled or
    // waited for; the floor that bench/wait_lines.cpp measures the waits against.
    bool Waits = true;
    // What the replay waits for now, for the debugger: "line 4 waits for ... to be
    // enabled (1.20 s of its 3.00 s)"; empty when it does not wait.
    AnsiString Awaiting() const;
    // A line starts to wait (What: "line 4 waits for ... to be enabled (its budget
    // 3.00 s)"), or its wait ended (What empty); for the debugger's status.
    std::function<void(const AnsiString& What)> OnWaiting;

    // The artefacts of this replay once it has started with a folder, else null:
    // whoever meets a failure of a line outside the runner keeps its artefacts there.
    TFailureArtefacts* Artefacts() const { return FArtefacts.get(); }

private:
    static LRESULT CALLBACK WindowProc(HWND Handle, UINT Message, WPARAM wParam, LPARAM lParam);
    void Ended(int ExitCode, int StillRunning);
    void EndModalLoops();


    void WatchModalLoop();
    bool PostResume(std::function<void()> Call);

    std::unique_ptr<TIdeTarget> FTarget;
    std::unique_ptr<TModalWatch> FWatch;
    std::unique_ptr<TLineWait> FLineWait; // each line's wait (TargetWait.h)
    int FWatchedLine = -1; // the running command the watch counts for
    bool FWatchedAtEnd = false; // and whether every line had run then
    std::function<void()> FResume; // posted to the window, run from the next loop
    std::unique_ptr<TReplayRunner> FRunner;
    std::unique_ptr<TFailureArtefacts> FArtefacts;
    int FTimeoutSeconds;
    // The replay's time so far, less what keeping artefacts took since it began.
    ULONGLONG Elapsed() const;
    ULONGLONG FArtefactTicksAtStart = 0;
    // The lines' own times, for the suite that asked (LineTimes.h).
    void WriteLineTimes() const;
    ULONGLONG FStartTicks = 0; // when Start set the watchdog
    bool FEndApplication;
    HWND FWindow = nullptr;
    HANDLE FHardStop = nullptr;     // signalled when the session goes
    HANDLE FHardStopThread = nullptr;
};

// Ends every modal loop of the calling thread as their close boxes would
// (CloseAsItsCloseBox): modal forms get mrCancel, message boxes Cancel, No, or OK. The loops end as soon as each one sees it.
void EndThreadModalLoops();
