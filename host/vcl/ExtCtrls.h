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

// A timer: OnTimer runs every Interval milliseconds while Enabled, from whatever
// message loop the thread runs (a modal dialog's included). A thread timer of
// Windows; Interval 0 stops it, and so does an empty OnTimer: set OnTimer before
// Enabled or Interval (or call Restart). An exception that leaves OnTimer is
// reported by Application->HandleException and the timer goes on.
class TTimer : public TComponent {
    DECLARE_CLASS(TTimer)
public:
    explicit TTimer(TComponent* AOwner);
    ~TTimer() override;

    bool GetEnabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    unsigned GetInterval() const { return FInterval; }
    void SetInterval(unsigned Value);
    // Starts counting the interval again from now (and starts the timer when
    // OnTimer was set after Enabled).
    void Restart() { UpdateTimer(); }
    // Whether a Windows timer is running for it now.
    bool Running() const { return FTimerId != 0; }

    void Loaded() override;

    TNotifyEvent OnTimer;

protected:
    virtual void Timer();

private:
    static void CALLBACK TimerProc(HWND, UINT, UINT_PTR Id, DWORD);
    void UpdateTimer();

    bool FEnabled = true;
    unsigned FInterval = 1000;
    UINT_PTR FTimerId = 0;
};
