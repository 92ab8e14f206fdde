// Which scripts a suite runs and where: tags from the leading comments, the
// selection by tag and name, shards balanced by an earlier run's durations,
// and the shard a CI engine hands in through the environment. Portable.
#include "LineTimes.h"
#include "ScriptSelection.h"
#include "ShardPlan.h"
#include "ShardSplit.h"

#include <algorithm>
#include <map>

#include <gtest/gtest.h>

namespace {

// Tags count only up to the first command; blank lines and other comments before it do not end the
// search.
TEST(ScriptTags, FromTheLeadingCommentsOnly)
{
    // The second row, traced: the empty line and the login comment are passed over,
    // //tags:Smoke,,SLOW  x gives smoke, slow and x, and the last comment adds nightly. The word
    // before the colon matches in any case, tags are lower-cased, empty entries between commas
    // vanish, and a repeated smoke keeps its first place.
    const struct {
        const char* Text;
        std::vector<AnsiString> Tags;
    } kCases[] = {
        {"// tags: smoke, options\nClickButton(\"a\");\n", {"smoke", "options"}},
        {"\r\n  // login flow\r\n//tags:Smoke,,SLOW  x\r\n// Tags: smoke nightly\r\n", {"smoke", "slow", "x", "nightly"}},
        {"ClickButton(\"a\");\n// tags: late\n", {}},
        {"// no tags here\n// tagsoup: a\n", {}},
        {"// tags:\n", {}},
        {"", {}},
    };
    for (const auto& C : kCases)
        EXPECT_EQ(C.Tags, ScriptTags(C.Text)) << C.Text;
}

TEST(ScriptSelection, TagsExcludedTagsAndPatterns)
{
    const std::vector<AnsiString> Smoke = {"smoke", "options"}, Slow = {"slow"}, None;
    // With nothing added, a selection takes every script, tagged or not.
    TScriptSelection All;
    EXPECT_FALSE(All.Narrows());
    EXPECT_TRUE(All.Chooses("a.txt", None));

    TScriptSelection S;
    S.AddTag("SMOKE");
    S.AddTag("slow");
    S.AddExcludedTag("options");
    EXPECT_TRUE(S.Narrows());
    // The script has the wanted tag smoke and the excluded tag options; the exclusion decides,
    // whatever else matches.
    EXPECT_FALSE(S.Chooses("a.txt", Smoke)) << "excluded wins";
    EXPECT_TRUE(S.Chooses("a.txt", Slow)) << "any of the tags";
    // Once a tag is asked for, a script without tags is left out.
    EXPECT_FALSE(S.Chooses("a.txt", None));

    TScriptSelection G;
    AnsiString Error;
    // A second pattern widens the choice: a name needs to match one of them, not both.
    ASSERT_TRUE(G.AddPattern("^login/.*-2", Error)) << Error;
    ASSERT_TRUE(G.AddPattern("options$", Error)) << Error;
    EXPECT_TRUE(G.Chooses("login/a-2.txt", None));
    EXPECT_TRUE(G.Chooses("login\\b-2.txt", None)) << "a folder written with '\\' reads as '/'";
    EXPECT_FALSE(G.Chooses("x/login/a-2.txt", None));
    // The extension is part of the name that is matched, so options$ misses options.txt and finds
    // p/options.
    EXPECT_FALSE(G.Chooses("options.txt", None));
    EXPECT_TRUE(G.Chooses("p/options", None));
    EXPECT_EQ("--grep '^login/.*-2' --grep 'options$'", G.Described());
    // A pattern that does not compile is reported through the return value and Error, not by an
    // exception.
    EXPECT_FALSE(G.AddPattern("(unclosed", Error));
    EXPECT_NE(AnsiString::npos, Error.find("--grep takes a regular expression, not '(unclosed'")) << Error;
    EXPECT_EQ("--tag smoke --tag slow --exclude-tag options", S.Described());
}

TEST(LineTimes, EachLinesOwnTimeReadsBack)
{
    // Line 4 is run twice (the debugger's Retry): its times add up.
    const std::vector<TLineTime> T = LineTimesOf({{2, 0.0}, {3, 0.25}, {4, 0.5}, {4, 1.5}, {7, 1.75}}, 2.0);
    ASSERT_EQ(4u, T.size());
    EXPECT_EQ("2:0.250 3:0.250 4:1.250 7:0.250", WriteLineTimes(T));
    const std::vector<TLineTime> Back = ReadLineTimes(WriteLineTimes(T) + "\n");
    ASSERT_EQ(4u, Back.size());
    EXPECT_DOUBLE_EQ(1.25, TimeOfLine(Back, 4));
    // A negative answer means no time, which keeps it apart from a line that took 0 seconds.
    EXPECT_LT(TimeOfLine(Back, 5), 0) << "a line that did not run has no time";
    EXPECT_TRUE(LineTimesOf({}, 3).empty());
    // What does not read is skipped, the rest kept.
    const std::vector<TLineTime> Bad = ReadLineTimes("x:1 3: :2 -1:2 5:-1 6:1e9 7:nan 8:0.5 9:1s 10:2");
    ASSERT_EQ(2u, Bad.size()) << WriteLineTimes(Bad);
    EXPECT_EQ("8:0.500 10:2.000", WriteLineTimes(Bad));
}

// Seconds of each script's time in shard 1 .. Count.
std::vector<double> Loads(const std::vector<AnsiString>& Names, const std::map<AnsiString, double>& Seconds,
                          const std::vector<int>& Shards, int Count)
{
    std::vector<double> L(static_cast<size_t>(Count), 0);
    for (size_t I = 0; I < Names.size(); ++I) {
        EXPECT_GE(Shards[I], 1);
        EXPECT_LE(Shards[I], Count);
        const auto It = Seconds.find(Names[I]);
        // Shards are numbered from 1 and the vector from 0. A script without a recorded time adds
        // nothing to its shard's load.
        L[static_cast<size_t>(Shards[I] - 1)] += It == Seconds.end() ? 0 : It->second;
    }
    return L;
}

TEST(ShardPlan, DurationsBalanceTheShardsTheSameWayEverywhere)
{
    std::vector<AnsiString> Names;
    std::map<AnsiString, double> Seconds;
    // I * 37 % 10 runs through all ten digits in every ten steps, so each duration from 1 to 10
    // occurs four times, 220 s in all. The tie set below makes that 219, so a shard may hold at
    // most 219 / 4 * 1.1, about 60.2 s.
    for (int I = 0; I < 40; ++I) {
        Names.push_back("s/" + std::to_string(I) + ".txt");
        Seconds[Names.back()] = 1 + (I * 37 % 10);  // 1 to 10 s
    }
    Seconds["s/0.txt"] = Seconds["s/1.txt"] = 4;  // a tie, broken by the name
    const std::vector<int> Shards = ShardsByDuration(Names, Seconds, 4);
    ASSERT_EQ(Names.size(), Shards.size()) << "every script in exactly one shard";
    const std::vector<double> L = Loads(Names, Seconds, Shards, 4);
    double Total = 0;
    for (double X : L)
        Total += X;
    EXPECT_LE(*std::max_element(L.begin(), L.end()), Total / 4 * 1.1) << "largest first onto the least loaded";

    // The same names and times in another order: the same shard for each name.
    std::vector<AnsiString> Reversed(Names.rbegin(), Names.rend());
    const std::vector<int> Again = ShardsByDuration(Reversed, Seconds, 4);
    for (size_t I = 0; I < Names.size(); ++I)
        EXPECT_EQ(Shards[I], Again[Names.size() - 1 - I]) << Names[I];

    // A script with no time keeps its name's hash; the others do not move for it.
    std::vector<AnsiString> More = Names;
    More.push_back("s/new.txt");
    const std::vector<int> WithNew = ShardsByDuration(More, Seconds, 4);
    EXPECT_EQ(ShardOf("s/new.txt", 4), WithNew.back());
    // The untimed script takes no part in the balancing, so adding one leaves the other 40 in
    // their shards.
    EXPECT_EQ(Shards, std::vector<int>(WithNew.begin(), WithNew.end() - 1));
    EXPECT_EQ(std::vector<int>(3, 1), ShardsByDuration({"a", "b", "c"}, Seconds, 1)) << "one shard holds all";
}

TEST(ShardPlan, TheShardFromTheEnvironment)
{
    // JOB_COMPLETION_INDEX counts from 0, so 3 means shard 4 of 4 and 4 is refused;
    // QUORVEL_SHARD_INDEX and CI_NODE_INDEX count from 1. QUORVEL_SHARD_INDEX wins when several
    // are set. CI_NODE_TOTAL can supply the count for a bare env, but must equal N when both are
    // given.
    const struct {
        const char* Text;
        std::map<AnsiString, AnsiString> Environment;
        int Shard, Count;    // 0: refused
        const char* Error;   // a part of the message
    } kCases[] = {
        {"env/4", {{"JOB_COMPLETION_INDEX", "0"}}, 1, 4, ""},
        {"env/4", {{"JOB_COMPLETION_INDEX", "3"}}, 4, 4, ""},
        {"env/4", {{"JOB_COMPLETION_INDEX", "4"}}, 0, 0, "JOB_COMPLETION_INDEX=4 is not a shard of 4 (0 to 3)"},
        {"env/4", {{"QUORVEL_SHARD_INDEX", "4"}, {"JOB_COMPLETION_INDEX", "0"}}, 4, 4, ""},
        {"env/4", {{"QUORVEL_SHARD_INDEX", "0"}}, 0, 0, "QUORVEL_SHARD_INDEX=0 is not a shard of 4 (1 to 4)"},
        {"env/3", {{"CI_NODE_INDEX", "3"}, {"CI_NODE_TOTAL", "3"}}, 3, 3, ""},
        {"env", {{"CI_NODE_INDEX", "2"}, {"CI_NODE_TOTAL", "5"}}, 2, 5, ""},
        {"env/4", {{"CI_NODE_INDEX", "2"}, {"CI_NODE_TOTAL", "5"}}, 0, 0, "names 4 shards, CI_NODE_TOTAL=5"},
        {"env", {{"JOB_COMPLETION_INDEX", "1"}}, 0, 0, "gives the index only; give the count: --shard env/N"},
        {"env/4", {{"JOB_COMPLETION_INDEX", "01"}}, 0, 0, "JOB_COMPLETION_INDEX=01 is not a whole number"},
        {"env/4", {{"JOB_COMPLETION_INDEX", " 1"}}, 0, 0, "is not a whole number"},
        {"env/4", {}, 0, 0, "none of QUORVEL_SHARD_INDEX, JOB_COMPLETION_INDEX, CI_NODE_INDEX is set"},
        {"env/0", {{"JOB_COMPLETION_INDEX", "0"}}, 0, 0, "--shard env/N takes the count N"},
        {"env/x", {{"JOB_COMPLETION_INDEX", "0"}}, 0, 0, "--shard env/N takes the count N"},
    };
    for (const auto& C : kCases) {
        // Holds for env/0 and env/x too: the text is recognized as an environment shard first, and
        // its bad count is then refused with a message of its own.
        EXPECT_TRUE(IsEnvironmentShard(C.Text));
        int Shard = 0, Count = 0;
        AnsiString Error;
        const bool Ok = ShardFromEnvironment(
            C.Text,
            [&](const char* Name, AnsiString& Value) {
                // The lookup reads the row's map instead of the process environment, so a run
                // inside a CI job that sets these variables gives the same results. Returning
                // false means the variable is not set.
                const auto It = C.Environment.find(Name);
                if (It == C.Environment.end())
                    return false;
                Value = It->second;
                return true;
            },
            Shard, Count, Error);
        EXPECT_EQ(C.Shard != 0, Ok) << C.Text << ": " << Error;
        if (C.Shard) {
            EXPECT_EQ(C.Shard, Shard) << C.Text;
            EXPECT_EQ(C.Count, Count) << C.Text;
        } else {
            EXPECT_NE(AnsiString::npos, Error.find(C.Error)) << C.Text << ": " << Error;
        }
    }
    EXPECT_FALSE(IsEnvironmentShard("1/4"));
    // Starting with env is not enough; the word must end there or be followed by a slash.
    EXPECT_FALSE(IsEnvironmentShard("envy/4"));
}

} // namespace
