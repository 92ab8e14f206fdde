// SuiteQueue: one queue of a suite's scripts shared by several suites of the
// same scripts (--queue DIR), each in a Wine prefix of its own
// (scripts/suite.sh): whichever suite has a free worker first takes the next
// script, so that they end together however long each script takes. A script is
// taken by making its claim file in DIR, which only one process can make (the
// file system's exclusive create, whatever server each process has).
#pragma once

#include "SuiteScripts.h"

#include <string>
#include <vector>

// The file a queue's suites read their order from: a JUnit report of an earlier
// run of the suite, whose times put the longest scripts first.
extern const wchar_t kQueueDurationsFile[];

// The order in which Scripts are taken from the queue in Folder: by the times
// of its durations report, longest first (a script it does not know counts as
// the mean of those it knows), ties in the suite's order; the suite's order
// when there is no such report. Every suite of the queue answers the same.
std::vector<size_t> QueueOrder(const std::vector<TScript>& Scripts, const std::wstring& Folder);

// Takes S from the queue in Folder: true when this process is the first to ask.
// False too when the claim cannot be made for another reason; that reason then
// in Error (the script would otherwise run nowhere).
bool ClaimScript(const std::wstring& Folder, const TScript& S, AnsiString& Error);
