// SuiteSession: a suite of scripts in the IDE's process (--replay given several
// times, a folder, or --junit), each replayed as a test case of its own.
//
// Each script runs in a fresh IDE: a new process of the same program, started with
// this one's command line less its scripts and --junit, plus "--replay SCRIPT". So
// it loads the same packages, executes the same --expert windows and keeps the
// same --timeout and --screenshots, and starts from the IDE's own state at start-
// up (the project's default options, no dialog open, nothing left by the scripts
// before it). What lives outside the process is shared: the files, and the
// registry (the script window's first-run value among it). The scripts run one
// after the other, in the order given; a folder gives its files whose names end
// in ".txt", in byte order of their names, not those of its subfolders.
//
// Standard output gets, per script, a row "== SCRIPT" and then the rows its
// replay printed (its summary row last); then the suite's row (SuiteSummaryRow).
// What a script's IDE printed on standard error goes to standard error.
#pragma once

#include "ReplaySuite.h"

// The script files that Given names, folders expanded. False, with Error, for a
// folder without any script.
bool ExpandScripts(const std::vector<AnsiString>& Given, std::vector<AnsiString>& Files,
                   AnsiString& Error);

// Runs Files as above and answers the suite's exit code (ReplaySuite.h). With a
// JUnitFile, writes the report there; a report that cannot be written is said on
// standard error and makes the exit code at least 2; nothing runs when the file
// cannot be created at the start, or is one of the scripts. TimeoutSeconds is
// each script's, which its IDE keeps itself; an IDE still running 40 seconds
// after that is ended from here.
//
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
int RunSuite(const std::vector<AnsiString>& Files, const AnsiString& JUnitFile, int TimeoutSeconds,
             const TSuiteArtefacts& Artefacts = TSuiteArtefacts());

// The file of the page in a report folder.
AnsiString ReportPageFile(const AnsiString& ReportFolder);
