// Judging the scripts of a suite by what their IDEs printed and answered, the
// suite's exit code and row, and the JUnit report's counts and escaping.
#include "ReplaySuite.h"

#include <gtest/gtest.h>

namespace {

// Sets four fields and leaves the rest as TSuiteCase makes them. The State it leaves is the one
// JudgeCase must take as a script whose IDE was run, so that the printed rows and the exit code
// decide the verdict.
TSuiteCase Case(const char* Name, int ExitCode, const AnsiString& Out, const AnsiString& Err = "")
{
    TSuiteCase C;
    C.Name = Name;
    C.ExitCode = ExitCode;
    C.Out = Out;
    C.Err = Err;
    return C;
}

// Ends in its own line feed, so it can be a whole output or be appended to earlier rows. Appending
// needs an AnsiString or std::string on the left, because two character arrays cannot be added.
const char kOkSummary[] = "summary: run 1, ok 1, failed 0, error 0, not run 0\n";

// Exit code 0 with empty output would be judged "ended before its summary (exit code 0)", as the
// table below shows for a run that was killed. The State set here must therefore win over output
// and code, and the Reason becomes the message.
TSuiteCase NotRun(TCaseState State, const char* Reason)
{
    TSuiteCase C = Case("a", 0, "");
    C.State = State;
    C.Reason = Reason;
    return C;
}

// Pins the order in which evidence counts. State comes first, then error rows over failed rows,
// then whether a real summary row was printed, and whether the exit code agrees with it. Exit code
// 1 beside an all-ok summary is thus an error of type "ended", not a failed check.
TEST(ReplaySuite, EachScriptJudgedByItsRowsThenItsCode)
{
    // Message is compared in full, so a change of wording in JudgeCase has to be made here too.
    // Type and Message are empty for a pass. Neighbouring string literals without a comma between
    // them form one output.
    const struct {
        const char* Shows;
        TSuiteCase Case;
        TCaseKind Kind;
        const char* Type;
        AnsiString Message;
    } kCases[] = {
        {"every row ok", Case("a", 0, AnsiString("1: ok: ClickButton(\"b\");\n") + kOkSummary), ckPassed, "", ""},
        {"a check that failed names its line, expected and actual",
         Case("a", 1, "1: ok: x\n4: failed: CheckEditText(\"e\",\"V\");: expected \"V\", actual \"W\"\n"
                      "summary: run 2, ok 1, failed 1, error 0, not run 0\n"),
         ckFailed, "failed", "line 4: CheckEditText(\"e\",\"V\");: expected \"V\", actual \"W\""},
        {"more failed rows are counted",
         Case("a", 1, "2: failed: a\n3: failed: b\n5: failed: c\nsummary: run 3, ok 0, failed 3, error 0, not run 0\n"),
         ckFailed, "failed", "line 2: a (and 2 more failed lines)"},
        {"an error row makes an error, even after failed rows",
         Case("a", 1, "2: failed: a\n3: error: SetCheckBox(\"x\",true);: boom\n"
                      "summary: run 2, ok 0, failed 1, error 1, not run 0\n"),
         ckError, "error", "line 3: SetCheckBox(\"x\",true);: boom"},
        {"a click that raised after the lines after it ran stopped the replay: an error",
         Case("a", 1, "1: ok: c *async*\n2: ok: d\nreplay: line 1 raised after the lines after it had started: boom\n"
                      "summary: run 2, ok 2, failed 0, error 0, not run 0\n"),
         ckError, "error", "replay: line 1 raised after the lines after it had started: boom"},
        {"a dialog still open once every line had run stopped the replay: an error",
         Case("a", 1, "1: ok: c *async*\nreplay: the script ended with the modal dialog \"D\" (P) still open "
                      "(line 1 opened it); nothing closes it\n"
                      "summary: run 1, ok 1, failed 0, error 0, not run 0\n"),
         ckError, "error",
         "replay: the script ended with the modal dialog \"D\" (P) still open (line 1 opened it); nothing closes it"},
        {"a script that does not read: every bad line reaches the message's count",
         Case("a", 2, "", "script error: line 1: not a script line: x\nscript error: line 3: not a script line: y\n"),
         ckError, "script error", "script error: line 1: not a script line: x (and 1 more row)"},
        {"the time-out names its line",
         Case("a", 3, "1: ok: c\n1: error: c: timed out after 2 seconds\n"
                      "summary: run 1, ok 0, failed 0, error 1, not run 0\n"),
         ckError, "timed out", "line 1: c: timed out after 2 seconds"},
        {"an IDE that crashed", Case("a", -1073741819, "1: ok: c\n"), ckError, "ended",
         "ended before its summary (exit code -1073741819)"},
        {"an IDE killed by a signal: Wine answers 0, the summary row is missing", Case("a", 0, "1: ok: c\n"),
         ckError, "ended", "ended before its summary (exit code 0)"},
        {"killed before its first row", Case("a", 0, ""), ckError, "ended", "ended before its summary (exit code 0)"},
        {"an IDE that could not start its run says why",
         Case("a", 4, "", "demoide: --replay not run: a package is missing\n"), ckError, "ended",
         "ended before its summary (exit code 4): demoide: --replay not run: a package is missing"},
        {"exit code 0 beside a summary with a failure",
         Case("a", 0, "1: failed: x\nsummary: run 1, ok 0, failed 1, error 0, not run 0\n"), ckError, "ended",
         "the IDE ended with exit code 0 after the row \"summary: run 1, ok 0, failed 1, error 0, not run 0\""},
        {"exit code 1 beside an all-ok summary", Case("a", 1, kOkSummary), ckError, "ended",
         "the IDE ended with exit code 1 after the row \"summary: run 1, ok 1, failed 0, error 0, not run 0\""},
        {"rows ended by CR LF", Case("a", 1, "7: failed: x\r\nsummary: run 1, ok 0, failed 1, error 0, not run 0\r\n"),
         ckFailed, "failed", "line 7: x"},
        {"a row whose line holds ': failed: ' is no failed row of its own",
         Case("a", 1, "1: ok: SetEditText(\"e\",\"2: failed: no\");\n2: failed: y\n"
                      "summary: run 2, ok 1, failed 1, error 0, not run 0\n"),
         ckFailed, "failed", "line 2: y"},
        {"a row that only looks like a summary", Case("a", 0, "1: ok: SetEditText(\"e\",\"summary: run 1\");\n"),
         ckError, "ended", "ended before its summary (exit code 0)"},
        {"a script without command lines", NotRun(csSkipped, "no command lines"), ckSkipped, "skipped",
         "no command lines"},
        {"a script that never started carries the reason",
         NotRun(csNotStarted, "replay: cannot start demoide.exe: error 2"), ckError, "not started",
         "replay: cannot start demoide.exe: error 2"},
        {"the script running when the suite was interrupted", NotRun(csInterrupted, "interrupted"), ckError,
         "interrupted", "interrupted"},
    };
    // The checks are EXPECT, not ASSERT, so one wrong verdict does not hide those after it. Shows
    // is what tells the entries apart in a failure, since nearly all of them carry the same script
    // name.
    for (const auto& C : kCases) {
        TCaseVerdict V = JudgeCase(C.Case);
        EXPECT_EQ(C.Kind, V.Kind) << C.Shows;
        EXPECT_EQ(C.Type, V.Type) << C.Shows;
        EXPECT_EQ(C.Message, V.Message) << C.Shows;
        // Only the presence of details is checked here; ReportCountsAndEscapes pins what they hold
        // and in which order.
        if (V.Kind == ckError) {
            EXPECT_FALSE(V.Details.empty()) << C.Shows << ": an error carries what happened";
        }
    }
}

TEST(ReplaySuite, ExitCodeIsTheWorstAndTheRowCountsEachKind)
{
    // One sample for each way to end. Crashed has a code outside 0 to 3, and Killed has code 0 but
    // no summary row, so neither can be judged by the plain number.
    const TSuiteCase Ok = Case("a", 0, kOkSummary),
                     Failed = Case("b", 1, "1: failed: x\nsummary: run 1, ok 0, failed 1, error 0, not run 0\n"),
                     Bad = Case("c", 2, ""), Late = Case("d", 3, "summary: run 0, ok 0, failed 0, error 0, not run 1\n"),
                     Crashed = Case("e", 255, ""), Killed = Case("f", 0, "1: ok: x\n"),
                     Empty = NotRun(csSkipped, "no command lines"), Unstarted = NotRun(csNotStarted, "no");
    // An empty suite must not look like a pass, or a wrong folder or pattern would go unnoticed.
    EXPECT_EQ(1, SuiteExitCode({})) << "nothing ran";
    EXPECT_EQ(0, SuiteExitCode({Ok, Ok}));
    // A skipped script does no harm beside one that passed, but it does not count as having run:
    // the two checks below expect 1 when nothing else is there.
    EXPECT_EQ(0, SuiteExitCode({Ok, Empty}));
    EXPECT_EQ(1, SuiteExitCode({Empty, Empty})) << "nothing ran";
    EXPECT_EQ(1, SuiteExitCode({Empty})) << "nothing ran";
    EXPECT_EQ(1, SuiteExitCode({Ok, Failed, Ok}));
    EXPECT_EQ(1, SuiteExitCode({Ok, Crashed})) << "another code counts as a failure";
    EXPECT_EQ(1, SuiteExitCode({Ok, Killed})) << "a killed IDE's 0 is no pass";
    EXPECT_EQ(1, SuiteExitCode({Ok, Unstarted}));
    // The worst code is not the largest number. Crashed's 255 counts as 1, like Failed, so the 2
    // of the unreadable script wins.
    EXPECT_EQ(2, SuiteExitCode({Bad, Failed, Crashed}));
    EXPECT_EQ(3, SuiteExitCode({Late, Bad}));
    // Bad is an error, not a failure, although its code is not 0. The row says "1 error" but "0
    // errors" and "2 errors", and "1 script" but "3 scripts".
    EXPECT_EQ("suite: 3 scripts, 1 passed, 1 failed, 1 error, 0 skipped", SuiteSummaryRow({Ok, Failed, Bad}));
    EXPECT_EQ("suite: 1 script, 1 passed, 0 failed, 0 errors, 0 skipped", SuiteSummaryRow({Ok}));
    // Killed and Unstarted are the two errors and Empty the one skipped, so the four kinds add up
    // to the three scripts.
    EXPECT_EQ("suite: 3 scripts, 0 passed, 0 failed, 2 errors, 1 skipped", SuiteSummaryRow({Killed, Empty, Unstarted}));
}

// Builds one case of each kind and looks for whole fragments of the report, line feeds and indents
// included, so the layout is pinned along with the values.
TEST(ReplaySuite, ReportCountsAndEscapes)
{
    TSuiteReport R;
    R.Timestamp = "2026-01-02T03:04:05";
    R.Seconds = 1.5;
    TSuiteCase Skipped = NotRun(csSkipped, "no command lines");
    Skipped.TestName = "\xCE\xB1.txt"; // UTF-8 already: not converted
    Skipped.ClassName = "d";
    // In order: a pass, a failure, an error and a skip. The third has exit code 0 but no summary
    // row, which is what makes it an error.
    R.Cases = {Case("a&b.txt", 0, std::string("1: ok: x\n") + kOkSummary),
               Case("c.txt", 1, "2: failed: SetEditText(\"<P>\",\"\x01\");\nsummary: run 1, ok 0, failed 1, error 0, not run 0\n",
                    "stray \x7F\n"),
               Case("k.txt", 0, "1: ok: x\n", "last words\n"), Skipped};
    // The converter puts brackets around whatever it is given, so the expected text shows which
    // strings went through it. A string without brackets was written unconverted.
    const AnsiString Xml = JUnitXml(R, [](const AnsiString& S) { return "[" + S + "]"; });
    auto Has = [&](const AnsiString& Part) { return Xml.find(Part) != AnsiString::npos; };
    // The names "replay" and "localhost" are not set by this test, so they are the report's
    // defaults. The 1.5 seconds come out with three decimals.
    EXPECT_TRUE(Has("<testsuite name=\"[replay]\" tests=\"4\" failures=\"1\" errors=\"1\" skipped=\"1\" "
                    "time=\"1.500\" timestamp=\"[2026-01-02T03:04:05]\" hostname=\"[localhost]\">"))
        << Xml;
    // With no TestName and no ClassName given, the script's Name and "replay" stand in. The empty
    // error output leaves no system-err element before the closing tag.
    EXPECT_TRUE(Has("<testcase name=\"[a&amp;b.txt]\" classname=\"[replay]\" time=\"0.000\">\n"
                    "    <system-out>[1: ok: x\nsummary: run 1, ok 1, failed 0, error 0, not run 0\n]</system-out>\n"
                    "  </testcase>"))
        << Xml;
    // Quotes become &quot; in the attribute but stay as they are in the element's body. The byte 1
    // is written as the four characters \x01 in both. The body holds the failed row without the
    // summary.
    EXPECT_TRUE(Has("<failure type=\"[failed]\" message=\"[line 2: SetEditText(&quot;&lt;P&gt;&quot;,&quot;\\x01&quot;);]\">"
                    "[2: failed: SetEditText(\"&lt;P&gt;\",\"\\x01\");\n]</failure>"))
        << Xml;
    // Byte 7F gets the same visible form as byte 1.
    EXPECT_TRUE(Has("<system-err>[stray \\x7F\n]</system-err>")) << Xml;
    // The last line of the error output is added to the message, and in the body the error output
    // stands before the rows.
    EXPECT_TRUE(Has("<error type=\"[ended]\" message=\"[ended before its summary (exit code 0): last words]\">"
                    "[last words\n1: ok: x\n]</error>"))
        << "an error carries the diagnostics and rows in its body\n" << Xml;
    // TestName and ClassName appear without brackets: once set, they are taken as UTF-8 and bypass
    // the converter, while the skip reason still goes through it.
    EXPECT_TRUE(Has("<testcase name=\"\xCE\xB1.txt\" classname=\"d\" time=\"0.000\">\n"
                    "    <skipped message=\"[no command lines]\"/>"))
        << Xml;
    // Searches for the raw byte, which the visible \x01 in the text does not match.
    EXPECT_EQ(AnsiString::npos, Xml.find('\x01')) << "no control character XML cannot hold";
}

} // namespace
