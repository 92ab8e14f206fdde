// The time model of a replay's waits, portable: one budget per line (--wait
// SECONDS, default kDefaultWaitMs; a comment "// wait SECONDS" sets it for the lines
// after it) inside the script's --timeout, and what a row says of a wait.
#pragma once

#include "System.h"

constexpr unsigned kDefaultWaitMs = 3000;
// A line's budget is at most an hour: past that it is the script's --timeout that counts.
constexpr unsigned kMaxWaitMs = 3600u * 1000u;

// Seconds as "0", "3", "0.5", "1.25" (at most three decimals), 0 to 3600, in ms.
bool ParseWaitSeconds(const AnsiString& Text, unsigned& Ms);

// A comment line's text after "//": "wait SECONDS" (blanks around the words). False
// when it is no such request; true with Ms set, or with Error set for a bad number.
bool ParseWaitComment(const AnsiString& Comment, unsigned& Ms, AnsiString& Error);

// "1.24 s".
AnsiString SecondsText(unsigned Ms);

// One line's wait, as its row tells it.
struct TWaitReport {
    bool Waited = false;       // the line's condition did not hold at once
    bool RanOut = false;       // and still did not when its budget ended
    bool SettleRanOut = false; // the IDE did not settle within the budget
    unsigned Ms = 0;           // how long the line waited, settling included
    bool Progress = false;     // the IDE showed progress meanwhile (a dialog at work)
    unsigned IdleMs = 0;       // then: the time since its last progress, what the budget counts
    unsigned BudgetMs = 0;
    int TimeoutSeconds = 0;    // the script's; 0 for none (the debugger's replay)
    AnsiString Awaited;        // what for: "...TitleEdit[TEdit] to be enabled"
    AnsiString Why;            // the condition that failed last: "it is disabled: ..."
};

// What the row adds after the line, without the " // ": empty when it did not wait;
// "waited 1.24 s for PATH to be enabled"; "waited 3.00 s for PATH to be shown: it is
// hidden: ...; ran out of the line's budget (--wait 3.00 s; --timeout 60 s)"; a wait
// over half its budget says "over half the line's budget".
AnsiString WaitNote(const TWaitReport& R);
// Whether the row of that wait is a near miss (it used over half its budget).
bool NearMiss(const TWaitReport& R);
