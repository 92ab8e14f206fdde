/*
 * Two hooks on the calling thread work as a pair: ShowHook notices a script window about to be
 * shown and posts a private message to it, and PostedHook catches that message as it leaves the
 * queue and calls MoveBesideDialog, which gets the positions from PlaceBeside.
 * SetMoveScriptWindows installs and removes the hooks, so it has to run on the thread that owns
 * the windows. GOn is the switch both hooks read.
 */
#include "DialogMover.h"

#include "CommandLineIntf.h"
#include "Forms.h"
#include "InspectorSettings.h"

#include <algorithm>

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

// The modal form that shows now, or null.
TCustomForm* ShowingModalForm()
{
    for (int I = 0; Application && I < Application->ComponentCount(); ++I)
        if (auto* Form = dynamic_cast<TCustomForm*>(Application->GetComponent(I)))
            if (Form->IsModal() && Form->Showing())
                return Form;
    return nullptr;
}

bool IsScriptWindow(TControl* C)
{
    return C && AnsiString(C->ClassName()) == "TScriptForm";
}

void MoveBesideDialog(HWND Window)
{
    auto* Script = dynamic_cast<TCustomForm*>(TControl::FindControl(Window));
    TCustomForm* Dialog = ShowingModalForm();
    // Checked again here because the window may have been hidden, or the dialog closed, while the
    // message waited in the queue.
    if (!IsScriptWindow(Script) || !Dialog || Dialog == Script || UnattendedRun() || !IsWindowVisible(Window))
        return;
    // Windows that do not overlap, or only touch at an edge, stay where they are.
    RECT S, D, Overlap;
    if (!GetWindowRect(Window, &S) || !GetWindowRect(Dialog->GetHandle(), &D) || !IntersectRect(&Overlap, &S, &D))
        return;
    // Starts as the whole screen, so Work is usable even if the call below fails.
    RECT Work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &Work, 0);
    const RECT Before = D;
    const POINT P = PlaceBeside(D, {S.right - S.left, S.bottom - S.top}, Work);
    // PlaceBeside only ever shifts the dialog sideways, so comparing the left edges is enough.
    if (D.left != Before.left)
        Dialog->SetBounds(D.left, D.top, Dialog->GetWidth(), Dialog->GetHeight());
    Script->SetBounds(P.x, P.y, Script->GetWidth(), Script->GetHeight());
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

POINT PlaceBeside(RECT& Dialog, SIZE Size, const RECT& Work)
{
    // The top limit is applied last, so a window taller than Work keeps its top edge visible.
    auto ClampY = [&](LONG Y) { return std::max(Work.top, std::min<LONG>(Y, Work.bottom - Size.cy)); };
    auto ClampX = [&](LONG X) { return std::max(Work.left, std::min<LONG>(X, Work.right - Size.cx)); };
    const LONG DialogWidth = Dialog.right - Dialog.left;
    if (Dialog.right + Size.cx <= Work.right)
        return {Dialog.right, ClampY(Dialog.top)};
    if (Dialog.left - Size.cx >= Work.left)
        return {Dialog.left - Size.cx, ClampY(Dialog.top)};
    // With Work 0 to 1000, a dialog at 300 to 700 and a window 500 wide, neither side has room,
    // but 400 + 500 fits: the dialog moves to 100 to 500 and the window takes 500 to 1000.
    if (DialogWidth + Size.cx <= Work.right - Work.left) {
        // Side by side at the edge of the side with more room, the dialog moved along.
        if (Work.right - Dialog.right >= Dialog.left - Work.left) {
            Dialog.left = Work.right - Size.cx - DialogWidth;
            Dialog.right = Dialog.left + DialogWidth;
            return {Dialog.right, ClampY(Dialog.top)};
        }
        Dialog.left = Work.left + Size.cx;
        Dialog.right = Dialog.left + DialogWidth;
        return {Work.left, ClampY(Dialog.top)};
    }
    if (Dialog.bottom + Size.cy <= Work.bottom)
        return {ClampX(Dialog.left), Dialog.bottom};
    if (Dialog.top - Size.cy >= Work.top)
        return {ClampX(Dialog.left), Dialog.top - Size.cy};
    const LONG MidX = (Dialog.left + Dialog.right) / 2, MidY = (Dialog.top + Dialog.bottom) / 2;
    return {MidX - Work.left > Work.right - MidX ? Work.left : Work.right - Size.cx,
            MidY - Work.top > Work.bottom - MidY ? Work.top : Work.bottom - Size.cy};
}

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
