/*
 * Runs a list of scripts one after another, each in a child process of this same program, and
 * gathers the results for the console and the reports. ExpandScripts turns the given names and
 * folders into a file list. RunSuite then proves that its report files can be written, runs the
 * scripts through RunCase, and writes the reports over the placeholders. RunCase builds the
 * child's command line from this process's own arguments, points the child's standard output and
 * error at two temporary files, and waits under a time limit while window messages keep flowing.
 * The outcome of a script travels in a TSuiteCase, and the suite's exit code is worked out from
 * all of them at the end.
 */
#include "SuiteSession.h"

#include "CommandLineIntf.h"
#include "FailureArtefacts.h"
#include "HtmlReport.h"
#include "ReplayCommand.h"
#include "ReplayRunner.h"
#include "SystemProc.h"

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// After a script's own time-out its IDE ends itself within ten seconds (the
// replay's hard stop); this much more is for starting and ending the process.
const DWORD kChildGraceSeconds = 40;

bool EndsWith(const AnsiString& S, const char* Suffix)
{
    size_t N = std::strlen(Suffix);
    return S.size() >= N && S.compare(S.size() - N, N, Suffix) == 0;
}

bool IsFolder(const AnsiString& Path)
{
    // A path that does not exist counts as no folder, so ExpandScripts passes it on as a script
    // name.
    DWORD A = GetFileAttributesA(Path.c_str());
    return A != INVALID_FILE_ATTRIBUTES && (A & FILE_ATTRIBUTE_DIRECTORY);
}

AnsiString FromWide(const wchar_t* W, UINT CodePage)
{
    // With -1 as the length, N counts the terminating null too: 0 means the conversion failed and
    // 1 means an empty text, and both give an empty string.
    int N = WideCharToMultiByte(CodePage, 0, W, -1, nullptr, 0, nullptr, nullptr);
    if (N <= 1)
        return AnsiString();
    AnsiString S(static_cast<size_t>(N - 1), '\0');
    WideCharToMultiByte(CodePage, 0, W, -1, &S[0], N, nullptr, nullptr);
    return S;
}

AnsiString AnsiToUtf8(const AnsiString& S)
{
    // Returned early because MultiByteToWideChar treats a length of 0 as an error.
    if (S.empty())
        return S;
    int N = MultiByteToWideChar(CP_ACP, 0, S.data(), static_cast<int>(S.size()), nullptr, 0);
    std::wstring W(static_cast<size_t>(N), L'\0');
    MultiByteToWideChar(CP_ACP, 0, S.data(), static_cast<int>(S.size()), &W[0], N);
    return FromWide(W.c_str(), CP_UTF8);
}

// This process's arguments after the program's name, as its C runtime split them.
std::vector<AnsiString> OwnArguments()
{
    // Stays empty when the splitter cannot be had or fails; the child's command line then carries
    // only what ChildCommandLine adds itself.
    std::vector<AnsiString> Args;
    // Not linked: the IDE starts without shell32.
    using TCommandLineToArgvW = LPWSTR*(WINAPI*)(LPCWSTR, int*);
    static const auto Split = SystemProc<TCommandLineToArgvW>("shell32.dll", "CommandLineToArgvW");
    int Count = 0;
    LPWSTR* Wide = Split ? Split(GetCommandLineW(), &Count) : nullptr;
    if (!Wide)
        return Args;
    // Index 0 is the program's name, which ChildCommandLine takes from GetModuleFileNameA instead.
    for (int I = 1; I < Count; ++I)
        Args.push_back(FromWide(Wide[I], CP_ACP));
    // The array and its strings are one block that the caller must release with LocalFree, so it
    // is freed once and only after the copying.
    LocalFree(Wide);
    return Args;
}

// Whether the argument after Name is Name's value, as the IDE's reader takes it.
bool TakesValue(const AnsiString& Name)
{
    // These two are answered here, ahead of the table lookup. An answer of false for an option
    // that does take a value would make ChildCommandLine treat that value as an option of its own.
    if (Name == "--package" || Name == "--expert")
        return true;
    for (const TCommandLineOption& O : CommandLineOptions())
        if (O.Name == Name)
            return !O.Value.empty();
    return false;
}

// One argument as CommandLineToArgvW and the C runtime read it back.
AnsiString Quoted(const AnsiString& A)
{
    // An empty argument still needs its quotes, or it would vanish from the command line.
    // Backslashes alone need none, since they are special only in front of a quote.
    if (!A.empty() && A.find_first_of(" \t\n\v\"") == AnsiString::npos)
        return A;
    AnsiString R = "\"";
    for (size_t I = 0;; ++I) {
        size_t Slashes = 0;
        while (I < A.size() && A[I] == '\\') {
            ++Slashes;
            ++I;
        }
        if (I == A.size()) {
            R.append(Slashes * 2, '\\');
            break;
        }
        // Backslashes before an embedded quote are doubled and one more escapes the quote itself,
        // so one backslash and a quote become three backslashes and a quote. Before other
        // characters they stay as they are.
        if (A[I] == '"')
            R.append(Slashes * 2 + 1, '\\');
        else
            R.append(Slashes, '\\');
        R += A[I];
    }
    return R + "\"";
}

// Defined further down in this file's unnamed namespace; declared here because ChildCommandLine
// needs it first.
AnsiString FullPath(const AnsiString& Name);

// This IDE's command line for one script: every argument but the suite's own,
// and where its failure artefacts go.
AnsiString ChildCommandLine(const AnsiString& Script, const TSuiteArtefacts& Artefacts)
{
    char Exe[MAX_PATH];
    DWORD N = GetModuleFileNameA(nullptr, Exe, sizeof Exe);
    AnsiString Line = Quoted(AnsiString(Exe, N));
    const std::vector<AnsiString> Args = OwnArguments();
    for (size_t I = 0; I < Args.size(); ++I) {
        // An option that comes last on the line has no value to take, whatever the table says.
        const bool Value = TakesValue(Args[I]) && I + 1 < Args.size();
        // These options belong to the suite. Passed on, they would make the child a suite as well
        // or add its siblings' scripts to its own. A value goes with its option, so that it is not
        // left behind as a stray argument.
        if (Args[I] == "--replay" || Args[I] == "--junit" || Args[I] == "--report" || Args[I] == "--trace") {
            I += Value ? 1 : 0;
            continue;
        }
        Line += " " + Quoted(Args[I]);
        // The value is copied without being compared to the names above, so a value that happens
        // to read like --replay is kept.
        if (Value)
            Line += " " + Quoted(Args[++I]);
    }
    // A folder out with EveryLine off gives --trace failures: followed by the full path of out.
    // The suite's own --trace was dropped above, so the child sees just this one.
    if (!Artefacts.Folder.empty())
        Line += " --trace " + Quoted((Artefacts.EveryLine ? "all:" : "failures:") + FullPath(Artefacts.Folder));
    return Line + " --replay " + Quoted(Script);
}

// A temporary file that a child writes through its inherited handle.
class TCapture {
public:
    TCapture()
    {
        char Folder[MAX_PATH], Name[MAX_PATH];
        // GetTempFileNameA, given 0, picks an unused name and creates the file; CreateFileA below
        // then reopens it. On failure Handle() stays INVALID_HANDLE_VALUE, which RunCase checks.
        if (!GetTempPathA(sizeof Folder, Folder) || !GetTempFileNameA(Folder, "qvr", 0, Name))
            return;
        // Kept before the file is opened, so that the destructor deletes it even when the open
        // fails.
        FName = Name;
        // The TRUE makes the handle inheritable; without it the child could not write through it.
        SECURITY_ATTRIBUTES Inherit = {sizeof Inherit, nullptr, TRUE};
        FHandle = CreateFileA(Name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              &Inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY, nullptr);
    }
    ~TCapture()
    {
        // Closed before the delete, because the file was opened without FILE_SHARE_DELETE and
        // DeleteFileA would fail while the handle is open.
        if (FHandle != INVALID_HANDLE_VALUE)
            CloseHandle(FHandle);
        if (!FName.empty())
            DeleteFileA(FName.c_str());
    }
    TCapture(const TCapture&) = delete;
    TCapture& operator=(const TCapture&) = delete;

    HANDLE Handle() const { return FHandle; }
    AnsiString Text() const
    {
        AnsiString T;
        // The child's inherited handle shares this file position, which stands at the end of what
        // it wrote, so reading starts with a rewind. Call this only once the child has ended: a
        // child still writing would go on from the moved position.
        if (FHandle == INVALID_HANDLE_VALUE || SetFilePointer(FHandle, 0, nullptr, FILE_BEGIN) != 0)
            return T;
        char Buffer[65536];
        DWORD Read;
        while (ReadFile(FHandle, Buffer, sizeof Buffer, &Read, nullptr) && Read > 0)
            T.append(Buffer, Read);
        return T;
    }

private:
    AnsiString FName;
    HANDLE FHandle = INVALID_HANDLE_VALUE;
};

// Waits for Process while this thread's messages are delivered, so that the
// IDE's windows keep answering (a child may send to every top-level window).
bool WaitPumping(HANDLE Process, DWORD TimeoutMs)
{
    const DWORD Start = GetTickCount();
    for (;;) {
        // The unsigned difference stays right when the tick count wraps round to 0. The check
        // below also keeps TimeoutMs - Spent above 0.
        DWORD Spent = GetTickCount() - Start;
        if (Spent >= TimeoutMs)
            return false;
        DWORD R = MsgWaitForMultipleObjects(1, &Process, FALSE, TimeoutMs - Spent, QS_ALLINPUT);
        if (R == WAIT_OBJECT_0)
            return true;
        // WAIT_OBJECT_0 + 1 reports messages in the queue. Anything else is the time-out or a
        // failed wait, and RunCase ends the child in both cases.
        if (R != WAIT_OBJECT_0 + 1)
            return false;
        MSG Msg;
        // The queue is emptied before the next wait, since MsgWaitForMultipleObjects does not wake
        // for messages that were already there and seen.
        while (PeekMessageA(&Msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&Msg);
            DispatchMessageA(&Msg);
        }
    }
}

void RunCase(const AnsiString& Script, int TimeoutSeconds, const TSuiteArtefacts& Artefacts, TSuiteCase& Case)
{
    // Set first, so that a case that never starts is still reported under its script's name.
    Case.Name = Script;
    TCapture Out, Err;
    if (Out.Handle() == INVALID_HANDLE_VALUE || Err.Handle() == INVALID_HANDLE_VALUE) {
        Case.ExitCode = rcFailed;
        Case.Err = "replay: cannot make a temporary file for the script's output\n";
        return;
    }
    AnsiString Command = ChildCommandLine(Script, Artefacts);
    STARTUPINFOA Start = {};
    Start.cb = sizeof Start;
    Start.dwFlags = STARTF_USESTDHANDLES;
    Start.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    Start.hStdOutput = Out.Handle();
    Start.hStdError = Err.Handle();
    PROCESS_INFORMATION Process = {};
    const DWORD Began = GetTickCount();
    // The TRUE lets the child inherit handles, which the redirected output depends on. The command
    // line is passed as a writable buffer, as the parameter's type asks.
    if (!CreateProcessA(nullptr, &Command[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &Start, &Process)) {
        Case.ExitCode = rcFailed;
        Case.Err = "replay: cannot start " + Command + ": error " + IntToStr(static_cast<int>(GetLastError())) + "\n";
        return;
    }
    // A time-out of 60 seconds gives (60 + 40) * 1000 = 100000 ms, and the message below then
    // speaks of 100 seconds.
    const DWORD Limit = (static_cast<DWORD>(TimeoutSeconds) + kChildGraceSeconds) * 1000u;
    AnsiString Ended;
    if (!WaitPumping(Process.hProcess, Limit)) {
        TerminateProcess(Process.hProcess, rcTimedOut);
        // TerminateProcess only starts the ending, so the process gets up to five seconds to be
        // gone before its output is read.
        WaitForSingleObject(Process.hProcess, 5000);
        Ended = "replay: the IDE of " + Script + " did not end " + IntToStr(static_cast<int>(Limit / 1000)) +
                " seconds after it started; ended\n";
    }
    DWORD Code = rcFailed;
    GetExitCodeProcess(Process.hProcess, &Code);
    CloseHandle(Process.hThread);
    CloseHandle(Process.hProcess);
    Case.Seconds = (GetTickCount() - Began) / 1000.0;
    // Once the limit has passed the case counts as timed out whatever Code says, since the child
    // may have ended by itself just before it was terminated.
    Case.ExitCode = Ended.empty() ? static_cast<int>(Code) : rcTimedOut;
    Case.Out = Out.Text();
    // Keeps the rule of TSuiteCase that rows end in a newline; a child cut off in mid-row would
    // otherwise run into the next row printed.
    if (!Case.Out.empty() && Case.Out.back() != '\n')
        Case.Out += '\n';
    Case.Err = Err.Text() + Ended;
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
    // Size goes in as the buffer's size and comes back as the name's length without the null.
    DWORD Size = sizeof Name;
    return GetComputerNameA(Name, &Size) ? AnsiString(Name, Size) : AnsiString();
}

bool WriteFileWhole(const AnsiString& FileName, const AnsiString& Text, AnsiString& Reason)
{
    // Binary mode keeps the bytes and line ends as they are given. The file is emptied on opening,
    // so writing an empty text both creates it and tests that it can be written.
    std::FILE* F = std::fopen(FileName.c_str(), "wb");
    if (!F) {
        Reason = std::strerror(errno);
        return false;
    }
    bool Ok = std::fwrite(Text.data(), 1, Text.size(), F) == Text.size();
    // Buffered data may reach the disk only on closing, so a failed close counts as a write error.
    // It stands first in the condition so that the file is closed even after a short write.
    Ok = std::fclose(F) == 0 && Ok;
    if (!Ok)
        Reason = "write error";
    return Ok;
}

} // namespace

bool ExpandScripts(const std::vector<AnsiString>& Given, std::vector<AnsiString>& Files, AnsiString& Error)
{
    // On a false return Files still holds what was gathered before the folder that failed.
    Files.clear();
    for (const AnsiString& G : Given) {
        if (!IsFolder(G)) {
            Files.push_back(G);
            continue;
        }
        const bool Slash = G.find('/') != AnsiString::npos && G.find('\\') == AnsiString::npos;
        const AnsiString Prefix = EndsWith(G, "/") || EndsWith(G, "\\") ? G : G + (Slash ? "/" : "\\");
        std::vector<AnsiString> Names;
        WIN32_FIND_DATAA Found;
        HANDLE Find = FindFirstFileA((Prefix + "*").c_str(), &Found);
        if (Find != INVALID_HANDLE_VALUE) {
            do {
                AnsiString Name = Found.cFileName;
                // The ending is compared with regard to case, so A.TXT is left out.
                if (!(Found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && EndsWith(Name, ".txt"))
                    Names.push_back(Name);
            } while (FindNextFileA(Find, &Found));
            FindClose(Find);
        }
        if (Names.empty()) {
            Error = "replay: no scripts (files named *.txt) in the folder " + G;
            return false;
        }
        // Sorted within one folder only; the order of the given names is kept.
        std::sort(Names.begin(), Names.end());
        for (const AnsiString& Name : Names)
            Files.push_back(Prefix + Name);
    }
    return true;
}

namespace {

AnsiString FullPath(const AnsiString& Name)
{
    char Full[MAX_PATH];
    DWORD N = GetFullPathNameA(Name.c_str(), sizeof Full, Full, nullptr);
    // For a buffer that is too small GetFullPathNameA answers the size needed, so N is checked at
    // both ends; the name is then returned as it was given.
    return N > 0 && N < sizeof Full ? AnsiString(Full, N) : Name;
}

// Whether the report would be written over one of the scripts (file names are
// compared as the file system does, without regard to case).
bool IsOneOf(const AnsiString& File, const std::vector<AnsiString>& Files)
{
    // Full paths are compared, so that a.txt and .\A.TXT are found to be the same file.
    const AnsiString Full = FullPath(File);
    for (const AnsiString& F : Files)
        if (lstrcmpiA(FullPath(F).c_str(), Full.c_str()) == 0)
            return true;
    return false;
}

} // namespace

AnsiString ReportPageFile(const AnsiString& ReportFolder)
{
    return FileInFolder(ReportFolder, "index.html");
}

int RunSuite(const std::vector<AnsiString>& Files, const AnsiString& JUnitFile, int TimeoutSeconds,
             const TSuiteArtefacts& Artefacts)
{
    AnsiString Reason;
    const AnsiString Page = Artefacts.ReportFolder.empty() ? AnsiString() : ReportPageFile(Artefacts.ReportFolder);
    if (!Page.empty() && (!MakeFolders(Artefacts.ReportFolder) || !WriteFileWhole(Page, AnsiString(), Reason))) {
        // WriteFileWhole fills Reason when it fails, so an empty Reason means that MakeFolders was
        // the one to fail.
        StderrRow("replay: cannot write the report " + Page + ": " + (Reason.empty() ? "cannot make the folder" : Reason));
        return rcScriptError;
    }
    // Must come before the write below, which would empty the script.
    if (!JUnitFile.empty() && IsOneOf(JUnitFile, Files)) {
        StderrRow("replay: the report " + JUnitFile + " would be written over a script of the suite");
        return rcScriptError;
    }
    // Made at once, so that a report that has nowhere to go costs no run.
    if (!JUnitFile.empty() && !WriteFileWhole(JUnitFile, AnsiString(), Reason)) {
        StderrRow("replay: cannot write the report " + JUnitFile + ": " + Reason);
        return rcScriptError;
    }
    TSuiteReport Report;
    Report.Timestamp = Timestamp();
    Report.Hostname = Hostname();
    const DWORD Began = GetTickCount();
    std::vector<TCaseArtefacts> Found;
    AnsiString JUnitFolder = FullPath(JUnitFile);
    // Cuts the file name off, so C:\out\r.xml leaves C:\out, the folder that attachment paths are
    // made relative to.
    JUnitFolder.resize(JUnitFolder.find_last_of("/\\") == AnsiString::npos ? 0 : JUnitFolder.find_last_of("/\\"));
    for (const AnsiString& Script : Files) {
        TSuiteCase Case;
        RunCase(Script, TimeoutSeconds, Artefacts, Case);
        // Found gets one entry per case in the order of Report.Cases, and HtmlReport is given
        // both.
        Found.push_back(ReadCaseArtefacts(Case, Artefacts.Folder));
        if (!JUnitFile.empty())
            for (const AnsiString& F : FailureFiles(Found.back()))
                Case.Attachments.push_back(RelativePath(JUnitFolder, FullPath(FileInFolder(Artefacts.Folder, F))));
        StdoutRow("== " + Script);
        WriteStd(stdout, Case.Out);
        WriteStd(stderr, Case.Err);
        // Case is moved from here, so whatever reads it has to come earlier in the loop.
        Report.Cases.push_back(std::move(Case));
    }
    Report.Seconds = (GetTickCount() - Began) / 1000.0;
    StdoutRow(SuiteSummaryRow(Report.Cases));
    int Code = SuiteExitCode(Report.Cases);
    if (!JUnitFile.empty() && !WriteFileWhole(JUnitFile, JUnitXml(Report, AnsiToUtf8), Reason)) {
        StderrRow("replay: cannot write the report " + JUnitFile + ": " + Reason);
        // Raises the code but never lowers it: a run that failed with 1 ends with 2, and one that
        // timed out keeps its 3.
        Code = std::max(Code, static_cast<int>(rcScriptError));
    }
    if (!Page.empty() && !WriteFileWhole(Page, HtmlReport(Report, Found, Artefacts.Folder, AnsiToUtf8), Reason)) {
        StderrRow("replay: cannot write the report " + Page + ": " + Reason);
        Code = std::max(Code, static_cast<int>(rcScriptError));
    }
    return Code;
}
