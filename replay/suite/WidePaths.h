// WidePaths: the suite's names and files. The suite reads its arguments and
// folders as wide text and the file system through full "\\?\" paths, so long
// paths and names of any script work here; names in rows and messages are shown
// as given, their control characters escaped as the rows escape them and
// characters the ANSI code page lacks as \uXXXX. File errors are said in words.
#pragma once

#include "System.h"

#include <windows.h>

#include <string>

std::wstring Widened(const AnsiString& S);
AnsiString InCodePage(const std::wstring& W, UINT CodePage);
AnsiString Utf8(const std::wstring& W);
AnsiString AnsiToUtf8(const AnsiString& S);
AnsiString Utf8ToAnsi(const AnsiString& U);
// W in the ANSI code page exactly, or false when the code page cannot hold it
// (no best-fit letters: "αlpha" must not become another file's "alpha").
bool ExactlyInAnsi(const std::wstring& W, AnsiString& A);
// A name for rows and messages (above).
AnsiString Shown(const std::wstring& W);

bool IsSeparator(wchar_t C);
// The full path in the "\\?\" form, which the wide file functions take beyond
// MAX_PATH characters.
std::wstring LongForm(const std::wstring& Path);
std::wstring FullPathOf(const std::wstring& Path);
std::wstring WorkingFolder();
// Path relative to Folder when it lies in it (compared as full paths), else Path.
std::wstring Relative(const std::wstring& Path, const std::wstring& Folder);
// '\' as '/'.
std::wstring Slashed(std::wstring P);
// The folder that holds File, as a full ANSI path (for attachments' paths).
AnsiString FolderOfFile(const std::wstring& File);

// Why a file function failed, in words ("No space left on device").
AnsiString Why(DWORD Error);
DWORD Attributes(const std::wstring& Path, DWORD& Error);
bool IsFolder(const std::wstring& Path);
// The file's identity (its volume and index), whatever links lead to it; false
// when there is no such file.
bool Identity(const std::wstring& Path, unsigned long long& Id);

// Text as the whole of FileName, or nothing: it is written to a temporary file
// beside it, every write checked, and renamed over FileName only once whole, so
// a reader never sees it cut short and a failed write (a full disk) keeps the
// file that was there. False with the reason.
bool WriteFileWhole(const std::wstring& FileName, const AnsiString& Text, AnsiString& Reason);
// Whether a file could be written at FileName now (made and removed again, so
// that nothing that was there is touched); false with the reason.
bool CanWriteFile(const std::wstring& FileName, AnsiString& Reason);
// The whole file; false with the reason. A pipe that gives nothing more for
// Milliseconds, and does not end, is given up (TimedRead.h).
bool ReadFileWide(const std::wstring& FileName, AnsiString& Text, AnsiString& Reason,
                  DWORD Milliseconds = INFINITE);
// Removes Folder and everything in it; a link is removed, not followed.
void RemoveTree(const std::wstring& Folder);
