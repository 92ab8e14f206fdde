#include "WidePaths.h"

#include "ScriptLine.h"
#include "TimedRead.h"

#include <algorithm>
#include <cstdio>
#include <cwctype>

std::wstring Widened(const AnsiString& S)
{
    if (S.empty())
        return std::wstring();
    int N = MultiByteToWideChar(CP_ACP, 0, S.data(), static_cast<int>(S.size()), nullptr, 0);
    std::wstring W(static_cast<size_t>(N), L'\0');
    MultiByteToWideChar(CP_ACP, 0, S.data(), static_cast<int>(S.size()), &W[0], N);
    return W;
}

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

AnsiString AnsiToUtf8(const AnsiString& S)
{
    return Utf8(Widened(S));
}

// W in the ANSI code page exactly, or false when the code page cannot hold it
// (no best-fit letters: "αlpha" must not become another file's "alpha").
bool ExactlyInAnsi(const std::wstring& W, AnsiString& A)
{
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
    if (Path.compare(0, 4, L"\\\\?\\") == 0)
        return Path;
    DWORD N = GetFullPathNameW(Path.c_str(), 0, nullptr, nullptr);
    if (N == 0)
        return Path;
    std::wstring Full(N, L'\0');
    N = GetFullPathNameW(Path.c_str(), N, &Full[0], nullptr);
    Full.resize(N);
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
    switch (Error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return "No such file or directory";
    case ERROR_ACCESS_DENIED: return "Permission denied";
    case ERROR_CANT_RESOLVE_FILENAME: return "it is a link that leads back to itself (a loop of links)";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return "No space left on device";
    // A failure that set no error must never read as "Success".
    case ERROR_SUCCESS: return "the system gave no reason (error 0)";
    default: break;
    }
    wchar_t* Text = nullptr;
    AnsiString R;
    if (FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, Error, 0, reinterpret_cast<wchar_t*>(&Text), 0, nullptr) &&
        Text) {
        std::wstring W = Text;
        while (!W.empty() && (W.back() == L'\n' || W.back() == L'\r' || W.back() == L'.' || W.back() == L' '))
            W.pop_back();
        R = Shown(W);
        LocalFree(Text);
    }
    return (R.empty() ? AnsiString("error") : R) + " (error " + IntToStr(static_cast<int>(Error)) + ")";
}

DWORD Attributes(const std::wstring& Path, DWORD& Error)
{
    const DWORD A = GetFileAttributesW(LongForm(Path).c_str());
    Error = A == INVALID_FILE_ATTRIBUTES ? GetLastError() : 0;
    return A;
}

bool IsFolder(const std::wstring& Path)
{
    DWORD Error;
    const DWORD A = Attributes(Path, Error);
    return A != INVALID_FILE_ATTRIBUTES && (A & FILE_ATTRIBUTE_DIRECTORY);
}

// The file's identity (its volume and index), whatever links lead to it.
bool Identity(const std::wstring& Path, unsigned long long& Id)
{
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
    std::wstring Full = LongForm(Path);
    if (Full.compare(0, 4, L"\\\\?\\") == 0)
        Full = Full.substr(4);
    auto Same = [](wchar_t A, wchar_t B) { return (IsSeparator(A) && IsSeparator(B)) || towlower(A) == towlower(B); };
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

AnsiString Utf8ToAnsi(const AnsiString& U)
{
    if (U.empty())
        return U;
    int N = MultiByteToWideChar(CP_UTF8, 0, U.data(), static_cast<int>(U.size()), nullptr, 0);
    std::wstring W(static_cast<size_t>(N), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, U.data(), static_cast<int>(U.size()), &W[0], N);
    return InCodePage(W, CP_ACP);
}

std::wstring FullPathOf(const std::wstring& Path)
{
    DWORD N = GetFullPathNameW(Path.c_str(), 0, nullptr, nullptr);
    if (N == 0)
        return Path;
    std::wstring Full(N, L'\0');
    Full.resize(GetFullPathNameW(Path.c_str(), N, &Full[0], nullptr));
    return Full;
}

AnsiString FolderOfFile(const std::wstring& File)
{
    AnsiString Folder = InCodePage(FullPathOf(File), CP_ACP);
    const size_t Cut = Folder.find_last_of("/\\");
    Folder.resize(Cut == AnsiString::npos ? 0 : Cut);
    return Folder;
}

namespace {

// Every byte of Text to H, each write checked: a device that is full fails here.
bool WriteAll(HANDLE H, const AnsiString& Text, AnsiString& Reason)
{
    size_t Done = 0;
    while (Done < Text.size()) {
        DWORD Wrote = 0;
        const DWORD Chunk = static_cast<DWORD>(std::min<size_t>(Text.size() - Done, 1u << 20));
        if (!WriteFile(H, Text.data() + Done, Chunk, &Wrote, nullptr) || Wrote != Chunk) {
            const DWORD E = GetLastError();
            // A short write with no error is a full device.
            Reason = Why(E == 0 || E == ERROR_SUCCESS ? ERROR_DISK_FULL : E);
            return false;
        }
        Done += Wrote;
    }
    return true;
}

// A name beside FileName that no other file has: FileName.qvPID-N.tmp.
HANDLE NewFileBeside(const std::wstring& FileName, std::wstring& Temp, DWORD& Error)
{
    static LONG Serial = 0;
    for (int Try = 0; Try < 100; ++Try) {
        wchar_t Tail[64];
        std::swprintf(Tail, 64, L".qv%lx-%lx.tmp", GetCurrentProcessId(),
                      static_cast<unsigned long>(InterlockedIncrement(&Serial)));
        Temp = FileName + Tail;
        HANDLE H = CreateFileW(LongForm(Temp).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                               nullptr);
        Error = H == INVALID_HANDLE_VALUE ? GetLastError() : 0;
        if (H != INVALID_HANDLE_VALUE || (Error != ERROR_FILE_EXISTS && Error != ERROR_ALREADY_EXISTS))
            return H;
    }
    return INVALID_HANDLE_VALUE;
}

// An existing file that is no file on a disk (a device, a pipe), open for
// writing as it is: such a file is written in place, there is nothing to rename.
HANDLE OpenDevice(const std::wstring& FileName)
{
    HANDLE H = CreateFileW(LongForm(FileName).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (H == INVALID_HANDLE_VALUE)
        return H;
    if (GetFileType(H) != FILE_TYPE_DISK)
        return H;
    CloseHandle(H);
    return INVALID_HANDLE_VALUE;
}

// A pipe takes what is written whether or not anything reads it (a FIFO
// without a reader keeps a little and drops it, then blocks), and a report
// rewritten as the suite runs would reach a reader as several documents: a
// report is a file.
bool IsPipe(HANDLE H, AnsiString& Reason)
{
    if (GetFileType(H) != FILE_TYPE_PIPE)
        return false;
    Reason = "it is a pipe, and a report is rewritten whole as the suite runs, which a pipe cannot take (nor "
             "say whether anything reads it): give it a file";
    return true;
}

} // namespace

bool WriteFileWhole(const std::wstring& FileName, const AnsiString& Text, AnsiString& Reason)
{
    if (IsFolder(FileName)) {
        Reason = "it is a folder";
        return false;
    }
    if (HANDLE Device = OpenDevice(FileName); Device != INVALID_HANDLE_VALUE) {
        bool Ok = !IsPipe(Device, Reason) && WriteAll(Device, Text, Reason);
        CloseHandle(Device);
        return Ok;
    }
    std::wstring Temp;
    DWORD Error = 0;
    HANDLE H = NewFileBeside(FileName, Temp, Error);
    if (H == INVALID_HANDLE_VALUE) {
        Reason = Why(Error);
        return false;
    }
    bool Ok = WriteAll(H, Text, Reason);
    if (Ok && !FlushFileBuffers(H)) {
        const DWORD E = GetLastError();
        // A pipe or a console has nothing to flush; a disk that is full says so.
        if (E == ERROR_DISK_FULL || E == ERROR_HANDLE_DISK_FULL) {
            Reason = Why(E);
            Ok = false;
        }
    }
    if (!CloseHandle(H) && Ok) {
        Reason = Why(GetLastError());
        Ok = false;
    }
    if (Ok && !MoveFileExW(LongForm(Temp).c_str(), LongForm(FileName).c_str(), MOVEFILE_REPLACE_EXISTING)) {
        Reason = Why(GetLastError());
        Ok = false;
    }
    if (!Ok)
        DeleteFileW(LongForm(Temp).c_str());
    return Ok;
}

bool CanWriteFile(const std::wstring& FileName, AnsiString& Reason)
{
    if (IsFolder(FileName)) {
        Reason = "it is a folder";
        return false;
    }
    if (HANDLE Device = OpenDevice(FileName); Device != INVALID_HANDLE_VALUE) {
        const bool Pipe = IsPipe(Device, Reason);
        CloseHandle(Device);
        return !Pipe;
    }
    std::wstring Temp;
    DWORD Error = 0;
    HANDLE H = NewFileBeside(FileName, Temp, Error);
    if (H == INVALID_HANDLE_VALUE) {
        Reason = Why(Error);
        return false;
    }
    CloseHandle(H);
    DeleteFileW(LongForm(Temp).c_str());
    return true;
}

bool ReadFileWide(const std::wstring& FileName, AnsiString& Text, AnsiString& Reason, DWORD Milliseconds)
{
    if (IsFolder(FileName)) {
        Reason = "it is a folder";
        return false;
    }
    HANDLE H = CreateFileW(LongForm(FileName).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (H == INVALID_HANDLE_VALUE) {
        Reason = Why(GetLastError());
        return false;
    }
    const bool Ok = ReadWithin(H, static_cast<size_t>(-1) - 1, Milliseconds, Text, Reason);
    CloseHandle(H);
    return Ok;
}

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
            if ((F.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !(F.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
                RemoveTree(Path);
            } else {
                SetFileAttributesW(Path.c_str(), FILE_ATTRIBUTE_NORMAL);
                if (!DeleteFileW(Path.c_str()))
                    RemoveDirectoryW(Path.c_str());
            }
        } while (FindNextFileW(Find, &F));
        FindClose(Find);
    }
    RemoveDirectoryW(LongForm(Folder).c_str());
}
