// TimedRead: the whole of a file that may never end. A pipe or a device whose
// writer neither writes nor closes it would hold a read for ever, past any
// --timeout; such a file is read on a thread of its own and given up once the
// time is out, so that the replay, the suite or the merge ends. A file on a disk
// is read as it is. Win32.
#pragma once

#include "System.h"

#include <windows.h>

#include <cstddef>

// All of H into Text, at most MaxBytes + 1 bytes (one more than a caller's bound,
// so that it can tell a file past it). False with the reason: a read error, or
// nothing more and no end within Milliseconds. H stays the caller's to close.
bool ReadWithin(HANDLE H, size_t MaxBytes, DWORD Milliseconds, AnsiString& Text, AnsiString& Reason);

// The milliseconds of Seconds of a --timeout, for ReadWithin.
DWORD ReadMilliseconds(int Seconds);
