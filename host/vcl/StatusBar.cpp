// TStatusBar and TUpDown, on the common controls' classes.
#include "ComCtrls.h"

#include <algorithm>

// ---- TStatusBar ----

IMPLEMENT_CLASS(TStatusBar, TWinControl)
PUBLISHED_PROPERTY(TStatusBar, "Font", tkClass, &TStatusBar::GetFont, nullptr);
PUBLISHED_PROPERTY(TStatusBar, "SimplePanel", tkBoolean, &TStatusBar::GetSimplePanel, &TStatusBar::SetSimplePanel);
PUBLISHED_PROPERTY(TStatusBar, "SimpleText", tkLString, &TStatusBar::GetSimpleText, &TStatusBar::SetSimpleText);

TStatusBar::TStatusBar(TComponent* AOwner) : TWinControl(AOwner)
{
    FHeight = 19;
    FAlign = alBottom;
}

void TStatusBar::SetSimplePanel(bool Value)
{
    FSimplePanel = Value;
    UpdatePanels();
}

void TStatusBar::SetSimpleText(const AnsiString& Value)
{
    FSimpleText = Value;
    if (HandleAllocated() && FSimplePanel)
        SendMessageA(FHandle, SB_SETTEXTA, SB_SIMPLEID, reinterpret_cast<LPARAM>(Value.c_str()));
}

void TStatusBar::SetPanelWidths(const std::vector<int>& Widths)
{
    FWidths = Widths;
    FPanelTexts.resize(Widths.size());
    FSimplePanel = Widths.empty();
    UpdatePanels();
}

AnsiString TStatusBar::GetPanelText(int Index) const
{
    return Index >= 0 && Index < PanelCount() ? FPanelTexts[static_cast<size_t>(Index)] : AnsiString();
}

void TStatusBar::SetPanelText(int Index, const AnsiString& Value)
{
    if (Index < 0 || Index >= PanelCount())
        throw EComponentError("Panel index out of bounds (" + IntToStr(Index) + ")");
    FPanelTexts[static_cast<size_t>(Index)] = Value;
    if (HandleAllocated() && !FSimplePanel)
        SendMessageA(FHandle, SB_SETTEXTA, Index, reinterpret_cast<LPARAM>(Value.c_str()));
}

AnsiString TStatusBar::GetText() const
{
    return FSimplePanel ? FSimpleText : GetPanelText(0);
}

void TStatusBar::UpdatePanels()
{
    if (!HandleAllocated())
        return;
    SendMessageA(FHandle, SB_SIMPLE, FSimplePanel ? TRUE : FALSE, 0);
    if (FSimplePanel) {
        SendMessageA(FHandle, SB_SETTEXTA, SB_SIMPLEID, reinterpret_cast<LPARAM>(FSimpleText.c_str()));
        return;
    }
    // The parts' right edges.
    std::vector<int> Edges;
    int X = 0;
    for (int W : FWidths) {
        X = W < 0 ? -1 : X + W;
        Edges.push_back(X);
    }
    SendMessageA(FHandle, SB_SETPARTS, Edges.size(), reinterpret_cast<LPARAM>(Edges.data()));
    for (size_t I = 0; I < FPanelTexts.size(); ++I)
        SendMessageA(FHandle, SB_SETTEXTA, I, reinterpret_cast<LPARAM>(FPanelTexts[I].c_str()));
}

void TStatusBar::CreateParams(TCreateParams& Params)
{
    TWinControl::CreateParams(Params);
    Params.WinClassName = STATUSCLASSNAMEA;
    // The class library places it (Align); the control must not move itself.
    Params.Style |= CCS_NOPARENTALIGN | CCS_NORESIZE | SBARS_SIZEGRIP;
}

void TStatusBar::CreateWnd()
{
    TWinControl::CreateWnd();
    UpdatePanels();
}

void TStatusBar::WndProc(TMessage& Message)
{
    // The window text would be the first part's, set by SB_SETTEXT, not WM_SETTEXT.
    if (Message.Msg == WM_GETTEXT || Message.Msg == WM_GETTEXTLENGTH) {
        const AnsiString Text = GetText();
        if (Message.Msg == WM_GETTEXTLENGTH) {
            Message.Result = static_cast<LRESULT>(Text.size());
            return;
        }
        const size_t Room = Message.WParam;
        auto* Buffer = reinterpret_cast<char*>(Message.LParam);
        if (!Buffer || Room == 0) {
            Message.Result = 0;
            return;
        }
        const size_t N = std::min(Text.size(), Room - 1);
        Text.copy(Buffer, N);
        Buffer[N] = '\0';
        Message.Result = static_cast<LRESULT>(N);
        return;
    }
    TWinControl::WndProc(Message);
}

// ---- TUpDown ----

IMPLEMENT_CLASS(TUpDown, TWinControl)
PUBLISHED_PROPERTY(TUpDown, "Associate", tkClass, &TUpDown::GetAssociate, &TUpDown::SetAssociate);
PUBLISHED_PROPERTY(TUpDown, "Max", tkInteger, &TUpDown::GetMax, &TUpDown::SetMax);
PUBLISHED_PROPERTY(TUpDown, "Min", tkInteger, &TUpDown::GetMin, &TUpDown::SetMin);
PUBLISHED_PROPERTY(TUpDown, "Position", tkInteger, &TUpDown::GetPosition, &TUpDown::SetPosition);
PUBLISHED_PROPERTY(TUpDown, "TabOrder", tkInteger, &TUpDown::GetTabOrder, &TUpDown::SetTabOrder);
PUBLISHED_EVENT(TUpDown, "OnChanging", &TUpDown::OnChanging);

TUpDown::TUpDown(TComponent* AOwner) : TWinControl(AOwner)
{
    FWidth = 15;
    FHeight = 21;
}

void TUpDown::SetMin(int Value)
{
    FMin = Value;
    if (HandleAllocated())
        SendMessageA(FHandle, UDM_SETRANGE32, FMin, FMax);
}

void TUpDown::SetMax(int Value)
{
    FMax = Value;
    if (HandleAllocated())
        SendMessageA(FHandle, UDM_SETRANGE32, FMin, FMax);
}

int TUpDown::GetPosition() const
{
    if (!HandleAllocated())
        return FPosition;
    BOOL Failed = FALSE;
    const int P = static_cast<int>(SendMessageA(FHandle, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&Failed)));
    return std::min(std::max(P, std::min(FMin, FMax)), std::max(FMin, FMax));
}

void TUpDown::SetPosition(int Value)
{
    FPosition = std::min(std::max(Value, std::min(FMin, FMax)), std::max(FMin, FMax));
    if (HandleAllocated())
        SendMessageA(FHandle, UDM_SETPOS32, 0, FPosition);
    else if (FAssociate && !IsLoading())
        FAssociate->SetText(IntToStr(FPosition));
}

void TUpDown::SetAssociate(TWinControl* Value)
{
    if (FAssociate)
        FAssociate->RemoveFreeNotification(this);
    FAssociate = Value;
    if (FAssociate)
        FAssociate->FreeNotification(this);
    if (HandleAllocated()) {
        SendMessageA(FHandle, UDM_SETBUDDY, FAssociate ? reinterpret_cast<WPARAM>(FAssociate->GetHandle()) : 0, 0);
        SendMessageA(FHandle, UDM_SETPOS32, 0, FPosition);
    }
}

void TUpDown::Notification(TComponent* AComponent, TOperation Operation)
{
    TWinControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FAssociate)
        FAssociate = nullptr;
}

void TUpDown::Loaded()
{
    TWinControl::Loaded();
    if (FAssociate)
        FAssociate->SetText(IntToStr(FPosition));
}

void TUpDown::CreateParams(TCreateParams& Params)
{
    TWinControl::CreateParams(Params);
    Params.WinClassName = UPDOWN_CLASSA;
    Params.Style |= UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_NOTHOUSANDS;
}

void TUpDown::CreateWnd()
{
    TWinControl::CreateWnd();
    SendMessageA(FHandle, UDM_SETRANGE32, FMin, FMax);
    if (FAssociate)
        SendMessageA(FHandle, UDM_SETBUDDY, reinterpret_cast<WPARAM>(FAssociate->GetHandle()), 0);
    SendMessageA(FHandle, UDM_SETPOS32, 0, FPosition);
}

void TUpDown::WndProc(TMessage& Message)
{
    if (Message.Msg == CN_NOTIFY) {
        auto* Header = reinterpret_cast<NMHDR*>(Message.LParam);
        if (Header && Header->code == UDN_DELTAPOS)
            OnChanging(this);
        Message.Result = 0;
        return;
    }
    TWinControl::WndProc(Message);
}
