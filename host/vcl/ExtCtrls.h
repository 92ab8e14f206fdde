// TImage: a picture (an icon) on a form.
#pragma once

#include "Controls.h"

// Shows its Picture's icon at the icon's own size in its top-left corner (centred
// with Center, stretched to the control with Stretch). Owns its TPicture.
class TImage : public TGraphicControl {
    DECLARE_CLASS(TImage)
public:
    explicit TImage(TComponent* AOwner);

    TPicture* GetPicture() const { return const_cast<TPicture*>(&FPicture); }
    void SetPicture(TPicture* Value);
    bool GetAutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);
    bool GetCenter() const { return FCenter; }
    void SetCenter(bool Value);
    bool GetStretch() const { return FStretch; }
    void SetStretch(bool Value);
    bool GetTransparent() const { return FTransparent; }
    void SetTransparent(bool Value) { FTransparent = Value; Invalidate(); }

protected:
    void CreateParams(TCreateParams& Params) override;
    void WndProc(TMessage& Message) override;

private:
    void PictureChanged();
    void Paint(HDC DC);

    TPicture FPicture;
    bool FAutoSize = false;
    bool FCenter = false;
    bool FStretch = false;
    bool FTransparent = false;
};
