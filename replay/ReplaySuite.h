// ReplaySuite: several scripts replayed as one run, each a test case, and the
// JUnit XML report of the run. Portable: SuiteSession.h runs the scripts; this
// judges what each one printed and writes the report.
//
// A case is judged by its IDE's exit code and the rows it printed (ReplayRunner.h):
//   0                       passed
//   1, no error row         failed: "N: failed: ..." rows (a command, a check)
//   1 with an error row     error: the replay stopped at an exception
//   2                       error: script error (unreadable, bad lines)
//   3                       error: timed out
//   anything else           error: the IDE ended without a replay's code
// The run's exit code is the highest of its cases' codes, an IDE that ended with
// another code counting as 1; so 0 when every case passed.
#pragma once

#include "System.h"

#include <functional>
#include <vector>

struct TSuiteCase {
    AnsiString Name;          // the script's file name as the run was given it
    int ExitCode = 0;         // its IDE's
    double Seconds = 0;
    AnsiString Out;           // its rows, each ended by "\n"
    AnsiString Err;           // what it printed on standard error
    // Its failure artefacts (FailureArtefacts.h), each as a path relative to the
    // JUnit report's folder with '/' between its parts.
    std::vector<AnsiString> Attachments;
};

enum TCaseKind {
    ckPassed,
    ckFailed,
    ckError,
};

struct TCaseVerdict {
    TCaseKind Kind = ckPassed;
    AnsiString Type;          // failed, error, script error, timed out, ended
    // One line: the first row that made the verdict, as "line N: LINE: WHY", and
    // how many more rows of its kind there are.
    AnsiString Message;
    // Every row of that kind (failed and error rows), each ended by "\n".
    AnsiString Details;
};

TCaseVerdict JudgeCase(const TSuiteCase& Case);

// The exit code of a run of these cases (above).
int SuiteExitCode(const std::vector<TSuiteCase>& Cases);

// The run's last row: "suite: 3 scripts, 2 passed, 1 failed, 0 errors".
AnsiString SuiteSummaryRow(const std::vector<TSuiteCase>& Cases);

struct TSuiteReport {
    AnsiString Name = "replay";
    AnsiString Timestamp;     // local time, YYYY-MM-DDTHH:MM:SS
    AnsiString Hostname;
    double Seconds = 0;
    std::vector<TSuiteCase> Cases;
};

// The report as one <testsuite> document in UTF-8: its properties (none), one
// <testcase> per case with a <failure> or <error> (type, message, and the rows as
// text) when it did not pass, then its attachments in its own <system-out>, one
// "[[ATTACHMENT|PATH]]" a line as CI plugins read them, and the rows and the
// standard error of every case
// as <system-out> and <system-err>. ToUtf8 converts the IDE's ANSI texts; control
// characters that XML 1.0 cannot carry are written as \xHH.
AnsiString JUnitXml(const TSuiteReport& Report, const std::function<AnsiString(const AnsiString&)>& ToUtf8);
