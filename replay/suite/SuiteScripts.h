// SuiteScripts: finding a suite's scripts and reading each one. A script is a
// file given, or a file whose name ends in ".txt" (in any case) in a folder given,
// in the order of their names; a script is read by ScriptFile.h's one reader,
// with its messages.
#pragma once

#include "ScriptFile.h"

#include <string>
#include <vector>

struct TScript {
    std::wstring Path;        // as given, or the folder as given and the name
    AnsiString Shown;         // Path for rows and messages
    AnsiString TestName;      // UTF-8: relative to the folder it was found in
    AnsiString ClassName;     // UTF-8: that folder
};

bool EndsWithTxt(const std::wstring& Name);

// The scripts that Given names, in order; false with the row that says why not
// (a folder without scripts).
bool ExpandScripts(const std::vector<std::wstring>& Given, std::vector<TScript>& Scripts, AnsiString& Error);

// The script's text and lines; false with the rows of its error ("replay: cannot
// read ...", "script error: ..."), each ended by "\n". A pipe that gives nothing
// more for Seconds, and does not end, does not read (TimedRead.h).
bool ReadScript(const TScript& S, std::vector<TScriptLine>& Lines, AnsiString& Text, AnsiString& Errors,
                int Seconds = kDefaultTimeoutSeconds);

bool HasCommandLines(const std::vector<TScriptLine>& Lines);
