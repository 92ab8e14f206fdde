#include "Controls.h"

#include "Forms.h"

#include <algorithm>
#include <map>
#include <unordered_map>

LRESULT CALLBACK ControlWindowProc(HWND Handle, UINT Msg, WPARAM WParam, LPARAM LParam);

namespace {

// Every control that has a window, by its window's handle. The window procedure
// looks its control up here on every message, so the lookup must stay in the
// process: a window property (GetProp) is a wineserver round trip under Wine, tens
// of microseconds per message. The table lives in the class library's module,
// which the process loads once, so FindControl from any module reads the same one.
// A lock keeps a lookup from another thread (a watchdog's) safe; uncontended it is
// a few nanoseconds.
class TControlTable {
public:
    TControl* Find(HWND Handle)
    {
        AcquireSRWLockShared(&FLock);
        auto It = FControls.find(Handle);
        TControl* Control = It == FControls.end() ? nullptr : It->second;
        ReleaseSRWLockShared(&FLock);
        return Control;
    }
    void Add(HWND Handle, TControl* Control)
    {
        AcquireSRWLockExclusive(&FLock);
        FControls[Handle] = Control;
        ReleaseSRWLockExclusive(&FLock);
    }
    void Remove(HWND Handle)
    {
        AcquireSRWLockExclusive(&FLock);
        FControls.erase(Handle);
        ReleaseSRWLockExclusive(&FLock);
    }

private:
    SRWLOCK FLock = SRWLOCK_INIT;
    std::unordered_map<HWND, TControl*> FControls;
};

TControlTable& ControlTable()
{
    static TControlTable Table;
    return Table;
}

// The control whose CreateWindowEx is running: its window's first messages
// (WM_NCCREATE and friends) arrive before CreateWindowEx returns the handle.
TControl* GCreatingControl = nullptr;

HINSTANCE VclInstance()
{
    return static_cast<HINSTANCE>(const_cast<void*>(QV_THIS_MODULE));
}

// The procedure each of our window classes was built on, by class name: the system
// class's for a superclass of one, DefWindowProc for our own.
std::map<AnsiString, WNDPROC>& BaseProcs()
{
    static std::map<AnsiString, WNDPROC> Procs;
    return Procs;
}

WNDPROC BaseProcOf(HWND Handle)
{
    char Name[256];
    if (GetClassNameA(Handle, Name, sizeof(Name)) > 0) {
        auto It = BaseProcs().find(Name);
        if (It != BaseProcs().end())
            return It->second;
    }
    return DefWindowProcA;
}

// Registers the window class of a control class, once: a copy of the system class
// it is built on (superclassing: same styles and extra bytes) whose procedure is
// ours, or a plain class of our own.
WNDPROC RegisterControlClass(const AnsiString& Name, const TCreateParams& Params)
{
    auto It = BaseProcs().find(Name);
    if (It != BaseProcs().end())
        return It->second;
    WNDCLASSEXA Class{};
    Class.cbSize = sizeof(Class);
    WNDPROC Base = DefWindowProcA;
    if (!Params.WinClassName.empty()) {
        if (!GetClassInfoExA(VclInstance(), Params.WinClassName.c_str(), &Class) &&
            !GetClassInfoExA(nullptr, Params.WinClassName.c_str(), &Class))
            throw EInvalidOperation("Window class " + Params.WinClassName + " is not registered");
        Base = Class.lpfnWndProc;
        Class.style &= ~CS_GLOBALCLASS;
    } else {
        Class.style = Params.ClassStyle;
        Class.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
        Class.hbrBackground = nullptr;
    }
    Class.cbSize = sizeof(Class);
    Class.lpfnWndProc = ControlWindowProc;
    Class.hInstance = VclInstance();
    Class.lpszClassName = Name.c_str();
    Class.lpszMenuName = nullptr;
    Class.hIconSm = nullptr;
    if (!RegisterClassExA(&Class) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        throw EInvalidOperation("Cannot register the window class " + Name);
    BaseProcs()[Name] = Base;
    return Base;
}

// Child window identifiers, unique among the process's controls (GetDlgCtrlID).
int NextControlId()
{
    static int Id = 0x1000;
    if (++Id > 0xFFFF)
        Id = 0x1001;
    return Id;
}

} // namespace

// Every window of ours enters here. The control gets the message through its
// WndProc; an exception that leaves it is reported and goes no further, since
// mingw's unwinder cannot pass through user32's frames.
LRESULT CALLBACK ControlWindowProc(HWND Handle, UINT Msg, WPARAM WParam, LPARAM LParam)
{
    TControl* Control = ControlTable().Find(Handle);
    if (!Control && GCreatingControl) {
        Control = GCreatingControl;
        GCreatingControl = nullptr;
        Control->AttachWindow(Handle);
    }
    if (!Control)
        return CallWindowProcA(BaseProcOf(Handle), Handle, Msg, WParam, LParam);
    TMessage Message{Msg, WParam, LParam, 0};
    try {
        Control->WndProc(Message);
    } catch (...) {
        if (Application)
            Application->HandleException(Control);
    }
    // The control detaches itself on this last message; should a WndProc of its
    // class keep the message to itself, the entry still goes with the window, as a
    // window property would: the handle may be given to a new window later.
    if (Msg == WM_NCDESTROY)
        ControlTable().Remove(Handle);
    return Message.Result;
}

// ---- TControl ----

IMPLEMENT_CLASS(TControl, TComponent)
PUBLISHED_PROPERTY(TControl, "Left", tkInteger, &TControl::GetLeft, &TControl::SetLeft);
PUBLISHED_PROPERTY(TControl, "Top", tkInteger, &TControl::GetTop, &TControl::SetTop);
PUBLISHED_PROPERTY(TControl, "Width", tkInteger, &TControl::GetWidth, &TControl::SetWidth);
PUBLISHED_PROPERTY(TControl, "Height", tkInteger, &TControl::GetHeight, &TControl::SetHeight);
static const char* const kAlignNames[] = {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"};
PUBLISHED_ENUM_PROPERTY(TControl, "Align", tkEnumeration, &TControl::GetAlign, &TControl::SetAlign, kAlignNames);
PUBLISHED_PROPERTY(TControl, "Enabled", tkBoolean, &TControl::GetEnabled, &TControl::SetEnabled);
PUBLISHED_PROPERTY(TControl, "Visible", tkBoolean, &TControl::GetVisible, &TControl::SetVisible);

TControl::TControl(TComponent* AOwner) : TComponent(AOwner)
{
    FFont.OnChange = [this] {
        if (!FFontFromParent)
            FParentFont = false;
        FontChanged();
    };
}

TControl::~TControl()
{
    Destroying();
    if (Application)
        Application->CancelHint(this);
    FFont.OnChange = nullptr;
    DestroyHandle();
    if (FParent)
        FParent->RemoveControl(this);
}

void TControl::SetParent(TWinControl* AParent)
{
    if (AParent == FParent)
        return;
    if (AParent == this)
        throw EInvalidOperation("A control cannot be its own parent");
    // The window cannot move between parents of different kinds; it is made again.
    DestroyHandle();
    if (FParent)
        FParent->RemoveControl(this);
    if (AParent)
        AParent->InsertControl(this);
    if (FParentFont)
        ParentFontChanged();
    if (FParentColor)
        ParentColorChanged();
    if (FParent && FParent->HandleAllocated())
        CreateHandle();
}

void TControl::SetParentComponent(TComponent* Value)
{
    auto* Parent = dynamic_cast<TWinControl*>(Value);
    if (Value && !Parent)
        throw EInvalidOperation("A " + Value->ClassName() + " cannot hold the control " + GetName());
    SetParent(Parent);
}

TComponent* TControl::GetParentComponent() const
{
    return FParent;
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    AWidth = std::max(AWidth, 0);
    AHeight = std::max(AHeight, 0);
    if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight)
        return;
    const bool Sized = AWidth != FWidth || AHeight != FHeight;
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
    if (FHandle && !FInBoundsUpdate) {
        FInBoundsUpdate = true;
        SetWindowPos(FHandle, nullptr, FLeft, FTop, FWidth, FHeight, SWP_NOZORDER | SWP_NOACTIVATE);
        FInBoundsUpdate = false;
        ReadBoundsFromWindow();
    }
    if (Sized)
        BoundsChanged();
    if (FParent && FAlign != alNone)
        FParent->Realign();
}

void TControl::ReadBoundsFromWindow()
{
    if (!FHandle || FInBoundsUpdate)
        return;
    RECT R;
    if (!GetWindowRect(FHandle, &R))
        return;
    HWND ParentWindow = (GetWindowLongA(FHandle, GWL_STYLE) & WS_CHILD) ? ::GetParent(FHandle) : nullptr;
    if (ParentWindow)
        MapWindowPoints(HWND_DESKTOP, ParentWindow, reinterpret_cast<POINT*>(&R), 2);
    const int W = R.right - R.left, H = R.bottom - R.top;
    const bool Sized = W != FWidth || H != FHeight;
    FLeft = R.left;
    FTop = R.top;
    FWidth = W;
    FHeight = H;
    if (Sized)
        BoundsChanged();
}

int TControl::GetClientWidth() const
{
    RECT R;
    if (FHandle && ::GetClientRect(FHandle, &R))
        return R.right - R.left;
    return FWidth;
}

int TControl::GetClientHeight() const
{
    RECT R;
    if (FHandle && ::GetClientRect(FHandle, &R))
        return R.bottom - R.top;
    return FHeight;
}

void TControl::SetVisible(bool Value)
{
    if (FVisible == Value)
        return;
    FVisible = Value;
    UpdateVisibleWindow();
    if (FParent && FAlign != alNone)
        FParent->Realign();
}

void TControl::UpdateVisibleWindow()
{
    if (!FHandle)
        return;
    const bool Want = WantsVisibleWindow();
    if (Want != ((GetWindowLongA(FHandle, GWL_STYLE) & WS_VISIBLE) != 0))
        ShowWindow(FHandle, Want ? SW_SHOWNA : SW_HIDE);
}

bool TControl::Showing() const
{
    for (const TControl* C = this; C; C = C->FParent)
        if (!C->WantsVisibleWindow())
            return false;
    return true;
}

void TControl::SetEnabled(bool Value)
{
    if (FEnabled == Value)
        return;
    FEnabled = Value;
    if (FHandle)
        EnableWindow(FHandle, Value);
}

void TControl::SetAlign(TAlign Value)
{
    if (FAlign == Value)
        return;
    FAlign = Value;
    if (FParent)
        FParent->Realign();
}

AnsiString TControl::GetText() const
{
    if (!FHandle)
        return FText;
    int Length = GetWindowTextLengthA(FHandle);
    if (Length <= 0)
        return AnsiString();
    AnsiString S(static_cast<size_t>(Length) + 1, '\0');
    int Got = GetWindowTextA(FHandle, &S[0], Length + 1);
    S.resize(static_cast<size_t>(std::max(Got, 0)));
    return S;
}

void TControl::SetText(const AnsiString& Value)
{
    if (GetText() == Value)
        return;
    FText = Value;
    if (FHandle)
        SetWindowTextA(FHandle, Value.c_str());
    TextChanged();
}

void TControl::SetFont(TFont* Value)
{
    if (Value)
        FFont.Assign(*Value);
}

void TControl::SetParentFont(bool Value)
{
    if (FParentFont == Value)
        return;
    FParentFont = Value;
    if (Value)
        ParentFontChanged();
}

void TControl::ParentFontChanged()
{
    if (!FParentFont || !FParent)
        return;
    FFontFromParent = true;
    FFont.Assign(*FParent->GetFont());
    FFontFromParent = false;
}

void TControl::FontChanged()
{
    if (FHandle)
        SendMessageA(FHandle, WM_SETFONT, reinterpret_cast<WPARAM>(FFont.GetHandle()), TRUE);
}

void TControl::SetColor(TColor Value)
{
    FParentColor = false;
    if (FColor == Value)
        return;
    FColor = Value;
    ColorChanged();
}

void TControl::SetParentColor(bool Value)
{
    if (FParentColor == Value)
        return;
    FParentColor = Value;
    if (Value)
        ParentColorChanged();
}

void TControl::ParentColorChanged()
{
    if (!FParentColor || !FParent || FParent->GetColor() == FColor)
        return;
    FColor = FParent->GetColor();
    ColorChanged();
}

void TControl::ColorChanged()
{
    Invalidate();
}

void TControl::Click()
{
    OnClick(this);
}

HWND TControl::GetHandle()
{
    if (!FHandle)
        CreateHandle();
    return FHandle;
}

LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam)
{
    TMessage Message{Msg, WParam, LParam, 0};
    WndProc(Message);
    return Message.Result;
}

void TControl::Invalidate()
{
    if (FHandle)
        InvalidateRect(FHandle, nullptr, TRUE);
}

void TControl::BringToFront()
{
    if (FHandle)
        SetWindowPos(FHandle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

TControl* TControl::FindControl(HWND Handle)
{
    return Handle ? ControlTable().Find(Handle) : nullptr;
}

void TControl::CreateParams(TCreateParams& Params)
{
    if (!FParent)
        throw EInvalidOperation("Control '" + GetName() + "' has no parent window");
    Params.Caption = FText;
    Params.Style = WS_CHILD | WS_CLIPSIBLINGS;
    if (WantsVisibleWindow())
        Params.Style |= WS_VISIBLE;
    if (!FEnabled)
        Params.Style |= WS_DISABLED;
    Params.X = FLeft;
    Params.Y = FTop;
    Params.Width = FWidth;
    Params.Height = FHeight;
    Params.WndParent = FParent->GetHandle();
}

void TControl::CreateHandle()
{
    if (FHandle)
        return;
    // Making the parent's window makes the windows of its children, ours included.
    if (FParent && !FParent->HandleAllocated()) {
        FParent->GetHandle();
        if (FHandle)
            return;
    }
    CreateWnd();
}

void TControl::CreateWnd()
{
    TCreateParams Params;
    CreateParams(Params);
    const AnsiString ClassName = this->ClassName();
    RegisterControlClass(ClassName, Params);
    HMENU Id = nullptr;
    if (Params.Style & WS_CHILD)
        Id = reinterpret_cast<HMENU>(static_cast<INT_PTR>(NextControlId()));
    TControl* Outer = GCreatingControl;
    GCreatingControl = this;
    // A creation refused by a hook sets no error of its own: what GetLastError holds
    // then must not be an earlier call's.
    SetLastError(0);
    HWND Handle = CreateWindowExA(Params.ExStyle, ClassName.c_str(), Params.Caption.c_str(), Params.Style,
                                  Params.X, Params.Y, Params.Width, Params.Height, Params.WndParent, Id,
                                  VclInstance(), nullptr);
    GCreatingControl = Outer;
    if (!Handle) {
        // A creation cancelled by a hook or a window procedure leaves no error code.
        const DWORD Error = GetLastError();
        throw EInvalidOperation("Error creating window " + ClassName +
                                (Error ? " (" + IntToStr(static_cast<int>(Error)) + ")" : AnsiString()));
    }
    if (!FHandle)
        AttachWindow(Handle);
    SendMessageA(FHandle, WM_SETFONT, reinterpret_cast<WPARAM>(FFont.GetHandle()), FALSE);
    ReadBoundsFromWindow();
}

void TControl::AttachWindow(HWND Handle)
{
    FHandle = Handle;
    ControlTable().Add(Handle, this);
    FDefWndProc = BaseProcOf(Handle);
}

void TControl::DetachWindow()
{
    if (!FHandle)
        return;
    ControlTable().Remove(FHandle);
    FHandle = nullptr;
}

void TControl::DestroyWnd()
{
    FText = GetText();
    HWND Handle = FHandle;
    // Detached first: the window's last messages must not reach a control that is
    // going away (or already half destroyed).
    DetachWindow();
    // A child window inside a control that is being destroyed goes with that
    // control's window, which it destroys last: one DestroyWindow for the tree.
    // Each child's own would first hide it and update its parent around it, and
    // closing a form would cost as many round trips again.
    if (GetWindowLongA(Handle, GWL_STYLE) & WS_CHILD)
        for (TWinControl* P = FParent; P; P = P->FParent)
            if (P->IsDestroying() && P->HandleAllocated())
                return;
    DestroyWindow(Handle);
}

void TControl::DestroyHandle()
{
    if (FHandle)
        DestroyWnd();
}

void TControl::RecreateWnd()
{
    if (!FHandle)
        return;
    DestroyHandle();
    CreateHandle();
}

void TControl::SetWindowStyleBit(DWORD Bit, bool On)
{
    if (!FHandle)
        return;
    LONG Style = GetWindowLongA(FHandle, GWL_STYLE);
    LONG Wanted = On ? (Style | static_cast<LONG>(Bit)) : (Style & ~static_cast<LONG>(Bit));
    if (Wanted != Style)
        SetWindowLongA(FHandle, GWL_STYLE, Wanted);
}

TShiftState KeyDataToShiftState(LPARAM KeyData)
{
    TShiftState Shift;
    if (GetKeyState(VK_SHIFT) < 0)
        Shift << ssShift;
    if (GetKeyState(VK_CONTROL) < 0)
        Shift << ssCtrl;
    if ((KeyData & 0x20000000) || GetKeyState(VK_MENU) < 0)
        Shift << ssAlt;
    return Shift;
}

void TControl::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_WINDOWPOSCHANGED:
        DefaultHandler(Message);
        ReadBoundsFromWindow();
        return;
    case WM_DESTROY:
        // Destroyed from outside (its parent window went, say): the control lives on
        // without a window, keeps its text and makes a new window when asked.
        FText = GetText();
        DefaultHandler(Message);
        return;
    case WM_NCDESTROY: {
        HWND Handle = FHandle;
        DefaultHandler(Message);
        if (FHandle == Handle)
            DetachWindow();
        return;
    }
    case WM_LBUTTONDBLCLK:
        DefaultHandler(Message);
        OnDblClick(this);
        return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: {
        // The window's own handling may free the control (a button's click whose
        // handler frees its form): asked first, and the control looked up again after.
        const bool Wanted = static_cast<bool>(Message.Msg == WM_LBUTTONDOWN ? OnMouseDown : OnMouseUp);
        HWND Handle = FHandle;
        DefaultHandler(Message);
        if (!Wanted || FindControl(Handle) != this)
            return;
        TShiftState Shift;
        if (Message.WParam & MK_SHIFT)
            Shift << ssShift;
        if (Message.WParam & MK_CONTROL)
            Shift << ssCtrl;
        const int X = static_cast<short>(LOWORD(Message.LParam)), Y = static_cast<short>(HIWORD(Message.LParam));
        (Message.Msg == WM_LBUTTONDOWN ? OnMouseDown : OnMouseUp)(this, mbLeft, Shift, X, Y);
        return;
    }
    case CN_CTLCOLOREDIT:
    case CN_CTLCOLORLISTBOX:
    case CN_CTLCOLORBTN:
    case CN_CTLCOLORSTATIC: {
        HDC DC = reinterpret_cast<HDC>(Message.WParam);
        SetTextColor(DC, ColorToRGB(FFont.GetColor()));
        SetBkColor(DC, ColorToRGB(FColor));
        Message.Result = reinterpret_cast<LRESULT>(ColorBrush(FColor));
        return;
    }
    default:
        break;
    }
    DefaultHandler(Message);
}

void TControl::DefaultHandler(TMessage& Message)
{
    // Our own messages mean nothing to the window classes below us.
    if (!FHandle || (Message.Msg >= CM_BASE && Message.Msg < 0xC000)) {
        Message.Result = 0;
        return;
    }
    Message.Result = CallWindowProcA(FDefWndProc ? FDefWndProc : DefWindowProcA, FHandle, Message.Msg,
                                     Message.WParam, Message.LParam);
}

// ---- TGraphicControl ----

IMPLEMENT_CLASS(TGraphicControl, TControl)

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner)
{
    FParentColor = true;
}

void TGraphicControl::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_LBUTTONDOWN:
        DefaultHandler(Message);
        FPressed = true;
        return;
    case WM_LBUTTONUP:
        DefaultHandler(Message);
        if (FPressed) {
            FPressed = false;
            Click();
        }
        return;
    default:
        TControl::WndProc(Message);
    }
}

TCustomForm* GetParentForm(TControl* Control)
{
    if (!Control)
        return nullptr;
    while (Control->GetParent())
        Control = Control->GetParent();
    return dynamic_cast<TCustomForm*>(Control);
}
