// What the Win32 benchmarks share: a clock and medians of repeated runs; the rows
// they print are those of BenchTable.h.
#pragma once

#include "BenchTable.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace bench {

inline double NowUs()
{
    static const double TicksPerUs = [] {
        LARGE_INTEGER F;
        QueryPerformanceFrequency(&F);
        return static_cast<double>(F.QuadPart) / 1e6;
    }();
    LARGE_INTEGER T;
    QueryPerformanceCounter(&T);
    return static_cast<double>(T.QuadPart) / TicksPerUs;
}

struct TStats {
    double Median = 0, P99 = 0, Spread = 0; // Spread: see bench::Spread
};

inline TStats Summarise(std::vector<double> Us)
{
    TStats S;
    if (Us.empty())
        return S;
    S.Spread = Spread(Us);
    std::sort(Us.begin(), Us.end());
    S.Median = Us[Us.size() / 2];
    S.P99 = Us[std::min(Us.size() - 1, Us.size() * 99 / 100)];
    return S;
}

// Runs each body Runs times, taking turns, so that a change in the machine's load
// during the run weighs on every figure alike. Answers the times of each body.
inline std::vector<TStats> MeasureInTurns(int Runs, const std::vector<std::function<void()>>& Bodies)
{
    std::vector<std::vector<double>> Us(Bodies.size());
    for (int I = 0; I < Runs; ++I)
        for (size_t B = 0; B < Bodies.size(); ++B) {
            const double T0 = NowUs();
            Bodies[B]();
            Us[B].push_back(NowUs() - T0);
        }
    std::vector<TStats> Stats;
    for (auto& U : Us)
        Stats.push_back(Summarise(std::move(U)));
    return Stats;
}

} // namespace bench
