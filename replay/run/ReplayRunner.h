// TReplayRunner: runs a checked script line by line against a TReplayTarget and
// reports each command line. Portable: the target does the acting, so the order
// of events around asynchronous clicks is the same here as in the IDE.
//
// Output, one row per command line, written by ReplayRows.h (blank and comment
// lines print nothing, but count for N, the line's number in the script; a
// "// tree" comment prints the rows of ReplayTree.h):
//   N: ok: LINE
//   N: ok: LINE => VALUE      getters: a C++ string literal (CppStringLiteral), or
//                             true/false
//   N: failed: LINE           the function answered false, or the path named no
//                             component of the kind the line needs (a getter too)
//   N: failed: LINE: WHY      a check that does not hold, WHY as CommandCheckFailure gives
//                             it: expected "Tour", actual "Project1"
//   N: error: LINE: MESSAGE   an exception (the conversion error of a bad occurrence
//                             number, anything the IDE's code raised), a refused
//                             deferred call, or the time-out; the replay stops here
//   replay: MESSAGE           what went wrong after the line concerned already had
//                             its row (so that no line is reported twice): an
//                             asynchronous click that raised once the rest had
//                             started, a dialog it opened still waiting once every
//                             line has run, or a time-out outside any line of its own
//   summary: run R, ok O, failed F, error E, not run N
//                             the last row, always (ReplaySummaryRow); command
//                             lines only, N those the replay never reached
//
// LINE is the line as it stands, with its control characters escaped as the
// getters' literals escape them (\t, \033), so a row is one line of plain text.
//
// A click followed by " *async*" first posts the rest of the script as the deferred
// call and then clicks. When the click starts a modal loop, the rest runs inside it
// and the click's row comes out as soon as the rest starts, before the rows of the
// lines that run inside the loop; otherwise its row comes when the click returns and
// the rest follows from the next message loop. An exception that the click raises
// after the rest has started stops the replay with a "replay:" row.
//
// The time-out bounds the whole replay: the target's watchdog reports it from a
// modal loop (TimedOut), and the runner asks the target before every command line
// whether the time is up (TimeIsUp), so a long run of lines that never returns to a
// message loop stops too.
//
// The replay has ended when it stopped, or when every line has run and no command is
// still running (a dialog left open keeps its click running: the target reports it
// once it waits for input, DialogLeftOpen, or else the time-out ends it). The exit
// code is then 0 when every row was ok, 1 when any failed or the replay stopped at
// an error, 3 when it timed out.
#pragma once

#include "CommandSet.h"
#include "ReplayRows.h"

#include <functional>
#include <vector>

// What a replay acts on and reports to. ReplaySession.cpp puts the navigation
// library and the IDE's message loop behind it; tests put a fake tree there.
class TReplayTarget {
public:
    virtual ~TReplayTarget() = default;

    // The target acts by the role of the line's row (CommandSet.h), so a command
    // added to a table is run without a change here. Each answers what the row's
    // function answers; an exception the IDE's code raises goes on to the runner.
    // A click (crClick): ClickMenuItem, ClickButton.
    virtual bool Click(const TCommandRow& Row, const TScriptLine& Line) = 0;
    // A setter (crSet): Line's value given to the control at its path.
    virtual bool Set(const TCommandRow& Row, const TScriptLine& Line) = 0;
    // A getter or a check (crRead, crCheck): what the control at Line's path holds.
    // False when the path names no control of the row's kind: a getter's empty
    // answer cannot tell that apart from an empty edit.
    virtual bool Read(const TCommandRow& Row, const TScriptLine& Line, TControlValue& Value) = 0;

    // Runs Call once, later, from whatever message loop runs next; false when the
    // request is refused (another deferred call is pending).
    virtual bool PostDeferred(std::function<void()> Call) = 0;

    // One output row, without its line end.
    virtual void Output(const AnsiString& Row) = 0;

    // Why the command of a line that failed found nothing to act on, in one line
    // (where its path stops, or the class found where another was wanted); empty
    // when its paths name what the command needs, and the failure was the control's own.
    virtual AnsiString FailureReason(const TScriptLine& Line) { return AnsiString(); }

    // A comment line, when the replay reaches it: after the lines above it have
    // run, inside the modal loop of an *async* click above it. It counts for no
    // command and must not raise. The IDE's side takes "// screenshot ..." comments
    // as requests for pictures when it was asked to take them (ReplayScreenshot.h),
    // and prints the rows of a "// tree [PATH]" comment (ReplayTree.h).
    virtual void Comment(const TScriptLine& Line) {}

    // Before each command line runs (once the time-out has been asked about), for
    // a picture of every step (--trace all). Must not raise.
    virtual void BeforeLine(const TScriptLine& Line) {}

    // Before each command line, once the holds were asked and before BeforeLine:
    // true when it may run now. Otherwise the target calls Go once, later, from a
    // message loop, when the IDE has settled after the line before and the line's
    // target is ready, or when the line's budget ran out (Settle.h); the runner
    // leaves until then. Must not raise.
    virtual bool ReadyFor(const TScriptLine& Line, std::function<void()> Go) { return true; }
    // A check whose verdict did not hold: true when the target runs it again,
    // calling Go once, later, from a message loop (within the line's budget); the
    // line has no row until then, and the runner leaves. Must not raise.
    virtual bool RetryCheck(const TScriptLine& Line, std::function<void()> Go) { return false; }
    // What the row of Line, just run, says of its wait (without " // "): empty
    // when it did not wait.
    virtual AnsiString WaitNote(const TScriptLine& Line) { return AnsiString(); }

    // A line whose row says failed or error, as soon as that row is out: still
    // inside the modal loop the line ran in, so that the IDE shows what made it
    // fail (FailureArtefacts.h). Reason is what the row says after the line. Also,
    // as an error, the line whose dialog is still open once every line has run
    // (DialogLeftOpen), with what its "replay:" row says. Must not raise.
    virtual void LineFailed(const TScriptLine& Line, bool Error, const AnsiString& Reason) {}

    // Whether the replay's time is up, asked before each command line; true with
    // the time-out's length in Seconds.
    virtual bool TimeIsUp(int& Seconds) { return false; }

    // The debugger's questions (ReplayForm.h); a plain replay never holds.
    // Whether to hold before the command line at Index (a breakpoint, a step).
    virtual bool HoldBefore(size_t Index) { return false; }
    // Whether a failed or error row holds its line instead of going on (or, for an
    // error, stopping), and a dialog that a line does not handle holds it open.
    virtual bool HoldOnFailure() { return false; }
    // The replay holds (TReplayRunner::Hold), or its hold changed its kind.
    virtual void Holding(size_t Index) {}
    // Closes the dialog of an hkInDialog hold as its close box would (Retry, Skip).
    virtual void CloseUnhandledDialog() {}
    // Runs Call from the message loop that runs next, to go on from a hold; by
    // default as the rest of an *async* click is run.
    virtual bool PostResume(std::function<void()> Call) { return PostDeferred(std::move(Call)); }

    // Called once, when the replay has ended, after the summary row. StillRunning is how many commands
    // have not returned yet: nonzero after an error or the time-out inside a modal
    // loop, which the target then has to end.
    virtual void Ended(int ExitCode, int StillRunning) = 0;
};

// Where a replay holds for the debugger, and why.
enum THoldKind {
    hkNone,     // running, or ended
    hkBefore,   // before a line that has not run (a breakpoint, a step)
    hkFailed,   // at a line whose row failed or is an error, the IDE as it left it
    hkInDialog, // at a line whose dialog nobody handles: its command still runs the
                // dialog's loop, and this hold is inside that loop
};

class TReplayRunner {
public:
    // Lines come from ParseCompanionScript. The runner keeps a reference to Target, which
    // must outlive it and any deferred call it posted.
    TReplayRunner(std::vector<TScriptLine> Lines, TReplayTarget& Target);
    TReplayRunner(const TReplayRunner&) = delete;
    TReplayRunner& operator=(const TReplayRunner&) = delete;

    // Runs from the first line, as far as the script goes without a message loop.
    void Start();
    // A comment that asked for something the target could not do (a picture that
    // cannot be kept): its row is "N: failed: // ... // REASON", counted as a
    // failed line, so that the replay does not pass. Called by the target from
    // Comment.
    void CommentFailed(const TScriptLine& Line, const AnsiString& Reason);
    // The watchdog: reports the line that is stuck and stops with exit code 3.
    void TimedOut(int Seconds);

    bool HasEnded() const { return FEnded; }
    int ExitCode() const;
    // Commands entered and not yet returned (a click running a modal loop).
    int StillRunning() const { return static_cast<int>(FRunning.size()); }
    // The rows so far, counted.
    TReplayTally Tally() const;
    // The innermost command still running (-1 when none), as an index of the
    // script's lines, and whether it is an *async* click.
    int RunningCommand(bool& Async) const;
    // The running command's modal loop waits for input and the line is not marked
    // *async* (What says which dialog, ModalWatch.h): its row is an error with What,
    // and the replay stops, as at any error. Nothing when the innermost running
    // command is an *async* click or the replay has stopped.
    void UnhandledDialog(const AnsiString& What);
    // Every line has run (and the replay goes on only because a command still runs).
    bool AllLinesRun() const { return FEndReached && !FStopped; }
    // Every line has run and the innermost running command's modal loop (What, as
    // DescribeDialog gives it) waits for input: nothing left in the script closes
    // it. A "replay:" row names it and the line that opened it, that line's failure
    // artefacts are kept (LineFailed), and the replay stops with exit code 1.
    void DialogLeftOpen(const AnsiString& What);

    // The debugger's side. Lines are the script's, by index.
    size_t LineCount() const { return FLines.size(); }
    const TScriptLine& Line(size_t Index) const { return FLines[Index]; }
    // The row a line got last: 'o' ok, 'f' failed, 'e' error, 0 none yet.
    char LineState(size_t Index) const;
    THoldKind Hold() const { return FHold; }
    size_t HeldLine() const { return FHeldLine; }
    // The last row of the held line (its reason, expected and actual).
    const AnsiString& HeldRow() const { return FHeldRow; }
    // Each goes on from a hold, from the next message loop (PostResume); false
    // when the replay does not hold. Continue: runs the held line (hkBefore), or goes
    // on after it (hkFailed; hkInDialog: inside the dialog's loop, as if the line
    // were *async*). Retry: runs the held line again, its new row in place of the
    // old (hkInDialog: once the dialog, closed as its close box would, has let its
    // click return). Skip: goes on after the held line, which keeps what row it has
    // (hkInDialog: after the dialog has closed).
    bool Continue();
    bool Retry();
    bool Skip();
    // Puts Text in place of line Index: a line that has not run, or the held one.
    // False with the reason for a line that does not read, or that is not there.
    bool EditLine(size_t Index, const AnsiString& Text, AnsiString& Reason);
    // Puts Line before line Index (Index == LineCount() for the end), as a line not
    // run: only where no line from Index on has run or runs. It takes Index's line
    // number, the lines after it one more. False with the reason.
    bool InsertLine(size_t Index, const TScriptLine& Line, AnsiString& Reason);
    // The person's Stop: ends the replay where it is, exit code 1.
    void StopHere();

private:
    void RunFrom(size_t Index);
    void GoOnReady(size_t Index, unsigned Generation);
    void RunAsyncClick(size_t Index);
    void Resume(size_t Index);
    enum TLineEnd { leNext, leLeave, leAgain };
    TLineEnd RunLine(size_t Index);
    bool HoldAt(size_t Index, THoldKind Kind);
    bool Go(std::function<void()> Step);
    bool Act(const TScriptLine& L, AnsiString& Result);
    void Report(size_t Index, bool Ok, const AnsiString& Tail = AnsiString());
    void ReportError(size_t Index, const AnsiString& Message);
    void TimedOutBefore(size_t Index, int Seconds);
    void Stop(int Code);
    void CheckEnded();

    std::vector<TScriptLine> FLines;
    TReplayTarget& FTarget;
    enum TLineState : unsigned char { lsNotRun, lsOk, lsFailed, lsError };
    std::vector<TLineState> FState; // each line's one row, once written
    std::vector<size_t> FRunning; // indexes of commands entered, innermost last
    std::vector<AnsiString> FRows; // each line's last row
    THoldKind FHold = hkNone;
    size_t FHeldLine = 0;
    AnsiString FHeldRow;
    // No line: where a hold, a resume or a wait is at none.
    static constexpr size_t kNoRunnerLine = static_cast<size_t>(-1);
    size_t FPassAt = kNoRunnerLine; // the line a resume runs without holding
    size_t FReadyAt = static_cast<size_t>(-1); // the line the target found ready
    size_t FWaitingAt = static_cast<size_t>(-1); // the line whose go the runner waits for
    enum TOnReturn { orHold, orRetry, orSkip };
    TOnReturn FOnReturn = orHold; // what an hkInDialog hold does once its click returns
    size_t FInDialogLine = static_cast<size_t>(-1); // the line whose click an hkInDialog hold is in
    std::vector<bool> FGoneOnInDialog; // lines whose dialog the person let the script go on in
    // Lines whose row was out when they made the replay stop (a dialog they
    // opened left open, a raise after the lines after them, a loop of theirs past
    // the time-out): the summary counts each as an error, not as ok, so that it
    // agrees with the exit code.
    std::vector<bool> FLateError;
    unsigned FGeneration = 0;     // counts resumes, so that a stale one does nothing
    size_t FLastStarted = 0;
    bool FStarted = false;
    bool FEndReached = false;
    bool FStopped = false;
    bool FEnded = false;
    int FStopCode = rcOk;
};

// Reads, checks and runs nothing: the exit code for a script error, with the
// error's rows written through Output ("script error: line N: REASON: TEXT").
int ReportScriptError(const EScriptError& E, const std::function<void(const AnsiString&)>& Output);
