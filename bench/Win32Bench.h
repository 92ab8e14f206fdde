// What the Win32 benchmarks share: a clock, medians of repeated runs, and the
// table row each figure is printed as, beside its baseline from the same run.
#pragma once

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
    double Median = 0, P99 = 0;
};

inline TStats Summarise(std::vector<double> Us)
{
    TStats S;
    if (Us.empty())
        return S;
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

// "1.23 ms" or "456 us": the unit that keeps three figures.
inline std::string Duration(double Us)
{
    char Text[32];
    if (Us >= 1e6)
        std::snprintf(Text, sizeof Text, "%.2f s", Us / 1e6);
    else if (Us >= 1e4)
        std::snprintf(Text, sizeof Text, "%.1f ms", Us / 1e3);
    else if (Us >= 1e3)
        std::snprintf(Text, sizeof Text, "%.2f ms", Us / 1e3);
    else
        std::snprintf(Text, sizeof Text, "%.0f us", Us);
    return Text;
}

// One row of the table that scripts/bench.sh prints: what, the figure, the
// baseline and its figure, their ratio, the target.
inline void Row(const std::string& What, const std::string& Figure, const std::string& Baseline,
                const std::string& BaselineFigure, double Ratio, const std::string& Target)
{
    std::printf("| %s | %s | %s: %s | %.2f | %s |\n", What.c_str(), Figure.c_str(), Baseline.c_str(),
                BaselineFigure.c_str(), Ratio, Target.c_str());
    std::fflush(stdout);
}

} // namespace bench
