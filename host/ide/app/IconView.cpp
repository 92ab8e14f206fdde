/*
 * Keeps a list of items and draws them as a grid of fixed-size cells. ItemRect derives a cell from
 * the item's index and the column count; painting, hit testing and IconRect build on it, so a
 * click finds what is drawn there. WndProc turns mouse and key messages into SelectByUser, which
 * sets the index through SetItemIndex and then calls Click. Changes to the items or the selection
 * only invalidate the window, and the next WM_PAINT draws everything anew.
 */
#include "IconView.h"

#include <algorithm>

IMPLEMENT_CLASS(TIconView, TWinControl)
PUBLISHED_INT_IDENT_PROPERTY(TIconView, "Color", &TIconView::GetColor, &TIconView::SetColor, IdentToColor,
                             ColorToIdent);
PUBLISHED_PROPERTY(TIconView, "Font", tkClass, &TIconView::GetFont, nullptr);
PUBLISHED_PROPERTY(TIconView, "ItemIndex", tkInteger, &TIconView::GetItemIndex, &TIconView::SetItemIndex);
PUBLISHED_PROPERTY(TIconView, "ParentFont", tkBoolean, &TIconView::GetParentFont, &TIconView::SetParentFont);
PUBLISHED_PROPERTY(TIconView, "TabOrder", tkInteger, &TIconView::GetTabOrder, &TIconView::SetTabOrder);
PUBLISHED_PROPERTY(TIconView, "TabStop", tkBoolean, &TIconView::GetTabStop, &TIconView::SetTabStop);
PUBLISHED_EVENT(TIconView, "OnClick", &TIconView::OnClick);
PUBLISHED_EVENT(TIconView, "OnDblClick", &TIconView::OnDblClick);
PUBLISHED_EVENT(TIconView, "OnEnter", &TIconView::OnEnter);
PUBLISHED_EVENT(TIconView, "OnExit", &TIconView::OnExit);
PUBLISHED_EVENT(TIconView, "OnKeyDown", &TIconView::OnKeyDown);

namespace {

// One cell per item: the icon centred at the top, up to two lines of caption below.
struct TCellLayout {
    int Width;
    int Height;
    int Margin;      // between the control's edge and the first cell
    int IconSize;    // the system's large icon size the glyphs are made for
    int IconTop;     // from the cell's top to the icon
    int CaptionGap;  // between the icon and the caption
};
constexpr TCellLayout kCell = {80, 72, 4, 32, 4, 2};

} // namespace

TIconView::TIconView(TComponent* AOwner) : TWinControl(AOwner)
{
    FTabStop = true;
    FColor = clWindow;
    SetBounds(0, 0, 200, 150);
}

void TIconView::CreateParams(TCreateParams& Params)
{
    TWinControl::CreateParams(Params);
    Params.ExStyle |= WS_EX_CLIENTEDGE;
    // Without CS_DBLCLKS Windows sends no WM_LBUTTONDBLCLK. The two redraw styles repaint the
    // whole window on a resize, as a new width can move items to other cells.
    Params.ClassStyle |= CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
}

int TIconView::AddItem(const AnsiString& Caption, HICON Icon, void* Data)
{
    FItems.push_back({Caption, Icon, Data});
    Invalidate();
    return Count() - 1;
}

void TIconView::Clear()
{
    FItems.clear();
    // The old index would point past the emptied list.
    FItemIndex = -1;
    Invalidate();
}

AnsiString TIconView::GetItemCaption(int Index) const
{
    return Index >= 0 && Index < Count() ? FItems[Index].Caption : AnsiString();
}

HICON TIconView::GetItemIcon(int Index) const
{
    return Index >= 0 && Index < Count() ? FItems[Index].Icon : nullptr;
}

void* TIconView::GetItemData(int Index) const
{
    return Index >= 0 && Index < Count() ? FItems[Index].Data : nullptr;
}

void TIconView::SetItemIndex(int Value)
{
    // An index out of range means no selection: with 3 items, both 3 and -5 become -1.
    if (Value < -1 || Value >= Count())
        Value = -1;
    if (FItemIndex == Value)
        return;
    FItemIndex = Value;
    Invalidate();
}

int TIconView::Columns() const
{
    // A client width of 200 gives (200 - 8) / 80 = 2 columns. A width too small for one cell still
    // gives 1, which keeps ItemRect from dividing by zero.
    const int Usable = GetClientWidth() - 2 * kCell.Margin;
    return std::max(1, Usable / kCell.Width);
}

RECT TIconView::ItemRect(int Index) const
{
    if (Index < 0 || Index >= Count())
        return RECT{0, 0, 0, 0};
    // With 2 columns, item 3 stands in column 1 of row 1, so its cell starts at 4 + 80 = 84 across
    // and 4 + 72 = 76 down.
    const int Column = Index % Columns();
    const int Row = Index / Columns();
    const int Left = kCell.Margin + Column * kCell.Width;
    const int Top = kCell.Margin + Row * kCell.Height;
    return RECT{Left, Top, Left + kCell.Width, Top + kCell.Height};
}

RECT TIconView::IconRect(int Index) const
{
    const RECT Cell = ItemRect(Index);
    // An empty cell is ItemRect's answer to an index out of range, and it is passed on as it is.
    if (Cell.right == Cell.left)
        return Cell;
    // (80 - 32) / 2 sets the icon 24 pixels in from the cell's left edge.
    const int Left = Cell.left + (kCell.Width - kCell.IconSize) / 2;
    const int Top = Cell.top + kCell.IconTop;
    return RECT{Left, Top, Left + kCell.IconSize, Top + kCell.IconSize};
}

int TIconView::ItemAtPos(int X, int Y) const
{
    for (int I = 0; I < Count(); ++I) {
        const RECT R = ItemRect(I);
        // The right and bottom edges are left out, so a point on the border of two cells belongs
        // to one of them.
        if (X >= R.left && X < R.right && Y >= R.top && Y < R.bottom)
            return I;
    }
    return -1;
}

void TIconView::Paint(HDC DC)
{
    RECT Client;
    ::GetClientRect(GetHandle(), &Client);
    FillRect(DC, &Client, ColorBrush(GetColor()));
    // The old font is selected back at the end, so the DC does not keep hold of the control's
    // font.
    HGDIOBJ OldFont = SelectObject(DC, GetFont()->GetHandle());
    SetBkMode(DC, TRANSPARENT);
    const bool HasFocus = GetFocus() == FHandle;
    for (int I = 0; I < Count(); ++I) {
        const TItem& Item = FItems[I];
        const RECT Icon = IconRect(I);
        if (Item.Icon)
            DrawIconEx(DC, Icon.left, Icon.top, Item.Icon, kCell.IconSize, kCell.IconSize, 0,
                       nullptr, DI_NORMAL);
        const RECT Cell = ItemRect(I);
        // In the first cell the icon ends at 40, so the caption runs from 42 to 74.
        RECT Text{Cell.left + 2, Icon.bottom + kCell.CaptionGap, Cell.right - 2, Cell.bottom - 2};
        const bool Selected = I == FItemIndex;
        if (Selected) {
            FillRect(DC, &Text, ColorBrush(clHighlight));
            if (HasFocus)
                DrawFocusRect(DC, &Text);
        }
        SetTextColor(DC, ColorToRGB(Selected ? clHighlightText : GetFont()->GetColor()));
        // DT_NOPREFIX shows an ampersand in a caption as itself instead of underlining the next
        // letter.
        DrawTextA(DC, Item.Caption.c_str(), static_cast<int>(Item.Caption.size()), &Text,
                  DT_CENTER | DT_WORDBREAK | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
    SelectObject(DC, OldFont);
}

void TIconView::SelectByUser(int Index)
{
    // Click runs only on a change. A click beside the items passes -1, which clears a selection
    // and counts as a change too.
    if (Index == FItemIndex)
        return;
    SetItemIndex(Index);
    Click();
}

void TIconView::MoveSelection(Word Key)
{
    if (Count() == 0)
        return;
    const int Cols = Columns();
    int Next = FItemIndex;
    switch (Key) {
    case VK_LEFT: Next = FItemIndex - 1; break;
    case VK_RIGHT: Next = FItemIndex + 1; break;
    case VK_UP: Next = FItemIndex - Cols; break;
    case VK_DOWN: Next = FItemIndex < 0 ? 0 : FItemIndex + Cols; break;
    case VK_HOME: Next = 0; break;
    case VK_END: Next = Count() - 1; break;
    default: return;
    }
    // With nothing selected, each of the keys above selects the first item, End included.
    if (FItemIndex < 0)
        Next = 0;
    // With 5 items in 2 columns, Down from item 3 gives 5, which is held to 4; Down from 4 ends at
    // 4 again, and SelectByUser then does nothing.
    SelectByUser(std::clamp(Next, 0, Count() - 1));
}

void TIconView::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_ERASEBKGND:
        // WM_PAINT fills the whole client area itself.
        Message.Result = 1;
        return;
    case WM_PAINT:
        PaintWindow(FHandle, [this](HDC DC) { Paint(DC); });
        Message.Result = 0;
        return;
    case WM_PRINTCLIENT:
        Paint(reinterpret_cast<HDC>(Message.WParam));
        Message.Result = 0;
        return;
    case WM_GETDLGCODE:
        // Keeps a dialog's keyboard handling from taking the arrow keys to move the focus.
        Message.Result = DLGC_WANTARROWS;
        return;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_SIZE:
        Invalidate();
        break;
    case WM_LBUTTONDOWN:
        if (CanFocus() && !Focused())
            SetFocus();
        // The casts to short keep the sign of a coordinate: 0xFFFF is -1, not 65535.
        SelectByUser(ItemAtPos(static_cast<short>(LOWORD(Message.LParam)),
                               static_cast<short>(HIWORD(Message.LParam))));
        Message.Result = 0;
        return;
    case WM_LBUTTONDBLCLK: {
        const int Index = ItemAtPos(static_cast<short>(LOWORD(Message.LParam)),
                                    static_cast<short>(HIWORD(Message.LParam)));
        Message.Result = 0;
        if (Index < 0)
            return;
        SelectByUser(Index);
        OnDblClick(this);
        return;
    }
    case WM_KEYDOWN: {
        // The base class handles the key before the selection moves.
        TWinControl::WndProc(Message);
        MoveSelection(static_cast<Word>(Message.WParam));
        return;
    }
    default:
        break;
    }
    TWinControl::WndProc(Message);
}
