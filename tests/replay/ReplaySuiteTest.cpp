// Judging the scripts of a suite by what their IDEs printed and answered, the
// suite's exit code and row, and the JUnit report's counts and escaping.
#include "ReplaySuite.h"

#include <gtest/gtest.h>

namespace {

TSuiteCase Case(const char* Name, int ExitCode, const AnsiString& Out, const AnsiString& Err = "")
{
    TSuiteCase C;
    C.Name = Name;
    C.ExitCode = ExitCode;
    C.Out = Out;
    C.Err = Err;
    return C;
}

TEST(ReplaySuite, EachScriptJudgedByItsCodeAndRows)
{
    const struct {
        const char* Shows;
        TSuiteCase Case;
        TCaseKind Kind;
        const char* Type;
        AnsiString Message;
    } kCases[] = {
        {"every row ok", Case("a", 0, "1: ok: ClickButton(\"b\");\nsummary: run 1, ok 1\n"), ckPassed, "", ""},
        {"a check that failed names its line, expected and actual",
         Case("a", 1, "1: ok: x\n4: failed: CheckEditText(\"e\",\"V\");: expected \"V\", actual \"W\"\n"), ckFailed,
         "failed", "line 4: CheckEditText(\"e\",\"V\");: expected \"V\", actual \"W\""},
        {"more failed rows are counted",
         Case("a", 1, "2: failed: a\n3: failed: b\n5: failed: c\n"), ckFailed, "failed",
         "line 2: a (and 2 more failed lines)"},
        {"an error row makes an error, even after failed rows",
         Case("a", 1, "2: failed: a\n3: error: SetCheckBox(\"x\",true);: boom\n"), ckError, "error",
         "line 3: SetCheckBox(\"x\",true);: boom"},
        {"a script that does not read", Case("a", 2, "", "script error: line 1: not a script line: x\n"), ckError,
         "script error", "script error: line 1: not a script line: x"},
        {"the time-out names its line",
         Case("a", 3, "1: ok: c\n1: error: c: timed out after 2 seconds\n"), ckError, "timed out",
         "line 1: c: timed out after 2 seconds"},
        {"an IDE that crashed", Case("a", -1073741819, "1: ok: c\n"), ckError, "ended",
         "the IDE ended with exit code -1073741819"},
        {"rows ended by CR LF", Case("a", 1, "7: failed: x\r\n"), ckFailed, "failed", "line 7: x"},
        {"a row whose line holds ': failed: ' is no failed row of its own",
         Case("a", 1, "1: ok: SetEditText(\"e\",\"2: failed: no\");\n2: failed: y\n"), ckFailed, "failed",
         "line 2: y"},
    };
    for (const auto& C : kCases) {
        TCaseVerdict V = JudgeCase(C.Case);
        EXPECT_EQ(C.Kind, V.Kind) << C.Shows;
        EXPECT_EQ(C.Type, V.Type) << C.Shows;
        EXPECT_EQ(C.Message, V.Message) << C.Shows;
    }
}

TEST(ReplaySuite, ExitCodeIsTheWorstAndTheRowCountsEachKind)
{
    const TSuiteCase Ok = Case("a", 0, ""), Failed = Case("b", 1, "1: failed: x\n"),
                     Bad = Case("c", 2, ""), Late = Case("d", 3, ""), Crashed = Case("e", 255, "");
    EXPECT_EQ(0, SuiteExitCode({}));
    EXPECT_EQ(0, SuiteExitCode({Ok, Ok}));
    EXPECT_EQ(1, SuiteExitCode({Ok, Failed, Ok}));
    EXPECT_EQ(1, SuiteExitCode({Ok, Crashed})) << "another code counts as a failure";
    EXPECT_EQ(2, SuiteExitCode({Bad, Failed, Crashed}));
    EXPECT_EQ(3, SuiteExitCode({Late, Bad}));
    EXPECT_EQ("suite: 3 scripts, 1 passed, 1 failed, 1 error", SuiteSummaryRow({Ok, Failed, Bad}));
    EXPECT_EQ("suite: 1 script, 1 passed, 0 failed, 0 errors", SuiteSummaryRow({Ok}));
}

TEST(ReplaySuite, ReportCountsAndEscapes)
{
    TSuiteReport R;
    R.Timestamp = "2026-01-02T03:04:05";
    R.Seconds = 1.5;
    R.Cases = {Case("a&b.txt", 0, "1: ok: x\n"),
               Case("c.txt", 1, "2: failed: SetEditText(\"<P>\",\"\x01\");\n", "stray \x7F\n")};
    const AnsiString Xml = JUnitXml(R, [](const AnsiString& S) { return "[" + S + "]"; });
    auto Has = [&](const AnsiString& Part) { return Xml.find(Part) != AnsiString::npos; };
    EXPECT_TRUE(Has("<testsuite name=\"[replay]\" tests=\"2\" failures=\"1\" errors=\"0\" skipped=\"0\" "
                    "time=\"1.500\" timestamp=\"[2026-01-02T03:04:05]\" hostname=\"[localhost]\">"))
        << Xml;
    EXPECT_TRUE(Has("<testcase name=\"[a&amp;b.txt]\" classname=\"[replay]\" time=\"0.000\"/>")) << Xml;
    EXPECT_TRUE(Has("<failure type=\"[failed]\" message=\"[line 2: SetEditText(&quot;&lt;P&gt;&quot;,&quot;\\x01&quot;);]\">"
                    "[2: failed: SetEditText(\"&lt;P&gt;\",\"\\x01\");\n]</failure>"))
        << Xml;
    EXPECT_TRUE(Has("<system-err>[== c.txt\nstray \\x7F\n]</system-err>")) << Xml;
    EXPECT_EQ(AnsiString::npos, Xml.find('\x01')) << "no control character XML cannot hold";
}

} // namespace
