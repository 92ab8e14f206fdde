/*
 * Runs message loops bounded by timers that belong to message-only windows. TWatchdog and TTicker
 * each create such a window, store their own address in it and receive WM_TIMER in a static
 * WndProc, whichever loop dispatches it. PumpUntil relies on its watchdog's message both to set
 * the expired flag and to wake the blocking GetMessageA; PumpFor ends itself with a ticker.
 */
#include "Pump.h"

#include <gtest/gtest.h>

namespace {

const char kHelperClass[] = "QuorvelNavTestHelper";
const UINT_PTR kTimerId = 1;

// One hidden helper window per watchdog or ticker; its user data is the owner.
HWND MakeHelperWindow(WNDPROC Proc, void* Owner)
{
    static bool Registered = false;
    HINSTANCE Instance = GetModuleHandleA(nullptr);
    if (!Registered) {
        WNDCLASSEXA Class = {};
        Class.cbSize = sizeof(Class);
        Class.lpfnWndProc = DefWindowProcA;
        Class.hInstance = Instance;
        Class.lpszClassName = kHelperClass;
        Registered = RegisterClassExA(&Class) != 0;
    }
    HWND Window = CreateWindowExA(0, kHelperClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  Instance, nullptr);
    // The window is created on DefWindowProcA and gets its owner before Proc is swapped in, so
    // Proc finds the owner from its first message.
    SetWindowLongPtrA(Window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(Owner));
    SetWindowLongPtrA(Window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Proc));
    return Window;
}

template <class T>
T* OwnerOf(HWND Window)
{
    return reinterpret_cast<T*>(GetWindowLongPtrA(Window, GWLP_USERDATA));
}

void DispatchOne(const MSG& Msg)
{
    TranslateMessage(&Msg);
    DispatchMessageA(&Msg);
}

} // namespace

TWatchdog::TWatchdog(UINT TimeoutMs, std::string What, std::function<void()> OnExpire)
    : FWhat(std::move(What)), FOnExpire(std::move(OnExpire))
{
    FWindow = MakeHelperWindow(WndProc, this);
    SetTimer(FWindow, kTimerId, TimeoutMs, nullptr);
}

TWatchdog::~TWatchdog()
{
    KillTimer(FWindow, kTimerId);
    DestroyWindow(FWindow);
}

LRESULT CALLBACK TWatchdog::WndProc(HWND Window, UINT Message, WPARAM wParam, LPARAM lParam)
{
    if (Message == WM_TIMER && wParam == kTimerId) {
        TWatchdog* Self = OwnerOf<TWatchdog>(Window);
        // The timer is periodic, so it is killed before the failure is reported; FExpired then
        // keeps a tick dispatched by a loop inside FOnExpire from reporting twice.
        KillTimer(Window, kTimerId);
        if (Self && !Self->FExpired) {
            Self->FExpired = true;
            ADD_FAILURE() << "watchdog: " << Self->FWhat << " did not happen in time";
            if (Self->FOnExpire)
                Self->FOnExpire();
        }
        return 0;
    }
    return DefWindowProcA(Window, Message, wParam, lParam);
}

void PumpPending()
{
    MSG Msg;
    while (PeekMessageA(&Msg, nullptr, 0, 0, PM_REMOVE))
        DispatchOne(Msg);
}

bool PumpUntil(const std::function<bool()>& Done, const std::string& What, UINT TimeoutMs)
{
    TWatchdog Watchdog(TimeoutMs, What);
    // Done is asked before the first wait, so a condition that already holds needs no message.
    while (!Done()) {
        if (Watchdog.Expired())
            return false;
        MSG Msg;
        // GetMessageA gives 0 for WM_QUIT and -1 for an error; both end the wait.
        if (GetMessageA(&Msg, nullptr, 0, 0) <= 0)
            return false;
        DispatchOne(Msg);
    }
    return true;
}

void PumpFor(UINT Ms)
{
    bool Over = false;
    // The callback refers to Over, so Stop is declared after it and destroyed first.
    TTicker Stop(Ms, [&] { Over = true; });
    while (!Over) {
        MSG Msg;
        if (GetMessageA(&Msg, nullptr, 0, 0) <= 0)
            return;
        DispatchOne(Msg);
    }
}

TTicker::TTicker(UINT PeriodMs, std::function<void()> OnTick) : FOnTick(std::move(OnTick))
{
    FWindow = MakeHelperWindow(WndProc, this);
    SetTimer(FWindow, kTimerId, PeriodMs, nullptr);
}

TTicker::~TTicker()
{
    KillTimer(FWindow, kTimerId);
    DestroyWindow(FWindow);
}

LRESULT CALLBACK TTicker::WndProc(HWND Window, UINT Message, WPARAM wParam, LPARAM lParam)
{
    if (Message == WM_TIMER && wParam == kTimerId) {
        if (TTicker* Self = OwnerOf<TTicker>(Window))
            Self->FOnTick();
        return 0;
    }
    return DefWindowProcA(Window, Message, wParam, lParam);
}
