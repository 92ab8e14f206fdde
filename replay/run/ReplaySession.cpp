#include "ReplaySession.h"

#include "Forms.h"
#include "LineTimes.h"
#include "Quorvel_nav.h"
#include "Quorvel_nav_explain.h"
#include "ModalWatch.h"
#include "ReplayScreenshot.h"
#include "ReplayTree.h"
#include "CommandActs.h"
#include "TargetWait.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

const char kWindowClass[] = "QuorvelReplayWindow";
// Private to the session's own window class.
const UINT WM_REPLAY_START = WM_USER + 1;
const UINT WM_REPLAY_RESUME = WM_USER + 2;
const UINT_PTR kWatchdogTimer = 1;
const UINT_PTR kModalTimer = 2;
// After the time-out, how long the IDE has to end its modal loops and return from
// Application->Run before the process is ended from outside the UI thread.
const DWORD kGraceSeconds = 10;

HINSTANCE ThisModule()
{
    return static_cast<HINSTANCE>(const_cast<void*>(QV_THIS_MODULE));
}

BOOL CALLBACK EndLoopOf(HWND Handle, LPARAM)
{
    if (auto* Form = dynamic_cast<TCustomForm*>(TControl::FindControl(Handle))) {
        if (Form->IsModal())
            CloseAsItsCloseBox(Handle);
        return TRUE;
    }
    char Class[16];
    if (GetClassNameA(Handle, Class, sizeof Class) && std::strcmp(Class, "#32770") == 0)
        CloseAsItsCloseBox(Handle);
    return TRUE;
}

struct THardStop {
    HANDLE Gone;
    DWORD Milliseconds;
};

// The last resort of --replay: a UI thread that no longer pumps messages never
// sees the watchdog's WM_TIMER, so this thread ends the process instead.
DWORD WINAPI HardStopThread(void* Parameter)
{
    THardStop Stop = *static_cast<THardStop*>(Parameter);
    delete static_cast<THardStop*>(Parameter);
    // The time spent keeping artefacts is the replay's own, never its budget's.
    ULONGLONG Counted = 0;
    DWORD Wait = Stop.Milliseconds;
    while (WaitForSingleObject(Stop.Gone, Wait) == WAIT_TIMEOUT) {
        const ULONGLONG Spent = ArtefactMilliseconds();
        if (Spent > Counted) {
            Wait = static_cast<DWORD>(Spent - Counted);
            Counted = Spent;
            continue;
        }
        // Not through the C runtime: the stuck thread may hold the stream's lock.
        static const char kRow[] = "replay: the IDE stopped pumping messages; ending it\n";
        DWORD Written;
        HANDLE Out = GetStdHandle(STD_ERROR_HANDLE);
        if (Out && Out != INVALID_HANDLE_VALUE)
            WriteFile(Out, kRow, sizeof kRow - 1, &Written, nullptr);
        TerminateProcess(GetCurrentProcess(), rcTimedOut);
    }
    return 0;
}

} // namespace

// The bound method that PostDeferredCall runs: the rest of the script.
class TReplayDeferred : public TObject {
public:
    std::function<void()> Call;

    void Run(void*)
    {
        // Taken out first: the call may post the next one.
        std::function<void()> C = std::move(Call);
        Call = nullptr;
        // This runs inside a window procedure, which no exception may leave; the
        // runner catches what the IDE raises, so only a failing row write is left.
        try {
            if (C)
                C();
        } catch (...) {
        }
    }
};

// The IDE's Application behind a replay: each line's command acts through its
// row's act (CommandActs.h), the deferred call carries the rest of a script, and
// what the replay asks of its session (its end, a resume, the debugger's holds)
// goes through the session's public side and the two calls it hands over.
class TIdeTarget : public TReplayTarget {
public:
    TIdeTarget(TReplaySession& Session, TRowSink Output, int TimeoutSeconds)
        : FSession(Session), FOutput(std::move(Output)), FTimeoutSeconds(TimeoutSeconds)
    {
    }

    // The session's end of a replay, and its way to resume from a hold.
    std::function<void(int ExitCode, int StillRunning)> OnEnded;
    std::function<bool(std::function<void()>)> OnPostResume;

    // The replay's time so far, less what keeping artefacts took (the session's).
    std::function<ULONGLONG()> OnElapsed;
    // Each line's wait (TargetWait.h), the session's; set before the replay starts.
    TLineWait* LineWait = nullptr;
    // When each command line started (its number, seconds of OnElapsed), for the
    // lines' own times a suite asks for (LineTimes.h).
    std::vector<std::pair<int, double>> LineStarts;
    // The dialog of the line an interactive replay holds in, closed by Retry and Skip.
    void HoldDialog(HWND Dialog) { FUnhandled = Dialog; }

    // An exception that leaves a handler run by a window message (a check box's
    // OnClick under BM_CLICK) is reported by the application; while a replay runs
    // it becomes the row of the line that caused it, not a message box that would
    // hold a headless replay until the time-out.
    void CatchApplicationExceptions()
    {
        if (FHooked || !Application)
            return;
        // Replays may overlap (the replay window's inside a --replay) and end in any
        // order: the application's own handler is put back when the last one ends,
        // so none is left pointing at a replay that is gone.
        std::vector<TIdeTarget*>& Catching = CatchingTargets();
        if (Catching.empty()) {
            SavedOnException() = Application->OnException;
            Application->OnException = TExceptionEvent([](TObject*, const Exception& E) {
                TIdeTarget* Latest = CatchingTargets().back();
                if (Latest->FCaught.empty())
                    Latest->FCaught = E.Message().empty() ? AnsiString("exception") : E.Message();
            });
        }
        Catching.push_back(this);
        FHooked = true;
    }
    void ReleaseApplicationExceptions()
    {
        if (!FHooked)
            return;
        FHooked = false;
        std::vector<TIdeTarget*>& Catching = CatchingTargets();
        Catching.erase(std::remove(Catching.begin(), Catching.end(), this), Catching.end());
        if (Catching.empty() && Application) {
            Application->OnException = SavedOnException();
            SavedOnException() = TExceptionEvent();
        }
    }

    ~TIdeTarget() override
    {
        ReleaseApplicationExceptions();
        // Our own call still pending: withdraw it, its object is going.
        CancelDeferredCall(&FDeferred);
    }

    bool Click(const TCommandRow& Row, const TScriptLine& Line) override
    {
        // A control never shown, enabled or in front within the line's budget: a
        // person could not act on it, and the line does not either.
        if (LineWait && LineWait->Refuses())
            return false;
        return Checked(ClickCommand(Row, Line, FLastClick));
    }
    bool Set(const TCommandRow& Row, const TScriptLine& Line) override
    {
        if (LineWait && LineWait->Refuses())
            return false;
        return Checked(SetCommand(Row, Line));
    }
    bool Read(const TCommandRow& Row, const TScriptLine& Line, TControlValue& Value) override
    {
        return Checked(ReadCommand(Row, Line, Value));
    }
    AnsiString FailureReason(const TScriptLine& L) override
    {
        const TCommandRow* Row = FindCommandRow(L.Command);
        if (!Row)
            return AnsiString();
        // Asked right after the line's own act, so a click's outcome is that line's.
        const TActOutcome Outcome = FLastClick;
        FLastClick = TActOutcome();
        // Not acted on: the row's wait note says which condition never held.
        if (LineWait && LineWait->Refuses())
            return AnsiString();
        return CommandFailureReason(*Row, L, Row->Role == crClick ? &Outcome : nullptr);
    }
    bool PostDeferred(std::function<void()> Call) override
    {
        if (FDeferred.Call)
            return false;
        FDeferred.Call = std::move(Call);
        if (PostDeferredCall(MakeDeferredMethod(&FDeferred, &TReplayDeferred::Run)))
            return true;
        FDeferred.Call = nullptr;
        return false;
    }
    void Output(const AnsiString& Row) override
    {
        if (FOutput)
            FOutput(Row);
    }
    void Ended(int ExitCode, int StillRunning) override
    {
        if (OnEnded)
            OnEnded(ExitCode, StillRunning);
    }
    bool HoldBefore(size_t Index) override { return FSession.OnHoldBefore && FSession.OnHoldBefore(Index); }
    bool HoldOnFailure() override { return FSession.Interactive; }
    void Holding(size_t Index) override
    {
        if (FSession.OnHolding)
            FSession.OnHolding(Index);
    }
    void CloseUnhandledDialog() override
    {
        if (FUnhandled && IsWindow(FUnhandled))
            CloseAsItsCloseBox(FUnhandled);
        FUnhandled = nullptr;
    }
    bool PostResume(std::function<void()> Call) override { return OnPostResume && OnPostResume(std::move(Call)); }
    bool TimeIsUp(int& Seconds) override
    {
        if (!OnElapsed || OnElapsed() < static_cast<ULONGLONG>(FTimeoutSeconds) * 1000u)
            return false;
        Seconds = FTimeoutSeconds;
        return true;
    }

    void BeforeLine(const TScriptLine& Line) override
    {
        if (OnElapsed)
            LineStarts.push_back({Line.Number, OnElapsed() / 1000.0});
        TFailureArtefacts* Artefacts = FSession.Artefacts();
        if (Artefacts && Artefacts->EveryLine())
            Artefacts->CaptureBefore(Line);
    }
    void LineFailed(const TScriptLine& Line, bool Error, const AnsiString& Reason) override
    {
        if (TFailureArtefacts* Artefacts = FSession.Artefacts())
            Artefacts->Capture(Line, Error ? "error" : "failed", Reason);
    }

    bool ReadyFor(const TScriptLine& Line, std::function<void()> Go) override
    {
        return !LineWait || LineWait->ReadyFor(Line, std::move(Go));
    }
    AnsiString WaitNote(const TScriptLine& Line) override { return LineWait ? LineWait->NoteFor(Line) : AnsiString(); }
    bool RetryCheck(const TScriptLine& Line, std::function<void()> Go) override
    {
        return LineWait && LineWait->RetryCheck(Line, std::move(Go));
    }

    void Comment(const TScriptLine& Line) override
    {
        if (LineWait && LineWait->Comment(Line))
            return;
        AnsiString TreePath;
        if (ParseTreeComment(Line.Path, TreePath)) {
            Tree(Line.Number, TreePath);
            return;
        }
        if (FSession.ScreenshotFolder.empty())
            return;
        AnsiString Name, Path, Error;
        if (!ParseScreenshotComment(Line.Path, Name, Path, Error))
            return;
        try {
            HWND Window = nullptr;
            if (Error.empty() && !Path.empty()) {
                auto* Control = ControlAt<TControl>(Path);
                if (Control && Control->HandleAllocated())
                    Window = Control->GetHandle();
                else
                    Error = "no window at " + Path;
            }
            if (Error.empty())
                SaveScreenshot(FSession.ScreenshotFolder, Name, Window, Error);
        } catch (const Exception& E) {
            Error = E.Message();
        } catch (...) {
            Error = "unknown exception";
        }
        // A picture asked for and not kept fails the replay: a run that was
        // to show something must not pass without it.
        if (!Error.empty())
            FSession.Runner().CommentFailed(Line, "no picture " + Name + ": " + Error);
    }

private:
    // "// tree [PATH]": the rows of the tree at PATH, or of the active form (the
    // modal dialog that runs, or the window the user last worked in).
    void Tree(int Number, AnsiString Path)
    {
        if (Path.empty()) {
            TCustomForm* Form = dynamic_cast<TCustomForm*>(TControl::FindControl(GetActiveWindow()));
            if (!Form && Application)
                Form = Application->GetMainForm();
            Path = Form ? PathOfComponent(Form) : AnsiString(kPathRoot);
        }
        try {
            for (const AnsiString& Row : TreeCommentRows(Number, Path))
                Output(Row);
        } catch (...) {
            // A getter of the IDE that raises: one row says so, the replay goes on.
            Output(IntToStr(Number) + ": tree: " + EscapeControls(Path) + " // a property of it could not be read");
        }
    }

    // What the application caught while the line ran, as the line's own error.
    bool Checked(bool Answer)
    {
        if (!FCaught.empty()) {
            AnsiString Message;
            Message.swap(FCaught);
            throw Exception(Message);
        }
        return Answer;
    }

    TReplaySession& FSession;
    TRowSink FOutput;
    const int FTimeoutSeconds;
    HWND FUnhandled = nullptr;
    TReplayDeferred FDeferred;
    static std::vector<TIdeTarget*>& CatchingTargets()
    {
        static std::vector<TIdeTarget*> Targets;
        return Targets;
    }
    static TExceptionEvent& SavedOnException()
    {
        static TExceptionEvent Saved;
        return Saved;
    }
    bool FHooked = false;
    AnsiString FCaught;
    TActOutcome FLastClick; // what the last click's act did
};

void EndThreadModalLoops()
{
    EnumThreadWindows(GetCurrentThreadId(), EndLoopOf, 0);
}

TReplaySession::TReplaySession(std::vector<TScriptLine> Lines, int TimeoutSeconds,
                               TRowSink Output, bool EndApplication)
    : FTimeoutSeconds(TimeoutSeconds), FEndApplication(EndApplication)
{
    FTarget = std::make_unique<TIdeTarget>(*this, std::move(Output), TimeoutSeconds);
    FTarget->OnEnded = [this](int ExitCode, int StillRunning) { Ended(ExitCode, StillRunning); };
    FTarget->OnPostResume = [this](std::function<void()> Call) { return PostResume(std::move(Call)); };
    FTarget->OnElapsed = [this] { return Elapsed(); };
    FRunner = std::make_unique<TReplayRunner>(std::move(Lines), *FTarget);
}

TReplaySession::~TReplaySession()
{
    FLineWait.reset();
    if (FWindow) {
        KillTimer(FWindow, kWatchdogTimer);
        KillTimer(FWindow, kModalTimer);
        SetWindowLongPtrA(FWindow, GWLP_USERDATA, 0);
        DestroyWindow(FWindow);
    }
    if (FHardStopThread) {
        SetEvent(FHardStop);
        WaitForSingleObject(FHardStopThread, INFINITE);
        CloseHandle(FHardStopThread);
    }
    if (FHardStop)
        CloseHandle(FHardStop);
    // The target withdraws a pending call of its own before the runner goes.
    FTarget.reset();
}

bool TReplaySession::Start()
{
    if (FWindow)
        return false;
    WNDCLASSEXA Class = {};
    Class.cbSize = sizeof Class;
    if (!GetClassInfoExA(ThisModule(), kWindowClass, &Class)) {
        Class = {};
        Class.cbSize = sizeof Class;
        Class.lpfnWndProc = WindowProc;
        Class.hInstance = ThisModule();
        Class.lpszClassName = kWindowClass;
        if (!RegisterClassExA(&Class)) {
            FTarget->Output("replay: cannot register its window class");
            return false;
        }
    }
    // A message-only window: it receives posted messages and timers from any
    // loop of this thread and is never shown or enumerated.
    FWindow = CreateWindowExA(0, kWindowClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              ThisModule(), nullptr);
    if (!FWindow) {
        FTarget->Output("replay: cannot create its window");
        return false;
    }
    SetWindowLongPtrA(FWindow, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    FTarget->CatchApplicationExceptions();
    FStartTicks = GetTickCount64();
    FArtefactTicksAtStart = ArtefactMilliseconds();
    if (!ArtefactSettings.Folder.empty())
        FArtefacts = std::make_unique<TFailureArtefacts>(ArtefactSettings, FStartTicks);
    SetTimer(FWindow, kWatchdogTimer, static_cast<UINT>(FTimeoutSeconds) * 1000u, nullptr);
    FLineWait = std::make_unique<TLineWait>(WaitMs, Interactive ? 0 : FTimeoutSeconds, [this] { return Elapsed(); });
    FLineWait->OnWaiting = OnWaiting;
    FLineWait->Off = !Waits;
    FTarget->LineWait = FLineWait.get();
    FWatch = std::make_unique<TModalWatch>();
    SetTimer(FWindow, kModalTimer, kModalWatchTickMs, nullptr);
    if (FEndApplication) {
        FHardStop = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        auto* Stop = new THardStop{FHardStop, (static_cast<DWORD>(FTimeoutSeconds) + kGraceSeconds) * 1000u};
        FHardStopThread = FHardStop ? CreateThread(nullptr, 0, HardStopThread, Stop, 0, nullptr) : nullptr;
        if (!FHardStopThread)
            delete Stop;
    }
    PostMessageA(FWindow, WM_REPLAY_START, 0, 0);
    return true;
}

ULONGLONG TReplaySession::Elapsed() const
{
    const ULONGLONG All = GetTickCount64() - FStartTicks, Artefacts = ArtefactMilliseconds() - FArtefactTicksAtStart;
    return All > Artefacts ? All - Artefacts : 0;
}

bool TReplaySession::HasEnded() const
{
    return FRunner->HasEnded();
}

int TReplaySession::ExitCode() const
{
    return FRunner->ExitCode();
}

// The lines' own times to the file a suite named (kLineTimesVariable), if it did.
void TReplaySession::WriteLineTimes() const
{
    wchar_t File[32768];
    const DWORD N = GetEnvironmentVariableW(kLineTimesVariable, File, 32768);
    if (N == 0 || N >= 32768)
        return;
    const AnsiString Text = ::WriteLineTimes(LineTimesOf(FTarget->LineStarts, Elapsed() / 1000.0)) + "\n";
    HANDLE H = CreateFileW(File, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (H == INVALID_HANDLE_VALUE)
        return;
    DWORD Wrote = 0;
    WriteFile(H, Text.data(), static_cast<DWORD>(Text.size()), &Wrote, nullptr);
    CloseHandle(H);
}

void TReplaySession::Ended(int ExitCode, int StillRunning)
{
    if (FLineWait)
        FLineWait->Cancel();
    WriteLineTimes();
    if (FWindow) {
        KillTimer(FWindow, kWatchdogTimer);
        KillTimer(FWindow, kModalTimer);
    }
    FTarget->ReleaseApplicationExceptions();
    // Each loop ends when control comes back to it: the innermost as soon as
    // this returns, the ones outside it in turn.
    if (StillRunning)
        EndThreadModalLoops();
    if (FEndApplication && Application)
        Application->Terminate();
    if (OnEnded)
        OnEnded(ExitCode);
}

void TReplaySession::WatchModalLoop()
{
    if (!FWatch || FRunner->HasEnded())
        return;
    bool Async = false;
    const int Line = FRunner->RunningCommand(Async);
    if (FRunner->Hold() != hkNone) {
        // A person looks at it; the second of waiting counts afresh once it goes on.
        FWatchedLine = -2;
        return;
    }
    // Once every line has run, an *async* click's loop that waits for input has
    // nothing left to close it. The debugger leaves it to the person, who sees it.
    const bool AtEnd = Async && !Interactive && FRunner->AllLinesRun();
    if (Line != FWatchedLine || AtEnd != FWatchedAtEnd) {
        FWatchedLine = Line;
        FWatchedAtEnd = AtEnd;
        FWatch->Reset();
        return;
    }
    // Only a loop dispatches this timer: a command still running here runs one.
    if (Line < 0 || (Async && !AtEnd) || !FWatch->Tick())
        return;
    const HWND Dialog = WaitingDialog();
    if (AtEnd) {
        const AnsiString What = DescribeDialog(Dialog);
        CloseAsItsCloseBox(Dialog);
        FRunner->DialogLeftOpen(What);
        return;
    }
    const AnsiString What = UnhandledDialogText(Dialog);
    // The person sees the dialog and chooses (the runner holds); a plain replay
    // closes it and stops.
    if (Interactive)
        FTarget->HoldDialog(Dialog);
    else
        CloseAsItsCloseBox(Dialog);
    FRunner->UnhandledDialog(What);
}

bool TReplaySession::PostResume(std::function<void()> Call)
{
    if (!FWindow || FResume)
        return false;
    FResume = std::move(Call);
    if (PostMessageA(FWindow, WM_REPLAY_RESUME, 0, 0))
        return true;
    FResume = nullptr;
    return false;
}

LRESULT CALLBACK TReplaySession::WindowProc(HWND Handle, UINT Message, WPARAM wParam, LPARAM lParam)
{
    auto* Session = reinterpret_cast<TReplaySession*>(GetWindowLongPtrA(Handle, GWLP_USERDATA));
    if (!Session)
        return DefWindowProcA(Handle, Message, wParam, lParam);
    try {
        switch (Message) {
        case WM_REPLAY_START:
            Session->FRunner->Start();
            return 0;
        case WM_REPLAY_RESUME: {
            std::function<void()> Call = std::move(Session->FResume);
            Session->FResume = nullptr;
            if (Call)
                Call();
            return 0;
        }
        case WM_TIMER:
            if (wParam == kModalTimer) {
                Session->WatchModalLoop();
                return 0;
            }
            if (wParam != kWatchdogTimer)
                break;
            KillTimer(Handle, kWatchdogTimer);
            if (Session->Elapsed() < static_cast<ULONGLONG>(Session->FTimeoutSeconds) * 1000u) {
                // Time went to keeping artefacts: the rest of the budget is still the script's.
                SetTimer(Handle, kWatchdogTimer,
                         static_cast<UINT>(static_cast<ULONGLONG>(Session->FTimeoutSeconds) * 1000u - Session->Elapsed()),
                         nullptr);
                return 0;
            }
            if (Session->FLineWait) {
                const AnsiString Row = Session->FLineWait->TimedOut();
                if (!Row.empty())
                    Session->FTarget->Output("replay: " + Row);
            }
            Session->FRunner->TimedOut(Session->FTimeoutSeconds);
            return 0;
        }
    } catch (...) {
        // Only a failing row write can get here (see TReplayDeferred::Run).
        return 0;
    }
    return DefWindowProcA(Handle, Message, wParam, lParam);
}

AnsiString TReplaySession::Awaiting() const
{
    return FLineWait ? FLineWait->Awaiting() : AnsiString();
}
