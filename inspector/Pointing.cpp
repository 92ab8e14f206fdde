#include "Pointing.h"

#include "HighlightFrame.h"

namespace {

bool OfThisProcess(HWND Window)
{
    DWORD Process = 0;
    GetWindowThreadProcessId(Window, &Process);
    return Process == GetCurrentProcessId();
}

bool IsClass(HWND Window, const char* Name)
{
    char Buffer[64] = {};
    GetClassNameA(Window, Buffer, sizeof(Buffer));
    return lstrcmpiA(Buffer, Name) == 0;
}

// The top-level window of this process at the point, top of the z-order first.
// WindowFromPoint is not asked: it leaves out disabled windows, and while a dialog
// runs modally every other window of the IDE is disabled.
HWND TopLevelAt(POINT Screen)
{
    for (HWND W = GetTopWindow(nullptr); W; W = GetWindow(W, GW_HWNDNEXT)) {
        if (!IsWindowVisible(W) || !OfThisProcess(W) || IsClass(W, THighlightFrame::WindowClassName))
            continue;
        if (GetWindowLongA(W, GWL_EXSTYLE) & WS_EX_TRANSPARENT)
            continue;
        RECT R;
        if (GetWindowRect(W, &R) && PtInRect(&R, Screen))
            return W;
    }
    return nullptr;
}

// The deepest visible child window of Top at the point, disabled ones included.
HWND DeepestWindowAt(HWND Top, POINT Screen)
{
    HWND H = Top;
    for (;;) {
        POINT Client = Screen;
        ScreenToClient(H, &Client);
        HWND Child = ChildWindowFromPointEx(H, Client, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
        if (!Child || Child == H)
            return H;
        H = Child;
    }
}

TMenuItem* FindItemWithHandle(TComponent* C, HMENU Menu, bool& MenuBar)
{
    if (auto* Item = dynamic_cast<TMenuItem*>(C)) {
        if (Item->GetHandle() == Menu)
            return Item;
    } else if (auto* M = dynamic_cast<TMenu*>(C)) {
        if (M->HandleAllocated() && M->GetHandle() == Menu) {
            MenuBar = true;
            return M->GetItems();
        }
    }
    for (int I = 0; I < C->ComponentCount(); ++I)
        if (TMenuItem* Found = FindItemWithHandle(C->GetComponent(I), Menu, MenuBar))
            return Found;
    return nullptr;
}

} // namespace

TMenuItem* MenuItemAt(HMENU Menu, int Position)
{
    if (!Menu || Position < 0 || !GetPathRoot())
        return nullptr;
    bool MenuBar = false;
    TMenuItem* Parent = FindItemWithHandle(GetPathRoot(), Menu, MenuBar);
    if (!Parent)
        return nullptr;
    int Shown = 0;
    for (int I = 0; I < Parent->Count(); ++I) {
        TMenuItem* Item = Parent->GetItem(I);
        if (!Item->GetVisible())
            continue;
        if (Shown++ == Position)
            return Item;
    }
    return nullptr;
}

TComponent* ComponentAtPoint(POINT Screen)
{
    HWND Top = TopLevelAt(Screen);
    if (!Top)
        return nullptr;
    if (IsClass(Top, "#32768")) {
        // An open popup menu: its item under the point.
        auto Menu = reinterpret_cast<HMENU>(SendMessageA(Top, MN_GETHMENU, 0, 0));
        return MenuItemAt(Menu, MenuItemFromPoint(nullptr, Menu, Screen));
    }
    TControl* Control = nullptr;
    for (HWND W = DeepestWindowAt(Top, Screen); W && !Control; W = GetAncestor(W, GA_PARENT))
        Control = TControl::FindControl(W);
    auto* Holder = dynamic_cast<TWinControl*>(Control);
    if (!Holder)
        return Control;
    // A child without a window of its own that takes the mouse, the topmost first.
    POINT Client = Screen;
    ScreenToClient(Holder->GetHandle(), &Client);
    for (int I = Holder->ControlCount() - 1; I >= 0; --I) {
        TControl* Child = Holder->GetControl(I);
        if (dynamic_cast<TWinControl*>(Child) || !Child->GetVisible())
            continue;
        const RECT Bounds{Child->GetLeft(), Child->GetTop(), Child->GetLeft() + Child->GetWidth(),
                          Child->GetTop() + Child->GetHeight()};
        if (PtInRect(&Bounds, Client))
            return Child;
    }
    return Control;
}
