// ScriptExport: a checked script as C++ (--export-cpp). Portable: no <windows.h>.
#pragma once

#include "ScriptLine.h"

// The script as the body of a C++ function, braces included, that makes the same
// calls of the navigation library in the same order. `AnsiString val;` and
// `bool b` are declared at the top when the script reads into them. Comments and
// blank lines stay where they are; a comment that ends in a backslash or "??/"
// gets a "." appended, since the compiler would otherwise join the next line to
// it. " *async*" becomes a comment: a compiled program has no replay to run the
// lines that follow inside the click's modal loop, so there the click returns
// first.
AnsiString ExportCpp(const std::vector<TScriptLine>& Lines);

