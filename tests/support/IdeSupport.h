// Helpers of the tests that run the demo IDE (ide, replay_ide, recorder,
// inspector): a timer that acts from inside a modal loop, standard error captured,
// and a child process run with pipes (killed when it takes too long).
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

// A person's steps, one per tick of a TTicker, so that they go on inside whatever
// modal loop an earlier step opened; a tick comes only once the input sent before
// it has been handled (a timer message waits for an empty queue). A step answers
// false to be asked again at the next tick: it waits, for a dialog to open say.
class TSteps {
public:
    using TStep = std::function<bool()>;
    explicit TSteps(std::vector<TStep> Steps) : FSteps(std::move(Steps)), FTicker(30, [this] { Tick(); }) {}
    bool Done() const { return FNext == FSteps.size(); }
    size_t Next() const { return FNext; }

private:
    void Tick()
    {
        if (Done() || FBusy)
            return;
        FBusy = true;
        if (FSteps[FNext]())
            ++FNext;
        FBusy = false;
    }
    std::vector<TStep> FSteps;
    size_t FNext = 0;
    bool FBusy = false;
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
    // The most memory the child was seen to use (its peak working set, polled).
    SIZE_T PeakBytes = 0;
};

// Runs CommandLine with its standard output and error on pipes and its standard
// input empty; kills it after TimeoutMs.
TChildRun RunChild(const std::string& CommandLine, DWORD TimeoutMs = 60000);

// The folder of the test executable, with a trailing backslash.
std::string ExeDir();
// Writes Script to ExeDir() + FileName, replays it with a fresh bin/demoide.exe
// (--replay) and removes the file again.
TChildRun ReplayInFreshIde(const std::string& FileName, const std::string& Script);
// The whole of a file's bytes; empty when it cannot be read.
std::string ReadWholeFile(const std::string& Path);
// The lines of Text, split at LF with CR dropped; no last empty line.
std::vector<std::string> SplitLines(const std::string& Text);
// Forgets the script name the replay window keeps between sessions (this test
// executable's prefix is shared by its tests): a fixture's start.
void ForgetReplayScriptName();

} // namespace idetest
