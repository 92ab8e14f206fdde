// TSpeedButton: a tool button that draws itself (a tool bar's, a component
// palette's). With a GroupIndex it stays down when clicked, and puts the other
// buttons of its group on the same parent up; a second click puts it up again
// when AllowAllUp. It never takes the keyboard. Hint is what the hint window says
// over it (with ShowHint).
#pragma once

#include "Controls.h"

class TSpeedButton : public TGraphicControl {
    DECLARE_CLASS(TSpeedButton)
public:
    explicit TSpeedButton(TComponent* AOwner);

    bool GetDown() const { return FDown; }
    void SetDown(bool Value);
    int GetGroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int Value) { FGroupIndex = Value; }
    bool GetAllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool Value) { FAllowAllUp = Value; }
    bool GetFlat() const { return FFlat; }
    void SetFlat(bool Value);

    void Click() override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void WndProc(TMessage& Message) override;
    void TextChanged() override { Invalidate(); }

private:
    void Paint(HDC DC);

    bool FDown = false;
    bool FPressing = false;
    int FGroupIndex = 0;
    bool FAllowAllUp = false;
    bool FFlat = false;
};
