/*
 * Draws a push button by hand and keeps its pressed state. Mouse messages arrive in WndProc, which
 * sets FPressing and asks for a repaint; Click settles the lasting FDown state through SetDown,
 * which also releases the rest of the group. Paint merges FPressing and FDown into one sunken
 * look, so a change to either must be followed by Invalidate.
 */
#include "Buttons.h"

IMPLEMENT_CLASS(TSpeedButton, TGraphicControl)
PUBLISHED_PROPERTY(TSpeedButton, "AllowAllUp", tkBoolean, &TSpeedButton::GetAllowAllUp, &TSpeedButton::SetAllowAllUp);
PUBLISHED_PROPERTY(TSpeedButton, "Caption", tkLString, &TSpeedButton::GetCaption, &TSpeedButton::SetCaption);
PUBLISHED_PROPERTY(TSpeedButton, "Down", tkBoolean, &TSpeedButton::GetDown, &TSpeedButton::SetDown);
PUBLISHED_PROPERTY(TSpeedButton, "Flat", tkBoolean, &TSpeedButton::GetFlat, &TSpeedButton::SetFlat);
PUBLISHED_PROPERTY(TSpeedButton, "Font", tkClass, &TSpeedButton::GetFont, nullptr);
PUBLISHED_PROPERTY(TSpeedButton, "GroupIndex", tkInteger, &TSpeedButton::GetGroupIndex, &TSpeedButton::SetGroupIndex);
PUBLISHED_PROPERTY(TSpeedButton, "Hint", tkLString, &TSpeedButton::GetHint, &TSpeedButton::SetHint);
PUBLISHED_PROPERTY(TSpeedButton, "ParentFont", tkBoolean, &TSpeedButton::GetParentFont, &TSpeedButton::SetParentFont);
PUBLISHED_PROPERTY(TSpeedButton, "ShowHint", tkBoolean, &TSpeedButton::GetShowHint, &TSpeedButton::SetShowHint);
PUBLISHED_EVENT(TSpeedButton, "OnClick", &TSpeedButton::OnClick);
PUBLISHED_EVENT(TSpeedButton, "OnDblClick", &TSpeedButton::OnDblClick);

TSpeedButton::TSpeedButton(TComponent* AOwner) : TGraphicControl(AOwner)
{
    FWidth = 25;
    FHeight = 25;
}

void TSpeedButton::SetDown(bool Value)
{
    // Group 0 means no group, and such a button cannot be put down.
    if (FGroupIndex == 0)
        Value = false;
    if (FDown == Value)
        return;
    FDown = Value;
    // Only a button going down walks its siblings. Going up leaves the group alone, even without
    // AllowAllUp, which Click alone checks.
    if (Value && FParent)
        for (int I = 0; I < FParent->ControlCount(); ++I) {
            auto* Other = dynamic_cast<TSpeedButton*>(FParent->GetControl(I));
            if (Other && Other != this && Other->FGroupIndex == FGroupIndex && Other->FDown) {
                Other->FDown = false;
                Other->Invalidate();
            }
        }
    Invalidate();
}

void TSpeedButton::SetFlat(bool Value)
{
    FFlat = Value;
    Invalidate();
}

// The state settles before the inherited call, so whatever that runs sees the new Down. With
// AllowAllUp a down button passes false; without it a down button passes true, which SetDown drops
// as no change.
void TSpeedButton::Click()
{
    if (FGroupIndex != 0)
        SetDown(FDown && FAllowAllUp ? false : true);
    TGraphicControl::Click();
}

void TSpeedButton::CreateParams(TCreateParams& Params)
{
    TGraphicControl::CreateParams(Params);
    Params.WinClassName.clear();
}

void TSpeedButton::Paint(HDC DC)
{
    RECT R;
    ::GetClientRect(FHandle, &R);
    const bool Sunk = FDown || FPressing;
    // A button that is down gets the highlight fill, but while the mouse presses it the plain
    // colour returns.
    FillRect(DC, &R, ColorBrush(FDown && !FPressing ? clBtnHighlight : FColor));
    if (!FFlat || Sunk)
        DrawEdge(DC, &R, Sunk ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    HGDIOBJ Old = SelectObject(DC, FFont.GetHandle());
    SetBkMode(DC, TRANSPARENT);
    SetTextColor(DC, ColorToRGB(FEnabled ? FFont.GetColor() : clGrayText));
    RECT Text = R;
    if (Sunk)
        OffsetRect(&Text, 1, 1);
    DrawTextA(DC, FText.c_str(), static_cast<int>(FText.size()), &Text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(DC, Old);
}

void TSpeedButton::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_PAINT: {
        PAINTSTRUCT PS;
        HDC DC = BeginPaint(FHandle, &PS);
        Paint(DC);
        EndPaint(FHandle, &PS);
        Message.Result = 0;
        return;
    }
    // Paint fills the whole client area, so erasing first would only cause flicker; 1 tells
    // Windows it is done.
    case WM_ERASEBKGND:
        Message.Result = 1;
        return;
    case WM_GETFONT:
        // What it draws its caption in, as a system button answers.
        Message.Result = reinterpret_cast<LRESULT>(FFont.GetHandle());
        return;
    case WM_LBUTTONDOWN:
        FPressing = true;
        // Capture brings the button-up message here even when the mouse has left the button;
        // otherwise FPressing would stay set.
        SetCapture(FHandle);
        Invalidate();
        break;
    case WM_LBUTTONUP:
        if (GetCapture() == FHandle)
            ReleaseCapture();
        FPressing = false;
        Invalidate();
        break;
    default:
        break;
    }
    TGraphicControl::WndProc(Message);
}
