// Qvreplay: the package entry of qvreplay.bpl. The IDE loads it like any other
// package (after quorvel.bpl, which it requires) and calls Register, which adds
//   Tools|Replay Script...        the replay window (ReplayForm.h), and the options
//   --replay FILE                 replay the script once the IDE is up and exit with
//                                 the replay's code (takes over the run); given
//                                 several times, or a folder: a suite (SuiteSession.h)
//   --junit FILE                  with --replay: the suite's JUnit XML report
//   --timeout SECONDS             how long that replay may take
//   --screenshots DIR             with --replay: where its pictures go
//   --export-cpp FILE             print the script as C++ and exit (takes over the run)
// through the IDE's main-menu interface (MenuIntf.h) and its command-line
// registration point (CommandLineIntf.h).
#pragma once

namespace Qvreplay {
void Register();
}
