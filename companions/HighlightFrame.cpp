#include "HighlightFrame.h"

const char* const THighlightFrame::WindowClassName = "QuorvelHighlightFrame";

namespace {

constexpr UINT_PTR kHideTimer = 1;
constexpr COLORREF kFrameColour = RGB(255, 0, 0);

HINSTANCE ThisModule()
{
    HMODULE Module = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&ThisModule), &Module);
    return Module;
}

bool RegisterFrameClass(WNDPROC Procedure)
{
    WNDCLASSEXA Existing{};
    Existing.cbSize = sizeof(Existing);
    if (GetClassInfoExA(ThisModule(), THighlightFrame::WindowClassName, &Existing))
        return true;
    WNDCLASSEXA Class{};
    Class.cbSize = sizeof(Class);
    Class.lpfnWndProc = Procedure;
    Class.hInstance = ThisModule();
    Class.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    Class.hbrBackground = CreateSolidBrush(kFrameColour);
    Class.lpszClassName = THighlightFrame::WindowClassName;
    return RegisterClassExA(&Class) != 0;
}

} // namespace

THighlightFrame::~THighlightFrame()
{
    Hide();
}

bool THighlightFrame::Flash(const RECT& Rect, UINT DurationMs)
{
    const int T = Thickness;
    const int Width = Rect.right - Rect.left + 2 * T;
    const int Height = Rect.bottom - Rect.top + 2 * T;
    if (!FHandle) {
        if (!RegisterFrameClass(&THighlightFrame::WindowProc))
            return false;
        // Layered and transparent: the frame takes no mouse input, so pointing at
        // the control under it still finds the control.
        FHandle = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT | WS_EX_LAYERED |
                                      WS_EX_NOACTIVATE,
                                  WindowClassName, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, ThisModule(), this);
        if (!FHandle)
            return false;
        SetLayeredWindowAttributes(FHandle, 0, 255, LWA_ALPHA);
    }
    // Only the ring is part of the window: inside it the control shows through.
    HRGN Outer = CreateRectRgn(0, 0, Width, Height);
    HRGN Inner = CreateRectRgn(T, T, Width - T, Height - T);
    CombineRgn(Outer, Outer, Inner, RGN_DIFF);
    DeleteObject(Inner);
    SetWindowRgn(FHandle, Outer, FALSE); // the window owns the region now
    SetWindowPos(FHandle, HWND_TOPMOST, Rect.left - T, Rect.top - T, Width, Height,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
    InvalidateRect(FHandle, nullptr, TRUE);
    SetTimer(FHandle, kHideTimer, DurationMs, nullptr);
    return true;
}

void THighlightFrame::Hide()
{
    if (!FHandle)
        return;
    HWND Handle = FHandle;
    FHandle = nullptr;
    DestroyWindow(Handle);
    // A class a DLL registered stays registered after the DLL is unloaded, with a
    // window procedure that is gone; the package may be unloaded once its windows are.
    UnregisterClassA(WindowClassName, ThisModule());
}

LRESULT CALLBACK THighlightFrame::WindowProc(HWND Handle, UINT Message, WPARAM wParam, LPARAM lParam)
{
    if (Message == WM_NCCREATE) {
        auto* Create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(Handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(Create->lpCreateParams));
    } else if (Message == WM_TIMER && wParam == kHideTimer) {
        KillTimer(Handle, kHideTimer);
        if (auto* Self = reinterpret_cast<THighlightFrame*>(GetWindowLongPtrA(Handle, GWLP_USERDATA)))
            Self->Hide();
        return 0;
    } else if (Message == WM_NCHITTEST) {
        return HTTRANSPARENT;
    } else if (Message == WM_MOUSEACTIVATE) {
        return MA_NOACTIVATE;
    }
    return DefWindowProcA(Handle, Message, wParam, lParam);
}
