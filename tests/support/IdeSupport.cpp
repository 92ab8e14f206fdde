/*
 * Gives tests a timer that ticks inside any message loop, a redirect of descriptor 2, and a child
 * process whose output, exit code and peak memory come back in one record. The ticker finds its
 * object again through the window's user data. The capture swaps the descriptor in its constructor
 * and swaps it back in Finish, which the destructor also calls. ReplayInFreshIde chains the free
 * functions: ExeDir for the paths, RunChild for the process.
 */
#include "tests/support/IdeSupport.h"

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <thread>

namespace idetest {

namespace {

const char kTimerClass[] = "QuorvelIdeTestTimer";
const UINT_PTR kTimerId = 1;

} // namespace

TTicker::TTicker(UINT PeriodMs, std::function<void()> OnTick) : FOnTick(std::move(OnTick))
{
    // A class name registers only once per process, so the static initializer does it for the
    // first ticker and later ones reuse it.
    static const bool Registered = [] {
        WNDCLASSEXA Class = {};
        Class.cbSize = sizeof Class;
        Class.lpfnWndProc = WndProc;
        Class.hInstance = GetModuleHandleA(nullptr);
        Class.lpszClassName = kTimerClass;
        return RegisterClassExA(&Class) != 0;
    }();
    (void)Registered;
    FWindow = CreateWindowExA(0, kTimerClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
    // Set before the timer starts, so the first WM_TIMER already finds its object.
    SetWindowLongPtrA(FWindow, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetTimer(FWindow, kTimerId, PeriodMs, nullptr);
}

TTicker::~TTicker()
{
    KillTimer(FWindow, kTimerId);
    DestroyWindow(FWindow);
}

LRESULT CALLBACK TTicker::WndProc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam)
{
    if (Msg == WM_TIMER && WParam == kTimerId) {
        if (auto* Self = reinterpret_cast<TTicker*>(GetWindowLongPtrA(Window, GWLP_USERDATA)))
            Self->FOnTick();
        return 0;
    }
    return DefWindowProcA(Window, Msg, WParam, LParam);
}

TStderrCapture::TStderrCapture()
{
    char Dir[MAX_PATH];
    char File[MAX_PATH];
    GetTempPathA(MAX_PATH, Dir);
    // With 0 as the number, the call also creates the file, which is why _open below needs no
    // _O_CREAT.
    GetTempFileNameA(Dir, "ide", 0, File);
    FPath = File;
    // Text still buffered belongs to the old destination and must leave before descriptor 2
    // changes.
    fflush(stderr);
    FSaved = _dup(2);
    const int Fd = _open(FPath.c_str(), _O_WRONLY | _O_TRUNC | _O_BINARY);
    _dup2(Fd, 2);
    _close(Fd);
}

TStderrCapture::~TStderrCapture()
{
    Finish();
}

std::string TStderrCapture::Finish()
{
    if (FDone)
        return FText;
    // The destructor calls Finish again after an explicit call; the flag keeps it from restoring
    // through the closed FSaved.
    FDone = true;
    fflush(stderr);
    // This also closes the last descriptor on the file, so it can then be read and deleted.
    _dup2(FSaved, 2);
    _close(FSaved);
    FText = ReadWholeFile(FPath);
    DeleteFileA(FPath.c_str());
    return FText;
}

namespace {

void ReadAll(HANDLE Pipe, std::string* Into)
{
    char Buffer[4096];
    DWORD N = 0;
    // ReadFile fails once every write end of the pipe is closed, which ends the thread.
    while (ReadFile(Pipe, Buffer, sizeof Buffer, &N, nullptr) && N > 0)
        Into->append(Buffer, N);
}

} // namespace

TChildRun RunChild(const std::string& CommandLine, DWORD TimeoutMs)
{
    TChildRun Run;
    SECURITY_ATTRIBUTES Inherit = {sizeof Inherit, nullptr, TRUE};
    HANDLE OutRead, OutWrite, ErrRead, ErrWrite;
    CreatePipe(&OutRead, &OutWrite, &Inherit, 0);
    CreatePipe(&ErrRead, &ErrWrite, &Inherit, 0);
    // The child should inherit only the write ends; the read ends stay with this process.
    SetHandleInformation(OutRead, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(ErrRead, HANDLE_FLAG_INHERIT, 0);
    HANDLE NulIn = CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &Inherit,
                               OPEN_EXISTING, 0, nullptr);

    STARTUPINFOA Startup = {};
    Startup.cb = sizeof Startup;
    Startup.dwFlags = STARTF_USESTDHANDLES;
    Startup.hStdInput = NulIn;
    Startup.hStdOutput = OutWrite;
    Startup.hStdError = ErrWrite;
    PROCESS_INFORMATION Process = {};
    std::vector<char> Line(CommandLine.begin(), CommandLine.end());
    Line.push_back('\0');
    Run.Started = CreateProcessA(nullptr, Line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                 &Startup, &Process) != 0;
    // The child holds its own copies; ours would keep the pipes open forever.
    CloseHandle(OutWrite);
    CloseHandle(ErrWrite);
    CloseHandle(NulIn);
    if (Run.Started) {
        // One reader per pipe: a child that fills one pipe would otherwise block while this side
        // waits elsewhere.
        std::thread OutReader(ReadAll, OutRead, &Run.Out);
        std::thread ErrReader(ReadAll, ErrRead, &Run.Err);
        const DWORD Began = GetTickCount();
        DWORD Wait;
        do {
            PROCESS_MEMORY_COUNTERS Memory = {};
            if (GetProcessMemoryInfo(Process.hProcess, &Memory, sizeof Memory))
                Run.PeakBytes = std::max(Run.PeakBytes, Memory.PeakWorkingSetSize);
            // Waits in 10 ms slices so memory is sampled between them. The unsigned subtraction
            // survives the tick counter's wrap: from 0xFFFFFFF0 to 0x10 is 32 ms.
            Wait = WaitForSingleObject(Process.hProcess, 10);
        } while (Wait == WAIT_TIMEOUT && GetTickCount() - Began < TimeoutMs);
        if (Wait == WAIT_TIMEOUT) {
            Run.TimedOut = true;
            TerminateProcess(Process.hProcess, 99);
            // Termination is asynchronous; the exit code is final only after this wait.
            WaitForSingleObject(Process.hProcess, INFINITE);
        }
        GetExitCodeProcess(Process.hProcess, &Run.ExitCode);
        // The readers append to Run through pointers, so both must end before the pipes close and
        // Run is returned.
        OutReader.join();
        ErrReader.join();
        CloseHandle(Process.hProcess);
        CloseHandle(Process.hThread);
    }
    CloseHandle(OutRead);
    CloseHandle(ErrRead);
    return Run;
}

std::string ExeDir()
{
    char Path[MAX_PATH];
    const DWORD N = GetModuleFileNameA(nullptr, Path, MAX_PATH);
    std::string S(Path, N);
    // Keeps the separator: "C:\t\a.exe" gives "C:\t\". With no separator, npos + 1 is 0 and the
    // result is empty.
    return S.substr(0, S.find_last_of("\\/") + 1);
}

TChildRun ReplayInFreshIde(const std::string& FileName, const std::string& Script)
{
    const std::string File = ExeDir() + FileName;
    // Binary mode keeps the script's line ends as given.
    if (FILE* F = fopen(File.c_str(), "wb")) {
        fwrite(Script.data(), 1, Script.size(), F);
        fclose(F);
    }
    TChildRun Child = RunChild("\"" + ExeDir() + "demoide.exe\" --replay \"" + File + "\"");
    remove(File.c_str());
    return Child;
}

std::string ReadWholeFile(const std::string& Path)
{
    std::string Text;
    if (FILE* In = fopen(Path.c_str(), "rb")) {
        char Buffer[4096];
        size_t N;
        while ((N = fread(Buffer, 1, sizeof Buffer, In)) > 0)
            Text.append(Buffer, N);
        fclose(In);
    }
    return Text;
}

std::vector<std::string> SplitLines(const std::string& Text)
{
    std::vector<std::string> Lines;
    size_t Start = 0;
    // "a\r\nb\n" gives "a" and "b": Start reaches 5, the size, and the loop ends. Empty lines in
    // the middle are kept.
    while (Start < Text.size()) {
        size_t End = Text.find('\n', Start);
        if (End == std::string::npos)
            End = Text.size();
        std::string Line = Text.substr(Start, End - Start);
        if (!Line.empty() && Line.back() == '\r')
            Line.pop_back();
        Lines.push_back(Line);
        Start = End + 1;
    }
    return Lines;
}

void ForgetReplayScriptName()
{
    HKEY Key = nullptr;
    // Opens without creating: when the key is absent there is nothing to forget.
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Tamsel\\Quorvel\\ReplayWindow", 0, KEY_SET_VALUE, &Key) !=
        ERROR_SUCCESS)
        return;
    RegDeleteValueA(Key, "ScriptFile");
    RegCloseKey(Key);
}

} // namespace idetest
