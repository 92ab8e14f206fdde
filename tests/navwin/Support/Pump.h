// Message loops for tests: every loop runs under a watchdog that fails the test and
// ends the loop instead of hanging it.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

// A timer of its own hidden window, so it fires inside any loop that pumps this
// thread's queue, a modal one included. When it fires it records a test failure
// naming What and calls OnExpire (which should end whatever loop is running).
class TWatchdog {
public:
    TWatchdog(UINT TimeoutMs, std::string What, std::function<void()> OnExpire = nullptr);
    ~TWatchdog();
    TWatchdog(const TWatchdog&) = delete;
    TWatchdog& operator=(const TWatchdog&) = delete;

    bool Expired() const { return FExpired; }

private:
    static LRESULT CALLBACK WndProc(HWND, UINT, WPARAM, LPARAM);
    HWND FWindow = nullptr;
    std::string FWhat;
    std::function<void()> FOnExpire;
    bool FExpired = false;
};

// Dispatches what is already in the queue, then returns.
void PumpPending();

// Runs the message loop until Done() answers true; false when the watchdog fired
// first (the failure is already recorded).
bool PumpUntil(const std::function<bool()>& Done, const std::string& What, UINT TimeoutMs = 5000);

// Runs the message loop for about Ms milliseconds (to show that nothing arrives).
void PumpFor(UINT Ms);

// A periodic timer of its own window, for actions that must happen from inside a
// loop the test does not control (a modal one).
class TTicker {
public:
    TTicker(UINT PeriodMs, std::function<void()> OnTick);
    ~TTicker();
    TTicker(const TTicker&) = delete;
    TTicker& operator=(const TTicker&) = delete;

private:
    static LRESULT CALLBACK WndProc(HWND, UINT, WPARAM, LPARAM);
    HWND FWindow = nullptr;
    std::function<void()> FOnTick;
};
