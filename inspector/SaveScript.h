// Saving a script window's Script page to a file, for the inspector's Record row
// (RecordToggle.h): the lines as they stand, each ended by CR LF, in the ANSI code
// page the window holds them in, written by the companions' one writer of script
// files (ScriptFileWriter.h), so the file replays as it is (demoide.exe --replay
// FILE, or the replay window).
#pragma once

#include "System.h"

#include <windows.h>

class TScriptForm;

// Asks for a file name with the Windows file dialog (Owner its owner window) and
// writes Window's Script page to it. False when nothing was written: Status then
// says why (the dialog cancelled, no dialog here, the file not writable); true with
// Status saying where the lines went.
bool SaveScriptAs(TScriptForm* Window, HWND Owner, AnsiString& Status);
