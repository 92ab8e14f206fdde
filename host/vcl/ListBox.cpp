// TListBox and its items, on the LISTBOX window class.
#include "StdCtrls.h"

namespace {

void CheckItemIndex(int Index, int Count)
{
    if (Index < 0 || Index >= Count)
        throw EComponentError("List index out of bounds (" + IntToStr(Index) + ")");
}

// Where LBS_SORT would put S among the items of L: LISTBOX sorts without regard to case.
int SortedPosition(const TStringList& L, const AnsiString& S)
{
    // L must already be in order. The scan passes equal keys, so a duplicate lands after those
    // present: "PEAR" added to "apple", "Pear" gets position 2.
    const AnsiString Key = AnsiLowerCase(S);
    int I = 0;
    while (I < L.Count() && AnsiLowerCase(L.Get(I)) <= Key)
        ++I;
    return I;
}

} // namespace

// ---- TListBoxStrings ----

IMPLEMENT_CLASS(TListBoxStrings, TStrings)

int TListBoxStrings::Count() const
{
    // The items live in one of two places: in FSaved while there is no window, and in the list box
    // itself once there is one. The methods here choose by HandleAllocated; CreateWnd and
    // DestroyWnd move the items across.
    if (!FListBox.HandleAllocated())
        return FSaved.Count();
    return static_cast<int>(SendMessageA(FListBox.GetHandle(), LB_GETCOUNT, 0, 0));
}

AnsiString TListBoxStrings::Get(int Index) const
{
    if (!FListBox.HandleAllocated())
        return FSaved.Get(Index);
    HWND H = FListBox.GetHandle();
    LRESULT Length = SendMessageA(H, LB_GETTEXTLEN, Index, 0);
    // A count of -1 makes the check fail for any Index, so this call throws and the length below
    // is valid.
    if (Length == LB_ERR)
        CheckItemIndex(Index, -1);
    // LB_GETTEXTLEN does not count the closing null that LB_GETTEXT writes, hence the extra byte;
    // the resize cuts it off again.
    AnsiString S(static_cast<size_t>(Length) + 1, '\0');
    LRESULT Got = SendMessageA(H, LB_GETTEXT, Index, reinterpret_cast<LPARAM>(&S[0]));
    S.resize(Got == LB_ERR ? 0 : static_cast<size_t>(Got));
    return S;
}

void TListBoxStrings::Put(int Index, const AnsiString& S)
{
    CheckItemIndex(Index, Count());
    // Read before the Delete, which clears the selection when it removes the selected item.
    const int Selected = FListBox.GetItemIndex();
    Delete(Index);
    Insert(Index, S);
    if (Selected == Index)
        FListBox.SetItemIndex(Index);
}

void TListBoxStrings::Insert(int Index, const AnsiString& S)
{
    // Index may equal Count(), which appends.
    if (Index < 0 || Index > Count())
        throw EComponentError("List index out of bounds (" + IntToStr(Index) + ")");
    // LB_INSERTSTRING puts the text where it is told, even with LBS_SORT, and would break the
    // order; Add finds the right place instead.
    if (FListBox.GetSorted())
        throw EComponentError("Operation not allowed on sorted string list");
    if (!FListBox.HandleAllocated()) {
        FSaved.Insert(Index, S);
        return;
    }
    // Both LB_ERR and LB_ERRSPACE are negative.
    if (SendMessageA(FListBox.GetHandle(), LB_INSERTSTRING, Index, reinterpret_cast<LPARAM>(S.c_str())) < 0)
        throw EComponentError("The list box cannot take more items");
}

// Returns the position the item got, which in a sorted list need not be the last. With a window,
// LB_ADDSTRING does the sorting through LBS_SORT; without one, SortedPosition stands in for it.
int TListBoxStrings::Add(const AnsiString& S)
{
    if (!FListBox.HandleAllocated()) {
        int I = FListBox.GetSorted() ? SortedPosition(FSaved, S) : FSaved.Count();
        FSaved.Insert(I, S);
        return I;
    }
    LRESULT I = SendMessageA(FListBox.GetHandle(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(S.c_str()));
    if (I < 0)
        throw EComponentError("The list box cannot take more items");
    return static_cast<int>(I);
}

void TListBoxStrings::Delete(int Index)
{
    CheckItemIndex(Index, Count());
    if (!FListBox.HandleAllocated()) {
        FSaved.Delete(Index);
        // Keeps the selection on the same item: with FItemIndex 3, deleting item 1 makes it 2, and
        // deleting item 3 makes it -1. With a window, GetItemIndex asks the list box instead.
        if (FListBox.FItemIndex == Index)
            FListBox.FItemIndex = -1;
        else if (FListBox.FItemIndex > Index)
            --FListBox.FItemIndex;
        return;
    }
    SendMessageA(FListBox.GetHandle(), LB_DELETESTRING, Index, 0);
}

void TListBoxStrings::Clear()
{
    FListBox.FItemIndex = -1;
    if (!FListBox.HandleAllocated()) {
        FSaved.Clear();
        return;
    }
    SendMessageA(FListBox.GetHandle(), LB_RESETCONTENT, 0, 0);
}

// Stops the list box from redrawing during a run of changes. Turning redraw on again does not show
// what changed meanwhile, so the whole window, frame and scroll bar included, is invalidated.
// Without a window there is nothing to hold back.
void TListBoxStrings::SetUpdateState(bool Updating)
{
    if (!FListBox.HandleAllocated())
        return;
    HWND Handle = FListBox.GetHandle();
    SendMessageA(Handle, WM_SETREDRAW, Updating ? FALSE : TRUE, 0);
    if (!Updating)
        RedrawWindow(Handle, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
}

// ---- TListBox ----

IMPLEMENT_CLASS(TListBox, TWinControl)
PUBLISHED_INT_IDENT_PROPERTY(TListBox, "Color", &TListBox::GetColor, &TListBox::SetColor, IdentToColor,
                             ColorToIdent);
PUBLISHED_PROPERTY(TListBox, "Font", tkClass, &TListBox::GetFont, nullptr);
PUBLISHED_PROPERTY(TListBox, "IntegralHeight", tkBoolean, &TListBox::GetIntegralHeight,
                   &TListBox::SetIntegralHeight);
PUBLISHED_PROPERTY(TListBox, "ItemHeight", tkInteger, &TListBox::GetItemHeight, &TListBox::SetItemHeight);
// There is no setter here: the list belongs to the control and is filled in place.
PUBLISHED_PROPERTY(TListBox, "Items", tkClass, &TListBox::GetItems, nullptr);
PUBLISHED_PROPERTY(TListBox, "ParentColor", tkBoolean, &TListBox::GetParentColor, &TListBox::SetParentColor);
PUBLISHED_PROPERTY(TListBox, "ParentFont", tkBoolean, &TListBox::GetParentFont, &TListBox::SetParentFont);
PUBLISHED_PROPERTY(TListBox, "Sorted", tkBoolean, &TListBox::GetSorted, &TListBox::SetSorted);
PUBLISHED_PROPERTY(TListBox, "TabOrder", tkInteger, &TListBox::GetTabOrder, &TListBox::SetTabOrder);
PUBLISHED_PROPERTY(TListBox, "TabWidth", tkInteger, &TListBox::GetTabWidth, &TListBox::SetTabWidth);
PUBLISHED_PROPERTY(TListBox, "TabStop", tkBoolean, &TListBox::GetTabStop, &TListBox::SetTabStop);
PUBLISHED_EVENT(TListBox, "OnClick", &TListBox::OnClick);
PUBLISHED_EVENT(TListBox, "OnDblClick", &TListBox::OnDblClick);
PUBLISHED_EVENT(TListBox, "OnEnter", &TListBox::OnEnter);
PUBLISHED_EVENT(TListBox, "OnExit", &TListBox::OnExit);
PUBLISHED_EVENT(TListBox, "OnKeyDown", &TListBox::OnKeyDown);
PUBLISHED_EVENT(TListBox, "OnKeyPress", &TListBox::OnKeyPress);
PUBLISHED_EVENT(TListBox, "OnKeyUp", &TListBox::OnKeyUp);

TListBox::TListBox(TComponent* AOwner) : TWinControl(AOwner)
{
    FWidth = 121;
    FHeight = 97;
    FTabStop = true;
    FColor = clWindow;
}

void TListBox::SetItems(TStrings* Value)
{
    // Null, or the control's own list, changes nothing.
    if (Value && Value != &FItems)
        FItems.Assign(*Value);
}

// FItemIndex counts only while there is no window. Once there is one, the user's clicks move the
// selection without updating the field, so the list box is asked.
int TListBox::GetItemIndex() const
{
    if (!HandleAllocated())
        return FItemIndex;
    LRESULT I = SendMessageA(FHandle, LB_GETCURSEL, 0, 0);
    return I == LB_ERR ? -1 : static_cast<int>(I);
}

void TListBox::SetItemIndex(int Value)
{
    // An index out of range means no selection: with three items, 3 becomes -1, and LB_SETCURSEL
    // with -1 clears the selection. The message sends no LBN_SELCHANGE, so setting the index from
    // code does not call Click.
    if (Value < -1 || Value >= FItems.Count())
        Value = -1;
    FItemIndex = Value;
    if (HandleAllocated())
        SendMessageA(FHandle, LB_SETCURSEL, Value, 0);
}

void TListBox::SetItemHeight(int Value)
{
    if (Value <= 0 || FItemHeight == Value)
        return;
    // Kept in the field as well, because CreateWnd applies it to each new window.
    FItemHeight = Value;
    if (HandleAllocated()) {
        SendMessageA(FHandle, LB_SETITEMHEIGHT, 0, Value);
        Invalidate();
    }
}

void TListBox::SetSorted(bool Value)
{
    if (FSorted == Value)
        return;
    FSorted = Value;
    // Without a window the saved items are sorted here, by inserting them one at a time into the
    // emptied list. With one, LBS_SORT orders them as CreateWnd adds them to the new window.
    // Turning sorting off leaves the items in their present order.
    if (Value && !HandleAllocated()) {
        TStringList Items;
        Items.Assign(FItems.FSaved);
        FItems.FSaved.Clear();
        for (int I = 0; I < Items.Count(); ++I)
            FItems.FSaved.Insert(SortedPosition(FItems.FSaved, Items.Get(I)), Items.Get(I));
    }
    // A list box takes LBS_SORT only at creation, so an existing window has to be made again.
    RecreateWnd();
}

void TListBox::SetIntegralHeight(bool Value)
{
    if (FIntegralHeight == Value)
        return;
    FIntegralHeight = Value;
    RecreateWnd();
}

void TListBox::SetTabWidth(int Value)
{
    if (Value < 0 || FTabWidth == Value)
        return;
    FTabWidth = Value;
    RecreateWnd();
}

// X and Y are client coordinates. The answer is -1 when no item lies there or there is no window.
int TListBox::ItemAtPos(int X, int Y) const
{
    if (!HandleAllocated())
        return -1;
    LRESULT R = SendMessageA(FHandle, LB_ITEMFROMPOINT, 0, MAKELPARAM(X, Y));
    // The high word says the point lies outside every item.
    if (HIWORD(R) != 0)
        return -1;
    return LOWORD(R);
}

RECT TListBox::ItemRect(int Index) const
{
    // Stays all zeros when there is no window.
    RECT R{};
    if (HandleAllocated())
        SendMessageA(FHandle, LB_GETITEMRECT, Index, reinterpret_cast<LPARAM>(&R));
    return R;
}

void TListBox::CreateParams(TCreateParams& Params)
{
    TWinControl::CreateParams(Params);
    Params.WinClassName = "LISTBOX";
    // Without LBS_NOTIFY the list box would not report LBN_SELCHANGE, and WndProc could not call
    // Click.
    Params.Style |= LBS_NOTIFY | LBS_HASSTRINGS | WS_VSCROLL;
    if (FSorted)
        Params.Style |= LBS_SORT;
    // The style is the reverse of the property: by default Windows shrinks a list box to show
    // whole items only.
    if (!FIntegralHeight)
        Params.Style |= LBS_NOINTEGRALHEIGHT;
    if (FTabWidth > 0)
        Params.Style |= LBS_USETABSTOPS;
    Params.ExStyle |= WS_EX_CLIENTEDGE;
}

// Runs in a fixed order: the window, its measures, the items, and last the selection, which needs
// the items to be there.
void TListBox::CreateWnd()
{
    TWinControl::CreateWnd();
    SendMessageA(FHandle, LB_SETITEMHEIGHT, 0, FItemHeight);
    // A single tab stop is repeated at the same distance: 32 gives stops at 32, 64, 96 and so on,
    // in dialog units, not pixels.
    if (FTabWidth > 0)
        SendMessageA(FHandle, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&FTabWidth));
    for (int I = 0; I < FItems.FSaved.Count(); ++I)
        SendMessageA(FHandle, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(FItems.FSaved.Get(I).c_str()));
    // The window holds the items from here on; a copy left behind would be out of date after the
    // next change.
    FItems.FSaved.Clear();
    SendMessageA(FHandle, LB_SETCURSEL, FItemIndex, 0);
}

void TListBox::DestroyWnd()
{
    // The items move back into the control before the window goes.
    TStringList Saved;
    const int N = FItems.Count();
    for (int I = 0; I < N; ++I)
        Saved.Add(FItems.Get(I));
    // Like the items, the selection must be read while the window still exists; CreateWnd sets it
    // again.
    FItemIndex = GetItemIndex();
    TWinControl::DestroyWnd();
    FItems.FSaved.Assign(Saved);
}

void TListBox::WndProc(TMessage& Message)
{
    // The list box's notifications end here, whatever their code, and do not reach the base class;
    // only a change of selection made by the user has an effect.
    if (Message.Msg == CN_COMMAND) {
        Message.Result = 0;
        // A double click reaches OnDblClick through WM_LBUTTONDBLCLK, as on any control.
        if (HIWORD(Message.WParam) == LBN_SELCHANGE)
            Click();
        return;
    }
    TWinControl::WndProc(Message);
}
