// TWinControl: children, tab order, focus, alignment, keys, and the notifications
// a parent hands back to the child that sent them.
#include "Controls.h"

#include "Forms.h"

#include <algorithm>

// ---- TWinControl ----

IMPLEMENT_CLASS(TWinControl, TControl)

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl()
{
    Destroying();
    // The form must not keep a pointer to a control that is going away.
    if (TCustomForm* Form = GetParentForm(this))
        if (Form->FActiveControl == this)
            Form->FActiveControl = nullptr;
    // The children go first, last inserted first, while our window still exists.
    while (!FControls.empty()) {
        TControl* C = FControls.back();
        // Taking the child out first shortens FControls, which ends the loop, and clears its
        // FParent before its destructor runs.
        RemoveControl(C);
        delete C;
    }
    DestroyHandle();
}

TControl* TWinControl::GetControl(int Index) const
{
    if (Index < 0 || Index >= ControlCount())
        throw EComponentError("List index out of bounds (" + IntToStr(Index) + ")");
    return FControls[static_cast<size_t>(Index)];
}

void TWinControl::InsertControl(TControl* AControl)
{
    // ContainsControl starts at AControl itself, so this refuses the control as its own child as
    // well as one already somewhere below it.
    if (!AControl || ContainsControl(AControl))
        return;
    FControls.push_back(AControl);
    AControl->FParent = this;
    // FTabList holds just the children that are window controls, and a new one goes to the end of
    // the tab order.
    if (auto* W = dynamic_cast<TWinControl*>(AControl))
        FTabList.push_back(W);
    if (AControl->FAlign != alNone)
        Realign();
}

void TWinControl::RemoveControl(TControl* AControl)
{
    auto It = std::find(FControls.begin(), FControls.end(), AControl);
    if (It == FControls.end())
        return;
    FControls.erase(It);
    // The tab list is searched for other kinds of control too; they are not in it, so nothing is
    // erased.
    FTabList.erase(std::remove(FTabList.begin(), FTabList.end(), AControl), FTabList.end());
    AControl->FParent = nullptr;
    // During destruction the remaining children are about to go as well, so they are not laid out
    // again.
    if (!IsDestroying() && AControl->FAlign != alNone)
        Realign();
}

bool TWinControl::ContainsControl(TControl* AControl) const
{
    for (TControl* C = AControl; C; C = C->GetParent())
        if (C == this)
            return true;
    return false;
}

// The tab order is not stored as a number: it is the position in the parent's FTabList, or -1
// without a parent.
int TWinControl::GetTabOrder() const
{
    if (!FParent)
        return -1;
    const auto& L = FParent->FTabList;
    auto It = std::find(L.begin(), L.end(), this);
    return It == L.end() ? -1 : static_cast<int>(It - L.begin());
}

void TWinControl::SetTabOrder(int Value)
{
    if (!FParent)
        return;
    auto& L = FParent->FTabList;
    auto It = std::find(L.begin(), L.end(), this);
    if (It == L.end())
        return;
    // The control is taken out before Value is clamped, so the range fits the shorter list. With
    // A, B, C, moving A to 2 first leaves B, C and then gives B, C, A; a larger Value does the
    // same.
    L.erase(It);
    Value = std::clamp(Value, 0, static_cast<int>(L.size()));
    L.insert(L.begin() + Value, this);
}

void TWinControl::SetTabStop(bool Value)
{
    if (FTabStop == Value)
        return;
    FTabStop = Value;
    SetWindowStyleBit(WS_TABSTOP, Value);
}

// One hidden or disabled container on the way up is enough to refuse the focus, whatever the
// control's own state.
bool TWinControl::CanFocus() const
{
    for (const TControl* C = this; C; C = C->GetParent())
        if (!C->WantsVisibleWindow() || !C->GetEnabled())
            return false;
    return true;
}

bool TWinControl::Focused() const
{
    return FHandle && GetFocus() == FHandle;
}

void TWinControl::SetFocus()
{
    if (!CanFocus())
        throw EInvalidOperation("Cannot focus a disabled or invisible window");
    ::SetFocus(GetHandle());
}

namespace {

// Lists a container before its children, level by level down, so the result is the tab sequence of
// the whole branch in one flat list.
void CollectTabOrder(const TWinControl* Container, std::vector<TWinControl*>& Out)
{
    for (TWinControl* C : Container->TabList()) {
        Out.push_back(C);
        CollectTabOrder(C, Out);
    }
}

} // namespace

TWinControl* TWinControl::FindNextControl(TWinControl* Current, bool GoForward, bool CheckTabStop) const
{
    std::vector<TWinControl*> List;
    CollectTabOrder(this, List);
    if (List.empty())
        return nullptr;
    const int N = static_cast<int>(List.size());
    auto It = std::find(List.begin(), List.end(), Current);
    // An unknown Current, null included, starts just outside the list: forward from N - 1, so that
    // index 0 is tried first, and backward from 0, so that N - 1 is.
    int Start = It == List.end() ? (GoForward ? N - 1 : 0) : static_cast<int>(It - List.begin());
    // Running up to N brings the search round to its starting place last, so Current itself is
    // returned when nothing else qualifies.
    for (int Step = 1; Step <= N; ++Step) {
        // The remainder of a negative number is negative in C++, so N is added and the remainder
        // taken again: with N = 3, going back from 0 gives -1 and then 2.
        int I = ((Start + (GoForward ? Step : -Step)) % N + N) % N;
        TWinControl* C = List[static_cast<size_t>(I)];
        // Containers without TabStop (pages) are passed over; their children are in the list.
        if (C->CanFocus() && (!CheckTabStop || C->GetTabStop()))
            return C;
    }
    return nullptr;
}

void TWinControl::SelectNext(TWinControl* Current, bool GoForward, bool CheckTabStop)
{
    if (TWinControl* Next = FindNextControl(Current, GoForward, CheckTabStop))
        Next->SetFocus();
}

RECT TWinControl::GetClientRect() const
{
    RECT R{0, 0, GetClientWidth(), GetClientHeight()};
    return R;
}

void TWinControl::Realign()
{
    // SetBounds on a child may lead back here; the flag stops such a nested call from starting a
    // second layout in the middle of the first.
    if (FAligning || IsDestroying())
        return;
    FAligning = true;
    RECT R = GetClientRect();
    // The real class library's order: top, bottom, left, right, then the client.
    const TAlign Order[] = {alTop, alBottom, alLeft, alRight, alClient};
    for (TAlign A : Order) {
        // R is the space still free, and each aligned child takes its strip from it. In a client
        // area of 200 by 100, a top child 20 high leaves 200 by 80, a left child 50 wide leaves
        // 150 by 80, and a client child gets that, placed at 50, 20.
        for (TControl* C : FControls) {
            if (C->FAlign != A || !C->FVisible)
                continue;
            const int W = R.right - R.left, H = R.bottom - R.top;
            switch (A) {
            case alTop:
                C->SetBounds(R.left, R.top, W, C->FHeight);
                // The height is read again after SetBounds, so the strip taken is the one the
                // child really has.
                R.top += C->FHeight;
                break;
            case alBottom:
                C->SetBounds(R.left, R.bottom - C->FHeight, W, C->FHeight);
                R.bottom -= C->FHeight;
                break;
            case alLeft:
                C->SetBounds(R.left, R.top, C->FWidth, H);
                R.left += C->FWidth;
                break;
            case alRight:
                C->SetBounds(R.right - C->FWidth, R.top, C->FWidth, H);
                R.right -= C->FWidth;
                break;
            case alClient:
                // R is not reduced here, so several client children get the same rectangle.
                C->SetBounds(R.left, R.top, W, H);
                break;
            default:
                break;
            }
        }
    }
    FAligning = false;
}

void TWinControl::CreateParams(TCreateParams& Params)
{
    TControl::CreateParams(Params);
    Params.Style |= WS_CLIPCHILDREN;
    if (FTabStop)
        Params.Style |= WS_TABSTOP;
}

void TWinControl::CreateHandle()
{
    if (FHandle)
        return;
    TControl::CreateHandle();
    if (!FHandle)
        return;
    // Children in the order they were inserted, which is also the window order.
    std::vector<TControl*> Children = FControls;
    // The loop runs over a copy because making a child's window may change FControls. Children
    // that have moved to another parent or already have a window are passed over.
    for (TControl* C : Children)
        if (C->FParent == this && !C->FHandle)
            C->CreateHandle();
    // Aligned children are laid out once the windows exist and the client area has its real size.
    Realign();
}

void TWinControl::FontChanged()
{
    TControl::FontChanged();
    for (TControl* C : FControls)
        C->ParentFontChanged();
}

void TWinControl::ColorChanged()
{
    TControl::ColorChanged();
    for (TControl* C : FControls)
        C->ParentColorChanged();
}

void TWinControl::BoundsChanged()
{
    Realign();
}

// With KeyPreview on, the form's handler sees the key before the control's. A handler uses a key
// up by setting it to 0, and true then tells WndProc to stop. A form does not preview its own
// keys, or it would call itself endlessly.
bool TWinControl::DoKeyDown(Word& Key, TShiftState Shift)
{
    TCustomForm* Form = GetParentForm(this);
    if (Form && Form != this && Form->GetKeyPreview() &&
        static_cast<TWinControl*>(Form)->DoKeyDown(Key, Shift))
        return true;
    OnKeyDown(this, Key, Shift);
    return Key == 0;
}

bool TWinControl::DoKeyUp(Word& Key, TShiftState Shift)
{
    TCustomForm* Form = GetParentForm(this);
    if (Form && Form != this && Form->GetKeyPreview() &&
        static_cast<TWinControl*>(Form)->DoKeyUp(Key, Shift))
        return true;
    OnKeyUp(this, Key, Shift);
    return Key == 0;
}

bool TWinControl::DoKeyPress(char& Key)
{
    TCustomForm* Form = GetParentForm(this);
    if (Form && Form != this && Form->GetKeyPreview() &&
        static_cast<TWinControl*>(Form)->DoKeyPress(Key))
        return true;
    OnKeyPress(this, Key);
    return Key == 0;
}

void TWinControl::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_COMMAND:
        // A child's notification goes back to the child (a button's BN_CLICKED
        // reaches the button); a menu's has no window and is the form's business.
        if (Message.LParam) {
            if (TControl* Child = FindControl(reinterpret_cast<HWND>(Message.LParam))) {
                Message.Result = Child->Perform(CN_COMMAND, Message.WParam, Message.LParam);
                return;
            }
        }
        break;
    case WM_DRAWITEM: {
        auto* Item = reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam);
        if (Item && Item->CtlType != ODT_MENU)
            if (TControl* Child = FindControl(Item->hwndItem)) {
                Message.Result = Child->Perform(CN_DRAWITEM, Message.WParam, Message.LParam);
                return;
            }
        break;
    }
    case WM_NOTIFY: {
        auto* Header = reinterpret_cast<NMHDR*>(Message.LParam);
        if (Header) {
            if (TControl* Child = FindControl(Header->hwndFrom)) {
                Message.Result = Child->Perform(CN_NOTIFY, Message.WParam, Message.LParam);
                return;
            }
        }
        break;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
        if (TControl* Child = FindControl(reinterpret_cast<HWND>(Message.LParam))) {
            Message.Result = Child->Perform(CN_BASE + Message.Msg, Message.WParam, Message.LParam);
            return;
        }
        break;
    case WM_ERASEBKGND:
        // Our own windows (forms, pages) paint their background in their colour.
        if (FDefWndProc == DefWindowProcA) {
            RECT R;
            ::GetClientRect(FHandle, &R);
            FillRect(reinterpret_cast<HDC>(Message.WParam), &R, ColorBrush(FColor));
            Message.Result = 1;
            return;
        }
        break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        Word Key = static_cast<Word>(Message.WParam);
        const TShiftState Shift = KeyShiftState(Message.LParam);
        // The form's menu sees its shortcuts before the control's handlers do.
        TCustomForm* Form = GetParentForm(this);
        if (Form && Form->IsShortCut(Key, Shift))
            return;
        if (DoKeyDown(Key, Shift))
            return;
        // Then the program's main window, for a key its commands have.
        if (Form && Application && Application->IsShortCut(Key, Shift, Form))
            return;
        Message.WParam = Key;
        if (Message.Msg == WM_KEYDOWN && IsDialogKey(Key) && !WantsKey(Key))
            if (TCustomForm* Form = GetParentForm(this))
                if (Form->DialogKey(Key, Shift))
                    return;
        break;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP: {
        Word Key = static_cast<Word>(Message.WParam);
        if (DoKeyUp(Key, KeyShiftState(Message.LParam)))
            return;
        Message.WParam = Key;
        break;
    }
    case WM_CHAR: {
        char Key = static_cast<char>(Message.WParam);
        if (DoKeyPress(Key))
            return;
        Message.WParam = static_cast<unsigned char>(Key);
        break;
    }
    case WM_SETFOCUS:
        if (TCustomForm* Form = GetParentForm(this))
            if (Form != this)
                Form->SetActiveControl(this);
        DefaultHandler(Message);
        OnEnter(this);
        return;
    case WM_KILLFOCUS:
        DefaultHandler(Message);
        OnExit(this);
        return;
    default:
        break;
    }
    TControl::WndProc(Message);
}

bool TWinControl::IsDialogKey(Word Key)
{
    return Key == VK_TAB || Key == VK_RETURN || Key == VK_ESCAPE;
}

bool TWinControl::WantsKey(Word Key)
{
    if (!FHandle)
        return false;
    // No MSG in lParam: an edit given one switches to dialog manners of its own
    // (Esc would close its parent window).
    LRESULT Code = SendMessageA(FHandle, WM_GETDLGCODE, Key, 0);
    if (Code & DLGC_WANTMESSAGE)
        return true;
    // Tab has a bit of its own and is judged by it alone. A multi-line edit claims all keys, and
    // testing that bit for Tab would keep the user from tabbing out of a memo with WantTabs off.
    if (Key == VK_TAB)
        return (Code & DLGC_WANTTAB) != 0;
    return (Code & DLGC_WANTALLKEYS) != 0;
}

