// SuiteReports: the files a run or a merge writes, each by its reporter
// (SuiteReporter.h), and the checks that keep them from any file they must not
// replace. Every file the run writes is checked at the start against every
// other and against the scripts, in every mode: a report is never one of the
// scripts (by the file's identity, so through links too), never another report,
// never a folder; failure artefacts never go where the suite reads its scripts;
// and a JUnit report among the artefacts never takes an artefact's name. A
// report is written whole or not at all (WidePaths.h: WriteFileWhole), so a
// failed or interrupted write keeps the file that was there.
#pragma once

#include "SuiteReporter.h"
#include "SuiteRun.h"
#include "SuiteScripts.h"

#include <memory>
#include <string>
#include <vector>

class TSuiteReports {
public:
    // The reports Options ask for: the JUnit file and the page. In a merge there
    // are no artefacts (Merge), so none are checked and the page has no pictures.
    TSuiteReports(const TSuiteOptions& Options, bool Merge);

    // False, after the row that says why on standard error, when a file of the
    // run collides with another or a script, or cannot be written; nothing is
    // written or removed.
    bool Check(const std::vector<TScript>& Scripts);

    // Writes the reports (only those written while the suite runs unless Final).
    // False when one could not be written, said once on standard error. While
    // the suite runs a report is written at most once a second (the first time at
    // once): a write asked for sooner waits, and Due says when it is time to ask
    // again, so that a suite of many short scripts writes what changed, not every
    // case at every script's end.
    bool Write(const TSuiteReport& Report, const std::vector<TCaseArtefacts>& Artefacts, bool Final);

    // Milliseconds until a write that waits is due (INFINITE: none waits), and
    // whether one is due now.
    unsigned long DueIn() const;
    bool Due() const { return DueIn() == 0; }
    // The next write is made at once: what it adds must not wait (a script taken
    // from a queue, which no other report will name).
    void WriteNextAtOnce() { FWritten = false; }

private:
    struct TFile {
        std::wstring Path;
        std::unique_ptr<TSuiteReporter> Reporter;
        bool Failed = false;
    };
    const TSuiteOptions& FOptions;
    bool FMerge;
    std::vector<TFile> FFiles;
    bool FWritten = false;   // while running: once at least
    bool FWaiting = false;   // a write asked for is not yet made
    unsigned long FLast = 0; // GetTickCount of the last one
};

// Whether A and B are the same file or folder: by identity when both exist,
// else by their full paths without regard to case.
bool SameFile(const std::wstring& A, const std::wstring& B);
