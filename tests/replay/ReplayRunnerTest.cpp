// The order of a replay against a fake IDE: rows and exit codes, stopping at
// errors, and asynchronous clicks whose rest runs inside a modal loop, with one
// deferred call at a time as the navigation library allows.
#include "ReplayRunner.h"
#include "tests/support/FakeDeferredCall.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>

namespace {

// A dialog of the fake IDE: its modal loop runs until something closes it.
struct TFakeDialog {
    // Closing a dialog only clears this flag. RunModal sees it on its next turn, so what is
    // running inside the loop at that moment still finishes first.
    bool Open = false;
};

// A small IDE: controls by path, a queue with room for one deferred call (as in
// Quorvel_nav), modal loops that deliver it, and a log of what happened in order.
class TFakeIde : public TReplayTarget {
public:
    std::map<AnsiString, AnsiString> Edits;
    std::map<AnsiString, bool> Boxes;
    std::set<AnsiString> Items, Buttons, Pages, Sheets;
    // Controls of the kinds the maps above do not hold, by path: a kind and a text.
    struct TOther {
        TControlKind Kind = ckNone;
        AnsiString Text;
    };
    std::map<AnsiString, TOther> Others;
    // The sheet each page control shows; set by SetActivePage.
    std::map<AnsiString, AnsiString> ActivePages;
    // What clicking an item or a button does beyond being logged.
    std::map<AnsiString, std::function<void()>> OnClick;
    // Clicks, values set, posts, rows and holds in one sequence, for the tests that check the
    // order. Rows below holds the rows alone.
    std::vector<AnsiString> Log;
    std::vector<AnsiString> Rows;
    // The last row, kept apart from the lines' rows and the log.
    AnsiString Summary;
    // Innermost last. The pointers are not owned: the dialogs are members of the fixture, and
    // RunModal adds and removes them.
    std::vector<TFakeDialog*> OpenDialogs;
    TFakeDeferredCall Deferred;
    // Set by the fixture before the start, because a click can enter a modal loop from within
    // Start. It stays null in a test that builds its runner itself.
    TReplayRunner* Runner = nullptr;
    // The values of -1 show that Ended was not called, as no exit code or count of running clicks
    // in these tests is negative.
    int EndedCount = 0, EndedCode = -1, EndedStillRunning = -1;
    // How many idle turns of a modal loop until the fake watchdog fires.
    int WatchdogTurns = 5;
    // How many command lines may start before the time is up; -1 for no limit.
    int LinesBeforeTimeIsUp = -1;
    // The debugger: breakpoints by line index, a step in progress, pause on
    // failure, and what the person does at each hold, in order.
    std::set<size_t> Breakpoints;
    // Set by an act at a hold and used up by the next HoldBefore.
    bool Stepping = false;
    bool Debugging = false;
    std::vector<std::function<void()>> AtHolds;
    // A modal loop calls this on its first idle turn, as the IDE's watch would.
    std::function<void()> WhenIdle;

    bool HoldBefore(size_t Index) override
    {
        const bool Hold = Stepping || Breakpoints.count(Index);
        // Cleared whether or not a breakpoint caused the hold, so that one step holds once and a
        // later Continue runs freely.
        Stepping = false;
        return Hold;
    }
    bool HoldOnFailure() override { return Debugging; }
    void Holding(size_t Index) override
    {
        // Indexed by the value of the runner's hold kind, so the order of these names has to
        // follow that enumeration.
        static const char* const Kinds[] = {"none", "before", "failed", "in dialog"};
        // Index counts the script's lines from 0 and Number from 1: a breakpoint at index 1 is
        // logged as "hold before 2".
        Log.push_back(AnsiString("hold ") + Kinds[Runner->Hold()] + " " + IntToStr(Runner->Line(Index).Number));
        if (AtHolds.empty())
            return;
        // The act is taken out of the list before it runs. It may continue the replay and reach
        // the next hold from inside this call, which would otherwise run the same act again.
        auto Act = std::move(AtHolds.front());
        AtHolds.erase(AtHolds.begin());
        Act();
    }
    void CloseUnhandledDialog() override
    {
        // Clears the flag of the innermost dialog only. Its loop is still on the stack and ends
        // after this call has returned to it.
        if (!OpenDialogs.empty())
            OpenDialogs.back()->Open = false;
    }

    // The fake acts by the row's role and on the maps of the row's control kind;
    // a kind it has no map for is looked up in Others.
    bool Click(const TCommandRow& Row, const TScriptLine& L) override
    {
        CheckNumber(L.Path);
        const bool Known = Row.Control == ckMenuItem ? Items.count(L.Path) > 0
                           : Row.Control == ckButton ? Buttons.count(L.Path) > 0
                                                     : IsOther(Row, L.Path);
        if (!Known)
            return false;
        Log.push_back("click " + L.Path);
        auto It = OnClick.find(L.Path);
        if (It != OnClick.end())
            It->second();
        Log.push_back("click done " + L.Path);
        return true;
    }
    bool Set(const TCommandRow& Row, const TScriptLine& L) override
    {
        CheckNumber(L.Path);
        switch (Row.Value) {
        case vkState: {
            Log.push_back("check " + L.Path + "=" + BoolText(L.Checked));
            auto It = Boxes.find(L.Path);
            if (Row.Control != ckCheckBox || It == Boxes.end())
                return false;
            It->second = L.Checked;
            return true;
        }
        case vkSheet:
            CheckNumber(L.Value);
            Log.push_back("page " + L.Path + "=" + L.Value);
            if (Row.Control != ckPageControl || !Pages.count(L.Path) || !Sheets.count(L.Value))
                return false;
            ActivePages[L.Path] = L.Value;
            return true;
        default: {
            Log.push_back("set " + L.Path + "=" + L.Value);
            if (Row.Control != ckEdit) {
                if (!IsOther(Row, L.Path))
                    return false;
                Others[L.Path].Text = L.Value;
                return true;
            }
            auto It = Edits.find(L.Path);
            if (It == Edits.end())
                return false;
            It->second = L.Value;
            return true;
        }
        }
    }
    bool Read(const TCommandRow& Row, const TScriptLine& L, TControlValue& Value) override
    {
        CheckNumber(L.Path);
        switch (Row.Control) {
        case ckEdit: {
            auto It = Edits.find(L.Path);
            if (It == Edits.end())
                return false;
            Value = TextValue(It->second);
            return true;
        }
        case ckCheckBox: {
            auto It = Boxes.find(L.Path);
            if (It == Boxes.end())
                return false;
            Value = StateValue(It->second);
            return true;
        }
        case ckPageControl:
            if (!Pages.count(L.Path))
                return false;
            Value = SheetValue(ActivePages[L.Path]);
            return true;
        default:
            if (!IsOther(Row, L.Path))
                return false;
            Value = TextValue(Others[L.Path].Text);
            return true;
        }
    }
    bool PostDeferred(std::function<void()> Call) override
    {
        const bool Posted = Deferred.Post(std::move(Call));
        Log.push_back(Posted ? "post" : "post refused");
        return Posted;
    }
    bool TimeIsUp(int& Seconds) override
    {
        if (LinesBeforeTimeIsUp < 0 || LinesBeforeTimeIsUp-- > 0)
            return false;
        Seconds = 60;
        return true;
    }
    void Output(const AnsiString& Row) override
    {
        if (Row.compare(0, 9, "summary: ") == 0) {
            EXPECT_TRUE(Summary.empty()) << "one summary row";
            Summary = Row;
            return;
        }
        Rows.push_back(Row);
        Log.push_back("row " + Row);
    }
    void Ended(int ExitCode, int StillRunning) override
    {
        ++EndedCount;
        EndedCode = ExitCode;
        EndedStillRunning = StillRunning;
        Log.push_back("ended " + IntToStr(ExitCode));
        // As the IDE's side does: end the modal loops that are still running.
        for (TFakeDialog* D : OpenDialogs)
            D->Open = false;
    }

    void MainLoop()
    {
        // Stops when nothing is pending. The limit of 100 turns ends a replay that keeps posting
        // calls, which would otherwise hang the test.
        for (int Turns = 0; Turns < 100 && Deferred.Deliver(); ++Turns) {
        }
    }
    // A modal loop: delivers the deferred call until the dialog closes; when it
    // idles for WatchdogTurns turns the replay's watchdog fires, and a loop that
    // outlives that fails the test instead of hanging it.
    void RunModal(TFakeDialog& D, const AnsiString& Name)
    {
        D.Open = true;
        // Added before the loop starts, so that a call delivered inside it can find and close this
        // dialog.
        OpenDialogs.push_back(&D);
        Log.push_back("modal " + Name);
        int Idle = 0;
        while (D.Open) {
            // The call runs right here on top of the loop and may open a further dialog with a
            // loop of its own. Any delivery starts the idle count again, so only a loop with
            // nothing left to do reaches the watchdog.
            if (Deferred.Deliver()) {
                Idle = 0;
                continue;
            }
            if (Idle == 0 && WhenIdle) {
                // Moved out and set to null before the call, so that it runs once, even if it
                // leads into another modal loop. The explicit null is needed because a moved-from
                // function has no specified state.
                auto Call = std::move(WhenIdle);
                WhenIdle = nullptr;
                Call();
                continue;
            }
            // The equality makes the watchdog fire once, on the fifth idle turn. TimedOut normally
            // leads to Ended, which closes the dialog, and the loop leaves at its condition.
            if (++Idle == WatchdogTurns && Runner)
                Runner->TimedOut(60);
            // If the dialog is still open after the watchdog, two more idle turns are allowed; the
            // eighth is reported as a failure and leaves the loop.
            if (Idle > WatchdogTurns + 2) {
                ADD_FAILURE() << "modal loop of " << Name << " did not end";
                break;
            }
        }
        // This dialog is the last one again, because loops opened inside this one have returned
        // and removed theirs.
        OpenDialogs.pop_back();
        Log.push_back("closed " + Name);
    }

private:
    // A non-integer occurrence number, as the host's conversion raises it.
    static void CheckNumber(const AnsiString& Path)
    {
        if (Path.find("]x") != AnsiString::npos)
            throw EConvertError("'x' is not a valid integer value");
    }
    bool IsOther(const TCommandRow& Row, const AnsiString& Path) const
    {
        auto It = Others.find(Path);
        return It != Others.end() && It->second.Kind == Row.Control;
    }
};

// The demo IDE's Options dialog in miniature: the menu item runs it modally; its
// OK button closes it.
class ReplayRun : public ::testing::Test {
protected:
    TFakeIde Ide;
    TFakeDialog Options, Confirm;
    // Declared last and so destroyed first, while the fake IDE it was given still exists.
    std::unique_ptr<TReplayRunner> Runner;

    void SetUp() override
    {
        // Each name belongs to one kind of control, so tests can use the wrong kind on purpose: OK
        // is no menu item and Main is no check box.
        Ide.Items = {"Options", "About"};
        Ide.Buttons = {"OK", "Apply", "Yes", "Boom"};
        Ide.Edits = {{"Main", "main text"}, {"Dir", "C:\\old"}};
        Ide.Boxes = {{"Box", false}};
        Ide.Pages = {"Pages"};
        Ide.Sheets = {"Tab2"};
        // The click doesn't return until the dialog closes, which is the situation *async* is made
        // for.
        Ide.OnClick["Options"] = [this] { Ide.RunModal(Options, "Options"); };
        Ide.OnClick["OK"] = [this] { Options.Open = false; };
        Ide.OnClick["Apply"] = [this] { Ide.RunModal(Confirm, "Confirm"); };
        Ide.OnClick["Yes"] = [this] { Confirm.Open = false; };
        // Stands for a host error raised by a click; the runner has to turn it into an error row
        // and stop.
        Ide.OnClick["Boom"] = [] { throw EInvalidOperation("Cannot focus a disabled window"); };
    }

    // Checks and starts the script, then lets the main loop run.
    void Replay(const AnsiString& Script)
    {
        Runner = std::make_unique<TReplayRunner>(ParseScript(Script), Ide);
        // Must come before Start: a click without *async* enters its modal loop inside Start, and
        // the loop's watchdog needs the runner.
        Ide.Runner = Runner.get();
        Runner->Start();
        // Runs what is still pending after Start, such as the rest of a script whose *async* click
        // opened no dialog.
        Ide.MainLoop();
    }
};

TEST_F(ReplayRun, EveryFormReportsItsRow)
{
    // The comment and the blank line give no rows but keep their numbers, so the rows start at 2
    // and skip 8.
    Replay("// read and write\n"
           "val=GetEditText(\"Dir\");\n"
           "SetEditText(\"Dir\",\"C:\\new \"q\"\");\n"
           "val=GetEditText(\"Dir\");\n"
           "b=GetCheckBox(\"Box\");\n"
           "SetCheckBox(\"Box\",true);\n"
           "b=GetCheckBox(\"Box\");\n"
           "\n"
           "SetActivePage(\"Pages\",\"Tab2\");\n"
           "ClickMenuItem(\"About\");\n"
           "ClickButton(\"OK\");\n");
    // The script's text is repeated as written, while a value read is quoted and escaped: C:\old
    // is shown with its backslash doubled.
    const std::vector<AnsiString> Expected = {
        "2: ok: val=GetEditText(\"Dir\"); => \"C:\\\\old\"",
        "3: ok: SetEditText(\"Dir\",\"C:\\new \"q\"\");",
        "4: ok: val=GetEditText(\"Dir\"); => \"C:\\\\new \\\"q\\\"\"",
        "5: ok: b=GetCheckBox(\"Box\"); => false",
        "6: ok: SetCheckBox(\"Box\",true);",
        "7: ok: b=GetCheckBox(\"Box\"); => true",
        "9: ok: SetActivePage(\"Pages\",\"Tab2\");",
        "10: ok: ClickMenuItem(\"About\");",
        "11: ok: ClickButton(\"OK\");",
    };
    EXPECT_EQ(Expected, Ide.Rows);
    EXPECT_EQ(1, Ide.EndedCount);
    EXPECT_EQ(rcOk, Ide.EndedCode);
    EXPECT_EQ(0, Ide.EndedStillRunning);
    // Quotes inside a value need no escape in a script; the value runs to the last quote before
    // the closing bracket.
    EXPECT_EQ("C:\\new \"q\"", Ide.Edits["Dir"]);
}

TEST_F(ReplayRun, FailedLinesAreReportedAndTheReplayGoesOn)
{
    Replay("ClickMenuItem(\"OK\");\n"          // a button, not a menu item
           "ClickButton(\"nothing\");\n"
           "val=GetEditText(\"Box\");\n"       // a getter of the wrong kind fails too
           "b=GetCheckBox(\"Main\");\n"
           "SetEditText(\"nothing\",\"v\");\n"
           "SetCheckBox(\"nothing\",false);\n"
           "SetActivePage(\"Pages\",\"nothing\");\n"
           "val=GetEditText(\"Main\");\n");
    const std::vector<AnsiString> Expected = {
        "1: failed: ClickMenuItem(\"OK\");",
        "2: failed: ClickButton(\"nothing\");",
        "3: failed: val=GetEditText(\"Box\");",
        "4: failed: b=GetCheckBox(\"Main\");",
        "5: failed: SetEditText(\"nothing\",\"v\");",
        "6: failed: SetCheckBox(\"nothing\",false);",
        "7: failed: SetActivePage(\"Pages\",\"nothing\");",
        "8: ok: val=GetEditText(\"Main\"); => \"main text\"",
    };
    EXPECT_EQ(Expected, Ide.Rows);
    // The last line succeeded, yet the code stays at failed: one failed row is enough.
    EXPECT_EQ(rcFailed, Ide.EndedCode);
    EXPECT_TRUE(Ide.Log.end() == std::find(Ide.Log.begin(), Ide.Log.end(), "click OK"))
        << "a button path given to ClickMenuItem clicks nothing";
}

// Checks act on nothing: one that holds is ok, one that does not fails with what
// it expected and what it found, and the replay goes on either way.
TEST_F(ReplayRun, ChecksCompareAndTheReplayGoesOn)
{
    Replay("ClickMenuItem(\"Options\"); *async*\n"
           "SetEditText(\"Dir\",\"D:\\\");\n"
           "CheckEditText(\"Dir\",\"D:\\\");\n"
           "CheckEditText(\"Main\",\"other \"text\"\");\n"
           "CheckCheckBox(\"Box\",false);\n"
           "CheckCheckBox(\"Box\",true);\n"
           "CheckActivePage(\"Pages\",\"Tab2\");\n"
           "SetActivePage(\"Pages\",\"Tab2\");\n"
           "CheckActivePage(\"Pages\",\"Tab2\");\n"
           "CheckEditText(\"Box\",\"x\");\n"
           "CheckCheckBox(\"nothing\",true);\n"
           "CheckActivePage(\"Main\",\"Tab2\");\n"
           "ClickButton(\"OK\");\n");
    const std::vector<AnsiString> Expected = {
        "1: ok: ClickMenuItem(\"Options\"); *async*",
        "2: ok: SetEditText(\"Dir\",\"D:\\\");",
        "3: ok: CheckEditText(\"Dir\",\"D:\\\");",
        "4: failed: CheckEditText(\"Main\",\"other \"text\"\"); expected \"other \\\"text\\\"\", actual \"main text\"",
        "5: ok: CheckCheckBox(\"Box\",false);",
        "6: failed: CheckCheckBox(\"Box\",true); expected true, actual false",
        "7: failed: CheckActivePage(\"Pages\",\"Tab2\"); expected \"Tab2\", actual \"\"",
        "8: ok: SetActivePage(\"Pages\",\"Tab2\");",
        "9: ok: CheckActivePage(\"Pages\",\"Tab2\");",
        "10: failed: CheckEditText(\"Box\",\"x\"); expected \"x\", but the path names no edit",
        "11: failed: CheckCheckBox(\"nothing\",true); expected true, but the path names no check box",
        "12: failed: CheckActivePage(\"Main\",\"Tab2\"); expected \"Tab2\", but the path names no page control",
        "13: ok: ClickButton(\"OK\");",
    };
    EXPECT_EQ(Expected, Ide.Rows);
    EXPECT_EQ(rcFailed, Ide.EndedCode);
    EXPECT_EQ("main text", Ide.Edits["Main"]) << "a check sets nothing";
    EXPECT_FALSE(Ide.Boxes["Box"]);
}

TEST_F(ReplayRun, AnExceptionStopsTheReplay)
{
    Replay("SetEditText(\"Main\",\"1\");\n"
           "SetActivePage(\"Pages\",\"Tab[TTabSheet]x\");\n"
           "SetEditText(\"Main\",\"3\");\n");
    const std::vector<AnsiString> Expected = {
        "1: ok: SetEditText(\"Main\",\"1\");",
        "2: error: SetActivePage(\"Pages\",\"Tab[TTabSheet]x\"); 'x' is not a valid integer value",
    };
    // The separator between the line and the message is ": ".
    EXPECT_EQ(Expected, Ide.Rows);
    EXPECT_EQ("1", Ide.Edits["Main"]) << "line 3 must not run";
    EXPECT_EQ(rcFailed, Ide.EndedCode);
    EXPECT_EQ(0, Ide.EndedStillRunning);
}

TEST_F(ReplayRun, AsyncClickRunsTheRestInsideTheModalLoop)
{
    Replay("ClickMenuItem(\"Options\"); *async*\n"
           "SetEditText(\"Dir\",\"D:\\\");\n"
           "SetCheckBox(\"Box\",true);\n"
           "SetActivePage(\"Pages\",\"Tab2\");\n"
           "ClickButton(\"OK\");\n"
           "b=GetCheckBox(\"Box\");\n");
    const std::vector<AnsiString> Expected = {
        "post",
        "click Options",
        "modal Options",
        "row 1: ok: ClickMenuItem(\"Options\"); *async*",
        "set Dir=D:\\",
        "row 2: ok: SetEditText(\"Dir\",\"D:\\\");",
        "check Box=true",
        "row 3: ok: SetCheckBox(\"Box\",true);",
        "page Pages=Tab2",
        "row 4: ok: SetActivePage(\"Pages\",\"Tab2\");",
        "click OK",
        "click done OK",
        "row 5: ok: ClickButton(\"OK\");",
        // Line 6 runs inside the loop too, before the loop sees the dialog closed.
        "row 6: ok: b=GetCheckBox(\"Box\"); => true",
        "closed Options",
        "click done Options",
        "ended 0",
    };
    EXPECT_EQ(Expected, Ide.Log);
    EXPECT_EQ(1, Ide.EndedCount);
}

TEST_F(ReplayRun, AsyncClickWithoutModalLoopResumesFromTheMainLoop)
{
    // Built without Replay, so that the state between Start and the main loop can be checked.
    Runner = std::make_unique<TReplayRunner>(ParseScript("ClickMenuItem(\"About\"); *async*\n"
                                                         "SetEditText(\"Main\",\"after\");\n"),
                                             Ide);
    Runner->Start();
    EXPECT_EQ("main text", Ide.Edits["Main"]) << "the rest waits for a message loop";
    EXPECT_EQ(std::vector<AnsiString>{"1: ok: ClickMenuItem(\"About\"); *async*"}, Ide.Rows);
    EXPECT_FALSE(Runner->HasEnded());
    Ide.MainLoop();
    EXPECT_EQ("after", Ide.Edits["Main"]);
    EXPECT_EQ(2u, Ide.Rows.size());
    EXPECT_EQ(rcOk, Ide.EndedCode);
}

TEST_F(ReplayRun, AsyncClickOnNoMenuItemFailsAndTheRestStillRuns)
{
    // The rest was posted before the click was tried, so it is still delivered after the click has
    // failed, here by the main loop.
    Replay("ClickMenuItem(\"OK\"); *async*\n"
           "SetEditText(\"Main\",\"after\");\n");
    const std::vector<AnsiString> Expected = {
        "1: failed: ClickMenuItem(\"OK\"); *async*",
        "2: ok: SetEditText(\"Main\",\"after\");",
    };
    EXPECT_EQ(Expected, Ide.Rows);
    EXPECT_EQ(rcFailed, Ide.EndedCode);
}

TEST_F(ReplayRun, NestedModalLoops)
{
    // The second post is accepted because delivering the first one emptied the queue. Each *async*
    // line hands the remaining lines on to the loop its own click opens.
    Replay("ClickMenuItem(\"Options\"); *async*\n"
           "ClickButton(\"Apply\"); *async*\n"
           "ClickButton(\"Yes\");\n"
           "ClickButton(\"OK\");\n"
           "SetEditText(\"Main\",\"done\");\n");
    const std::vector<AnsiString> Expected = {
        "post",
        "click Options",
        "modal Options",
        "row 1: ok: ClickMenuItem(\"Options\"); *async*",
        "post",
        "click Apply",
        "modal Confirm",
        "row 2: ok: ClickButton(\"Apply\"); *async*",
        "click Yes",
        "click done Yes",
        "row 3: ok: ClickButton(\"Yes\");",
        // OK closes Options, but the Confirm loop is the one running: it ends
        // (Yes closed it) only after the rest returns, then Options' loop ends.
        "click OK",
        "click done OK",
        "row 4: ok: ClickButton(\"OK\");",
        "set Main=done",
        "row 5: ok: SetEditText(\"Main\",\"done\");",
        "closed Confirm",
        "click done Apply",
        "closed Options",
        "click done Options",
        "ended 0",
    };
    EXPECT_EQ(Expected, Ide.Log);
}

TEST_F(ReplayRun, RefusedDeferredCallIsAnErrorAndNothingIsClicked)
{
    bool OtherRan = false;
    // Fills the only place in the queue before the replay starts, so the runner's own post is
    // refused.
    Ide.Deferred.Pending = [&] { OtherRan = true; }; // a script window's re-show, say
    Replay("ClickMenuItem(\"Options\"); *async*\n"
           "SetEditText(\"Main\",\"x\");\n");
    // The post comes first, so its refusal stops the line before the click. Clicking anyway would
    // open a dialog with nothing left to close it.
    EXPECT_EQ(std::vector<AnsiString>{"1: error: ClickMenuItem(\"Options\"); *async*: the deferred "
                                      "call was refused: another one is pending"},
              Ide.Rows);
    EXPECT_TRUE(Ide.Log.end() == std::find(Ide.Log.begin(), Ide.Log.end(), "click Options"));
    EXPECT_EQ("main text", Ide.Edits["Main"]);
    EXPECT_TRUE(OtherRan) << "the other call stays pending and runs";
    EXPECT_EQ(rcFailed, Ide.EndedCode);
}

TEST_F(ReplayRun, ErrorInsideTheModalLoopEndsTheLoopAndStops)
{
    Replay("ClickMenuItem(\"Options\"); *async*\n"
           "SetEditText(\"Dir\",\"x\");\n"
           "ClickButton(\"Boom\");\n"
           "ClickButton(\"OK\");\n");
    const std::vector<AnsiString> Expected = {
        "1: ok: ClickMenuItem(\"Options\"); *async*",
        "2: ok: SetEditText(\"Dir\",\"x\");",
        "3: error: ClickButton(\"Boom\"); Cannot focus a disabled window",
    };
    EXPECT_EQ(Expected, Ide.Rows);
    EXPECT_EQ(1, Ide.EndedCount);
    EXPECT_EQ(rcFailed, Ide.EndedCode);
    EXPECT_EQ(1, Ide.EndedStillRunning) << "the Options click was still running its loop";
    EXPECT_TRUE(Ide.Log.end() == std::find(Ide.Log.begin(), Ide.Log.end(), "click OK"));
    EXPECT_EQ("closed Options", Ide.Log[Ide.Log.size() - 2]) << "the target ended the loop";
}

TEST_F(ReplayRun, DialogThatNeverClosesTimesOut)
{
    Replay("ClickMenuItem(\"Options\"); *async*\n"
           "SetEditText(\"Dir\",\"x\");\n");
    // The click had its row when the rest started: the time-out is the replay's.
    const std::vector<AnsiString> Expected = {
        "1: ok: ClickMenuItem(\"Options\"); *async*",
        "2: ok: SetEditText(\"Dir\",\"x\");",
        "replay: timed out after 60 seconds: the modal loop that line 1 started did not end",
    };
    EXPECT_EQ(Expected, Ide.Rows);
    EXPECT_EQ("summary: run 2, ok 1, failed 0, error 1, not run 0", Ide.Summary);
    EXPECT_EQ(1, Ide.EndedCount);
    EXPECT_EQ(rcTimedOut, Ide.EndedCode);
    EXPECT_EQ(1, Ide.EndedStillRunning);
    EXPECT_EQ(rcTimedOut, Runner->ExitCode());
}

TEST_F(ReplayRun, SynchronousClickIntoAModalLoopTimesOut)
{
    Replay("ClickMenuItem(\"Options\");\n"
           "SetEditText(\"Dir\",\"never\");\n");
    EXPECT_EQ(std::vector<AnsiString>{"1: error: ClickMenuItem(\"Options\"); timed out after 60 "
                                      "seconds: the modal loop that this line started did not end"},
              Ide.Rows)
        << "no ok row for a click whose loop was ended by the watchdog";
    EXPECT_EQ("C:\\old", Ide.Edits["Dir"]);
    EXPECT_EQ(rcTimedOut, Ide.EndedCode);
}

TEST_F(ReplayRun, ClickThatRaisesAfterTheRestRanStopsWithoutASecondRow)
{
    Ide.OnClick["Options"] = [this] {
        Ide.RunModal(Options, "Options");
        throw Exception("Options could not be saved");
    };
    Replay("ClickMenuItem(\"Options\"); *async*\n"
           "ClickButton(\"OK\");\n");
    const std::vector<AnsiString> Expected = {
        "1: ok: ClickMenuItem(\"Options\"); *async*",
        "2: ok: ClickButton(\"OK\");",
        "replay: line 1 raised after the lines after it had started: Options could not be saved",
    };
    EXPECT_EQ(Expected, Ide.Rows);
    EXPECT_EQ("summary: run 2, ok 1, failed 0, error 1, not run 0", Ide.Summary) << "line 1 stopped the replay";
    EXPECT_EQ(rcFailed, Ide.EndedCode);
    EXPECT_EQ(1, Ide.EndedCount);
}

TEST_F(ReplayRun, ScriptWithoutCommandsEndsAtOnce)
{
    // There is no line to run and nothing to post, yet Ended has to be called once, or the host
    // would wait for it.
    Replay("// nothing to do\n\n");
    EXPECT_TRUE(Ide.Rows.empty());
    EXPECT_EQ(1, Ide.EndedCount);
    EXPECT_EQ(rcOk, Ide.EndedCode);
}

TEST_F(ReplayRun, LateWatchdogAndSecondStartChangeNothing)
{
    // The replay has ended when the two calls below arrive. Neither may add a row, call Ended
    // again or change the exit code.
    Replay("SetEditText(\"Main\",\"x\");\n");
    Runner->TimedOut(60);
    Runner->Start();
    EXPECT_EQ(1u, Ide.Rows.size());
    EXPECT_EQ(1, Ide.EndedCount);
    EXPECT_EQ(rcOk, Runner->ExitCode());
}

// Every replay ends with one summary row; the lines after a stop count as not run.
TEST_F(ReplayRun, SummaryRowCountsEveryCommandLine)
{
    const struct {
        const char* What;
        const char* Script;
        // Passed on to the fake IDE: 2 lets two lines start and reports the time as up before the
        // third, and -1 sets no limit.
        int LinesBeforeTimeIsUp;
        int ExitCode;
        // Run is the sum of ok, failed and error, and run plus not run is the number of command
        // lines. In the third case two of four commands ran, and the comment between them counts
        // nowhere.
        const char* Summary;
    } Cases[] = {
        {"comments and blank lines do not count", "// c\n\nSetEditText(\"Main\",\"1\");\nval=GetEditText(\"Main\");\n",
         -1, rcOk, "summary: run 2, ok 2, failed 0, error 0, not run 0"},
        {"a failed line and the replay goes on", "ClickButton(\"nothing\");\nSetEditText(\"Main\",\"1\");\n", -1,
         rcFailed, "summary: run 2, ok 1, failed 1, error 0, not run 0"},
        {"an error stops it: the rest is not run",
         "SetEditText(\"Main\",\"1\");\nClickButton(\"Boom\");\n// c\nSetEditText(\"Main\",\"3\");\nClickButton(\"OK\");\n",
         -1, rcFailed, "summary: run 2, ok 1, failed 0, error 1, not run 2"},
        {"a time-out in a nested dialog",
         "ClickMenuItem(\"Options\"); *async*\nClickButton(\"Apply\");\nSetEditText(\"Main\",\"x\");\n", -1,
         rcTimedOut, "summary: run 2, ok 1, failed 0, error 1, not run 1"},
        {"the time is up between two lines",
         "SetEditText(\"Main\",\"1\");\nSetEditText(\"Main\",\"2\");\nSetEditText(\"Main\",\"3\");\n", 2, rcTimedOut,
         "summary: run 2, ok 2, failed 0, error 0, not run 1"},
        {"nothing to run", "// only a comment\n", -1, rcOk, "summary: run 0, ok 0, failed 0, error 0, not run 0"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.What);
        Ide.Rows.clear();
        // The cases share one fixture. Without this, the second case's summary would fail the
        // check for a single summary row in Output.
        Ide.Summary.clear();
        Ide.EndedCount = 0;
        Ide.LinesBeforeTimeIsUp = C.LinesBeforeTimeIsUp;
        Options.Open = Confirm.Open = false;
        Replay(C.Script);
        EXPECT_EQ(1, Ide.EndedCount);
        EXPECT_EQ(C.ExitCode, Ide.EndedCode);
        EXPECT_EQ(C.Summary, Ide.Summary);
    }
}

TEST_F(ReplayRun, TimeUpBetweenLinesStopsBeforeTheNextLine)
{
    Ide.LinesBeforeTimeIsUp = 1;
    Replay("SetEditText(\"Main\",\"1\");\n\nSetEditText(\"Main\",\"2\");\n");
    const std::vector<AnsiString> Expected = {"1: ok: SetEditText(\"Main\",\"1\");",
                                              "replay: timed out after 60 seconds, before line 3"};
    EXPECT_EQ(Expected, Ide.Rows);
    EXPECT_EQ("1", Ide.Edits["Main"]) << "line 3 did not run";
    EXPECT_EQ(rcTimedOut, Ide.EndedCode);
}

TEST_F(ReplayRun, RowsShowControlCharactersEscaped)
{
    Ide.Edits["E\x1b[2J"] = "x";
    Replay("SetEditText(\"Main\",\"a\x1b[31mb\x07\x08\tc\x7f\");\nval=GetEditText(\"Main\");\n"
           "SetEditText(\"E\x1b[2J\",\"C:\\dir\");\n");
    // Control characters appear as three octal digits, so that a row can't drive the terminal it
    // is printed on: 27 becomes \033 and 127 becomes \177. The backslash of C:\dir in the repeated
    // line is not doubled.
    const std::vector<AnsiString> Expected = {
        "1: ok: SetEditText(\"Main\",\"a\\033[31mb\\007\\010\\tc\\177\");",
        "2: ok: val=GetEditText(\"Main\"); => \"a\\033[31mb\\007\\010\\tc\\177\"",
        "3: ok: SetEditText(\"E\\033[2J\",\"C:\\dir\");",
    };
    EXPECT_EQ(Expected, Ide.Rows);
}

// A command of the companions' table runs by its row's role as the package's do:
// the fake acts on any kind its maps do not hold through Others.
TEST_F(ReplayRun, ACompanionsCommandRunsByItsRole)
{
    Ide.Others["Title"] = {ckControl, "Options"};
    Runner = std::make_unique<TReplayRunner>(ParseCompanionScript("CheckCaption(\"Title\",\"Options\");\n"
                                                                  "CheckCaption(\"Title\",\"Other\");\n"
                                                                  "CheckCaption(\"Main\",\"main text\");\n"),
                                             Ide);
    Ide.Runner = Runner.get();
    Runner->Start();
    const std::vector<AnsiString> Expected = {
        "1: ok: CheckCaption(\"Title\",\"Options\");",
        "2: failed: CheckCaption(\"Title\",\"Other\"); expected \"Other\", actual \"Options\"",
        "3: failed: CheckCaption(\"Main\",\"main text\"); expected \"main text\", but the path names no control",
    };
    EXPECT_EQ(Expected, Ide.Rows);
    EXPECT_EQ(rcFailed, Ide.EndedCode);
}

TEST(ReplayScriptError, RowsPerBadLine)
{
    std::vector<AnsiString> Rows;
    try {
        ParseScript("x\nClickButton(\"a\");\ny\n");
        // Reached only if the script is accepted, which would be wrong.
        FAIL();
    } catch (const EScriptError& E) {
        EXPECT_EQ(rcScriptError, ReportScriptError(E, [&](const AnsiString& R) { Rows.push_back(R); }));
    }
    const std::vector<AnsiString> Expected = {"script error: line 1: not a script line: x",
                                              "script error: line 3: not a script line: y"};
    EXPECT_EQ(Expected, Rows);
}

// The debugger's holds: a breakpoint inside an *async* click's dialog, a step,
// a failing check held, edited and retried, and on to the end, all inside the
// dialog's loop as a plain replay runs them.
TEST_F(ReplayRun, HoldsAtABreakpointStepsAndRetriesAnEditedLine)
{
    Ide.Debugging = true;
    Ide.Breakpoints = {1};
    AnsiString Reason;
    Ide.AtHolds = {
        [&] { Ide.Stepping = true; Runner->Continue(); },
        [&] { Runner->Continue(); },
        [&] {
            EXPECT_EQ(hkFailed, Runner->Hold());
            EXPECT_EQ("3: failed: CheckEditText(\"Dir\",\"y\"); expected \"y\", actual \"x\"", Runner->HeldRow());
            EXPECT_TRUE(Options.Open) << "held with the dialog as the line left it";
            EXPECT_FALSE(Runner->EditLine(3, "nonsense", Reason)) << "a line that does not read";
            EXPECT_FALSE(Reason.empty());
            EXPECT_TRUE(Runner->EditLine(2, "CheckEditText(\"Dir\",\"x\");", Reason)) << Reason;
            Runner->Retry();
        },
    };
    Replay("ClickMenuItem(\"Options\"); *async*\n"
           "SetEditText(\"Dir\",\"x\");\n"
           "CheckEditText(\"Dir\",\"y\");\n"
           "ClickButton(\"OK\");\n");
    const std::vector<AnsiString> Rows = {
        "1: ok: ClickMenuItem(\"Options\"); *async*",
        "2: ok: SetEditText(\"Dir\",\"x\");",
        "3: failed: CheckEditText(\"Dir\",\"y\"); expected \"y\", actual \"x\"",
        "3: ok: CheckEditText(\"Dir\",\"x\");",
        "4: ok: ClickButton(\"OK\");",
    };
    EXPECT_EQ(Rows, Ide.Rows);
    std::vector<AnsiString> Holds;
    for (const AnsiString& L : Ide.Log)
        if (L.compare(0, 5, "hold ") == 0)
            Holds.push_back(L);
    EXPECT_EQ((std::vector<AnsiString>{"hold before 2", "hold before 3", "hold failed 3"}), Holds);
    EXPECT_EQ(rcOk, Ide.EndedCode) << "the retried line replaced the failed row";
    EXPECT_EQ("summary: run 4, ok 4, failed 0, error 0, not run 0", Ide.Summary);
}

// At a failure hold, lines recorded there go before the held line, never among the
// lines that ran; Continue goes on after the held line, the recorded one not run.
TEST_F(ReplayRun, LinesGoBeforeTheFailedHeldLine)
{
    Ide.Debugging = true;
    AnsiString Reason;
    const TScriptLine Recorded = ParseScript("SetEditText(\"Main\",\"recorded\");\n").front();
    Ide.AtHolds = {
        [&] {
            ASSERT_EQ(hkFailed, Runner->Hold());
            EXPECT_FALSE(Runner->InsertLine(0, Recorded, Reason)) << "before a line that ran";
            EXPECT_FALSE(Runner->InsertLine(1, Recorded, Reason)) << "at the line that ran before the held one";
            EXPECT_TRUE(Runner->InsertLine(2, Recorded, Reason)) << "before the held line: " << Reason;
            EXPECT_EQ(3u, Runner->HeldLine()) << "the held line moves down with its place";
            Runner->Continue();
        },
    };
    Replay("SetEditText(\"Dir\",\"x\");\n"
           "SetEditText(\"Dir\",\"y\");\n"
           "CheckEditText(\"Dir\",\"z\");\n"
           "SetEditText(\"Dir\",\"after\");\n");
    ASSERT_EQ(5u, Runner->LineCount());
    for (size_t I = 0; I < 5; ++I)
        EXPECT_EQ(static_cast<int>(I) + 1, Runner->Line(I).Number) << "line " << I;
    EXPECT_EQ(Recorded.Text, Runner->Line(2).Text);
    ASSERT_EQ(4u, Ide.Rows.size()) << ::testing::PrintToString(Ide.Rows);
    EXPECT_EQ(0u, Ide.Rows[2].find("3: failed: CheckEditText")) << Ide.Rows[2];
    EXPECT_EQ("5: ok: SetEditText(\"Dir\",\"after\");", Ide.Rows[3]) << "the recorded line is not run";
    EXPECT_EQ("main text", Ide.Edits["Main"]);
}

// A dialog that a line does not handle holds the line with the dialog open; Retry
// closes it as its close box would and runs the line again, here marked *async*.
TEST_F(ReplayRun, UnhandledDialogHoldsAndRetriesTheEditedLine)
{
    Ide.Debugging = true;
    Ide.WhenIdle = [&] { Runner->UnhandledDialog("opened the modal dialog \"Confirm\" but the line is not marked *async*"); };
    AnsiString Reason;
    Ide.AtHolds = {
        [&] {
            EXPECT_EQ(hkInDialog, Runner->Hold());
            EXPECT_TRUE(Confirm.Open) << "held inside the dialog's loop";
            EXPECT_TRUE(Runner->EditLine(0, "ClickButton(\"Apply\"); *async*", Reason)) << Reason;
            Runner->Retry();
        },
    };
    Replay("ClickButton(\"Apply\");\n"
           "ClickButton(\"Yes\");\n");
    const std::vector<AnsiString> Rows = {
        "1: error: ClickButton(\"Apply\"); opened the modal dialog \"Confirm\" but the line is not marked *async*",
        "1: ok: ClickButton(\"Apply\"); *async*",
        "2: ok: ClickButton(\"Yes\");",
    };
    EXPECT_EQ(Rows, Ide.Rows);
    EXPECT_EQ(rcOk, Ide.EndedCode);
    EXPECT_FALSE(Confirm.Open);
}

// Continue in that dialog runs the next lines inside its loop, as if the line were
// *async*; Stop at a later hold ends the replay there with code 1.
TEST_F(ReplayRun, ContinueInAnUnhandledDialogThenStop)
{
    Ide.Debugging = true;
    Ide.WhenIdle = [&] { Runner->UnhandledDialog("opened it"); };
    Ide.Breakpoints = {2};
    Ide.AtHolds = {[&] { Runner->Continue(); }, [&] { Runner->StopHere(); }};
    Replay("ClickButton(\"Apply\");\n"
           "ClickButton(\"Yes\");\n"
           "SetEditText(\"Dir\",\"never\");\n");
    const std::vector<AnsiString> Rows = {
        "1: error: ClickButton(\"Apply\"); opened it",
        "2: ok: ClickButton(\"Yes\");",
    };
    EXPECT_EQ(Rows, Ide.Rows);
    EXPECT_EQ(1, Ide.EndedCount);
    EXPECT_EQ(rcFailed, Ide.EndedCode);
    EXPECT_EQ("C:\\old", Ide.Edits["Dir"]);
}

} // namespace
