// Judging the scripts of a suite by what their IDEs printed and answered, the
// suite's exit code and row, the JUnit report's counts and escaping, the report
// read back, and the split into shards.
#include "CaseVerdict.h"
#include "JUnitReport.h"
#include "ShardSplit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

// Builds a case whose IDE ran and ended. State stays at its default, so the verdict comes from the
// exit code and the two texts. TestName and ClassName stay empty, and the report then writes Name
// and the class "replay" in their place.
TSuiteCase Case(const char* Name, int ExitCode, const AnsiString& Out, const AnsiString& Err = "")
{
    TSuiteCase C;
    C.Name = Name;
    C.ExitCode = ExitCode;
    C.Out = Out;
    C.Err = Err;
    return C;
}

// A pass needs this row as well as exit code 0: the same exit code without a summary is judged
// "ended". It ends in a newline so that it can close a list of rows, and being a plain array it
// needs a string object on the other side of a +.
const char kOkSummary[] = "summary: run 1, ok 1, failed 0, error 0, not run 0\n";

// Builds a case that its State and Reason decide. Exit code 0 with no output would otherwise read
// as an IDE killed before its first row, so these cases also show that the state is looked at
// before the output.
TSuiteCase NotRun(TCaseState State, const char* Reason)
{
    TSuiteCase C = Case("a", 0, "");
    C.State = State;
    C.Reason = Reason;
    return C;
}

// Exit code and summary have to agree: 0 beside a failed row, or 1 beside an all-ok summary, is an
// error and not a pass or a failure. A missing summary is an error too, even with exit code 0. A
// "replay:" row saying that the replay was stopped makes an error although the summary counts
// none.
TEST(ReplaySuite, EachScriptJudgedByItsRowsThenItsCode)
{
    const struct {
        const char* Shows;
        TSuiteCase Case;
        TCaseKind Kind;
        // The type is finer than the kind: "script error", "timed out", "crashed", "ended", "not
        // started" and "interrupted" all come with ckError, and the report writes it as the type
        // attribute.
        const char* Type;
        AnsiString Message;
    } kCases[] = {
        {"every row ok", Case("a", 0, AnsiString("1: ok: ClickButton(\"b\");\n") + kOkSummary), ckPassed, "", ""},
        {"a check that failed names its line, expected and actual",
         Case("a", 1, "1: ok: x\n4: failed: CheckEditText(\"e\",\"V\"); expected \"V\", actual \"W\"\n"
                      "summary: run 2, ok 1, failed 1, error 0, not run 0\n"),
         ckFailed, "failed", "line 4: CheckEditText(\"e\",\"V\"); expected \"V\", actual \"W\""},
        {"more failed rows are counted",
         Case("a", 1, "2: failed: a\n3: failed: b\n5: failed: c\nsummary: run 3, ok 0, failed 3, error 0, not run 0\n"),
         ckFailed, "failed", "line 2: a (and 2 more failed lines)"},
        {"an error row makes an error, even after failed rows; the first failure heads it",
         Case("a", 1, "2: failed: a\n3: error: SetCheckBox(\"x\",true); boom\n"
                      "summary: run 2, ok 0, failed 1, error 1, not run 0\n"),
         ckError, "error", "line 2: a (then line 3: SetCheckBox(\"x\",true); boom)"},
        {"a dialog left open at the end after a misspelt path: the misspelt path heads it",
         Case("a", 1, "1: ok: c *async*\n3: failed: SetEditText(\"P->TitelEdit[TEdit]\",\"x\"); // segment 2\n"
                      "replay: the script ended with the modal dialog \"D\" (P) still open\n"
                      "summary: run 2, ok 1, failed 1, error 0, not run 0\n"),
         ckError, "error",
         "line 3: SetEditText(\"P->TitelEdit[TEdit]\",\"x\"); // segment 2 (then replay: the script ended with the modal "
         "dialog \"D\" (P) still open)"},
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
        {"an IDE that crashed after its summary, its own row saying so",
         Case("a", rcCrashed, AnsiString("1: ok: c\n") + kOkSummary,
              "replay: the IDE crashed: exception 0xC0000005 at 0x6A1B2C3D\n"),
         ckError, "crashed", "replay: the IDE crashed: exception 0xC0000005 at 0x6A1B2C3D (after its summary)"},
        {"an IDE that crashed before its summary", Case("a", rcCrashed, "1: ok: c\n",
                                                        "replay: the IDE crashed: exception 0xC0000094 at 0x00401000\n"),
         ckError, "crashed", "replay: the IDE crashed: exception 0xC0000094 at 0x00401000 (before its summary)"},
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
    for (const auto& C : kCases) {
        // The loop uses EXPECT and not ASSERT, so one wrong entry does not hide those after it,
        // and Shows tells which entry it was.
        TCaseVerdict V = JudgeCase(C.Case);
        EXPECT_EQ(C.Kind, V.Kind) << C.Shows;
        EXPECT_EQ(C.Type, V.Type) << C.Shows;
        EXPECT_EQ(C.Message, V.Message) << C.Shows;
        // Only errors are held to having details. For an IDE that printed nothing there are no
        // rows to show, and the details must still not be empty.
        if (V.Kind == ckError) {
            EXPECT_FALSE(V.Details.empty()) << C.Shows << ": an error carries what happened";
        }
    }
}

// The codes rank 3 over 2 over 1 over 0, whatever the order of the cases. Codes outside that range
// are not passed on: a case that ended with 255 makes the suite end with 1.
TEST(ReplaySuite, ExitCodeIsTheWorstAndTheRowCountsEachKind)
{
    // Killed has exit code 0 but no summary, and Unstarted has exit code 0 because it never ran.
    // Both would pass if the suite only took the highest exit code, so the suite's code has to
    // rest on the verdicts as well.
    const TSuiteCase Ok = Case("a", 0, kOkSummary),
                     Failed = Case("b", 1, "1: failed: x\nsummary: run 1, ok 0, failed 1, error 0, not run 0\n"),
                     Bad = Case("c", 2, ""), Late = Case("d", 3, "summary: run 0, ok 0, failed 0, error 0, not run 1\n"),
                     Crashed = Case("e", 255, ""), Killed = Case("f", 0, "1: ok: x\n"),
                     Empty = NotRun(csSkipped, "no command lines"), Unstarted = NotRun(csNotStarted, "no");
    // An empty suite fails, so that a wrong path or filter that picks no script does not look like
    // a success.
    EXPECT_EQ(1, SuiteExitCode({})) << "nothing ran";
    EXPECT_EQ(0, SuiteExitCode({Ok, Ok}));
    // A skipped script does not spoil a suite in which another one passed, but skipped scripts
    // alone count as nothing having run.
    EXPECT_EQ(0, SuiteExitCode({Ok, Empty}));
    EXPECT_EQ(1, SuiteExitCode({Empty, Empty})) << "nothing ran";
    EXPECT_EQ(1, SuiteExitCode({Empty})) << "nothing ran";
    EXPECT_EQ(1, SuiteExitCode({Ok, Failed, Ok}));
    EXPECT_EQ(1, SuiteExitCode({Ok, Crashed})) << "another code counts as a failure";
    EXPECT_EQ(1, SuiteExitCode({Ok, Killed})) << "a killed IDE's 0 is no pass";
    EXPECT_EQ(1, SuiteExitCode({Ok, Unstarted}));
    // The 2 wins over the failure's 1 and over the crashed case's raw 255, which counts as 1 here.
    EXPECT_EQ(2, SuiteExitCode({Bad, Failed, Crashed}));
    // Late stands first and Bad last, so a suite that simply took the last code would give 2.
    EXPECT_EQ(3, SuiteExitCode({Late, Bad}));
    // Nouns follow their count, "1 error" but "0 errors" and "1 script" but "3 scripts", while
    // "passed", "failed" and "skipped" stay as they are.
    EXPECT_EQ("suite: 3 scripts, 1 passed, 1 failed, 1 error, 0 skipped", SuiteSummaryRow({Ok, Failed, Bad}));
    EXPECT_EQ("suite: 1 script, 1 passed, 0 failed, 0 errors, 0 skipped", SuiteSummaryRow({Ok}));
    // Killed and Unstarted are the two errors, though neither has an exit code other than 0.
    EXPECT_EQ("suite: 3 scripts, 0 passed, 0 failed, 2 errors, 1 skipped", SuiteSummaryRow({Killed, Empty, Unstarted}));
}

TEST(ReplaySuite, ReportCountsAndEscapes)
{
    TSuiteReport R;
    R.Timestamp = "2026-01-02T03:04:05";
    R.Seconds = 1.5;
    TSuiteCase Skipped = NotRun(csSkipped, "no command lines");
    // The converter below puts brackets round what it is given, and this name is expected without
    // them. Converting it a second time would garble the two bytes of its first letter.
    Skipped.TestName = "\xCE\xB1.txt"; // UTF-8 already: not converted
    Skipped.ClassName = "d";
    // One case of each outcome: a pass, a failure, an error for want of a summary, and a skip.
    // That gives the counts tests 4, failures 1, errors 1 and skipped 1.
    R.Cases = {Case("a&b.txt", 0, std::string("1: ok: x\n") + kOkSummary),
               Case("c.txt", 1, "2: failed: SetEditText(\"<P>\",\"\x01\");\nsummary: run 1, ok 0, failed 1, error 0, not run 0\n",
                    "stray \x7F\n"),
               Case("k.txt", 0, "1: ok: x\n", "last words\n"), Skipped};
    // The brackets stand in for a real conversion to UTF-8. They make visible which texts went
    // through the converter, and a text converted twice would show two pairs.
    const AnsiString Xml = JUnitXml(R, [](const AnsiString& S) { return "[" + S + "]"; });
    auto Has = [&](const AnsiString& Part) { return Xml.find(Part) != AnsiString::npos; };
    // R.Hostname was not set, so the report falls back to "localhost". Seconds are written with
    // three decimals, 1.5 as "1.500".
    EXPECT_TRUE(Has("<testsuite name=\"[replay]\" tests=\"4\" failures=\"1\" errors=\"1\" skipped=\"1\" "
                    "time=\"1.500\" timestamp=\"[2026-01-02T03:04:05]\" hostname=\"[localhost]\">"))
        << Xml;
    // A passed case has no element for a verdict, but its rows are still kept, in system-out.
    EXPECT_TRUE(Has("<testcase name=\"[a&amp;b.txt]\" classname=\"[replay]\" time=\"0.000\">\n"
                    "    <system-out>[1: ok: x\nsummary: run 1, ok 1, failed 0, error 0, not run 0\n]</system-out>\n"
                    "  </testcase>"))
        << Xml;
    // The same text is escaped in two ways: quotes become &quot; inside the attribute and stay as
    // they are in the body, while < and > are escaped in both. The byte 0x01 becomes the four
    // characters \x01.
    EXPECT_TRUE(Has("<failure type=\"[failed]\" message=\"[line 2: SetEditText(&quot;&lt;P&gt;&quot;,&quot;\\x01&quot;);]\">"
                    "[2: failed: SetEditText(\"&lt;P&gt;\",\"\\x01\");\n]</failure>"))
        << Xml;
    // The byte 0x7F is spelled out in the same way, and standard error goes through the same
    // escaping as the rows.
    EXPECT_TRUE(Has("<system-err>[stray \\x7F\n]</system-err>")) << Xml;
    // The body puts standard error before the rows, so the cause comes first. The message also
    // takes up the last words of standard error, which would otherwise be found only in the body.
    EXPECT_TRUE(Has("<error type=\"[ended]\" message=\"[ended before its summary (exit code 0): last words]\">"
                    "[last words\n1: ok: x\n]</error>"))
        << "an error carries the diagnostics and rows in its body\n" << Xml;
    EXPECT_TRUE(Has("<testcase name=\"\xCE\xB1.txt\" classname=\"d\" time=\"0.000\">\n"
                    "    <skipped message=\"[no command lines]\"/>"))
        << Xml;
    // XML 1.0 does not allow this character even as a numeric reference, so a single one left raw
    // would make parsers refuse the whole report.
    EXPECT_EQ(AnsiString::npos, Xml.find('\x01')) << "no control character XML cannot hold";
}

// A report rewritten as the suite goes keeps each ended case's text: every
// rewrite is the report rendered afresh, as the cases end, are given again under
// one name with other rows, or had not ended when the report was last written.
TEST(ReplaySuite, ReportRewrittenAsTheSuiteGoesIsTheReportRenderedAfresh)
{
    // The text goes through unchanged, so a difference between the two renderings can only come
    // from the cache.
    auto Same = [](const AnsiString& S) { return S; };
    // One cache serves all the steps. A fresh one for each step would never hold an outdated
    // entry, which is the very thing being tested.
    TJUnitCaseCache Cache;
    TSuiteReport R;
    R.Finished = false;
    // Pass and Fail share a name but not their rows, so an entry looked up by name alone would
    // give back the wrong text.
    const TSuiteCase Pass = Case("a.txt", 0, std::string("1: ok: x\n") + kOkSummary);
    const TSuiteCase Fail = Case("a.txt", 1, "1: failed: y\nsummary: run 1, ok 0, failed 1, error 0, not run 0\n");
    // Both places hold the same name from the start, so the two cases compete for one cache entry
    // within a single report.
    R.Cases = {NotRun(csUnfinished, "did not finish"), NotRun(csUnfinished, "did not finish")};
    R.Cases[0].Name = R.Cases[1].Name = "a.txt";
    // A case that runs again (--retries) ends otherwise with each attempt, and its
    // tags and lines' times are the suite's properties by its place.
    TSuiteCase Flaky = Fail;
    Flaky.Tags = {"smoke"};
    Flaky.LineTimes = {{1, 0.25}};
    Flaky.Reruns = {Pass};
    // Flaky, Failing and Retried have the same first attempt, tags and line times and differ only
    // in their reruns. A cache that compared just the first attempt would take them for the same
    // case.
    TSuiteCase Failing = Flaky;
    Failing.Reruns = {Fail};
    // The attempts are failed, failed, passed: it begins like Failing and has one more, so the
    // added attempt alone has to bring a new rendering.
    TSuiteCase Retried = Failing;
    Retried.Reruns.push_back(Pass);
    // The steps go from unfinished to ended, swap the two places, change one place at a time,
    // return to an earlier state with {Fail, Fail}, and at last shrink to one case. The list
    // copies R.Cases here, before the loop overwrites it.
    const std::vector<std::vector<TSuiteCase>> Steps = {
        R.Cases, {Pass, R.Cases[1]}, {Pass, Fail}, {Fail, Pass}, {Fail, Fail}, {Fail, Flaky},
        {Flaky, Fail}, {Flaky, Failing}, {Flaky, Retried}, {Fail, Fail}, {Flaky}, {Failing}, {Retried}};
    for (size_t I = 0; I < Steps.size(); ++I) {
        R.Cases = Steps[I];
        // Only the last of the steps is a finished report, so the cache is also used across the
        // change from unfinished to finished.
        R.Finished = I + 1 == Steps.size();
        // The overload without a cache renders afresh and is the measure for the one that may
        // reuse text.
        EXPECT_EQ(JUnitXml(R, Same), JUnitXml(R, Same, Cache)) << "step " << I;
    }
    EXPECT_EQ(1u, Cache.Cases.size()) << "one name, one entry, rendered again when its case ends otherwise";
}

// Every verdict a report can hold comes back from it as the same verdict, with
// the rows, standard error, attachments and the script's hash.
TEST(ReplaySuite, ReportReadsBackAsWritten)
{
    // Writing and reading both use this unchanged text, so the test is about the report's
    // structure and escaping, not about an encoding.
    auto Same = [](const AnsiString& S) { return S; };
    TSuiteReport R;
    R.Timestamp = "2026-01-02T03:04:05";
    // Angle brackets in the host name have to be escaped on writing and restored on reading.
    R.Hostname = "h<1>";
    R.Seconds = 2.25;
    // The rows hold quotes, angle brackets and an ampersand, and standard error holds a tab, so a
    // slip in escaping or in keeping white space shows up when the texts are compared.
    TSuiteCase Failed = Case("b.txt", 1, "4: failed: CheckEditText(\"e\",\"<V>\"); expected \"<V>\", actual \"&\"\n"
                                         "summary: run 1, ok 0, failed 1, error 0, not run 0\n",
                             "why\twhere\n");
    Failed.Attachments = {"r/b-4.png", "r/b-4.txt"};
    // Just this case has a hash. For the others the comparison shows that a missing hash comes
    // back as empty and not as some other value.
    Failed.ScriptHash = ScriptHash("CheckEditText(\"e\",\"<V>\");\n");
    // The negative exit code is part of the verdict's message, so it has to survive the report
    // with its sign.
    TSuiteCase Crashed = Case("e.txt", -1073741819, "1: ok: c\n");
    TSuiteCase Unfinished = NotRun(csUnfinished, "did not finish: it was running");
    // The list covers the kinds of error by exit code and by output, then the states of a script
    // that has no result of its own. Stale and foreign cases are included because they can stand
    // in a report as well.
    R.Cases = {Case("a.txt", 0, std::string("1: ok: x\n") + kOkSummary),
               Failed,
               Case("c.txt", 1, "3: error: SetCheckBox(\"x\",true); boom\nsummary: run 1, ok 0, failed 0, error 1, not run 0\n"),
               Case("d.txt", 2, "", "script error: line 1: not a script line: x\n"),
               Case("t.txt", 3, "1: error: c: timed out after 2 seconds\nsummary: run 1, ok 0, failed 0, error 1, not run 0\n"),
               Crashed,
               Case("g.txt", rcCrashed, std::string("1: ok: x\n") + kOkSummary,
                    "replay: the IDE crashed: exception 0xC0000005 at 0x6A1B2C3D\n"),
               Case("f.txt", 0, "1: failed: x\nsummary: run 1, ok 0, failed 1, error 0, not run 0\n"),
               NotRun(csSkipped, "no command lines"),
               NotRun(csNotStarted, "replay: cannot start x: error 2"),
               NotRun(csInterrupted, "interrupted"),
               Unfinished,
               NotRun(csStale, "replay: the report r.xml holds the rows of another text of a.txt"),
               NotRun(csForeign, "replay: the report r.xml holds ./gone.txt, which is no script of the suite")};
    // Attempts (--retries, --repeat-each): flaky, failed on every attempt, each
    // attempt's rows, standard error and attachments its own; tags, lines' times.
    const AnsiString Fails = "2: failed: CheckEditText(\"e\",\"x\"); expected \"x\", actual \"y\"\n"
                             "summary: run 2, ok 1, failed 1, error 0, not run 0\n";
    const AnsiString Passes = std::string("1: ok: x\n") + kOkSummary;
    // The outer case is the first attempt and Reruns holds the later ones. Here the first failed,
    // so the case's own rows, standard error and attachment must not be mixed up with those of the
    // attempt that passed.
    TSuiteCase Flaky = Case("flaky.txt", 1, Fails, "first try\n");
    Flaky.Attachments = {"r/flaky-2.png"};
    Flaky.Reruns = {Case("flaky.txt", 0, Passes)};
    Flaky.Reruns[0].Seconds = 1.25;
    Flaky.Tags = {"smoke", "options"};
    Flaky.LineTimes = {{1, 0.25}, {2, 1.5}};
    // The first attempt passed and the second timed out, so the case is flaky although its own
    // exit code is 0.
    TSuiteCase Repeated = Case("rep.txt", 0, Passes);
    Repeated.Reruns = {Case("rep.txt", 3, "1: error: c: timed out after 2 seconds\nsummary: run 1, ok 0, failed 0, error 1, not run 0\n",
                            "late\n"),
                       Case("rep.txt", 0, Passes)};
    // No attempt passed, and the second has an attachment while the first has none, so an
    // attachment credited to the wrong attempt would be noticed.
    TSuiteCase Always = Case("always.txt", 1, Fails);
    Always.Reruns = {Case("always.txt", 1, Fails), Case("always.txt", 2, "", "script error: line 1: x\n")};
    Always.Reruns[0].Attachments = {"r/always-2/always-2.png"};
    R.Cases.push_back(Flaky);
    R.Cases.push_back(Repeated);
    R.Cases.push_back(Always);
    for (size_t I = 0; I < R.Cases.size(); ++I) {
        // The cases from NotRun are all named "a", so each case gets a test name of its own by its
        // place. After reading, the test name and class are compared, not Name.
        R.Cases[I].TestName = "case-" + IntToStr(static_cast<int64_t>(I)) + ".txt";
        R.Cases[I].ClassName = "s";
    }
    // An unfinished report has to be readable too, and must say of itself that it is unfinished.
    for (bool Finished : {true, false}) {
        R.Finished = Finished;
        TSuiteReport Back;
        AnsiString Reason;
        // ASSERT ends the test here, since the comparisons below would only repeat the failure on
        // an empty report.
        ASSERT_TRUE(ReadShardReport(JUnitXml(R, Same), Same, Back, Reason)) << Reason;
        EXPECT_EQ(Finished, Back.Finished);
        EXPECT_EQ(R.Timestamp, Back.Timestamp);
        EXPECT_EQ(R.Hostname, Back.Hostname);
        // An exact comparison works because the times used here need no more than the three
        // decimals the report writes: 2.25 is written as 2.250 and reads back as the same number.
        EXPECT_DOUBLE_EQ(R.Seconds, Back.Seconds);
        ASSERT_EQ(R.Cases.size(), Back.Cases.size());
        for (size_t I = 0; I < R.Cases.size(); ++I) {
            const TSuiteCase &W = R.Cases[I], &B = Back.Cases[I];
            // Both sides are judged anew, so what is compared is the meaning of the case. A report
            // may store the exit code and state in another form, as long as the same verdict comes
            // out.
            const TCaseVerdict VW = JudgeCase(W), VB = JudgeCase(B);
            EXPECT_EQ(VW.Kind, VB.Kind) << W.Name;
            EXPECT_EQ(VW.Type, VB.Type) << W.Name;
            EXPECT_EQ(VW.Message, VB.Message) << W.Name;
            EXPECT_EQ(W.TestName, B.TestName);
            EXPECT_EQ(W.ClassName, B.ClassName);
            EXPECT_EQ(W.Out, B.Out) << W.Name;
            EXPECT_EQ(W.Err, B.Err) << W.Name;
            EXPECT_EQ(W.Attachments, B.Attachments) << W.Name;
            EXPECT_EQ(W.ScriptHash, B.ScriptHash) << W.Name;
            EXPECT_EQ(W.Tags, B.Tags) << W.Name;
            EXPECT_EQ(WriteLineTimes(W.LineTimes), WriteLineTimes(B.LineTimes)) << W.Name;
            // The counts must agree before the loop below indexes both lists by the same number.
            ASSERT_EQ(W.Reruns.size(), B.Reruns.size()) << W.Name << ": one case, all its attempts";
            for (size_t A = 0; A < W.Reruns.size(); ++A) {
                // JudgeAttempt looks at one attempt by itself, whereas JudgeCase above weighs the
                // attempts together. An attempt that came back changed could otherwise hide behind
                // the verdict of the whole case.
                EXPECT_EQ(JudgeAttempt(W.Reruns[A]).Type, JudgeAttempt(B.Reruns[A]).Type) << W.Name << A;
                EXPECT_EQ(W.Reruns[A].Out, B.Reruns[A].Out) << W.Name << A;
                EXPECT_DOUBLE_EQ(W.Reruns[A].Seconds, B.Reruns[A].Seconds) << W.Name << A;
                EXPECT_EQ(W.Reruns[A].Err, B.Reruns[A].Err) << W.Name << A;
                EXPECT_EQ(W.Reruns[A].Attachments, B.Reruns[A].Attachments) << W.Name << A;
            }
        }
        // The suite's exit code and row must be the same from the report as from the run, so that
        // shards merged from their reports give the result of one whole run.
        EXPECT_EQ(SuiteExitCode(R.Cases), SuiteExitCode(Back.Cases));
        EXPECT_EQ(SuiteSummaryRow(R.Cases), SuiteSummaryRow(Back.Cases));
    }
    // A report cut short (a full disk, a writer killed) is no report.
    const AnsiString Xml = JUnitXml(R, Same);
    TSuiteReport Back;
    AnsiString Reason;
    // The cuts leave out just the last three characters, half of the text, or nearly everything.
    // Each must be refused with a reason, or the cases lost in the cut would go unnoticed.
    for (size_t Cut : {Xml.size() - 3, Xml.size() / 2, size_t(10)}) {
        EXPECT_FALSE(ReadShardReport(Xml.substr(0, Cut), Same, Back, Reason)) << Cut;
        EXPECT_FALSE(Reason.empty());
    }
    // A well-formed document that holds no suite is refused too, and not read as a report with no
    // cases.
    EXPECT_FALSE(ReadShardReport("<testsuites/>", Same, Back, Reason));
}

// A script's attempts are one case: flaky when one passed and another did not,
// else headed by the first failure; flaky passes unless --fail-on-flaky.
TEST(ReplaySuite, AttemptsMakeOneCase)
{
    const AnsiString Fails = "2: failed: CheckEditText(\"e\",\"x\"); expected \"x\", actual \"y\"\n"
                             "summary: run 2, ok 1, failed 1, error 0, not run 0\n";
    const AnsiString Errs = "3: error: SetCheckBox(\"c\",true); boom\nsummary: run 2, ok 1, failed 0, error 1, not run 0\n";
    const AnsiString Passes = std::string("1: ok: x\n") + kOkSummary;
    // Both arguments are taken by value, so the shared cases Ok, Failed and Error stay without
    // reruns. First becomes attempt 1 and Rest the attempts from 2 on.
    auto Attempts = [](TSuiteCase First, std::vector<TSuiteCase> Rest) {
        First.Reruns = std::move(Rest);
        return First;
    };
    const TSuiteCase Ok = Case("a.txt", 0, Passes), Failed = Case("a.txt", 1, Fails), Error = Case("a.txt", 1, Errs);
    // The tests after the loop pick entries 0 and 3 by their place, so a new entry belongs at the
    // end of the table. The message ends with the tally: one pass in two attempts gives "(passed
    // on 1 of 2 attempts)", and no pass gives "(on every attempt, 2)".
    const struct {
        const char* Shows;
        TSuiteCase Case;
        TCaseKind Kind;
        const char* Message;
        const char* Printed; // the closing row of the case on standard output
    } kCases[] = {
        {"failed, then passed", Attempts(Failed, {Ok}), ckFlaky,
         "line 2: CheckEditText(\"e\",\"x\"); expected \"x\", actual \"y\" (passed on 1 of 2 attempts)",
         "== a.txt: flaky (attempt 1 failed, attempt 2 passed)\n"},
        {"an error, then passed", Attempts(Error, {Ok}), ckFlaky,
         "line 3: SetCheckBox(\"c\",true); boom (passed on 1 of 2 attempts)",
         "== a.txt: flaky (attempt 1 error, attempt 2 passed)\n"},
        {"passed, failed, passed (--repeat-each)", Attempts(Ok, {Failed, Ok}), ckFlaky,
         "line 2: CheckEditText(\"e\",\"x\"); expected \"x\", actual \"y\" (passed on 2 of 3 attempts)",
         "== a.txt: flaky (attempt 1 passed, attempt 2 failed, attempt 3 passed)\n"},
        {"failed, then an error: the first failure heads it", Attempts(Failed, {Error}), ckFailed,
         "line 2: CheckEditText(\"e\",\"x\"); expected \"x\", actual \"y\" (on every attempt, 2)",
         "== a.txt: failed (attempt 1 failed, attempt 2 error)\n"},
        {"passed on every attempt", Attempts(Ok, {Ok}), ckPassed, "", "== a.txt: passed (attempt 1 passed, attempt 2 passed)\n"},
        {"one attempt", Failed, ckFailed, "line 2: CheckEditText(\"e\",\"x\"); expected \"x\", actual \"y\"", ""},
    };
    for (const auto& C : kCases) {
        const TCaseVerdict V = JudgeCase(C.Case);
        EXPECT_EQ(C.Kind, V.Kind) << C.Shows;
        EXPECT_EQ(C.Message, V.Message) << C.Shows;
        const AnsiString Printed = PrintedCase(C.Case);
        // Position 0 means that the text starts with the heading, and the first attempt's heading
        // has no number.
        EXPECT_EQ(0u, Printed.find("== a.txt\n" + C.Case.Out)) << C.Shows << ":\n" << Printed;
        // Reruns[0] is the second attempt, hence A + 2 in the heading.
        for (size_t A = 0; A < C.Case.Reruns.size(); ++A)
            EXPECT_NE(AnsiString::npos,
                      Printed.find("== a.txt, attempt " + IntToStr(static_cast<int>(A + 2)) + "\n" + C.Case.Reruns[A].Out))
                << C.Shows;
        // This checks how the text ends. The size is compared first because the subtraction is
        // unsigned and would wrap round if the printed text were shorter than the row.
        EXPECT_TRUE(Printed.size() >= strlen(C.Printed) &&
                    Printed.compare(Printed.size() - strlen(C.Printed), strlen(C.Printed), C.Printed) == 0)
            << C.Shows << ":\n" << Printed;
    }
    const TSuiteCase Flaky = kCases[0].Case;
    EXPECT_EQ(0, SuiteExitCode({Ok, Flaky}));
    // The second argument turns a flaky case into a failure. Left out, as in the line above, it
    // lets the case pass.
    EXPECT_EQ(1, SuiteExitCode({Ok, Flaky}, true)) << "--fail-on-flaky";
    // A flaky script is counted apart from the passed ones, so the figures still add up to 3
    // scripts.
    EXPECT_EQ("suite: 3 scripts, 1 passed, 1 flaky, 1 failed, 0 errors, 0 skipped", SuiteSummaryRow({Ok, Flaky, Failed}));
    EXPECT_EQ("suite: 1 script, 1 passed, 0 failed, 0 errors, 0 skipped", SuiteSummaryRow({Ok}))
        << "no flaky count where none is";

    // The JUnit file: the flaky case passes for CI, each failed attempt a
    // flakyFailure with its own rows; a case failed on every attempt is a failure
    // with a rerunFailure for each later one.
    TSuiteReport R;
    // The first case failed and then passed; the second failed and then ended in an error.
    R.Cases = {Flaky, kCases[3].Case};
    const AnsiString Xml = JUnitXml(R, [](const AnsiString& S) { return S; });
    // The flaky case adds to neither count. The second one is a single failure, as its first
    // attempt was, and the error of its second attempt is not added to errors.
    EXPECT_NE(AnsiString::npos, Xml.find("failures=\"1\" errors=\"0\"")) << Xml;
    // The message is that of the attempt alone, without the tally "(passed on 1 of 2 attempts)"
    // that the verdict on the whole case adds.
    EXPECT_NE(AnsiString::npos,
              Xml.find("<flakyFailure type=\"failed\" message=\"line 2: CheckEditText(&quot;e&quot;,&quot;x&quot;); "
                       "expected &quot;x&quot;, actual &quot;y&quot;\"><stackTrace>2: failed:"))
        << Xml;
    // The element is named after the later attempt's own outcome: attempt 2 was an error, so it is
    // a rerunError inside a case that counts as a failure.
    EXPECT_NE(AnsiString::npos, Xml.find("<rerunError type=\"error\" message=\"line 3: SetCheckBox")) << Xml;
    EXPECT_EQ(AnsiString::npos, Xml.find("<flakyError")) << Xml;
    // The attempts share one system-out. The first has no heading and each later one starts with a
    // row giving its number and time, which is what lets a reader tell the attempts' rows apart.
    EXPECT_NE(AnsiString::npos, Xml.find("<system-out>" + Fails + "== attempt 2, 0.000 s\n" + Passes + "</system-out>")) << Xml;
}

TEST(ReplaySuite, ScriptHashIsTheSameEverywhereAndTellsTextsApart)
{
    // The figures are written out because a hash is stored in a report and read back later,
    // perhaps on another machine. Another algorithm would still pass a test that only compared
    // hashes made by the same build.
    EXPECT_EQ("cbf29ce484222325", ScriptHash(""));
    EXPECT_EQ("af63df4c8601f1a5", ScriptHash("b"));
    // The first text is the beginning of the second, so adding a line at the end has to change the
    // hash.
    EXPECT_NE(ScriptHash("ClickButton(\"a\");\n"), ScriptHash("ClickButton(\"a\");\nClickButton(\"b\");\n"));
}

// Every script in exactly one shard, by a split that is the same on every
// machine: fixed figures, not the figures of this build's hash.
TEST(ReplaySuite, ShardsSplitEveryScriptOnceAndAlike)
{
    std::vector<AnsiString> Names;
    for (int I = 0; I < 200; ++I)
        Names.push_back("dir/script-" + IntToStr(I) + ".txt");
    // With one shard the split has to hand back the whole suite; 3 and 7 do not divide the 200
    // names evenly.
    for (int Count : {1, 2, 3, 7}) {
        std::vector<int> Seen(Names.size(), 0);
        // Shards are numbered from 1 to Count, not from 0.
        for (int Shard = 1; Shard <= Count; ++Shard) {
            const std::vector<size_t> Mine = ShardScripts(Names, Shard, Count);
            EXPECT_TRUE(std::is_sorted(Mine.begin(), Mine.end())) << "in the suite's order";
            if (Count > 1) {
                // The split need not be even, only not lopsided: for 7 shards the integer division
                // gives 200 / 7 / 2 = 14, so each shard must hold more than 14 scripts.
                EXPECT_GT(Mine.size(), Names.size() / Count / 2) << Shard << "/" << Count << " is not starved";
            }
            for (size_t I : Mine)
                ++Seen[I];
        }
        // A 0 here is a script that no shard would run, and a 2 is one that would run twice.
        for (size_t I = 0; I < Names.size(); ++I)
            EXPECT_EQ(1, Seen[I]) << Names[I] << " in " << Count << " shards";
    }
    // Each machine works out its own share without asking the others. If two of them placed a name
    // differently, a script could be run twice or not at all, so the places are fixed here as
    // literals.
    const struct {
        const char* Name;
        int Shard; // of 3
    } kFixed[] = {{"a.txt", 1}, {"b.txt", 2}, {"1-saves-the-title.txt", 3}, {"2-locked-option.txt", 1}, {"3-fresh-ide.txt", 3}};
    for (const auto& F : kFixed)
        EXPECT_EQ(F.Shard, ShardOf(F.Name, 3)) << F.Name;
    // Machines that spell the path of a script with different separators must still put it in the
    // same shard.
    EXPECT_EQ(ShardOf("d/a.txt", 5), ShardOf("d\\a.txt", 5)) << "either separator";
}

} // namespace
