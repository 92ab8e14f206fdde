/*
 * Reads script files within a size limit, parses or exports them, and takes apart the option
 * values and comments that steer a replay. ExportCppCommand goes through LoadScript, which goes
 * through ReadScriptFile, and each stops at the first failure, so nothing reaches Out unless the
 * whole script parsed. Errors travel as a reason text or as rows to a sink that the caller passes
 * in. The remaining functions work on their arguments alone, apart from the row writers, which use
 * the process's streams.
 */
#include "ReplayCommand.h"

#include "ReplayRunner.h"
#include "ScriptExport.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

bool ParseTimeoutSeconds(const AnsiString& Text, int& Seconds)
{
    // Seven digits are as many as kMaxTimeoutSeconds has, and 9999999 still fits an int, so the
    // sum below cannot overflow. Seconds is set on success only.
    if (Text.empty() || Text.size() > 7)
        return false;
    int V = 0;
    for (char C : Text) {
        if (C < '0' || C > '9')
            return false;
        V = V * 10 + (C - '0');
    }
    if (V < 1 || V > kMaxTimeoutSeconds)
        return false;
    Seconds = V;
    return true;
}

namespace {

AnsiString TooBig()
{
    return "it is larger than " + IntToStr(static_cast<int64_t>(kMaxScriptBytes)) +
           " bytes, too big to be a script";
}

} // namespace

bool ReadScriptFile(const AnsiString& FileName, AnsiString& Text, AnsiString& Reason)
{
    // A NUL in the name would cut it short: refuse it rather than open another file.
    if (FileName.empty() || FileName.find('\0') != AnsiString::npos) {
        Reason = "no such file";
        return false;
    }
    // Opening a folder fails with "Permission denied", which sends a person to
    // the wrong place.
    struct stat Status;
    // A failing stat is no verdict: fopen then fails for its own reason, and its errno makes the
    // message.
    if (stat(FileName.c_str(), &Status) == 0) {
        if ((Status.st_mode & S_IFMT) == S_IFDIR) {
            Reason = "it is a folder, not a script file";
            return false;
        }
        if ((Status.st_mode & S_IFMT) == S_IFREG && static_cast<uint64_t>(Status.st_size) > kMaxScriptBytes) {
            Reason = TooBig();
            return false;
        }
    }
    std::FILE* F = std::fopen(FileName.c_str(), "rb");
    if (!F) {
        Reason = std::strerror(errno);
        return false;
    }
    // A device or a pipe has no size to check first: read one byte past the
    // limit at most, so that an endless stream ends here too.
    Text.clear();
    std::vector<char> Buffer(65536);
    bool Failed = false, Big = false;
    for (;;) {
        // Room is at least 1, since the loop ends as soon as Text passes the limit. So a read of 0
        // bytes means the end or an error, not a request for nothing.
        const size_t Room = kMaxScriptBytes + 1 - Text.size();
        const size_t N = std::fread(Buffer.data(), 1, std::min(Buffer.size(), Room), F);
        if (N == 0)
            break;
        Text.append(Buffer.data(), N);
        if (Text.size() > kMaxScriptBytes) {
            Big = true;
            break;
        }
    }
    // Asked before fclose, after which the stream may not be used.
    Failed = std::ferror(F) != 0;
    std::fclose(F);
    if (Big) {
        Text.clear();
        Text.shrink_to_fit();
        Reason = TooBig();
        return false;
    }
    // Text keeps the bytes read before the error, so a caller must go by the result and not by
    // Text.
    if (Failed) {
        Reason = "read error";
        return false;
    }
    return true;
}

bool LoadScript(const AnsiString& FileName, std::vector<TScriptLine>& Lines, const TRowSink& Errors)
{
    AnsiString Text, Reason;
    if (!ReadScriptFile(FileName, Text, Reason)) {
        Errors("replay: cannot read " + FileName + ": " + Reason);
        return false;
    }
    // Lines is assigned once the parse has returned, so a script with errors leaves the caller's
    // list as it was.
    try {
        Lines = ParseCompanionScript(Text);
    } catch (const EScriptError& E) {
        ReportScriptError(E, Errors);
        return false;
    }
    return true;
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
    // "screenshot main  Form1->Edit1" gives Name "main" and Path "Form1->Edit1". Path is the whole
    // rest of the comment, later blanks included; with nothing after the name it is empty.
    Name = Comment.substr(Pos, End - Pos);
    Path = Comment.substr(SkipBlanks(Comment, End));
    Error.clear();
    bool Plain = !Name.empty() && Name.size() <= 64;
    for (char C : Name)
        Plain = Plain && IsNameChar(C);
    // A bad name still returns true: the comment is a request, and a caller has to look at Error
    // before using Name.
    if (!Plain)
        Error = "the picture's name must be 1 to 64 letters, digits, '-' and '_', not '" + Name + "'";
    return true;
}

void WriteStd(std::FILE* Stream, const AnsiString& Text)
{
    std::fwrite(Text.data(), 1, Text.size(), Stream);
    std::fflush(Stream);
}

void StdoutRow(const AnsiString& Row)
{
    WriteStd(stdout, Row + "\n");
}

void StderrRow(const AnsiString& Row)
{
    WriteStd(stderr, Row + "\n");
}

bool ParseTraceOption(const AnsiString& Value, bool& EveryLine, AnsiString& Folder)
{
    EveryLine = false;
    Folder.clear();
    for (const char* Mode : {"failures", "all"}) {
        const AnsiString M = Mode;
        // The colon is part of the comparison, so "all:out" is a mode with the folder "out", while
        // "allout" falls through and is a folder itself.
        if (Value == M || Value.compare(0, M.size() + 1, M + ":") == 0) {
            EveryLine = M == "all";
            if (Value.size() == M.size())
                return true;
            Folder = Value.substr(M.size() + 1);
            return !Folder.empty();
        }
    }
    Folder = Value;
    return !Folder.empty();
}

AnsiString ArtefactFolderFor(const AnsiString& ReportFolder, const AnsiString& JUnitFile,
                             const AnsiString& TraceFolder)
{
    if (!ReportFolder.empty())
        return ReportFolder;
    if (!JUnitFile.empty()) {
        const size_t Slash = JUnitFile.find_last_of("/\\");
        const size_t Dot = JUnitFile.rfind('.');
        // A dot counts as an extension only inside the last part of the path and not as its first
        // character. "out.d/suite" has its dot before the slash and becomes
        // "out.d/suite.artefacts"; "build/.xml" (slash at 5, dot at 6) becomes
        // "build/.xml.artefacts". The suffix keeps the folder's name apart from the report file's
        // own.
        const bool Extension = Dot != AnsiString::npos && (Slash == AnsiString::npos || Dot > Slash + 1);
        return Extension ? JUnitFile.substr(0, Dot) : JUnitFile + ".artefacts";
    }
    return TraceFolder;
}
