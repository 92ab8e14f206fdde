// nav_unload_probe.dll: the deferred call window in a module of its own, which
// the test loads and unloads while a call is pending.
#pragma once

#include <windows.h>

extern "C" {
// Posts a deferred call of the probe's module that calls Ran when it runs.
typedef BOOL (*TProbePost)(void (*Ran)());
typedef HWND (*TProbePendingWindow)();
}
