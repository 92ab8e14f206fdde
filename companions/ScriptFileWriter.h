// Writing a script file: the one writer of the companions, for the inspector's
// Save As (a script window's Script page) and the debugger's Save (the script as
// edited). The file is written whole beside its place and then put in place, so a
// write that fails (a full disk) leaves the old file as it was; with
// KeepLastVersion the old file is kept as FILE.bak first. Lines keep the line end
// they are given: a script read with LF ends is saved with LF ends.
#pragma once

#include "System.h"

#include <vector>

// "\n" when Text's first line ends in a bare LF, else "\r\n" (the default of new files).
const char* LineEndOf(const AnsiString& Text);

// Lines, each ended by LineEnd, into FileName. False with Reason (a sentence
// without its full stop) when the file is not written whole; nothing changes then.
bool WriteScriptFile(const AnsiString& FileName, const std::vector<AnsiString>& Lines, const char* LineEnd,
                     bool KeepLastVersion, AnsiString& Reason);
