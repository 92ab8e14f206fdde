// The time model of the waits (WaitBudget.h) and the runner's side of a wait: a
// line the target finds not ready yet runs only once the target says go, from a
// later turn of the loop, and its row says what the wait told.
#include "ReplayRunner.h"
#include "WaitBudget.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

TEST(WaitBudget, SecondsAndComments)
{
    struct TCase {
        const char* Text;
        bool Ok;
        unsigned Ms;
    };
    // A number needs a digit on both sides of its point, at most three decimals and a value from 0
    // to 3600. Signs, exponents and leading blanks are refused.
    const TCase Cases[] = {
        {"0", true, 0},        {"3", true, 3000},    {"0.5", true, 500},   {"1.25", true, 1250},
        {"0.001", true, 1},    {"3600", true, 3600000}, {"3601", false, 0}, {"", false, 0},
        {"1.", false, 0},      {".5", false, 0},     {"1.2345", false, 0}, {"-1", false, 0},
        {"1e3", false, 0},     {" 1", false, 0},     {"99999", false, 0},
    };
    for (const TCase& C : Cases) {
        // The odd starting value shows that a refused text leaves the caller's number untouched.
        unsigned Ms = 12345;
        EXPECT_EQ(C.Ok, ParseWaitSeconds(C.Text, Ms)) << C.Text;
        EXPECT_EQ(C.Ok ? C.Ms : 12345u, Ms) << C.Text;
    }
    unsigned Ms = 0;
    AnsiString Error;
    EXPECT_TRUE(ParseWaitComment(" wait 0.5 ", Ms, Error));
    EXPECT_EQ(500u, Ms);
    EXPECT_EQ("", Error);
    // The result tells whether the comment asks for a wait at all, not whether the number is good.
    // A caller has to look at Error too, or a misspelt number would pass as a request.
    EXPECT_TRUE(ParseWaitComment("wait soon", Ms, Error)) << "a request, with a bad number";
    EXPECT_NE(AnsiString::npos, Error.find("not 'soon'")) << Error;
    // "waits" only begins like the keyword, so an ordinary remark must not be taken for a request.
    EXPECT_FALSE(ParseWaitComment(" waits for the compile", Ms, Error)) << "prose";
    EXPECT_FALSE(ParseWaitComment(" the wait is over", Ms, Error)) << "prose";
}

TEST(WaitBudget, WhatARowSays)
{
    TWaitReport Quick;
    EXPECT_EQ("", WaitNote(Quick)) << "nothing waited for, nothing said";
    TWaitReport Short;
    Short.Waited = true;
    Short.Ms = 1240;
    Short.BudgetMs = 3000;
    Short.TimeoutSeconds = 60;
    Short.Awaited = "P to be enabled";
    EXPECT_EQ("waited 1.24 s for P to be enabled", WaitNote(Short));
    EXPECT_FALSE(NearMiss(Short));
    // Half of the 3000 ms budget is 1500 ms, so 1600 is a near miss and the 1240 above is not.
    TWaitReport Near = Short;
    Near.Ms = 1600;
    EXPECT_TRUE(NearMiss(Near));
    EXPECT_EQ("waited 1.60 s for P to be enabled; over half the line's budget (--wait 3.00 s; --timeout 60 s)",
              WaitNote(Near));
    TWaitReport Out = Short;
    Out.RanOut = true;
    Out.Ms = 3000;
    Out.Why = "it is disabled: P is disabled";
    EXPECT_EQ("waited 3.00 s for P to be enabled: it is disabled: P is disabled; ran out of the line's budget "
              "(--wait 3.00 s; --timeout 60 s)",
              WaitNote(Out));
    EXPECT_FALSE(NearMiss(Out)) << "a row that ran out is a failure, not a near miss";
    // With Progress set, the idle time of 200 ms is held against the budget and not the 1600 ms
    // waited in all.
    TWaitReport Working = Near;
    Working.Progress = true;
    Working.IdleMs = 200;
    EXPECT_FALSE(NearMiss(Working)) << "a dialog at work all along never came near the budget";
    // A time-out of 0 means none, and the note says so instead of printing "0 s".
    Out.TimeoutSeconds = 0;
    EXPECT_NE(AnsiString::npos, WaitNote(Out).find("(--wait 3.00 s; no --timeout)"));
}

// A target whose lines wait until the test says go.
class TWaitingTarget : public TReplayTarget {
public:
    std::vector<AnsiString> Rows;
    // Each go is kept after use, so the test can call an old one again.
    std::vector<std::function<void()>> Waiting;
    AnsiString Note;
    int Clicks = 0;
    // The value -1 stands until the runner reports its end.
    int EndedCode = -1;

    bool Click(const TCommandRow&, const TScriptLine&) override { return ++Clicks, true; }
    bool Set(const TCommandRow&, const TScriptLine&) override { return true; }
    bool Read(const TCommandRow&, const TScriptLine&, TControlValue&) override { return false; }
    bool PostDeferred(std::function<void()>) override { return false; }
    void Output(const AnsiString& Row) override { Rows.push_back(Row); }
    void Ended(int Code, int) override { EndedCode = Code; }
    // Returning false leaves the line pending, and it runs when Go is called. The test holds on to
    // Go and so decides when that is.
    bool ReadyFor(const TScriptLine&, std::function<void()> Go) override
    {
        Waiting.push_back(std::move(Go));
        return false;
    }
    AnsiString WaitNote(const TScriptLine&) override { return Note; }
};

TEST(ReplayWait, ALineRunsOnlyOnceItsTargetSaysGo)
{
    TWaitingTarget T;
    TReplayRunner R(ParseScript("ClickButton(\"a\");\nClickButton(\"b\");\n"), T);
    R.Start();
    EXPECT_EQ(0, T.Clicks) << "the first line waits";
    ASSERT_EQ(1u, T.Waiting.size());
    T.Note = "waited 0.20 s for a to be shown";
    T.Waiting[0]();
    EXPECT_EQ(1, T.Clicks);
    ASSERT_EQ(1u, T.Rows.size());
    // The note is appended to the row as a comment, after the line's own text.
    EXPECT_EQ("1: ok: ClickButton(\"a\"); // waited 0.20 s for a to be shown", T.Rows[0]);
    ASSERT_EQ(2u, T.Waiting.size()) << "the second line waits in turn";
    T.Waiting[0]();
    // Without this guard the old go would run the second line before its target was ready.
    EXPECT_EQ(1, T.Clicks) << "a go that was used already does nothing";
    R.StopHere();
    T.Waiting[1]();
    EXPECT_EQ(1, T.Clicks) << "a go after the replay stopped does nothing";
    // Stopping early ends the replay as failed, although the one line that ran was ok.
    EXPECT_EQ(rcFailed, T.EndedCode);
}

} // namespace
