// Qvreplay: the package entry of qvreplay.bpl. The IDE loads it like any other
// package (after quorvel.bpl, which it requires) and calls Register, which adds,
// through the IDE's main-menu interface (MenuIntf.h) and its command-line
// registration point (CommandLineIntf.h):
//   Tools|Replay Script...        the replay window (ReplayForm.h)
//   --replay FILE                 replay the script once the IDE is up and exit with
//                                 the replay's code (takes over the run); given
//                                 several times, or a folder: a suite (SuiteSession.h)
//   --timeout SECONDS             how long that replay may take
//   --screenshots DIR             where the pictures of "// screenshot" go
//   --junit FILE, --report DIR    the JUnit report and the HTML page of the run
//   --trace WHAT                  which lines keep pictures, and where
//   --workers N, --max-failures K, --shard I/N
//                                 how a suite runs: side by side, stopped early, a part
//   --merge-junit FILE            run nothing: merge the shards' JUnit reports
//   --export-cpp FILE             print the script as C++ and exit (takes over the run)
// Every option but --replay and --export-cpp goes with --replay. Register holds
// each option's one definition, its help text included, which --help prints.
#pragma once

namespace Qvreplay {
void Register();
}
