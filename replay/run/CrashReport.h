// CrashReport: an unattended run (--replay) that crashes ends at once with a row
// saying so, never in the crash debugger that Wine (or Windows) would start and
// that holds the run's pipes past every time-out. The row goes to standard error:
//   replay: the IDE crashed: exception 0xC0000005 at 0x6A1B2C3D
// and the process ends with rcCrashed (ReplayRows.h); a suite judges it an error
// "crashed" (CaseVerdict.h), whether or not the summary came before.
#pragma once

// Installs the handler, for this process's remaining life: the package's code is
// kept mapped past its unload, since a crash at the IDE's exit comes after it.
void ReportCrashesOfThisRun();
