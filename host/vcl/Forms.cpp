// TCustomForm and TForm. The application and its message loop are in Application.cpp.
#include "Forms.h"

#include "ComCtrls.h"
#include "FormReader.h"
#include "Menus.h"
#include "StdCtrls.h"

#include <algorithm>

static const char* const kPositionNames[] = {"poDesigned", "poDefault", "poDefaultPosOnly",
                                              "poDefaultSizeOnly", "poScreenCenter"};
static const char* const kBorderStyleNames[] = {"bsNone", "bsSingle", "bsSizeable",
                                                 "bsDialog", "bsToolWindow", "bsSizeToolWin"};
static const char* const kFormStyleNames[] = {"fsNormal", "fsMDIChild", "fsMDIForm", "fsStayOnTop"};

IMPLEMENT_CLASS(TCustomForm, TWinControl)
PUBLISHED_PROPERTY(TCustomForm, "ActiveControl", tkClass, &TCustomForm::GetActiveControl,
                   &TCustomForm::SetActiveControl);
PUBLISHED_ENUM_PROPERTY(TCustomForm, "BorderStyle", tkEnumeration, &TCustomForm::GetBorderStyle,
                        &TCustomForm::SetBorderStyle, kBorderStyleNames);
PUBLISHED_PROPERTY(TCustomForm, "Caption", tkLString, &TCustomForm::GetCaption, &TCustomForm::SetCaption);
PUBLISHED_PROPERTY(TCustomForm, "ClientHeight", tkInteger, &TCustomForm::GetClientHeight,
                   &TCustomForm::SetClientHeight);
PUBLISHED_PROPERTY(TCustomForm, "ClientWidth", tkInteger, &TCustomForm::GetClientWidth,
                   &TCustomForm::SetClientWidth);
PUBLISHED_INT_IDENT_PROPERTY(TCustomForm, "Color", &TCustomForm::GetColor, &TCustomForm::SetColor, IdentToColor,
                             ColorToIdent);
PUBLISHED_PROPERTY(TCustomForm, "Font", tkClass, &TCustomForm::GetFont, nullptr);
PUBLISHED_ENUM_PROPERTY(TCustomForm, "FormStyle", tkEnumeration, &TCustomForm::GetFormStyle,
                        &TCustomForm::SetFormStyle, kFormStyleNames);
PUBLISHED_PROPERTY(TCustomForm, "Icon", tkClass, &TCustomForm::GetIcon, nullptr);
PUBLISHED_PROPERTY(TCustomForm, "KeyPreview", tkBoolean, &TCustomForm::GetKeyPreview, &TCustomForm::SetKeyPreview);
PUBLISHED_PROPERTY(TCustomForm, "Menu", tkClass, &TCustomForm::GetMenu, &TCustomForm::SetMenu);
PUBLISHED_PROPERTY(TCustomForm, "ParentFont", tkBoolean, &TCustomForm::GetParentFont, &TCustomForm::SetParentFont);
PUBLISHED_PROPERTY(TCustomForm, "PixelsPerInch", tkInteger, &TCustomForm::GetPixelsPerInch,
                   &TCustomForm::SetPixelsPerInch);
PUBLISHED_ENUM_PROPERTY(TCustomForm, "Position", tkEnumeration, &TCustomForm::GetPosition,
                        &TCustomForm::SetPosition, kPositionNames);
PUBLISHED_PROPERTY(TCustomForm, "Scaled", tkBoolean, &TCustomForm::GetScaled, &TCustomForm::SetScaled);
PUBLISHED_PROPERTY(TCustomForm, "TextHeight", tkInteger, &TCustomForm::GetTextHeight, &TCustomForm::SetTextHeight);
PUBLISHED_EVENT(TCustomForm, "OnActivate", &TCustomForm::OnActivate);
PUBLISHED_EVENT(TCustomForm, "OnClick", &TCustomForm::OnClick);
PUBLISHED_EVENT(TCustomForm, "OnClose", &TCustomForm::OnClose);
PUBLISHED_EVENT(TCustomForm, "OnCloseQuery", &TCustomForm::OnCloseQuery);
PUBLISHED_EVENT(TCustomForm, "OnCreate", &TCustomForm::OnCreate);
PUBLISHED_EVENT(TCustomForm, "OnDblClick", &TCustomForm::OnDblClick);
PUBLISHED_EVENT(TCustomForm, "OnDeactivate", &TCustomForm::OnDeactivate);
PUBLISHED_EVENT(TCustomForm, "OnHide", &TCustomForm::OnHide);
PUBLISHED_EVENT(TCustomForm, "OnKeyDown", &TCustomForm::OnKeyDown);
PUBLISHED_EVENT(TCustomForm, "OnKeyPress", &TCustomForm::OnKeyPress);
PUBLISHED_EVENT(TCustomForm, "OnKeyUp", &TCustomForm::OnKeyUp);
PUBLISHED_EVENT(TCustomForm, "OnResize", &TCustomForm::OnResize);
PUBLISHED_EVENT(TCustomForm, "OnShow", &TCustomForm::OnShow);

IMPLEMENT_CLASS(TForm, TCustomForm)

TCustomForm::TCustomForm(TComponent* AOwner) : TWinControl(AOwner)
{
    FLeft = 200;
    FTop = 100;
    FWidth = 320;
    FHeight = 240;
    FVisible = false;
    FColor = clBtnFace;
    FIcon.OnChange = [this] { UpdateIcon(); };
}

TForm::TForm(TComponent* AOwner) : TCustomForm(AOwner) {}

TCustomForm::~TCustomForm()
{
    Destroying();
    FIcon.OnChange = nullptr;
    if (Application && Application->FMainForm == this)
        Application->FMainForm = nullptr;
    // What the form owns goes first, while the form's window (and so every parent
    // window of theirs) still exists.
    FActiveControl = nullptr;
    DestroyComponents();
    if (FMenu) {
        FMenu->FForm = nullptr;
        FMenu = nullptr;
    }
}

void TCustomForm::LoadLayout()
{
    const AnsiString ResName = AnsiUpperCase(ClassName());
    auto Module = static_cast<HMODULE>(const_cast<void*>(ClassType()->Module));
    HRSRC Info = FindResourceA(Module, ResName.c_str(), reinterpret_cast<LPCSTR>(RT_RCDATA));
    HGLOBAL Data = Info ? LoadResource(Module, Info) : nullptr;
    const void* Bytes = Data ? LockResource(Data) : nullptr;
    if (!Bytes)
        throw EResNotFound("Resource " + ResName + " not found");
    ReadComponentStream(this, Bytes, SizeofResource(Module, Info));
    OnCreate(this);
}

void TCustomForm::LoadLayout(const TStreamObject& Layout)
{
    ReadComponentLayout(this, Layout);
    OnCreate(this);
}

namespace {

// The height of a line of text in Font on the screen: what a layout's TextHeight
// records.
int ScreenTextHeight(TFont& Font)
{
    HDC DC = GetDC(nullptr);
    HGDIOBJ Old = SelectObject(DC, Font.GetHandle());
    TEXTMETRICA Metrics{};
    GetTextMetricsA(DC, &Metrics);
    SelectObject(DC, Old);
    ReleaseDC(nullptr, DC);
    return Metrics.tmHeight;
}

// Every control below Parent, and the font of each that has one of its own, in the
// ratio M / D. Edges are scaled rather than sizes, so that controls that touched
// still touch.
void ScaleControls(TWinControl* Parent, int M, int D)
{
    for (int I = 0; I < Parent->ControlCount(); ++I) {
        TControl* C = Parent->GetControl(I);
        const int Left = MulDiv(C->GetLeft(), M, D);
        const int Top = MulDiv(C->GetTop(), M, D);
        C->SetBounds(Left, Top, MulDiv(C->GetLeft() + C->GetWidth(), M, D) - Left,
                     MulDiv(C->GetTop() + C->GetHeight(), M, D) - Top);
        if (!C->GetParentFont())
            C->GetFont()->SetHeight(MulDiv(C->GetFont()->GetHeight(), M, D));
        if (auto* List = dynamic_cast<TListBox*>(C))
            List->SetItemHeight(MulDiv(List->GetItemHeight(), M, D));
        if (auto* W = dynamic_cast<TWinControl*>(C))
            ScaleControls(W, M, D);
    }
}

} // namespace

// As the class library fits a Scaled form: a font designed for another number of
// pixels per inch takes the same size in points on this screen; then, when a line
// of the form's font is not as high as the layout was designed with (another
// screen, or another face than the designer had), every control and the client
// area grow or shrink by the ratio of the two heights, so that text keeps its room.
// The class library leaves a form's Width and Height as they are; here the client
// area they give is scaled too, or the scaled controls would overflow the form.
void TCustomForm::ScaleToScreen()
{
    HDC DC = GetDC(nullptr);
    const int ScreenPixelsPerInch = GetDeviceCaps(DC, LOGPIXELSY);
    ReleaseDC(nullptr, DC);
    if (ScreenPixelsPerInch > 0 && ScreenPixelsPerInch != FPixelsPerInch) {
        FFont.SetHeight(MulDiv(FFont.GetHeight(), ScreenPixelsPerInch, FPixelsPerInch));
        FPixelsPerInch = ScreenPixelsPerInch;
    }
    const int M = ScreenTextHeight(FFont);
    const int D = FTextHeight;
    if (M <= 0 || M == D)
        return;
    ScaleControls(this, M, D);
    const int ClientWidth = FClientWidthWanted >= 0 ? FClientWidthWanted : GetClientWidth();
    const int ClientHeight = FClientHeightWanted >= 0 ? FClientHeightWanted : GetClientHeight();
    FClientWidthWanted = MulDiv(ClientWidth, M, D);
    FClientHeightWanted = MulDiv(ClientHeight, M, D);
}

void TCustomForm::Loaded()
{
    TWinControl::Loaded();
    if (FScaled && FTextHeightRead && FPixelsPerInch > 0 && FTextHeight > 0)
        ScaleToScreen();
    FTextHeightRead = false;
    if (FClientWidthWanted >= 0)
        SetClientWidth(FClientWidthWanted);
    if (FClientHeightWanted >= 0)
        SetClientHeight(FClientHeightWanted);
    FClientWidthWanted = FClientHeightWanted = -1;
    Realign();
    // A layout that says Visible = True shows the form once it is complete.
    if (FVisible) {
        FVisible = false;
        SetVisible(true);
    }
}

void TCustomForm::Notification(TComponent* AComponent, TOperation Operation)
{
    TWinControl::Notification(AComponent, Operation);
    if (Operation != opRemove)
        return;
    if (AComponent == FMenu)
        SetMenu(nullptr);
    if (AComponent == FActiveControl)
        FActiveControl = nullptr;
}

void TCustomForm::SetVisible(bool Value)
{
    if (IsLoading()) {
        FVisible = Value;
        return;
    }
    if (Value) {
        if (FVisible && HandleAllocated() && IsWindowVisible(FHandle))
            return;
        FVisible = true;
        GetHandle();
        PlaceOnFirstShow();
        OnShow(this);
        if (!FVisible || !HandleAllocated())
            return;
        ShowWindow(FHandle, SW_SHOW);
        if (FActiveControl && FActiveControl->CanFocus())
            FActiveControl->SetFocus();
    } else {
        if (!FVisible)
            return;
        FVisible = false;
        if (HandleAllocated())
            ShowWindow(FHandle, SW_HIDE);
        OnHide(this);
    }
}

void TCustomForm::PlaceOnFirstShow()
{
    if (FPlaced)
        return;
    FPlaced = true;
    if (FPosition == poScreenCenter) {
        const int X = (GetSystemMetrics(SM_CXSCREEN) - FWidth) / 2;
        const int Y = (GetSystemMetrics(SM_CYSCREEN) - FHeight) / 2;
        SetBounds(std::max(X, 0), std::max(Y, 0), FWidth, FHeight);
    } else if (FPosition == poDefault || FPosition == poDefaultPosOnly) {
        const POINT P = CascadedPosition(FHandle, {FLeft, FTop, FLeft + FWidth, FTop + FHeight});
        SetBounds(P.x, P.y, FWidth, FHeight);
    }
}

POINT CascadedPosition(HWND Self, const RECT& Designed)
{
    // The designed place first; when a shown window of this thread is there already,
    // a title bar's height right and down of it, and so on, as Windows cascades the
    // windows it places; back at the designed place once the next would leave the
    // work area.
    RECT Work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &Work, 0);
    const int Step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    struct TTaken {
        POINT At;
        bool Found;
    };
    for (int I = 0;; ++I) {
        TTaken Taken{{Designed.left + I * Step, Designed.top + I * Step}, false};
        if (I > 0 && (Taken.At.x + Designed.right - Designed.left > Work.right ||
                      Taken.At.y + Designed.bottom - Designed.top > Work.bottom || I > 64))
            return {Designed.left, Designed.top};
        for (HWND W = GetTopWindow(nullptr); W && !Taken.Found; W = GetWindow(W, GW_HWNDNEXT)) {
            RECT R;
            Taken.Found = W != Self && GetWindowThreadProcessId(W, nullptr) == GetCurrentThreadId() &&
                          IsWindowVisible(W) && GetWindowRect(W, &R) && R.left == Taken.At.x && R.top == Taken.At.y;
        }
        if (!Taken.Found)
            return Taken.At;
    }
}

void TCustomForm::BringToFront()
{
    if (!HandleAllocated())
        return;
    SetWindowPos(FHandle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(FHandle);
    SetActiveWindow(FHandle);
}

bool TCustomForm::IsShortCut(Word Key, TShiftState Shift)
{
    return FMenu && FMenu->IsShortCut(Key, Shift);
}

bool TCustomForm::Active() const
{
    return HandleAllocated() && GetActiveWindow() == FHandle;
}

bool TCustomForm::CloseQuery()
{
    bool CanClose = true;
    OnCloseQuery(this, CanClose);
    return CanClose;
}

void TCustomForm::DoClose(TCloseAction& Action)
{
    OnClose(this, Action);
}

void TCustomForm::Close()
{
    if (FModal) {
        FModalResult = mrCancel;
        return;
    }
    if (!CloseQuery())
        return;
    TCloseAction Action = caHide;
    DoClose(Action);
    if (Action == caNone)
        return;
    // Closing the main form ends the application, whatever the handler chose.
    if (Application && Application->GetMainForm() == this) {
        Application->Terminate();
        return;
    }
    switch (Action) {
    case caHide:
        Hide();
        break;
    case caMinimize:
        if (HandleAllocated())
            ShowWindow(FHandle, SW_MINIMIZE);
        break;
    case caFree:
        Release();
        break;
    default:
        break;
    }
}

void TCustomForm::Release()
{
    if (FReleasing)
        return;
    FReleasing = true;
    PostMessageA(GetHandle(), CM_RELEASE, 0, 0);
}

namespace {

// Restores what ShowModal changed, also when the loop is left by an exception.
struct TModalState {
    TTaskWindowList Disabled;
    HWND ActiveWindow;
    bool& Modal;
    ~TModalState()
    {
        EnableTaskWindows(Disabled);
        if (ActiveWindow && IsWindow(ActiveWindow))
            SetActiveWindow(ActiveWindow);
        Modal = false;
    }
};

} // namespace

TModalResult TCustomForm::ShowModal()
{
    if (FVisible || !FEnabled || FModal)
        throw EInvalidOperation("Cannot make a visible window modal");
    if (HWND Capture = GetCapture()) {
        SendMessageA(Capture, WM_CANCELMODE, 0, 0);
        ReleaseCapture();
    }
    HWND ActiveWindow = GetActiveWindow();
    FModal = true;
    // Only what is visible and enabled now is disabled (and enabled again later): a
    // window that is hidden now and shown while the dialog runs stays usable.
    TModalState State{DisableTaskWindows(HandleAllocated() ? FHandle : nullptr), ActiveWindow, FModal};
    TModalResult Result = mrNone;
    Show();
    FModalResult = mrNone;
    do {
        Application->HandleMessage();
        if (Application->Terminated()) {
            FModalResult = mrCancel;
        } else if (FModalResult != mrNone) {
            // As Close would: the form may refuse (caNone) or free itself (caFree).
            try {
                TCloseAction Action = caNone;
                if (CloseQuery()) {
                    Action = caHide;
                    DoClose(Action);
                }
                if (Action == caNone)
                    FModalResult = mrNone;
                else if (Action == caFree)
                    Release();
            } catch (...) {
                FModalResult = mrNone;
                Application->HandleException(this);
            }
        }
    } while (FModalResult == mrNone);
    Result = FModalResult;
    Hide();
    return Result;
}

void TCustomForm::SetBorderStyle(TFormBorderStyle Value)
{
    if (FBorderStyle == Value)
        return;
    FBorderStyle = Value;
    RecreateWnd();
}

void TCustomForm::SetFormStyle(TFormStyle Value)
{
    if (FFormStyle == Value)
        return;
    FFormStyle = Value;
    if (HandleAllocated())
        SetWindowPos(FHandle, Value == fsStayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TCustomForm::SetIcon(TIcon* Value)
{
    if (Value)
        FIcon.Assign(*Value);
}

void TCustomForm::UpdateIcon()
{
    if (!HandleAllocated())
        return;
    HICON Icon = FIcon.GetHandle();
    if (!Icon && Application)
        Icon = Application->GetIcon()->GetHandle();
    SendMessageA(FHandle, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(Icon));
    SendMessageA(FHandle, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(Icon));
}

void TCustomForm::SetMenu(TMainMenu* Value)
{
    if (FMenu == Value)
        return;
    if (Value && Value->FForm && Value->FForm != this)
        Value->FForm->SetMenu(nullptr);
    if (FMenu) {
        FMenu->FForm = nullptr;
        FMenu->RemoveFreeNotification(this);
    }
    FMenu = Value;
    if (FMenu) {
        FMenu->FForm = this;
        FMenu->FreeNotification(this);
    }
    UpdateMenu();
}

void TCustomForm::UpdateMenu()
{
    if (!HandleAllocated())
        return;
    ::SetMenu(FHandle, FMenu ? FMenu->GetHandle() : nullptr);
    DrawMenuBar(FHandle);
}

void TCustomForm::SetActiveControl(TWinControl* Value)
{
    if (Value == this)
        Value = nullptr;
    FActiveControl = Value;
    if (Value && !IsLoading() && HandleAllocated() && FVisible && Active() && Value->CanFocus() &&
        !Value->Focused())
        Value->SetFocus();
}

namespace {

DWORD FormStyleBits(TFormBorderStyle Border, DWORD& ExStyle)
{
    switch (Border) {
    case bsNone:
        return WS_POPUP;
    case bsSingle:
        return WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_BORDER;
    case bsDialog:
        ExStyle |= WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
        return WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    case bsToolWindow:
        ExStyle |= WS_EX_TOOLWINDOW;
        return WS_CAPTION | WS_SYSMENU;
    case bsSizeToolWin:
        ExStyle |= WS_EX_TOOLWINDOW;
        return WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
    case bsSizeable:
    default:
        return WS_OVERLAPPEDWINDOW;
    }
}

} // namespace

int TCustomForm::GetClientWidth() const
{
    if (HandleAllocated())
        return TWinControl::GetClientWidth();
    DWORD Ex = 0;
    RECT R{0, 0, 0, 0};
    AdjustWindowRectEx(&R, FormStyleBits(FBorderStyle, Ex), FMenu != nullptr, Ex);
    return std::max(FWidth - static_cast<int>(R.right - R.left), 0);
}

int TCustomForm::GetClientHeight() const
{
    if (HandleAllocated())
        return TWinControl::GetClientHeight();
    DWORD Ex = 0;
    RECT R{0, 0, 0, 0};
    AdjustWindowRectEx(&R, FormStyleBits(FBorderStyle, Ex), FMenu != nullptr, Ex);
    return std::max(FHeight - static_cast<int>(R.bottom - R.top), 0);
}

void TCustomForm::SetClientWidth(int Value)
{
    // A layout gives the client size before the menu is known; it counts once loaded.
    if (IsLoading()) {
        FClientWidthWanted = Value;
        return;
    }
    SetWidth(FWidth + Value - GetClientWidth());
}

void TCustomForm::SetClientHeight(int Value)
{
    if (IsLoading()) {
        FClientHeightWanted = Value;
        return;
    }
    SetHeight(FHeight + Value - GetClientHeight());
}

void TCustomForm::CreateParams(TCreateParams& Params)
{
    Params.Caption = FText;
    Params.ExStyle = 0;
    Params.Style = FormStyleBits(FBorderStyle, Params.ExStyle) | WS_CLIPCHILDREN;
    if (FFormStyle == fsStayOnTop)
        Params.ExStyle |= WS_EX_TOPMOST;
    if (!FEnabled)
        Params.Style |= WS_DISABLED;
    Params.X = FLeft;
    Params.Y = FTop;
    Params.Width = FWidth;
    Params.Height = FHeight;
    Params.WndParent = nullptr;
    Params.ClassStyle = CS_DBLCLKS;
}

void TCustomForm::CreateWnd()
{
    TWinControl::CreateWnd();
    if (FMenu)
        ::SetMenu(FHandle, FMenu->GetHandle());
    UpdateIcon();
}

void TCustomForm::DestroyWnd()
{
    // DestroyWindow would take the menu with it; the menu component owns it.
    if (FMenu)
        ::SetMenu(FHandle, nullptr);
    TWinControl::DestroyWnd();
}

void TCustomForm::BoundsChanged()
{
    TWinControl::BoundsChanged();
    if (!IsLoading())
        OnResize(this);
}

TButton* TCustomForm::FindButton(bool Default) const
{
    std::vector<TWinControl*> Stack(TabList().begin(), TabList().end());
    while (!Stack.empty()) {
        TWinControl* C = Stack.front();
        Stack.erase(Stack.begin());
        if (auto* B = dynamic_cast<TButton*>(C))
            if ((Default ? B->GetDefault() : B->GetCancel()) && B->CanFocus())
                return B;
        Stack.insert(Stack.end(), C->TabList().begin(), C->TabList().end());
    }
    return nullptr;
}

// Keys the focused control does not want: Tab moves the focus, Enter clicks the
// focused button or else the default one, Esc the cancel button.
bool TCustomForm::DialogKey(Word Key, TShiftState Shift)
{
    switch (Key) {
    case VK_TAB: {
        if (Shift.Contains(ssAlt))
            return false;
        auto* Current = dynamic_cast<TWinControl*>(FindControl(GetFocus()));
        if (Shift.Contains(ssCtrl)) {
            // Ctrl+Tab and Ctrl+Shift+Tab turn the pages of the page control that
            // holds the focus, as in the real class library.
            for (TWinControl* C = Current; C; C = C->GetParent())
                if (auto* Pages = dynamic_cast<TPageControl*>(C)) {
                    Pages->SelectNextPage(!Shift.Contains(ssShift));
                    return true;
                }
            return false;
        }
        SelectNext(Current, !Shift.Contains(ssShift), true);
        return true;
    }
    case VK_RETURN: {
        auto* Focused = dynamic_cast<TButton*>(FindControl(GetFocus()));
        TButton* B = Focused ? Focused : FindButton(true);
        if (!B)
            return false;
        B->Click();
        return true;
    }
    case VK_ESCAPE: {
        TButton* B = FindButton(false);
        if (!B)
            return false;
        B->Click();
        return true;
    }
    default:
        return false;
    }
}

void TCustomForm::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_COMMAND:
        // A menu pick (or its accelerator) has no window of its own.
        if (Message.LParam == 0 && HIWORD(Message.WParam) <= 1 && FMenu &&
            FMenu->DispatchCommand(LOWORD(Message.WParam))) {
            Message.Result = 0;
            return;
        }
        break;
    case WM_CLOSE:
        Close();
        Message.Result = 0;
        return;
    case CM_RELEASE:
        // Nothing of the form may be touched after this.
        delete this;
        return;
    case WM_ACTIVATE:
        DefaultHandler(Message);
        if (LOWORD(Message.WParam) != WA_INACTIVE) {
            if (FActiveControl && FActiveControl->CanFocus())
                ::SetFocus(FActiveControl->GetHandle());
            OnActivate(this);
        } else {
            OnDeactivate(this);
        }
        Message.Result = 0;
        return;
    case WM_SETFOCUS:
        // The form passes the focus on to its active control.
        if (FActiveControl && FActiveControl->CanFocus() && FActiveControl->HandleAllocated()) {
            ::SetFocus(FActiveControl->GetHandle());
            Message.Result = 0;
            return;
        }
        break;
    case WM_SHOWWINDOW:
        // Hidden or shown by Windows itself (its owner minimised, say): the form's
        // Visible follows only our own Show and Hide.
        break;
    default:
        break;
    }
    TWinControl::WndProc(Message);
}
