// THintWindow and Application's hints: which control the mouse rests on, the pause
// before its hint shows, and what ends it.
#include "Forms.h"

namespace {

// The one timer of the hints, a thread timer: first the pause before the hint,
// then the time it stays.
TApplication* GHintOwner = nullptr;

} // namespace

IMPLEMENT_CLASS(THintWindow, TCustomForm)

THintWindow::THintWindow(TComponent* AOwner) : TCustomForm(AOwner)
{
    FColor = clInfoBk;
    SetBorderStyle(bsNone);
    FVisible = false;
    FFont.SetName("MS Sans Serif");
    FFont.SetHeight(-11);
}

// The base fills Params first, then both styles are replaced, not extended, so none of the form's
// own frame styles remain. The tool window style keeps the hint off the taskbar.
void THintWindow::CreateParams(TCreateParams& Params)
{
    TCustomForm::CreateParams(Params);
    Params.Style = WS_POPUP | WS_BORDER;
    Params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
}

// DT_CALCRECT draws nothing: it wraps the text at 300 pixels and sets R to the space needed. The
// extra 8 by 4 pixels are the insets of WM_PAINT (3 and 1 on each side) plus a one-pixel border
// all round. A text of 100 by 13 gives a window of 108 by 17, which leaves 100 by 13 to draw in.
// Change these numbers together, or the text wraps differently when painted.
SIZE THintWindow::CalcHintSize(const AnsiString& Text)
{
    HDC DC = GetDC(nullptr);
    HGDIOBJ Old = SelectObject(DC, FFont.GetHandle());
    RECT R{0, 0, 300, 0};
    DrawTextA(DC, Text.c_str(), static_cast<int>(Text.size()), &R, DT_CALCRECT | DT_NOPREFIX | DT_WORDBREAK);
    SelectObject(DC, Old);
    ReleaseDC(nullptr, DC);
    return SIZE{R.right - R.left + 8, R.bottom - R.top + 4};
}

void THintWindow::ActivateHint(POINT At, const AnsiString& Text)
{
    const SIZE Size = CalcHintSize(Text);
    SetText(Text);
    SetBounds(At.x, At.y, Size.cx, Size.cy);
    HWND Handle = GetHandle();
    FVisible = true;
    // SWP_NOACTIVATE shows the hint without taking the focus from the window in use.
    SetWindowPos(Handle, HWND_TOPMOST, At.x, At.y, Size.cx, Size.cy, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // A hint already on screen may get a new text at the same size, which alone would not repaint
    // it.
    InvalidateRect(Handle, nullptr, TRUE);
}

// Only hides the window; the handle stays allocated for the next ActivateHint.
void THintWindow::ReleaseHandle()
{
    FVisible = false;
    if (HandleAllocated())
        ShowWindow(FHandle, SW_HIDE);
}

void THintWindow::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_PAINT: {
        PAINTSTRUCT PS;
        HDC DC = BeginPaint(FHandle, &PS);
        RECT R;
        ::GetClientRect(FHandle, &R);
        FillRect(DC, &R, ColorBrush(FColor));
        HGDIOBJ Old = SelectObject(DC, FFont.GetHandle());
        SetBkMode(DC, TRANSPARENT);
        SetTextColor(DC, GetSysColor(COLOR_INFOTEXT));
        InflateRect(&R, -3, -1);
        const AnsiString Text = GetText();
        DrawTextA(DC, Text.c_str(), static_cast<int>(Text.size()), &R, DT_NOPREFIX | DT_WORDBREAK);
        SelectObject(DC, Old);
        EndPaint(FHandle, &PS);
        Message.Result = 0;
        return;
    }
    case WM_MOUSEACTIVATE:
        Message.Result = MA_NOACTIVATE;
        return;
    // Mouse messages pass through to the window of this thread that lies beneath the hint.
    case WM_NCHITTEST:
        Message.Result = HTTRANSPARENT;
        return;
    default:
        TCustomForm::WndProc(Message);
    }
}

// ---- TApplication's hints ----

void TApplication::SetShowHint(bool Value)
{
    FShowHint = Value;
    if (!Value)
        CancelHint();
}

THintWindow* TApplication::ShownHint() const
{
    return FHintShown ? FHintWindow : nullptr;
}

// Without a Control, ends whatever hint is pending or shown. With one, acts only if it is the
// hint's control or the hint window itself. The window's pointer is dropped before the hide step,
// so that step does not touch it.
void TApplication::CancelHint(TControl* Control)
{
    if (Control && Control != FHintControl && Control != FHintWindow)
        return;
    if (Control && Control == FHintWindow)
        FHintWindow = nullptr;
    if (FHintTimer) {
        KillTimer(nullptr, FHintTimer);
        FHintTimer = 0;
    }
    if (FHintShown && FHintWindow)
        FHintWindow->ReleaseHandle();
    FHintShown = false;
    // With no control remembered, the next mouse move over the same control starts a new pause.
    FHintControl = nullptr;
}

void CALLBACK TApplication::HintTimerProc(HWND, UINT, UINT_PTR Id, DWORD)
{
    TApplication* App = GHintOwner;
    // KillTimer leaves a WM_TIMER that is already queued, so a tick whose Id is not the current
    // timer's is ignored.
    if (!App || Id != App->FHintTimer)
        return;
    // Windows timers repeat; killing this one makes each phase fire once. FHintShown then tells
    // which phase ended: the stay or the pause.
    KillTimer(nullptr, App->FHintTimer);
    App->FHintTimer = 0;
    if (App->FHintShown) {
        App->CancelHint();
        return;
    }
    // An exception must not travel out through the Windows callback.
    try {
        App->ShowHintNow();
    } catch (...) {
        App->HandleException(App);
    }
}

void TApplication::ShowHintNow()
{
    TControl* Control = FHintControl;
    if (!Control || !Control->HandleAllocated() || !Control->Showing())
        return;
    POINT Cursor;
    GetCursorPos(&Cursor);
    // Another window may have come under the cursor during the pause without a mouse message for
    // this control.
    if (WindowFromPoint(Cursor) != Control->GetHandle())
        return;
    if (!FHintWindow) {
        FHintWindow = new THintWindow(this);
    }
    FHintWindow->ActivateHint(POINT{Cursor.x, Cursor.y + 20}, Control->GetHint());
    FHintShown = true;
    GHintOwner = this;
    // The same timer field now measures the stay; as FHintShown is set, the next tick cancels the
    // hint.
    FHintTimer = SetTimer(nullptr, 0, FHintHidePause, &TApplication::HintTimerProc);
}

void TApplication::HintMessage(const MSG& Msg)
{
    switch (Msg.message) {
    case WM_MOUSEMOVE: {
        TControl* Control = TControl::FindControl(Msg.hwnd);
        const bool Wants = FShowHint && Control && Control->GetShowHint() && !Control->GetHint().empty();
        // Moves within one control do not restart the pause, which therefore counts from the first
        // move over it.
        if (Control == FHintControl && Wants)
            return;
        // Must come before the new SetTimer: it kills the old timer while FHintTimer still holds
        // its Id.
        CancelHint();
        if (!Wants)
            return;
        FHintControl = Control;
        GHintOwner = this;
        FHintTimer = SetTimer(nullptr, 0, FHintPause, &TApplication::HintTimerProc);
        // The hint goes when the mouse leaves the control's window.
        TRACKMOUSEEVENT Track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, Msg.hwnd, 0};
        // Windows drops the request once it has sent WM_MOUSELEAVE, so it is made anew each time a
        // pause starts.
        TrackMouseEvent(&Track);
        return;
    }
    case WM_MOUSELEAVE:
        // A leave message from a window other than the current control's must not cancel the new
        // control's hint.
        if (FHintControl && FHintControl->HandleAllocated() && Msg.hwnd == FHintControl->GetHandle())
            CancelHint();
        return;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (FHintControl)
            CancelHint();
        return;
    default:
        return;
    }
}
