// What the inspector remembers for this Windows user, under the tool's registry key
// HKEY_CURRENT_USER "Software\Tamsel\Quorvel", in its subkey "Inspector": the
// window's place and size (kept through the IDE's desktop, DesktopIntf.h), and
// whether script windows are moved beside the dialog they would cover
// (DialogMover.h). None of it is read or written in an unattended run
// (UnattendedRun, a replay), so suites and pictures never depend on it; a value
// that cannot be read counts as none, a write that fails is let go.
#pragma once

#include <windows.h>

// The key under which the inspector's place is kept.
constexpr const char* kInspectorKey = "Software\\Tamsel\\Quorvel\\Inspector";

// On with the inspector's package loaded, unless the person turned it off; off in
// an unattended run.
bool ReadMoveScriptWindows();
void WriteMoveScriptWindows(bool On);
