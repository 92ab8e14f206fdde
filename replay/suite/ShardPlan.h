// ShardPlan: shards that end together, and the shard a CI engine hands a run.
// Portable.
//
// --shard I/N --durations FILE: the scripts with a time in an earlier run's JUnit
// file go, largest first, onto the shard with the least time so far (ties: the
// lower shard; equal times: name order), so that N shards end near the same time
// instead of near the hash's luck. A script without a time falls back to its
// name's hash (ShardSplit.h): adding one moves only that script. The split is a
// function of the names and times alone, the same on every machine, and every
// script is in exactly one shard.
//
// --shard env/N: the index comes from the environment of the engine that runs the
// shard, so that one command line serves a CI matrix and a Kubernetes indexed Job.
// The first of these that is set:
//   QUORVEL_SHARD_INDEX    1 to N (a matrix's value, say, handed in by the workflow)
//   JOB_COMPLETION_INDEX   0 to N-1 (a Kubernetes indexed Job's pod)
//   CI_NODE_INDEX          1 to N (a GitLab job's parallel:), with CI_NODE_TOTAL,
//                          which must then be N; "env" alone takes N from it
#pragma once

#include "System.h"

#include <functional>
#include <map>
#include <vector>

// The shard (1 to Count) of each of Names, by Seconds where it has a time there.
std::vector<int> ShardsByDuration(const std::vector<AnsiString>& Names, const std::map<AnsiString, double>& Seconds,
                                  int Count);

// A variable of the environment: false when it is not set.
using TEnvironmentReader = std::function<bool(const char* Name, AnsiString& Value)>;

// Whether --shard's value asks for the environment ("env" or "env/N").
bool IsEnvironmentShard(const AnsiString& Text);

// "env/N" or "env" -> Shard of Count; false with Error (one line, naming the
// variable that is missing or wrong) when the environment does not give one.
bool ShardFromEnvironment(const AnsiString& Text, const TEnvironmentReader& Environment, int& Shard, int& Count,
                          AnsiString& Error);
