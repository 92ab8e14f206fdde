// ChildIde: the IDE of one script of a suite. A new process of the same
// program, started with this one's command line less the suite's own options
// (ReplayOptions.h: osSuite), plus what the suite makes of them and "--replay
// SCRIPT". So it loads the same packages, executes the same --expert windows
// and keeps the same --timeout. It runs in a job object that ends its processes
// when its last handle closes (the system closes it with this process, however
// it ends), with its output captured in temporary files that the system deletes
// when their last handle closes.
#pragma once

#include "CaseVerdict.h"
#include "LineTimes.h"
#include "ScriptIsolation.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

struct TSuiteOptions;

// After a script's own time-out its IDE ends itself within ten seconds (the
// replay's hard stop); this much more is for starting and ending the process.
constexpr DWORD kChildGraceSeconds = 40;

// This process's arguments, read wide.
std::vector<std::wstring> OwnArguments();

// Whether the argument after Name is Name's value, as the IDE's reader takes it.
bool TakesValue(const std::wstring& Name);

// One argument as CommandLineToArgvW and the C runtime read it back.
std::wstring Quoted(const std::wstring& A);

// What the suite hands one script's IDE in place of its own options.
struct TChildOptions {
    std::wstring Script;       // a full path, or the "\\?\" form
    std::wstring Screenshots;  // the script's own folder of pictures, or empty
    AnsiString ArtefactFolder; // the script's own folder of artefacts, or empty
    bool EveryLine = false;
};

// The script's IDE's command line.
std::wstring ChildCommandLine(const TChildOptions& Child);

// The most of a script's captured output the suite keeps (TCapture::Text).
constexpr size_t kMaxCapturedBytes = 16u << 20;

// A temporary file that a child writes through its inherited handle.
class TCapture {
public:
    explicit TCapture(DWORD& Error);
    ~TCapture();
    TCapture(const TCapture&) = delete;
    TCapture& operator=(const TCapture&) = delete;

    HANDLE Handle() const { return FHandle; }
    AnsiString Text() const;

private:
    HANDLE FHandle = INVALID_HANDLE_VALUE;
};

// One script's IDE while it runs.
struct TRunning {
    size_t Index = 0;
    int Attempt = 1;       // of the script (--retries, --repeat-each), from 1
    std::unique_ptr<TCapture> Out, Err;
    HANDLE Job = nullptr;
    HANDLE Process = nullptr;
    DWORD Began = 0;
    DWORD Limit = 0;       // how long it may run: its time-out and the grace,
    DWORD BaseLimit = 0;   // and the time it spent keeping artefacts, which it lists
};

// Starts the IDE; false with Case set when it could not be started.
bool StartChild(const std::wstring& Command, const TPrivate& Own, TRunning& R, TSuiteCase& Case,
                int TimeoutSeconds);
// The IDE has ended (or Ended says why it was ended): its code and output into Case.
void FinishChild(TRunning& R, TSuiteCase& Case, const AnsiString& Ended);
// Ends every process of the script's IDE (a debugger that a crash started, say)
// and closes what it used.
void CloseChild(TRunning& R);

// What a script's IDE left for the suite when it ended:
// the names it listed as kept (FailureArtefacts.h), one a line in Index;
std::vector<AnsiString> KeptNames(const std::wstring& Index);
// the milliseconds it spent keeping artefacts ("#spent MS", the last such row);
DWORD SpentOnArtefacts(const std::wstring& Index);
// each command line's own time (LineTimes.h).
std::vector<TLineTime> LineTimesIn(const std::wstring& File);
