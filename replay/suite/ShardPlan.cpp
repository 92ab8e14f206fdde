/*
 * Deals scripts to shards by their earlier times, and reads a shard's number and count out of
 * environment variables. The two halves share no state. ShardsByDuration is greedy: it sorts the
 * timed scripts and gives each to the shard with the smallest load, leaving the others to ShardOf.
 * ShardFromEnvironment walks kIndexVariables in order and lets the first one that is set decide;
 * it expects a text that IsEnvironmentShard has accepted.
 */
#include "ShardPlan.h"

#include "ShardSplit.h"

#include <algorithm>

std::vector<int> ShardsByDuration(const std::vector<AnsiString>& Names, const std::map<AnsiString, double>& Seconds,
                                  int Count)
{
    std::vector<int> Shard(Names.size(), 1);
    if (Count <= 1)
        return Shard;
    std::vector<size_t> Timed;
    for (size_t I = 0; I < Names.size(); ++I) {
        const auto It = Seconds.find(Names[I]);
        // A negative time counts as none, so such a script goes by its hash and adds nothing to
        // Load.
        if (It != Seconds.end() && It->second >= 0)
            Timed.push_back(I);
        else
            Shard[I] = ShardOf(Names[I], Count);
    }
    std::stable_sort(Timed.begin(), Timed.end(), [&](size_t A, size_t B) {
        const double SA = Seconds.at(Names[A]), SB = Seconds.at(Names[B]);
        return SA != SB ? SA > SB : Names[A] < Names[B];
    });
    std::vector<double> Load(static_cast<size_t>(Count), 0.0);
    // With two shards and times 5, 4, 3, 3: 5 goes to shard 1, 4 to shard 2, the first 3 to shard
    // 2 (4 against 5), the last to shard 1 (5 against 7), which ends them at 8 and 7.
    for (size_t I : Timed) {
        const size_t Least = static_cast<size_t>(std::min_element(Load.begin(), Load.end()) - Load.begin());
        Load[Least] += Seconds.at(Names[I]);
        Shard[I] = static_cast<int>(Least) + 1;
    }
    return Shard;
}

namespace {

struct TIndexVariable {
    const char* Name;
    int Base;               // the first shard's index
    const char* CountName;  // the variable that gives the count, or null
};

const TIndexVariable kIndexVariables[] = {
    {"QUORVEL_SHARD_INDEX", 1, nullptr},
    {"JOB_COMPLETION_INDEX", 0, nullptr},
    {"CI_NODE_INDEX", 1, "CI_NODE_TOTAL"},
};

// Decimal digits, no sign, no leading zero but "0" itself, at most a million.
bool WholeNumber(const AnsiString& Text, int& Value)
{
    // Seven digits at most keep V within an int; the test against a million then refuses 1000001
    // to 9999999.
    if (Text.empty() || Text.size() > 7 || (Text.size() > 1 && Text[0] == '0'))
        return false;
    int V = 0;
    for (char C : Text) {
        if (C < '0' || C > '9')
            return false;
        V = V * 10 + (C - '0');
    }
    if (V > 1000000)
        return false;
    Value = V;
    return true;
}

} // namespace

bool IsEnvironmentShard(const AnsiString& Text)
{
    return Text == "env" || Text.compare(0, 4, "env/") == 0;
}

bool ShardFromEnvironment(const AnsiString& Text, const TEnvironmentReader& Environment, int& Shard, int& Count,
                          AnsiString& Error)
{
    // Given stays 0 for plain "env", which the checks below read as no count stated. For "env/"
    // the substring is empty and WholeNumber refuses it.
    int Given = 0;
    if (Text != "env" && (!WholeNumber(Text.substr(4), Given) || Given < 1)) {
        Error = "--shard env/N takes the count N, a whole number from 1 on, not '" + Text + "'";
        return false;
    }
    for (const TIndexVariable& V : kIndexVariables) {
        AnsiString Value;
        if (!Environment(V.Name, Value))
            continue;
        const AnsiString Is = AnsiString(V.Name) + "=" + Value;
        int Index = 0;
        // A variable that is set but malformed ends the search with an error; the later ones are
        // not tried.
        if (!WholeNumber(Value, Index)) {
            Error = "--shard " + Text + ": " + Is + " is not a whole number";
            return false;
        }
        int N = Given;
        if (V.CountName) {
            AnsiString Total;
            int T = 0;
            if (Environment(V.CountName, Total)) {
                if (!WholeNumber(Total, T) || T < 1) {
                    Error = "--shard " + Text + ": " + V.CountName + "=" + Total + " is not a count";
                    return false;
                }
                if (Given && T != Given) {
                    Error = "--shard " + Text + " names " + IntToStr(Given) + " shards, " + V.CountName + "=" + Total +
                            " " + IntToStr(T);
                    return false;
                }
                N = T;
            }
        }
        if (N == 0) {
            Error = "--shard env: " + Is + " gives the index only; give the count: --shard env/N";
            return false;
        }
        // With JOB_COMPLETION_INDEX=3 and env/4, 3 - 0 is below 4 and the shard is 4; an index of
        // 4 is refused as outside 0 to 3.
        if (Index < V.Base || Index - V.Base >= N) {
            Error = "--shard " + Text + ": " + Is + " is not a shard of " + IntToStr(N) + " (" + IntToStr(V.Base) +
                    " to " + IntToStr(N - 1 + V.Base) + ")";
            return false;
        }
        Shard = Index - V.Base + 1;
        Count = N;
        return true;
    }
    Error = "--shard " + Text + ": none of QUORVEL_SHARD_INDEX, JOB_COMPLETION_INDEX, CI_NODE_INDEX is set";
    return false;
}
