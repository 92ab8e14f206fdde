// TIdeWait: runs a step once the IDE has settled after the line before it and the
// step's own condition holds, from a message loop, bounded by a budget. Used by the
// replay before every line (ReplaySession.cpp) and by the runtime of exported
// scripts after each click (CompiledScript.h), so both wait the same way.
//
// Settled: no form of the thread is still modal with a result set (a line pressed
// its OK, and its loop returns only once control comes back to it), and what was
// posted before has been handled: one message posted to this object's own window
// after the forms were done has come back. (A line never closes a message box
// itself: the boxes are no components, so no command reaches their buttons.) When nothing
// is closing and the thread's queue holds nothing posted, the IDE is settled at
// once and no message goes round. Loops the line opened keep running: a form that
// is modal with no result set is waited for by nobody.
//
// The budget is of time without progress: while the dialog a modal loop runs
// changes its texts or controls (a compile's "Compiling" dialog counting its units),
// the IDE is at work, and the budget counts again from the last change.
//
// The condition is asked now, then again whenever the IDE gives a reason: a window
// made, activated or destroyed (a WH_CBT hook, which Wine calls only for those
// events, never per message), the posted message back, and otherwise on a short
// timer of this object's own window (kWaitTickMs). No hook is set unless a wait is
// on. The deferred call's one slot (Quorvel_nav.h) is never used: a script window's
// re-show still gets it while a line waits.
//
// Win32, the IDE's UI thread only. The owner keeps the object alive until its step
// has run or Cancel.
#pragma once

#include "System.h"

#include <windows.h>

#include <functional>
#include <vector>

constexpr unsigned kWaitTickMs = 10;

// How a wait ended, handed to its step.
struct TWaitOutcome {
    bool Settled = true;  // false: the budget ran out while the IDE was still closing a loop
    bool Ready = true;    // false: the budget ran out before the condition held
    bool Waited = false;  // the condition did not hold when first asked
    DWORD SettleMs = 0;   // from the start to settled
    DWORD TotalMs = 0;    // from the start to the step
    bool Extended = false; // the IDE showed progress, so the budget ran on past its length
    bool Progress = false; // the IDE showed progress during the wait
    DWORD IdleMs = 0;      // from its last progress (or the start) to the step
};

class TIdeWait {
public:
    TIdeWait();
    ~TIdeWait();
    TIdeWait(const TIdeWait&) = delete;
    TIdeWait& operator=(const TIdeWait&) = delete;

    // True when the IDE is settled and Ready (null: nothing to wait for) holds now:
    // nothing is posted, and the caller goes on at once. Otherwise false, and Step
    // runs later from a message loop of this thread with how it ended; Ready is asked
    // only once settled. False without a step when the window cannot be made, or a
    // wait is already on (Step then runs at once, as if nothing had to be waited for).
    // How much settling: sdNone, only Ready is waited for (the first line of a
    // script has no line before it); sdForms, no form closing, asked of the forms
    // of the component tree alone, with no trip to the window server (after a line
    // that reads or sets: such a line ends no dialog of its own and posts nothing a
    // later line needs); sdFull, every window of the thread and the queue asked,
    // and the marker sent round when anything is posted (after a click: a click is
    // what presses a dialog's OK and what runs the IDE's handlers).
    // BudgetMs INFINITE: no end of its own (a time-out outside ends it with Cancel).
    enum TSettle { sdNone, sdForms, sdFull };
    bool Wait(DWORD BudgetMs, std::function<bool()> Ready, std::function<void(const TWaitOutcome&)> Step,
              TSettle Settle = sdFull);
    // Drops the wait on, its step unrun.
    void Cancel();
    bool Waiting() const { return static_cast<bool>(FStep); }

    // The quick test alone: nothing closing, nothing posted.
    bool SettledNow() const;
    // Settled now as Wait would find it, for a caller that asks before it builds a step.
    bool Quiet(TSettle Settle) const { return Settle == sdFull ? SettledNow() : NoFormClosing(); }
    // No form of the component tree (Application's, and the forms they own) is
    // modal with a result set; no trip to the window server.
    static bool NoFormClosing();

    // Ask the condition again soon (a reason from outside).
    void Wake();

private:
    static LRESULT CALLBACK WindowProc(HWND Handle, UINT Message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK CbtHook(int Code, WPARAM wParam, LPARAM lParam);
    bool MakeWindow();
    bool Closing() const;
    void Check();
    void Finish(bool Settled, bool Ready);
    void Unhook();
    void Stop(); // the timer and the hook off

    HWND FWindow = nullptr;
    HHOOK FHook = nullptr;
    std::function<bool()> FReady;
    std::function<void(const TWaitOutcome&)> FStep;
    ULONGLONG FStart = 0;
    ULONGLONG FDeadline = 0;
    DWORD FBudgetMs = 0;
    unsigned long long FPrint = 0; // the waiting dialog's fingerprint (ModalWatch.h) last seen
    bool FExtended = false;
    ULONGLONG FLastProgress = 0;
    bool FProgress = false;
    DWORD FSettleMs = 0;
    bool FSettled = false;
    bool FMarkerOut = false;  // a marker posted once nothing was closing, not back yet
    bool FMarkerBack = false; // and it came back
    bool FWaited = false;
    bool FWakePosted = false;
};

// The number of WH_CBT calls the waits of this process have taken, for the figures.
unsigned long IdeWaitHookCalls();
