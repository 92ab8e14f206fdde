// What a line waits for before it runs, asked of the live IDE: an action's control
// (and a sheet it names) exists, it and its parents are shown, it and its parents are
// enabled, and no modal loop stands between it and the person (its form is not
// disabled by a dialog that runs); a getter's control exists; a check holds. A tab
// sheet counts as shown when its page control is: a sheet is a place the page control
// shows, and a line may set an edit on a page that is not in front, as the script
// window does. Win32, the IDE's UI thread; reads only.
#pragma once

#include "ScriptLine.h"

enum TTargetState {
    tsReady,
    tsMissing,  // the path names nothing of the line's kind
    tsHidden,   // it, or a parent, or its form is not shown
    tsDisabled, // it, or a parent, is disabled
    tsBehind,   // its form is disabled by a modal loop that runs
    tsCheck,    // a check that does not hold (yet)
};

// The line's state now; Why says the failing condition in a few words ("it is
// hidden: ...OptionPages[TPageControl] is not shown", "behind the modal dialog
// \"Project Options\" (...)", the check's own failure).
TTargetState LineTargetState(const TScriptLine& Line, AnsiString& Why);

// What a line waits for, for its row: "Application->...->TitleEdit[TEdit] to be
// shown and enabled", "CheckEditText to hold", "... to exist". Empty for a line with
// nothing to wait for.
AnsiString AwaitedText(const TScriptLine& Line, TTargetState Failing);

#include "Settle.h"
#include "WaitBudget.h"

#include <functional>
#include <memory>

// Each line's wait in a replay session: settling after the line before, then its
// target (LineTargetState), within the line's budget, which "// wait SECONDS"
// comments change, and never past the script's time-out (a budget the time-out
// ends first has no end of its own: the watchdog ends it, and TimedOut says what
// the line waited for). Owned by its TReplaySession; the IDE's UI thread only.
class TLineWait {
public:
    // TimeoutSeconds 0: no time-out (the debugger's replay). Elapsed: how much of
    // the script's time-out has gone, in milliseconds (the session's clock).
    TLineWait(unsigned BudgetMs, int TimeoutSeconds, std::function<ULONGLONG()> Elapsed);

    // TReplayTarget::ReadyFor; the first line of a script waits for its target only.
    bool ReadyFor(const TScriptLine& Line, std::function<void()> Go);
    // TReplayTarget::RetryCheck: the check is asked again whenever the IDE gives a
    // reason, for what is left of the line's budget; false once that ran out.
    bool RetryCheck(const TScriptLine& Line, std::function<void()> Go);
    // TReplayTarget::WaitNote: what the row of the line just run says of its wait.
    AnsiString NoteFor(const TScriptLine& Line) const;
    // The line just waited for ran out on a control hidden, disabled or behind a
    // dialog: a person could not act on it, and the line does not either.
    bool Refuses() const;
    // A "// wait SECONDS" comment: true when Line is one (a bad number keeps the
    // budget, with a row on standard error).
    bool Comment(const TScriptLine& Line);
    // The time-out came while a line waited: the wait ends, and the "replay:" row's
    // text says what for (empty when no line waited).
    AnsiString TimedOut();
    // "line 4 waits for ... (1.20 s of its 3.00 s)", empty when none waits.
    AnsiString Awaiting() const;
    void Cancel() { FWait.Cancel(); }

    // Nothing is settled or waited for (TReplaySession::Waits).
    bool Off = false;
    // A line starts to wait (What says for what), or its wait ended (What empty).
    std::function<void(const AnsiString& What)> OnWaiting;

private:
    AnsiString AwaitedNow() const;
    bool WatchAbsent(const TScriptLine& Line, TIdeWait::TSettle Settle, std::function<void()> Go);

    TIdeWait FWait;
    unsigned FBudgetMs;
    int FTimeoutSeconds;
    std::function<ULONGLONG()> FElapsed;
    TScriptLine FWaiting;                // the line waited for
    TTargetState FFailing = tsReady;     // its condition that failed last
    AnsiString FWhy;
    ULONGLONG FWaitStart = 0;            // when its wait began; 0 when none is on
    ULONGLONG FLineStart = 0;            // when the line's budget began
    ULONGLONG FAbsentSince = 0;          // a CheckAbsent's: when the IDE had settled
    TWaitReport FReport;                 // the last line's wait, for its row
    int FLine = -1;                      // its number; -1 before the first line
    TScriptCommand FPrevious = scBlank;  // the command of the line before it
};
