/*
 * Shows an icon in a small child window and repaints it when the picture or its layout settings
 * change. A change reported by the picture reaches PictureChanged, which may resize the control
 * and then invalidates it. Windows answers with WM_ERASEBKGND and WM_PAINT; WndProc handles both
 * itself and passes other messages to the base class.
 */
#include "ExtCtrls.h"

// ---- TImage ----

IMPLEMENT_CLASS(TImage, TGraphicControl)
PUBLISHED_PROPERTY(TImage, "AutoSize", tkBoolean, &TImage::GetAutoSize, &TImage::SetAutoSize);
PUBLISHED_PROPERTY(TImage, "Center", tkBoolean, &TImage::GetCenter, &TImage::SetCenter);
PUBLISHED_PROPERTY(TImage, "Picture", tkClass, &TImage::GetPicture, nullptr);
PUBLISHED_PROPERTY(TImage, "Stretch", tkBoolean, &TImage::GetStretch, &TImage::SetStretch);
PUBLISHED_PROPERTY(TImage, "Transparent", tkBoolean, &TImage::GetTransparent, &TImage::SetTransparent);
PUBLISHED_EVENT(TImage, "OnClick", &TImage::OnClick);
PUBLISHED_EVENT(TImage, "OnDblClick", &TImage::OnDblClick);

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner)
{
    FWidth = 105;
    FHeight = 105;
    FPicture.OnChange = [this] { PictureChanged(); };
}

void TImage::SetPicture(TPicture* Value)
{
    // Null leaves the current picture alone, while a picture without an icon clears it.
    if (!Value || Value == &FPicture)
        return;
    if (TIcon* Icon = Value->GetIcon())
        FPicture.Assign(*Icon);
    else
        FPicture.Clear();
}

void TImage::SetAutoSize(bool Value)
{
    if (FAutoSize == Value)
        return;
    FAutoSize = Value;
    PictureChanged();
}

void TImage::SetCenter(bool Value)
{
    if (FCenter == Value)
        return;
    FCenter = Value;
    Invalidate();
}

void TImage::SetStretch(bool Value)
{
    if (FStretch == Value)
        return;
    FStretch = Value;
    Invalidate();
}

void TImage::PictureChanged()
{
    // An empty picture keeps the present bounds, so AutoSize never collapses the control to
    // nothing.
    if (FAutoSize && FPicture.GetWidth() > 0 && FPicture.GetHeight() > 0)
        SetBounds(FLeft, FTop, FPicture.GetWidth(), FPicture.GetHeight());
    Invalidate();
}

void TImage::CreateParams(TCreateParams& Params)
{
    TGraphicControl::CreateParams(Params);
    Params.WinClassName = AnsiString();
    // Centred and stretched output depends on the control's size, so a resize must redraw the
    // whole window, not just the newly exposed strip.
    Params.ClassStyle = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
}

void TImage::Paint(HDC DC)
{
    TIcon* Icon = FPicture.GetIcon();
    if (!Icon)
        return;
    // Stretch takes precedence over Center.
    if (FStretch) {
        DrawIconEx(DC, 0, 0, Icon->GetHandle(), FWidth, FHeight, 0, nullptr, DI_NORMAL);
        return;
    }
    int X = 0, Y = 0;
    if (FCenter) {
        // A 32-pixel icon in a width of 105 starts at 36; one of 128 starts at -11 and is cropped
        // on both sides.
        X = (FWidth - Icon->GetWidth()) / 2;
        Y = (FHeight - Icon->GetHeight()) / 2;
    }
    // Width and height 0: the icon's own size.
    DrawIconEx(DC, X, Y, Icon->GetHandle(), 0, 0, 0, nullptr, DI_NORMAL);
}

void TImage::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_ERASEBKGND: {
        RECT R;
        ::GetClientRect(FHandle, &R);
        FillRect(reinterpret_cast<HDC>(Message.WParam), &R, ColorBrush(FParent ? FParent->GetColor() : FColor));
        // Nonzero tells Windows the background is already erased.
        Message.Result = 1;
        return;
    }
    case WM_PAINT:
        PaintWindow(FHandle, [this](HDC DC) { Paint(DC); });
        Message.Result = 0;
        return;
    default:
        TGraphicControl::WndProc(Message);
    }
}
