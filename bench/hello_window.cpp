// The floor of the IDE's start: a plain Win32 program that shows one captioned
// window, lets it paint, and exits. scripts/bench.sh times it beside the IDE's
// start to its script window, in the same prefix.
#include <windows.h>

int main()
{
    WNDCLASSEXA Class{};
    Class.cbSize = sizeof Class;
    Class.lpfnWndProc = DefWindowProcA;
    Class.hInstance = GetModuleHandleA(nullptr);
    Class.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    Class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    Class.lpszClassName = "BenchHelloWindow";
    if (!RegisterClassExA(&Class))
        return 1;
    HWND Window = CreateWindowExA(0, Class.lpszClassName, "Hello", WS_OVERLAPPEDWINDOW, 100, 100, 400, 300,
                                  nullptr, nullptr, Class.hInstance, nullptr);
    if (!Window)
        return 1;
    ShowWindow(Window, SW_SHOW);
    UpdateWindow(Window);
    MSG Msg;
    while (PeekMessageA(&Msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&Msg);
        DispatchMessageA(&Msg);
    }
    DestroyWindow(Window);
    return 0;
}
