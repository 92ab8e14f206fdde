/*
 * Turns a script's file name into parsed lines, and failures into rows. LoadScript gets the bytes
 * from ReadScriptFile, which refuses bad names, folders and oversized regular files before opening
 * anything, then feeds ReadScriptText, where the limit is held against the bytes that really
 * arrive; ParseScriptText makes the lines. Until a row is written, a failure travels as false with
 * a Reason. The stream writers at the end share one remembered standard output error, which
 * StdoutLost reports.
 */
#include "ScriptFile.h"

#include "ReplayRunner.h"
#include "ScriptExport.h"

#ifdef _WIN32
#include "TimedRead.h"
#endif

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

AnsiString ScriptTooBigReason()
{
    return "it is larger than " + IntToStr(static_cast<int64_t>(kMaxScriptBytes)) +
           " bytes, too big to be a script";
}

const char kFolderNotScript[] = "it is a folder, not a script file";

bool ReadScriptText(const TByteReader& Read, AnsiString& Text, AnsiString& Reason)
{
    // A device or a pipe has no size to check first: read one byte past the
    // limit at most, so that an endless stream ends here too.
    Text.clear();
    std::vector<char> Buffer(65536);
    for (;;) {
        // Text holds at most kMaxScriptBytes here, so Room is at least 1 and an answer of 0 can
        // only mean the end.
        const size_t Room = kMaxScriptBytes + 1 - Text.size();
        const long long N = Read(Buffer.data(), std::min(Buffer.size(), Room));
        // Text keeps what came before the error, so callers must go by the result.
        if (N < 0) {
            Reason = "read error";
            return false;
        }
        if (N == 0)
            return true;
        Text.append(Buffer.data(), static_cast<size_t>(N));
        // A text of exactly kMaxScriptBytes passes; the one byte beyond it is what fails.
        if (Text.size() > kMaxScriptBytes) {
            Text.clear();
            Text.shrink_to_fit();
            Reason = ScriptTooBigReason();
            return false;
        }
    }
}

bool IsDeviceName(const AnsiString& FileName, AnsiString& Reason)
{
    // The colon counts too, so that "C:nul.txt" is cut to "nul.txt", then to "nul" at the first
    // dot, and matches as "NUL".
    const size_t Slash = FileName.find_last_of("/\\:");
    AnsiString Base = FileName.substr(Slash == AnsiString::npos ? 0 : Slash + 1);
    Base = Base.substr(0, Base.find('.'));
    // "NUL .txt" leaves "NUL " here, which still names the device.
    while (!Base.empty() && Base.back() == ' ')
        Base.pop_back();
    AnsiString Upper;
    for (char C : Base)
        Upper += (C >= 'a' && C <= 'z') ? static_cast<char>(C - 'a' + 'A') : C;
    bool Device = Upper == "CON" || Upper == "PRN" || Upper == "AUX" || Upper == "NUL";
    // COM10 is too long to match and COM0 fails the digit test, so both stay ordinary names.
    if (Upper.size() == 4 && (Upper.compare(0, 3, "COM") == 0 || Upper.compare(0, 3, "LPT") == 0))
        Device = Upper[3] >= '1' && Upper[3] <= '9';
    if (Device)
        Reason = Upper + " is the name of a device on Windows, not of a file: the script needs another name";
    return Device;
}

AnsiString CannotReadRow(const AnsiString& Shown, const AnsiString& Reason)
{
    return ReplayRow("cannot read " + Shown + ": " + Reason);
}

bool ParseScriptText(const AnsiString& Text, std::vector<TScriptLine>& Lines, const TRowSink& Errors)
{
    try {
        // Lines is assigned after the whole text has parsed, so a script error leaves the caller's
        // lines as they were.
        Lines = ParseCompanionScript(Text);
    } catch (const EScriptError& E) {
        ReportScriptError(E, Errors);
        return false;
    }
    return true;
}

bool ReadScriptFile(const AnsiString& FileName, AnsiString& Text, AnsiString& Reason, int Seconds)
{
    // A NUL in the name would cut it short: refuse it rather than open another file.
    if (FileName.empty() || FileName.find('\0') != AnsiString::npos) {
        Reason = "no such file";
        return false;
    }
#ifdef _WIN32
    if (IsDeviceName(FileName, Reason))
        return false;
#endif
    // Opening a folder fails with "Permission denied", which sends a person to
    // the wrong place.
    struct stat Status;
    // A failed stat decides nothing: the open below gives the reason if the file cannot be
    // reached.
    if (stat(FileName.c_str(), &Status) == 0) {
        if ((Status.st_mode & S_IFMT) == S_IFDIR) {
            Reason = kFolderNotScript;
            return false;
        }
        if ((Status.st_mode & S_IFMT) == S_IFREG && static_cast<uint64_t>(Status.st_size) > kMaxScriptBytes) {
            Reason = ScriptTooBigReason();
            return false;
        }
    }
#ifdef _WIN32
    // A pipe whose writer never writes must not outlive the --timeout.
    HANDLE H = CreateFileA(FileName.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           0, nullptr);
    if (H == INVALID_HANDLE_VALUE) {
        // Taken before any other call can change it. A sharing violation, a file another process
        // holds open, is given as a refused permission.
        const DWORD E = GetLastError();
        Reason = E == ERROR_FILE_NOT_FOUND || E == ERROR_PATH_NOT_FOUND       ? "No such file or directory"
                 : E == ERROR_ACCESS_DENIED || E == ERROR_SHARING_VIOLATION ? "Permission denied"
                 : E == ERROR_FILENAME_EXCED_RANGE                          ? "its name is too long"
                                                                            : "cannot open it (error " +
                                                                                  IntToStr(static_cast<int>(E)) + ")";
        return false;
    }
    AnsiString Whole;
    const bool Read = ReadWithin(H, kMaxScriptBytes, ReadMilliseconds(Seconds), Whole, Reason);
    CloseHandle(H);
    if (!Read)
        return false;
    size_t At = 0;
    // The bytes are in memory by now; At moves through them until N is 0, which ReadScriptText
    // takes as the end.
    return ReadScriptText(
        [&Whole, &At](char* Buffer, size_t Size) -> long long {
            const size_t N = std::min(Size, Whole.size() - At);
            std::memcpy(Buffer, Whole.data() + At, N);
            At += N;
            return static_cast<long long>(N);
        },
        Text, Reason);
#else
    (void)Seconds;
    std::FILE* F = std::fopen(FileName.c_str(), "rb");
    if (!F) {
        Reason = std::strerror(errno);
        return false;
    }
    const bool Ok = ReadScriptText(
        [F](char* Buffer, size_t Size) -> long long {
            const size_t N = std::fread(Buffer, 1, Size, F);
            // fread gives 0 both at the end and on an error, and ferror tells them apart. Bytes
            // read before an error are handed over first.
            return N == 0 && std::ferror(F) ? -1 : static_cast<long long>(N);
        },
        Text, Reason);
    std::fclose(F);
    return Ok;
#endif
}

bool LoadScript(const AnsiString& FileName, std::vector<TScriptLine>& Lines, const TRowSink& Errors, int Seconds)
{
    AnsiString Text, Reason;
    if (!ReadScriptFile(FileName, Text, Reason, Seconds)) {
        Errors(CannotReadRow(EscapeControls(FileName), Reason));
        return false;
    }
    return ParseScriptText(Text, Lines, Errors);
}

int ExportCppCommand(const AnsiString& FileName, const TRowSink& Out, const TRowSink& Errors)
{
    std::vector<TScriptLine> Lines;
    if (!LoadScript(FileName, Lines, Errors))
        return rcScriptError;
    Out(ExportCpp(Lines));
    return rcOk;
}

namespace {

bool IsBlank(char C)
{
    return C == ' ' || C == '\t';
}

size_t SkipBlanks(const AnsiString& S, size_t Pos)
{
    // Stops at S.size() at the latest, where substr and compare are still allowed and see an empty
    // text.
    while (Pos < S.size() && IsBlank(S[Pos]))
        ++Pos;
    return Pos;
}

bool IsNameChar(char C)
{
    return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9') || C == '-' ||
           C == '_';
}

} // namespace

// True also when the name is bad, so callers must look at Error before using Name. For "
// screenshot main Form1.Edit1" Name is "main" and Path "Form1.Edit1".
bool ParseScreenshotComment(const AnsiString& Comment, AnsiString& Name, AnsiString& Path,
                            AnsiString& Error)
{
    static const char kWord[] = "screenshot";
    const size_t WordLength = sizeof kWord - 1;
    size_t Pos = SkipBlanks(Comment, 0);
    if (Comment.compare(Pos, WordLength, kWord) != 0)
        return false;
    Pos += WordLength;
    // "// screenshots of the IDE follow" is prose, not a request.
    if (Pos < Comment.size() && !IsBlank(Comment[Pos]))
        return false;
    Pos = SkipBlanks(Comment, Pos);
    size_t End = Pos;
    while (End < Comment.size() && !IsBlank(Comment[End]))
        ++End;
    Name = Comment.substr(Pos, End - Pos);
    Path = Comment.substr(SkipBlanks(Comment, End));
    Error.clear();
    bool Plain = !Name.empty() && Name.size() <= 64;
    for (char C : Name)
        Plain = Plain && IsNameChar(C);
    if (!Plain)
        Error = "the picture's name must be 1 to 64 letters, digits, '-' and '_', not '" + Name + "'";
    return true;
}

namespace {

int& StdoutError()
{
    static int Error = 0;
    return Error;
}

} // namespace

void WriteStd(std::FILE* Stream, const AnsiString& Text)
{
    // Cleared so that an old error is not taken for this write's; if the runtime sets none, ENOSPC
    // stands in, since 0 would read as no loss.
    errno = 0;
    const bool Written = std::fwrite(Text.data(), 1, Text.size(), Stream) == Text.size();
    // The flush comes first in the condition so that it runs even after a short write. The first
    // error is kept, and failures on other streams are dropped.
    if ((std::fflush(Stream) != 0 || !Written) && Stream == stdout && StdoutError() == 0)
        StdoutError() = errno ? errno : ENOSPC;
}

bool StdoutLost(AnsiString& Reason)
{
    if (StdoutError() == 0)
        return false;
    Reason = std::strerror(StdoutError());
    return true;
}

void StdoutRow(const AnsiString& Row)
{
    WriteStd(stdout, Row + "\n");
}

void StderrRow(const AnsiString& Row)
{
    WriteStd(stderr, Row + "\n");
}
