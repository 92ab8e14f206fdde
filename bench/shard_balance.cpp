// Shards that end together: a suite of 60 scripts whose times differ tenfold
// (0.5 to 5 s), split into 4 shards by the name hash and by an earlier run's
// durations (largest first onto the least loaded shard). The figure is the
// slowest shard's time against the mean shard's (1.00 is even), for one suite and
// as the median and worst of 1,000 suites of random names and times.
//
// Prints the table rows of scripts/bench.sh.
#include "ShardPlan.h"
#include "ShardSplit.h"

#include "BenchTable.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kScripts = 60, kShards = 4;

struct TSplit {
    double Slowest = 0, Mean = 0;
    double Ratio() const { return Slowest / Mean; }
};

TSplit Measure(const std::vector<AnsiString>& Names, const std::map<AnsiString, double>& Seconds,
               const std::vector<int>& Shards)
{
    std::vector<double> Load(kShards, 0);
    double Total = 0;
    for (size_t I = 0; I < Names.size(); ++I) {
        Load[static_cast<size_t>(Shards[I] - 1)] += Seconds.at(Names[I]);
        Total += Seconds.at(Names[I]);
    }
    return {*std::max_element(Load.begin(), Load.end()), Total / kShards};
}

struct TSuite {
    std::vector<AnsiString> Names;
    std::map<AnsiString, double> Seconds;
};

TSuite RandomSuite(std::mt19937& Random)
{
    static const char* kAreas[] = {"login", "options", "editor", "packages", "repository", "inspector"};
    std::uniform_real_distribution<double> Time(0.5, 5.0);
    TSuite S;
    for (int I = 0; I < kScripts; ++I) {
        char Name[64];
        std::snprintf(Name, sizeof Name, "%s/%02d-%u.txt", kAreas[Random() % 6], I, static_cast<unsigned>(Random() % 1000));
        S.Names.push_back(Name);
        S.Seconds[Name] = Time(Random);
    }
    return S;
}

std::vector<int> ByHash(const std::vector<AnsiString>& Names)
{
    std::vector<int> Shards;
    for (const AnsiString& N : Names)
        Shards.push_back(ShardOf(N, kShards));
    return Shards;
}

std::string Secs(double S)
{
    char Text[32];
    std::snprintf(Text, sizeof Text, "%.1f s", S);
    return Text;
}

void Row(const std::string& What, const TSplit& S, const std::string& Target)
{
    // The split is a function of the names and times: no spread from run to run.
    bench::Row(What, Secs(S.Slowest), "the mean shard", Secs(S.Mean), S.Ratio(), Target, bench::SpreadCell(0, 0));
}

} // namespace

int main()
{
    // One suite, its times spread evenly over the tenfold range.
    TSuite One;
    for (int I = 0; I < kScripts; ++I) {
        One.Names.push_back("suite/" + std::to_string(100 + I) + "-case.txt");
        One.Seconds[One.Names.back()] = 0.5 + 4.5 * ((I * 23) % kScripts) / (kScripts - 1);
    }
    Row("slowest of 4 shards, 60 scripts of 0.5 to 5 s, split by `--durations`",
        Measure(One.Names, One.Seconds, ShardsByDuration(One.Names, One.Seconds, kShards)), "<= 1.15");
    Row("slowest of 4 shards, the same 60 scripts, split by the name hash", Measure(One.Names, One.Seconds, ByHash(One.Names)),
        "(for comparison)");

    // The worst of many suites of random names and times.
    std::mt19937 Random(20270104);
    TSplit WorstBalanced, WorstHash;
    for (int I = 0; I < 1000; ++I) {
        const TSuite S = RandomSuite(Random);
        const TSplit B = Measure(S.Names, S.Seconds, ShardsByDuration(S.Names, S.Seconds, kShards));
        const TSplit H = Measure(S.Names, S.Seconds, ByHash(S.Names));
        if (WorstBalanced.Mean == 0 || B.Ratio() > WorstBalanced.Ratio())
            WorstBalanced = B;
        if (WorstHash.Mean == 0 || H.Ratio() > WorstHash.Ratio())
            WorstHash = H;
    }
    Row("slowest of 4 shards, the worst of 1,000 random suites of 60, `--durations`", WorstBalanced, "<= 1.15");
    Row("slowest of 4 shards, the worst of the same 1,000 suites, the name hash", WorstHash, "(for comparison)");
    return 0;
}
