// ShardSplit: which shard of a suite a script belongs to (--shard I/N). Portable.
#pragma once

#include "System.h"

#include <vector>

// The shard (1 to Count) of a script by its name relative to its folder
// (TSuiteCase::TestName, '\' read as '/'): FNV-1a of its bytes, the same on every
// machine, so that adding a script moves only that script.
int ShardOf(const AnsiString& TestName, int Count);

// The indexes of Names that shard Shard of Count runs, in their order.
std::vector<size_t> ShardScripts(const std::vector<AnsiString>& Names, int Shard, int Count);
