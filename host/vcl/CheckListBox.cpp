// TCheckListBox: an owner-drawn LISTBOX that draws each item's check box itself.
#include "CheckLst.h"

#include <algorithm>

namespace {

// With a Count of 0 every index is refused, so callers may index FChecked straight after this.
void CheckIndex(int Index, int Count)
{
    if (Index < 0 || Index >= Count)
        throw EComponentError("List index out of bounds (" + IntToStr(Index) + ")");
}

} // namespace

IMPLEMENT_CLASS(TCheckListBox, TWinControl)
PUBLISHED_PROPERTY(TCheckListBox, "Font", tkClass, &TCheckListBox::GetFont, nullptr);
PUBLISHED_PROPERTY(TCheckListBox, "ItemHeight", tkInteger, &TCheckListBox::GetItemHeight, &TCheckListBox::SetItemHeight);
PUBLISHED_PROPERTY(TCheckListBox, "Items", tkClass, &TCheckListBox::GetItems, nullptr);
PUBLISHED_PROPERTY(TCheckListBox, "ParentFont", tkBoolean, &TCheckListBox::GetParentFont, &TCheckListBox::SetParentFont);
PUBLISHED_PROPERTY(TCheckListBox, "TabOrder", tkInteger, &TCheckListBox::GetTabOrder, &TCheckListBox::SetTabOrder);
PUBLISHED_PROPERTY(TCheckListBox, "TabStop", tkBoolean, &TCheckListBox::GetTabStop, &TCheckListBox::SetTabStop);
PUBLISHED_EVENT(TCheckListBox, "OnClick", &TCheckListBox::OnClick);
PUBLISHED_EVENT(TCheckListBox, "OnClickCheck", &TCheckListBox::OnClickCheck);
PUBLISHED_EVENT(TCheckListBox, "OnDblClick", &TCheckListBox::OnDblClick);
PUBLISHED_EVENT(TCheckListBox, "OnKeyDown", &TCheckListBox::OnKeyDown);

TCheckListBox::TCheckListBox(TComponent* AOwner)
    : TWinControl(AOwner), FItems([this](int Inserted, int Deleted) { ItemsChanged(Inserted, Deleted); })
{
    FWidth = 121;
    FHeight = 97;
    FTabStop = true;
    FColor = clWindow;
}

void TCheckListBox::SetItems(TStrings* Value)
{
    if (Value && Value != &FItems)
        FItems.Assign(*Value);
}

// Runs after FItems has already changed, and brings FChecked into line first, as drawing the
// refilled list reads it. An insert at 1 turns checks 1,0,1 into 1,0,0,1, and a delete at 0 then
// gives 0,0,1, so each check stays with its item. With both arguments -1 and the count unchanged
// (a replaced text) the checks stay as they are.
void TCheckListBox::ItemsChanged(int Inserted, int Deleted)
{
    if (Inserted >= 0)
        FChecked.insert(FChecked.begin() + Inserted, false);
    else if (Deleted >= 0)
        FChecked.erase(FChecked.begin() + Deleted);
    FChecked.resize(static_cast<size_t>(FItems.Count()), false);
    if (Inserted < 0 && Deleted < 0 && FItems.Count() == 0)
        FChecked.clear();
    if (!HandleAllocated())
        return;
    // Read before the reset, which loses the window's selection. Setting it again sends no
    // LBN_SELCHANGE, so a rebuild does not run Click.
    const int Index = GetItemIndex();
    SendMessageA(FHandle, LB_RESETCONTENT, 0, 0);
    for (int I = 0; I < FItems.Count(); ++I)
        SendMessageA(FHandle, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(FItems.Get(I).c_str()));
    SendMessageA(FHandle, LB_SETCURSEL, Index < FItems.Count() ? Index : -1, 0);
}

bool TCheckListBox::GetChecked(int Index) const
{
    CheckIndex(Index, FItems.Count());
    return FChecked[static_cast<size_t>(Index)];
}

void TCheckListBox::SetChecked(int Index, bool Value)
{
    CheckIndex(Index, FItems.Count());
    FChecked[static_cast<size_t>(Index)] = Value;
    // The repaint comes back through CN_DRAWITEM, where DrawItem reads the new flag. OnClickCheck
    // is left to Toggle, so setting a check from code does not run it.
    if (HandleAllocated()) {
        RECT R = ItemRect(Index);
        InvalidateRect(FHandle, &R, TRUE);
    }
}

int TCheckListBox::GetItemIndex() const
{
    if (!HandleAllocated())
        return FItemIndex;
    const LRESULT I = SendMessageA(FHandle, LB_GETCURSEL, 0, 0);
    return I == LB_ERR ? -1 : static_cast<int>(I);
}

void TCheckListBox::SetItemIndex(int Value)
{
    if (Value < -1 || Value >= FItems.Count())
        Value = -1;
    FItemIndex = Value;
    if (HandleAllocated())
        SendMessageA(FHandle, LB_SETCURSEL, Value, 0);
}

RECT TCheckListBox::ItemRect(int Index) const
{
    RECT R{};
    if (HandleAllocated())
        SendMessageA(FHandle, LB_GETITEMRECT, Index, reinterpret_cast<LPARAM>(&R));
    return R;
}

// Indexes out of range are ignored here, because Space with nothing selected passes -1 and
// GetChecked would raise. The event runs last, so its handler reads the new check.
void TCheckListBox::Toggle(int Index)
{
    if (Index < 0 || Index >= FItems.Count())
        return;
    SetChecked(Index, !GetChecked(Index));
    OnClickCheck(this);
}

void TCheckListBox::CreateParams(TCreateParams& Params)
{
    TWinControl::CreateParams(Params);
    Params.WinClassName = "LISTBOX";
    // LBS_OWNERDRAWFIXED makes the list ask for each item to be drawn, LBS_NOTIFY makes it report
    // selection changes, and as LBS_SORT is not added here the strings stay in the order of FItems
    // and FChecked.
    Params.Style |= LBS_NOTIFY | LBS_HASSTRINGS | LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT | WS_VSCROLL;
    Params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TCheckListBox::CreateWnd()
{
    TWinControl::CreateWnd();
    SendMessageA(FHandle, LB_SETITEMHEIGHT, 0, FItemHeight);
    for (int I = 0; I < FItems.Count(); ++I)
        SendMessageA(FHandle, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(FItems.Get(I).c_str()));
    // The selection can be set only once the strings are in; FItemIndex holds what DestroyWnd
    // saved or SetItemIndex stored.
    SendMessageA(FHandle, LB_SETCURSEL, FItemIndex, 0);
}

void TCheckListBox::DestroyWnd()
{
    // Taken while the window can still answer; once it is gone GetItemIndex would only return the
    // old field.
    FItemIndex = GetItemIndex();
    TWinControl::DestroyWnd();
}

void TCheckListBox::DrawItem(const DRAWITEMSTRUCT& Item)
{
    // Windows may ask with itemID -1 to draw the focus of an empty list, and that must not index
    // FChecked.
    if (static_cast<int>(Item.itemID) < 0 || static_cast<int>(Item.itemID) >= FItems.Count())
        return;
    HDC DC = Item.hDC;
    RECT R = Item.rcItem;
    const bool Selected = (Item.itemState & ODS_SELECTED) != 0;
    FillRect(DC, &R, GetSysColorBrush(Selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    // For an item 16 pixels high the box is min(13, 14) = 13, set 1 pixel down. With R.left at 0
    // it spans x from 2 to 15, inside the 16 pixels that WM_LBUTTONDOWN accepts, and the text
    // starts at 19.
    const int Box = std::min<int>(13, R.bottom - R.top - 2);
    RECT BoxRect{R.left + 2, R.top + (R.bottom - R.top - Box) / 2, 0, 0};
    BoxRect.right = BoxRect.left + Box;
    BoxRect.bottom = BoxRect.top + Box;
    DrawFrameControl(DC, &BoxRect, DFC_BUTTON,
                     DFCS_BUTTONCHECK | DFCS_FLAT | (FChecked[Item.itemID] ? DFCS_CHECKED : 0));
    HGDIOBJ Old = SelectObject(DC, GetFont()->GetHandle());
    SetBkMode(DC, TRANSPARENT);
    SetTextColor(DC, GetSysColor(Selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    RECT Text{BoxRect.right + 4, R.top, R.right, R.bottom};
    const AnsiString S = FItems.Get(static_cast<int>(Item.itemID));
    DrawTextA(DC, S.c_str(), static_cast<int>(S.size()), &Text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    SelectObject(DC, Old);
    if (Item.itemState & ODS_FOCUS)
        DrawFocusRect(DC, &R);
}

void TCheckListBox::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
    case CN_DRAWITEM:
        DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(Message.LParam));
        Message.Result = TRUE;
        return;
    case CN_COMMAND:
        Message.Result = 0;
        if (HIWORD(Message.WParam) == LBN_SELCHANGE)
            Click();
        return;
    case WM_LBUTTONDOWN: {
        const int X = static_cast<short>(LOWORD(Message.LParam)), Y = static_cast<short>(HIWORD(Message.LParam));
        // The item is looked up before the inherited handler, which may scroll the list or run
        // handlers that change it. The toggle follows once that handling is over.
        const LRESULT Hit = SendMessageA(FHandle, LB_ITEMFROMPOINT, 0, MAKELPARAM(X, Y));
        TWinControl::WndProc(Message);
        // A click on the box itself (its left 16 pixels) turns it.
        if (HIWORD(Hit) == 0 && X < 16)
            Toggle(LOWORD(Hit));
        return;
    }
    case WM_KEYDOWN:
        if (Message.WParam == VK_SPACE) {
            Toggle(GetItemIndex());
            Message.Result = 0;
            return;
        }
        break;
    case WM_CHAR:
        // Pressing Space also yields a WM_CHAR, which the list box would take as a search for an
        // item starting with a blank.
        if (Message.WParam == ' ') {
            Message.Result = 0;
            return;
        }
        break;
    default:
        break;
    }
    TWinControl::WndProc(Message);
}
