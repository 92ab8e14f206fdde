/*
 * Runs a suite's scripts in child processes of this same executable and reports on them, or merges
 * the JUnit reports of several shards into one. RunSuite hands the options to TSuiteRun, whose Run
 * expands the paths, keeps its shard and loops: start scripts up to the worker limit, wait for an
 * end, a time-out or an interrupt, collect the output, print in script order. One script index
 * ties the run's vectors together. MergeSuite rebuilds the cases from report files and starts
 * nothing. SuiteArguments must fill the options' paths first, and UseSuiteRegistryKey is the
 * child's side of the private registry key.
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
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <memory>

namespace {

// After a script's own time-out its IDE ends itself within ten seconds (the
// replay's hard stop); this much more is for starting and ending the process.
const DWORD kChildGraceSeconds = 40;

// What one MsgWaitForMultipleObjects can wait for, the interrupt among them.
const int kMaxWorkers = MAXIMUM_WAIT_OBJECTS - 2;

// ---- names ----------------------------------------------------------------

std::wstring Widened(const AnsiString& S)
{
    // The conversion functions fail for a length of 0, so an empty string is answered first.
    // Otherwise the first call measures and the second fills a string of just that size;
    // InCodePage works the same way.
    if (S.empty())
        return std::wstring();
    int N = MultiByteToWideChar(CP_ACP, 0, S.data(), static_cast<int>(S.size()), nullptr, 0);
    std::wstring W(static_cast<size_t>(N), L'\0');
    MultiByteToWideChar(CP_ACP, 0, S.data(), static_cast<int>(S.size()), &W[0], N);
    return W;
}

// Characters that CodePage lacks are replaced without a sign of it. Where the exact name matters,
// ask ExactlyInAnsi first.
AnsiString InCodePage(const std::wstring& W, UINT CodePage)
{
    if (W.empty())
        return AnsiString();
    int N = WideCharToMultiByte(CodePage, 0, W.data(), static_cast<int>(W.size()), nullptr, 0, nullptr, nullptr);
    AnsiString S(static_cast<size_t>(N), '\0');
    WideCharToMultiByte(CodePage, 0, W.data(), static_cast<int>(W.size()), &S[0], N, nullptr, nullptr);
    return S;
}

AnsiString Utf8(const std::wstring& W)
{
    return InCodePage(W, CP_UTF8);
}

// Goes by way of UTF-16. The report writers take this function as an argument, because the cases
// hold ANSI text and the names TestName and ClassName are already UTF-8.
AnsiString AnsiToUtf8(const AnsiString& S)
{
    return Utf8(Widened(S));
}

// W in the ANSI code page exactly, or false when the code page cannot hold it
// (no best-fit letters: "αlpha" must not become another file's "alpha").
bool ExactlyInAnsi(const std::wstring& W, AnsiString& A)
{
    // Two tests are needed: Lost tells of characters replaced by the default one, and the way back
    // through Widened catches a conversion that changed W without setting it. A length of 0 is a
    // failure unless W itself is empty.
    BOOL Lost = FALSE;
    const int N = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, W.data(), static_cast<int>(W.size()), nullptr,
                                      0, nullptr, &Lost);
    if (Lost || (N == 0 && !W.empty()))
        return false;
    A = InCodePage(W, CP_ACP);
    return Widened(A) == W;
}

// A name for rows and messages: as given, each character the code page cannot
// hold as \uXXXX, control characters escaped as the rows escape them.
AnsiString Shown(const std::wstring& W)
{
    AnsiString R;
    for (size_t I = 0; I < W.size(); ++I) {
        AnsiString A;
        const bool Pair = W[I] >= 0xD800 && W[I] < 0xDC00 && I + 1 < W.size();
        const std::wstring One = W.substr(I, Pair ? 2 : 1);
        if (ExactlyInAnsi(One, A)) {
            R += A;
        } else {
            unsigned Code = W[I];
            if (Pair)
                Code = 0x10000 + ((Code - 0xD800) << 10) + (W[I + 1] - 0xDC00);
            char Buffer[16];
            std::snprintf(Buffer, sizeof Buffer, Code > 0xFFFF ? "\\U%08X" : "\\u%04X", Code);
            R += Buffer;
        }
        // The second half of a pair has been used with the first.
        I += Pair ? 1 : 0;
    }
    return EscapeControls(R);
}

bool IsSeparator(wchar_t C)
{
    return C == L'\\' || C == L'/';
}

// The full path in the "\\?\" form, which the wide file functions take beyond
// MAX_PATH characters.
std::wstring LongForm(const std::wstring& Path)
{
    // A path already in the long form is returned untouched, so calling this twice does no harm.
    // With the working folder C:\w, "s/a.txt" becomes \\?\C:\w\s\a.txt, and \\srv\x\a.txt becomes
    // \\?\UNC\srv\x\a.txt. When the system cannot make a full path, Path comes back as given and
    // the file function that gets it reports the error.
    if (Path.compare(0, 4, L"\\\\?\\") == 0)
        return Path;
    DWORD N = GetFullPathNameW(Path.c_str(), 0, nullptr, nullptr);
    if (N == 0)
        return Path;
    // The first call's count includes the closing null and the second's does not, so the resize
    // drops the null from the string.
    std::wstring Full(N, L'\0');
    N = GetFullPathNameW(Path.c_str(), N, &Full[0], nullptr);
    Full.resize(N);
    // In the "\\?\" form a '/' is not taken as a separator.
    for (wchar_t& C : Full)
        if (C == L'/')
            C = L'\\';
    if (Full.compare(0, 2, L"\\\\") == 0)
        return L"\\\\?\\UNC\\" + Full.substr(2);
    return L"\\\\?\\" + Full;
}

// Why a file function failed, in words.
AnsiString Why(DWORD Error)
{
    // The common errors get fixed words, the same in any language of Windows; the others get the
    // system's own message.
    switch (Error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return "No such file or directory";
    case ERROR_ACCESS_DENIED: return "Permission denied";
    case ERROR_CANT_RESOLVE_FILENAME: return "it is a link that leads back to itself (a loop of links)";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return "No space left on device";
    default: break;
    }
    wchar_t* Text = nullptr;
    AnsiString R;
    // IGNORE_INSERTS is needed because no arguments are passed for the placeholders that some
    // messages hold. The system allocates Text, hence the LocalFree.
    if (FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, Error, 0, reinterpret_cast<wchar_t*>(&Text), 0, nullptr) &&
        Text) {
        std::wstring W = Text;
        // System messages end in a full stop and a line break; both go, since " (error N)" follows
        // on the same row.
        while (!W.empty() && (W.back() == L'\n' || W.back() == L'\r' || W.back() == L'.' || W.back() == L' '))
            W.pop_back();
        R = Shown(W);
        LocalFree(Text);
    }
    return (R.empty() ? AnsiString("error") : R) + " (error " + IntToStr(static_cast<int>(Error)) + ")";
}

// Error is the reason when the result is INVALID_FILE_ATTRIBUTES and 0 otherwise, so a caller need
// not ask GetLastError after other calls have run.
DWORD Attributes(const std::wstring& Path, DWORD& Error)
{
    const DWORD A = GetFileAttributesW(LongForm(Path).c_str());
    Error = A == INVALID_FILE_ATTRIBUTES ? GetLastError() : 0;
    return A;
}

// False for a path that does not exist or cannot be looked at, so false does not mean that there
// is a file.
bool IsFolder(const std::wstring& Path)
{
    DWORD Error;
    const DWORD A = Attributes(Path, Error);
    return A != INVALID_FILE_ATTRIBUTES && (A & FILE_ATTRIBUTE_DIRECTORY);
}

// The file's identity (its volume and index), whatever links lead to it.
bool Identity(const std::wstring& Path, unsigned long long& Id)
{
    // No access is asked for, which is enough for the file's information and works while another
    // program has the file open for itself. FILE_FLAG_BACKUP_SEMANTICS lets folders open too. A
    // file that does not exist has no identity and gives false.
    HANDLE H = CreateFileW(LongForm(Path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (H == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION I;
    const bool Ok = GetFileInformationByHandle(H, &I) != 0;
    CloseHandle(H);
    Id = (static_cast<unsigned long long>(I.dwVolumeSerialNumber) << 48) ^
         (static_cast<unsigned long long>(I.nFileIndexHigh) << 32) ^ I.nFileIndexLow;
    return Ok;
}

// As in LongForm, the first count includes the null and the second does not.
std::wstring WorkingFolder()
{
    DWORD N = GetCurrentDirectoryW(0, nullptr);
    std::wstring W(N, L'\0');
    W.resize(GetCurrentDirectoryW(N, &W[0]));
    return W;
}

// Path relative to Folder when it lies in it (compared as full paths), else Path.
std::wstring Relative(const std::wstring& Path, const std::wstring& Folder)
{
    std::wstring F = Folder;
    while (!F.empty() && IsSeparator(F.back()))
        F.pop_back();
    // The working folder comes without the "\\?\" prefix, so the prefix is taken off before the
    // two are compared.
    std::wstring Full = LongForm(Path);
    if (Full.compare(0, 4, L"\\\\?\\") == 0)
        Full = Full.substr(4);
    auto Same = [](wchar_t A, wchar_t B) { return (IsSeparator(A) && IsSeparator(B)) || towlower(A) == towlower(B); };
    // The separator right after the folder's length keeps C:\work2\a.txt from counting as part of
    // C:\work, and something must follow it. With the folder C:\w, C:\W\a\b.txt gives a\b.txt, as
    // neither case nor the kind of separator matters.
    if (!F.empty() && Full.size() > F.size() + 1 && IsSeparator(Full[F.size()]) &&
        std::equal(F.begin(), F.end(), Full.begin(), Same))
        return Full.substr(F.size() + 1);
    return Path;
}

std::wstring Slashed(std::wstring P)
{
    for (wchar_t& C : P)
        if (C == L'\\')
            C = L'/';
    return P;
}

// ---- the scripts ----------------------------------------------------------

struct TScript {
    std::wstring Path;        // as given, or the folder as given and the name
    AnsiString Shown;         // Path for rows and messages
    AnsiString TestName;      // UTF-8: relative to the folder it was found in
    AnsiString ClassName;     // UTF-8: that folder
};

bool EndsWithTxt(const std::wstring& Name)
{
    // The part before the extension must not be empty: ".txt" is refused, "x.Txt" is accepted.
    return Name.size() > 4 && _wcsicmp(Name.c_str() + Name.size() - 4, L".txt") == 0;
}

// Gives the scripts in the order of Given, and within a folder in the order of their names. Run
// and MergeSuite both call it, and the merge finds a script's result by the TestName and ClassName
// made here, so a change to either name must hold for both.
bool Expand(const std::vector<std::wstring>& Given, std::vector<TScript>& Scripts, AnsiString& Error)
{
    const std::wstring Here = WorkingFolder();
    for (const std::wstring& G : Given) {
        // A path that does not exist also comes this way; ReadScript reports it when the script's
        // turn comes.
        if (!IsFolder(G)) {
            TScript S;
            S.Path = G;
            S.Shown = Shown(G);
            // A path of the workspace would put the workspace into each test's identity.
            const std::wstring Name = Slashed(Relative(G, Here));
            // A script at a\b.txt under the working folder has the test name "a/b.txt" and the
            // class "a"; one directly in the working folder has the class ".".
            const size_t Cut = Name.find_last_of(L'/');
            S.TestName = Utf8(Name);
            S.ClassName = Cut == std::wstring::npos ? AnsiString(".") : Utf8(Name.substr(0, Cut));
            Scripts.push_back(S);
            continue;
        }
        // '/' is used only when the folder was given with '/' alone: "s/t" gives "s/t/a.txt",
        // while "s" and a mixed path are joined with '\'.
        const bool Slash = G.find(L'/') != std::wstring::npos && G.find(L'\\') == std::wstring::npos;
        const std::wstring Prefix = IsSeparator(G.back()) ? G : G + (Slash ? L"/" : L"\\");
        std::vector<std::wstring> Names;
        WIN32_FIND_DATAW Found;
        HANDLE Find = FindFirstFileW((LongForm(G) + L"\\*").c_str(), &Found);
        if (Find != INVALID_HANDLE_VALUE) {
            do {
                const std::wstring Name = Found.cFileName;
                // Subfolders are passed over, even one whose name ends in ".txt"; the search does
                // not go down into them.
                if (!(Found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && EndsWithTxt(Name))
                    Names.push_back(Name);
            } while (FindNextFileW(Find, &Found));
            FindClose(Find);
        }
        // Ends the whole call, even when other folders did hold scripts; Run and MergeSuite print
        // Error and return before anything is run or read.
        if (Names.empty()) {
            Error = "replay: no scripts (files named *.txt) in the folder " + Shown(G);
            return false;
        }
        // The listing's order is the file system's own. Sorted, the scripts of a folder run, print
        // and report in the same order everywhere.
        std::sort(Names.begin(), Names.end());
        std::wstring Class = Slashed(G);
        // "s/" and "s" get the same class; a lone "/" is kept.
        while (Class.size() > 1 && Class.back() == L'/')
            Class.pop_back();
        for (const std::wstring& Name : Names) {
            TScript S;
            S.Path = Prefix + Name;
            S.Shown = Shown(S.Path);
            S.TestName = Utf8(Name);
            S.ClassName = Utf8(Class);
            Scripts.push_back(S);
        }
    }
    return true;
}

// The script's lines, read here: false with the rows of a script error.
bool ReadScript(const TScript& S, std::vector<TScriptLine>& Lines, AnsiString& Errors)
{
    const std::wstring Long = LongForm(S.Path);
    // FILE_FLAG_BACKUP_SEMANTICS opens folders as well, so that a folder gets its own reason below
    // rather than a denied access.
    HANDLE H = CreateFileW(Long.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    AnsiString Text, Reason;
    if (H == INVALID_HANDLE_VALUE) {
        Reason = Why(GetLastError());
    } else {
        BY_HANDLE_FILE_INFORMATION I;
        if (GetFileInformationByHandle(H, &I) && (I.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            Reason = "it is a folder, not a script file";
        } else {
            char Buffer[65536];
            DWORD Read = 0;
            // The size is checked after each block, so a file that is too big is given up at most
            // one buffer past the limit and not read to its end.
            while (Reason.empty() && ReadFile(H, Buffer, sizeof Buffer, &Read, nullptr) && Read > 0) {
                Text.append(Buffer, Read);
                if (Text.size() > kMaxScriptBytes)
                    Reason = "it is larger than " + IntToStr(static_cast<int64_t>(kMaxScriptBytes)) +
                             " bytes, too big to be a script";
            }
        }
        CloseHandle(H);
    }
    if (!Reason.empty()) {
        Errors = "replay: cannot read " + S.Shown + ": " + Reason + "\n";
        return false;
    }
    // The parser throws at a script error. It is turned into rows here, so that one bad script
    // becomes a result of the suite and does not end the run.
    try {
        Lines = ParseCompanionScript(Text);
    } catch (const EScriptError& E) {
        ReportScriptError(E, [&](const AnsiString& Row) { Errors += Row + "\n"; });
        return false;
    }
    return true;
}

// False for a script of blank lines and comments, and for one with no lines at all; Prepare marks
// such a script as skipped.
bool HasCommandLines(const std::vector<TScriptLine>& Lines)
{
    for (const TScriptLine& L : Lines)
        if (L.Command != scBlank && L.Command != scComment)
            return true;
    return false;
}

// ---- the IDE of one script ------------------------------------------------

std::vector<std::wstring> OwnArguments()
{
    std::vector<std::wstring> Args;
    // Not linked: the IDE starts without shell32.
    using TCommandLineToArgvW = LPWSTR*(WINAPI*)(LPCWSTR, int*);
    // Looked up once and kept for later calls. Without the function, or when the split fails, the
    // list is empty, and SuiteArguments then falls back on the ANSI values it was given.
    static const auto Split = SystemProc<TCommandLineToArgvW>("shell32.dll", "CommandLineToArgvW");
    int Count = 0;
    LPWSTR* Wide = Split ? Split(GetCommandLineW(), &Count) : nullptr;
    if (!Wide)
        return Args;
    // Argument 0 is the program's name, which ChildCommandLine finds for itself. The strings lie
    // in one block with the array, so one LocalFree releases both.
    for (int I = 1; I < Count; ++I)
        Args.push_back(Wide[I]);
    LocalFree(Wide);
    return Args;
}

// Whether the argument after Name is Name's value, as the IDE's reader takes it.
bool TakesValue(const std::wstring& Name)
{
    // These two are answered before the table is asked. In the table an option with a non-empty
    // Value takes one; a name the table does not hold takes none.
    if (Name == L"--package" || Name == L"--expert")
        return true;
    for (const TCommandLineOption& O : CommandLineOptions())
        if (Widened(O.Name) == Name)
            return !O.Value.empty();
    return false;
}

// The suite's own options, which no script's IDE gets.
bool SuiteOnly(const std::wstring& Name)
{
    // ChildCommandLine drops these with their values and then adds --screenshots, --trace and
    // --replay with what is meant for the one script.
    return Name == L"--replay" || Name == L"--junit" || Name == L"--screenshots" || Name == L"--workers" ||
           Name == L"--shard" || Name == L"--max-failures" || Name == L"--report" || Name == L"--trace";
}

// One argument as CommandLineToArgvW and the C runtime read it back.
std::wstring Quoted(const std::wstring& A)
{
    // An argument without blanks or quotes needs no quoting, but an empty one does, or it would
    // vanish from the command line.
    if (!A.empty() && A.find_first_of(L" \t\n\v\"") == std::wstring::npos)
        return A;
    std::wstring R = L"\"";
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
        if (A[I] == L'"')
            R.append(Slashes * 2 + 1, L'\\');
        else
            R.append(Slashes, L'\\');
        R += A[I];
    }
    return R + L"\"";
}

// A full path without the "\\?\" prefix, for what is passed to a child: each child has its own
// working folder, where a relative path would lead elsewhere. The path comes back unchanged when
// the system cannot resolve it.
std::wstring FullPathOf(const std::wstring& Path)
{
    DWORD N = GetFullPathNameW(Path.c_str(), 0, nullptr, nullptr);
    if (N == 0)
        return Path;
    std::wstring Full(N, L'\0');
    Full.resize(GetFullPathNameW(Path.c_str(), N, &Full[0], nullptr));
    return Full;
}

// Where the script's IDE keeps its failure artefacts goes in place of the suite's
// own --report and --trace.
std::wstring ChildCommandLine(const std::wstring& Script, const std::wstring& Screenshots,
                              const TSuiteArtefacts& Artefacts)
{
    std::wstring Exe(MAX_PATH, L'\0');
    for (;;) {
        // A result equal to the buffer's size means that the name was cut off, so the buffer
        // doubles, from 260 to 520 and on, until the name fits.
        DWORD N = GetModuleFileNameW(nullptr, &Exe[0], static_cast<DWORD>(Exe.size()));
        if (N < Exe.size()) {
            Exe.resize(N);
            break;
        }
        Exe.resize(Exe.size() * 2);
    }
    std::wstring Line = Quoted(Exe);
    const std::vector<std::wstring> Args = OwnArguments();
    for (size_t I = 0; I < Args.size(); ++I) {
        // An option and its value are handled together. A value that happens to read "--replay" is
        // copied as a value and not dropped as an option of the suite.
        const bool Value = TakesValue(Args[I]) && I + 1 < Args.size();
        if (SuiteOnly(Args[I])) {
            I += Value ? 1 : 0;
            continue;
        }
        Line += L" " + Quoted(Args[I]);
        if (Value)
            Line += L" " + Quoted(Args[++I]);
    }
    if (!Screenshots.empty())
        Line += L" --screenshots " + Quoted(Screenshots);
    // The value joins the mode to the full path, as in failures:C:\out; "all:" is used when
    // EveryLine is set.
    if (!Artefacts.Folder.empty())
        Line += L" --trace " +
                Quoted((Artefacts.EveryLine ? L"all:" : L"failures:") + FullPathOf(Widened(Artefacts.Folder)));
    return Line + L" --replay " + Quoted(Script);
}

// A temporary file that a child writes through its inherited handle, deleted by
// the system when its last handle closes (so also when this process is killed).
class TCapture {
public:
    // On success Error is 0. On failure it holds the reason, and the handle stays
    // INVALID_HANDLE_VALUE, which the destructor and Text both check.
    explicit TCapture(DWORD& Error)
    {
        wchar_t Folder[MAX_PATH + 1];
        if (!GetTempPathW(MAX_PATH + 1, Folder)) {
            Error = GetLastError();
            return;
        }
        static LONG Serial = 0;
        // TRUE makes the handle inheritable; without it the child could not write to it as its
        // output.
        SECURITY_ATTRIBUTES Inherit = {sizeof Inherit, nullptr, TRUE};
        // Process id, tick count and a serial number make the name, and CREATE_NEW refuses a file
        // that is there already. Only that refusal leads to another try with the next serial; any
        // other error ends the loop at once.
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
    ~TCapture()
    {
        if (FHandle != INVALID_HANDLE_VALUE)
            CloseHandle(FHandle);
    }
    // A copy would close the same handle a second time.
    TCapture(const TCapture&) = delete;
    TCapture& operator=(const TCapture&) = delete;

    HANDLE Handle() const { return FHandle; }
    AnsiString Text() const
    {
        AnsiString T;
        // The child writes through an inherited copy of this handle, and both share one file
        // position. It stands at the end of the output by now and must go back to the start; for
        // this reason Text must not be called while the child still writes.
        if (FHandle == INVALID_HANDLE_VALUE || SetFilePointer(FHandle, 0, nullptr, FILE_BEGIN) != 0)
            return T;
        char Buffer[65536];
        DWORD Read;
        while (ReadFile(FHandle, Buffer, sizeof Buffer, &Read, nullptr) && Read > 0)
            T.append(Buffer, Read);
        return T;
    }

private:
    HANDLE FHandle = INVALID_HANDLE_VALUE;
};

// One script's IDE while it runs.
struct TRunning {
    // The script's place in FScripts, FReport.Cases and the run's other per-script vectors.
    size_t Index = 0;
    std::unique_ptr<TCapture> Out, Err;
    // Plain handles that no destructor closes: Close has to be called, as Finish does and Start
    // does when it fails after making the job.
    HANDLE Job = nullptr;
    HANDLE Process = nullptr;
    // Began is a tick count and Limit a length of time, both in milliseconds.
    DWORD Began = 0;
    DWORD Limit = 0;
};

// Ends every process of the script's IDE (a debugger that a crash started, say)
// and closes what it used.
void Close(TRunning& R)
{
    // The job goes first, so that processes the IDE started end along with it. Each handle is set
    // to null once closed, which lets a second call do nothing.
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

// Starts the IDE of Script; false with Case set when it could not be started.
// What a script's IDE gets of its own: a working folder, a temporary folder
// (TEMP and TMP), and a registry key that stands in for HKEY_CURRENT_USER.
struct TPrivate {
    std::wstring Work, Temp, RegistryKey;
};

// This process's environment with TEMP, TMP and the registry key of P.
std::vector<wchar_t> EnvironmentFor(const TPrivate& P)
{
    std::vector<wchar_t> Block;
    if (wchar_t* Env = GetEnvironmentStringsW()) {
        for (const wchar_t* E = Env; *E; E += std::wcslen(E) + 1) {
            const std::wstring V = E;
            // The search for '=' starts at the second character, because Windows keeps entries
            // such as "=C:=C:\dir" whose names begin with '='.
            const std::wstring Name = V.substr(0, V.find(L'=', 1));
            if (_wcsicmp(Name.c_str(), L"TEMP") == 0 || _wcsicmp(Name.c_str(), L"TMP") == 0 ||
                _wcsicmp(Name.c_str(), kSuiteRegistryVariable) == 0)
                continue;
            // The three variables replaced were passed over above, so that no name stands in the
            // block twice, once with the suite's value and once with the script's.
            Block.insert(Block.end(), V.begin(), V.end());
            Block.push_back(L'\0');
        }
        FreeEnvironmentStringsW(Env);
    }
    for (const std::wstring& V : {L"TEMP=" + P.Temp, L"TMP=" + P.Temp,
                                  std::wstring(kSuiteRegistryVariable) + L"=" + P.RegistryKey}) {
        Block.insert(Block.end(), V.begin(), V.end());
        Block.push_back(L'\0');
    }
    // An environment block is a row of null-ended strings closed by one more null.
    Block.push_back(L'\0');
    return Block;
}

// Starts Command with its output going to two captures and its processes tied to a job. On success
// R holds the handles, the start time and the limit; on failure Case says why, no process is left
// running, and the caller has nothing to close.
bool Start(const std::wstring& Command, const TPrivate& Own, TRunning& R, TSuiteCase& Case, int TimeoutSeconds)
{
    DWORD Error = 0;
    R.Out.reset(new TCapture(Error));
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
    // Windows ends the job's processes when the last handle to the job closes, which also happens
    // when this process is killed and runs no code of its own.
    Limit.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (!R.Job || !SetInformationJobObject(R.Job, JobObjectExtendedLimitInformation, &Limit, sizeof Limit)) {
        Case.State = csNotStarted;
        Case.Reason = "replay: cannot make a job object for the script's IDE: " + Why(GetLastError());
        Close(R);
        return false;
    }
    STARTUPINFOW Info = {};
    Info.cb = sizeof Info;
    Info.dwFlags = STARTF_USESTDHANDLES;
    Info.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    Info.hStdOutput = R.Out->Handle();
    Info.hStdError = R.Err->Handle();
    PROCESS_INFORMATION Process = {};
    // CreateProcessW may write into the command line it is given, so it gets a copy that can be
    // changed.
    std::wstring Line = Command;
    std::vector<wchar_t> Environment = EnvironmentFor(Own);
    // Started suspended, put into the job, and only then let run: a process that the IDE starts is
    // in the job too, which would not be sure if the IDE ran before it was assigned.
    if (!CreateProcessW(nullptr, &Line[0], nullptr, nullptr, TRUE, CREATE_SUSPENDED | CREATE_UNICODE_ENVIRONMENT,
                        Environment.data(), Own.Work.c_str(), &Info, &Process)) {
        Case.State = csNotStarted;
        Case.Reason = "replay: cannot start " + Shown(Command) + ": " + Why(GetLastError());
        Close(R);
        return false;
    }
    if (!AssignProcessToJobObject(R.Job, Process.hProcess)) {
        // Kept before the clean-up calls, which may set an error of their own. The process is not
        // in the job yet, so it has to be ended by its own handle.
        const DWORD E = GetLastError();
        TerminateProcess(Process.hProcess, rcFailed);
        CloseHandle(Process.hThread);
        CloseHandle(Process.hProcess);
        Case.State = csNotStarted;
        Case.Reason = "replay: cannot put the script's IDE into a job object: " + Why(E);
        Close(R);
        return false;
    }
    ResumeThread(Process.hThread);
    CloseHandle(Process.hThread);
    R.Process = Process.hProcess;
    R.Began = GetTickCount();
    // With a time-out of 60 seconds the limit is (60 + 40) * 1000 = 100000 milliseconds, so a
    // script's own time-out comes well before this one.
    R.Limit = (static_cast<DWORD>(TimeoutSeconds) + kChildGraceSeconds) * 1000u;
    return true;
}

// The order matters: the exit code is read while the process handle is open, Close then ends what
// is left in the job, and the captures are read last. Ended is the row of a time-out; when it is
// not empty the case counts as rcTimedOut, whatever code the process gave.
void Finish(TRunning& R, TSuiteCase& Case, const AnsiString& Ended)
{
    DWORD Code = rcFailed;
    GetExitCodeProcess(R.Process, &Code);
    Close(R);
    Case.Seconds = (GetTickCount() - R.Began) / 1000.0;
    Case.ExitCode = Ended.empty() ? static_cast<int>(Code) : rcTimedOut;
    Case.Out = R.Out->Text();
    // The output of the next script is printed right after this one, and its heading must begin on
    // a new line.
    if (!Case.Out.empty() && Case.Out.back() != '\n')
        Case.Out += '\n';
    Case.Err = R.Err->Text() + Ended;
    // Closes the temporary files, which deletes them; their text is in Case by now.
    R.Out.reset();
    R.Err.reset();
}

// ---- what each script has of its own ---------------------------------------

// Removes Folder and everything in it; a link is removed, not followed.
void RemoveTree(const std::wstring& Folder)
{
    WIN32_FIND_DATAW F;
    HANDLE Find = FindFirstFileW((LongForm(Folder) + L"\\*").c_str(), &F);
    if (Find != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring Name = F.cFileName;
            if (Name == L"." || Name == L"..")
                continue;
            const std::wstring Path = LongForm(Folder) + L"\\" + Name;
            // A folder that is a link carries the reparse-point flag and goes to the other branch,
            // where the link itself is removed and its target is left alone.
            if ((F.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !(F.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
                RemoveTree(Path);
            } else {
                // A read-only file cannot be deleted, so the attribute is cleared first.
                // DeleteFileW fails on a link to a folder; RemoveDirectoryW takes that one away.
                SetFileAttributesW(Path.c_str(), FILE_ATTRIBUTE_NORMAL);
                if (!DeleteFileW(Path.c_str()))
                    RemoveDirectoryW(Path.c_str());
            }
        } while (FindNextFileW(Find, &F));
        FindClose(Find);
    }
    RemoveDirectoryW(LongForm(Folder).c_str());
}

// The suite's keys under HKEY_CURRENT_USER: one per script, volatile, so that
// the registry forgets them with its server even when the suite is killed.
const wchar_t kSuiteRegistryRoot[] = L"Software\\QuorvelSuite";

// Empties the key Name but leaves the key itself, which the caller deletes: RegDeleteKeyW refuses
// a key that still has subkeys.
void RemoveKeyTree(HKEY Parent, const std::wstring& Name)
{
    HKEY Key;
    if (RegOpenKeyExW(Parent, Name.c_str(), 0, KEY_ALL_ACCESS, &Key) != ERROR_SUCCESS)
        return;
    wchar_t Sub[256];
    // The first subkey is asked for each time, since deleting one moves the others up. A subkey
    // that cannot be deleted ends the loop, which would otherwise meet it for ever.
    for (;;) {
        DWORD N = 256;
        if (RegEnumKeyExW(Key, 0, Sub, &N, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        const std::wstring Child = Sub;
        RemoveKeyTree(Key, Child);
        if (RegDeleteKeyW(Key, Child.c_str()) != ERROR_SUCCESS)
            break;
    }
    RegCloseKey(Key);
}

// The key has to be there before the child starts, because UseSuiteRegistryKey opens it and does
// not create it.
bool MakeVolatileKey(const std::wstring& Path)
{
    HKEY Key;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, Path.c_str(), 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr,
                        &Key, nullptr) != ERROR_SUCCESS)
        return false;
    RegCloseKey(Key);
    return true;
}

// The folders of this run's scripts: TEMP\qvsPID-TICK\N\work and ...\temp. A run
// that was killed leaves its folder; the next run removes those whose process is
// gone.
std::wstring SweepAndMakeRunFolder()
{
    wchar_t Temp[MAX_PATH + 1];
    if (!GetTempPathW(MAX_PATH + 1, Temp))
        return std::wstring();
    WIN32_FIND_DATAW F;
    HANDLE Find = FindFirstFileW((std::wstring(Temp) + L"qvs*").c_str(), &F);
    if (Find != INVALID_HANDLE_VALUE) {
        do {
            unsigned long Pid = 0, Tick = 0;
            // The process id is read back from the folder's name in hexadecimal: "qvs1a2c-5f3e"
            // belongs to process 6700. A name that does not give both numbers is left alone.
            if (!(F.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || std::swscanf(F.cFileName, L"qvs%lx-%lx", &Pid, &Tick) != 2)
                continue;
            HANDLE P = OpenProcess(SYNCHRONIZE, FALSE, Pid);
            // A process object is signalled once the process has ended, so a wait of zero that
            // times out means that it still runs.
            const bool Alive = P && WaitForSingleObject(P, 0) == WAIT_TIMEOUT;
            if (P)
                CloseHandle(P);
            if (!Alive)
                RemoveTree(std::wstring(Temp) + F.cFileName);
        } while (FindNextFileW(Find, &F));
        FindClose(Find);
    }
    wchar_t Name[64];
    std::swprintf(Name, 64, L"qvs%lx-%lx", GetCurrentProcessId(), GetTickCount());
    const std::wstring Folder = std::wstring(Temp) + Name;
    // An empty result is not reported here; StartNext checks for it and marks the script as not
    // started.
    return CreateDirectoryW(Folder.c_str(), nullptr) ? Folder : std::wstring();
}

// ---- interrupts -----------------------------------------------------------

HANDLE InterruptEvent()
{
    // Made once, at the first call, and reset by hand: once set it stays set, so an interrupt that
    // comes while the loop is busy is still seen at its next wait.
    static const HANDLE Event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    return Event;
}

BOOL WINAPI OnConsoleControl(DWORD Event)
{
    // Windows calls this on a thread of its own, so it touches none of the run's data; it sets the
    // event, and the loop in Run does the rest. TRUE keeps the default handler from ending the
    // process before the report is written.
    if (Event != CTRL_C_EVENT && Event != CTRL_BREAK_EVENT && Event != CTRL_CLOSE_EVENT)
        return FALSE;
    SetEvent(InterruptEvent());
    return TRUE;
}

// ---- the report -----------------------------------------------------------

AnsiString Timestamp()
{
    // Local time from the largest unit to the smallest with fixed widths, so that comparing two
    // stamps as text compares their times, as ReadShardReport does.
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
    // On success Size is the length without the closing null.
    return GetComputerNameA(Name, &Size) ? AnsiString(Name, Size) : AnsiString();
}

// Every byte written, each write checked: a device that is full fails here.
bool WriteFileWhole(const std::wstring& FileName, const AnsiString& Text, AnsiString& Reason)
{
    // CREATE_ALWAYS empties a file that exists. With an empty Text the file is made and nothing
    // written, which Run uses to find out early whether the page can be written.
    HANDLE H = CreateFileW(LongForm(FileName).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (H == INVALID_HANDLE_VALUE) {
        Reason = Why(GetLastError());
        return false;
    }
    size_t Done = 0;
    bool Ok = true;
    while (Ok && Done < Text.size()) {
        DWORD Wrote = 0;
        // Written in pieces of at most 1 MiB: a text of 2.5 MiB takes three writes. A write that
        // takes fewer bytes than asked counts as failed.
        const DWORD Chunk = static_cast<DWORD>(std::min<size_t>(Text.size() - Done, 1u << 20));
        Ok = WriteFile(H, Text.data() + Done, Chunk, &Wrote, nullptr) && Wrote == Chunk;
        if (!Ok)
            Reason = Why(GetLastError());
        Done += Wrote;
    }
    // Some errors come to light only at closing, so that is checked too, unless an earlier reason
    // is already held.
    if (!CloseHandle(H) && Ok) {
        Reason = Why(GetLastError());
        Ok = false;
    }
    return Ok;
}

// One run of a suite. The vectors with an entry per script share the index of FScripts and are
// sized after the shard is chosen. A script goes from waiting (index at or above FNext) to running
// (in FRunning) to done (FDone), and its rows are out once FPrinted has passed it.
class TSuiteRun {
public:
    // Holds a reference, so the options must outlive the object. Run adds to the vectors and does
    // not clear them, so one object serves one run.
    explicit TSuiteRun(const TSuiteOptions& O) : FOptions(O) {}
    int Run();

private:
    bool Prepare(std::vector<TScriptLine>& Lines, size_t Index);
    bool WriteReport(bool Final);
    void PrintReady();
    void StartNext();
    void Interrupted();
    void CaseEnded(size_t Index);
    void Release(size_t Index);

    const TSuiteOptions& FOptions;
    std::vector<TCaseArtefacts> FFound;
    std::wstring FRunFolder;
    std::vector<TPrivate> FOwn;
    int FFailures = 0;        // failed and errored scripts so far
    std::vector<AnsiString> FArtefactStems;      // the names taken so far
    std::vector<AnsiString> FArtefactSubfolders; // a script's folder in the artefacts' one, or empty
    std::vector<AnsiString> FArtefactStemOf;     // the stem its IDE names its files with
    std::vector<TScript> FScripts;
    TSuiteReport FReport;
    std::vector<bool> FDone;
    std::vector<TRunning> FRunning;
    size_t FNext = 0;         // the next script to start
    size_t FPrinted = 0;      // the scripts whose rows are out
    std::vector<std::wstring> FPictureNames;
    bool FReportFailed = false;
    DWORD FBegan = 0;
};

bool TSuiteRun::WriteReport(bool Final)
{
    // After one failure no further write is tried and the error is not printed again; the later
    // calls return false, which makes Run's exit code at least rcScriptError.
    if (FOptions.JUnitFile.empty() || FReportFailed)
        return !FReportFailed;
    // Works on a copy, so that the verdicts given here to unfinished scripts stay out of the run's
    // own data. With FNext at 3 and script 1 still running, index 1 is written as interrupted and
    // indexes from 3 on as skipped; if the suite is killed, the file on disk already tells the
    // truth.
    TSuiteReport R = FReport;
    for (size_t I = 0; I < R.Cases.size(); ++I) {
        if (FDone[I])
            continue;
        TSuiteCase& C = R.Cases[I];
        C.State = I < FNext ? csInterrupted : csSkipped;
        C.Reason = I < FNext ? "interrupted: the suite ended while it ran" : "not run: the suite ended before it";
    }
    R.Seconds = (GetTickCount() - FBegan) / 1000.0;
    AnsiString Reason;
    if (WriteFileWhole(FOptions.JUnitFile, JUnitXml(R, AnsiToUtf8), Reason))
        return true;
    StderrRow("replay: cannot write the report " + Shown(FOptions.JUnitFile) + ": " + Reason);
    FReportFailed = true;
    (void)Final;
    return false;
}

void TSuiteRun::PrintReady()
{
    // Stops at the first script that is not done: when the second ends before the first, its
    // output waits in its case. The rows thus come in script order for any number of workers.
    while (FPrinted < FScripts.size() && FDone[FPrinted]) {
        const TSuiteCase& C = FReport.Cases[FPrinted];
        StdoutRow("== " + C.Name);
        WriteStd(stdout, C.Out);
        WriteStd(stderr, C.Err);
        // A reason that starts with "replay: " is a whole row already; others, such as "no command
        // lines", get the script's name in front.
        if (C.State != csRan && !C.Reason.empty())
            StderrRow(C.Reason.compare(0, 8, "replay: ") == 0 ? C.Reason : "replay: " + C.Name + ": " + C.Reason);
        ++FPrinted;
    }
}

// What a script needs before its IDE starts; false when it is judged without one.
bool TSuiteRun::Prepare(std::vector<TScriptLine>& Lines, size_t Index)
{
    const TScript& S = FScripts[Index];
    TSuiteCase& Case = FReport.Cases[Index];
    AnsiString Ansi, Errors;
    // Comes before the reading, because the child could not open such a name even though the wide
    // functions here can.
    if (!ExactlyInAnsi(S.Path, Ansi)) {
        Case.State = csNotStarted;
        Case.Reason = "replay: cannot replay " + S.Shown + ": its name holds characters that the ANSI code page (" +
                      IntToStr(static_cast<int>(GetACP())) + ") cannot hold, and the script's IDE reads its name in it";
        return false;
    }
    // A script error is judged by its exit code and keeps its rows in Err, just as if an IDE had
    // run it; State is left as it was.
    if (!ReadScript(S, Lines, Errors)) {
        Case.ExitCode = rcScriptError;
        Case.Err = Errors;
        return false;
    }
    if (!HasCommandLines(Lines)) {
        Case.State = csSkipped;
        Case.Reason = "no command lines";
        return false;
    }
    return true;
}

// Takes the next script and either adds it to FRunning or sets its FDone with the reason in its
// case. FNext moves on in both, so the caller finds the script at FNext - 1.
void TSuiteRun::StartNext()
{
    const size_t Index = FNext++;
    const TScript& S = FScripts[Index];
    TSuiteCase& Case = FReport.Cases[Index];
    std::vector<TScriptLine> Lines;
    if (!Prepare(Lines, Index)) {
        FDone[Index] = true;
        return;
    }
    std::wstring Pictures;
    if (!FOptions.ScreenshotFolder.empty()) {
        // Each script's pictures in a folder of its own, named after the script.
        const size_t Cut = S.Path.find_last_of(L"\\/");
        std::wstring Name = S.Path.substr(Cut == std::wstring::npos ? 0 : Cut + 1);
        if (EndsWithTxt(Name))
            Name.resize(Name.size() - 4);
        // Names are compared without case, as Windows compares file names: a\login.txt and
        // b\LOGIN.txt get the folders "login" and "LOGIN-2".
        std::wstring Unique = Name;
        for (int N = 2; std::find_if(FPictureNames.begin(), FPictureNames.end(), [&](const std::wstring& W) {
                            return _wcsicmp(W.c_str(), Unique.c_str()) == 0;
                        }) != FPictureNames.end();
             ++N)
            Unique = Name + L"-" + std::to_wstring(N);
        FPictureNames.push_back(Unique);
        const std::wstring& F = FOptions.ScreenshotFolder;
        // Made full because the child has another working folder.
        Pictures = FullPathOf(F + (IsSeparator(F.back()) ? L"" : L"\\") + Unique);
        // CreateDirectoryW makes one level at a time, so the common folder comes first. That
        // either may exist already is no error here.
        CreateDirectoryW(LongForm(F).c_str(), nullptr);
        CreateDirectoryW(LongForm(Pictures).c_str(), nullptr);
    }
    // The IDE reads its name in the ANSI code page, and its C runtime takes a
    // path longer than MAX_PATH only in the "\\?\" form; it runs in a working
    // folder of its own, so the name is a full one.
    const std::wstring Long = LongForm(S.Path);
    // With MAX_PATH at 260, a full path of 259 characters or more is passed in the long form and a
    // shorter one as a plain full path.
    const std::wstring Given = Long.size() - 4 >= MAX_PATH - 1 ? Long : FullPathOf(S.Path);
    TPrivate& Own = FOwn[Index];
    // Folders and keys are numbered from 1: the first script of process 6700 works in 1\work under
    // the run's folder, and its key ends in "1a2c-1". The process id keeps two suites that run at
    // once apart.
    const std::wstring Base = FRunFolder + L"\\" + std::to_wstring(Index + 1);
    Own.Work = Base + L"\\work";
    Own.Temp = Base + L"\\temp";
    wchar_t Key[64];
    std::swprintf(Key, 64, L"%ls\\%lx-%u", kSuiteRegistryRoot, GetCurrentProcessId(), static_cast<unsigned>(Index + 1));
    Own.RegistryKey = Key;
    if (FRunFolder.empty() || !CreateDirectoryW(Base.c_str(), nullptr) || !CreateDirectoryW(Own.Work.c_str(), nullptr) ||
        !CreateDirectoryW(Own.Temp.c_str(), nullptr) || !MakeVolatileKey(Own.RegistryKey)) {
        Case.State = csNotStarted;
        Case.Reason = "replay: cannot make the working folder, temporary folder or registry key of " + S.Shown +
                      ": " + Why(GetLastError());
        FDone[Index] = true;
        return;
    }

    // A script whose name an earlier one of the run has keeps its artefacts in a
    // folder of its own ("markup-2"), so that neither takes the other's away.
    TSuiteArtefacts Artefacts = FOptions.Artefacts;
    if (!Artefacts.Folder.empty()) {
        const AnsiString Stem = ArtefactStem(InCodePage(S.Path, CP_ACP));
        AnsiString Unique = Stem;
        for (int N = 2; std::find_if(FArtefactStems.begin(), FArtefactStems.end(), [&](const AnsiString& A) {
                            return lstrcmpiA(A.c_str(), Unique.c_str()) == 0;
                        }) != FArtefactStems.end();
             ++N)
            Unique = Stem + "-" + IntToStr(N);
        FArtefactStems.push_back(Unique);
        // The IDE names its files after the script and knows nothing of the number added, so the
        // plain stem is kept for finding them; only the folder differs.
        FArtefactStemOf[Index] = Stem;
        if (Unique != Stem) {
            FArtefactSubfolders[Index] = Unique;
            Artefacts.Folder = FileInFolder(Artefacts.Folder, Unique);
        }
    }
    TRunning R;
    R.Index = Index;
    // When Start fails it has filled Case and closed its handles; the captures go with R at the
    // return.
    if (!Start(ChildCommandLine(Given, Pictures, Artefacts), Own, R, Case, FOptions.TimeoutSeconds)) {
        FDone[Index] = true;
        return;
    }
    // The captures have a single owner, so R is moved; from here on FRunning holds the handles.
    FRunning.push_back(std::move(R));
}

// A script's IDE has ended: its failure artefacts, named in the report.
void TSuiteRun::CaseEnded(size_t Index)
{
    // Expects the case to be filled, by Finish or by StartNext, since the verdict and the
    // artefacts are worked out from it. It also counts towards --max-failures, so it must be
    // called once for a script.
    FDone[Index] = true;
    Release(Index);
    const TCaseKind K = JudgeCase(FReport.Cases[Index]).Kind;
    FFailures += K == ckFailed || K == ckError ? 1 : 0;
    const TSuiteArtefacts& A = FOptions.Artefacts;
    if (A.Folder.empty())
        return;
    TSuiteCase& Case = FReport.Cases[Index];
    // Kept for the HTML page, which is written when the run is over.
    FFound[Index] = ReadCaseArtefacts(Case, A.Folder, FArtefactSubfolders[Index], FArtefactStemOf[Index]);
    if (FOptions.JUnitFile.empty())
        return;
    // The report's path is cut at its last separator to give its folder. Attachments are named
    // relative to that folder, so the report and its files can be moved together.
    AnsiString JUnitFolder = InCodePage(FullPathOf(FOptions.JUnitFile), CP_ACP);
    const size_t Cut = JUnitFolder.find_last_of("/\\");
    JUnitFolder.resize(Cut == AnsiString::npos ? 0 : Cut);
    for (const AnsiString& F : FailureFiles(FFound[Index]))
        Case.Attachments.push_back(
            RelativePath(JUnitFolder, InCodePage(FullPathOf(Widened(FileInFolder(A.Folder, F))), CP_ACP)));
}

// What the script had of its own goes with it: nothing it left reaches another.
void TSuiteRun::Release(size_t Index)
{
    TPrivate& Own = FOwn[Index];
    // The last five characters are "\work"; what is left is the script's base folder, which holds
    // both work and temp.
    if (!Own.Work.empty())
        RemoveTree(Own.Work.substr(0, Own.Work.size() - 5));
    if (!Own.RegistryKey.empty()) {
        // The subkeys go first, then the key itself, which can be deleted only without them.
        RemoveKeyTree(HKEY_CURRENT_USER, Own.RegistryKey);
        RegDeleteKeyW(HKEY_CURRENT_USER, Own.RegistryKey.c_str());
    }
    // The emptied entry makes a second call for the same script do nothing.
    Own = TPrivate();
}

// Ends the running scripts and marks the waiting ones as skipped, so that each script is done
// afterwards and Run's loop can print the rest and finish. Artefacts are not collected for the
// scripts cut short.
void TSuiteRun::Interrupted()
{
    for (TRunning& R : FRunning) {
        TSuiteCase& Case = FReport.Cases[R.Index];
        TerminateJobObject(R.Job, rcFailed);
        // Ending a job does not wait for its processes, so up to two seconds are given before the
        // exit code and the output are read.
        WaitForSingleObject(R.Process, 2000);
        Finish(R, Case, AnsiString());
        // Set after Finish, whose exit code is only that of the forced end.
        Case.State = csInterrupted;
        Case.Reason = "interrupted";
        FDone[R.Index] = true;
        Release(R.Index);
    }
    FRunning.clear();
    for (size_t I = FNext; I < FScripts.size(); ++I) {
        FReport.Cases[I].State = csSkipped;
        FReport.Cases[I].Reason = "not run: the suite was interrupted";
        FDone[I] = true;
    }
    // Leaves nothing to start.
    FNext = FScripts.size();
}

int TSuiteRun::Run()
{
    AnsiString Error;
    if (!Expand(FOptions.Given, FScripts, Error)) {
        StderrRow(Error);
        return rcScriptError;
    }
    const AnsiString& PageFolder = FOptions.Artefacts.ReportFolder;
    const AnsiString Page = PageFolder.empty() ? AnsiString() : ReportPageFile(PageFolder);
    AnsiString Reason;
    // The page is first written empty, so that a folder that cannot be made or a file that cannot
    // be written is known before a script runs.
    if (!Page.empty() && (!MakeFolders(PageFolder) || !WriteFileWhole(Widened(Page), AnsiString(), Reason))) {
        StderrRow("replay: cannot write the report " + Page + ": " + (Reason.empty() ? "cannot make the folder" : Reason));
        return rcScriptError;
    }
    const std::wstring& Report = FOptions.JUnitFile;
    if (!Report.empty()) {
        DWORD Why_ = 0;
        const DWORD A = Attributes(Report, Why_);
        if (A != INVALID_FILE_ATTRIBUTES && (A & FILE_ATTRIBUTE_DIRECTORY)) {
            StderrRow("replay: cannot write the report " + Shown(Report) + ": it is a folder");
            return rcScriptError;
        }
        unsigned long long Id = 0, Other = 0;
        // Compared by identity and not by name, so that a link or another spelling of the path is
        // caught as well. A report that does not exist yet has no identity and cannot be one of
        // the scripts.
        if (Identity(Report, Id))
            for (const TScript& S : FScripts)
                if (Identity(S.Path, Other) && Other == Id) {
                    StderrRow("replay: the report " + Shown(Report) + " would be written over a script of the suite (" +
                              S.Shown + ")");
                    return rcScriptError;
                }
    }
    // Each script falls to a shard by its test name, independent of the other scripts, so machines
    // given the same scripts divide them without talking to each other. The check against the
    // report above covers the whole suite, not just this share.
    if (FOptions.ShardCount > 1) {
        std::vector<TScript> Mine;
        for (const TScript& S : FScripts)
            if (ShardOf(S.TestName, FOptions.ShardCount) == FOptions.Shard)
                Mine.push_back(S);
        FScripts.swap(Mine);
    }
    FReport.Timestamp = Timestamp();
    FReport.Hostname = Hostname();
    for (const TScript& S : FScripts) {
        TSuiteCase C;
        C.Name = S.Shown;
        C.TestName = S.TestName;
        C.ClassName = S.ClassName;
        FReport.Cases.push_back(C);
    }
    // Sized only now, since the shard's share sets the number of scripts. They must be ready
    // before the first WriteReport, which reads FDone.
    FDone.assign(FScripts.size(), false);
    FFound.assign(FScripts.size(), TCaseArtefacts());
    FOwn.assign(FScripts.size(), TPrivate());
    FRunFolder = SweepAndMakeRunFolder();
    FArtefactSubfolders.assign(FScripts.size(), AnsiString());
    FArtefactStemOf.assign(FScripts.size(), AnsiString());
    FBegan = GetTickCount();
    // Made at once, so that a report that has nowhere to go costs no run.
    if (!WriteReport(false))
        return rcScriptError;
    SetConsoleCtrlHandler(OnConsoleControl, TRUE);
    const int Workers = EffectiveWorkers(FOptions.Workers, FScripts.size());
    bool Stopped = false;
    while (FPrinted < FScripts.size()) {
        bool Started = false;
        // Fills the free places. A script that is judged without an IDE takes no place, so the
        // loop goes on to the next at once.
        while (!Stopped && FNext < FScripts.size() && static_cast<int>(FRunning.size()) < Workers) {
            // Scripts that already run are not stopped, so with several workers more may fail in
            // the end than --max-failures names.
            if (FOptions.MaxFailures > 0 && FFailures >= FOptions.MaxFailures) {
                // Enough has failed: the rest are not started.
                for (size_t I = FNext; I < FScripts.size(); ++I) {
                    FReport.Cases[I].State = csSkipped;
                    FReport.Cases[I].Reason = "not run: " + IntToStr(FFailures) +
                                              " scripts failed or ended in an error (--max-failures " +
                                              IntToStr(FOptions.MaxFailures) + ")";
                    FDone[I] = true;
                }
                FNext = FScripts.size();
                Started = true;
                break;
            }
            StartNext();
            // Done already means that no process was started; the case is closed here, as the
            // waiting part below sees only processes.
            if (FDone[FNext - 1])
                CaseEnded(FNext - 1);
            Started = true;
        }
        if (Started)
            WriteReport(false);
        PrintReady();
        // Workers is at least 1, so with nothing running there is nothing left to start either:
        // each script is done and printed, and the loop's condition ends it.
        if (FRunning.empty())
            continue;
        std::vector<HANDLE> Handles;
        // The interrupt has the first place, as the lowest signalled index is the one returned: it
        // wins over processes that end at the same moment.
        Handles.push_back(InterruptEvent());
        DWORD Wait = INFINITE;
        const DWORD Now = GetTickCount();
        for (const TRunning& R : FRunning) {
            Handles.push_back(R.Process);
            // The unsigned difference stays right when the tick count wraps round to 0, which it
            // does after some 49 days.
            const DWORD Spent = Now - R.Began;
            // The wait ends with the script closest to its limit: with 30000 and 5000 milliseconds
            // left it lasts at most 5000. One already past its limit makes it 0.
            Wait = std::min(Wait, Spent >= R.Limit ? 0 : R.Limit - Spent);
        }
        const DWORD W = MsgWaitForMultipleObjects(static_cast<DWORD>(Handles.size()), Handles.data(), FALSE, Wait,
                                                  QS_ALLINPUT);
        if (W == WAIT_OBJECT_0) {
            Interrupted();
            Stopped = true;
            StderrRow("replay: interrupted");
            continue;
        }
        // The index after the last handle stands for a window message. The queue is emptied, and
        // the loop then works out the time left anew.
        if (W == WAIT_OBJECT_0 + Handles.size()) {
            // Delivered, so that the IDE's windows keep answering (a child may send
            // to every top-level window).
            MSG Msg;
            while (PeekMessageW(&Msg, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&Msg);
                DispatchMessageW(&Msg);
            }
            continue;
        }
        bool Ended = false;
        const DWORD Then = GetTickCount();
        // Each running script is looked at, whichever handle woke the loop: several may have ended
        // together, and a wait that timed out names none.
        for (size_t I = 0; I < FRunning.size();) {
            TRunning& R = FRunning[I];
            AnsiString Late;
            const bool Gone = WaitForSingleObject(R.Process, 0) == WAIT_OBJECT_0;
            // A process that has ended is never counted as timed out, even when its limit has
            // passed too.
            if (!Gone && Then - R.Began >= R.Limit) {
                TerminateJobObject(R.Job, rcTimedOut);
                WaitForSingleObject(R.Process, 5000);
                Late = "replay: the IDE of " + FScripts[R.Index].Shown + " did not end " +
                       IntToStr(static_cast<int>(R.Limit / 1000)) + " seconds after it started; ended\n";
            } else if (!Gone) {
                ++I;
                continue;
            }
            Finish(R, FReport.Cases[R.Index], Late);
            CaseEnded(R.Index);
            FRunning.erase(FRunning.begin() + static_cast<std::ptrdiff_t>(I));
            Ended = true;
        }
        if (Ended)
            WriteReport(false);
    }
    SetConsoleCtrlHandler(OnConsoleControl, FALSE);
    // The scripts' own folders are gone by now; this takes the run's folder that held them.
    if (!FRunFolder.empty())
        RemoveTree(FRunFolder);
    FReport.Seconds = (GetTickCount() - FBegan) / 1000.0;
    StdoutRow(SuiteSummaryRow(FReport.Cases));
    // A shard may hold none of a small suite's scripts: nothing to run is its share.
    int Code = FScripts.empty() && FOptions.ShardCount > 1 ? static_cast<int>(rcOk) : SuiteExitCode(FReport.Cases);
    if (!WriteReport(true))
        Code = std::max(Code, static_cast<int>(rcScriptError));
    // Replaces the empty page made at the start. A failure raises the exit code but leaves the
    // rows and the JUnit report as they are.
    if (!Page.empty() &&
        !WriteFileWhole(Widened(Page), HtmlReport(FReport, FFound, FOptions.Artefacts.Folder, AnsiToUtf8), Reason)) {
        StderrRow("replay: cannot write the report " + Page + ": " + Reason);
        Code = std::max(Code, static_cast<int>(rcScriptError));
    }
    return Code;
}

} // namespace

void SuiteArguments(const std::vector<AnsiString>& AnsiReplay, const AnsiString& AnsiJUnit,
                    const AnsiString& AnsiScreenshots, TSuiteOptions& Options)
{
    std::vector<std::wstring> Replay;
    std::wstring JUnit, Screenshots;
    const std::vector<std::wstring> Args = OwnArguments();
    // An argument at the very end has nothing after it to be its value. A value is stepped over,
    // so its text is not looked at as an option.
    for (size_t I = 0; I + 1 < Args.size(); ++I) {
        const bool Value = TakesValue(Args[I]);
        if (Args[I] == L"--replay")
            Replay.push_back(Args[I + 1]);
        else if (Args[I] == L"--junit")
            JUnit = Args[I + 1];
        else if (Args[I] == L"--screenshots")
            Screenshots = Args[I + 1];
        I += Value ? 1 : 0;
    }
    // The wide values are the same arguments unless the reader and the splitter
    // disagree; then the ANSI ones, which the IDE checked.
    bool Agree = Replay.size() == AnsiReplay.size() && InCodePage(JUnit, CP_ACP) == AnsiJUnit &&
                 InCodePage(Screenshots, CP_ACP) == AnsiScreenshots;
    // One argument that differs is enough to drop the whole wide set, so wide and ANSI values are
    // not mixed.
    for (size_t I = 0; Agree && I < Replay.size(); ++I)
        Agree = InCodePage(Replay[I], CP_ACP) == AnsiReplay[I];
    if (!Agree) {
        Replay.clear();
        for (const AnsiString& A : AnsiReplay)
            Replay.push_back(Widened(A));
        JUnit = Widened(AnsiJUnit);
        Screenshots = Widened(AnsiScreenshots);
    }
    Options.Given = Replay;
    Options.JUnitFile = JUnit;
    Options.ScreenshotFolder = Screenshots;
}

int ShardOf(const AnsiString& TestName, int Count)
{
    // FNV-1a of the name with '/' between its parts: the same on every machine.
    uint32_t H = 2166136261u;
    for (char C : TestName) {
        // The cast keeps bytes above 127 from being widened as negative numbers, which would
        // change the hash. Multiplication wraps at 32 bits, as FNV-1a wants.
        H ^= static_cast<unsigned char>(C == '\\' ? '/' : C);
        H *= 16777619u;
    }
    // Shards count from 1: with a Count of 3 the remainders 0, 1 and 2 become 1, 2 and 3. Without
    // a usable Count everything is in shard 1.
    return Count > 0 ? static_cast<int>(H % static_cast<uint32_t>(Count)) + 1 : 1;
}

int EffectiveWorkers(int Asked, size_t Scripts)
{
    int N = Asked;
    // Zero or less asks for one worker per processor.
    if (N <= 0) {
        SYSTEM_INFO Info;
        GetSystemInfo(&Info);
        N = static_cast<int>(Info.dwNumberOfProcessors);
    }
    // Windows waits for at most 64 objects, one of which the message queue takes and one the
    // interrupt, so 62 are left. Asked for 8 with 3 scripts gives 3; with no scripts the last line
    // still gives 1.
    N = std::min(N, kMaxWorkers);
    N = std::min<long long>(N, static_cast<long long>(Scripts));
    return std::max(N, 1);
}

AnsiString ReportPageFile(const AnsiString& ReportFolder)
{
    return FileInFolder(ReportFolder, "index.html");
}

void UseSuiteRegistryKey()
{
    wchar_t Key[256];
    // 0 means that the variable is not set, as in an IDE that no suite started, and 256 or more
    // that the value does not fit. In both cases the real HKEY_CURRENT_USER stays in use.
    const DWORD N = GetEnvironmentVariableW(kSuiteRegistryVariable, Key, 256);
    if (N == 0 || N >= 256)
        return;
    HKEY Private;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, Key, 0, KEY_ALL_ACCESS, &Private) != ERROR_SUCCESS)
        return;
    // From here on this process finds the private key wherever it opens HKEY_CURRENT_USER, so this
    // has to run before settings are read. The system keeps a handle of its own, so Private can be
    // closed.
    RegOverridePredefKey(HKEY_CURRENT_USER, Private);
    RegCloseKey(Private);
}

bool IsLoneScript(const TSuiteOptions& Options)
{
    AnsiString Ansi;
    // With a report wanted, a folder, several scripts, or a name that the ANSI code page or the
    // length limit rules out, the answer is false. The length counts without the "\\?\" prefix:
    // 258 characters pass, 259 do not.
    return Options.Given.size() == 1 && Options.JUnitFile.empty() && !IsFolder(Options.Given[0]) &&
           ExactlyInAnsi(Options.Given[0], Ansi) &&
           // A suite hands its IDE a long path in the "\\?\" form, which that IDE opens.
           (Options.Given[0].compare(0, 4, L"\\\\?\\") == 0 || LongForm(Options.Given[0]).size() - 4 < MAX_PATH - 1);
}

namespace {

AnsiString Utf8ToAnsi(const AnsiString& U)
{
    // An empty text has nothing to convert, and the call would fail for a length of 0. What the
    // ANSI code page lacks is replaced on the second step.
    if (U.empty())
        return U;
    int N = MultiByteToWideChar(CP_UTF8, 0, U.data(), static_cast<int>(U.size()), nullptr, 0);
    std::wstring W(static_cast<size_t>(N), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, U.data(), static_cast<int>(U.size()), &W[0], N);
    return InCodePage(W, CP_ACP);
}

// XML text back as the writer had it (ReplaySuite.cpp's escapes).
AnsiString Unescaped(const AnsiString& X)
{
    static const struct {
        const char* Ref;
        char C;
    } kRefs[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&#10;", '\n'}, {"&#9;", '\t'},
                 {"&#13;", '\r'}, {"&#39;", '\''}, {"&apos;", '\''}};
    AnsiString R;
    // One pass from left to right, so a decoded character is not decoded again: "&amp;lt;" gives
    // "&lt;" and not "<". A reference outside the table is copied as it stands.
    for (size_t I = 0; I < X.size();) {
        bool Done = false;
        if (X[I] == '&')
            for (const auto& Ref : kRefs)
                if (X.compare(I, std::strlen(Ref.Ref), Ref.Ref) == 0) {
                    R += Ref.C;
                    I += std::strlen(Ref.Ref);
                    Done = true;
                    break;
                }
        if (!Done)
            R += X[I++];
    }
    return R;
}

// The value of attribute Name in the tag Tag ("<testcase name=... >").
AnsiString AttributeOf(const AnsiString& Tag, const char* Name)
{
    // The space in front keeps "name" from matching inside "classname". The value ends at the next
    // quote, which works because a quote within a value is written as a reference.
    const AnsiString Key = AnsiString(" ") + Name + "=\"";
    const size_t At = Tag.find(Key);
    if (At == AnsiString::npos)
        return AnsiString();
    const size_t From = At + Key.size();
    return Unescaped(Tag.substr(From, Tag.find('"', From) - From));
}

// The text of the first element Name in Body, and its opening tag.
bool ElementOf(const AnsiString& Body, const char* Name, AnsiString& Tag, AnsiString& Text)
{
    const AnsiString Open = AnsiString("<") + Name;
    // The name must be followed by a space or '>', so that a longer name that begins the same does
    // not match.
    size_t At = Body.find(Open + " ");
    if (At == AnsiString::npos)
        At = Body.find(Open + ">");
    if (At == AnsiString::npos)
        return false;
    const size_t TagEnd = Body.find('>', At);
    if (TagEnd == AnsiString::npos)
        return false;
    Tag = Body.substr(At, TagEnd + 1 - At);
    Text.clear();
    // An element closed in its own tag is found, with an empty text.
    if (Tag.size() >= 2 && Tag[Tag.size() - 2] == '/')
        return true;
    const AnsiString Close = AnsiString("</") + Name + ">";
    const size_t End = Body.find(Close, TagEnd);
    if (End == AnsiString::npos)
        return false;
    Text = Unescaped(Body.substr(TagEnd + 1, End - TagEnd - 1));
    return true;
}

struct TShardCase {
    TSuiteCase Case;
    AnsiString ReportFolder; // the folder of the report it came from, for its attachments
};

// The test cases of one report as the suite had them: their verdict comes back
// from the element and its type, the rows and standard error from their own.
bool ReadShardReport(const std::wstring& File, std::vector<TShardCase>& Cases, AnsiString& Timestamp,
                     AnsiString& Hostname, double& Seconds, AnsiString& Reason)
{
    HANDLE H = CreateFileW(LongForm(File).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (H == INVALID_HANDLE_VALUE) {
        Reason = Why(GetLastError());
        return false;
    }
    AnsiString Xml;
    char Buffer[65536];
    DWORD Read;
    while (ReadFile(H, Buffer, sizeof Buffer, &Read, nullptr) && Read > 0)
        Xml.append(Buffer, Read);
    CloseHandle(H);
    AnsiString SuiteTag, Ignored;
    if (!ElementOf(Xml, "testsuite", SuiteTag, Ignored) && Xml.find("<testsuite ") == AnsiString::npos) {
        Reason = "it is no JUnit report of a suite";
        return false;
    }
    const size_t SuiteAt = Xml.find("<testsuite ");
    SuiteTag = Xml.substr(SuiteAt, Xml.find('>', SuiteAt) + 1 - SuiteAt);
    const AnsiString Stamp = AttributeOf(SuiteTag, "timestamp");
    // The earliest stamp is kept. For stamps of one form, such as Timestamp makes, the order of
    // the text is the order in time.
    if (Timestamp.empty() || (!Stamp.empty() && Stamp < Timestamp))
        Timestamp = Stamp;
    if (Hostname.empty())
        Hostname = AttributeOf(SuiteTag, "hostname");
    // The longest report counts, not the sum: shards of 40 and 55 seconds give 55.
    Seconds = std::max(Seconds, std::atof(AttributeOf(SuiteTag, "time").c_str()));
    AnsiString Folder = InCodePage(FullPathOf(File), CP_ACP);
    Folder.resize(Folder.find_last_of("/\\") == AnsiString::npos ? 0 : Folder.find_last_of("/\\"));
    for (size_t At = Xml.find("<testcase "); At != AnsiString::npos; At = Xml.find("<testcase ", At + 1)) {
        const size_t TagEnd = Xml.find('>', At);
        const AnsiString Tag = Xml.substr(At, TagEnd + 1 - At);
        size_t End = Xml.find("</testcase>", TagEnd);
        if (Tag.size() >= 2 && Tag[Tag.size() - 2] == '/')
            End = TagEnd;
        const AnsiString Body = End == AnsiString::npos ? AnsiString() : Xml.substr(TagEnd + 1, End - TagEnd - 1);
        TShardCase S;
        S.ReportFolder = Folder;
        TSuiteCase& C = S.Case;
        C.TestName = AttributeOf(Tag, "name");
        C.ClassName = AttributeOf(Tag, "classname");
        C.Seconds = std::atof(AttributeOf(Tag, "time").c_str());
        AnsiString ETag, EText;
        if (ElementOf(Body, "system-out", ETag, EText)) {
            size_t Pos = 0;
            // Goes line by line, each with its line break. A line such as [[ATTACHMENT|a/b.png]]
            // is no output of the script: what stands between its 13 opening characters and "]]"
            // becomes an attachment, and the other lines are put back into Out.
            while (Pos < EText.size()) {
                size_t LineEnd = EText.find('\n', Pos);
                LineEnd = LineEnd == AnsiString::npos ? EText.size() : LineEnd + 1;
                const AnsiString Line = EText.substr(Pos, LineEnd - Pos);
                if (Line.compare(0, 13, "[[ATTACHMENT|") == 0 && Line.find("]]") != AnsiString::npos)
                    C.Attachments.push_back(Utf8ToAnsi(Line.substr(13, Line.find("]]") - 13)));
                else
                    C.Out += Utf8ToAnsi(Line);
                Pos = LineEnd;
            }
        }
        if (ElementOf(Body, "system-err", ETag, EText))
            C.Err = Utf8ToAnsi(EText);
        // The first of the three elements that is found decides. A case with none of them keeps
        // the state and exit code that a new TSuiteCase has.
        if (ElementOf(Body, "skipped", ETag, EText)) {
            C.State = csSkipped;
            C.Reason = Utf8ToAnsi(AttributeOf(ETag, "message"));
        } else if (ElementOf(Body, "failure", ETag, EText)) {
            C.ExitCode = rcFailed;
        } else if (ElementOf(Body, "error", ETag, EText)) {
            const AnsiString Type = AttributeOf(ETag, "type");
            const AnsiString Message = Utf8ToAnsi(AttributeOf(ETag, "message"));
            // The number is read behind the 10 characters of the phrase, so "exit code 3" gives 3.
            // An error of an unknown type counts as rcFailed.
            const size_t Code = Message.find("exit code ");
            C.ExitCode = Type == "script error" ? rcScriptError
                         : Type == "timed out"  ? rcTimedOut
                         : Type == "ended" && Code != AnsiString::npos ? std::atoi(Message.c_str() + Code + 10)
                                                                       : rcFailed;
            if (Type == "not started" || Type == "interrupted") {
                C.State = Type == "not started" ? csNotStarted : csInterrupted;
                C.Reason = Message;
            }
        }
        Cases.push_back(S);
    }
    return true;
}

} // namespace

// Puts the shards' results in the order of the whole suite. Results are found by test name and
// class, so the scripts must be given as they were to the shards: "s" and "./s" make different
// classes. A script that no report holds is counted as not started, and a result that fits no
// script is left out.
int MergeSuite(const TSuiteOptions& Options, const std::vector<AnsiString>& Reports)
{
    std::vector<TScript> Scripts;
    AnsiString Error;
    if (!Expand(Options.Given, Scripts, Error)) {
        StderrRow(Error);
        return rcScriptError;
    }
    std::vector<TShardCase> Found;
    TSuiteReport Report;
    for (const AnsiString& R : Reports) {
        AnsiString Reason;
        if (!ReadShardReport(Widened(R), Found, Report.Timestamp, Report.Hostname, Report.Seconds, Reason)) {
            StderrRow("replay: cannot read the report " + EscapeControls(R) + ": " + Reason);
            return rcScriptError;
        }
    }
    // Attachments are relative to the report they were read from. Each is made a full path from
    // there and then relative to this folder; without a JUnit file to write they stay as read.
    AnsiString JUnitFolder;
    if (!Options.JUnitFile.empty()) {
        JUnitFolder = InCodePage(FullPathOf(Options.JUnitFile), CP_ACP);
        JUnitFolder.resize(JUnitFolder.find_last_of("/\\") == AnsiString::npos ? 0 : JUnitFolder.find_last_of("/\\"));
    }
    // Each result is used once, so a script given twice takes two results and not the same one
    // twice.
    std::vector<bool> Used(Found.size(), false);
    for (const TScript& S : Scripts) {
        TSuiteCase C;
        bool Have = false;
        for (size_t I = 0; I < Found.size() && !Have; ++I) {
            if (Used[I] || Found[I].Case.TestName != S.TestName || Found[I].Case.ClassName != S.ClassName)
                continue;
            Used[I] = true;
            Have = true;
            C = Found[I].Case;
            // Attachments relative to the merged report's folder.
            for (AnsiString& A : C.Attachments)
                if (!JUnitFolder.empty())
                    A = RelativePath(JUnitFolder,
                                     InCodePage(FullPathOf(Widened(FileInFolder(Found[I].ReportFolder, A))), CP_ACP));
        }
        if (!Have) {
            C.State = csNotStarted;
            C.Reason = "replay: " + S.Shown + " is in none of the reports merged";
        }
        // The names come from the scripts just expanded, also for a case that was not found; the
        // readable name is not read from the reports.
        C.Name = S.Shown;
        C.TestName = S.TestName;
        C.ClassName = S.ClassName;
        StdoutRow("== " + C.Name);
        WriteStd(stdout, C.Out);
        WriteStd(stderr, C.Err);
        if (!Have)
            StderrRow(C.Reason);
        Report.Cases.push_back(C);
    }
    StdoutRow(SuiteSummaryRow(Report.Cases));
    int Code = SuiteExitCode(Report.Cases);
    AnsiString Reason;
    if (!Options.JUnitFile.empty() &&
        !WriteFileWhole(Options.JUnitFile, JUnitXml(Report, AnsiToUtf8), Reason)) {
        StderrRow("replay: cannot write the report " + Shown(Options.JUnitFile) + ": " + Reason);
        Code = std::max(Code, static_cast<int>(rcScriptError));
    }
    const AnsiString& PageFolder = Options.Artefacts.ReportFolder;
    if (!PageFolder.empty()) {
        // One empty entry per case, in the place where Run passes what it found: the merge does
        // not read the shards' artefacts.
        const std::vector<TCaseArtefacts> None(Report.Cases.size());
        if (!MakeFolders(PageFolder) ||
            !WriteFileWhole(Widened(ReportPageFile(PageFolder)), HtmlReport(Report, None, AnsiString(), AnsiToUtf8),
                            Reason)) {
            StderrRow("replay: cannot write the report " + ReportPageFile(PageFolder) + ": " + Reason);
            Code = std::max(Code, static_cast<int>(rcScriptError));
        }
    }
    return Code;
}

// Options outlives Run, as the reference in TSuiteRun needs.
int RunSuite(const TSuiteOptions& Options)
{
    TSuiteRun Run(Options);
    return Run.Run();
}
