/*
 * Turns the paths given to a suite into an ordered list of scripts, and reads and parses one
 * script at a time. ExpandScripts fills TScript entries with the path to open and the names for
 * rows and reports; ReadScript takes one such entry and gives its text and lines, which
 * HasCommandLines then checks for anything to run. SuiteArguments settles the wide paths in the
 * options, and IsLoneScript judges options that are already filled.
 */
#include "SuiteScripts.h"

#include "ChildIde.h"
#include "SuiteRun.h"
#include "TimedRead.h"
#include "WidePaths.h"

#include <algorithm>

bool EndsWithTxt(const std::wstring& Name)
{
    // The size test keeps the pointer inside the string and refuses a bare extension: ".txt" has 4
    // characters and fails, "a.TXT" has 5 and passes, as case is ignored.
    return Name.size() > 4 && _wcsicmp(Name.c_str() + Name.size() - 4, L".txt") == 0;
}

bool ExpandScripts(const std::vector<std::wstring>& Given, std::vector<TScript>& Scripts, AnsiString& Error)
{
    const std::wstring Here = WorkingFolder();
    for (const std::wstring& G : Given) {
        // What is not a folder, a file that does not exist included, becomes a script as it
        // stands; the failure to open it shows in ReadScript.
        if (!IsFolder(G)) {
            TScript S;
            S.Path = G;
            S.Shown = Shown(G);
            // A path of the workspace would put the workspace into each test's identity.
            const std::wstring Name = Slashed(Relative(G, Here));
            // With the working folder C:\w, C:\w\a\b.txt gets the test name "a/b.txt" and the
            // class "a"; C:\w\b.txt has no slash left and gets the class ".".
            const size_t Cut = Name.find_last_of(L'/');
            S.TestName = Utf8(Name);
            S.ClassName = Cut == std::wstring::npos ? AnsiString(".") : Utf8(Name.substr(0, Cut));
            Scripts.push_back(S);
            continue;
        }
        // A folder's scripts are named with '/', as files given are, unless the
        // folder was given with '\\' alone.
        const bool Slash = G.find(L'\\') == std::wstring::npos || G.find(L'/') != std::wstring::npos;
        // "s//" is cut to "s" and gives the prefix "s/", while a lone "/" keeps its one character
        // and is its own prefix.
        std::wstring Base = G;
        while (Base.size() > 1 && IsSeparator(Base.back()))
            Base.pop_back();
        const std::wstring Prefix = IsSeparator(Base.back()) ? Base : Base + (Slash ? L"/" : L"\\");
        std::vector<std::wstring> Names, Subfolders;
        WIN32_FIND_DATAW Found;
        // "s/", "s\\" and "s//" (as tab completion writes a folder) are "s".
        std::wstring Pattern = LongForm(G);
        // The system does not tidy a path in the "\\?\" form, so separators at the end go before
        // "\*" is added.
        while (!Pattern.empty() && IsSeparator(Pattern.back()))
            Pattern.pop_back();
        HANDLE Find = FindFirstFileW((Pattern + L"\\*").c_str(), &Found);
        if (Find != INVALID_HANDLE_VALUE) {
            do {
                const std::wstring Name = Found.cFileName;
                if (Name == L"." || Name == L"..")
                    continue;
                const bool Folder = (Found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
                // A link that leads nowhere, or round in a loop, is a script that
                // does not read, as it is when named alone: never dropped.
                if (EndsWithTxt(Name) && (!Folder || !IsFolder(Prefix + Name)))
                    Names.push_back(Name);
                else if (Folder)
                    Subfolders.push_back(Name);
            } while (FindNextFileW(Find, &Found));
            FindClose(Find);
        }
        // The order of a directory listing depends on the file system; sorting makes the rows the
        // same on each run. A subfolder is told of but stops nothing.
        std::sort(Subfolders.begin(), Subfolders.end());
        for (const std::wstring& Sub : Subfolders)
            StderrRow("replay: " + Shown(Prefix + Sub) + " is a subfolder of " + Shown(G) +
                      ": its scripts are not part of the suite (give it with --replay to run them)");
        // One folder without scripts fails the whole call, and Scripts may by then hold the
        // entries of earlier paths.
        if (Names.empty()) {
            Error = "replay: no scripts (files named *.txt) in the folder " + Shown(G);
            return false;
        }
        // Code units are compared, so capitals come first: "B.txt" runs ahead of "a.txt".
        std::sort(Names.begin(), Names.end());
        std::wstring Class = Slashed(G);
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

// Reads the bytes, turns them into Text, then parses Text into Lines. A failure in the first two
// steps gives one row made from Reason; the parser sends its own rows through Add.
bool ReadScript(const TScript& S, std::vector<TScriptLine>& Lines, AnsiString& Text, AnsiString& Errors, int Seconds)
{
    const std::wstring Long = LongForm(S.Path);
    AnsiString Reason;
    // Opened, a device's name would read the device.
    const bool Device = IsDeviceName(InCodePage(S.Path, CP_ACP), Reason);
    // FILE_FLAG_BACKUP_SEMANTICS lets a folder open as well, so that the attributes can name it as
    // one instead of the open failing with a vague reason.
    HANDLE H = Device ? INVALID_HANDLE_VALUE
                      : CreateFileW(Long.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    bool Ok = false;
    if (!Device && H == INVALID_HANDLE_VALUE) {
        Reason = Why(GetLastError());
    } else if (!Device) {
        BY_HANDLE_FILE_INFORMATION I;
        if (GetFileInformationByHandle(H, &I) && (I.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            Reason = kFolderNotScript;
        } else {
            AnsiString Whole;
            size_t At = 0;
            // ReadScriptText runs only once the whole file is in Whole. The lambda serves it in
            // pieces: of 100 bytes asked for in 64s it gives 64, 36, then 0.
            Ok = ReadWithin(H, kMaxScriptBytes, ReadMilliseconds(Seconds), Whole, Reason) &&
                 ReadScriptText(
                     [&Whole, &At](char* Buffer, size_t Size) -> long long {
                         const size_t N = std::min(Size, Whole.size() - At);
                         Whole.copy(Buffer, N, At);
                         At += N;
                         return static_cast<long long>(N);
                     },
                     Text, Reason);
        }
        CloseHandle(H);
    }
    const TRowSink Add = [&](const AnsiString& Row) { Errors += Row + "\n"; };
    if (!Ok) {
        Add(CannotReadRow(S.Shown, Reason));
        return false;
    }
    return ParseScriptText(Text, Lines, Add);
}

bool HasCommandLines(const std::vector<TScriptLine>& Lines)
{
    for (const TScriptLine& L : Lines)
        if (L.Command != scBlank && L.Command != scComment)
            return true;
    return false;
}

void SuiteArguments(const std::vector<AnsiString>& AnsiReplay, const AnsiString& AnsiJUnit,
                    const AnsiString& AnsiScreenshots, TSuiteOptions& Options)
{
    std::vector<std::wstring> Replay;
    std::wstring JUnit, Screenshots;
    const std::vector<std::wstring> Args = OwnArguments();
    // The last argument can have no value after it, hence the bound. Stepping over a value keeps
    // one that reads like an option from being taken for one.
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

bool IsLoneScript(const TSuiteOptions& Options)
{
    AnsiString Ansi;
    // The four characters of "\\?\" are taken off before the comparison: with MAX_PATH at 260, a
    // full path of 258 characters passes and one of 259 does not.
    return Options.Given.size() == 1 && Options.JUnitFile.empty() && !IsFolder(Options.Given[0]) &&
           ExactlyInAnsi(Options.Given[0], Ansi) &&
           // A suite hands its IDE a long path in the "\\?\" form, which that IDE opens.
           (Options.Given[0].compare(0, 4, L"\\\\?\\") == 0 || LongForm(Options.Given[0]).size() - 4 < MAX_PATH - 1);
}
