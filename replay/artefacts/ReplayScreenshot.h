// Pictures for the tour (scripts/run-ide.sh): what the screen shows at the moment a
// replay reaches a "// screenshot NAME [PATH]" comment (ScriptFile.h), saved as
// a 24-bit .bmp file. Taken from inside the IDE, between two script lines, so each
// picture shows exactly the state the lines above it left, with no timing guessed
// from outside.
#pragma once

#include "System.h"

#include <windows.h>

// Paints whatever is waiting to be painted in this thread's windows, lets the
// display catch up, and writes Folder\Name.bmp: the whole screen when Window is
// null, otherwise the part of the screen that Window covers, frame included, after
// raising its top-level window above the others (without activating it). False with
// Error set when the window is not on the screen or the file cannot be written.
bool SaveScreenshot(const AnsiString& Folder, const AnsiString& Name, HWND Window, AnsiString& Error);
