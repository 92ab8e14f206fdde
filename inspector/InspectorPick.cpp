// Pointing at a control: the finder's drag and drop, the highlight, and the
// menu-pick mode with its hook, which takes the next menu choice as a selection.
#include "QuorvelInspector.h"

#include "InspectorParts.h"
#include "Pointing.h"
#include "Quorvel_nav.h"

void TQuorvelInspector::FinderStartDrag(TObject*)
{
    SetStatus("Release the mouse over the control to inspect.");
}

void TQuorvelInspector::FinderDragOver(TObject*, POINT Screen)
{
    // The frame follows the pointer, so a person sees what a release would pick.
    RECT R;
    TControl* Marked = nullptr;
    TComponent* C = ComponentAtPoint(Screen);
    if (C && ScreenRectOf(C, R, Marked))
        FFrame.Flash(R);
    else
        FFrame.Hide();
}

void TQuorvelInspector::FinderDrop(TObject*, POINT Screen)
{
    SelectAt(Screen);
}

void TQuorvelInspector::bHighlightClick(TObject*)
{
    Flash();
}

void TQuorvelInspector::bPickMenuClick(TObject*)
{
    if (FPickingMenu)
        EndMenuPick();
    else
        StartMenuPick();
}

void TQuorvelInspector::StartMenuPick()
{
    if (FPickingMenu)
        return;
    FMenuHook = SetWindowsHookExA(WH_MSGFILTER, &TQuorvelInspector::MenuFilter, nullptr, GetCurrentThreadId());
    if (!FMenuHook) {
        SetStatus("Menu picking is not available.");
        return;
    }
    // A shortcut (Ctrl+O) picks its item as a click on it would.
    FKeyHook = SetWindowsHookExA(WH_GETMESSAGE, &TQuorvelInspector::PickKeyFilter, nullptr, GetCurrentThreadId());
    FPickingMenu = true;
    bPickMenu->SetCaption("Stop Picking");
    SetStatus("Open a menu and pick an item: it is selected here, not run.");
}

void TQuorvelInspector::EndMenuPick()
{
    if (FMenuHook)
        UnhookWindowsHookEx(FMenuHook);
    FMenuHook = nullptr;
    if (FKeyHook)
        UnhookWindowsHookEx(FKeyHook);
    FKeyHook = nullptr;
    if (!FPickingMenu)
        return;
    FPickingMenu = false;
    if (bPickMenu && !IsDestroying())
        bPickMenu->SetCaption("Pick Menu Item");
}

void TQuorvelInspector::MenuPicked(TMenuItem* Item)
{
    EndMenuPick();
    EndMenu();
    Select(Item);
    SetStatus("Picked " + LabelIn(Item) + " (not run).");
}

namespace {

// The highlighted item of the frontmost open popup menu, or null.
TMenuItem* HighlightedMenuItem()
{
    for (HWND W = GetTopWindow(nullptr); W; W = GetWindow(W, GW_HWNDNEXT)) {
        char Class[16] = {};
        GetClassNameA(W, Class, sizeof(Class));
        if (!IsWindowVisible(W) || lstrcmpA(Class, "#32768") != 0)
            continue;
        auto Menu = reinterpret_cast<HMENU>(SendMessageA(W, MN_GETHMENU, 0, 0));
        for (int I = 0; I < GetMenuItemCount(Menu); ++I)
            if (GetMenuState(Menu, static_cast<UINT>(I), MF_BYPOSITION) & MF_HILITE)
                return MenuItemAt(Menu, I);
        return nullptr;
    }
    return nullptr;
}

} // namespace

LRESULT CALLBACK TQuorvelInspector::PickKeyFilter(int Code, WPARAM wParam, LPARAM lParam)
{
    TQuorvelInspector* Self = FInstance;
    auto* Msg = reinterpret_cast<MSG*>(lParam);
    if (Code == HC_ACTION && wParam == PM_REMOVE && Self && Self->FPickingMenu && Msg &&
        (Msg->message == WM_KEYDOWN || Msg->message == WM_SYSKEYDOWN)) {
        // The form whose menu the key would reach: the one the focused control is on.
        TControl* Control = TControl::FindControl(Msg->hwnd);
        TCustomForm* Form = Control ? GetParentForm(Control) : nullptr;
        const TShortCut ShortCut =
            ShortCutOfKey(static_cast<Word>(Msg->wParam), KeyDataToShiftState(Msg->lParam));
        TMenuItem* Item = Form && Form != Self && Form->GetMenu() && ShortCut
                              ? Form->GetMenu()->GetItems()->FindByShortCut(ShortCut)
                              : nullptr;
        if (Item) {
            // Taken here: the form never sees the key, so the item does not run.
            Msg->message = WM_NULL;
            Self->MenuPicked(Item);
        }
    }
    return CallNextHookEx(nullptr, Code, wParam, lParam);
}

LRESULT CALLBACK TQuorvelInspector::MenuFilter(int Code, WPARAM wParam, LPARAM lParam)
{
    TQuorvelInspector* Self = FInstance;
    auto* Msg = reinterpret_cast<MSG*>(lParam);
    if (Code == MSGF_MENU && Self && Self->FPickingMenu && Msg) {
        TMenuItem* Picked = nullptr;
        bool Swallow = false;
        if (Msg->message == WM_LBUTTONUP || Msg->message == WM_LBUTTONDOWN) {
            auto* Item = dynamic_cast<TMenuItem*>(ComponentAtPoint(Msg->pt));
            // An item that opens a submenu opens it; any other (a separator too) is picked.
            if (Item && Item->Count() == 0) {
                Swallow = true;
                if (Msg->message == WM_LBUTTONUP)
                    Picked = Item;
            }
        } else if (Msg->message == WM_KEYDOWN && Msg->wParam == VK_RETURN) {
            Picked = HighlightedMenuItem();
            Swallow = Picked != nullptr;
        } else if (Msg->message == WM_CHAR) {
            Swallow = true; // an item's accelerator letter would run it
        }
        if (Picked)
            Self->MenuPicked(Picked);
        if (Swallow)
            return 1;
    }
    return CallNextHookEx(nullptr, Code, wParam, lParam);
}
