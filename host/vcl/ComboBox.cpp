// TItemStrings and TComboBox on the COMBOBOX window class.
#include "StdCtrls.h"

namespace {

void CheckIndex(int Index, int Count)
{
    if (Index < 0 || Index >= Count)
        throw EComponentError("List index out of bounds (" + IntToStr(Index) + ")");
}

const char* const kComboStyleNames[] = {"csDropDown", "csDropDownList"};

} // namespace

// ---- TItemStrings ----

IMPLEMENT_CLASS(TItemStrings, TStrings)

void TItemStrings::Put(int Index, const AnsiString& S)
{
    CheckIndex(Index, Count());
    FList.Put(Index, S);
    // Both -1 says that no position moved, so a listener such as TCheckListBox keeps its per-item
    // state as it is. The list changes before FChanged is called, because listeners read the new
    // Count.
    FChanged(-1, -1);
}

void TItemStrings::Insert(int Index, const AnsiString& S)
{
    // An Index equal to Count is allowed and appends, which CheckIndex would refuse.
    if (Index < 0 || Index > Count())
        throw EComponentError("List index out of bounds (" + IntToStr(Index) + ")");
    FList.Insert(Index, S);
    FChanged(Index, -1);
}

void TItemStrings::Delete(int Index)
{
    CheckIndex(Index, Count());
    FList.Delete(Index);
    FChanged(-1, Index);
}

void TItemStrings::Clear()
{
    FList.Clear();
    FChanged(-1, -1);
}

// ---- TComboBox ----

IMPLEMENT_CLASS(TComboBox, TWinControl)
PUBLISHED_PROPERTY(TComboBox, "DropDownCount", tkInteger, &TComboBox::GetDropDownCount, &TComboBox::SetDropDownCount);
PUBLISHED_PROPERTY(TComboBox, "Font", tkClass, &TComboBox::GetFont, nullptr);
PUBLISHED_PROPERTY(TComboBox, "ItemIndex", tkInteger, &TComboBox::GetItemIndex, &TComboBox::SetItemIndex);
PUBLISHED_PROPERTY(TComboBox, "Items", tkClass, &TComboBox::GetItems, nullptr);
PUBLISHED_PROPERTY(TComboBox, "ParentFont", tkBoolean, &TComboBox::GetParentFont, &TComboBox::SetParentFont);
PUBLISHED_ENUM_PROPERTY(TComboBox, "Style", tkEnumeration, &TComboBox::GetStyle, &TComboBox::SetStyle,
                        kComboStyleNames);
PUBLISHED_PROPERTY(TComboBox, "TabOrder", tkInteger, &TComboBox::GetTabOrder, &TComboBox::SetTabOrder);
PUBLISHED_PROPERTY(TComboBox, "TabStop", tkBoolean, &TComboBox::GetTabStop, &TComboBox::SetTabStop);
PUBLISHED_PROPERTY(TComboBox, "Text", tkLString, &TComboBox::GetText, &TComboBox::SetText);
PUBLISHED_EVENT(TComboBox, "OnChange", &TComboBox::OnChange);
PUBLISHED_EVENT(TComboBox, "OnClick", &TComboBox::OnClick);
PUBLISHED_EVENT(TComboBox, "OnEnter", &TComboBox::OnEnter);
PUBLISHED_EVENT(TComboBox, "OnExit", &TComboBox::OnExit);
PUBLISHED_EVENT(TComboBox, "OnKeyDown", &TComboBox::OnKeyDown);
PUBLISHED_EVENT(TComboBox, "OnKeyPress", &TComboBox::OnKeyPress);

// The callback ignores the positions: a combo box keeps no state per item, so any change simply
// refills the window.
TComboBox::TComboBox(TComponent* AOwner)
    : TWinControl(AOwner), FItems([this](int, int) { ItemsChanged(); })
{
    FWidth = 145;
    FHeight = 21;
    FTabStop = true;
    FColor = clWindow;
}

void TComboBox::SetItems(TStrings* Value)
{
    if (Value && Value != &FItems)
        FItems.Assign(*Value);
}

void TComboBox::ItemsChanged()
{
    if (FItemIndex >= FItems.Count())
        FItemIndex = -1;
    if (!HandleAllocated())
        return;
    // The edit's text stays what it was: a new history under a typed search string.
    const AnsiString Text = GetText();
    // Text and index are both read before the reset, which empties the edit and drops the
    // selection. A csDropDownList box gets its index back, or -1 when the list is now too short
    // for it; an editable box gets its text.
    const int Index = GetItemIndex();
    SendMessageA(FHandle, CB_RESETCONTENT, 0, 0);
    for (int I = 0; I < FItems.Count(); ++I)
        SendMessageA(FHandle, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(FItems.Get(I).c_str()));
    if (FStyle == csDropDownList)
        SendMessageA(FHandle, CB_SETCURSEL, Index < FItems.Count() ? Index : -1, 0);
    else
        SetWindowTextA(FHandle, Text.c_str());
}

int TComboBox::GetItemIndex() const
{
    if (!HandleAllocated())
        return FItemIndex;
    const LRESULT I = SendMessageA(FHandle, CB_GETCURSEL, 0, 0);
    return I == CB_ERR ? -1 : static_cast<int>(I);
}

// An index out of range selects nothing. With a window, CB_SETCURSEL also changes the shown text
// but sends no CBN_SELCHANGE, so that path does not run OnChange. Without a window FText is set
// here so that the text follows the index.
void TComboBox::SetItemIndex(int Value)
{
    if (Value < -1 || Value >= FItems.Count())
        Value = -1;
    FItemIndex = Value;
    if (!HandleAllocated()) {
        if (Value >= 0)
            FText = FItems.Get(Value);
        return;
    }
    SendMessageA(FHandle, CB_SETCURSEL, Value, 0);
}

void TComboBox::SetStyle(TComboBoxStyle Value)
{
    if (FStyle == Value)
        return;
    // CreateParams turns FStyle into the window's style, which a combo box takes only at creation,
    // so the field is set first and the window then made anew.
    FStyle = Value;
    RecreateWnd();
}

bool TComboBox::GetDroppedDown() const
{
    return HandleAllocated() && SendMessageA(FHandle, CB_GETDROPPEDSTATE, 0, 0) != 0;
}

void TComboBox::SetDroppedDown(bool Value)
{
    SendMessageA(GetHandle(), CB_SHOWDROPDOWN, Value ? TRUE : FALSE, 0);
}

AnsiString TComboBox::GetText() const
{
    return TWinControl::GetText();
}

void TComboBox::SetText(const AnsiString& Value)
{
    if (FStyle == csDropDownList) {
        // A list's text is one of its items, or none.
        const int Index = FItems.IndexOf(Value);
        // With items a and b, setting b selects index 1. Setting c finds -1, which clears the
        // selection, and FText is then emptied separately because SetItemIndex leaves it alone for
        // -1.
        SetItemIndex(Index);
        if (Index < 0)
            FText.clear();
        return;
    }
    TWinControl::SetText(Value);
}

void TComboBox::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    // GiveListItsRoom must come second: it adds the list's height to FHeight, and sizing the
    // window by the plain bounds afterwards would take that away.
    TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    GiveListItsRoom();
}

void TComboBox::GiveListItsRoom()
{
    // COMBOBOX counts the dropped list in its window height: FHeight 21 with a DropDownCount of 8
    // gives 21 + 8 * 14 = 133. CreateParams uses the same sum, and the two must stay alike.
    if (HandleAllocated())
        SetWindowPos(FHandle, nullptr, 0, 0, FWidth, FHeight + FDropDownCount * 14,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TComboBox::CreateParams(TCreateParams& Params)
{
    TWinControl::CreateParams(Params);
    Params.WinClassName = "COMBOBOX";
    Params.Style |= WS_VSCROLL | CBS_AUTOHSCROLL | CBS_HASSTRINGS |
                    (FStyle == csDropDownList ? CBS_DROPDOWNLIST : CBS_DROPDOWN);
    // The window's height is its list's when dropped down.
    Params.Height = FHeight + FDropDownCount * 14;
}

void TComboBox::CreateWnd()
{
    const AnsiString Text = FText;
    TWinControl::CreateWnd();
    for (int I = 0; I < FItems.Count(); ++I)
        SendMessageA(FHandle, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(FItems.Get(I).c_str()));
    // A stored index wins and brings its item's text with it; only an editable box without one
    // gets the stored text, which may match no item.
    if (FItemIndex >= 0)
        SendMessageA(FHandle, CB_SETCURSEL, FItemIndex, 0);
    else if (FStyle == csDropDown)
        SetWindowTextA(FHandle, Text.c_str());
}

void TComboBox::DestroyWnd()
{
    // Saved for the next CreateWnd, and read before the inherited call because the window must
    // still exist to answer.
    FItemIndex = GetItemIndex();
    TWinControl::DestroyWnd();
}

void TComboBox::WndProc(TMessage& Message)
{
    if (Message.Msg == CN_COMMAND) {
        Message.Result = 0;
        switch (HIWORD(Message.WParam)) {
        case CBN_EDITCHANGE:
            OnChange(this);
            break;
        case CBN_SELCHANGE:
            // The edit takes the item's text after this notification; give it now.
            if (const int I = GetItemIndex(); I >= 0 && FStyle == csDropDown)
                SetWindowTextA(FHandle, FItems.Get(I).c_str());
            // Both run after an editable box has its new text, Click first. CBN_EDITCHANGE, by
            // contrast, runs OnChange alone.
            Click();
            OnChange(this);
            break;
        default:
            break;
        }
        return;
    }
    TWinControl::WndProc(Message);
}
