// Helpers of the IDE tests: loops with a watchdog, timers that act from inside a
// modal loop, message boxes answered as a person would, standard error captured,
// and a child process run with pipes. Every loop here ends, by itself or by its
// watchdog, which records a failure.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace idetest {

// A timer of a hidden window of its own, so it fires in whatever loop this thread
// runs: the test's, a modal form's or a message box's.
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

// Fails the test naming What when it fires, then ends every modal form and message
// box of the thread, so that the loop waiting for something that never came returns.
class TWatchdog {
public:
    TWatchdog(UINT TimeoutMs, std::string What);
    bool Expired() const { return FExpired; }

private:
    std::string FWhat;
    bool FExpired = false;
    std::unique_ptr<TTicker> FTimer;
};

// Cancels every modal form of Application and presses OK on every message box.
void EndModalLoops();

// Dispatches what is waiting in the queue.
void PumpPending();
// Runs the message loop until Done() answers true; false when the watchdog fired.
bool PumpUntil(const std::function<bool()>& Done, const std::string& What, UINT TimeoutMs = 10000);

struct TBoxSeen {
    std::string Caption;
    std::string Text;
};

// While it lives, every message box of this thread is read and its OK pressed (a
// real BM_CLICK) as soon as it shows, from inside the box's own loop.
class TBoxAnswerer {
public:
    TBoxAnswerer();
    const std::vector<TBoxSeen>& Seen() const { return FSeen; }

private:
    std::vector<TBoxSeen> FSeen;
    TTicker FTicker;
};

// Standard error (the C runtime's file descriptor 2) goes to a file while it lives.
class TStderrCapture {
public:
    TStderrCapture();
    ~TStderrCapture();
    // Stops capturing (once) and answers what was written.
    std::string Finish();

private:
    std::string FPath;
    int FSaved = -1;
    bool FDone = false;
    std::string FText;
};

struct TChildRun {
    bool Started = false;
    bool TimedOut = false;
    DWORD ExitCode = 0;
    std::string Out;
    std::string Err;
};

// Runs CommandLine with its standard output and error on pipes and its standard
// input empty; kills it after TimeoutMs.
TChildRun RunChild(const std::string& CommandLine, DWORD TimeoutMs = 60000);

// The folder of the test executable, with a trailing backslash.
std::string ExeDir();
// The lines of Text, split at LF with CR dropped; no last empty line.
std::vector<std::string> SplitLines(const std::string& Text);

} // namespace idetest
