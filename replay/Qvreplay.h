// Qvreplay: the package entry of qvreplay.bpl. The IDE loads it like any other
// package (after quorvel.bpl, which it requires) and calls Register, which adds
// Tools|Replay Script... (the replay window, ReplayForm.h) through the IDE's
// main-menu interface (MenuIntf.h), and registers every row of the options
// table (ReplayOptions.h) at its command-line registration point
// (CommandLineIntf.h):
//   --replay FILE         replay the script once the IDE is up and exit with the
//                         replay's code (takes over the run); given several
//                         times, or a folder: a suite (SuiteRun.h)
//   --timeout SECONDS     how long that replay may take
//   --wait SECONDS        each line's budget for settling and its target (Settle.h)
//   --screenshots DIR     where the pictures its comments ask for go
//   --junit FILE          the suite's JUnit XML report (JUnitReport.h)
//   --report DIR          the run's page, DIR/index.html (HtmlReport.h)
//   --trace WHAT          which lines keep failure artefacts, and where
//   --workers N           scripts of a suite at a time
//   --shard I/N           run only the I-th of N parts of the suite (ShardSplit.h),
//                         or env/N: I from the engine's environment (ShardPlan.h)
//   --durations FILE      split the shards by an earlier run's times (ShardPlan.h)
//   --retries N           run a failed script again, up to N times (SuiteRun.h)
//   --repeat-each N       run every script N times
//   --fail-on-flaky       a flaky script fails the run
//   --last-failed         run only what failed in the last run
//   --tag TAG             run only the scripts with a tag (ScriptSelection.h)
//   --exclude-tag TAG     leave out the scripts with a tag
//   --grep PATTERN        run only the scripts whose names match
//   --queue DIR           run the scripts taken first from a shared queue (SuiteQueue.h)
//   --max-failures K      start no more scripts once K have failed
//   --merge-junit FILE    run nothing: merge the shards' reports (SuiteRun.h)
//   --export-cpp FILE     print the script as C++ and exit (takes over the run)
#pragma once

namespace Qvreplay {
void Register();
}
