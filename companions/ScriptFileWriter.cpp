/*
 * Joins the lines in memory, writes them to a .saving file beside the target, copies the old file
 * to .bak when asked, and only then moves the new one over the target. Once the temporary is open,
 * each failure deletes it and fills Reason.
 */
#include "ScriptFileWriter.h"

#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

AnsiString SystemReason(DWORD Error)
{
    char Text[256] = "";
    const DWORD N = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, Error, 0,
                                   Text, sizeof Text, nullptr);
    AnsiString Reason(Text, N);
    // System messages usually end in a full stop and a line break; Reason carries neither.
    while (!Reason.empty() && (Reason.back() == '\n' || Reason.back() == '\r' || Reason.back() == '.'))
        Reason.pop_back();
    return Reason.empty() ? "error " + IntToStr(static_cast<int>(Error)) : Reason;
}

} // namespace

const char* LineEndOf(const AnsiString& Text)
{
    const size_t End = Text.find('\n');
    // End == 0 is tested first, as Text[End - 1] would then lie outside the text.
    return End != AnsiString::npos && (End == 0 || Text[End - 1] != '\r') ? "\n" : "\r\n";
}

bool WriteScriptFile(const AnsiString& FileName, const std::vector<AnsiString>& Lines, const char* LineEnd,
                     bool KeepLastVersion, AnsiString& Reason)
{
    AnsiString Text;
    for (const AnsiString& L : Lines)
        Text += L + LineEnd;
    const AnsiString Temporary = FileName + ".saving";
    // Binary mode, or the runtime would write "\r\n" as "\r\r\n".
    std::FILE* Out = std::fopen(Temporary.c_str(), "wb");
    if (!Out) {
        Reason = "cannot write " + FileName + ": " + std::strerror(errno);
        return false;
    }
    const bool Whole = std::fwrite(Text.data(), 1, Text.size(), Out) == Text.size();
    // Kept now, since fclose may change errno.
    const int Error = errno;
    // fclose flushes what is still buffered, so a full disk may show only here.
    if (std::fclose(Out) != 0 || !Whole) {
        std::remove(Temporary.c_str());
        Reason = "cannot write all of " + FileName + ": " + std::strerror(Whole ? errno : Error);
        return false;
    }
    const bool Exists = GetFileAttributesA(FileName.c_str()) != INVALID_FILE_ATTRIBUTES;
    if (KeepLastVersion && Exists && !CopyFileA(FileName.c_str(), (FileName + ".bak").c_str(), FALSE)) {
        // Made before DeleteFileA, which may replace the last error.
        Reason = "cannot keep its last version as " + FileName + ".bak: " + SystemReason(GetLastError());
        DeleteFileA(Temporary.c_str());
        return false;
    }
    if (!MoveFileExA(Temporary.c_str(), FileName.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        Reason = "cannot put it in place of " + FileName + ": " + SystemReason(GetLastError());
        DeleteFileA(Temporary.c_str());
        return false;
    }
    return true;
}
