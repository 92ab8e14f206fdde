// The replay window as a debugger, on the demo IDE started in the test's own
// process and driven by real keys and clicks (SendInput), as a person drives it:
// a breakpoint, a step into Project Options opened by an *async* click, a failing
// check held with its control framed, the line edited and retried, the run
// finished and the edited script saved; and a dialog that a line does not handle,
// held open instead of closed.
#include "ReplayForm.h"

#include "EditorForm.h"
#include "MainForm.h"
#include "CommandLineIntf.h"
#include "DesktopIntf.h"
#include "Forms.h"
#include "HighlightFrame.h"
#include "Ide.h"
#include "QuorvelInspector.h"
#include "RecordToggle.h"
#include "Quorvel_nav.h"
#include "StdCtrls.h"
#include "tests/support/Actions.h"
#include "tests/support/IdeSupport.h"
#include "tests/support/Input.h"
#include "tests/support/Make.h"
#include "tests/support/MessageBoxAnswerer.h"
#include "tests/support/Pump.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

// What the row of a check that never held adds: it was retried for its whole budget.
const char kRanOut[] = " // waited 3.00 s for CheckEditText to hold; ran out of the line's budget (--wait 3.00 s; "
                       "no --timeout)";

const AnsiString kOptions = "Application->ProjectOptions[TProjectOptionsForm]";
const AnsiString kSearch = "Application->CodeEditor[TEditorForm]->SearchEdit[TEdit]";
const AnsiString kOptionsItem = "Application->MainForm[TMainForm]->ProjectOptionsItem[TMenuItem]";

AnsiString InOptions(const char* Child) { return kOptions + "->" + Child; }

HWND Handle(const AnsiString& Path)
{
    auto* C = dynamic_cast<TWinControl*>(ComponentFromPath(Path));
    return C && C->HandleAllocated() ? C->GetHandle() : nullptr;
}

void WriteFile(const std::string& Path, const AnsiString& Text)
{
    FILE* F = std::fopen(Path.c_str(), "wb");
    ASSERT_TRUE(F) << Path;
    std::fwrite(Text.data(), 1, Text.size(), F);
    std::fclose(F);
}

using TPerson = idetest::TSteps;

class Debugger : public ::testing::Test {
protected:
    void SetUp() override
    {
        idetest::ForgetReplayScriptName();
        FIde = std::make_unique<TIde>(false);
        FIde->Start({}, true);
        TReplayForm::ShowInstance();
        Form = TReplayForm::Instance();
        Application->ProcessMessages();
    }
    void TearDown() override
    {
        FIde->Shutdown();
        FIde.reset();
        // The copies an IDE that ended with unsaved edits kept beside the scripts.
        WIN32_FIND_DATAA Found;
        HANDLE Find = FindFirstFileA((idetest::ExeDir() + "debugger_*.unsaved").c_str(), &Found);
        for (BOOL More = Find != INVALID_HANDLE_VALUE; More; More = FindNextFileA(Find, &Found))
            DeleteFileA((idetest::ExeDir() + Found.cFileName).c_str());
        if (Find != INVALID_HANDLE_VALUE)
            FindClose(Find);
    }

    // The debugger in front and its list focused, as a click on it leaves it.
    bool Activate()
    {
        BringWindowToTop(Form->GetHandle());
        SetForegroundWindow(Form->GetHandle());
        SendClick(Form->Lines->GetHandle(), 4, 4);
        return true;
    }
    void Run(std::vector<TPerson::TStep> Steps, const char* What)
    {
        TWatchdog Dog(40000, What);
        TPerson Person(std::move(Steps));
        EXPECT_TRUE(PumpUntil([&] { return Person.Done() || Dog.Fired(); }, 40000))
            << What << ": stuck at step " << Person.Next();
        PumpPending();
    }
    bool HoldsAt(THoldKind Kind, size_t Index) const
    {
        return Form->Debugger().Hold() == Kind && Form->Debugger().HeldLine() == Index;
    }
    // The status line names each of Facts (a line number, an exit code, a key):
    // what a person must read there, whatever the sentence around them.
    ::testing::AssertionResult StatusNames(std::initializer_list<AnsiString> Facts) const
    {
        const AnsiString Status = Form->StatusLabel->GetCaption();
        for (const AnsiString& Fact : Facts)
            if (Status.find(Fact) == AnsiString::npos)
                return ::testing::AssertionFailure() << "the status \"" << Status << "\" does not name \"" << Fact
                                                     << "\"";
        return ::testing::AssertionSuccess();
    }
    std::vector<AnsiString> Rows() const
    {
        std::vector<AnsiString> R;
        TStrings* S = Form->Results->GetLines();
        for (int I = 0; I < S->Count(); ++I)
            R.push_back(S->Get(I));
        return R;
    }

    std::unique_ptr<TIde> FIde;
    TReplayForm* Form = nullptr;
};

TEST_F(Debugger, BreakpointStepIntoTheDialogFixAFailingCheckAndSave)
{
    const std::string File = idetest::ExeDir() + "debugger_options.txt";
    const AnsiString Title = InOptions("TitleEdit[TEdit]");
    const AnsiString Fixed = "CheckEditText(\"" + Title + "\",\"Debugged\");";
    const AnsiString Script =
        "// fails inside Project Options\r\n"
        "SetEditText(\"" + kSearch + "\",\"before\");\r\n"
        "ClickMenuItem(\"" + kOptionsItem + "\"); *async*\r\n"
        "SetEditText(\"" + Title + "\",\"Debugged\");\r\n"
        "CheckEditText(\"" + Title + "\",\"Wrong\");\r\n"
        "SetCheckBox(\"" + InOptions("OptimizeCheck[TCheckBox]") + "\",true);\r\n"
        "ClickButton(\"" + InOptions("OkButton[TButton]") + "\"); *async*\r\n"
        "CheckEditText(\"" + kSearch + "\",\"before\");\r\n";
    WriteFile(File, Script);
    std::remove((File + ".bak").c_str());
    // Where the person left the window: the place it is remembered at, whatever
    // the holds do to it.
    RECT Place;
    GetWindowRect(Form->GetHandle(), &Place);
    Run({
            [&] { Activate(); SendClick(Form->FileName->GetHandle()); return SendText(File.c_str()); },
            // F5 with no script yet loads the file named; the cursor then goes to
            // line 3, the *async* click, and F5 puts a breakpoint there.
            [&] { SendClick(Form->Lines->GetHandle(), 4, 4); SendKey(VK_F5); return true; },
            [&] { return Form->Debugger().LineCount() == 8; },
            [&] { SendKey(VK_HOME); SendKey(VK_DOWN); SendKey(VK_DOWN); SendKey(VK_F5); return true; },
            [&] { EXPECT_TRUE(Form->Debugger().HasBreakpoint(2)); SendKey(VK_F9); return true; },
            [&] { return HoldsAt(hkBefore, 2); },
            // F8 makes the click, which opens the dialog; the replay holds inside it.
            [&] { EXPECT_EQ(nullptr, ModalForm()); SendKey(VK_F8); return true; },
            [&] { return HoldsAt(hkBefore, 3); },
            [&] {
                EXPECT_TRUE(ModalForm() && ModalForm()->GetName() == "ProjectOptions") << "held inside its loop";
                EXPECT_TRUE(IsWindowEnabled(Form->GetHandle())) << "the debugger works beside the dialog";
                // The dialog has the focus, as a window manager may leave it: the
                // debugger's key still reaches the debugger.
                SetForegroundWindow(ModalForm()->GetHandle());
                SetFocus(Handle(Title));
                EXPECT_EQ(Handle(Title), GetFocus());
                SendKey(VK_F9);
                return true;
            },
            [&] { return HoldsAt(hkFailed, 4); },
            [&] {
                EXPECT_EQ("5: failed: CheckEditText(\"" + Title + "\",\"Wrong\"); expected \"Wrong\", actual \"Debugged\"" + kRanOut,
                          Form->HeldLabel->GetCaption());
                HWND Frame = FindWindowA(THighlightFrame::WindowClassName, nullptr);
                EXPECT_TRUE(Frame && IsWindowVisible(Frame)) << "the check's edit is framed";
                RECT Own, Dialog, Overlap;
                GetWindowRect(Form->GetHandle(), &Own);
                GetWindowRect(ModalForm()->GetHandle(), &Dialog);
                EXPECT_FALSE(IntersectRect(&Overlap, &Own, &Dialog)) << "beside the dialog, not over it";
                auto* Edit = dynamic_cast<TControl*>(ComponentFromPath(Title));
                if (Frame && Edit) {
                    RECT Want, Got;
                    GetWindowRect(Edit->GetHandle(), &Want);
                    InflateRect(&Want, THighlightFrame::Thickness, THighlightFrame::Thickness);
                    GetWindowRect(Frame, &Got);
                    EXPECT_TRUE(EqualRect(&Want, &Got)) << "framed round the title edit";
                }
                Activate();
                // Alt+L goes to the line; it is replaced and retried (Alt+Y).
                SendKey('L', kAlt);
                SendKey(VK_END);
                SendKey(VK_HOME, kShift);
                return SendText(Fixed.c_str());
            },
            [&] { SendKey('Y', kAlt); return true; },
            [&] { return HoldsAt(hkBefore, 5); },
            [&] {
                EXPECT_EQ("5: ok: " + Fixed, Rows().back());
                SendKey(VK_F9);
                return true;
            },
            [&] { return !Form->Running(); },
            [&] {
                EXPECT_TRUE(StatusNames({"exit code 0"}));
                EXPECT_EQ(nullptr, FindWindowA(THighlightFrame::WindowClassName, nullptr)) << "the frame went";
                Activate();
                SendKey('V', kAlt);
                return true;
            },
        },
        "the debugging session");
    const std::vector<AnsiString> Expected = {
        "2: ok: SetEditText(\"" + kSearch + "\",\"before\");",
        "3: ok: ClickMenuItem(\"" + kOptionsItem + "\"); *async*",
        "4: ok: SetEditText(\"" + Title + "\",\"Debugged\");",
        "5: failed: CheckEditText(\"" + Title + "\",\"Wrong\"); expected \"Wrong\", actual \"Debugged\"" + kRanOut,
        "5: ok: " + Fixed,
        "6: ok: SetCheckBox(\"" + InOptions("OptimizeCheck[TCheckBox]") + "\",true);",
        "7: ok: ClickButton(\"" + InOptions("OkButton[TButton]") + "\"); *async*",
        "8: ok: CheckEditText(\"" + kSearch + "\",\"before\");",
        "summary: run 7, ok 7, failed 0, error 0, not run 0",
    };
    EXPECT_EQ(Expected, Rows());
    EXPECT_EQ("Debugged", FIde->Project().Title) << "OK saved what the lines set";
    EXPECT_TRUE(FIde->Project().Optimize);
    AnsiString Edited = Script;
    Edited.replace(Edited.find("\"Wrong\""), 7, "\"Debugged\"");
    EXPECT_EQ(Edited, AnsiString(idetest::ReadWholeFile(File))) << "the saved script is the edited one";
    EXPECT_EQ(Script, AnsiString(idetest::ReadWholeFile(File + ".bak"))) << "its last version kept";
    std::remove(File.c_str());
    std::remove((File + ".bak").c_str());
    FIde->Shutdown();
    RECT Kept{};
    EXPECT_TRUE(ReadWindowPlace("Software\\Tamsel\\Quorvel\\ReplayWindow", Kept));
    EXPECT_TRUE(EqualRect(&Place, &Kept)) << "remembered where the person left it, not where a hold moved it";
}

// In the debugger a dialog that a line does not handle holds the replay with the
// dialog open; the person marks the line *async* and retries it: the dialog
// closes as its close box would, and the line opens it again, handled.
TEST_F(Debugger, UnhandledDialogHoldsOpenAndTheLineIsFixedInPlace)
{
    const std::string File = idetest::ExeDir() + "debugger_unhandled.txt";
    const AnsiString Title = InOptions("TitleEdit[TEdit]");
    const AnsiString Click = "ClickMenuItem(\"" + kOptionsItem + "\");";
    WriteFile(File, Click + "\r\nSetEditText(\"" + Title + "\",\"Held\");\r\nClickButton(\"" +
                        InOptions("OkButton[TButton]") + "\"); *async*\r\n");
    DWORD Started = 0;
    Run({
            [&] { Activate(); SendClick(Form->FileName->GetHandle()); return SendText(File.c_str()); },
            [&] { Activate(); Started = GetTickCount(); SendKey(VK_F9); return true; },
            [&] { return HoldsAt(hkInDialog, 0); },
            [&] {
                std::printf("[debugger] held in the dialog nobody handles %lu ms after F9\n",
                            static_cast<unsigned long>(GetTickCount() - Started));
                EXPECT_TRUE(ModalForm() && ModalForm()->GetName() == "ProjectOptions") << "the dialog stays open";
                EXPECT_EQ("1: error: " + Click + " opened the modal dialog \"Project Options\" (" + kOptions +
                              ") but the line is not marked *async*",
                          Form->HeldLabel->GetCaption());
                Activate();
                SendKey('L', kAlt);
                SendKey(VK_END);
                return SendText(" *async*");
            },
            [&] { SendKey('Y', kAlt); return true; },
            [&] { return HoldsAt(hkBefore, 1); },
            [&] {
                EXPECT_TRUE(ModalForm() && ModalForm()->GetName() == "ProjectOptions") << "opened again, handled";
                Activate();
                SendKey(VK_F9);
                return true;
            },
            [&] { return !Form->Running(); },
        },
        "the unhandled dialog");
    const std::vector<AnsiString> Expected = {
        "1: error: " + Click + " opened the modal dialog \"Project Options\" (" + kOptions +
            ") but the line is not marked *async*",
        "1: ok: " + Click + " *async*",
        "2: ok: SetEditText(\"" + Title + "\",\"Held\");",
        "3: ok: ClickButton(\"" + InOptions("OkButton[TButton]") + "\"); *async*",
        "summary: run 3, ok 3, failed 0, error 0, not run 0",
    };
    EXPECT_EQ(Expected, Rows());
    EXPECT_EQ(nullptr, ModalForm());
    EXPECT_EQ("Held", FIde->Project().Title);
    std::remove(File.c_str());
}

// Record at the cursor: the replay runs to the cursor's line, Record Here turns the
// inspector's Record box on with the debugger as its target, and what the person
// then does in the IDE comes in as lines at the cursor, not run, the IDE in the
// state the lines above left it; the run goes on from the cursor's line. Without
// the inspector's package, Record Here says why it cannot.
TEST_F(Debugger, RecordAtTheCursorInsertsTheLinesThere)
{
    const std::string File = idetest::ExeDir() + "debugger_record.txt";
    const AnsiString Set = "SetEditText(\"" + kSearch + "\",\"one\");";
    const AnsiString Check = "CheckEditText(\"" + kSearch + "\",\"two\");";
    WriteFile(File, Set + "\r\n" + Check + "\r\n");
    // This IDE has no packages: Record Here says what it needs.
    Form->bRecordHereClick(nullptr);
    EXPECT_TRUE(StatusNames({"qvinspect.bpl"})) << "it names the package it needs";

    TearDown();
    FIde = std::make_unique<TIde>(false);
    const std::string Dir = idetest::ExeDir();
    FIde->Start({(Dir + "quorvel.bpl").c_str(), (Dir + "qvreplay.bpl").c_str(), (Dir + "qvinspect.bpl").c_str()},
                true);
    TReplayForm::ShowInstance();
    Form = TReplayForm::Instance();
    Application->ProcessMessages();
    HWND Search = FIde->Editor()->SearchEdit->GetHandle();
    Run({
            [&] { Activate(); SendClick(Form->FileName->GetHandle()); return SendText(File.c_str()); },
            [&] { SendClick(Form->Lines->GetHandle(), 4, 4); SendKey(VK_F5); return true; },
            [&] { return Form->Debugger().LineCount() == 2; },
            // The cursor on line 2, F4 runs to it.
            [&] { SendKey(VK_HOME); SendKey(VK_DOWN); SendKey(VK_F4); return true; },
            [&] { return HoldsAt(hkBefore, 1); },
            [&] { SendKey('H', kAlt); return true; },
            [&] { return TQuorvelInspector::Current() != nullptr; },
            [&] {
                EXPECT_EQ(AnsiString("one"), FIde->Editor()->SearchEdit->GetText()) << "as line 1 left it";
                BringWindowToTop(GetAncestor(Search, GA_ROOT));
                SetForegroundWindow(GetAncestor(Search, GA_ROOT));
                SendClick(Search);
                SendKey(VK_END);
                SendKey(VK_HOME, kShift);
                return SendText("two");
            },
            [&] { SendKey(VK_TAB); return true; },
            [&] { return Form->Debugger().LineCount() == 3; },
            [&] {
                auto* Toggle = dynamic_cast<TRecordToggle*>(TQuorvelInspector::Current()->FindComponent("RecordToggle"));
                EXPECT_TRUE(Toggle && Toggle->RecordCheck->GetChecked()) << "recording while the replay runs";
                Activate();
                SendKey(VK_F9);
                return true;
            },
            [&] { return !Form->Running(); },
            [&] {
                // The replay over, the IDE's clicks no longer go into its middle.
                auto* Toggle = dynamic_cast<TRecordToggle*>(TQuorvelInspector::Current()->FindComponent("RecordToggle"));
                EXPECT_TRUE(Toggle && !Toggle->RecordCheck->GetChecked() && !Toggle->Recorder().Recording());
                Activate();
                SendKey('V', kAlt);
                return true;
            },
        },
        "recording at the cursor");
    const AnsiString Recorded = "SetEditText(\"" + kSearch + "\",\"two\");";
    ASSERT_EQ(3u, Form->Debugger().LineCount());
    EXPECT_EQ(Set, Form->Debugger().Line(0).Text);
    EXPECT_EQ(Recorded, Form->Debugger().Line(1).Text) << "recorded where the cursor was";
    EXPECT_EQ(Check, Form->Debugger().Line(2).Text);
    const std::vector<AnsiString> Expected = {
        "1: ok: " + Set,
        "3: ok: " + Check,
        "summary: run 2, ok 2, failed 0, error 0, not run 1",
    };
    EXPECT_EQ(Expected, Rows()) << "the recorded line is not run: the person did it";
    EXPECT_EQ(Set + "\r\n" + Recorded + "\r\n" + Check + "\r\n", AnsiString(idetest::ReadWholeFile(File)));
    if (TQuorvelInspector* Inspector = TQuorvelInspector::Current())
        Inspector->Close();
    std::remove(File.c_str());
    std::remove((File + ".bak").c_str());
}

// To Script Path from the inspector, with the debugger in front of every script
// window: the path becomes the first text of the debugger's line at the cursor.
TEST_F(Debugger, InspectorPathGoesIntoTheCursorsLine)
{
    const std::string File = idetest::ExeDir() + "debugger_path.txt";
    WriteFile(File, "SetEditText(\"" + kSearch + "\",\"kept\");\r\n");
    TearDown();
    FIde = std::make_unique<TIde>(false);
    const std::string Dir = idetest::ExeDir();
    FIde->Start({(Dir + "quorvel.bpl").c_str(), (Dir + "qvreplay.bpl").c_str(), (Dir + "qvinspect.bpl").c_str()},
                true);
    TReplayForm::ShowInstance();
    Form = TReplayForm::Instance();
    TQuorvelInspector* Inspector = TQuorvelInspector::Instance();
    Application->ProcessMessages();
    const AnsiString Other = "Application->ObjectInspector[TInspectorForm]->ObjectEdit[TEdit]";
    Run({
            [&] { Activate(); SendClick(Form->FileName->GetHandle()); return SendText(File.c_str()); },
            [&] { SendClick(Form->Lines->GetHandle(), 4, 4); SendKey(VK_F5); return true; },
            [&] { return Form->Debugger().LineCount() == 1; },
            [&] { SendKey(VK_HOME); return true; },
            // Selected as the finder would select it.
            [&] { Inspector->Select(ComponentFromPath(Other)); return true; },
            // The inspector in front for its button; the debugger is the next window.
            [&] { BringWindowToTop(Inspector->GetHandle()); SendClick(Inspector->bToPath->GetHandle()); return true; },
        },
        "a path into the debugger");
    EXPECT_EQ("SetEditText(\"" + Other + "\",\"kept\");", Form->Debugger().Line(0).Text)
        << Inspector->StatusLabel->GetCaption();
    EXPECT_NE(AnsiString::npos, Inspector->StatusLabel->GetCaption().find("line 1"))
        << Inspector->StatusLabel->GetCaption();
    Inspector->Close();
    std::remove(File.c_str());
}

// Pause while a line runs: the replay holds before the next line starts; F9 then
// runs on to the end. The line is a button whose handler works for a while,
// pumping messages as it goes, which is when a person's click gets through.
TEST_F(Debugger, PauseWhileALineRunsHoldsAtTheNextLine)
{
    bool Working = false;
    bool Release = false;
    TForm* Probe = Make<TForm>(Application, "Probe");
    auto* Work = Make<TButton>(Probe, Probe, "Work");
    Work->OnClick = [&](TObject*) {
        Working = true;
        const DWORD Begin = GetTickCount();
        volatile unsigned Sum = 0;
        // Busy, so that it is not taken for a dialog waiting for input.
        while (!Release && GetTickCount() - Begin < 20000) {
            for (unsigned I = 0; I < 100000; ++I)
                Sum = Sum + I;
            Application->ProcessMessages();
        }
        Working = false;
    };
    Probe->Show();
    const std::string File = idetest::ExeDir() + "debugger_pause.txt";
    const AnsiString Click = "ClickButton(\"Application->Probe[TForm]->Work[TButton]\");";
    const AnsiString Set = "SetEditText(\"" + kSearch + "\",\"paused\");";
    const AnsiString Check = "CheckEditText(\"" + kSearch + "\",\"paused\");";
    WriteFile(File, Click + "\r\n" + Set + "\r\n" + Check + "\r\n");
    Run({
            [&] { Activate(); SendClick(Form->FileName->GetHandle()); return SendText(File.c_str()); },
            [&] { Activate(); SendKey(VK_F9); return true; },
            [&] { return Working; },
            [&] { Activate(); SendKey('P', kAlt); return true; },
            [&] {
                // The line still runs: the status says the hold is to come, not that it holds.
                EXPECT_FALSE(StatusNames({"Holding"})) << "not yet held";
                EXPECT_TRUE(StatusNames({"Pausing"}));
                EXPECT_TRUE(Working && Form->Debugger().Hold() == hkNone);
                Release = true;
                return true;
            },
            [&] { return HoldsAt(hkBefore, 1) || !Form->Debugger().Running(); },
            [&] {
                EXPECT_TRUE(HoldsAt(hkBefore, 1)) << "held before line 2";
                EXPECT_TRUE(StatusNames({"line 2", "F9", "F8"}));
                EXPECT_EQ(std::vector<AnsiString>{"1: ok: " + Click}, Rows());
                EXPECT_EQ(AnsiString(""), FIde->Editor()->SearchEdit->GetText()) << "line 2 has not run";
                Activate();
                SendKey(VK_F9);
                return true;
            },
            [&] { return !Form->Running(); },
        },
        "a pause while a line runs");
    const std::vector<AnsiString> Expected = {
        "1: ok: " + Click,
        "2: ok: " + Set,
        "3: ok: " + Check,
        "summary: run 3, ok 3, failed 0, error 0, not run 0",
    };
    EXPECT_EQ(Expected, Rows());
    EXPECT_TRUE(StatusNames({"exit code 0"}));
    Release = true;
    delete Probe;
    std::remove(File.c_str());
}

// Ctrl+F2 while the replay holds inside the dialog of an *async* click: the replay
// ends there, the dialog closed as its close box would (nothing saved), and F9
// then runs the script afresh to its end.
TEST_F(Debugger, StopInsideAnAsyncDialogEndsThereAndRunWorksAfter)
{
    const std::string File = idetest::ExeDir() + "debugger_stop.txt";
    const AnsiString Open = "ClickMenuItem(\"" + kOptionsItem + "\"); *async*";
    const AnsiString Set = "SetEditText(\"" + InOptions("TitleEdit[TEdit]") + "\",\"Again\");";
    const AnsiString Ok = "ClickButton(\"" + InOptions("OkButton[TButton]") + "\"); *async*";
    WriteFile(File, Open + "\r\n" + Set + "\r\n" + Ok + "\r\n");
    Run({
            [&] { Activate(); SendClick(Form->FileName->GetHandle()); return SendText(File.c_str()); },
            [&] { Activate(); SendKey(VK_F8); return true; },
            [&] { return HoldsAt(hkBefore, 0); },
            [&] { SendKey(VK_F8); return true; },
            [&] { return HoldsAt(hkBefore, 1); },
            [&] {
                EXPECT_TRUE(ModalForm() && ModalForm()->GetName() == "ProjectOptions");
                Activate();
                SendKey(VK_F2, kCtrl);
                return true;
            },
            [&] { return !Form->Running(); },
            [&] {
                EXPECT_EQ(nullptr, ModalForm()) << "the dialog closed with the replay";
                EXPECT_EQ("Project1", FIde->Project().Title) << "closed as by Cancel";
                EXPECT_TRUE(StatusNames({"stopped", "line 2", "exit code 1"}));
                const std::vector<AnsiString> Stopped = {
                    "1: ok: " + Open,
                    "summary: run 1, ok 1, failed 0, error 0, not run 2",
                };
                EXPECT_EQ(Stopped, Rows());
                EXPECT_TRUE(IsWindowEnabled(FIde->Editor()->GetHandle())) << "the IDE is usable";
                Activate();
                SendKey(VK_F9);
                return true;
            },
            [&] { return !Form->Running() && Rows().size() == 4; },
        },
        "a stop inside a dialog");
    EXPECT_TRUE(StatusNames({"exit code 0"}));
    EXPECT_EQ("summary: run 3, ok 3, failed 0, error 0, not run 0", Rows().back());
    EXPECT_EQ("Again", FIde->Project().Title);
    EXPECT_EQ(nullptr, ModalForm());
    std::remove(File.c_str());
}

// A message box that an IDE handler opens from a line that is not *async* holds
// the replay with the box open; Skip closes it and goes on, Stop ends the replay
// and closes it with the dialog under it.
TEST_F(Debugger, MessageBoxFromAHandlerHoldsOpenUntilSkipOrStop)
{
    const std::string File = idetest::ExeDir() + "debugger_box.txt";
    const AnsiString Repository = "Application->ObjectRepository[TRepositoryForm]";
    const AnsiString Open = "ClickMenuItem(\"Application->MainForm[TMainForm]->FileNewItem[TMenuItem]\"); *async*";
    const AnsiString Help = "ClickButton(\"" + Repository + "->HelpButton[TButton]\");";
    const AnsiString Cancel = "ClickButton(\"" + Repository + "->CancelButton[TButton]\"); *async*";
    const AnsiString Held = "2: error: " + Help + " opened the message box \"New Items\" (\"Pick an item and "
                            "press OK, or double-click it, to create it with its expert.\") but the line is not "
                            "marked *async*";
    WriteFile(File, Open + "\r\n" + Help + "\r\n" + Cancel + "\r\n");
    struct TCase {
        const char* Way;
        std::function<void()> Press;
        std::vector<AnsiString> Rows;
        std::vector<AnsiString> Status; // what the status names at the end
    } Cases[] = {
        {"Skip", [] { SendKey('K', kAlt); },
         {"1: ok: " + Open, Held, "3: ok: " + Cancel, "summary: run 3, ok 2, failed 0, error 1, not run 0"},
         {"exit code 1"}},
        {"Stop", [] { SendKey(VK_F2, kCtrl); },
         {"1: ok: " + Open, Held, "summary: run 2, ok 1, failed 0, error 1, not run 1"},
         {"stopped", "line 2", "exit code 1"}},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Way);
        Run({
                [&] {
                    Activate();
                    SendClick(Form->FileName->GetHandle());
                    return Form->FileName->GetText() == AnsiString(File) || SendText(File.c_str());
                },
                [&] { Activate(); SendKey(VK_F9); return true; },
                [&] { return HoldsAt(hkInDialog, 1) || !Form->Debugger().Running(); },
                [&] {
                    EXPECT_TRUE(HoldsAt(hkInDialog, 1));
                    EXPECT_TRUE(FindWindowA("#32770", "New Items")) << "the box stays open";
                    EXPECT_TRUE(StatusNames({"Line 2", "dialog"}));
                    EXPECT_EQ(Held, Form->HeldLabel->GetCaption());
                    Activate();
                    C.Press();
                    return true;
                },
                [&] { return !Form->Running(); },
            },
            C.Way);
        EXPECT_EQ(C.Rows, Rows());
        for (const AnsiString& Fact : C.Status)
            EXPECT_TRUE(StatusNames({Fact}));
        EXPECT_EQ(nullptr, FindWindowA("#32770", "New Items")) << "the box closed";
        EXPECT_EQ(nullptr, ModalForm()) << "and the repository under it";
    }
    std::remove(File.c_str());
}

} // namespace

namespace {

// A script literal's text for Text (a Windows path): each backslash doubled.
std::string Literal(const std::string& Text)
{
    std::string Out;
    for (char C : Text)
        Out += C == '\\' ? std::string("\\\\") : std::string(1, C);
    return Out;
}

} // namespace

// A --replay script that ends while the replay window's own replay holds (at a
// failed check, or before a line after a step) inside the dialog the script
// opened: the IDE ends within its time-out with the script's own verdict, and
// nothing of the companion runs once it is unloaded.
TEST(DebuggerInAReplay, AScriptEndingWhileTheWindowsReplayHoldsEndsTheIde)
{
    const std::string Inner = idetest::ExeDir() + "debugger_inner.txt";
    WriteFile(Inner, "SetEditText(\"" + InOptions("TitleEdit[TEdit]") + "\",\"Held\");\r\nCheckEditText(\"" +
                         InOptions("TitleEdit[TEdit]") + "\",\"Other\");\r\n");
    const struct {
        const char* Holds;
        const char* Button;
    } kCases[] = {{"at the failed check", "bRun"}, {"before its first line", "bStep"}};
    for (const auto& C : kCases) {
        SCOPED_TRACE(C.Holds);
        const std::string Outer = idetest::ExeDir() + "debugger_outer.txt";
        // The replay window first: the main menu is out of reach while the dialog runs.
        WriteFile(Outer, "ClickMenuItem(\"Application->MainForm[TMainForm]->ToolsReplayItem[TMenuItem]\");\r\n"
                         "ClickMenuItem(\"" + kOptionsItem + "\"); *async*\r\n"
                         "SetEditText(\"Application->ReplayForm[TReplayForm]->FileName[TEdit]\",\"" +
                             Literal(Inner) + "\");\r\n"
                             "ClickButton(\"Application->ReplayForm[TReplayForm]->" + C.Button + "[TButton]\");\r\n");
        const DWORD Began = GetTickCount();
        const idetest::TChildRun Child = idetest::RunChild(
            "\"" + idetest::ExeDir() + "demoide.exe\" --replay \"" + Outer + "\" --timeout 10", 40000);
        std::remove(Outer.c_str());
        ASSERT_TRUE(Child.Started);
        EXPECT_FALSE(Child.TimedOut) << "the IDE ended";
        EXPECT_LT(GetTickCount() - Began, 20000u) << "within the time-out and its grace";
        EXPECT_EQ(1u, Child.ExitCode) << "the dialog the script left open fails it\n" << Child.Err;
        EXPECT_NE(std::string::npos, Child.Out.find("summary: run 4")) << Child.Out;
        EXPECT_EQ(std::string::npos, Child.Err.find("page fault")) << Child.Err;
    }
    std::remove(Inner.c_str());
}

namespace {

// Made larger, the window gives the room to its panes: the lines and the results
// grow, every row takes the width, and nothing is left outside the client area.
TEST_F(Debugger, PanesGrowWithTheWindow)
{
    const int LinesHeight = Form->Lines->GetHeight(), ResultsHeight = Form->Results->GetHeight();
    const int HeldWidth = Form->HeldLabel->GetWidth();
    auto Margins = [&] {
        return std::make_pair(Form->GetClientWidth() - Form->bReplayFile->GetLeft() - Form->bReplayFile->GetWidth(),
                              Form->GetClientHeight() - Form->Results->GetTop() - Form->Results->GetHeight());
    };
    const auto Designed = Margins();
    RECT R;
    GetWindowRect(Form->GetHandle(), &R);
    SetWindowPos(Form->GetHandle(), nullptr, 0, 0, R.right - R.left + 200, R.bottom - R.top + 160,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    PumpPending();
    EXPECT_EQ(LinesHeight + 80, Form->Lines->GetHeight());
    EXPECT_EQ(ResultsHeight + 80, Form->Results->GetHeight());
    EXPECT_EQ(HeldWidth + 200, Form->HeldLabel->GetWidth());
    EXPECT_EQ(Designed, Margins()) << "the right and bottom margins stay as the layout has them";
    EXPECT_LE(Form->HeldLabel->GetTop() + Form->HeldLabel->GetHeight(), Form->Results->GetTop()) << "no overlap";
}

// Unsaved edits and the IDE's File|Exit, which asks its main form whether it may
// close: the debugger asks Save (Yes), Don't Save (No) or Cancel; an unattended
// run asks nothing and keeps a copy beside the script, the script left as it was.
TEST_F(Debugger, ExitAsksAboutUnsavedEditsAndAnUnattendedRunKeepsACopy)
{
    const std::string File = idetest::ExeDir() + "debugger_exit.txt";
    const AnsiString Set = "SetEditText(\"" + kSearch + "\",\"one\");\r\n";
    const AnsiString Edited = "SetEditText(\"" + kSearch + "\",\"two\");";
    WriteFile(File, Set);
    Run({
            [&] { Activate(); SendClick(Form->FileName->GetHandle()); return SendText(File.c_str()); },
            [&] { SendClick(Form->Lines->GetHandle(), 4, 4); SendKey(VK_F5); return true; },
            [&] { return Form->Debugger().LineCount() == 1; },
            [&] { Activate(); SendKey(VK_HOME); SendKey('L', kAlt); SendKey(VK_END); SendKey(VK_HOME, kShift);
                  return SendText(Edited.c_str()); },
            [&] { SendKey(VK_RETURN); return true; },
            [&] { return Form->Debugger().Line(0).Text == Edited; },
        },
        "a line edited, not saved");
    const struct {
        const char* Shows;
        int Press; // 0: unattended, no box
        bool MayClose;
        AnsiString FileHolds;
    } kRows[] = {
        {"Cancel keeps the IDE open", IDCANCEL, false, Set},
        {"Don't Save closes, the file as it was", IDNO, true, Set},
        {"unattended: no question, a copy kept", 0, true, Set},
        {"Save writes the edits", IDYES, true, Edited + "\r\n"},
    };
    for (const auto& R : kRows) {
        SCOPED_TRACE(R.Shows);
        SetUnattendedRun(R.Press == 0);
        TWatchdog Dog(20000, R.Shows);
        TMessageBoxAnswerer Answer(R.Press ? R.Press : IDCANCEL);
        // What the main form's close asks before it closes (TCustomForm::CloseQuery).
        bool CanClose = true;
        FIde->MainForm()->OnCloseQuery(FIde->MainForm(), CanClose);
        EXPECT_EQ(R.MayClose, CanClose);
        SetUnattendedRun(false);
        EXPECT_EQ(R.Press ? 1u : 0u, Answer.Count());
        if (Answer.Count())
            EXPECT_NE(std::string::npos, Answer.LastText().find(File)) << "the box names the file";
        EXPECT_EQ(R.FileHolds, AnsiString(idetest::ReadWholeFile(File)));
    }
    EXPECT_EQ(Edited + "\r\n", AnsiString(idetest::ReadWholeFile(File + ".unsaved"))) << "the unattended copy";
    EXPECT_FALSE(Form->Debugger().Modified()) << "saved";
    std::remove(File.c_str());
    std::remove((File + ".bak").c_str());
}

// Enter in the file's name loads the script without running it; a script that
// does not read says its first error on the status line.
TEST_F(Debugger, EnterLoadsWithoutRunningAndABadScriptSaysWhy)
{
    const std::string File = idetest::ExeDir() + "debugger_load.txt";
    WriteFile(File, "// two lines\r\nSetEditText(\"" + kSearch + "\",\"loaded\");\r\n");
    Run({
            [&] { Activate(); SendClick(Form->FileName->GetHandle()); return SendText(File.c_str()); },
            [&] { SendKey(VK_RETURN); return true; },
            [&] { return Form->Debugger().LineCount() == 2; },
        },
        "loading a script");
    EXPECT_FALSE(Form->Running()) << "loaded, not run";
    EXPECT_EQ(AnsiString(""), FIde->Editor()->SearchEdit->GetText());
    EXPECT_TRUE(StatusNames({"F9"})) << "it says how to run it";
    WriteFile(File, "// two lines\r\nSetEditText(\"" + kSearch + "\");\r\n");
    Run({[&] { SendClick(Form->FileName->GetHandle()); SendKey(VK_RETURN); return true; },
         [&] { return Form->Results->GetLines()->Count() > 0; }},
        "loading a bad script");
    ASSERT_LT(0, Form->Results->GetLines()->Count());
    EXPECT_TRUE(StatusNames({Form->Results->GetLines()->Get(0)})) << "its first error, where it can be read";
    std::remove(File.c_str());
}

// Save keeps the line ends the file has: a script written with LF stays LF.
TEST_F(Debugger, SaveKeepsTheFilesLineEnds)
{
    const std::string File = idetest::ExeDir() + "debugger_lf.txt";
    const AnsiString Set = "SetEditText(\"" + kSearch + "\",\"lf\");";
    const AnsiString Edited = "SetEditText(\"" + kSearch + "\",\"edited\");";
    WriteFile(File, "// written on Unix\n" + Set + "\n");
    Run({
            [&] { Activate(); SendClick(Form->FileName->GetHandle()); return SendText(File.c_str()); },
            [&] { SendClick(Form->Lines->GetHandle(), 4, 4); SendKey(VK_F5); return true; },
            [&] { return Form->Debugger().LineCount() == 2; },
            [&] { Activate(); SendKey(VK_HOME); SendKey(VK_DOWN); return true; },
            // Ctrl+A takes the whole line, as in an editor.
            [&] { SendKey('L', kAlt); SendKey('A', kCtrl); return SendText(Edited.c_str()); },
            [&] { SendKey(VK_RETURN); return true; },
            [&] { return Form->Debugger().Line(1).Text == Edited; },
            [&] { Activate(); SendKey('V', kAlt); return true; },
        },
        "an LF script edited and saved");
    EXPECT_EQ("// written on Unix\n" + Edited + "\n", AnsiString(idetest::ReadWholeFile(File)));
    EXPECT_EQ("// written on Unix\n" + Set + "\n", AnsiString(idetest::ReadWholeFile(File + ".bak")));
    std::remove(File.c_str());
    std::remove((File + ".bak").c_str());
}

// The script named in one session is named again in the next, not loaded; a run
// without the window's person (--replay) keeps nothing.
TEST_F(Debugger, TheScriptsNameIsRememberedBetweenSessions)
{
    const std::string File = idetest::ExeDir() + "debugger_remembered.txt";
    WriteFile(File, "SetEditText(\"" + kSearch + "\",\"again\");\r\n");
    EXPECT_EQ(AnsiString(""), Form->FileName->GetText()) << "nothing remembered at the fixture's start";
    Run({
            [&] { Activate(); SendClick(Form->FileName->GetHandle()); return SendText(File.c_str()); },
            [&] { SendKey(VK_RETURN); return true; },
            [&] { return Form->Debugger().LineCount() == 1; },
        },
        "loading a script");
    const auto NextSession = [&](bool Unattended) {
        FIde->Shutdown();
        SetUnattendedRun(Unattended);
        FIde = std::make_unique<TIde>(false);
        FIde->Start({}, true);
        TReplayForm::ShowInstance();
        Form = TReplayForm::Instance();
        Application->ProcessMessages();
    };
    NextSession(false);
    EXPECT_EQ(AnsiString(File.c_str()), Form->FileName->GetText()) << "named again";
    EXPECT_FALSE(Form->Debugger().Loaded()) << "not loaded before the person asks";
    NextSession(true);
    SetUnattendedRun(false);
    EXPECT_EQ(AnsiString(""), Form->FileName->GetText()) << "an unattended run reads none of it";
    std::remove(File.c_str());
}

} // namespace
