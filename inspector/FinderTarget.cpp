/*
 * Turns a left-button press into a captured drag and reports its course through events. WndProc
 * starts the drag and forwards the moves; release, Escape and a lost capture all end in EndDrag,
 * which fires either OnDrop or OnCancelDrag. FDragging ties these together: it decides which
 * messages count as part of a drag and whether Paint draws the cross-hair.
 */
#include "FinderTarget.h"

#include <algorithm>

IMPLEMENT_CLASS(TFinderTarget, TWinControl)
PUBLISHED_PROPERTY(TFinderTarget, "TabOrder", tkInteger, &TFinderTarget::GetTabOrder, &TFinderTarget::SetTabOrder);
PUBLISHED_EVENT(TFinderTarget, "OnStartDrag", &TFinderTarget::OnStartDrag);
PUBLISHED_EVENT(TFinderTarget, "OnDragOver", &TFinderTarget::OnDragOver);
PUBLISHED_EVENT(TFinderTarget, "OnDrop", &TFinderTarget::OnDrop);
PUBLISHED_EVENT(TFinderTarget, "OnCancelDrag", &TFinderTarget::OnCancelDrag);

namespace {

POINT ScreenPointOf(HWND Window, LPARAM lParam)
{
    // The casts to short keep the sign: during capture the pointer can be left of or above the
    // window, and -5 would otherwise read as 65531.
    POINT P{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    ClientToScreen(Window, &P);
    return P;
}

} // namespace

TFinderTarget::TFinderTarget(TComponent* AOwner) : TWinControl(AOwner)
{
    FWidth = 32;
    FHeight = 32;
    FColor = clWindow;
}

void TFinderTarget::CreateParams(TCreateParams& Params)
{
    TWinControl::CreateParams(Params);
    Params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TFinderTarget::Paint(HDC DC)
{
    RECT R;
    ::GetClientRect(FHandle, &R);
    FillRect(DC, &R, GetSysColorBrush(COLOR_WINDOW));
    if (FDragging)
        return; // the cross-hair is on the pointer meanwhile
    const int CX = (R.left + R.right) / 2, CY = (R.top + R.bottom) / 2;
    const int Radius = std::min(R.right - R.left, R.bottom - R.top) / 2 - 4;
    HPEN Pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWTEXT));
    HGDIOBJ OldPen = SelectObject(DC, Pen);
    HGDIOBJ OldBrush = SelectObject(DC, GetStockObject(NULL_BRUSH));
    Ellipse(DC, CX - Radius, CY - Radius, CX + Radius + 1, CY + Radius + 1);
    MoveToEx(DC, CX - Radius - 2, CY, nullptr);
    LineTo(DC, CX + Radius + 3, CY);
    MoveToEx(DC, CX, CY - Radius - 2, nullptr);
    LineTo(DC, CX, CY + Radius + 3);
    // The old objects go back first, because a pen still selected into a DC must not be deleted.
    SelectObject(DC, OldBrush);
    SelectObject(DC, OldPen);
    DeleteObject(Pen);
}

void TFinderTarget::EndDrag(bool Dropped, POINT Screen)
{
    if (!FDragging)
        return;
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED straight back to this window;
    // with the flag still set, that would cancel the drag before OnDrop could fire.
    FDragging = false;
    // After a lost capture there is nothing of ours left to release.
    if (GetCapture() == FHandle)
        ReleaseCapture();
    SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW)));
    InvalidateRect(FHandle, nullptr, TRUE);
    // The events come last, so a handler finds Dragging() false and the capture already released.
    if (Dropped)
        OnDrop(this, Screen);
    else
        OnCancelDrag(this);
}

void TFinderTarget::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_PAINT:
        PaintWindow(FHandle, [this](HDC DC) { Paint(DC); });
        Message.Result = 0;
        return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: // a second press soon after the last drag is a press too
        if (!FDragging) {
            FDragging = true;
            SetCapture(FHandle);
            SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_CROSS)));
            InvalidateRect(FHandle, nullptr, TRUE);
            OnStartDrag(this);
        }
        Message.Result = 0;
        return;
    case WM_MOUSEMOVE:
        if (FDragging)
            OnDragOver(this, ScreenPointOf(FHandle, Message.LParam));
        break;
    case WM_LBUTTONUP:
        if (FDragging) {
            EndDrag(true, ScreenPointOf(FHandle, Message.LParam));
            Message.Result = 0;
            return;
        }
        break;
    case WM_KEYDOWN:
        if (FDragging && Message.WParam == VK_ESCAPE) {
            EndDrag(false, POINT{});
            Message.Result = 0;
            return;
        }
        break;
    case WM_CAPTURECHANGED:
        // Another window took the mouse (a menu, a message box): no drop.
        if (FDragging && reinterpret_cast<HWND>(Message.LParam) != FHandle)
            EndDrag(false, POINT{});
        break;
    case WM_SETCURSOR:
        if (FDragging) {
            SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_CROSS)));
            // TRUE stops further cursor handling, which could replace the cross.
            Message.Result = TRUE;
            return;
        }
        break;
    default:
        break;
    }
    TWinControl::WndProc(Message);
}
