// SuiteChoice: which of a suite's scripts a run runs, and where the last run's
// results are kept for --last-failed. Each script is read once, before anything
// starts (its text, lines and tags); then the selection (ScriptSelection.h) and
// --last-failed choose, then the shard takes its part of what they chose: by
// the name hash (ShardSplit.h) or by an earlier run's times (ShardPlan.h).
#pragma once

#include "SuiteRun.h"
#include "SuiteScripts.h"

#include <string>
#include <vector>

// What one script read gives the run.
struct TScriptText {
    bool Read = false;
    std::vector<TScriptLine> Lines;
    AnsiString Text, Errors;
};

// Scripts becomes the scripts this run runs, in their order, and Texts what
// each read. False with the row that says why nothing runs (a selection that
// chooses nothing, a file that does not read); Row may say something besides
// when true (no last run to read: every script runs).
bool ChooseScripts(const TSuiteOptions& Options, std::vector<TScript>& Scripts, std::vector<TScriptText>& Texts,
                   AnsiString& Row);

// "replay: nothing failed ... in the last run": nothing to run, which is no failure.
bool NothingFailedLastTime(const AnsiString& Row);

// A JUnit report this suite wrote before (a shard's, a merge's), read back;
// false with the row that says why (For: the option that reads it).
bool ReadEarlierReport(const std::wstring& File, const char* For, TSuiteReport& Report, AnsiString& Row);
