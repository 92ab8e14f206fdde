#include "DialogMover.h"

#include "CommandLineIntf.h"
#include "Forms.h"
#include "InspectorSettings.h"
#include "ToolWindow.h"

namespace {

HHOOK GHook = nullptr;
bool GOn = false;
// Posted to the window shown, once its showing is over, to move it.
UINT MoveMessage()
{
    // A registered message number cannot collide with the WM_USER or WM_APP messages a form
    // defines for itself.
    static const UINT Message = RegisterWindowMessageA("QuorvelMoveBesideDialog");
    return Message;
}

bool IsScriptWindow(TControl* C)
{
    return C && AnsiString(C->ClassName()) == "TScriptForm";
}

void MoveBesideDialog(HWND Window)
{
    auto* Script = dynamic_cast<TCustomForm*>(TControl::FindControl(Window));
    TCustomForm* Dialog = ShowingModalForm();
    if (!IsScriptWindow(Script) || !Dialog || Dialog == Script || UnattendedRun() || !IsWindowVisible(Window))
        return;
    // The companions' placement rule; the dialog may move along to make room.
    PlaceClearOf(Window, Dialog->GetHandle(), RECT{}, true);
}

LRESULT CALLBACK ShowHook(int Code, WPARAM WParam, LPARAM LParam)
{
    if (Code == HC_ACTION && GOn) {
        const auto* Sent = reinterpret_cast<const CWPSTRUCT*>(LParam);
        if (Sent->message == WM_SHOWWINDOW && Sent->wParam && IsScriptWindow(TControl::FindControl(Sent->hwnd)))
            PostMessageA(Sent->hwnd, MoveMessage(), 0, 0);
    }
    return CallNextHookEx(nullptr, Code, WParam, LParam);
}

// The posted message reaches the window through its own procedure, which ignores
// it; a WH_GETMESSAGE hook sees it first.
LRESULT CALLBACK PostedHook(int Code, WPARAM WParam, LPARAM LParam)
{
    auto* Msg = reinterpret_cast<MSG*>(LParam);
    // PM_REMOVE limits this to the real retrieval; a peek that leaves the message queued would
    // otherwise trigger a move too.
    if (Code == HC_ACTION && WParam == PM_REMOVE && Msg->message == MoveMessage()) {
        if (GOn)
            MoveBesideDialog(Msg->hwnd);
        Msg->message = WM_NULL;
    }
    return CallNextHookEx(nullptr, Code, WParam, LParam);
}

HHOOK GPostedHook = nullptr;

} // namespace

void SetMoveScriptWindows(bool On, bool Remember)
{
    if (Remember)
        WriteMoveScriptWindows(On);
    GOn = On;
    // GHook tells whether the hooks are in, so repeating a call with the same value installs or
    // removes nothing twice.
    if (On && !GHook) {
        GHook = SetWindowsHookExA(WH_CALLWNDPROC, ShowHook, nullptr, GetCurrentThreadId());
        GPostedHook = SetWindowsHookExA(WH_GETMESSAGE, PostedHook, nullptr, GetCurrentThreadId());
    } else if (!On && GHook) {
        UnhookWindowsHookEx(GHook);
        if (GPostedHook)
            UnhookWindowsHookEx(GPostedHook);
        GHook = GPostedHook = nullptr;
    }
}

bool MoveScriptWindows()
{
    return GOn;
}

namespace {

// The hooks' code goes with this module: they go before it.
struct TUnhookAtUnload {
    // Remember is false, so unloading leaves the stored choice as it was.
    ~TUnhookAtUnload() { SetMoveScriptWindows(false, false); }
} GUnhookAtUnload;

} // namespace
