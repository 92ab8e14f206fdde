// LineTimes: each command line's own time in a replay, from the moment it starts
// to the moment the next line starts (or the replay ends), less the time spent
// keeping failure artefacts. A suite's script IDE writes them to the file that
// kLineTimesVariable names; the suite reads them back, keeps them in its JUnit
// report as a property of the case, and the page shows each row's own. One text,
// written and read by this unit alone: "LINE:SECONDS" a line's, separated by
// blanks, "3:0.012 4:0.340". Portable.
#pragma once

#include "System.h"

#include <utility>
#include <vector>

constexpr const wchar_t* kLineTimesVariable = L"QUORVEL_LINE_TIMES";

struct TLineTime {
    int Line = 0;
    double Seconds = 0;
};

// Starts holds each line's number and when it started (seconds since the replay
// began), in the order they ran; End when the replay ended. A line that ran more
// than once (a retry in the debugger) adds up.
std::vector<TLineTime> LineTimesOf(const std::vector<std::pair<int, double>>& Starts, double End);

AnsiString WriteLineTimes(const std::vector<TLineTime>& Times);
// An entry that does not read is skipped.
std::vector<TLineTime> ReadLineTimes(const AnsiString& Text);

// The time of Line in Times; a negative number when it has none.
double TimeOfLine(const std::vector<TLineTime>& Times, int Line);
