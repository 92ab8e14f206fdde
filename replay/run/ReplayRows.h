// ReplayRows: the rows a replay prints, written and read back by this one unit,
// with the exit codes and the summary. Portable.
//
// One row per command line (blank and comment lines print nothing, but count for
// N, the line's number in the script):
//   N: ok: LINE [=> VALUE]     LINE as it stands, its control characters escaped
//   N: failed: LINE[: WHY][ // REASON]
//   N: error: LINE: MESSAGE
//                              after a LINE ending in ";" the colon is left out:
//                              "N: failed: CheckEditText("P","V"); expected ..."
//   replay: MESSAGE            what went wrong outside a line's own row
//   script error: LINE N: ...  a script that does not read (nothing runs)
//   summary: run R, ok O, failed F, error E, not run N
//                              the last row of every replay
// A row longer than kMaxRowBytes is cut there and says how long it was
// ("... [cut: 1048600 bytes in all]"), so that a getter of a huge edit can
// neither stall the IDE that prints it nor the suite that reads it.
#pragma once

#include "System.h"

#include <vector>

enum TReplayExitCode {
    rcOk = 0,
    rcFailed = 1,
    rcScriptError = 2,
    rcTimedOut = 3,
    // 4 and 5 are the IDE's (a package missing, no display).
    rcCrashed = 6, // the IDE crashed (CrashReport.h), its row on standard error
};

// The start of the row a crashed IDE leaves on standard error.
constexpr char kCrashedRow[] = "replay: the IDE crashed";

// What a replay did with its command lines, for its summary row. Run is Ok +
// Failed + Error; NotRun the command lines it never reached.
struct TReplayTally {
    int Run = 0;
    int Ok = 0;
    int Failed = 0;
    int Error = 0;
    int NotRun = 0;
};

enum TRowKind {
    rkOk,
    rkFailed,
    rkError,
};

constexpr size_t kMaxRowBytes = 64u << 10;

// ---- writing ---------------------------------------------------------------

// "N: ok: LINE" + Tail, or "N: failed: ..."; "N: error: LINE: " + Tail for rkError;
// a Tail's leading ": " (and rkError's) is a blank after a LINE ending in ";".
AnsiString LineRow(int Number, TRowKind Kind, const AnsiString& Line, const AnsiString& Tail);
// "replay: " + Message.
AnsiString ReplayRow(const AnsiString& Message);
// "script error: " + Text.
AnsiString ScriptErrorRow(const AnsiString& Text);
// "summary: run 5, ok 3, failed 1, error 1, not run 2".
AnsiString ReplaySummaryRow(const TReplayTally& Tally);
// Row itself, or its first kMaxRowBytes and how long it was.
AnsiString BoundedRow(const AnsiString& Row);

// ---- reading ---------------------------------------------------------------

struct TLineRow {
    int Number = 0;
    TRowKind Kind = rkOk;
    AnsiString Rest;          // what follows "N: KIND: "
};

const char* RowKindWord(TRowKind Kind);

// A line's own row; false for every other row.
bool ReadLineRow(const AnsiString& Row, TLineRow& Line);
// A summary row, exactly as ReplaySummaryRow writes it.
bool ReadSummaryRow(const AnsiString& Row, TReplayTally& Tally);
// The last summary row of Rows; false when there is none (the IDE ended before
// its replay did).
bool LastSummary(const std::vector<AnsiString>& Rows, TReplayTally& Tally);
bool IsReplayRow(const AnsiString& Row);
bool IsScriptErrorRow(const AnsiString& Row);

// The rows of a replay's output, without their line ends (a CR before LF too).
std::vector<AnsiString> RowsOf(const AnsiString& Text);
