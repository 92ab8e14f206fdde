// SuiteSession: a suite of scripts in the IDE's process (--replay given several
// times, a folder, or --junit), each replayed as a test case of its own.
//
// Each script runs in a fresh IDE: a new process of the same program, started with
// this one's command line less the suite's own options, plus "--replay SCRIPT". So
// it loads the same packages, executes the same --expert windows and keeps the
// same --timeout; --screenshots DIR becomes DIR/NAME for each script (NAME its
// file name less ".txt"; "NAME-2" ... for a name met before), so that pictures of
// the same name never overwrite each other. It starts from the IDE's own state at
// start-up (the project's default options, no dialog open, nothing left by the
// scripts before it). It runs in a working folder and with a temporary folder
// (TEMP, TMP) of its own, removed when it ends, and with an empty volatile key
// of its own in place of HKEY_CURRENT_USER (UseSuiteRegistryKey), so that no
// script sees what another left, in any order. Still shared: other files, the
// rest of the registry, and under Wine the one Wine server. Options.Workers
// scripts run at a time; each one's rows are printed together once it and every
// script before it have ended, so the output and the report are those of a run
// one at a time but for times. A folder gives its files whose names end in
// ".txt" in any case, in the order of their names, not those of its subfolders.
//
// The suite reads its arguments and folders as wide text and the file system
// through full "\\?\" paths, so long paths and names of any script work here;
// the script's own IDE reads its command line in the ANSI code page, so a script
// whose name that code page cannot hold is an error case that says so. Names in
// rows and messages are shown as given, their control characters escaped as the
// rows escape them and characters the code page lacks as \uXXXX.
//
// A script without command lines is skipped; one that does not read is a script
// error, both without starting an IDE.
//
// Standard output gets, per script, a row "== SCRIPT" and then the rows its
// replay printed (its summary row last); then the suite's row (SuiteSummaryRow).
// What a script's IDE printed on standard error goes to standard error.
//
// Interrupts: Ctrl+C (and Ctrl+Break, or the console closing) ends every IDE the
// suite started at once, and the suite reports the running script as an error
// "interrupted", the rest as skipped. Under Wine a SIGTERM or SIGKILL runs no
// code of this process, so nothing depends on that: each IDE runs in a job
// object that ends its processes when its last handle closes (the system closes
// it with this process), the capture files are deleted when their last handle
// closes, and the report is rewritten whenever a script starts or ends, each
// running one in it as "interrupted" and each one not yet started as skipped.
#pragma once

#include "ReplaySuite.h"

#include <string>

// Artefacts.Folder, when given, is handed to each script's IDE as "--trace
// MODE:FOLDER" (in place of the suite's own --report and --trace), which keeps its
// failure artefacts there (FailureArtefacts.h); each failing case of the JUnit
// report then names its files as attachments, and with a ReportFolder the page of
// the run (HtmlReport.h) is written there as index.html. A report folder that
// cannot be made or written is refused at the start like a JUnit file.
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
    TSuiteArtefacts Artefacts;
};

// The shard (1 to Count) of a script by its name relative to its folder
// (TSuiteCase::TestName): a stable hash, the same on every machine, so that
// adding a script moves only that script.
int ShardOf(const AnsiString& TestName, int Count);

// Scripts at a time for Asked (0: the machine's cores), at most one per script
// and at most what one wait can watch (62).
int EffectiveWorkers(int Asked, size_t Scripts);

// The environment variable that hands a script's IDE its registry key.
constexpr const wchar_t* kSuiteRegistryVariable = L"QUORVEL_SUITE_REGISTRY";

// In a script's IDE started by a suite: HKEY_CURRENT_USER becomes the key the
// suite made for this script (empty, volatile), so what one script writes there
// no other script sees, side by side or one after another. Elsewhere nothing.
void UseSuiteRegistryKey();

// The --replay and --junit values of this process's command line, read wide; the
// ANSI values the IDE's reader took (Ansi*) when the two do not agree.
void SuiteArguments(const std::vector<AnsiString>& AnsiReplay, const AnsiString& AnsiJUnit,
                    const AnsiString& AnsiScreenshots, TSuiteOptions& Options);

// Whether Options name one script file, without a report, that the IDE can
// open by its ANSI name: a replay in this IDE rather than a suite.
bool IsLoneScript(const TSuiteOptions& Options);

// Runs the suite and answers its exit code (ReplaySuite.h). With a JUnitFile,
// writes the report there; a report that cannot be written is said on standard
// error and makes the exit code at least 2; nothing runs when the file cannot be
// written at the start, is a folder, or is one of the scripts (compared by the
// file's identity, so through links too), nor when a folder holds no script. An
// IDE still running 40 seconds after its script's time-out is ended from here.
int RunSuite(const TSuiteOptions& Options);

// Runs nothing: the JUnit reports of the suite's shards (--shard) merged into
// one, the suite's cases in its own order, as a run of the whole suite would
// have printed and reported them but for times; its exit code is the whole
// suite's. A script in none of the reports is an error. With a ReportFolder its
// page too (without the shards' pictures).
int MergeSuite(const TSuiteOptions& Options, const std::vector<AnsiString>& Reports);

// The file of the page in a report folder.
AnsiString ReportPageFile(const AnsiString& ReportFolder);
