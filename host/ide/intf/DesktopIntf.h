// The IDE's desktop as packages use it: the place and size a tool window of theirs
// was left in, kept for this Windows user under a registry key the package names
// (a subkey of its own key under HKEY_CURRENT_USER), so that the window opens there
// again. Nothing is read or written in an unattended run (UnattendedRun,
// CommandLineIntf.h), so that such a run, a replay, is the same on every machine.
#pragma once

#include "System.h"

#include <windows.h>

// The place and size stored under Key; false when none is (or in an unattended run).
bool ReadWindowPlace(const AnsiString& Key, RECT& Place);
// Stores it; a write that fails is let go. Nothing in an unattended run.
void WriteWindowPlace(const AnsiString& Key, const RECT& Place);
