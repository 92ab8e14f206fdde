// ScriptFile: a script's file read, by the one reader and with the one set of
// messages whichever side reads it (a lone replay, a suite's scripts, the
// export), the export command, the rows on the process's streams, and the
// comments that ask for pictures. Portable.
#pragma once

#include "CommandSet.h"
#include "ReplayOptions.h"

#include <cstdio>
#include <functional>
#include <vector>

using TRowSink = std::function<void(const AnsiString&)>;

// The one reader of a script's text: Read fills the buffer it is given and
// answers how many bytes it put there, 0 at the end, -1 on an error. False with
// the reason when it fails or the text is larger than kMaxScriptBytes (ScriptLine.h),
// read one byte past that at most.
using TByteReader = std::function<long long(char*, size_t)>;
bool ReadScriptText(const TByteReader& Read, AnsiString& Text, AnsiString& Reason);
AnsiString ScriptTooBigReason();
extern const char kFolderNotScript[];

// Whether FileName's last part is a device's name on Windows (CON, PRN, AUX,
// NUL, COM1 to COM9, LPT1 to LPT9, with any extension, in any case): such a
// name opens the device, never the file; true with the reason to give.
bool IsDeviceName(const AnsiString& FileName, AnsiString& Reason);

// "replay: cannot read NAME: REASON", NAME as rows show it.
AnsiString CannotReadRow(const AnsiString& Shown, const AnsiString& Reason);

// The lines of Text; false after writing the rows of its script error to Errors.
bool ParseScriptText(const AnsiString& Text, std::vector<TScriptLine>& Lines, const TRowSink& Errors);

// The whole file, byte for byte. False with a reason when it cannot be read, is a
// folder, or holds more than kMaxScriptBytes (ScriptLine.h): a regular file by its
// size before anything is read, a device or a pipe (an endless stream of zero
// bytes) after one byte more than that. A pipe or a device that gives nothing
// more for Seconds, and does not end, is given up (TimedRead.h).
bool ReadScriptFile(const AnsiString& FileName, AnsiString& Text, AnsiString& Reason,
                    int Seconds = kDefaultTimeoutSeconds);

// Reads and checks a script file. False after writing to Errors one row naming the
// file for an unreadable one ("replay: cannot read FILE: REASON"), or one row per
// bad line ("script error: line N: REASON: TEXT").
bool LoadScript(const AnsiString& FileName, std::vector<TScriptLine>& Lines, const TRowSink& Errors,
                int Seconds = kDefaultTimeoutSeconds);

// Rows and text on the process's streams, through the C runtime and flushed at
// once, so that they keep their place among the IDE's own output.
void WriteStd(std::FILE* Stream, const AnsiString& Text);
void StdoutRow(const AnsiString& Row);
void StderrRow(const AnsiString& Row);
// Whether a write to standard output has failed (a full disk, /dev/full, a
// closed pipe) since the process started: its rows are lost, which a run must
// not answer with a pass. True with the reason.
bool StdoutLost(AnsiString& Reason);

// --export-cpp FILE: the exported body to Out, in one piece; 0, or 2 when the file
// cannot be read or has bad lines (reported to Errors, nothing to Out).
int ExportCppCommand(const AnsiString& FileName, const TRowSink& Out, const TRowSink& Errors);

// A comment of the form "// screenshot NAME" or "// screenshot NAME PATH" (blanks
// between the words, any number) asks the IDE, when it runs with --screenshots DIR,
// for a picture: DIR/NAME.bmp of the whole screen, or of the window of the control
// at PATH. To every other replay it is the comment it reads as, so a script that
// takes pictures keeps the recorded format. Comment is TScriptLine::Path of a
// comment line (the text after "//"). False when it is no such request; true
// otherwise, with Name and Path (empty for the whole screen) set, or with Error set
// when NAME is not 1 to 64 letters, digits, '-' and '_' (a file name anywhere).
bool ParseScreenshotComment(const AnsiString& Comment, AnsiString& Name, AnsiString& Path,
                            AnsiString& Error);
