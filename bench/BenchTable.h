// The table every benchmark prints for scripts/bench.sh: one row per figure,
// beside its baseline from the same run. Portable: the native and the Win32
// benchmarks share it.
#pragma once

#include <cstdio>
#include <string>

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

// One row: what, the figure, the baseline and its figure, their ratio, the target.
inline void Row(const std::string& What, const std::string& Figure, const std::string& Baseline,
                const std::string& BaselineFigure, double Ratio, const std::string& Target)
{
    std::printf("| %s | %s | %s: %s | %.2f | %s |\n", What.c_str(), Figure.c_str(), Baseline.c_str(),
                BaselineFigure.c_str(), Ratio, Target.c_str());
    std::fflush(stdout);
}

} // namespace bench
