#include "ToolWindow.h"

#include "DesktopIntf.h"
#include "Placement.h"

#include <algorithm>

namespace {

// Posted to a tool window that a modal dialog disabled, to take itself back once
// the disabling is over.
UINT ReenableMessage()
{
    static const UINT Message = RegisterWindowMessageA("QuorvelToolWindowReenable");
    return Message;
}

RECT WindowRectOf(HWND Window)
{
    RECT R{};
    GetWindowRect(Window, &R);
    return R;
}

// Through the control when it is one, so that its bounds follow.
void MoveTo(HWND Window, POINT P)
{
    if (TControl* C = TControl::FindControl(Window))
        C->SetBounds(P.x, P.y, C->GetWidth(), C->GetHeight());
    else
        SetWindowPos(Window, nullptr, P.x, P.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LONG Covered(POINT P, SIZE Size, const RECT& Keep)
{
    const RECT Place{P.x, P.y, P.x + Size.cx, P.y + Size.cy};
    RECT Over;
    return IntersectRect(&Over, &Place, &Keep) ? (Over.right - Over.left) * (Over.bottom - Over.top) : 0;
}

bool Empty(const RECT& R)
{
    return R.right <= R.left || R.bottom <= R.top;
}

// Beside Keep without moving it: right, left, below, above, then the work area's
// corners, each kept on the work area.
POINT ClearPlaceBeside(const RECT& Keep, SIZE Size, const RECT& Work)
{
    auto ClampX = [&](LONG X) { return std::max(Work.left, std::min<LONG>(X, Work.right - Size.cx)); };
    auto ClampY = [&](LONG Y) { return std::max(Work.top, std::min<LONG>(Y, Work.bottom - Size.cy)); };
    const POINT Candidates[] = {
        {Keep.right, ClampY(Keep.top)},          {Keep.left - Size.cx, ClampY(Keep.top)},
        {ClampX(Keep.left), Keep.bottom},         {ClampX(Keep.left), Keep.top - Size.cy},
        {Work.left, Work.top},                    {Work.right - Size.cx, Work.top},
        {Work.left, Work.bottom - Size.cy},       {Work.right - Size.cx, Work.bottom - Size.cy},
    };
    // Wholly on the work area, the first clear of Keep; else the one that covers least of it.
    POINT Best = {ClampX(Candidates[0].x), ClampY(Candidates[0].y)};
    LONG Least = -1;
    for (const POINT& C : Candidates) {
        const POINT P{ClampX(C.x), ClampY(C.y)};
        const LONG Area = Covered(P, Size, Keep);
        if (Least < 0 || Area < Least) {
            Least = Area;
            Best = P;
        }
        if (Area == 0)
            break;
    }
    return Best;
}

} // namespace

TCustomForm* ShowingModalForm()
{
    for (int I = 0; Application && I < Application->ComponentCount(); ++I)
        if (auto* Form = dynamic_cast<TCustomForm*>(Application->GetComponent(I)))
            if (Form->IsModal() && Form->Showing())
                return Form;
    return nullptr;
}

RECT WorkAreaOf(HWND Window)
{
    RECT Work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    MONITORINFO Info{};
    Info.cbSize = sizeof Info;
    if (HMONITOR Monitor = MonitorFromWindow(Window, MONITOR_DEFAULTTOPRIMARY))
        if (GetMonitorInfoA(Monitor, &Info))
            return Info.rcWork;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &Work, 0);
    return Work;
}

bool PlaceClearOf(HWND Window, HWND Dialog, const RECT& Framed, bool MayMoveDialog)
{
    const RECT Own = WindowRectOf(Window), Keep = WindowRectOf(Dialog);
    const SIZE Size{Own.right - Own.left, Own.bottom - Own.top};
    const POINT Now{Own.left, Own.top};
    if (ClearOf(Now, Size, Keep) && (Empty(Framed) || ClearOf(Now, Size, Framed)))
        return false;
    const RECT Work = WorkAreaOf(Dialog);
    RECT Moved = Keep;
    POINT P = PlaceBeside(Moved, Size, Work);
    const bool DialogMoves = Moved.left != Keep.left || Moved.top != Keep.top;
    if (DialogMoves && !MayMoveDialog) {
        // The dialog stays: any place of the work area clear of it, sides first.
        Moved = Keep;
        P = ClearPlaceBeside(Keep, Size, Work);
    }
    if (!ClearOf(P, Size, Moved)) {
        Moved = Keep;
        if (!Empty(Framed)) {
            // No room beside the dialog: beside the framed control at least, the dialog where it is.
            RECT Around = Framed;
            P = PlaceBeside(Around, Size, Work);
            if (!ClearOf(P, Size, Framed))
                return false;
        } else {
            // Nowhere clear of it: where it covers least of the dialog, when that is less than now.
            P = ClearPlaceBeside(Keep, Size, Work);
            if (Covered(P, Size, Keep) >= Covered(Now, Size, Keep))
                return false;
        }
    }
    if (Moved.left != Keep.left || Moved.top != Keep.top)
        MoveTo(Dialog, {Moved.left, Moved.top});
    MoveTo(Window, P);
    return true;
}

bool TToolWindow::RestorePlace(SIZE Least)
{
    RECT Place{FForm->GetLeft(), FForm->GetTop(), FForm->GetLeft() + FForm->GetWidth(),
               FForm->GetTop() + FForm->GetHeight()};
    const bool Remembered = ReadWindowPlace(FPlaceKey, Place);
    if (Remembered)
        FForm->SetPosition(poDesigned);
    const int Width = std::max<int>(Place.right - Place.left, Least.cx);
    const int Height = std::max<int>(Place.bottom - Place.top, Least.cy);
    // Wholly on screen, whatever the screen's size: moved up and left as far as needed.
    RECT Work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &Work, 0);
    const int Left = std::max<int>(Work.left, std::min<int>(Place.left, Work.right - Width));
    const int Top = std::max<int>(Work.top, std::min<int>(Place.top, Work.bottom - Height));
    FForm->SetBounds(Left, Top, Width, Height);
    if (Remembered) {
        FUserPlace = {Left, Top, Left + Width, Top + Height};
        FHasUserPlace = true;
    }
    return Remembered;
}

void TToolWindow::KeepPlace()
{
    if (FForm->HandleAllocated() && IsIconic(FForm->GetHandle()))
        return;
    RECT Place;
    if (UserPlace(Place))
        WriteWindowPlace(FPlaceKey, Place);
}

bool TToolWindow::UserPlace(RECT& Place) const
{
    if (FHasUserPlace) {
        Place = FUserPlace;
        return true;
    }
    if (FMovedByProgram)
        return false;
    Place = {FForm->GetLeft(), FForm->GetTop(), FForm->GetLeft() + FForm->GetWidth(),
             FForm->GetTop() + FForm->GetHeight()};
    return true;
}

bool TToolWindow::Handle(TMessage& Message)
{
    const HWND Window = FForm->HandleAllocated() ? FForm->GetHandle() : nullptr;
    if (!Window)
        return false;
    if (Message.Msg == WM_ENABLE) {
        if (!Message.WParam)
            PostMessageA(Window, ReenableMessage(), 0, 0);
        return false;
    }
    if (Message.Msg == ReenableMessage()) {
        if (!IsWindowEnabled(Window) && ShowingModalForm())
            EnableWindow(Window, TRUE);
        Message.Result = 0;
        return true;
    }
    if (Message.Msg == WM_WINDOWPOSCHANGED && !FPlacing && IsWindowVisible(Window) && !IsIconic(Window) &&
        !IsZoomed(Window)) {
        const RECT Now = WindowRectOf(Window);
        // A window manager may confirm the program's own move later, as a move of its own.
        if (!(FMovedByProgram && EqualRect(&Now, &FProgramPlace))) {
            FUserPlace = Now;
            FHasUserPlace = true;
        }
    }
    return false;
}

void TToolWindow::ComeForward()
{
    FForm->Show();
    FForm->BringToFront();
    // The person works in the dialog: the window goes beside it (the two side by
    // side when only that leaves the dialog uncovered).
    TCustomForm* Dialog = ShowingModalForm();
    if (Dialog && Dialog != FForm && Dialog->HandleAllocated())
        MoveClearOf(Dialog->GetHandle(), RECT{});
}

void TToolWindow::MoveClearOf(HWND Dialog, const RECT& Framed, bool MayMoveDialog)
{
    if (!FForm->HandleAllocated() || !Dialog)
        return;
    const HWND Window = FForm->GetHandle();
    auto* Form = dynamic_cast<TCustomForm*>(TControl::FindControl(Dialog));
    const bool Modal = MayMoveDialog && Form && Form->IsModal();
    FPlacing = true;
    const bool Moved = PlaceClearOf(Window, Dialog, Framed, Modal);
    FPlacing = false;
    if (Moved) {
        FProgramPlace = WindowRectOf(Window);
        FMovedByProgram = true;
    }
}
