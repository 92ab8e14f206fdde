/*
 * Gives each script's IDE folders, an environment and a registry key of its own, and takes them
 * away again. In the suite, SweepAndMakeRunFolder makes the folder that MakePrivate divides among
 * the scripts; EnvironmentFor hands a script's TPrivate to its IDE as environment variables, and
 * ReleasePrivate removes what was made. In the IDE, UseSuiteRegistryKey and SuiteScriptText read
 * those variables back, and do nothing when they are not set.
 */
#include "ScriptIsolation.h"

#include "ArtefactFiles.h"
#include "LineTimes.h"
#include "WidePaths.h"

#include <cstdio>
#include <cwchar>

namespace {

// The suite's keys under HKEY_CURRENT_USER: one per script, volatile, so that
// the registry forgets them with its server even when the suite is killed.
const wchar_t kSuiteRegistryRoot[] = L"Software\\QuorvelSuite";

// Empties the key Name but leaves the key itself, which the caller deletes: RegDeleteKeyW refuses
// a key that still has subkeys, so the deepest go first.
void RemoveKeyTree(HKEY Parent, const std::wstring& Name)
{
    HKEY Key;
    if (RegOpenKeyExW(Parent, Name.c_str(), 0, KEY_ALL_ACCESS, &Key) != ERROR_SUCCESS)
        return;
    wchar_t Sub[256];
    for (;;) {
        // Set anew each time, as the call overwrites it with the length of the name found. The
        // index stays 0 because each deletion moves the next subkey there.
        DWORD N = 256;
        if (RegEnumKeyExW(Key, 0, Sub, &N, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        const std::wstring Child = Sub;
        RemoveKeyTree(Key, Child);
        // Without this stop, a subkey that cannot be deleted would be found at index 0 for ever.
        if (RegDeleteKeyW(Key, Child.c_str()) != ERROR_SUCCESS)
            break;
    }
    RegCloseKey(Key);
}

bool MakeVolatileKey(const std::wstring& Path)
{
    HKEY Key;
    // The registry answers its error rather than setting the thread's last one.
    if (const LSTATUS Status = RegCreateKeyExW(HKEY_CURRENT_USER, Path.c_str(), 0, nullptr, REG_OPTION_VOLATILE,
                                               KEY_ALL_ACCESS, nullptr, &Key, nullptr);
        Status != ERROR_SUCCESS) {
        // Lets MakePrivate read the reason with GetLastError, as it does for the folders.
        SetLastError(static_cast<DWORD>(Status));
        return false;
    }
    RegCloseKey(Key);
    return true;
}

} // namespace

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
            // Only a folder whose name holds both numbers is considered: "qvs1a4-3f" belongs to
            // process 0x1a4, that is 420. Everything else that begins with "qvs" stays.
            if (!(F.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || std::swscanf(F.cFileName, L"qvs%lx-%lx", &Pid, &Tick) != 2)
                continue;
            HANDLE P = OpenProcess(SYNCHRONIZE, FALSE, Pid);
            // A wait of zero only asks: WAIT_TIMEOUT means that the process still runs, and its
            // folder is kept.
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
    return CreateDirectoryW(Folder.c_str(), nullptr) ? Folder : std::wstring();
}

bool MakePrivate(const std::wstring& RunFolder, size_t Index, TPrivate& Own, DWORD& Error)
{
    // Folders and keys count from 1: Index 0 gets the folder "1" and a key that ends in "-1".
    Own.Base = RunFolder + L"\\" + std::to_wstring(Index + 1);
    Own.Work = Own.Base + L"\\work";
    Own.Temp = Own.Base + L"\\temp";
    Own.KeptIndex = LongForm(Own.Base + L"\\kept");
    Own.ScriptText = LongForm(Own.Base + L"\\script");
    Own.LineTimes = LongForm(Own.Base + L"\\times");
    wchar_t Key[64];
    std::swprintf(Key, 64, L"%ls\\%lx-%u", kSuiteRegistryRoot, GetCurrentProcessId(), static_cast<unsigned>(Index + 1));
    Own.RegistryKey = Key;
    if (RunFolder.empty()) {
        // The suite's own folder in Temp could not be made.
        Error = ERROR_PATH_NOT_FOUND;
        return false;
    }
    // Parents come before what they hold, and the chain stops at the first failure, so
    // GetLastError below tells of that very step.
    const bool Made = CreateDirectoryW(Own.Base.c_str(), nullptr) && CreateDirectoryW(Own.Work.c_str(), nullptr) &&
                      CreateDirectoryW(Own.Temp.c_str(), nullptr) && MakeVolatileKey(Own.RegistryKey);
    Error = Made ? 0 : GetLastError();
    return Made;
}

void ReleasePrivate(TPrivate& Own)
{
    if (!Own.Base.empty())
        RemoveTree(Own.Base);
    if (!Own.RegistryKey.empty()) {
        RemoveKeyTree(HKEY_CURRENT_USER, Own.RegistryKey);
        RegDeleteKeyW(HKEY_CURRENT_USER, Own.RegistryKey.c_str());
    }
    // With the names empty, a second call finds nothing to remove.
    Own = TPrivate();
}

std::vector<wchar_t> EnvironmentFor(const TPrivate& P)
{
    std::vector<wchar_t> Block;
    if (wchar_t* Env = GetEnvironmentStringsW()) {
        // The block is a row of strings, each with its own null; an empty string ends it.
        for (const wchar_t* E = Env; *E; E += std::wcslen(E) + 1) {
            const std::wstring V = E;
            // Searches from the second character because Windows keeps entries such as
            // "=C:=C:\work", whose names begin with '='.
            const std::wstring Name = V.substr(0, V.find(L'=', 1));
            // The variables set below are left out here, whatever their case, so that the child
            // does not find an inherited value beside its own.
            if (_wcsicmp(Name.c_str(), L"TEMP") == 0 || _wcsicmp(Name.c_str(), L"TMP") == 0 ||
                _wcsicmp(Name.c_str(), kSuiteRegistryVariable) == 0 ||
                _wcsicmp(Name.c_str(), kArtefactIndexVariable) == 0 ||
                _wcsicmp(Name.c_str(), kSuiteScriptVariable) == 0 ||
                _wcsicmp(Name.c_str(), kLineTimesVariable) == 0 ||
                _wcsicmp(Name.c_str(), kSharedDisplayVariable) == 0)
                continue;
            Block.insert(Block.end(), V.begin(), V.end());
            Block.push_back(L'\0');
        }
        FreeEnvironmentStringsW(Env);
    }
    // Shared when this suite runs others beside it, or whoever started the suite
    // runs others beside the suite (scripts/suite.sh's shards).
    wchar_t Given[8];
    const DWORD N = GetEnvironmentVariableW(kSharedDisplayVariable, Given, 8);
    // A value too long for Given makes N at least 8 and counts as not given; one that begins with
    // '0' means not shared.
    const bool Shared = P.SharedDisplay || (N > 0 && N < 8 && Given[0] != L'0');
    for (const std::wstring& V : {L"TEMP=" + P.Temp, L"TMP=" + P.Temp,
                                  std::wstring(kSuiteRegistryVariable) + L"=" + P.RegistryKey,
                                  std::wstring(kArtefactIndexVariable) + L"=" + P.KeptIndex,
                                  std::wstring(kSuiteScriptVariable) + L"=" + P.ScriptText,
                                  std::wstring(kLineTimesVariable) + L"=" + P.LineTimes,
                                  std::wstring(kSharedDisplayVariable) + L"=" + (Shared ? L"1" : L"0")}) {
        Block.insert(Block.end(), V.begin(), V.end());
        Block.push_back(L'\0');
    }
    // The second null in a row ends the block.
    Block.push_back(L'\0');
    return Block;
}

void UseSuiteRegistryKey()
{
    wchar_t Key[256];
    const DWORD N = GetEnvironmentVariableW(kSuiteRegistryVariable, Key, 256);
    // N is the length when the value fits and the size needed when it does not, so 256 or more
    // means that Key holds nothing usable.
    if (N == 0 || N >= 256)
        return;
    HKEY Private;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, Key, 0, KEY_ALL_ACCESS, &Private) != ERROR_SUCCESS)
        return;
    // Keys opened under HKEY_CURRENT_USER before this still lead to the user's own, so the call
    // belongs ahead of the first use of the registry.
    RegOverridePredefKey(HKEY_CURRENT_USER, Private);
    RegCloseKey(Private);
}

bool SuiteScriptText(AnsiString& Text)
{
    // Room for the longest value a variable can have, since the path may be in its long form.
    wchar_t File[32768];
    const DWORD N = GetEnvironmentVariableW(kSuiteScriptVariable, File, 32768);
    if (N == 0 || N >= 32768)
        return false;
    AnsiString Reason;
    return ReadFileWide(File, Text, Reason);
}
