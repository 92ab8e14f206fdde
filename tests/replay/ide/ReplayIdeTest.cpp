// Replays against the demo IDE, started in the test's own process: every line
// form on its tree, the Options dialog driven from inside its own modal loop, and
// the watchdog ending a dialog that never closes. The navigation functions are
// quorvel.bpl's, reached through qvreplay.bpl as in the IDE.
#include "ReplaySession.h"
#include "ReplayForm.h"

#include "CommandLine.h"
#include "ComCtrls.h"
#include "Forms.h"
#include "ExportedScriptRuntime.h"
#include "Ide.h"
#include "IdeDelays.h"
#include "Menus.h"
#include "Quorvel_nav.h"
#include "ScriptCheck.h"
#include "ScriptExport.h"
#include "ScriptIsolation.h"
#include "StdCtrls.h"
#include "tests/support/Actions.h"
#include "tests/support/IdeSupport.h"
#include "tests/support/Make.h"
#include "tests/support/Pump.h"
#include "WidePaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using idetest::ExeDir;
using idetest::TChildRun;

// Component paths start at Application and name each further segment as Name[Class], joined by
// "->". The class is part of the match, so a renamed component or a changed class breaks every
// script text built from these two roots.
const char kMain[] = "Application->MainForm[TMainForm]";
const char kOptions[] = "Application->ProjectOptions[TProjectOptionsForm]";

// MainPath("HelpAboutItem[TMenuItem]") gives
// "Application->MainForm[TMainForm]->HelpAboutItem[TMenuItem]". One operand has to be an
// AnsiString first, since two char pointers cannot be added.
AnsiString MainPath(const char* Child) { return AnsiString(kMain) + "->" + Child; }
AnsiString OptionsPath(const char* Child) { return AnsiString(kOptions) + "->" + Child; }

// Gives each test its own IDE inside the test process, with the replay session running on the same
// thread's message loop. Nothing moves unless a test pumps messages: Replay does that until the
// session ends, while tests that need a half-delivered queue build FSession themselves and
// dispatch by hand. Rows reach the fixture through Collect, whichever way the session was started.
class ReplayIde : public ::testing::Test {
protected:
    void SetUp() override
    {
        FIde = std::make_unique<TIde>(false);
        // No package: the navigation functions come with qvreplay.bpl's import.
        FIde->Start({}, true);
        // Delivers what starting the IDE left in the queue, so that a test that counts or filters
        // messages begins from a drained queue.
        Application->ProcessMessages();
    }
    void TearDown() override
    {
        // The session goes first, while the IDE it acts on still exists; destroying it also
        // withdraws a deferred call it still has pending. The reset does nothing in a test that
        // made no session or has dropped it already.
        FSession.reset();
        FIde->Shutdown();
        FIde.reset();
    }
    // A fresh IDE in place of the one the test has used.
    void RestartIde()
    {
        // Component and project pointers taken before this call are dead after it. Rows and
        // Summary are plain members that it leaves as they were.
        TearDown();
        SetUp();
    }

    // Checks and replays Script, waits for its end and answers its exit code.
    int Replay(const AnsiString& Script, int TimeoutSeconds = 20)
    {
        // Only Rows is emptied. Summary keeps the text of an earlier replay until the new one's
        // closing row overwrites it.
        Rows.clear();
        // The row callback captures the fixture, so the session must not outlive it; FSession
        // owning it ensures that. Assigning here also destroys the session of a previous Replay in
        // the same test.
        FSession = std::make_unique<TReplaySession>(
            ParseScript(Script), TimeoutSeconds, [this](const AnsiString& R) { Collect(R); },
            false);
        // Three limits follow, each looser than the one before, so that the replay's own time-out
        // acts first. With the default of 20 they are 20 s for the session, 30 s for the test's
        // watchdog and 35 s for the pump. An expectation rather than an assertion is used because
        // this method returns a value.
        EXPECT_TRUE(FSession->Start());
        // The test's own guard, apart from the replay's watchdog under test.
        TWatchdog Dog((TimeoutSeconds + 10) * 1000, "the replay");
        // Back at this loop means every modal loop of the replay has returned too.
        EXPECT_TRUE(PumpUntil([this] { return FSession->HasEnded(); }, (TimeoutSeconds + 15) * 1000))
            << "the replay did not end";
        // One more round delivers messages still queued after the session's end, so the caller
        // looks at a settled IDE.
        Application->ProcessMessages();
        return FSession->ExitCode();
    }

    // The lines' rows in Rows, the summary that ends every replay in Summary.
    void Collect(const AnsiString& Row)
    {
        // Nine is the length of "summary: ", so this is a prefix test. A "replay: timed out ..."
        // row does not match and lands in Rows among the line rows, where the time-out test
        // expects it.
        if (Row.compare(0, 9, "summary: ") == 0)
            Summary = Row;
        else
            Rows.push_back(Row);
    }

    std::unique_ptr<TIde> FIde;
    // Declared after FIde, so that even without TearDown the session would be destroyed before the
    // IDE, members being destroyed in reverse order.
    std::unique_ptr<TReplaySession> FSession;
    std::vector<AnsiString> Rows;
    AnsiString Summary;
};

TEST_F(ReplayIde, EveryLineFormOnTheIdeTree)
{
    const AnsiString Search = "Application->CodeEditor[TEditorForm]->SearchEdit[TEdit]";
    const AnsiString Pages = "Application->ObjectInspector[TInspectorForm]->InspectorPages[TPageControl]";
    const AnsiString Events = "Application->ObjectInspector[TInspectorForm]->EventsPage[TTabSheet]";
    const AnsiString Value = "say \"hi\" C:\\tmp caf\xE9";
    const AnsiString Script =
        "SetEditText(\"" + Search + "\",\"" + Value + "\");\n"
        "val=GetEditText(\"" + Search + "\");\n"
        "// the inspector's second page\n"
        "SetActivePage(\"" + Pages + "\",\"" + Events + "\");\n"
        "ClickMenuItem(\"" + MainPath("EditSelectAllItem[TMenuItem]") + "\");\n"
        "ClickButton(\"Application->CodeEditor[TEditorForm]->FindButton[TButton]\");\n"
        "ClickMenuItem(\"" + MainPath("OptionsButton[TButton]") + "\");\n"
        "b=GetCheckBox(\"" + Search + "\");\n"
        "// wait 1\n"
        "val=GetEditText(\"Application->Nothing[TForm]\");\n";
    EXPECT_EQ(rcFailed, Replay(Script));
    const std::vector<AnsiString> Expected = {
        "1: ok: SetEditText(\"" + Search + "\",\"" + Value + "\");",
        "2: ok: val=GetEditText(\"" + Search + "\"); => \"say \\\"hi\\\" C:\\\\tmp caf\\351\"",
        "4: ok: SetActivePage(\"" + Pages + "\",\"" + Events + "\");",
        "5: ok: ClickMenuItem(\"" + MainPath("EditSelectAllItem[TMenuItem]") + "\");",
        "6: ok: ClickButton(\"Application->CodeEditor[TEditorForm]->FindButton[TButton]\");",
        // A failed row says why: the class found, or where the path stops.
        "7: failed: ClickMenuItem(\"" + MainPath("OptionsButton[TButton]") +
            "\"); // the path names a TButton, not a TMenuItem; a TButton takes ClickButton",
        "8: failed: b=GetCheckBox(\"" + Search +
            "\"); // the path names a TEdit, not a TCheckBox; a TEdit takes GetEditText, SetEditText, CheckEditText",
        // A path that names nothing may name a window made later: the line waits
        // its budget for it, and says so with both budgets.
        "10: failed: val=GetEditText(\"Application->Nothing[TForm]\"); // segment 2 \"Nothing[TForm]\": no child "
        "of Application is Nothing[TForm]; nearest: MainForm[TMainForm], CodeEditor[TEditorForm], "
        "ObjectInspector[TInspectorForm]; waited 1.00 s for Application->Nothing[TForm] to exist: it is missing; "
        "ran out of the line's budget (--wait 1.00 s; --timeout 20 s)",
    };
    EXPECT_EQ(Expected, Rows);
    auto* Sheet = ControlAt<TTabSheet>(Events);
    auto* Control = ControlAt<TPageControl>(Pages);
    ASSERT_TRUE(Sheet && Control);
    EXPECT_EQ(Sheet, Control->GetActivePage());
    EXPECT_EQ(nullptr, ModalForm()) << "clicking a button as a menu item opened nothing";
}

TEST_F(ReplayIde, AsyncClickDrivesTheOptionsDialogFromInsideItsLoop)
{
    const AnsiString Title = "My \"App\" \\ ?\?= \x80\xFF";
    const AnsiString Script =
        "ClickMenuItem(\"" + MainPath("ProjectOptionsItem[TMenuItem]") + "\"); *async*\n"
        "SetActivePage(\"" + OptionsPath("OptionPages[TPageControl]") + "\",\"" +
        OptionsPath("CompilerPage[TTabSheet]") + "\");\n"
        "SetEditText(\"" + OptionsPath("TitleEdit[TEdit]") + "\",\"" + Title + "\");\n"
        "SetCheckBox(\"" + OptionsPath("OptimizeCheck[TCheckBox]") + "\",true);\n"
        "SetCheckBox(\"" + OptionsPath("DebugInfoCheck[TCheckBox]") + "\",false);\n"
        "b=GetCheckBox(\"" + OptionsPath("OptimizeCheck[TCheckBox]") + "\");\n"
        "ClickButton(\"" + OptionsPath("OkButton[TButton]") + "\");\n";
    EXPECT_EQ(rcOk, Replay(Script));
    ASSERT_EQ(7u, Rows.size());
    EXPECT_EQ("1: ok: ClickMenuItem(\"" + MainPath("ProjectOptionsItem[TMenuItem]") + "\"); *async*",
              Rows[0]);
    EXPECT_EQ("6: ok: b=GetCheckBox(\"" + OptionsPath("OptimizeCheck[TCheckBox]") + "\"); => true",
              Rows[5]);
    EXPECT_EQ("7: ok: ClickButton(\"" + OptionsPath("OkButton[TButton]") + "\");", Rows[6]);
    // Checked after the dialog has closed: OK saved what the lines set.
    EXPECT_EQ(nullptr, ModalForm());
    EXPECT_EQ(Title, FIde->Project().Title);
    EXPECT_TRUE(FIde->Project().Optimize);
    EXPECT_FALSE(FIde->Project().DebugInfo);
}

// 18 cycles of an asynchronous Project|Options... and a plain OK, as the script
// window records them: every OK names the one dialog there is. Each line runs once
// the IDE has settled after the one before, so OK's loop has returned before the
// next click opens the dialog again, at the top, never inside the one before.
TEST_F(ReplayIde, EachOkClosesItsDialogBeforeTheNextLineRuns)
{
    AnsiString Script;
    for (int K = 1; K <= 18; ++K)
        Script += "ClickMenuItem(\"" + MainPath("ProjectOptionsItem[TMenuItem]") + "\"); *async*\n"
                  "ClickButton(\"" + OptionsPath("OkButton[TButton]") + "\");\n";
    EXPECT_EQ(rcOk, Replay(Script, 60));
    EXPECT_EQ("summary: run 36, ok 36, failed 0, error 0, not run 0", Summary);
    ASSERT_EQ(36u, Rows.size()) << Rows.back();
    EXPECT_EQ("36: ok: ClickButton(\"" + OptionsPath("OkButton[TButton]") + "\");", Rows.back());
    EXPECT_EQ(nullptr, ModalForm());
}

// The audit's script: open Project Options, set a title, plain OK, open it again
// and OK. The second dialog is the same form, alone on the screen, and the title
// the first OK saved is in it.
TEST_F(ReplayIde, ReopeningAfterAPlainOkFindsOneDialog)
{
    const AnsiString Open = "ClickMenuItem(\"" + MainPath("ProjectOptionsItem[TMenuItem]") + "\"); *async*\n";
    const AnsiString Ok = "ClickButton(\"" + OptionsPath("OkButton[TButton]") + "\");\n";
    const AnsiString Script = Open + "SetEditText(\"" + OptionsPath("TitleEdit[TEdit]") + "\",\"Audit\");\n" + Ok +
                              Open + "CheckEditText(\"" + OptionsPath("TitleEdit[TEdit]") + "\",\"Audit\");\n" + Ok;
    EXPECT_EQ(rcOk, Replay(Script));
    EXPECT_EQ("summary: run 6, ok 6, failed 0, error 0, not run 0", Summary);
    for (const AnsiString& Row : Rows)
        EXPECT_EQ(AnsiString::npos, Row.find("waited")) << "nothing had to be waited for: " << Row;
    EXPECT_EQ(nullptr, ModalForm());
    EXPECT_EQ("Audit", FIde->Project().Title);
}

// Make, as the script window records it: the click that opens the "Compiling"
// dialog, its OK, a check of what the status line says. The dialog works on its
// timer, its labels counting, and shows OK only at the end: the OK line waits for
// it, the modal watch leaves the dialog alone, and nothing in the script waits. On
// the IDE as it is and slowed three times.
TEST_F(ReplayIde, MakeWaitsForTheCompileOnANormalAndASlowIde)
{
    const AnsiString Script = "ClickMenuItem(\"" + MainPath("ProjectMakeItem[TMenuItem]") + "\"); *async*\n"
                              "ClickButton(\"Application->CompileDialog[TCompileForm]->OkButton[TButton]\");\n"
                              "CheckCaption(\"" + MainPath("StatusLabel[TLabel]") + "\",\"Make: 1 unit compiled, "
                              "0 warnings, 0 errors\");\n";
    for (double Factor : {1.0, 3.0}) {
        SCOPED_TRACE(Factor);
        RestartIde();
        SetSlowFactor(Factor);
        Rows.clear();
        FSession = std::make_unique<TReplaySession>(ParseCompanionScript(Script), 60,
                                                    [this](const AnsiString& R) { Collect(R); }, false);
        EXPECT_TRUE(FSession->Start());
        {
            TWatchdog Dog(70000, "the replay of Make");
            EXPECT_TRUE(PumpUntil([this] { return FSession->HasEnded(); }, 75000));
        }
        SetSlowFactor(1);
        EXPECT_EQ(rcOk, FSession->ExitCode()) << Summary;
        ASSERT_EQ(3u, Rows.size()) << Summary;
        EXPECT_EQ(0u, Rows[1].find("2: ok: ClickButton(")) << Rows[1];
        EXPECT_NE(AnsiString::npos, Rows[1].find(" to be shown")) << "OK shows when the compile is done: " << Rows[1];
        EXPECT_EQ(0u, Rows[2].find("3: ok: CheckCaption(")) << Rows[2];
        EXPECT_EQ(nullptr, ModalForm());
    }
}

// A click the stack has no room for answers false, and the row says why.
TEST_F(ReplayIde, ClickWithoutTheStacksRoomFailsAndSaysWhy)
{
    const AnsiString Item = MainPath("EditSelectAllItem[TMenuItem]");
    Rows.clear();
    // Replay cannot be used here, because it would pump from the test's shallow stack and the
    // click would have room. The session is therefore built by hand and started further down.
    FSession = std::make_unique<TReplaySession>(ParseScript("ClickMenuItem(\"" + Item + "\");\n"), 20,
                                                [this](const AnsiString& R) { Collect(R); }, false);
    // Started, and its first message delivered, from a stack that has less than
    // the click's margin left.
    struct TDeep {
        // Calls itself until at most Left bytes of stack remain, then runs Action at that depth.
        // Action and whatever it calls see no more than that; the stack is released again when the
        // calls return.
        static void At(size_t Left, const std::function<void()>& Action)
        {
            // Each level uses at least this kilobyte, which bounds how many calls are needed.
            // Being volatile, the array cannot be optimised away.
            volatile char Frame[1024];
            Frame[0] = 0;
            if (StackLeft() > Left)
                At(Left, Action);
            else
                Action();
            // Work after the recursive call keeps it from becoming a tail call, which would reuse
            // one frame and never bring the stack down.
            Frame[1] = Frame[0];
        }
    };
    // Aiming 4096 bytes below the margin makes the refusal certain: the frames between here and
    // the click's own check only lower what is left. Both the start and the dispatch must happen
    // in here, since a window procedure runs on the stack of the code that dispatches to it.
    TDeep::At(ClickStackMargin - 4096, [this] {
        FSession->Start();
        MSG Msg;
        // Stops when the session has ended or the queue is empty. It does not wait for messages,
        // so a session that fails to end shows up in the assertion below instead of hanging the
        // test.
        while (!FSession->HasEnded() && PeekMessageA(&Msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&Msg);
    });
    ASSERT_TRUE(FSession->HasEnded());
    EXPECT_EQ(rcFailed, FSession->ExitCode());
    ASSERT_EQ(1u, Rows.size());
    // A find result of 0 means the row begins with this text. The reason after "refused: " is left
    // open, except that it has to mention the stack.
    EXPECT_EQ(0u, Rows[0].find("1: failed: ClickMenuItem(\"" + Item + "\"); // refused: ")) << Rows[0];
    EXPECT_NE(AnsiString::npos, Rows[0].find("stack")) << Rows[0];
}

TEST_F(ReplayIde, CheckBoxThatPutsItsStateBackFails)
{
    const AnsiString Script =
        "ClickMenuItem(\"" + MainPath("ProjectOptionsItem[TMenuItem]") + "\"); *async*\n"
        "SetCheckBox(\"" + OptionsPath("RuntimePackagesCheck[TCheckBox]") + "\",false);\n"
        "ClickButton(\"" + OptionsPath("OkButton[TButton]") + "\");\n";
    EXPECT_EQ(rcFailed, Replay(Script));
    ASSERT_EQ(3u, Rows.size());
    EXPECT_EQ("2: failed: SetCheckBox(\"" + OptionsPath("RuntimePackagesCheck[TCheckBox]") +
                  "\",false); // its handler put it back: still checked",
              Rows[1]) << "the row says what the box holds now";
    EXPECT_TRUE(FIde->Project().RuntimePackages);
}

// A line not marked *async* whose click opens a dialog that then waits: its row
// names the dialog within a second of the waiting, the dialog is closed as its
// close box would close it (nothing saved), and the replay stops; never the time-out.
TEST_F(ReplayIde, DialogThatALineDoesNotHandleEndsItAtOnce)
{
    const AnsiString Options = MainPath("ProjectOptionsItem[TMenuItem]");
    const AnsiString About = MainPath("HelpAboutItem[TMenuItem]");
    const AnsiString Help = "Application->ObjectRepository[TRepositoryForm]->HelpButton[TButton]";
    const AnsiString Title = "SetEditText(\"" + OptionsPath("TitleEdit[TEdit]") + "\",\"lost\");";
    struct TCase {
        const char* Shows;
        AnsiString Script;
        AnsiString Row;
        int NotRun;
    } Cases[] = {
        {"a modal form opened by a menu item",
         "ClickMenuItem(\"" + Options + "\");\n" + Title + "\n",
         "1: error: ClickMenuItem(\"" + Options + "\"); opened the modal dialog \"Project Options\" "
         "(Application->ProjectOptions[TProjectOptionsForm]) but the line is not marked *async*",
         1},
        {"the same line twice: the first one stops the replay",
         "ClickMenuItem(\"" + About + "\");\nClickMenuItem(\"" + About + "\");\n",
         "1: error: ClickMenuItem(\"" + About + "\"); opened the modal dialog \"About Quorvel Demo IDE\" "
         "(Application->AboutBox[TAboutForm]) but the line is not marked *async*",
         1},
        {"a message box that an IDE handler opens inside an *async* dialog",
         "ClickMenuItem(\"" + MainPath("FileNewItem[TMenuItem]") + "\"); *async*\nClickButton(\"" + Help + "\");\n",
         "2: error: ClickButton(\"" + Help + "\"); opened the message box \"New Items\" (\"Pick an item and "
         "press OK, or double-click it, to create it with its expert.\") but the line is not marked *async*",
         0},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Shows);
        RestartIde();
        const DWORD Start = GetTickCount();
        EXPECT_EQ(rcFailed, Replay(C.Script, 60));
        const DWORD Took = GetTickCount() - Start;
        std::printf("[replay] %s: ended after %lu ms under a 60 s time-out\n", C.Shows,
                    static_cast<unsigned long>(Took));
        ASSERT_FALSE(Rows.empty());
        EXPECT_EQ(C.Row, Rows.back());
        EXPECT_NE(AnsiString::npos, Summary.find("error 1, not run " + IntToStr(C.NotRun))) << Summary;
        EXPECT_LT(Took, 30000u) << "ended long before the time-out";
        EXPECT_EQ(nullptr, ModalForm()) << "the dialog was closed";
        EXPECT_EQ("Project1", FIde->Project().Title) << "closed as by Cancel, nothing saved";
    }
}

// A dialog that works and then closes itself is not waiting for input: its
// handler pumps messages while it computes, for longer than the watch's second.
TForm* Progress = nullptr;
// How long it works before it closes itself; 0: until its loop is told to end.
DWORD ProgressWorkMs = 1500;

// From the progress window's own loop: work, then close.
void CALLBACK ProgressWork(HWND, UINT, UINT_PTR Id, DWORD)
{
    KillTimer(nullptr, Id);
    const DWORD Begin = GetTickCount();
    volatile unsigned Sum = 0;
    while (Progress->GetModalResult() == mrNone && (!ProgressWorkMs || GetTickCount() - Begin < ProgressWorkMs)) {
        for (unsigned I = 0; I < 100000; ++I)
            Sum = Sum + I;
        Application->ProcessMessages();
    }
    if (Progress->GetModalResult() == mrNone)
        Progress->SetModalResult(mrOk);
}

// A form whose button Start opens the progress window modally.
class TProgressProbe {
public:
    explicit TProgressProbe(DWORD WorkMs)
    {
        ProgressWorkMs = WorkMs;
        FForm = Make<TForm>(Application, "Probe");
        auto* Start = Make<TButton>(FForm, FForm, "Start");
        Progress = new TForm(Application);
        Progress->SetName("Progress");
        Start->OnClick = [](TObject*) {
            SetTimer(nullptr, 0, 10, ProgressWork);
            Progress->ShowModal();
        };
        FForm->Show();
    }
    ~TProgressProbe()
    {
        delete Progress;
        Progress = nullptr;
        delete FForm;
    }
    static constexpr const char* kStart = "Application->Probe[TForm]->Start[TButton]";

private:
    TForm* FForm;
};

// Left alone whether its line is *async* or not: the replay ends once it closes.
TEST_F(ReplayIde, BusyDialogThatClosesItselfIsLeftAlone)
{
    for (const char* Tail : {"", " *async*"}) {
        SCOPED_TRACE(Tail);
        TProgressProbe Probe(1500);
        const AnsiString Line = AnsiString("ClickButton(\"") + TProgressProbe::kStart + "\");" + Tail;
        EXPECT_EQ(rcOk, Replay(Line + "\n", 60));
        EXPECT_EQ(std::vector<AnsiString>{"1: ok: " + Line}, Rows);
    }
}

// A dialog that stays busy and never closes: the time-out ends it. The line after
// it acts on the code editor, behind the dialog, so it waits for the dialog to go,
// and the row of the time-out says what it waited for and both budgets.
TEST_F(ReplayIde, DialogThatNeverClosesTimesOut)
{
    TProgressProbe Probe(0);
    const AnsiString Search = "Application->CodeEditor[TEditorForm]->SearchEdit[TEdit]";
    const AnsiString Script = AnsiString("ClickButton(\"") + TProgressProbe::kStart + "\"); *async*\n"
                              "SetEditText(\"" + Search + "\",\"inside\");\n";
    EXPECT_EQ(rcTimedOut, Replay(Script, 2));
    ASSERT_EQ(3u, Rows.size());
    EXPECT_EQ(AnsiString("1: ok: ClickButton(\"") + TProgressProbe::kStart + "\"); *async*", Rows[0]);
    EXPECT_EQ(0u, Rows[1].find("replay: line 2 waited ")) << Rows[1];
    EXPECT_NE(AnsiString::npos, Rows[1].find(" for " + Search + " to be in front of the person (no modal dialog "
                                             "over it): behind the modal dialog ")) << Rows[1];
    EXPECT_NE(AnsiString::npos, Rows[1].find("; the script's time-out ran out first (--wait 3.00 s; --timeout 2 s)"))
        << Rows[1];
    EXPECT_EQ("replay: timed out after 2 seconds: the modal loop that line 1 started did not end", Rows[2])
        << "no line reported twice";
    EXPECT_EQ("summary: run 1, ok 0, failed 0, error 1, not run 1", Summary) << "line 1's loop is what timed out";
    EXPECT_EQ(nullptr, ModalForm()) << "the watchdog ended the dialog";
    EXPECT_EQ(mrCancel, Progress->GetModalResult()) << "ended as by its close box";
}

// Once every line has run, a dialog that an *async* line opened and that waits
// for input has nothing left to close it: a "replay:" row names it, it is closed
// as its close box would close it (nothing saved), exit 1; never the time-out.
TEST_F(ReplayIde, DialogLeftOpenOnceEveryLineHasRunEndsTheReplay)
{
    const AnsiString Options = MainPath("ProjectOptionsItem[TMenuItem]");
    const AnsiString Title = "SetEditText(\"" + OptionsPath("TitleEdit[TEdit]") + "\",\"lost\");";
    const DWORD Start = GetTickCount();
    EXPECT_EQ(rcFailed, Replay("ClickMenuItem(\"" + Options + "\"); *async*\n" + Title + "\n", 60));
    const DWORD Took = GetTickCount() - Start;
    std::printf("[replay] a dialog left open at the script's end: ended after %lu ms under a 60 s time-out\n",
                static_cast<unsigned long>(Took));
    const std::vector<AnsiString> Expected = {
        "1: ok: ClickMenuItem(\"" + Options + "\"); *async*",
        "2: ok: " + Title,
        "replay: the script ended with the modal dialog \"Project Options\" "
        "(Application->ProjectOptions[TProjectOptionsForm]) still open (line 1 opened it); nothing closes it",
    };
    EXPECT_EQ(Expected, Rows);
    EXPECT_EQ("summary: run 2, ok 1, failed 0, error 1, not run 0", Summary)
        << "the summary counts the line whose dialog made the replay exit 1";
    EXPECT_LT(Took, 30000u) << "ended long before the time-out";
    EXPECT_EQ(nullptr, ModalForm()) << "the dialog was closed";
    EXPECT_EQ("Project1", FIde->Project().Title) << "closed as by its close box, nothing saved";
}

// Target for a deferred call that belongs to no replay. Runs tells whether the call was delivered,
// and how often.
struct TNoop : TObject {
    int Runs = 0;
    void Run(void*) { ++Runs; }
};

// Only one deferred call can be pending at a time, and an *async* line needs that place. With it
// taken, the line ends in an error before it clicks, so no dialog opens, and the call that was
// there first stays pending.
TEST_F(ReplayIde, RefusedDeferredCallStopsTheReplay)
{
    // A local object, so the call posted to it has to be delivered before the test returns; the
    // pump at the end sees to that.
    TNoop Other;
    ASSERT_TRUE(PostDeferredCall(MakeDeferredMethod(&Other, &TNoop::Run)));
    const AnsiString Item = MainPath("ProjectOptionsItem[TMenuItem]");
    // Only the session's start message is delivered, so the other call is still
    // pending when the replay reaches its asynchronous click.
    Rows.clear();
    FSession = std::make_unique<TReplaySession>(
        ParseScript("ClickMenuItem(\"" + Item + "\"); *async*\n"), 20,
        [this](const AnsiString& R) { Collect(R); }, false);
    FSession->Start();
    MSG Msg;
    // With the same number as lower and upper bound, this takes only WM_USER + 1 from the queue
    // and leaves other posted messages where they are. Replay would pump everything and could
    // deliver the other call before the click.
    while (PeekMessageA(&Msg, nullptr, WM_USER + 1, WM_USER + 1, PM_REMOVE))
        DispatchMessageA(&Msg);
    ASSERT_TRUE(FSession->HasEnded());
    EXPECT_EQ(rcFailed, FSession->ExitCode());
    EXPECT_EQ(std::vector<AnsiString>{"1: error: ClickMenuItem(\"" + Item + "\"); *async*: the deferred "
                                      "call was refused: another one is pending"},
              Rows);
    EXPECT_EQ(nullptr, ModalForm());
    TWatchdog Dog(10000, "the other deferred call");
    // Shows that the refusal did not displace the earlier call: it still runs, and exactly once.
    EXPECT_TRUE(PumpUntil([&] { return Other.Runs == 1; }, 10000));
}

TEST_F(ReplayIde, ExceptionReportedByTheApplicationBecomesTheLinesError)
{
    auto* Form = new TForm(Application);
    Form->SetName("Probe");
    auto* Box = new TCheckBox(Form);
    Box->SetName("Refusing");
    Box->SetParent(Form);
    Box->OnClick = [](TObject*) { throw EInvalidOperation("this option cannot change"); };
    Form->Show();
    const AnsiString Path = "Application->Probe[TForm]->Refusing[TCheckBox]";
    EXPECT_EQ(rcFailed, Replay("SetCheckBox(\"" + Path + "\",true);\nSetCheckBox(\"" + Path + "\",false);\n"));
    EXPECT_EQ(std::vector<AnsiString>{"1: error: SetCheckBox(\"" + Path + "\",true); this option cannot change"},
              Rows);
    delete Form;
}

// The check line a tool offers for the control it shows: the control's strict
// path and what it holds now; each line made replays as a check that holds.
TEST_F(ReplayIde, CheckLineForAControlStatesWhatItHolds)
{
    auto* Form = Make<TForm>(Application, "Probe");
    auto* Box = Make<TCheckBox>(Form, Form, "Box");
    Box->SetChecked(true);
    auto* Odd = Make<TEdit>(Form, Form, "Odd");
    // The text contains the sequence "," that separates a line's arguments. A check line quoting
    // it could be split in more than one place, so none can be made.
    Odd->SetText("a\",\"b");
    const AnsiString Search = "Application->CodeEditor[TEditorForm]->SearchEdit[TEdit]";
    ASSERT_TRUE(SetEditText(Search, "say \"hi\" C:\\"));
    const AnsiString Pages = "Application->ObjectInspector[TInspectorForm]->InspectorPages[TPageControl]";
    const AnsiString Events = "Application->ObjectInspector[TInspectorForm]->EventsPage[TTabSheet]";
    ASSERT_TRUE(SetActivePage(Pages, Events));

    // The components are looked up here, after the edit and the page have been set, so each
    // expected line states the value just given to its control. The quotes and the final backslash
    // in the first line stand unescaped, as script lines require.
    struct {
        const char* Shows;
        TComponent* Control;
        AnsiString Line; // empty: no check can be made
    } const kCases[] = {
        {"an edit's text, verbatim", ComponentFromPath(Search),
         "CheckEditText(\"" + Search + "\",\"say \"hi\" C:\\\");"},
        {"a check box's state", Box, "CheckCheckBox(\"Application->Probe[TForm]->Box[TCheckBox]\",true);"},
        {"a page control's active sheet", ComponentFromPath(Pages),
         "CheckActivePage(\"" + Pages + "\",\"" + Events + "\");"},
        {"a button has nothing to check", ComponentFromPath(MainPath("OptionsButton[TButton]")), ""},
        {"a text that would split the line elsewhere", Odd, ""},
        {"no component", nullptr, ""},
    };
    AnsiString Script;
    for (const auto& C : kCases) {
        AnsiString Line, Reason;
        // Success fills Line and leaves Reason empty; a refusal gives a Reason. Line is compared
        // only on success, so its content after a refusal does not matter.
        const bool Made = CheckLineFor(C.Control, Line, Reason);
        EXPECT_EQ(!C.Line.empty(), Made) << C.Shows << ": " << Reason;
        EXPECT_EQ(C.Line, Made ? Line : AnsiString()) << C.Shows;
        EXPECT_EQ(Made, Reason.empty()) << C.Shows << ": a refusal says why";
        if (Made)
            Script += Line + "\n";
    }
    // The round trip: the three lines made are replayed as one script against the same controls,
    // so each must parse and hold. The form may be deleted only after this, as the check box line
    // finds its control by path.
    EXPECT_EQ(rcOk, Replay(Script));
    EXPECT_EQ(3u, Rows.size());
    delete Form;
}

TEST_F(ReplayIde, ReplayWindowShowsTheRows)
{
    TReplayForm::ShowInstance();
    TReplayForm* Form = TReplayForm::Instance();
    ASSERT_TRUE(Form);
    EXPECT_EQ(Form, ComponentFromPath("Application->ReplayForm[TReplayForm]"));
    const AnsiString Search = "Application->CodeEditor[TEditorForm]->SearchEdit[TEdit]";
    ASSERT_TRUE(Form->Replay("SetEditText(\"" + Search + "\",\"x\");\nval=GetEditText(\"" + Search + "\");\n"));
    EXPECT_FALSE(Form->Replay("ClickButton(\"a\");")) << "one replay at a time";
    {
        TWatchdog Dog(20000, "the window's replay");
        EXPECT_TRUE(PumpUntil([&] { return !Form->Running(); }, 20000));
    }
    EXPECT_EQ("1: ok: SetEditText(\"" + Search + "\",\"x\");\r\n2: ok: val=GetEditText(\"" + Search +
                  "\"); => \"x\"\r\nsummary: run 2, ok 2, failed 0, error 0, not run 0\r\n",
              Form->Results->GetLines()->GetText());
    EXPECT_EQ("Replay ended: exit code 0, every line ok.", Form->StatusLabel->GetCaption());

    EXPECT_FALSE(Form->Replay("nonsense\n"));
    EXPECT_EQ("script error: line 1: not a script line: nonsense\r\n", Form->Results->GetLines()->GetText());
    EXPECT_EQ("Not loaded: script error: line 1: not a script line: nonsense", Form->StatusLabel->GetCaption())
        << "the first error, where it is read";

    // Replay File with no name typed asks for one; the rows of the last replay stay.
    Form->FileName->SetText("");
    SendMessageA(Form->bReplayFile->GetHandle(), BM_CLICK, 0, 0);
    EXPECT_EQ("Name a script file first (or pick one with ...).", Form->StatusLabel->GetCaption());
    EXPECT_EQ("script error: line 1: not a script line: nonsense\r\n", Form->Results->GetLines()->GetText());
}

// Destroying a session between its asynchronous line and the rest of its script must take the
// pending call with it. Otherwise the call would later run on an object that no longer exists.
TEST_F(ReplayIde, SessionGoneBeforeItsCallRanLeavesNothingPending)
{
    const AnsiString Item = MainPath("EditSelectAllItem[TMenuItem]");
    FSession = std::make_unique<TReplaySession>(
        ParseScript("ClickMenuItem(\"" + Item + "\"); *async*\nClickMenuItem(\"" + Item + "\");\n"), 20,
        [this](const AnsiString& R) { Collect(R); }, false);
    FSession->Start();
    MSG Msg;
    while (PeekMessageA(&Msg, nullptr, WM_USER + 1, WM_USER + 1, PM_REMOVE))
        DispatchMessageA(&Msg);
    ASSERT_TRUE(DeferredWindow) << "the rest of the script is pending";
    FSession.reset();
    EXPECT_EQ(nullptr, DeferredWindow) << "withdrawn with its session";
    Application->ProcessMessages();
    EXPECT_EQ(1u, Rows.size());
}

// demoide.exe itself, as the README's run command starts it: a child process given
// TimeoutMs to end.
TChildRun RunDemoIde(const std::string& Args, DWORD TimeoutMs = 60000)
{
    // The program's path is quoted because the folder may contain spaces. Args is passed on as it
    // stands, so a caller quotes its own paths, as the --report run does.
    const std::string Command = "\"" + ExeDir() + "demoide.exe\" " + Args;
    TChildRun Run = idetest::RunChild(Command, TimeoutMs);
    EXPECT_TRUE(Run.Started) << "cannot start " << Command;
    EXPECT_FALSE(Run.TimedOut) << "demoide " << Args << " still running after " << TimeoutMs << " ms";
    return Run;
}

// A script file beside the executable for one test.
class TScriptFile {
public:
    // Exists on disk as long as the object does. Keep it in scope until the child process that
    // reads it has ended, which RunDemoIde waits for.
    TScriptFile(const char* Name, const std::string& Text) : FName(Name)
    {
        // Binary mode stores line ends exactly as given. The check below is an expectation because
        // a fatal assertion returns from its function with a value, which a constructor cannot do.
        FILE* F = fopen((ExeDir() + Name).c_str(), "wb");
        EXPECT_TRUE(F);
        if (F) {
            // Writes by length and not up to a zero byte, which the UTF-16 script needs: every
            // second byte of its letters is zero.
            fwrite(Text.data(), 1, Text.size(), F);
            fclose(F);
        }
    }
    // Runs on every way out of the test, including an early return from a failed assertion.
    ~TScriptFile() { remove((ExeDir() + FName).c_str()); }

private:
    std::string FName;
};

// The command line read and run as the IDE's main does it, with the options the
// loaded packages registered.
int RunOptions(const std::vector<AnsiString>& Args)
{
    // Answers the run's exit code, or -1 if the arguments do not parse or none of them is an
    // option that runs something. Since -1 differs from the codes 0 and 2 the tests expect, either
    // case shows up as a failure.
    TIdeOptions Options;
    AnsiString Error;
    if (!ParseCommandLine(Args, CommandLineOptions(), Options, Error)) {
        ADD_FAILURE() << Error;
        return -1;
    }
    // All values are handed over before anything runs, so the order on the command line does not
    // matter: in "--replay x --timeout 0" the bad time-out is known before the replay could start.
    for (const TGivenOption& G : Options.Given)
        if (G.Option->OnGiven)
            G.Option->OnGiven(G.Value);
    return Options.Run ? Options.Run->OnRun() : -1;
}

TEST(ReplayPackage, LoadedLikeAnyOtherItAddsItsMenuItemAndOptions)
{
    TIde Ide(false);
    Ide.Start({(ExeDir() + "quorvel.bpl").c_str(), (ExeDir() + "qvreplay.bpl").c_str()}, true);
    ASSERT_EQ(2u, Ide.Packages().Installed().size()) << "qvreplay.bpl loads after quorvel.bpl";

    // Every row of the options table, in its order, and nothing else.
    std::vector<AnsiString> Names, Table;
    for (const TCommandLineOption& O : CommandLineOptions())
        Names.push_back(O.Name);
    for (const TReplayOption& O : ReplayOptions())
        Table.push_back(O.Name);
    EXPECT_EQ(Table, Names);

    const char* Good = "replay_package_good.txt";
    const char* Bad = "replay_package_bad.txt";
    for (auto [Name, Text] : {std::pair{Good, "ClickButton(\"b\");\n"}, std::pair{Bad, "oops\n"}}) {
        FILE* F = fopen(Name, "wb");
        ASSERT_TRUE(F);
        fputs(Text, F);
        fclose(F);
    }
    EXPECT_EQ(0, RunOptions({"--export-cpp", Good}));
    EXPECT_EQ(2, RunOptions({"--export-cpp", Bad}));
    EXPECT_EQ(2, RunOptions({"--export-cpp", "replay_package_missing.txt"}));
    EXPECT_EQ(2, RunOptions({"--replay", Bad})) << "a bad script runs nothing, not even the loop";
    EXPECT_EQ(2, RunOptions({"--replay", Good, "--timeout", "0"})) << "a bad --timeout";
    EXPECT_EQ(2, RunOptions({"--replay", Good, "--trace", "all:"})) << "a --trace with no folder after its colon";
    EXPECT_EQ(2, RunOptions({"--replay", Good, "--report", AnsiString(Good) + "\\report"}))
        << "a report folder that cannot be made (a file is in its way) runs nothing";
    remove(Good);
    remove(Bad);

    // The item is the main form's, under Tools, and a click by path opens the window.
    const AnsiString Item = "Application->MainForm[TMainForm]->ToolsReplayItem[TMenuItem]";
    auto* Menu = ControlAt<TMenuItem>(Item);
    ASSERT_TRUE(Menu);
    ASSERT_TRUE(Menu->GetParent());
    EXPECT_EQ("ToolsMenu", Menu->GetParent()->GetName());
    EXPECT_EQ("&Replay Script...", Menu->GetCaption());
    EXPECT_TRUE(ClickMenuItem(Item));
    auto* Form = ControlAt<TReplayForm>("Application->ReplayForm[TReplayForm]");
    ASSERT_TRUE(Form);
    EXPECT_TRUE(Form->GetVisible());
    Ide.Shutdown();
    EXPECT_TRUE(CommandLineOptions().empty()) << "forgotten before the packages are unloaded";
}

const std::string kOptionsScript =
    "// Project|Options... from inside its own loop, then back\r\n"
    "ClickMenuItem(\"Application->MainForm[TMainForm]->ProjectOptionsItem[TMenuItem]\"); *async*\r\n"
    "SetEditText(\"Application->ProjectOptions[TProjectOptionsForm]->TitleEdit[TEdit]\",\"Tour\");\r\n"
    "ClickButton(\"Application->ProjectOptions[TProjectOptionsForm]->OkButton[TButton]\");\r\n"
    "\r\n"
    "SetEditText(\"Application->CodeEditor[TEditorForm]->SearchEdit[TEdit]\",\"after\");\r\n"
    "val=GetEditText(\"Application->CodeEditor[TEditorForm]->SearchEdit[TEdit]\");\r\n";

TEST(ReplayCommandLine, ReplayThroughAModalDialogAndBack)
{
    TScriptFile Script("replay_cl_options.txt", kOptionsScript);
    TChildRun Run = RunDemoIde("--replay replay_cl_options.txt");
    EXPECT_EQ(0u, Run.ExitCode) << Run.Out;
    EXPECT_EQ("2: ok: ClickMenuItem(\"Application->MainForm[TMainForm]->ProjectOptionsItem[TMenuItem]\"); *async*\n"
              "3: ok: SetEditText(\"Application->ProjectOptions[TProjectOptionsForm]->TitleEdit[TEdit]\",\"Tour\");\n"
              "4: ok: ClickButton(\"Application->ProjectOptions[TProjectOptionsForm]->OkButton[TButton]\");\n"
              "6: ok: SetEditText(\"Application->CodeEditor[TEditorForm]->SearchEdit[TEdit]\",\"after\");\n"
              "7: ok: val=GetEditText(\"Application->CodeEditor[TEditorForm]->SearchEdit[TEdit]\"); => \"after\"\n"
              "summary: run 5, ok 5, failed 0, error 0, not run 0\n",
              Run.Out);
    EXPECT_EQ("", Run.Err);
}

// The script ends inside the About box: a row names it and the IDE ends with
// exit code 1 long before --timeout, an error, the box's failure artefacts kept.
TEST(ReplayCommandLine, DialogLeftOpenAtTheEndEndsWithCodeOne)
{
    const std::string Line = "ClickMenuItem(\"Application->MainForm[TMainForm]->HelpAboutItem[TMenuItem]\"); *async*";
    TScriptFile Script("replay_cl_left_open.txt", Line + "\n");
    const std::string Report = ExeDir() + "replay_cl_left_open_report";
    const DWORD Start = GetTickCount();
    TChildRun Run = RunDemoIde("--replay replay_cl_left_open.txt --timeout 60 --report \"" + Report + "\"");
    const DWORD Took = GetTickCount() - Start;
    std::printf("[replay] demoide --replay ending in the About box: exit after %lu ms under --timeout 60\n",
                static_cast<unsigned long>(Took));
    EXPECT_EQ(1u, Run.ExitCode) << Run.Out;
    // With --report it runs as a suite of one, which judges it an error.
    EXPECT_EQ("== replay_cl_left_open.txt\n"
              "1: ok: " + Line + "\n"
              "replay: the script ended with the modal dialog \"About Quorvel Demo IDE\" "
              "(Application->AboutBox[TAboutForm]) still open (line 1 opened it); nothing closes it\n"
              "summary: run 1, ok 0, failed 0, error 1, not run 0\n"
              "suite: 1 script, 0 passed, 0 failed, 1 error, 0 skipped\n",
              Run.Out);
    EXPECT_LT(Took, 30000u) << "ended long before the time-out";
    WIN32_FIND_DATAA Found;
    HANDLE Find = FindFirstFileA((Report + "\\*-1.record").c_str(), &Found);
    EXPECT_NE(INVALID_HANDLE_VALUE, Find) << "no record of line 1 in " << Report;
    if (Find != INVALID_HANDLE_VALUE) {
        FindClose(Find);
        const std::string Record = idetest::ReadWholeFile(Report + "\\" + Found.cFileName);
        EXPECT_NE(std::string::npos, Record.find("TAboutForm")) << Record;
    }
}

// An IDE that crashes after the summary (a test package's component crashes as
// the IDE frees it) ends at once with a row saying so and exit code 6, never in
// the crash debugger; a suite judges that script an error "crashed".
TEST(ReplayCommandLine, ACrashAfterTheSummaryIsAnErrorThatSaysSo)
{
    TScriptFile Script("replay_cl_crash.txt", "ClickButton(\"Application->MainForm[TMainForm]->Nothing[TButton]\");\n"
                                               "// the line fails; the crash comes at the end\n");
    const std::string Packages = "--package \"" + ExeDir() + "quorvel.bpl\" --package \"" + ExeDir() +
                                 "qvreplay.bpl\" --package \"" + ExeDir() + "crashatexit.bpl\" ";
    const DWORD Start = GetTickCount();
    TChildRun Run = RunDemoIde(Packages + "--replay replay_cl_crash.txt --timeout 20");
    const DWORD Took = GetTickCount() - Start;
    std::printf("[replay] demoide --replay crashing at its end: exit after %lu ms\n", static_cast<unsigned long>(Took));
    EXPECT_EQ(6u, Run.ExitCode) << Run.Out << Run.Err;
    EXPECT_NE(std::string::npos, Run.Out.find("summary: run 1, ok 0, failed 1, error 0, not run 0\n")) << Run.Out;
    EXPECT_NE(std::string::npos, Run.Err.find("replay: the IDE crashed: exception 0xC0000005 at 0x")) << Run.Err;
    EXPECT_LT(Took, 20000u) << "ended at once, not in a debugger";

    const std::string Report = ExeDir() + "replay_cl_crash.xml";
    remove(Report.c_str());
    Run = RunDemoIde(Packages + "--replay replay_cl_crash.txt --timeout 20 --junit \"" + Report + "\"");
    EXPECT_NE(std::string::npos, Run.Out.find("suite: 1 script, 0 passed, 0 failed, 1 error, 0 skipped")) << Run.Out;
    const std::string Xml = idetest::ReadWholeFile(Report);
    EXPECT_NE(std::string::npos, Xml.find("type=\"crashed\" message=\"replay: the IDE crashed: exception 0xC0000005"))
        << Xml;
    EXPECT_NE(std::string::npos, Xml.find("(after its summary)")) << Xml;
    // The suite's own IDE has the package too, and crashes as it ends, its report written.
    EXPECT_EQ(6u, Run.ExitCode) << Run.Err;
    remove(Report.c_str());
}

TEST(ReplayCommandLine, DialogNobodyHandlesEndsWithCodeOneAtOnce)
{
    const std::string Item = "Application->MainForm[TMainForm]->ProjectOptionsItem[TMenuItem]";
    TScriptFile Script("replay_cl_unhandled.txt",
                       "ClickMenuItem(\"" + Item + "\");\n"
                       "SetEditText(\"Application->ProjectOptions[TProjectOptionsForm]->TitleEdit[TEdit]\",\"x\");\n");
    const DWORD Start = GetTickCount();
    TChildRun Run = RunDemoIde("--replay replay_cl_unhandled.txt --timeout 60");
    const DWORD Took = GetTickCount() - Start;
    std::printf("[replay] demoide --replay, a dialog nobody handles: exit after %lu ms under --timeout 60\n",
                static_cast<unsigned long>(Took));
    EXPECT_EQ(1u, Run.ExitCode) << Run.Out;
    EXPECT_EQ("1: error: ClickMenuItem(\"" + Item + "\"); opened the modal dialog \"Project Options\" "
              "(Application->ProjectOptions[TProjectOptionsForm]) but the line is not marked *async*\n"
              "summary: run 1, ok 0, failed 0, error 1, not run 1\n",
              Run.Out);
    EXPECT_LT(Took, 30000u) << "ended long before the time-out";
    // Its failure artefacts are kept, taken while the dialog was still open.
    const std::string Report = ExeDir() + "replay_cl_unhandled_report";
    TChildRun Reported = RunDemoIde("--replay replay_cl_unhandled.txt --timeout 60 --report \"" + Report + "\"");
    EXPECT_EQ(1u, Reported.ExitCode) << Reported.Out;
    WIN32_FIND_DATAA Found;
    HANDLE Find = FindFirstFileA((Report + "\\*-1.record").c_str(), &Found);
    EXPECT_NE(INVALID_HANDLE_VALUE, Find) << "no record of line 1 in " << Report;
    if (Find != INVALID_HANDLE_VALUE) {
        FindClose(Find);
        const std::string Record = idetest::ReadWholeFile(Report + "\\" + Found.cFileName);
        EXPECT_NE(std::string::npos, Record.find("TProjectOptionsForm")) << Record;
    }
}

TEST(ReplayCommandLine, ScriptErrorsRunNothing)
{
    TScriptFile Script("replay_cl_bad.txt",
                       "ClickMenuItem(\"Application->MainForm[TMainForm]->FileExitItem[TMenuItem]\");\n"
                       "SetEditText(\"a\",\"b\",\"c\");\n");
    TChildRun Run = RunDemoIde("--replay replay_cl_bad.txt");
    EXPECT_EQ(2u, Run.ExitCode);
    // In "a","b","c" the separator "," stands twice, so the text could be split after a or after
    // b. The parser refuses to choose and reports the count.
    EXPECT_EQ("script error: line 2: ambiguous: \",\" occurs 2 times, so the texts cannot be told "
              "apart: SetEditText(\"a\",\"b\",\"c\");\n",
              Run.Err)
        << "diagnostics on standard error";
    EXPECT_EQ("", Run.Out);
    EXPECT_EQ(2u, RunDemoIde("--replay replay_cl_none.txt").ExitCode);
    EXPECT_EQ(2u, RunDemoIde("--replay replay_cl_bad.txt --timeout soon").ExitCode);
}

TEST(ReplayCommandLine, ScriptDrivesTheScriptWindow)
{
    TScriptFile Script("replay_cl_self.txt",
                       "SetEditText(\"Application->ScriptForm[TScriptForm]->Path[TEdit]\","
                       "\"Application->MainForm[TMainForm]->ProjectOptionsItem[TMenuItem]\");\n"
                       "ClickButton(\"Application->ScriptForm[TScriptForm]->ClickMenuItem[TButton]\"); *async*\n"
                       "ClickButton(\"Application->ProjectOptions[TProjectOptionsForm]->CancelButton[TButton]\");\n"
                       "SetEditText(\"Application->ScriptForm[TScriptForm]->Path[TEdit]\","
                       "\"Application->ScriptForm[TScriptForm]->Path[TEdit]\");\n"
                       "ClickButton(\"Application->ScriptForm[TScriptForm]->GetEditText[TButton]\");\n"
                       "val=GetEditText(\"Application->ScriptForm[TScriptForm]->Value[TEdit]\");\n");
    TChildRun Run = RunDemoIde("--expert Quorvel --replay replay_cl_self.txt");
    EXPECT_EQ(0u, Run.ExitCode) << Run.Out;
    EXPECT_NE(std::string::npos,
              Run.Out.find("6: ok: val=GetEditText(\"Application->ScriptForm[TScriptForm]->Value[TEdit]\"); "
                           "=> \"Application->ScriptForm[TScriptForm]->Path[TEdit]\"\n"))
        << Run.Out;
}

// The replay window is not modal, so the click needs no *async* and the next line can already use
// the form. It opens while a replay started from the command line is still running.
TEST(ReplayCommandLine, ToolsMenuOpensTheReplayWindow)
{
    TScriptFile Script("replay_cl_tools.txt",
                       "ClickMenuItem(\"Application->MainForm[TMainForm]->ToolsReplayItem[TMenuItem]\");\n"
                       "SetEditText(\"Application->ReplayForm[TReplayForm]->FileName[TEdit]\",\"tour.txt\");\n"
                       "val=GetEditText(\"Application->ReplayForm[TReplayForm]->FileName[TEdit]\");\n");
    TChildRun Run = RunDemoIde("--replay replay_cl_tools.txt");
    EXPECT_EQ(0u, Run.ExitCode) << Run.Out;
    EXPECT_NE(std::string::npos, Run.Out.find("3: ok: val=GetEditText(\"Application->ReplayForm[TReplayForm]"
                                              "->FileName[TEdit]\"); => \"tour.txt\"\n"))
        << Run.Out;
}

TEST(ReplayCommandLine, ExportPrintsTheBody)
{
    TScriptFile Script("replay_cl_export.txt", kOptionsScript);
    TChildRun Run = RunDemoIde("--export-cpp replay_cl_export.txt");
    EXPECT_EQ(0u, Run.ExitCode);
    // The same script is exported by this process and by the child, and the two texts must be
    // identical, so the command may print nothing besides the body.
    EXPECT_EQ(ExportCpp(ParseScript(kOptionsScript)), Run.Out) << "the export of the library, whole";
    // The script has an *async* line. The rest of it has to run from deferred calls after the
    // function has returned, so the export puts it into a struct instead of writing straight
    // statements.
    EXPECT_NE(std::string::npos, Run.Out.find("struct TScriptSteps")) << "asynchronous: in steps";
}

// What Project|Options... saves, in one text to compare.
AnsiString SavedOptions(const TProject& P)
{
    // One labelled string, so a failed comparison shows which option differs. An option added to
    // the dialog is compared only once it is added here as well.
    return "Title=" + P.Title + "|HelpFile=" + P.HelpFile + "|Include=" + P.IncludePath +
           "|Library=" + P.LibraryPath + "|MapFile=" + BoolText(P.MapFile) + "|DebugInfo=" +
           BoolText(P.DebugInfo) + "|Optimize=" + BoolText(P.Optimize) + "|Runtime=" +
           BoolText(P.RuntimePackages);
}

// examples/export.txt replayed, then its export (compiled into a module of its
// own) loaded into a fresh IDE and run: the exported function returns before the
// dialog opens, the rest runs inside the dialog from deferred calls, and the IDE
// ends where the replay left it.
TEST_F(ReplayIde, ExportedAsyncScriptRunsInAModuleToTheReplaysEnd)
{
    const std::string Script = idetest::ReadWholeFile(ExeDir() + "replay_export_example.txt");
    ASSERT_FALSE(Script.empty());
    const AnsiString Fresh = SavedOptions(FIde->Project());
    EXPECT_EQ(rcOk, Replay(Script));
    const AnsiString Replayed = SavedOptions(FIde->Project());
    // Guards the comparison at the end: had the replay changed nothing, an export that did nothing
    // would pass it too.
    ASSERT_NE(Fresh, Replayed) << "the script saves options";

    // Brings the options back to their starting values, so that whatever matches Replayed later
    // was set by the exported function. The project must be read again afterwards, since FIde is a
    // new object.
    RestartIde();
    HMODULE Module = LoadLibraryA((ExeDir() + "replay_exported_module.dll").c_str());
    ASSERT_TRUE(Module);
    // The plain name is found because the module exports the function as extern "C", without C++
    // name decoration.
    auto Run = reinterpret_cast<void (*)()>(GetProcAddress(Module, "RunExportedScript"));
    ASSERT_TRUE(Run);
    // Taking the failures also empties the list. The result is dropped here, so that later checks
    // see only what the exported script adds.
    TakeScriptFailures();
    {
        // Also over the call: an export that clicked from inside it would block here.
        TWatchdog Dog(20000, "the exported script");
        Run();
        EXPECT_EQ(nullptr, ModalForm()) << "returned before the click, not from inside the dialog";
        EXPECT_TRUE(DeferredWindow) << "the click is pending";
        // Both conditions are needed. Before the click a call is pending but no dialog is open,
        // and while the dialog is open there can be moments with no call pending; either test
        // alone could stop the pump too early.
        EXPECT_TRUE(PumpUntil([] { return !DeferredWindow && !ModalForm(); }, 20000));
        EXPECT_FALSE(Dog.Fired());
    }
    EXPECT_EQ(Replayed, SavedOptions(FIde->Project()));
    EXPECT_EQ(std::vector<AnsiString>{}, TakeScriptFailures()) << "every check held";

    // A check that does not hold is kept with what it found.
    const AnsiString Search = "Application->CodeEditor[TEditorForm]->SearchEdit[TEdit]";
    // The first check holds and must leave nothing behind, so the list read below contains only
    // the second one, with the expected and the actual text.
    EXPECT_TRUE(CheckEditText(Search, ""));
    EXPECT_FALSE(CheckEditText(Search, "x"));
    EXPECT_EQ(std::vector<AnsiString>{"CheckEditText(\"" + Search + "\",\"x\"): expected \"x\", actual \"\""},
              TakeScriptFailures());
    // Released last: the steps that ran from deferred calls are code in this module, so it has to
    // stay loaded until none is pending.
    FreeLibrary(Module);
}

// The audit's script and its cycles, as the script window records them, replay and
// run exported with every line ok and one dialog at a time, the export never
// nesting a dialog inside the one its OK closed.
TEST_F(ReplayIde, RecordedPlainOkCyclesReplayAndRunExported)
{
    const std::string Script = idetest::ReadWholeFile(ExeDir() + "replay_cycles.txt");
    ASSERT_FALSE(Script.empty());
    EXPECT_EQ(rcOk, Replay(Script, 60));
    EXPECT_EQ("summary: run 39, ok 39, failed 0, error 0, not run 0", Summary);
    EXPECT_EQ(AnsiString(idetest::ReadWholeFile(ExeDir() + "replay_cycles.cpp")), ExportCpp(ParseScript(Script)))
        << "the module runs what --export-cpp writes for the script";

    RestartIde();
    HMODULE Module = LoadLibraryA((ExeDir() + "replay_exported_module.dll").c_str());
    ASSERT_TRUE(Module);
    auto Run = reinterpret_cast<void (*)()>(GetProcAddress(Module, "RunExportedCycles"));
    ASSERT_TRUE(Run);
    TakeScriptFailures();
    const AnsiString Search = "Application->CodeEditor[TEditorForm]->SearchEdit[TEdit]";
    // Counted each time a window is activated (a dialog is, as it opens).
    struct TCount {
        static int& Most()
        {
            static int N = 0;
            return N;
        }
        static int& Opened()
        {
            static int N = 0;
            return N;
        }
        static LRESULT CALLBACK Hook(int Code, WPARAM wParam, LPARAM lParam)
        {
            if (Code == HCBT_ACTIVATE) {
                int Open = 0;
                for (int I = 0; I < Application->ComponentCount(); ++I)
                    if (auto* Form = dynamic_cast<TCustomForm*>(Application->GetComponent(I)))
                        Open += Form->IsModal() ? 1 : 0;
                Most() = std::max(Most(), Open);
                if (dynamic_cast<TCustomForm*>(TControl::FindControl(reinterpret_cast<HWND>(wParam))) &&
                    Open > 0)
                    ++Opened();
            }
            return CallNextHookEx(nullptr, Code, wParam, lParam);
        }
    };
    int& MostOpen = TCount::Most();
    MostOpen = TCount::Opened() = 0;
    HHOOK Count = SetWindowsHookExA(WH_CBT, TCount::Hook, nullptr, GetCurrentThreadId());
    {
        TWatchdog Dog(30000, "the exported cycles");
        Run();
        EXPECT_TRUE(PumpUntil([&] { return GetEditText(Search) == "done" && !ModalForm(); }, 30000));
        EXPECT_FALSE(Dog.Fired());
    }
    UnhookWindowsHookEx(Count);
    EXPECT_LE(18, TCount::Opened()) << "the hook saw the dialogs open";
    EXPECT_EQ(1, MostOpen) << "one dialog at a time";
    EXPECT_EQ(std::vector<AnsiString>{}, TakeScriptFailures()) << "every check held";
    EXPECT_EQ("Audit", FIde->Project().Title);
    FreeLibrary(Module);
}

// The export's click that is not marked *async*, as --export-cpp writes it: a
// dialog that it opens and nobody handles is closed, and kept as a failure.
TEST_F(ReplayIde, ExportedClickIntoADialogKeepsTheFailure)
{
    // Empties the list, so that the comparison below covers this click alone.
    TakeScriptFailures();
    const AnsiString Item = MainPath("ProjectOptionsItem[TMenuItem]");
    {
        TWatchdog Dog(20000, "the exported click");
        { TNoDialogExpected Watch(8); ClickMenuItem(Item); }
        EXPECT_FALSE(Dog.Fired());
    }
    EXPECT_EQ(std::vector<AnsiString>{"line 8: error: opened the modal dialog \"Project Options\" "
                                      "(Application->ProjectOptions[TProjectOptionsForm]) but the line is not "
                                      "marked *async*"},
              TakeScriptFailures());
    EXPECT_EQ(nullptr, ModalForm());
    EXPECT_EQ("Project1", FIde->Project().Title) << "closed as by Cancel";
}

// Files that are no scripts: one line on standard error that says what the file
// is, exit code 2, nothing on standard output, and a big one never read into memory.
TEST(ReplayCommandLine, FilesThatAreNoScripts)
{
    const std::string Sparse = ExeDir() + "replay_cl_sparse.txt";
    {
        FILE* F = fopen(Sparse.c_str(), "wb");
        ASSERT_TRUE(F);
        // Seeking past the end and writing one byte makes the file 104857601 bytes long (100 *
        // 1048576, plus the line end), far above the limit of 8388608, without the test building
        // that much data in memory.
        fseek(F, 100L << 20, SEEK_SET); // 100 MB, sparse: zero bytes, then one line end
        fputc('\n', F);
        fclose(F);
    }
    // The length is given because the text contains zero bytes: 2 for the byte order mark and 5
    // letters of 2 bytes each make 12. The literal is split after FE since the C that follows is
    // itself a hexadecimal digit and would be taken into the escape.
    TScriptFile Utf16("replay_cl_utf16.txt", std::string("\xFF\xFE" "C\0l\0i\0c\0k\0", 12));
    CreateDirectoryA((ExeDir() + "replay_cl_folder").c_str(), nullptr);
    // The folder is empty, so this run starts the IDE, refuses its argument and ends. Its peak
    // memory is what the refusals below are measured against.
    const TChildRun Idle = RunDemoIde("--replay replay_cl_folder");
    const struct {
        const char* Option;
        const char* File;
        std::string Err;
    } Cases[] = {
        {"--replay", "replay_cl_sparse.txt",
         "replay: cannot read replay_cl_sparse.txt: it is larger than 8388608 bytes, too big to be a script\n"},
        {"--export-cpp", "replay_cl_sparse.txt",
         "replay: cannot read replay_cl_sparse.txt: it is larger than 8388608 bytes, too big to be a script\n"},
        // A folder is a suite of the scripts in it; this one has none.
        {"--replay", "replay_cl_folder", "replay: no scripts (files named *.txt) in the folder replay_cl_folder\n"},
        {"--export-cpp", "replay_cl_folder", "replay: cannot read replay_cl_folder: it is a folder, not a script file\n"},
        {"--export-cpp", "replay_cl_utf16.txt",
         "script error: the script is UTF-16 text (byte order mark FF FE): it must be in the ANSI code page\n"},
    };
    SIZE_T Biggest = 0;
    for (const auto& C : Cases) {
        SCOPED_TRACE(std::string(C.Option) + " " + C.File);
        const TChildRun Run = RunDemoIde(std::string(C.Option) + " " + C.File);
        Biggest = std::max(Biggest, Run.PeakBytes);
        EXPECT_EQ(2u, Run.ExitCode);
        EXPECT_EQ(C.Err, Run.Err);
        EXPECT_EQ("", Run.Out);
        // The same IDE refusing a folder is the baseline: the 100 MB are never read.
        EXPECT_LT(Run.PeakBytes, Idle.PeakBytes + (16u << 20))
            << "peak working set " << Run.PeakBytes << ", the IDE alone " << Idle.PeakBytes;
    }
    std::printf("[replay] demoide refusing a 100 MB script: peak working set at most %u KB (%u KB refusing a "
                "folder)\n",
                static_cast<unsigned>(Biggest / 1024), static_cast<unsigned>(Idle.PeakBytes / 1024));
    // Succeeds only on an empty folder, which this one still is, as the test puts no file into it.
    RemoveDirectoryA((ExeDir() + "replay_cl_folder").c_str());
    remove(Sparse.c_str());
}

// A script that never started says why in words: a failure that set no error
// code (the suite's own folder that could not be made) never reads "Success".
TEST(SuiteIsolation, AScriptThatNeverStartedSaysWhy)
{
    TPrivate Own;
    DWORD Error = 0;
    EXPECT_FALSE(MakePrivate(std::wstring(), 0, Own, Error)) << "no run folder";
    EXPECT_NE(0u, Error);
    for (DWORD E : {Error, static_cast<DWORD>(ERROR_SUCCESS)})
        EXPECT_EQ(AnsiString::npos, Why(E).find("Success")) << Why(E);
}

} // namespace
