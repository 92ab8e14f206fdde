// The table every benchmark prints for scripts/bench.sh: one row per figure,
// beside its baseline from the same run. Portable: the native and the Win32
// benchmarks share it.
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace bench {

// "1,000": counts as the table writes them.
inline std::string Count(int N)
{
    std::string S = std::to_string(N);
    for (int I = static_cast<int>(S.size()) - 3; I > 0; I -= 3)
        S.insert(static_cast<size_t>(I), ",");
    return S;
}

// "1.23 ms", "45.6 us" or "789 ns": the unit that keeps three figures.
inline std::string Duration(double Us)
{
    char Text[32];
    if (Us >= 1e6)
        std::snprintf(Text, sizeof Text, "%.2f s", Us / 1e6);
    else if (Us >= 1e4)
        std::snprintf(Text, sizeof Text, "%.1f ms", Us / 1e3);
    else if (Us >= 1e3)
        std::snprintf(Text, sizeof Text, "%.2f ms", Us / 1e3);
    else if (Us >= 1)
        std::snprintf(Text, sizeof Text, "%.1f us", Us);
    else
        std::snprintf(Text, sizeof Text, "%.0f ns", Us * 1e3);
    return Text;
}

// How far the runs of a figure lie from their median: the larger distance of the
// first or the third quartile from it, as a fraction of the median. Half the runs
// lie within this of the median.
inline double Spread(std::vector<double> Runs)
{
    if (Runs.size() < 2)
        return 0;
    std::sort(Runs.begin(), Runs.end());
    auto At = [&](double Q) {
        const double Pos = Q * static_cast<double>(Runs.size() - 1);
        const size_t Low = static_cast<size_t>(Pos);
        const size_t High = std::min(Low + 1, Runs.size() - 1);
        return Runs[Low] + (Runs[High] - Runs[Low]) * (Pos - static_cast<double>(Low));
    };
    const double Median = At(0.5);
    if (Median <= 0)
        return 0;
    return std::max(Median - At(0.25), At(0.75) - Median) / Median;
}

// Beyond this spread a row's figures are not to be compared from run to run.
constexpr double kSpreadLimit = 0.05;

// The spread cell of a row: the figure's and the baseline's, marked when either is
// outside the limit.
inline std::string SpreadCell(double Figure, double Baseline)
{
    char Text[80];
    std::snprintf(Text, sizeof Text, "±%.1f%% / ±%.1f%%%s", Figure * 100, Baseline * 100,
                  std::max(Figure, Baseline) > kSpreadLimit ? " **outside ±5%**" : "");
    return Text;
}

// One row: what, the figure, the baseline and its figure, their ratio, the target,
// the spread of the figure and of the baseline over their runs.
inline void Row(const std::string& What, const std::string& Figure, const std::string& Baseline,
                const std::string& BaselineFigure, double Ratio, const std::string& Target,
                const std::string& SpreadText)
{
    std::printf("| %s | %s | %s: %s | %.2f | %s | %s |\n", What.c_str(), Figure.c_str(), Baseline.c_str(),
                BaselineFigure.c_str(), Ratio, Target.c_str(), SpreadText.c_str());
    std::fflush(stdout);
}

} // namespace bench
