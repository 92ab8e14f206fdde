/*
 * Holds a step back until the thread's message queue has settled and a condition is true, or a
 * budget runs out, without blocking the thread. Wait stores the step, arms a timer and a thread
 * hook and returns; the window procedure then calls Check from whichever message loop is running.
 * Check looks for progress, then settling, then the condition, and Finish hands the outcome to the
 * step. Waits share one hook and an unlocked list, so they belong on one thread.
 */
#include "Settle.h"

#include "Forms.h"
#include "ModalWatch.h"
#include "Quorvel_nav.h"

#include <algorithm>

namespace {

const char kWindowClass[] = "QuorvelWaitWindow";
const UINT WM_WAIT_MARKER = WM_APP + 1;
const UINT WM_WAIT_WAKE = WM_APP + 2;
const UINT_PTR kTickTimer = 1;

HINSTANCE ThisModule()
{
    return static_cast<HINSTANCE>(const_cast<void*>(QV_THIS_MODULE));
}

// Every wait that is on, for the one hook of the thread.
std::vector<TIdeWait*>& Waits()
{
    static std::vector<TIdeWait*> List;
    return List;
}
HHOOK Hook = nullptr;
unsigned long HookCalls = 0;

// A modal form whose result is already set is on its way out of its loop. FALSE ends the
// enumeration at the first one found.
BOOL CALLBACK FindClosing(HWND Window, LPARAM Parameter)
{
    auto* Form = dynamic_cast<TCustomForm*>(TControl::FindControl(Window));
    if (Form && Form->IsModal() && Form->GetModalResult() != mrNone) {
        *reinterpret_cast<bool*>(Parameter) = true;
        return FALSE;
    }
    return TRUE;
}

bool QueueHoldsPosted()
{
    // The high word tells what is in the queue now; the low word would tell only what came since
    // the last call.
    return (HIWORD(GetQueueStatus(QS_ALLPOSTMESSAGE)) & QS_ALLPOSTMESSAGE) != 0;
}

} // namespace

unsigned long IdeWaitHookCalls()
{
    return HookCalls;
}

// Wake only posts a message, so no step runs inside the hook and the list cannot change while it
// is walked.
LRESULT CALLBACK TIdeWait::CbtHook(int Code, WPARAM wParam, LPARAM lParam)
{
    ++HookCalls;
    // Only the events that change what a line can reach; the window itself is
    // not finished yet, so the condition is asked from the loop, once it is.
    if (Code == HCBT_CREATEWND || Code == HCBT_DESTROYWND || Code == HCBT_ACTIVATE)
        for (TIdeWait* W : Waits())
            W->Wake();
    return CallNextHookEx(Hook, Code, wParam, lParam);
}

TIdeWait::TIdeWait() = default;

TIdeWait::~TIdeWait()
{
    // Takes this object out of the hook's list; the window's pointer is cleared next, so that
    // neither the hook nor a late message reaches a dead object.
    Cancel();
    if (FWindow) {
        SetWindowLongPtrA(FWindow, GWLP_USERDATA, 0);
        DestroyWindow(FWindow);
    }
}

bool TIdeWait::MakeWindow()
{
    if (FWindow)
        return true;
    WNDCLASSEXA Class = {};
    Class.cbSize = sizeof Class;
    if (!GetClassInfoExA(ThisModule(), kWindowClass, &Class)) {
        Class = {};
        Class.cbSize = sizeof Class;
        Class.lpfnWndProc = WindowProc;
        Class.hInstance = ThisModule();
        Class.lpszClassName = kWindowClass;
        if (!RegisterClassExA(&Class))
            return false;
    }
    // Message-only: it gets posted messages and timers from any loop of the thread.
    FWindow = CreateWindowExA(0, kWindowClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, ThisModule(), nullptr);
    if (!FWindow)
        return false;
    SetWindowLongPtrA(FWindow, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    return true;
}

bool TIdeWait::Closing() const
{
    bool Found = false;
    EnumThreadWindows(GetCurrentThreadId(), FindClosing, reinterpret_cast<LPARAM>(&Found));
    return Found;
}

bool TIdeWait::SettledNow() const
{
    return !QueueHoldsPosted() && !Closing();
}

bool TIdeWait::NoFormClosing()
{
    const auto Closing = [](TComponent* C) {
        auto* Form = dynamic_cast<TCustomForm*>(C);
        return Form && Form->IsModal() && Form->GetModalResult() != mrNone;
    };
    if (!Application)
        return true;
    for (int I = 0; I < Application->ComponentCount(); ++I) {
        TComponent* C = Application->GetComponent(I);
        if (Closing(C))
            return false;
        if (!dynamic_cast<TCustomForm*>(C))
            continue;
        for (int J = 0; J < C->ComponentCount(); ++J)
            if (Closing(C->GetComponent(J)))
                return false;
    }
    return true;
}

// True means the caller goes on by itself: this call has not taken Step and will not run it. False
// means Step comes later, from a message loop, unless Cancel drops it.
bool TIdeWait::Wait(DWORD BudgetMs, std::function<bool()> Ready, std::function<void(const TWaitOutcome&)> Step,
                    TSettle Settle)
{
    if (FStep)
        return true;
    if (Quiet(Settle) && (!Ready || Ready()))
        return true;
    if (!MakeWindow())
        return true;
    FReady = std::move(Ready);
    FStep = std::move(Step);
    FStart = GetTickCount64();
    FDeadline = BudgetMs == INFINITE ? ~0ull : FStart + BudgetMs;
    FBudgetMs = BudgetMs;
    FPrint = DialogFingerprint(WaitingDialog());
    FExtended = FProgress = false;
    FLastProgress = FStart;
    FSettled = FMarkerOut = FMarkerBack = FWaited = FWakePosted = false;
    // Not settling: the marker counts as back already.
    FMarkerOut = FMarkerBack = Settle == sdNone;
    FSettleMs = 0;
    // The tick notices the deadline, and conditions that change without a window event; it also
    // carries the wait if the hook cannot be set.
    SetTimer(FWindow, kTickTimer, kWaitTickMs, nullptr);
    Waits().push_back(this);
    if (!Hook)
        Hook = SetWindowsHookExA(WH_CBT, CbtHook, nullptr, GetCurrentThreadId());
    // Whatever the answer, the step runs from a loop: the caller leaves now, so
    // that a loop the last line ended can return.
    Wake();
    return false;
}

void TIdeWait::Unhook()
{
    auto& List = Waits();
    List.erase(std::remove(List.begin(), List.end(), this), List.end());
    if (List.empty() && Hook) {
        UnhookWindowsHookEx(Hook);
        Hook = nullptr;
    }
}

void TIdeWait::Cancel()
{
    if (!FStep)
        return;
    // An empty FStep marks the wait as off, so a wake or marker still in the queue finds nothing
    // to do in Check.
    FStep = nullptr;
    Stop();
}

void TIdeWait::Stop()
{
    FReady = nullptr;
    if (FWindow)
        KillTimer(FWindow, kTickTimer);
    Unhook();
}

void TIdeWait::Wake()
{
    // One wake in the queue is enough: a burst of new windows costs a single Check.
    if (FWakePosted || !FWindow || !FStep)
        return;
    FWakePosted = PostMessageA(FWindow, WM_WAIT_WAKE, 0, 0) != FALSE;
}

void TIdeWait::Check()
{
    if (!FStep)
        return;
    const ULONGLONG Now = GetTickCount64();
    // Progress: the budget counts from here again.
    const unsigned long long Print = DialogFingerprint(WaitingDialog());
    // With a budget of 3000 ms from tick 10000, a dialog change seen at 12000 moves the deadline
    // from 13000 to 15000. Out is worked out after this, so a change seen just at the deadline
    // still counts.
    if (Print != FPrint) {
        FPrint = Print;
        FProgress = true;
        FLastProgress = Now;
        if (FBudgetMs != INFINITE && Now + FBudgetMs > FDeadline) {
            FDeadline = Now + FBudgetMs;
            FExtended = true;
        }
    }
    const bool Out = Now >= FDeadline;
    if (!FSettled) {
        if (Closing()) {
            // The marker counts only once nothing is closing any more.
            FMarkerOut = FMarkerBack = false;
            if (Out)
                Finish(false, !FReady || FReady());
            return;
        }
        // The marker queues behind the messages posted before it, so its return shows that those
        // were taken. A failed post is tried again at the next check until time is up.
        if (!FMarkerOut) {
            FMarkerOut = PostMessageA(FWindow, WM_WAIT_MARKER, 0, 0) != FALSE;
            if (FMarkerOut || !Out)
                return;
        }
        if (!FMarkerBack && !Out)
            return;
        FSettled = FMarkerBack;
        FSettleMs = static_cast<DWORD>(Now - FStart);
        if (!FSettled) {
            Finish(false, !FReady || FReady());
            return;
        }
    }
    if (!FReady || FReady()) {
        Finish(true, true);
        return;
    }
    FWaited = true;
    if (Out)
        Finish(true, false);
}

void TIdeWait::Finish(bool Settled, bool Ready)
{
    TWaitOutcome O;
    O.Settled = Settled;
    O.Ready = Ready;
    O.Waited = FWaited || !Ready;
    O.SettleMs = Settled ? FSettleMs : static_cast<DWORD>(GetTickCount64() - FStart);
    O.TotalMs = static_cast<DWORD>(GetTickCount64() - FStart);
    O.Extended = FExtended;
    O.Progress = FProgress;
    O.IdleMs = static_cast<DWORD>(GetTickCount64() - FLastProgress);
    // FStep is emptied and the timer and hook are released before the step runs, so that the step
    // may start the next wait on this object without losing it to this one's clean-up.
    std::function<void(const TWaitOutcome&)> Step = std::move(FStep);
    FStep = nullptr;
    Stop();
    try {
        Step(O);
    } catch (...) {
        // A window procedure: nothing may leave it. The steps catch their own.
    }
}

LRESULT CALLBACK TIdeWait::WindowProc(HWND Handle, UINT Message, WPARAM wParam, LPARAM lParam)
{
    auto* W = reinterpret_cast<TIdeWait*>(GetWindowLongPtrA(Handle, GWLP_USERDATA));
    if (!W)
        return DefWindowProcA(Handle, Message, wParam, lParam);
    switch (Message) {
    case WM_WAIT_MARKER:
        if (W->FMarkerOut)
            W->FMarkerBack = true;
        W->Check();
        return 0;
    case WM_WAIT_WAKE:
        // Cleared before Check, so that a change during it can post a new wake.
        W->FWakePosted = false;
        W->Check();
        return 0;
    case WM_TIMER:
        if (wParam == kTickTimer) {
            W->Check();
            return 0;
        }
        break;
    }
    return DefWindowProcA(Handle, Message, wParam, lParam);
}
