// The parts of the IDE's --replay and --export-cpp options that need no IDE:
// reading a script file, the --timeout value, the export command, and reading the
// comments that ask for pictures. Portable.
#pragma once

#include "CommandSet.h"

#include <cstdio>
#include <functional>
#include <vector>

using TRowSink = std::function<void(const AnsiString&)>;

constexpr int kDefaultTimeoutSeconds = 60;
// The most the watchdog's timer can count, in whole seconds.
constexpr int kMaxTimeoutSeconds = 2147483;

// Decimal digits only (no sign, no blanks), 1 to kMaxTimeoutSeconds.
bool ParseTimeoutSeconds(const AnsiString& Text, int& Seconds);

// The whole file, byte for byte. False with a reason when it cannot be read, is a
// folder, or holds more than kMaxScriptBytes (ScriptLine.h): a regular file by its
// size before anything is read, a device or a pipe (an endless stream of zero
// bytes) after one byte more than that.
bool ReadScriptFile(const AnsiString& FileName, AnsiString& Text, AnsiString& Reason);

// Reads and checks a script file. False after writing to Errors one row naming the
// file for an unreadable one ("replay: cannot read FILE: REASON"), or one row per
// bad line ("script error: line N: REASON: TEXT").
bool LoadScript(const AnsiString& FileName, std::vector<TScriptLine>& Lines, const TRowSink& Errors);

// Rows and text on the process's streams, through the C runtime and flushed at
// once, so that they keep their place among the IDE's own output.
void WriteStd(std::FILE* Stream, const AnsiString& Text);
void StdoutRow(const AnsiString& Row);
void StderrRow(const AnsiString& Row);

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

// --trace VALUE: "failures" (the default: artefacts of the failed and error lines),
// "all" (a picture and the target's properties before every line as well), either
// followed by ":DIR", or a folder DIR alone (failures, into DIR). False for an
// empty folder after the colon.
bool ParseTraceOption(const AnsiString& Value, bool& EveryLine, AnsiString& Folder);

// Where the failure artefacts of a run go: the --report folder, else a folder
// beside the --junit file named after it (build/suite.xml: build/suite), else the
// folder --trace names; empty: none are kept.
AnsiString ArtefactFolderFor(const AnsiString& ReportFolder, const AnsiString& JUnitFile,
                             const AnsiString& TraceFolder);
