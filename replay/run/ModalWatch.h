// TModalWatch: notices a modal loop that waits for input while a line that is not
// marked *async* runs, so that such a line ends at once with a row that names the
// dialog, instead of holding the replay until its time-out.
//
// Only a message loop dispatches a timer's WM_TIMER, so a tick that arrives while
// a line's command has not returned comes from a loop that the command started: a
// dialog's, a message box's, a menu's. The loop waits for input when, for a whole
// second, the thread took no message but paint and timers (a thread message hook
// sees every message taken) and used under a tenth of a processor over that second
// (a share that a thread at work keeps even on a machine loaded many times over,
// and that a waiting one stays far below): a dialog that is busy
// (a progress window working towards closing itself, a handler pumping messages
// while it computes) is not waiting, and is left alone. Nor is a dialog whose
// texts, controls or their shown and enabled states changed since the last tick
// (a compile's "Compiling" dialog that counts its units on a timer and takes
// nothing but timers).
//
// Win32, one UI thread; the owner calls Tick from a timer of its own every
// kModalWatchTickMs and Reset when another line starts.
#pragma once

#include "System.h"

#include <windows.h>

#include <deque>

constexpr unsigned kModalWatchTickMs = 100;
constexpr unsigned kModalWatchIdleMs = 1000;

class TModalWatch {
public:
    TModalWatch();
    ~TModalWatch();
    TModalWatch(const TModalWatch&) = delete;
    TModalWatch& operator=(const TModalWatch&) = delete;

    // A new line started: its second of waiting counts from now.
    void Reset();
    // Called from a timer while a line that is not *async* runs; true once its loop
    // has waited for input for kModalWatchIdleMs.
    bool Tick();

private:
    struct TSample {
        ULONGLONG Time;
        ULONGLONG Cpu;
    };
    ULONGLONG FIdleSince = 0; // since when no message but paint and timers came
    ULONGLONG FLastTick = 0;
    unsigned long long FFingerprint = 0; // the waiting dialog's texts and states at the last tick
    std::deque<TSample> FSamples; // the thread's processor time, over the last second
};

// A number that changes when Dialog's caption, its controls, their texts, or
// whether they are shown and enabled change.
unsigned long long DialogFingerprint(HWND Dialog);

// The window the thread's innermost modal loop waits on: the active (or else the
// enabled) modal form or Win32 dialog (a message box) of the thread; null for a
// loop without one (a menu's).
HWND WaitingDialog();

// What a row says of it: the modal dialog "Project Options"
// (Application->ProjectOptions[TProjectOptionsForm]), the message box "New Items"
// ("Pick an item ..."), or a modal loop with no dialog of its own.
AnsiString DescribeDialog(HWND Dialog);

// Closes it as its close box would: a modal form gets mrCancel, a message box is
// answered Cancel, else No, else its one button (OK); a loop without a dialog
// (Dialog null) is a menu's, which is ended.
void CloseAsItsCloseBox(HWND Dialog);

// "opened the modal dialog ... but the line is not marked *async*".
AnsiString UnhandledDialogText(HWND Dialog);
