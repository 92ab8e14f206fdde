// The deferred call window: one hidden window per pending call, whose WM_USER is
// delivered by whatever message loop pumps this thread's queue next, a modal
// dialog's loop included, and whose window procedure then runs the call.
#include "Quorvel_nav.h"

#include "Forms.h"

#include <windows.h>

HWND DeferredWindow = nullptr;
TDeferredMethod DeferredCall;

namespace {

const char kClassName[] = "IDEAsynchronousControlWindowClass";
const char kWindowName[] = "IDEAsynchronousControlWindow";

// The package is a 32-bit module; the class record has the size it has there.
static_assert(sizeof(WNDCLASSEXA) == 48, "WNDCLASSEXA of a 32-bit module");

// The module this code is linked into (the package, not the IDE's executable), so
// the class belongs to the package and another module's class of the same name
// is never taken for ours.
HINSTANCE ThisInstance()
{
    return static_cast<HINSTANCE>(const_cast<void*>(QV_THIS_MODULE));
}

void RunCall(const TDeferredMethod& Call)
{
    try {
        (Call.Data->*Call.Code)(nullptr);
    } catch (...) {
        // DispatchMessage called us, and an exception must not unwind through
        // user32's frames. It goes to the application's report instead, as one that
        // leaves an event handler does.
        if (Application)
            Application->HandleException(Call.Data);
    }
}

// When the module is unloaded while a call is pending, the window would outlive the
// code its procedure points into and crash the IDE at its next message; so the
// window goes and the call is dropped. The class stays registered: its procedure is
// DefWindowProcA, which lives in user32, not here.
struct TPendingCallGuard {
    ~TPendingCallGuard() { CancelDeferredCall(DeferredCall.Data); }
} PendingCallGuard;

} // namespace

bool PostDeferredCall(TDeferredMethod Call)
{
    if (DeferredWindow)
        return false;
    DeferredCall = Call;
    HWND Handle = CreateDeferredWindow(DeferredWindowProc);
    if (!Handle) {
        DeferredCall = TDeferredMethod();
        return false;
    }
    DeferredWindow = Handle;
    PostMessageA(Handle, WM_USER, 0, 0);
    return true;
}

HWND CreateDeferredWindow(WNDPROC WindowProcedure)
{
    HINSTANCE Instance = ThisInstance();
    WNDCLASSEXA Info = {};
    Info.cbSize = sizeof(Info);
    if (!GetClassInfoExA(Instance, kClassName, &Info)) {
        WNDCLASSEXA Class = {};
        Class.cbSize = sizeof(Class);
        Class.style = 0;
        Class.lpfnWndProc = DefWindowProcA;
        Class.cbClsExtra = 0;
        Class.cbWndExtra = 0;
        Class.hInstance = Instance;
        Class.hIcon = nullptr;
        Class.hCursor = nullptr;
        Class.hbrBackground = nullptr;
        Class.lpszMenuName = nullptr;
        Class.lpszClassName = kClassName;
        Class.hIconSm = nullptr;
        if (!RegisterClassExA(&Class))
            return nullptr;
    }
    HWND Handle = CreateWindowExA(0, kClassName, kWindowName, 0, 0, 0, 0, 0, nullptr, nullptr,
                                  Instance, nullptr);
    if (!Handle)
        return nullptr;
    SetWindowLongA(Handle, GWL_WNDPROC, reinterpret_cast<LONG>(WindowProcedure));
    return Handle;
}

void DestroyDeferredWindow(HWND Handle)
{
    // Back to the default procedure first: the messages of the destruction itself
    // must not reach ours.
    SetWindowLongA(Handle, GWL_WNDPROC, reinterpret_cast<LONG>(DefWindowProcA));
    DestroyWindow(Handle);
}

LRESULT CALLBACK DeferredWindowProc(HWND Handle, UINT Message, WPARAM wParam, LPARAM lParam)
{
    LRESULT Result = DefWindowProcA(Handle, Message, wParam, lParam);
    if (DeferredWindow && Message == WM_USER) {
        // Idle again before the call runs, so the call may post the next one.
        DeferredWindow = nullptr;
        DestroyDeferredWindow(Handle);
        TDeferredMethod Call = DeferredCall;
        DeferredCall = TDeferredMethod();
        if (Call.Code)
            RunCall(Call);
    }
    return Result;
}

bool CancelDeferredCall(const TObject* Object)
{
    if (!DeferredWindow || DeferredCall.Data != Object)
        return false;
    HWND Handle = DeferredWindow;
    DeferredWindow = nullptr;
    DeferredCall = TDeferredMethod();
    DestroyDeferredWindow(Handle);
    return true;
}
