// CaseVerdict: several scripts replayed as one run, each a test case, and the
// verdict of each. Portable: SuiteRun.h runs the scripts; this judges what each
// one printed (through ReplayRows.h, which wrote it) and the run's exit code.
//
// A script that ran is judged by its rows first and its IDE's exit code second
// (ReplayRunner.h): every replay ends with its summary row, so an IDE that ended
// without one did not finish, whatever its exit code says (Wine answers 0 for a
// process ended by a signal).
//   exit code 6 (rcCrashed)        error "crashed", with the crash row, before
//                                  or after the summary
//   no summary row                 error "ended": ended before its summary
//   2                              error "script error" (unreadable, bad lines)
//   3                              error "timed out"
//   an error row or a "replay: line N raised" row
//                                  error "error": the replay stopped
//   0, summary all ok              passed
//   1, failed rows, none else      failed
//   any other code or summary      error "ended": the code and the summary
//                                  disagree
// A script that did not run is skipped (no command lines, or never started
// because the suite stopped before it) or an error (it could not be started,
// it was running when the suite was interrupted, or the report was written while
// the suite still ran: "did not finish"). In a merge, a report's case of another
// text of the script is an error "stale report", and one of a script the suite
// does not have an error "not in the suite".
//
// A script run more than once (--retries, --repeat-each) is one case of several
// attempts, each judged as above: flaky when one attempt passed and another
// failed or ended in an error; else the first attempt's verdict, and a case that
// failed on every attempt is headed by its first failure.
//
// The run's exit code is the highest of its cases' codes: 0 passed, flaky or
// skipped, 1 failed or an error (and flaky with --fail-on-flaky), 2 a script
// error, 3 a time-out; and at least 1 when no script ran at all.
#pragma once

#include "LineTimes.h"
#include "ReplayRows.h"
#include "System.h"

#include <functional>
#include <vector>

enum TCaseState {
    csRan,          // its IDE ran and ended: judged by ExitCode, Out and Err
    csSkipped,      // never started, for Reason ("no command lines")
    csNotStarted,   // could not be started: Reason says why
    csInterrupted,  // running when the suite was interrupted
    csUnfinished,   // not yet ended: the report of a suite that still runs (or was
                    // killed before it could say more) says so, as an error
    csStale,        // a merge: the report's rows are of another text of the script
    csForeign,      // a merge: a report's case of no script of the suite
};

struct TSuiteCase {
    AnsiString Name;          // the script as the run was given it (rows: "== NAME")
    // The test case's identity in the report, in UTF-8: the script's path relative
    // to the folder it was found in, and that folder.
    AnsiString TestName;
    AnsiString ClassName;
    TCaseState State = csRan;
    AnsiString Reason;        // for a case that did not run
    int ExitCode = 0;         // its IDE's
    double Seconds = 0;
    AnsiString Out;           // its rows, each ended by "\n"
    AnsiString Err;           // what it printed on standard error
    // Its failure artefacts (FailureArtefacts.h), each as a path relative to the
    // JUnit report's folder with '/' between its parts.
    std::vector<AnsiString> Attachments;
    // ScriptHash of the text the case ran, so that a merge can tell the report of
    // an older text of the script from this one's; empty when it did not read.
    AnsiString ScriptHash;
    // Its tags (ScriptSelection.h), lower case.
    std::vector<AnsiString> Tags;
    // Each command line's own time (LineTimes.h).
    std::vector<TLineTime> LineTimes;
    // The attempts after this one, in the order they ran (--retries,
    // --repeat-each), each with its own state, code, rows and attachments.
    std::vector<TSuiteCase> Reruns;
};

enum TCaseKind {
    ckPassed,
    ckFailed,
    ckError,
    ckSkipped,
    ckFlaky,        // one attempt passed, another failed or ended in an error
};
constexpr int kCaseKinds = 5;

// "passed", "failed", "error", "skipped", "flaky".
const char* CaseKindWord(TCaseKind Kind);

struct TCaseVerdict {
    TCaseKind Kind = ckPassed;
    AnsiString Type;          // failed, error, script error, timed out, ended, not started, interrupted, skipped
    // One line: the first row that made the verdict, as "line N: LINE: WHY", and
    // how many more rows of its kind there are.
    AnsiString Message;
    // Every row of that kind (failed and error rows), or the diagnostics and rows
    // that tell what happened, each ended by "\n".
    AnsiString Details;
};

// The verdict of the case, all its attempts together.
TCaseVerdict JudgeCase(const TSuiteCase& Case);
// The verdict of one attempt alone (its Reruns aside).
TCaseVerdict JudgeAttempt(const TSuiteCase& Attempt);

// The attempts of a case in the order they ran: the case itself, then its Reruns.
std::vector<const TSuiteCase*> AttemptsOf(const TSuiteCase& Case);

// The exit code of a run of these cases (above).
int SuiteExitCode(const std::vector<TSuiteCase>& Cases, bool FailOnFlaky = false);

// The run's last row: "suite: 3 scripts, 2 passed, 1 failed, 0 errors, 0 skipped",
// with ", K flaky" after the passed when any case is.
AnsiString SuiteSummaryRow(const std::vector<TSuiteCase>& Cases);

// What a run prints of a case on standard output: "== NAME" and the rows of its
// first attempt, then for each further attempt "== NAME, attempt K" and its rows,
// and after more than one attempt the case's verdict, "== NAME: flaky (attempt 1
// failed, attempt 2 passed)".
AnsiString PrintedCase(const TSuiteCase& Case);

struct TSuiteReport {
    AnsiString Name = "replay";
    AnsiString Timestamp;     // local time, YYYY-MM-DDTHH:MM:SS
    AnsiString Hostname;
    double Seconds = 0;
    // False while the suite runs: a report read then is of a run that did not end.
    bool Finished = true;
    std::vector<TSuiteCase> Cases;
};

// A hash of a script's text (64-bit FNV-1a, in hex): the same on every machine.
AnsiString ScriptHash(const AnsiString& Text);
