// The rows a replay prints, read back by the unit that writes them.
#include "ReplayRows.h"

#include <gtest/gtest.h>

namespace {

TEST(ReplayRows, EachRowReadsBackAsWritten)
{
    const struct {
        int Number;
        TRowKind Kind;
        AnsiString Line, Tail, Rest;
    } kRows[] = {
        {1, rkOk, "ClickButton(\"b\");", "", "ClickButton(\"b\");"},
        {12, rkOk, "GetEditText(\"e\");", " => \"x\"", "GetEditText(\"e\"); => \"x\""},
        {7, rkFailed, "CheckEditText(\"e\",\"V\");", ": expected \"V\", actual \"W\"",
         "CheckEditText(\"e\",\"V\"); expected \"V\", actual \"W\""},
        {3, rkError, "SetCheckBox(\"x\",true);", "boom", "SetCheckBox(\"x\",true); boom"},
        // After its ";" a line's reason follows a blank, never ";:"; after the marker a colon.
        {6, rkFailed, "SetCheckBox(\"x\",true);", ": refused", "SetCheckBox(\"x\",true); refused"},
        {5, rkError, "ClickButton(\"b\"); *async*", "boom", "ClickButton(\"b\"); *async*: boom"},
        // A line whose text looks like another row is still its own line's row.
        {2, rkOk, "SetEditText(\"e\",\"5: failed: no\");", "", "SetEditText(\"e\",\"5: failed: no\");"},
        {4, rkOk, "a\tb", "", "a\\tb"},
    };
    for (const auto& R : kRows) {
        const AnsiString Row = LineRow(R.Number, R.Kind, R.Line, R.Tail);
        TLineRow Back;
        ASSERT_TRUE(ReadLineRow(Row, Back)) << Row;
        EXPECT_EQ(R.Number, Back.Number) << Row;
        EXPECT_EQ(R.Kind, Back.Kind) << Row;
        EXPECT_EQ(R.Rest, Back.Rest) << Row;
        TReplayTally T;
        EXPECT_FALSE(ReadSummaryRow(Row, T)) << Row;
        EXPECT_FALSE(IsReplayRow(Row)) << Row;
    }
    for (const AnsiString& Other : {ReplayRow("timed out after 5 seconds"), ScriptErrorRow("line 1: x"),
                                    AnsiString("== a.txt"), AnsiString("1: okay: x"), AnsiString(": ok: x"),
                                    AnsiString("1234567890: ok: x")}) {
        TLineRow Back;
        EXPECT_FALSE(ReadLineRow(Other, Back)) << Other;
    }
    EXPECT_TRUE(IsReplayRow(ReplayRow("x")));
    EXPECT_TRUE(IsScriptErrorRow(ScriptErrorRow("x")));
}

TEST(ReplayRows, SummaryReadsBackExactly)
{
    TReplayTally T;
    T.Run = 5;
    T.Ok = 3;
    T.Failed = 1;
    T.Error = 1;
    T.NotRun = 2;
    TReplayTally Back;
    ASSERT_TRUE(ReadSummaryRow(ReplaySummaryRow(T), Back));
    EXPECT_EQ(ReplaySummaryRow(T), ReplaySummaryRow(Back));
    for (const char* Near : {"summary: run 1", "summary: run 1, ok 1, failed 0, error 0, not run 0 and more",
                             "summary: run 01, ok 1, failed 0, error 0, not run 0",
                             " summary: run 1, ok 1, failed 0, error 0, not run 0"})
        EXPECT_FALSE(ReadSummaryRow(Near, Back)) << Near;
    // The last summary counts: a getter's value may hold an earlier one.
    const std::vector<AnsiString> Rows = RowsOf("1: ok: x\r\nsummary: run 1, ok 1, failed 0, error 0, not run 0\n"
                                                "summary: run 2, ok 1, failed 1, error 0, not run 0");
    ASSERT_EQ(3u, Rows.size());
    EXPECT_EQ("1: ok: x", Rows[0]) << "CR before LF is no part of the row";
    ASSERT_TRUE(LastSummary(Rows, Back));
    EXPECT_EQ(1, Back.Failed);
}

// A getter of a huge edit makes a row of bounded size that says how long it was.
TEST(ReplayRows, LargeRowsAreCutWithTheirLength)
{
    const AnsiString Value(3u << 20, 'x');
    const AnsiString Row = LineRow(9, rkOk, "GetEditText(\"e\");", " => \"" + Value + "\"");
    EXPECT_LT(Row.size(), kMaxRowBytes + 100);
    EXPECT_NE(AnsiString::npos, Row.find("[cut: " + IntToStr(static_cast<int64_t>(Value.size()) + 30) + " bytes in all]"))
        << Row.substr(Row.size() - 60);
    TLineRow Back;
    ASSERT_TRUE(ReadLineRow(Row, Back));
    EXPECT_EQ(9, Back.Number);
    EXPECT_EQ(ReplayRow("short"), BoundedRow(ReplayRow("short")));
}

} // namespace
