/*
 * Builds the command line of a script's IDE, starts it in a job object with its output captured,
 * and collects what it leaves. ChildCommandLine filters this process's arguments; StartChild makes
 * the capture files, the job and the suspended process, in that order, and fills TRunning.
 * FinishChild takes the exit code, ends the job and only then reads the output. The functions at
 * the end read files the IDE wrote, and give an empty result when the file has no name or cannot
 * be read.
 */
#include "ChildIde.h"

#include "CommandLineIntf.h"
#include "LineTimes.h"
#include "ReplayOptions.h"
#include "ReplayRows.h"
#include "SystemProc.h"
#include "WidePaths.h"

#include <algorithm>
#include <cstdio>

std::vector<std::wstring> OwnArguments()
{
    std::vector<std::wstring> Args;
    // Not linked: the IDE starts without shell32.
    using TCommandLineToArgvW = LPWSTR*(WINAPI*)(LPCWSTR, int*);
    static const auto Split = SystemProc<TCommandLineToArgvW>("shell32.dll", "CommandLineToArgvW");
    int Count = 0;
    LPWSTR* Wide = Split ? Split(GetCommandLineW(), &Count) : nullptr;
    if (!Wide)
        return Args;
    // Starts at 1: entry 0 is the program itself, which ChildCommandLine takes from the module
    // instead.
    for (int I = 1; I < Count; ++I)
        Args.push_back(Wide[I]);
    // The array and its strings are one block, so a single LocalFree releases them, once they are
    // copied.
    LocalFree(Wide);
    return Args;
}

bool TakesValue(const std::wstring& Name)
{
    // Answered before the option table is searched. A name found in neither place takes no value.
    if (Name == L"--package" || Name == L"--expert")
        return true;
    for (const TCommandLineOption& O : CommandLineOptions())
        if (Widened(O.Name) == Name)
            return !O.Value.empty();
    return false;
}

std::wstring Quoted(const std::wstring& A)
{
    // An empty argument must be quoted too, or it would vanish from the line and shift those after
    // it.
    if (!A.empty() && A.find_first_of(L" \t\n\v\"") == std::wstring::npos)
        return A;
    std::wstring R = L"\"";
    // Backslashes are special only in front of a quote, so each run is counted first and written
    // once the character after it is known.
    for (size_t I = 0;; ++I) {
        size_t Slashes = 0;
        while (I < A.size() && A[I] == L'\\') {
            ++Slashes;
            ++I;
        }
        if (I == A.size()) {
            R.append(Slashes * 2, L'\\');
            break;
        }
        // A quote needs one backslash for itself and two for each one before it: \" becomes \\\".
        // Before any other character the run stays as it is.
        if (A[I] == L'"')
            R.append(Slashes * 2 + 1, L'\\');
        else
            R.append(Slashes, L'\\');
        R += A[I];
    }
    return R + L"\"";
}

std::wstring ChildCommandLine(const TChildOptions& Child)
{
    std::wstring Exe(MAX_PATH, L'\0');
    for (;;) {
        DWORD N = GetModuleFileNameW(nullptr, &Exe[0], static_cast<DWORD>(Exe.size()));
        // A path that does not fit is cut and N equals the buffer's size, so only a smaller N is a
        // whole path; otherwise the buffer doubles and the call is repeated.
        if (N < Exe.size()) {
            Exe.resize(N);
            break;
        }
        Exe.resize(Exe.size() * 2);
    }
    std::wstring Line = Quoted(Exe);
    const std::vector<std::wstring> Args = OwnArguments();
    for (size_t I = 0; I < Args.size(); ++I) {
        // False for an option that stands last, so Args[++I] below stays within the list.
        const bool Value = TakesValue(Args[I]) && I + 1 < Args.size();
        const TReplayOption* Option = FindReplayOption(InCodePage(Args[I], CP_ACP));
        if (Option && Option->Side == osSuite) {
            // Skips the value with its option; left behind, it would reach the child as an
            // argument of its own.
            I += Value ? 1 : 0;
            continue;
        }
        Line += L" " + Quoted(Args[I]);
        // The script's IDE runs in a working folder of its own: a package named
        // relative to this one's is named by its full path.
        if (Value && Args[I] == L"--package")
            Line += L" " + Quoted(FullPathOf(Args[++I]));
        else if (Value)
            Line += L" " + Quoted(Args[++I]);
    }
    if (!Child.Screenshots.empty())
        Line += L" --screenshots " + Quoted(Child.Screenshots);
    // The child's working folder is not this one, so the artefact folder goes by its full path,
    // after "all:" or "failures:" in the same argument.
    if (!Child.ArtefactFolder.empty())
        Line += L" --trace " +
                Quoted((Child.EveryLine ? L"all:" : L"failures:") + FullPathOf(Widened(Child.ArtefactFolder)));
    return Line + L" --replay " + Quoted(Child.Script);
}

// Error is 0 once the file is open, otherwise the system's reason, and then FHandle stays invalid.
TCapture::TCapture(DWORD& Error)
{
    wchar_t Folder[MAX_PATH + 1];
    if (!GetTempPathW(MAX_PATH + 1, Folder)) {
        Error = GetLastError();
        return;
    }
    static LONG Serial = 0;
    // TRUE makes the handle inheritable, without which the child could not write through it.
    SECURITY_ATTRIBUTES Inherit = {sizeof Inherit, nullptr, TRUE};
    // Only a name already taken is worth another try; any other error ends the loop at once.
    // Serial keeps names apart that are made within one tick.
    for (int Try = 0; Try < 100 && FHandle == INVALID_HANDLE_VALUE; ++Try) {
        wchar_t Name[64];
        std::swprintf(Name, 64, L"qvr%lx-%lx-%lx.tmp", GetCurrentProcessId(), GetTickCount(),
                      static_cast<unsigned long>(InterlockedIncrement(&Serial)));
        FHandle = CreateFileW((std::wstring(Folder) + Name).c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &Inherit, CREATE_NEW,
                              FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        Error = FHandle == INVALID_HANDLE_VALUE ? GetLastError() : 0;
        if (Error != ERROR_FILE_EXISTS && Error != ERROR_ALREADY_EXISTS)
            break;
    }
}

TCapture::~TCapture()
{
    if (FHandle != INVALID_HANDLE_VALUE)
        CloseHandle(FHandle);
}

AnsiString TCapture::Text() const
{
    AnsiString T;
    LARGE_INTEGER Size;
    if (FHandle == INVALID_HANDLE_VALUE || !GetFileSizeEx(FHandle, &Size))
        return T;
    // The child's inherited handle shares this file position, so moving it while the child writes
    // would move where its output lands. FinishChild therefore asks for the text only after
    // CloseChild.
    auto ReadAt = [&](long long From, size_t Bytes) {
        AnsiString Part;
        LARGE_INTEGER At;
        At.QuadPart = From;
        if (!SetFilePointerEx(FHandle, At, nullptr, FILE_BEGIN))
            return Part;
        char Buffer[65536];
        DWORD Read;
        while (Part.size() < Bytes &&
               ReadFile(FHandle, Buffer, static_cast<DWORD>(std::min<size_t>(sizeof Buffer, Bytes - Part.size())), &Read,
                        nullptr) &&
               Read > 0)
            Part.append(Buffer, Read);
        return Part;
    };
    const long long Whole = Size.QuadPart;
    if (Whole <= static_cast<long long>(kMaxCapturedBytes))
        return ReadAt(0, static_cast<size_t>(Whole));
    // The rows are bounded (ReplayRows.h), so only a great many of them get here:
    // the first ones and the last (the summary among them) are kept, between
    // them a row that says how much is left out.
    const size_t Tail = kMaxCapturedBytes / 4, Head = kMaxCapturedBytes - Tail;
    T = ReadAt(0, Head);
    // Both parts are cut at a newline so that no half row remains: the head loses what follows its
    // last one, the tail what precedes its first. The bytes left out are counted after these cuts,
    // so the number includes the trimmed pieces.
    T.resize(T.rfind('\n') == AnsiString::npos ? 0 : T.rfind('\n') + 1);
    AnsiString End = ReadAt(Whole - static_cast<long long>(Tail), Tail);
    End.erase(0, End.find('\n') == AnsiString::npos ? End.size() : End.find('\n') + 1);
    return T + ReplayRow(IntToStr(static_cast<int64_t>(Whole - T.size() - End.size())) + " bytes of the IDE's " +
                         "output (of " + IntToStr(static_cast<int64_t>(Whole)) + ") left out here") +
           "\n" + End;
}

void CloseChild(TRunning& R)
{
    // Handles are set to null once closed, so a second call does nothing. The code rcFailed goes
    // to processes still running; one that has ended keeps its own.
    if (R.Job) {
        TerminateJobObject(R.Job, rcFailed);
        CloseHandle(R.Job);
        R.Job = nullptr;
    }
    if (R.Process) {
        CloseHandle(R.Process);
        R.Process = nullptr;
    }
}

bool StartChild(const std::wstring& Command, const TPrivate& Own, TRunning& R, TSuiteCase& Case, int TimeoutSeconds)
{
    DWORD Error = 0;
    R.Out.reset(new TCapture(Error));
    // The second file is tried only after the first succeeded, so Error still holds the first
    // failure.
    if (Error == 0)
        R.Err.reset(new TCapture(Error));
    if (Error) {
        Case.State = csNotStarted;
        Case.Reason = "replay: cannot make a temporary file for the script's output: " + Why(Error);
        return false;
    }
    // Its processes end with the job's last handle: with this suite, however it ends.
    R.Job = CreateJobObjectW(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION Limit = {};
    Limit.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (!R.Job || !SetInformationJobObject(R.Job, JobObjectExtendedLimitInformation, &Limit, sizeof Limit)) {
        Case.State = csNotStarted;
        // The reason is taken before CloseChild, whose calls could replace the thread's last
        // error.
        Case.Reason = "replay: cannot make a job object for the script's IDE: " + Why(GetLastError());
        CloseChild(R);
        return false;
    }
    STARTUPINFOW Info = {};
    Info.cb = sizeof Info;
    Info.dwFlags = STARTF_USESTDHANDLES;
    Info.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    Info.hStdOutput = R.Out->Handle();
    Info.hStdError = R.Err->Handle();
    PROCESS_INFORMATION Process = {};
    // CreateProcessW may write into the command line it is given, so it gets a copy of its own.
    std::wstring Line = Command;
    std::vector<wchar_t> Environment = EnvironmentFor(Own);
    // Suspended until the job holds it: anything it started before that would be outside the job
    // and could outlive it.
    if (!CreateProcessW(nullptr, &Line[0], nullptr, nullptr, TRUE, CREATE_SUSPENDED | CREATE_UNICODE_ENVIRONMENT,
                        Environment.data(), Own.Work.c_str(), &Info, &Process)) {
        Case.State = csNotStarted;
        Case.Reason = "replay: cannot start " + Shown(Command) + ": " + Why(GetLastError());
        CloseChild(R);
        return false;
    }
    if (!AssignProcessToJobObject(R.Job, Process.hProcess)) {
        const DWORD E = GetLastError();
        // The process is not in the job and R.Process is not set yet, so CloseChild would not end
        // it; it is ended and closed by hand.
        TerminateProcess(Process.hProcess, rcFailed);
        CloseHandle(Process.hThread);
        CloseHandle(Process.hProcess);
        Case.State = csNotStarted;
        Case.Reason = "replay: cannot put the script's IDE into a job object: " + Why(E);
        CloseChild(R);
        return false;
    }
    ResumeThread(Process.hThread);
    CloseHandle(Process.hThread);
    R.Process = Process.hProcess;
    R.Began = GetTickCount();
    // With a time-out of 60 s this is (60 + 40) * 1000 = 100000 ms.
    R.Limit = (static_cast<DWORD>(TimeoutSeconds) + kChildGraceSeconds) * 1000u;
    R.BaseLimit = R.Limit;
    return true;
}

void FinishChild(TRunning& R, TSuiteCase& Case, const AnsiString& Ended)
{
    DWORD Code = rcFailed;
    // Must come before CloseChild, which closes the handle the code is read from.
    GetExitCodeProcess(R.Process, &Code);
    CloseChild(R);
    // The unsigned difference stays right when the tick count wraps past zero during the run.
    Case.Seconds = (GetTickCount() - R.Began) / 1000.0;
    // A reason in Ended outweighs the process's own code, which then only tells how it was
    // stopped.
    Case.ExitCode = Ended.empty() ? static_cast<int>(Code) : rcTimedOut;
    Case.Out = R.Out->Text();
    if (!Case.Out.empty() && Case.Out.back() != '\n')
        Case.Out += '\n';
    Case.Err = R.Err->Text() + Ended;
    // Closes the suite's handles to the temporary files, so their text has to be copied by now.
    R.Out.reset();
    R.Err.reset();
}

// The names a script's IDE listed as kept (FailureArtefacts.h), one a line.
std::vector<AnsiString> KeptNames(const std::wstring& Index)
{
    std::vector<AnsiString> Names;
    AnsiString Text, Reason;
    if (Index.empty() || !ReadFileWide(Index, Text, Reason))
        return Names;
    // Rows with a leading '#' are the index's notes, such as "#spent 250", not names. A name
    // listed twice is kept once, at its first place.
    for (const AnsiString& Row : RowsOf(Text))
        if (!Row.empty() && Row[0] != '#' && std::find(Names.begin(), Names.end(), Row) == Names.end())
            Names.push_back(Row);
    return Names;
}

// The milliseconds a script's IDE has spent keeping artefacts, as its index says
// ("#spent MS", the last such row).
DWORD SpentOnArtefacts(const std::wstring& Index)
{
    AnsiString Text, Reason;
    if (Index.empty() || !ReadFileWide(Index, Text, Reason))
        return 0;
    const size_t At = Text.rfind("#spent ");
    // Skips the seven characters of "#spent "; the number ends at the first character that is no
    // digit, so "#spent 250" and a newline give 250.
    return At == AnsiString::npos ? 0 : static_cast<DWORD>(std::strtoul(Text.c_str() + At + 7, nullptr, 10));
}

// Each command line's own time, as a script's IDE wrote them (LineTimes.h).
std::vector<TLineTime> LineTimesIn(const std::wstring& File)
{
    AnsiString Text, Reason;
    if (File.empty() || !ReadFileWide(File, Text, Reason))
        return std::vector<TLineTime>();
    return ReadLineTimes(Text);
}
