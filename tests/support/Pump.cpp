/*
 * Runs the calling thread's message queue for tests under time limits, and breaks modal loops that
 * outlast theirs. PumpUntil alternates between dispatching and asking a condition; PumpPastQueued
 * builds on it with a message to a hidden window of its own. TWatchdog guards in two ways: a
 * thread timer, which needs some loop to dispatch it, and a second thread, which ends the process
 * when the destructor has not signalled in time. The timer callback receives just an id, so Dogs()
 * maps ids to their watchdogs.
 */
#include "tests/support/Pump.h"

#include "Forms.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>

namespace {

void DispatchWaiting()
{
    if (Application) {
        Application->ProcessMessages();
        return;
    }
    MSG Msg;
    while (PeekMessageA(&Msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&Msg);
        DispatchMessageA(&Msg);
    }
}

std::map<UINT_PTR, TWatchdog*>& Dogs()
{
    static std::map<UINT_PTR, TWatchdog*> D;
    return D;
}

BOOL CALLBACK BreakWindow(HWND Window, LPARAM)
{
    char Class[64] = "";
    GetClassNameA(Window, Class, sizeof(Class));
    if (lstrcmpA(Class, "#32770") == 0) {
        // In order of preference: a Yes/No box has no Cancel button, so it gets No.
        const int Buttons[] = {IDCANCEL, IDNO, IDOK, IDABORT, IDCLOSE};
        for (int Id : Buttons)
            if (GetDlgItem(Window, Id)) {
                // Posted rather than sent, so the enumeration is not held up by the handler and
                // the box's own loop takes the click.
                PostMessageA(Window, WM_COMMAND, MAKEWPARAM(Id, BN_CLICKED),
                             reinterpret_cast<LPARAM>(GetDlgItem(Window, Id)));
                return TRUE;
            }
        PostMessageA(Window, WM_CLOSE, 0, 0);
        return TRUE;
    }
    if (auto* Form = dynamic_cast<TCustomForm*>(TControl::FindControl(Window)))
        if (Form->IsModal())
            Form->SetModalResult(mrCancel);
    return TRUE;
}

} // namespace

bool PumpUntil(const std::function<bool()>& Done, DWORD TimeoutMs)
{
    // Unsigned subtraction survives the tick counter's wrap: from 0xFFFFFFF0 to 0x10 gives 32 ms.
    // Done() is asked before the time is checked, so even a timeout of 0 gets one round.
    const DWORD Start = GetTickCount();
    for (;;) {
        DispatchWaiting();
        if (Done())
            return true;
        const DWORD Elapsed = GetTickCount() - Start;
        if (Elapsed >= TimeoutMs)
            return false;
        // Wake for any message, or now and then for a Done() that waits on time.
        const DWORD Left = TimeoutMs - Elapsed;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, Left < 50 ? Left : 50, QS_ALLINPUT);
    }
}

void PumpPending(DWORD MaxMs)
{
    const DWORD Start = GetTickCount();
    MSG Msg;
    // The peek leaves the message for the next round. MaxMs is tested between rounds, so one long
    // handler can overrun it.
    do {
        DispatchWaiting();
    } while (PeekMessageA(&Msg, nullptr, 0, 0, PM_NOREMOVE) && GetTickCount() - Start < MaxMs);
}

namespace {

const char kSentinelClass[] = "QuorvelTestSentinel";

LRESULT CALLBACK SentinelProc(HWND Window, UINT Message, WPARAM wParam, LPARAM lParam)
{
    if (Message == WM_APP)
        if (auto* Arrived = reinterpret_cast<bool*>(GetWindowLongPtrA(Window, GWLP_USERDATA)))
            *Arrived = true;
    return DefWindowProcA(Window, Message, wParam, lParam);
}

} // namespace

bool PumpPastQueued(DWORD TimeoutMs)
{
    HINSTANCE Instance = GetModuleHandleA(nullptr);
    WNDCLASSEXA Class = {};
    Class.cbSize = sizeof Class;
    // The class stays registered for the process, so later calls find it and skip the
    // registration.
    if (!GetClassInfoExA(Instance, kSentinelClass, &Class)) {
        Class.lpfnWndProc = SentinelProc;
        Class.hInstance = Instance;
        Class.lpszClassName = kSentinelClass;
        if (!RegisterClassExA(&Class))
            return false;
    }
    // Message-only: never shown, never enumerated among the thread's windows.
    HWND Window = CreateWindowExA(0, kSentinelClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, Instance, nullptr);
    if (!Window)
        return false;
    bool Arrived = false;
    // The window holds the address of a local. It must be set before the message is posted, or the
    // arrival would go unnoticed.
    SetWindowLongPtrA(Window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&Arrived));
    // Posted messages of one thread arrive in the order they were posted.
    PostMessageA(Window, WM_APP, 0, 0);
    const bool Ok = PumpUntil([&] { return Arrived; }, TimeoutMs);
    // Needed after a timeout as well: a late WM_APP would otherwise write through the address of a
    // local that is gone.
    DestroyWindow(Window);
    return Ok;
}

// What is kept as a pointer, so the text must outlive the watchdog. Without a HardTimeoutMs, 10000
// ms gives 10000 * 2 + 5000 = 25000 ms.
TWatchdog::TWatchdog(DWORD TimeoutMs, const char* What, DWORD HardTimeoutMs)
    : FTimeout(TimeoutMs), FWhat(What ? What : "the test's message loop"),
      FHardTimeout(HardTimeoutMs ? HardTimeoutMs : TimeoutMs * 2 + 5000)
{
    FTimer = SetTimer(nullptr, 0, TimeoutMs, Tick);
    Dogs()[FTimer] = this;
    // Created before the thread, which waits on it from its start.
    FDone = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    FThread = CreateThread(nullptr, 0, HardLimit, this, 0, nullptr);
}

TWatchdog::~TWatchdog()
{
    KillTimer(nullptr, FTimer);
    Dogs().erase(FTimer);
    SetEvent(FDone);
    // The thread reads this object and waits on FDone, so it must have ended before the handles
    // are closed and the object goes.
    WaitForSingleObject(FThread, INFINITE);
    CloseHandle(FThread);
    CloseHandle(FDone);
}

void TWatchdog::BreakModalLoops()
{
    EnumThreadWindows(GetCurrentThreadId(), BreakWindow, 0);
    EndMenu();
}

void CALLBACK TWatchdog::Tick(HWND, UINT, UINT_PTR Id, DWORD)
{
    // KillTimer does not remove a WM_TIMER already in the queue, so a tick may arrive for a
    // watchdog that is gone.
    auto It = Dogs().find(Id);
    if (It == Dogs().end())
        return;
    TWatchdog* Dog = It->second;
    if (!Dog->FFired) {
        Dog->FFired = true;
        ADD_FAILURE() << "watchdog: " << Dog->FWhat << " still running after " << Dog->FTimeout << " ms";
        // From now on, keep breaking loops until the code under test gets out.
        SetTimer(nullptr, Id, 200, Tick);
    }
    BreakModalLoops();
}

DWORD WINAPI TWatchdog::HardLimit(void* Self)
{
    auto* Dog = static_cast<TWatchdog*>(Self);
    if (WaitForSingleObject(Dog->FDone, Dog->FHardTimeout) == WAIT_TIMEOUT) {
        fprintf(stderr, "watchdog: %s still running after %lu ms and the thread does not respond; exiting\n",
                Dog->FWhat, static_cast<unsigned long>(Dog->FHardTimeout));
        // ExitProcess skips the normal C++ shutdown of main, so the message is flushed first.
        fflush(stderr);
        ExitProcess(3);
    }
    return 0;
}
