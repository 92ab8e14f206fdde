// SuiteRun: a suite of scripts in the IDE's process (--replay given several
// times, a folder, or --junit), each replayed as a test case of its own, and the
// merge of the reports of its shards. The parts, each a unit of this folder:
//   SuiteScripts     finding the scripts and reading each one
//   ChildIde         the IDE of one script: its command line, process, job and
//                    captured output
//   ScriptIsolation  each script's own folders and registry key
//   SuiteScheduler   the run: scripts side by side, rows in order, interrupts
//   SuiteMerge       --merge-junit
//   SuiteReports     the run's report files, whatever their format
//   ShardSplit       --shard
//   WidePaths        wide names, long paths and file errors
//
// Each script runs in a fresh IDE (ChildIde.h) that starts from the IDE's own
// state at start-up (the project's default options, no dialog open, nothing left
// by the scripts before it), with folders and a registry key of its own
// (ScriptIsolation.h). --screenshots DIR becomes DIR/NAME for each script (NAME
// its file name less ".txt"; "NAME-2" ... for a name met before), so that
// pictures of the same name never overwrite each other. Still shared: other
// files, the rest of the registry, and under Wine the one Wine server.
// Options.Workers scripts run at a time; each one's rows are printed together
// once it and every script before it have ended, so the output and the report
// are those of a run one at a time but for times.
//
// The suite reads each script once (SuiteScripts.h) and hands its IDE that text
// (ScriptIsolation.h), so the IDE runs exactly what the suite judged and the
// report's hash names. A script whose name the ANSI code page cannot hold is an
// error case that says so (its own IDE reads its command line in that code
// page). A script without command lines is skipped; one that does not read is a
// script error, both without starting an IDE.
//
// Standard output gets, per script, a row "== SCRIPT" and then the rows its
// replay printed (its summary row last); then the suite's row (SuiteSummaryRow).
// What a script's IDE printed on standard error goes to standard error.
//
// Interrupts: Ctrl+C (and Ctrl+Break, or the console closing) ends every IDE the
// suite started at once, and the suite reports the running script as an error
// "interrupted", the rest as skipped. Under Wine a SIGTERM or SIGKILL runs no
// code of this process, so nothing depends on that: each IDE's job and capture
// files go with this process, and the JUnit report is rewritten (whole, by a
// rename) as scripts start and end, at most once a second (SuiteReports.h):
// until the suite has ended it says it did not finish, each case not yet ended
// an error "did not finish".
//
// With a QueueFolder (--queue DIR) several suites of the same scripts share one
// queue (SuiteQueue.h): each runs, prints and reports only the scripts it took,
// and a merge of their reports is the whole suite's.
#pragma once

#include "CaseVerdict.h"
#include "ScriptSelection.h"

#include <string>
#include <vector>

// Artefacts.Folder, when given, is handed to each script's IDE as "--trace
// MODE:FOLDER" (in place of the suite's own --report and --trace), which keeps its
// failure artefacts there (FailureArtefacts.h) and lists what it kept; each
// failing case of the JUnit report then names those files as attachments, and
// with a ReportFolder the page of the run (HtmlReport.h) is written there as
// index.html. A report folder that cannot be made or written is refused at the
// start like a JUnit file.
struct TSuiteArtefacts {
    AnsiString Folder;
    bool EveryLine = false;
    AnsiString ReportFolder;
};

struct TSuiteOptions {
    // The scripts and folders as given, and the report's file (none: empty).
    std::vector<std::wstring> Given;
    std::wstring JUnitFile;
    int TimeoutSeconds = 60;   // each script's, which its IDE keeps itself
    std::wstring ScreenshotFolder;
    int Workers = 1;           // scripts at a time; 0: the machine's cores
    int Shard = 1, ShardCount = 1; // run only the scripts of shard Shard of ShardCount
    int MaxFailures = 0;       // stop starting scripts after this many failed or errored; 0: never
    // Run only the scripts this suite takes first from the queue in this folder,
    // which other suites of the same scripts share (SuiteQueue.h); empty: all.
    std::wstring QueueFolder;
    TSuiteArtefacts Artefacts;
    // A script that failed or ended in an error runs again, in a fresh IDE, up to
    // Retries times; every script runs RepeatEach times first. A case that passed
    // on one attempt and not on another is flaky, which fails the run only with
    // FailOnFlaky. Script errors are not run again: their text does not change.
    int Retries = 0;
    int RepeatEach = 1;
    bool FailOnFlaky = false;
    // Which scripts run (ScriptSelection.h), and only those that failed, ended in
    // an error or were flaky in the last run (LastRunFile) with LastFailed.
    TScriptSelection Selection;
    bool LastFailed = false;
    // --shard by the times of an earlier run's JUnit file (ShardPlan.h).
    std::wstring DurationsFile;
};

// Where a run keeps its results for the next one's --last-failed: its --junit
// file, else the JUnit file it keeps beside its page (ResultsFileIn), else none.
std::wstring LastRunFile(const TSuiteOptions& Options);
// The JUnit file a run with a --report folder and no --junit keeps there.
AnsiString ResultsFileIn(const AnsiString& ReportFolder);

// Scripts at a time for Asked (0: the machine's cores), at most one per script
// and at most what one wait can watch (62).
int EffectiveWorkers(int Asked, size_t Scripts);

// The --replay and --junit values of this process's command line, read wide; the
// ANSI values the IDE's reader took (Ansi*) when the two do not agree.
void SuiteArguments(const std::vector<AnsiString>& AnsiReplay, const AnsiString& AnsiJUnit,
                    const AnsiString& AnsiScreenshots, TSuiteOptions& Options);

// Whether Options name one script file, without a report, that the IDE can
// open by its ANSI name: a replay in this IDE rather than a suite.
bool IsLoneScript(const TSuiteOptions& Options);

// Runs the suite and answers its exit code (CaseVerdict.h). With a JUnitFile,
// writes the report there; a report that cannot be written is said on standard
// error and makes the exit code at least 2; nothing runs when a file the run
// would write cannot be written at the start, is a folder, or is one of the
// scripts or another file of the run (compared by the file's identity, so
// through links too), nor when a folder holds no script. An IDE still running
// 40 seconds after its script's time-out is ended from here.
int RunSuite(const TSuiteOptions& Options);

// The checks of the files a run writes (SuiteReports.h) for a run that is no
// suite: one script replayed in this IDE that keeps failure artefacts. False
// after the row that says why.
bool CheckRunFiles(const TSuiteOptions& Options);

// Runs nothing: the JUnit reports of the suite's shards (--shard) merged into
// one, the suite's cases in its own order, as a run of the whole suite would
// have printed and reported them but for times; its exit code is the whole
// suite's. A script in none of the reports is an error; a script in several
// takes the worst of their verdicts, and the merge names the files; a report's
// case of a script the suite does not have, or of an older text of the script,
// is an error that says so. With a ReportFolder its page too (without the
// shards' pictures).
int MergeSuite(const TSuiteOptions& Options, const std::vector<AnsiString>& Reports);

// The file of the page in a report folder.
AnsiString ReportPageFile(const AnsiString& ReportFolder);
