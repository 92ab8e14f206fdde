// The run of a suite (SuiteRun.h): scripts side by side, their rows in order,
// the reports as it goes, interrupts.
#include "SuiteRun.h"

#include "ChildIde.h"
#include "ArtefactFiles.h"
#include "LineTimes.h"
#include "ScriptFile.h"
#include "SuiteChoice.h"
#include "SuiteQueue.h"
#include "SuiteReports.h"
#include "SuiteScripts.h"
#include "WidePaths.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// What one MsgWaitForMultipleObjects can wait for, the interrupt among them.
const int kMaxWorkers = MAXIMUM_WAIT_OBJECTS - 2;

HANDLE InterruptEvent()
{
    static const HANDLE Event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    return Event;
}

BOOL WINAPI OnConsoleControl(DWORD Event)
{
    if (Event != CTRL_C_EVENT && Event != CTRL_BREAK_EVENT && Event != CTRL_CLOSE_EVENT)
        return FALSE;
    SetEvent(InterruptEvent());
    return TRUE;
}

AnsiString Timestamp()
{
    SYSTEMTIME T;
    GetLocalTime(&T);
    char Buffer[32];
    std::snprintf(Buffer, sizeof Buffer, "%04u-%02u-%02uT%02u:%02u:%02u", T.wYear, T.wMonth, T.wDay, T.wHour,
                  T.wMinute, T.wSecond);
    return Buffer;
}

AnsiString Hostname()
{
    char Name[MAX_COMPUTERNAME_LENGTH + 1];
    DWORD Size = sizeof Name;
    return GetComputerNameA(Name, &Size) ? AnsiString(Name, Size) : AnsiString();
}

class TSuiteRun {
public:
    explicit TSuiteRun(const TSuiteOptions& O) : FOptions(O), FReports(O, false) {}
    int Run();

private:
    bool Prepare(size_t Index);
    bool WriteReports(bool Final);
    std::vector<TSuiteCase> MyCases() const;
    void PrintReady();
    void StartNext();
    bool StartAttempt(size_t Index);
    TSuiteCase& AttemptCase(size_t Index, int Attempt);
    void SkipTheRest(const AnsiString& Reason);
    void Interrupted();
    void AttemptEnded(size_t Index, int Attempt);
    bool AnotherAttempt(size_t Index) const;
    void CaseDone(size_t Index);
    bool WaitForAny(bool& Stopped);

    std::vector<TScriptText> FTexts;
    std::vector<int> FAttempts;             // the attempts started of each script
    std::vector<AnsiString> FStems;         // each script's own name among the artefacts
    std::vector<std::wstring> FScreenshotFolders;
    const TSuiteOptions& FOptions;
    TSuiteReports FReports;
    std::vector<TCaseArtefacts> FFound;
    std::wstring FRunFolder;
    std::vector<TPrivate> FOwn;
    int FFailures = 0;        // failed and errored scripts so far
    // The folders of artefacts taken so far, by the scripts' names; a script
    // whose name an earlier one of the run has keeps its artefacts in a folder
    // of its own ("markup-2"), so that neither takes the other's away.
    std::vector<AnsiString> FTakenNames;
    std::vector<AnsiString> FArtefactSubfolders;
    std::vector<TScript> FScripts;
    TSuiteReport FReport;
    std::vector<bool> FDone;
    std::vector<bool> FStarted;
    // The scripts in the order they are started, and which of them are this
    // suite's: all but those another suite of a --queue took.
    std::vector<size_t> FOrder;
    std::vector<bool> FMine;
    std::vector<TRunning> FRunning;
    size_t FNext = 0;         // the next script to start, in FOrder
    size_t FPrinted = 0;      // the scripts whose rows are out
    std::vector<std::wstring> FPictureNames;
    DWORD FBegan = 0;
};

// While the suite runs, the report says so: each case not yet ended is an error
// "did not finish", which a merge keeps, so that a suite killed between two
// scripts never reads as a pass.
bool TSuiteRun::WriteReports(bool Final)
{
    TSuiteReport R = FReport;
    R.Finished = Final;
    R.Cases.clear();
    std::vector<TCaseArtefacts> Found;
    for (size_t I = 0; I < FReport.Cases.size(); ++I) {
        if (!FMine[I])
            continue;
        R.Cases.push_back(FReport.Cases[I]);
        Found.push_back(FFound[I]);
        if (Final || FDone[I])
            continue;
        TSuiteCase& C = R.Cases.back();
        C.Reruns.clear();
        C.State = csUnfinished;
        C.Reason = FStarted[I] ? "did not finish: it was running when the report was written"
                               : "did not finish: the suite had not started it when the report was written";
    }
    R.Seconds = (GetTickCount() - FBegan) / 1000.0;
    return FReports.Write(R, Found, Final);
}

std::vector<TSuiteCase> TSuiteRun::MyCases() const
{
    std::vector<TSuiteCase> Mine;
    for (size_t I = 0; I < FReport.Cases.size(); ++I)
        if (FMine[I])
            Mine.push_back(FReport.Cases[I]);
    return Mine;
}

void TSuiteRun::PrintReady()
{
    while (FPrinted < FScripts.size() && FDone[FPrinted]) {
        if (!FMine[FPrinted]) {
            ++FPrinted;
            continue;
        }
        const TSuiteCase& C = FReport.Cases[FPrinted];
        WriteStd(stdout, PrintedCase(C));
        for (const TSuiteCase* A : AttemptsOf(C)) {
            WriteStd(stderr, A->Err);
            if (A->State != csRan && !A->Reason.empty())
                StderrRow(IsReplayRow(A->Reason) ? A->Reason : ReplayRow(C.Name + ": " + A->Reason));
        }
        ++FPrinted;
    }
}

// What a script needs before its IDE starts; false when it is judged without one.
bool TSuiteRun::Prepare(size_t Index)
{
    const TScript& S = FScripts[Index];
    TSuiteCase& Case = FReport.Cases[Index];
    AnsiString Ansi;
    TScriptText& T = FTexts[Index];
    if (!ExactlyInAnsi(S.Path, Ansi)) {
        Case.State = csNotStarted;
        Case.Reason = "replay: cannot replay " + S.Shown + ": its name holds characters that the ANSI code page (" +
                      IntToStr(static_cast<int>(GetACP())) + ") cannot hold, and the script's IDE reads its name in it";
        return false;
    }
    if (!T.Read) {
        Case.ExitCode = rcScriptError;
        Case.Err = T.Errors;
        return false;
    }
    Case.ScriptHash = ScriptHash(T.Text);
    if (!HasCommandLines(T.Lines)) {
        Case.State = csSkipped;
        Case.Reason = "no command lines";
        return false;
    }
    return true;
}

void TSuiteRun::StartNext()
{
    const size_t Index = FOrder[FNext++];
    FStarted[Index] = true;
    if (!FOptions.QueueFolder.empty()) {
        TSuiteCase& Case = FReport.Cases[Index];
        AnsiString Error;
        FMine[Index] = ClaimScript(FOptions.QueueFolder, FScripts[Index], Error);
        if (!FMine[Index] && !Error.empty()) {
            // A claim that could not be made for want of room or rights would
            // leave the script to no suite: it is this one's error.
            FMine[Index] = true;
            Case.State = csNotStarted;
            Case.Reason = Error;
        }
        if (!FMine[Index]) {
            FDone[Index] = true;
            return;
        }
        if (Case.State == csNotStarted) {
            CaseDone(Index);
            return;
        }
        // Taken, it is this suite's to report before its IDE starts: a suite
        // killed while it starts the next one must not leave it in no report.
        // Its later attempts run here too, never back in the queue.
        FReports.WriteNextAtOnce();
        WriteReports(false);
    }
    if (!Prepare(Index) || !StartAttempt(Index))
        CaseDone(Index);
}

TSuiteCase& TSuiteRun::AttemptCase(size_t Index, int Attempt)
{
    TSuiteCase& Case = FReport.Cases[Index];
    return Attempt <= 1 ? Case : Case.Reruns[static_cast<size_t>(Attempt - 2)];
}

// Starts the next attempt of script Index (the first, or one after those that
// ran), each in a fresh IDE with folders of its own; false when it could not be
// started, the attempt's case saying why.
bool TSuiteRun::StartAttempt(size_t Index)
{
    const TScript& S = FScripts[Index];
    TSuiteCase& First = FReport.Cases[Index];
    const int Attempt = ++FAttempts[Index];
    if (Attempt > 1) {
        TSuiteCase Again;
        Again.Name = First.Name;
        Again.TestName = First.TestName;
        Again.ClassName = First.ClassName;
        Again.ScriptHash = First.ScriptHash;
        Again.Tags = First.Tags;
        First.Reruns.push_back(Again);
    }
    const AnsiString Nth = Attempt > 1 ? "-attempt-" + IntToStr(Attempt) : AnsiString();
    TSuiteCase& Case = AttemptCase(Index, Attempt);
    TChildOptions Child;
    if (!FOptions.ScreenshotFolder.empty()) {
        if (FScreenshotFolders[Index].empty()) {
            // Each script's pictures in a folder of its own, named after the script.
            const size_t Cut = S.Path.find_last_of(L"\\/");
            std::wstring Name = S.Path.substr(Cut == std::wstring::npos ? 0 : Cut + 1);
            if (EndsWithTxt(Name))
                Name.resize(Name.size() - 4);
            std::wstring Unique = Name;
            for (int N = 2; std::find_if(FPictureNames.begin(), FPictureNames.end(), [&](const std::wstring& W) {
                                return _wcsicmp(W.c_str(), Unique.c_str()) == 0;
                            }) != FPictureNames.end();
                 ++N)
                Unique = Name + L"-" + std::to_wstring(N);
            FPictureNames.push_back(Unique);
            const std::wstring& F = FOptions.ScreenshotFolder;
            FScreenshotFolders[Index] = FullPathOf(F + (IsSeparator(F.back()) ? L"" : L"\\") + Unique);
            CreateDirectoryW(LongForm(F).c_str(), nullptr);
        }
        // A later attempt's pictures beside the first's, never over them.
        Child.Screenshots = FScreenshotFolders[Index] + Widened(Nth);
        CreateDirectoryW(LongForm(Child.Screenshots).c_str(), nullptr);
    }
    // The IDE reads its name in the ANSI code page, and its C runtime takes a
    // path longer than MAX_PATH only in the "\\?\" form; it runs in a working
    // folder of its own, so the name is a full one.
    const std::wstring Long = LongForm(S.Path);
    Child.Script = Long.size() - 4 >= MAX_PATH - 1 ? Long : FullPathOf(S.Path);
    TPrivate& Own = FOwn[Index];
    DWORD Error = 0;
    if (!MakePrivate(FRunFolder, Index, Own, Error)) {
        Case.State = csNotStarted;
        Case.Reason = "replay: cannot make the working folder, temporary folder or registry key of " + S.Shown +
                      ": " + Why(Error);
        return false;
    }
    // Every attempt runs the text the suite read and hashed.
    AnsiString Reason;
    if (!WriteFileWhole(Own.ScriptText, FTexts[Index].Text, Reason)) {
        Case.State = csNotStarted;
        Case.Reason = "replay: cannot hand " + S.Shown + " to its IDE: " + Reason;
        ReleasePrivate(Own);
        return false;
    }
    Child.EveryLine = FOptions.Artefacts.EveryLine;
    Child.ArtefactFolder = FOptions.Artefacts.Folder;
    if (!Child.ArtefactFolder.empty()) {
        if (FStems[Index].empty()) {
            const AnsiString Stem = ArtefactStem(InCodePage(S.Path, CP_ACP));
            AnsiString Unique = Stem;
            for (int N = 2; std::find_if(FTakenNames.begin(), FTakenNames.end(), [&](const AnsiString& A) {
                                return lstrcmpiA(A.c_str(), Unique.c_str()) == 0;
                            }) != FTakenNames.end();
                 ++N)
                Unique = Stem + "-" + IntToStr(N);
            FTakenNames.push_back(Unique);
            FStems[Index] = Unique;
            if (Unique != Stem)
                FArtefactSubfolders[Index] = Unique;
        }
        // A later attempt keeps its artefacts in a folder of its own
        // ("login-attempt-2"), so that every attempt's are kept.
        const AnsiString Sub = Attempt > 1 ? FStems[Index] + Nth : FArtefactSubfolders[Index];
        if (!Sub.empty())
            Child.ArtefactFolder = FileInFolder(Child.ArtefactFolder, Sub);
    }
    Own.SharedDisplay = EffectiveWorkers(FOptions.Workers, FScripts.size()) > 1;
    TRunning R;
    R.Index = Index;
    R.Attempt = Attempt;
    if (!StartChild(ChildCommandLine(Child), Own, R, Case, FOptions.TimeoutSeconds)) {
        ReleasePrivate(Own);
        return false;
    }
    FRunning.push_back(std::move(R));
    return true;
}

// Whether script Index runs again: its first RepeatEach attempts all run, then
// one that failed or ended in an error runs again while retries are left. A
// script error, a script that could not start and an interrupted one do not:
// another attempt would end the same way, or nobody wants it.
bool TSuiteRun::AnotherAttempt(size_t Index) const
{
    const TSuiteCase& Case = FReport.Cases[Index];
    const int Attempts = 1 + static_cast<int>(Case.Reruns.size());
    const TSuiteCase& Last = Case.Reruns.empty() ? Case : Case.Reruns.back();
    if (Last.State == csInterrupted || Last.State == csNotStarted)
        return false;
    if (Attempts < FOptions.RepeatEach)
        return true;
    const TCaseVerdict V = JudgeAttempt(Last);
    return (V.Kind == ckFailed || (V.Kind == ckError && V.Type != "script error")) &&
           Attempts < FOptions.RepeatEach + FOptions.Retries;
}

// An attempt's IDE has ended: its failure artefacts, as it listed them, named in
// the report, and its lines' times; then what it had of its own goes, so nothing
// it left reaches another. Then the script runs again, or it is done.
void TSuiteRun::AttemptEnded(size_t Index, int Attempt)
{
    TSuiteCase& Case = AttemptCase(Index, Attempt);
    const std::vector<AnsiString> Kept = KeptNames(FOwn[Index].KeptIndex);
    Case.LineTimes = LineTimesIn(FOwn[Index].LineTimes);
    ReleasePrivate(FOwn[Index]);
    const TSuiteArtefacts& A = FOptions.Artefacts;
    if (!A.Folder.empty()) {
        const AnsiString Sub = Attempt > 1 ? FStems[Index] + "-attempt-" + IntToStr(Attempt) : FArtefactSubfolders[Index];
        TCaseArtefacts Found = ReadCaseArtefacts(Kept, A.Folder, Sub);
        if (!FOptions.JUnitFile.empty()) {
            const AnsiString JUnitFolder = FolderOfFile(FOptions.JUnitFile);
            for (const AnsiString& F : FailureFiles(Found))
                Case.Attachments.push_back(
                    RelativePath(JUnitFolder, InCodePage(FullPathOf(Widened(FileInFolder(A.Folder, F))), CP_ACP)));
        }
        if (Attempt > 1)
            FFound[Index].Reruns.push_back(std::move(Found));
        else
            FFound[Index] = std::move(Found);
    }
    if (!AnotherAttempt(Index) || !StartAttempt(Index))
        CaseDone(Index);
}

void TSuiteRun::CaseDone(size_t Index)
{
    FDone[Index] = true;
    const TCaseKind K = JudgeCase(FReport.Cases[Index]).Kind;
    FFailures += K == ckFailed || K == ckError ? 1 : 0;
}

void TSuiteRun::SkipTheRest(const AnsiString& Reason)
{
    // In a queue the scripts not taken are the other suites' to run or report.
    for (size_t N = FNext; N < FOrder.size(); ++N) {
        const size_t I = FOrder[N];
        FReport.Cases[I].State = csSkipped;
        FReport.Cases[I].Reason = Reason;
        FDone[I] = true;
        FMine[I] = FOptions.QueueFolder.empty();
    }
    FNext = FScripts.size();
}

void TSuiteRun::Interrupted()
{
    for (TRunning& R : FRunning) {
        TSuiteCase& Case = AttemptCase(R.Index, R.Attempt);
        TerminateJobObject(R.Job, rcFailed);
        WaitForSingleObject(R.Process, 2000);
        FinishChild(R, Case, AnsiString());
        Case.State = csInterrupted;
        Case.Reason = "interrupted";
        FDone[R.Index] = true;
        ReleasePrivate(FOwn[R.Index]);
    }
    FRunning.clear();
    SkipTheRest("not run: the suite was interrupted");
}

// Waits for an IDE to end, the interrupt, or a time limit; true when some IDE ended.
bool TSuiteRun::WaitForAny(bool& Stopped)
{
    std::vector<HANDLE> Handles;
    Handles.push_back(InterruptEvent());
    DWORD Wait = INFINITE;
    const DWORD Now = GetTickCount();
    for (const TRunning& R : FRunning) {
        Handles.push_back(R.Process);
        const DWORD Spent = Now - R.Began;
        Wait = std::min(Wait, Spent >= R.Limit ? 0 : R.Limit - Spent);
    }
    const DWORD W =
        MsgWaitForMultipleObjects(static_cast<DWORD>(Handles.size()), Handles.data(), FALSE,
                                  std::min(Wait, FReports.DueIn()), QS_ALLINPUT);
    if (W == WAIT_OBJECT_0) {
        Interrupted();
        Stopped = true;
        StderrRow("replay: interrupted");
        return false;
    }
    if (W == WAIT_OBJECT_0 + Handles.size()) {
        // Delivered, so that the IDE's windows keep answering (a child may send
        // to every top-level window).
        MSG Msg;
        while (PeekMessageW(&Msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&Msg);
            DispatchMessageW(&Msg);
        }
        return false;
    }
    bool Ended = false;
    const DWORD Then = GetTickCount();
    std::vector<std::pair<size_t, int>> Gone;
    for (size_t I = 0; I < FRunning.size();) {
        TRunning& R = FRunning[I];
        AnsiString Late;
        const bool Over = WaitForSingleObject(R.Process, 0) == WAIT_OBJECT_0;
        if (!Over && Then - R.Began >= R.Limit) {
            // Reporting never eats into a script's budget.
            const DWORD Spent = SpentOnArtefacts(FOwn[R.Index].KeptIndex);
            if (R.BaseLimit + Spent > R.Limit) {
                R.Limit = R.BaseLimit + Spent;
                ++I;
                continue;
            }
        }
        if (!Over && Then - R.Began >= R.Limit) {
            TerminateJobObject(R.Job, rcTimedOut);
            WaitForSingleObject(R.Process, 5000);
            Late = "replay: the IDE of " + FScripts[R.Index].Shown + " did not end " +
                   IntToStr(static_cast<int>(R.Limit / 1000)) + " seconds after it started; ended\n";
        } else if (!Over) {
            ++I;
            continue;
        }
        FinishChild(R, AttemptCase(R.Index, R.Attempt), Late);
        Gone.push_back({R.Index, R.Attempt});
        FRunning.erase(FRunning.begin() + static_cast<std::ptrdiff_t>(I));
        Ended = true;
    }
    // Once out of the list: an attempt that ends may start the next one.
    for (const auto& G : Gone)
        AttemptEnded(G.first, G.second);
    return Ended;
}

int TSuiteRun::Run()
{
    AnsiString Error;
    if (!ExpandScripts(FOptions.Given, FScripts, Error)) {
        StderrRow(Error);
        return rcScriptError;
    }
    if (!FReports.Check(FScripts))
        return rcScriptError;
    AnsiString Row;
    if (!ChooseScripts(FOptions, FScripts, FTexts, Row)) {
        StderrRow(Row);
        return NothingFailedLastTime(Row) ? static_cast<int>(rcOk) : static_cast<int>(rcScriptError);
    }
    if (!Row.empty())
        StderrRow(Row);
    FReport.Timestamp = Timestamp();
    FReport.Hostname = Hostname();
    for (size_t I = 0; I < FScripts.size(); ++I) {
        const TScript& S = FScripts[I];
        TSuiteCase C;
        C.Name = S.Shown;
        C.TestName = S.TestName;
        C.ClassName = S.ClassName;
        if (FTexts[I].Read)
            C.Tags = ScriptTags(FTexts[I].Text);
        FReport.Cases.push_back(C);
    }
    FAttempts.assign(FScripts.size(), 0);
    FStems.assign(FScripts.size(), AnsiString());
    FScreenshotFolders.assign(FScripts.size(), std::wstring());
    FDone.assign(FScripts.size(), false);
    FStarted.assign(FScripts.size(), false);
    FMine.assign(FScripts.size(), FOptions.QueueFolder.empty());
    if (FOptions.QueueFolder.empty()) {
        for (size_t I = 0; I < FScripts.size(); ++I)
            FOrder.push_back(I);
    } else {
        FOrder = QueueOrder(FScripts, FOptions.QueueFolder);
    }
    FFound.assign(FScripts.size(), TCaseArtefacts());
    FOwn.assign(FScripts.size(), TPrivate());
    FRunFolder = SweepAndMakeRunFolder();
    FArtefactSubfolders.assign(FScripts.size(), AnsiString());
    FBegan = GetTickCount();
    // Made at once, so that a report that has nowhere to go costs no run.
    if (!WriteReports(false))
        return rcScriptError;
    SetConsoleCtrlHandler(OnConsoleControl, TRUE);
    const int Workers = EffectiveWorkers(FOptions.Workers, FScripts.size());
    bool Stopped = false;
    while (FPrinted < FScripts.size()) {
        bool Changed = false;
        while (!Stopped && FNext < FScripts.size() && static_cast<int>(FRunning.size()) < Workers) {
            Changed = true;
            if (FOptions.MaxFailures > 0 && FFailures >= FOptions.MaxFailures) {
                // Enough has failed: the rest are not started.
                SkipTheRest("not run: " + IntToStr(FFailures) +
                            (FFailures == 1 ? " script failed or ended in an error (--max-failures "
                                            : " scripts failed or ended in an error (--max-failures ") +
                            IntToStr(FOptions.MaxFailures) + ")");
                break;
            }
            StartNext();
        }
        if (Changed)
            WriteReports(false);
        PrintReady();
        // The reports are kept at most once a second (SuiteReports.h): one that
        // is due is written while the scripts run on.
        if (!FRunning.empty() && (WaitForAny(Stopped) || FReports.Due()))
            WriteReports(false);
    }
    SetConsoleCtrlHandler(OnConsoleControl, FALSE);
    if (!FRunFolder.empty())
        RemoveTree(FRunFolder);
    FReport.Seconds = (GetTickCount() - FBegan) / 1000.0;
    const std::vector<TSuiteCase> Ran = MyCases();
    StdoutRow(SuiteSummaryRow(Ran));
    // A shard may hold none of a small suite's scripts, and the other suites of a
    // queue may have taken them all: nothing to run is its share.
    const bool Shared = FOptions.ShardCount > 1 || !FOptions.QueueFolder.empty();
    int Code = Ran.empty() && Shared ? static_cast<int>(rcOk) : SuiteExitCode(Ran, FOptions.FailOnFlaky);
    if (!WriteReports(true))
        Code = std::max(Code, static_cast<int>(rcScriptError));
    return Code;
}

} // namespace

int EffectiveWorkers(int Asked, size_t Scripts)
{
    int N = Asked;
    if (N <= 0) {
        SYSTEM_INFO Info;
        GetSystemInfo(&Info);
        N = static_cast<int>(Info.dwNumberOfProcessors);
    }
    N = std::min(N, kMaxWorkers);
    N = std::min<long long>(N, static_cast<long long>(Scripts));
    return std::max(N, 1);
}

AnsiString ReportPageFile(const AnsiString& ReportFolder)
{
    return FileInFolder(ReportFolder, "index.html");
}

int RunSuite(const TSuiteOptions& Options)
{
    TSuiteRun Run(Options);
    return Run.Run();
}
