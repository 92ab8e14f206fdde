// Running the message loop in a test without ever hanging it.
//
//   TWatchdog Dog(10000, "the options dialog");   // fails the test, breaks modal loops
//   ASSERT_TRUE(PumpUntil([&] { return Closed; })) << "the form never closed";
#pragma once

#include <windows.h>

#include <functional>

// Dispatches this thread's messages (through Application's loop, so keys are
// translated the way the class library does it) until Done() answers true or
// TimeoutMs have passed; answers Done()'s last word. The messages waiting when it
// is called are dispatched before Done() is first asked.
bool PumpUntil(const std::function<bool()>& Done, DWORD TimeoutMs = 5000);

// Dispatches what is waiting now, and what that posts in turn, until the queue is
// empty (at most MaxMs).
void PumpPending(DWORD MaxMs = 1000);

// Posts a message of its own behind everything already posted to this thread and
// pumps until it arrives (at most TimeoutMs): a test that must show that a queued
// message did nothing waits exactly until that message has been handled, instead
// of for a while. False when it did not arrive in time.
bool PumpPastQueued(DWORD TimeoutMs = 5000);

// Guards code that runs a modal loop of its own (ShowModal, MessageBox, a click that
// opens a dialog). If it is still alive TimeoutMs after it was made, it fails the
// running test ("watchdog: <What> still running after N ms") and breaks every modal
// loop of the thread it can find, again and again until they are gone: message boxes
// and dialogs get Cancel (or OK), modal forms of the class library a ModalResult of
// mrCancel, menus are ended. If the thread is stuck outside any message loop, the
// process prints the same text and exits with code 3 after HardTimeoutMs.
// Make one per test that runs a loop; they may nest.
class TWatchdog {
public:
    explicit TWatchdog(DWORD TimeoutMs = 10000, const char* What = "the test's message loop",
                       DWORD HardTimeoutMs = 0);
    ~TWatchdog();
    TWatchdog(const TWatchdog&) = delete;
    TWatchdog& operator=(const TWatchdog&) = delete;

    bool Fired() const { return FFired; }

    // Breaks the modal loops of this thread once (what the watchdog does when it fires).
    static void BreakModalLoops();

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR Id, DWORD);
    static DWORD WINAPI HardLimit(void* Self);

    UINT_PTR FTimer = 0;
    DWORD FTimeout;
    const char* FWhat;
    bool FFired = false;
    HANDLE FDone = nullptr;
    HANDLE FThread = nullptr;
    DWORD FHardTimeout;
};
