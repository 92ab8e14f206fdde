// Which scripts a suite runs and where: tags from the leading comments, the
// selection by tag and name, shards balanced by an earlier run's durations,
// and the shard a CI engine hands in through the environment. Portable.
#include "ScriptSelection.h"

#include <gtest/gtest.h>

namespace {

TEST(ScriptTags, FromTheLeadingCommentsOnly)
{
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
    TScriptSelection All;
    EXPECT_FALSE(All.Narrows());
    EXPECT_TRUE(All.Chooses("a.txt", None));

    TScriptSelection S;
    S.AddTag("SMOKE");
    S.AddTag("slow");
    S.AddExcludedTag("options");
    EXPECT_TRUE(S.Narrows());
    EXPECT_FALSE(S.Chooses("a.txt", Smoke)) << "excluded wins";
    EXPECT_TRUE(S.Chooses("a.txt", Slow)) << "any of the tags";
    EXPECT_FALSE(S.Chooses("a.txt", None));

    TScriptSelection G;
    AnsiString Error;
    ASSERT_TRUE(G.AddPattern("^login/.*-2", Error)) << Error;
    ASSERT_TRUE(G.AddPattern("options$", Error)) << Error;
    EXPECT_TRUE(G.Chooses("login/a-2.txt", None));
    EXPECT_TRUE(G.Chooses("login\\b-2.txt", None)) << "a folder written with '\\' reads as '/'";
    EXPECT_FALSE(G.Chooses("x/login/a-2.txt", None));
    EXPECT_FALSE(G.Chooses("options.txt", None));
    EXPECT_TRUE(G.Chooses("p/options", None));
    EXPECT_EQ("--grep '^login/.*-2' --grep 'options$'", G.Described());
    EXPECT_FALSE(G.AddPattern("(unclosed", Error));
    EXPECT_NE(AnsiString::npos, Error.find("--grep takes a regular expression, not '(unclosed'")) << Error;
    EXPECT_EQ("--tag smoke --tag slow --exclude-tag options", S.Described());
}

} // namespace
