// TTimer on a thread timer of Windows: its callback finds the TTimer by the timer's id.
#include "ExtCtrls.h"
#include "Forms.h"

#include <map>

namespace {

std::map<UINT_PTR, TTimer*>& RunningTimers()
{
    static std::map<UINT_PTR, TTimer*> Timers;
    return Timers;
}

} // namespace

IMPLEMENT_CLASS(TTimer, TComponent)
PUBLISHED_PROPERTY(TTimer, "Enabled", tkBoolean, &TTimer::GetEnabled, &TTimer::SetEnabled);
PUBLISHED_PROPERTY(TTimer, "Interval", tkInteger, &TTimer::GetInterval, &TTimer::SetInterval);
PUBLISHED_EVENT(TTimer, "OnTimer", &TTimer::OnTimer);

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {}

TTimer::~TTimer()
{
    FEnabled = false;
    UpdateTimer();
}

void TTimer::SetEnabled(bool Value)
{
    if (FEnabled == Value)
        return;
    FEnabled = Value;
    UpdateTimer();
}

void TTimer::SetInterval(unsigned Value)
{
    if (FInterval == Value)
        return;
    FInterval = Value;
    UpdateTimer();
}

void TTimer::UpdateTimer()
{
    if (FTimerId) {
        KillTimer(nullptr, FTimerId);
        RunningTimers().erase(FTimerId);
        FTimerId = 0;
    }
    // A form being read sets Enabled and Interval one after the other: the timer
    // starts with the component's whole state, once it is read.
    if (!FEnabled || FInterval == 0 || !OnTimer || IsLoading())
        return;
    FTimerId = SetTimer(nullptr, 0, FInterval, &TTimer::TimerProc);
    if (FTimerId)
        RunningTimers()[FTimerId] = this;
}

void TTimer::Loaded()
{
    TComponent::Loaded();
    UpdateTimer();
}

void TTimer::Timer()
{
    if (OnTimer)
        OnTimer(this);
}

void CALLBACK TTimer::TimerProc(HWND, UINT, UINT_PTR Id, DWORD)
{
    auto Found = RunningTimers().find(Id);
    if (Found == RunningTimers().end())
        return;
    TTimer* Self = Found->second;
    try {
        Self->Timer();
    } catch (...) {
        if (Application)
            Application->HandleException(Self);
    }
}
