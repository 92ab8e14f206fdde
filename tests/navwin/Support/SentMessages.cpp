/*
 * Records the messages sent to a window, using a hook on the thread that creates the recorder. The
 * hook procedure is static, so it reaches the live recorders through Current and their FPrevious
 * links. Recorders must be destroyed in reverse order of creation, because the destructor makes
 * FPrevious the head again.
 */
#include "SentMessages.h"

#include <algorithm>

TSentMessages* TSentMessages::Current = nullptr;

TSentMessages::TSentMessages(HWND Window) : FWindow(Window)
{
    FPrevious = Current;
    Current = this;
    FHook = SetWindowsHookExA(WH_CALLWNDPROC, Proc, nullptr, GetCurrentThreadId());
}

TSentMessages::~TSentMessages()
{
    if (FHook)
        UnhookWindowsHookEx(FHook);
    Current = FPrevious;
}

int TSentMessages::Count(UINT Message) const
{
    return static_cast<int>(std::count(FMessages.begin(), FMessages.end(), Message));
}

bool TSentMessages::AnyPosted() const
{
    MSG Msg;
    return PeekMessageA(&Msg, FWindow, 0, 0, PM_NOREMOVE) != 0;
}

LRESULT CALLBACK TSentMessages::Proc(int Code, WPARAM wParam, LPARAM lParam)
{
    if (Code == HC_ACTION) {
        const auto* Sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
        for (TSentMessages* Log = Current; Log; Log = Log->FPrevious)
            if (Sent->hwnd == Log->FWindow)
                Log->FMessages.push_back(Sent->message);
    }
    return CallNextHookEx(nullptr, Code, wParam, lParam);
}
