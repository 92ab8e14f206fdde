// ReplayOptions: the one table of qvreplay.bpl's command-line options, and the
// values they take. Portable.
//
// Each option is one row: its name, its value's word, the option it needs, its
// help text, and its side. A suite runs each script in an IDE of its own, started
// with the suite's command line: a child option is handed on to that IDE as it
// was given; a suite option is the suite's own, and the script's IDE gets only
// what the suite makes of it (its own --replay SCRIPT, --screenshots DIR/NAME,
// --trace MODE:FOLDER), or nothing. The child's command line is built from this
// table (ChildIde.h), and Qvreplay.cpp registers exactly these rows.
#pragma once

#include "System.h"

#include <vector>

enum TOptionSide {
    osSuite,  // the suite's own: read by the suite, never handed on as given
    osChild,  // handed on to every script's IDE as given
};

struct TReplayOption {
    const char* Name;
    const char* Value;       // the value's word in the usage text ("FILE")
    const char* Requires;    // the option it needs, or ""
    TOptionSide Side;
    bool Repeatable;         // may be given more than once
    const char* Help;
};

// Every option, in the order the usage text lists them.
const std::vector<TReplayOption>& ReplayOptions();

// The row of Name ("--junit"); null when it is none of this package's.
const TReplayOption* FindReplayOption(const AnsiString& Name);

constexpr int kDefaultTimeoutSeconds = 60;
// The most the watchdog's timer can count, in whole seconds.
constexpr int kMaxTimeoutSeconds = 2147483;

// Decimal digits only (no sign, no blanks), 1 to kMaxTimeoutSeconds.
bool ParseTimeoutSeconds(const AnsiString& Text, int& Seconds);

// Decimal digits only, From to a million (--workers, --max-failures).
bool ParseCount(const AnsiString& Text, int From, int& Value);

// --shard I/N: 1 <= I <= N, each a count without leading zeros.
bool ParseShard(const AnsiString& Text, int& Shard, int& Count);

// --trace VALUE: "failures" (the default: artefacts of the failed and error lines),
// "all" (a picture and the target's properties before every line as well), either
// followed by ":DIR", or a folder DIR alone (failures, into DIR). False for an
// empty folder after the colon, and for what only a mistake makes a folder's
// name: a mode in other letters ("ALL"), "none", colons alone ("all::"), a mode
// again ("failures:all:/x").
bool ParseTraceOption(const AnsiString& Value, bool& EveryLine, AnsiString& Folder);

// Where the failure artefacts of a run go: the --report folder, else a folder
// beside the --junit file named after it (build/suite.xml: build/suite), else the
// folder --trace names; empty: none are kept.
AnsiString ArtefactFolderFor(const AnsiString& ReportFolder, const AnsiString& JUnitFile,
                             const AnsiString& TraceFolder);
