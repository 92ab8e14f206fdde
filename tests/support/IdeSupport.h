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

} // namespace idetest
