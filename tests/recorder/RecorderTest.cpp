// The recorder on the demo IDE, started in the test's own process, driven by real
// mouse and keyboard input (SendInput) as a person would drive it: the lines it
// writes on a script window's Script page, and the replay of those lines on a
// fresh IDE (demoide.exe --replay).
#include "Recorder.h"

#include "ComCtrls.h"
#include "EditorForm.h"
#include "F_script.h"
#include "Forms.h"
#include "Ide.h"
#include "ProjectManagerForm.h"
#include "tests/support/IdeSupport.h"
#include "MainForm.h"
#include "QuorvelInspector.h"
#include "Quorvel_nav.h"
#include "ScriptWindowSink.h"
#include "RecordToggle.h"
#include "ReplayExpert.h"
#include "ReplayForm.h"
#include "StdCtrls.h"
#include "tests/support/TestSupport.h"

#include <commctrl.h>
#include <dlgs.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

const AnsiString kMain = "Application->MainForm[TMainForm]";
const AnsiString kOptions = "Application->ProjectOptions[TProjectOptionsForm]";
const AnsiString kEditor = "Application->CodeEditor[TEditorForm]";

AnsiString InOptions(const char* Child) { return kOptions + "->" + Child; }

RECT WindowRect(HWND W)
{
    RECT R{};
    GetWindowRect(W, &R);
    return R;
}


HWND Handle(const AnsiString& Path)
{
    auto* C = ControlAt<TControl>(Path);
    return C && C->HandleAllocated() ? C->GetHandle() : nullptr;
}

std::vector<AnsiString> MemoLines(TMemo* Memo)
{
    std::vector<AnsiString> L;
    TStrings* S = Memo->GetLines();
    for (int I = 0; I < S->Count(); ++I)
        L.push_back(S->Get(I));
    return L;
}

using TSession = idetest::TSteps;

// Clicks a point of the screen (a menu bar, a menu), through Window's client area.
void SendScreenClick(HWND Window, POINT Screen)
{
    ScreenToClient(Window, &Screen);
    SendClick(Window, Screen.x, Screen.y);
}

// The middle of a menu's item on the screen: of Window's menu bar, or with a null
// Window of the menu that is open.
POINT MenuItemPoint(HWND Window, HMENU Menu, int Index)
{
    RECT R{};
    GetMenuItemRect(Window, Menu, Index, &R);
    return {(R.left + R.right) / 2, (R.top + R.bottom) / 2};
}

bool MenuShowing()
{
    HWND Popup = FindWindowA("#32768", nullptr);
    return Popup && IsWindowVisible(Popup);
}

class Recording : public ::testing::Test {
protected:
    void SetUp() override
    {
        idetest::ForgetReplayScriptName();
        FIde = std::make_unique<TIde>(false);
        FIde->Start({}, true);
        // The replay's package is linked into the test, not loaded by the IDE: its
        // expert is what tells the recorder that its windows are the tool's own.
        RegisterLibraryExpert(new TReplayExpert());
        Script = new TScriptForm(Application);
        Script->Show();
        Application->ProcessMessages();
        Sink = std::make_unique<TScriptWindowSink>(Script);
        Recorder = std::make_unique<TRecorder>();
    }
    void TearDown() override
    {
        Recorder.reset();
        if (FIde)
            FIde->Shutdown();
        FIde.reset();
    }

    // A window in front, as a person brings it there before working in it.
    static void Activate(TCustomForm* Form)
    {
        BringWindowToTop(Form->GetHandle());
        SetForegroundWindow(Form->GetHandle());
        SetActiveWindow(Form->GetHandle());
        PumpPending();
    }

    // Runs the person's steps to their end.
    void Run(std::vector<TSession::TStep> Steps, const char* What)
    {
        TWatchdog Dog(30000, What);
        TSession Session(std::move(Steps));
        EXPECT_TRUE(PumpUntil([&] { return Session.Done() || Dog.Fired(); }, 30000))
            << What << ": stuck at step " << Session.Next();
        PumpPending();
    }

    std::vector<AnsiString> Lines() const { return MemoLines(Script->ScriptMemo); }

    std::unique_ptr<TIde> FIde;
    std::unique_ptr<TRecorder> Recorder;
    TScriptForm* Script = nullptr;
    // The recorder's one kind of target, a script window's here.
    std::unique_ptr<TScriptWindowSink> Sink;
};

TEST_F(Recording, SessionInTheOptionsDialogReplaysToTheSameOptions)
{
    ASSERT_TRUE(Recorder->Start(&*Sink));
    Activate(FIde->MainForm());
    const AnsiString Include = FIde->Project().IncludePath;
    Run({
            // Project|Options... from the keyboard: Alt+P opens the menu, O picks the item.
            [] { SendKey('P', kAlt); return true; },
            [] { SendKey('O'); return true; },
            [] {
                HWND Title = Handle(InOptions("TitleEdit[TEdit]"));
                if (!ModalForm() || !Title)
                    return false;
                SendClick(Title);
                return true;
            },
            // Typed over the whole title, then Tab: the title is committed once.
            [] { SendKey(VK_END); SendKey(VK_HOME, kShift); return SendText("Recorded \"App\""); },
            [] { SendKey(VK_TAB); return SendText("C:\\help\\rec.hlp"); },
            // The check box after it, toggled by the space bar.
            [] { SendKey(VK_TAB); SendKey(VK_SPACE); return true; },
            // The Compiler page; its first box has the focus and is toggled too.
            [] { SendKey(VK_TAB, kCtrl); SendKey(VK_SPACE); return true; },
            [] { SendClick(Handle(InOptions("OptimizeCheck[TCheckBox]"))); return true; },
            // The Directories page by a click on its tab, then into its first edit.
            [] { SendTabClick(Handle(InOptions("OptionPages[TPageControl]")), 3); return true; },
            [] { SendClick(Handle(InOptions("IncludeEdit[TEdit]"))); return true; },
            [] { SendKey(VK_END); return SendText(";X"); },
            [] { SendClick(Handle(InOptions("OkButton[TButton]"))); return true; },
            // After the dialog: the editor's search, committed by Enter, and its button.
            [] {
                if (ModalForm())
                    return false;
                HWND Search = Handle(kEditor + "->SearchEdit[TEdit]");
                SetForegroundWindow(GetAncestor(Search, GA_ROOT));
                SendClick(Search);
                return SendText("needle");
            },
            [] { SendKey(VK_RETURN); return true; },
            [] { SendClick(Handle(kEditor + "->FindButton[TButton]")); return true; },
        },
        "the recorded session");
    Recorder->Stop();

    const std::vector<AnsiString> Expected = {
        "ClickMenuItem(\"" + kMain + "->ProjectOptionsItem[TMenuItem]\"); *async*",
        "SetEditText(\"" + InOptions("TitleEdit[TEdit]") + "\",\"Recorded \"App\"\");",
        "SetEditText(\"" + InOptions("HelpFileEdit[TEdit]") + "\",\"C:\\help\\rec.hlp\");",
        "SetCheckBox(\"" + InOptions("AutoCreateCheck[TCheckBox]") + "\",false);",
        "SetActivePage(\"" + InOptions("OptionPages[TPageControl]") + "\",\"" + InOptions("CompilerPage[TTabSheet]") +
            "\");",
        "SetCheckBox(\"" + InOptions("DebugInfoCheck[TCheckBox]") + "\",false);",
        "SetCheckBox(\"" + InOptions("OptimizeCheck[TCheckBox]") + "\",true);",
        "SetActivePage(\"" + InOptions("OptionPages[TPageControl]") + "\",\"" +
            InOptions("DirectoriesPage[TTabSheet]") + "\");",
        "SetEditText(\"" + InOptions("IncludeEdit[TEdit]") + "\",\"" + Include + ";X\");",
        "ClickButton(\"" + InOptions("OkButton[TButton]") + "\"); *async*",
        "SetEditText(\"" + kEditor + "->SearchEdit[TEdit]\",\"needle\");",
        "ClickButton(\"" + kEditor + "->FindButton[TButton]\");",
    };
    EXPECT_EQ(Expected, Lines());

    // What the session saved; then the lines replayed by demoide.exe --replay, a
    // fresh IDE, and what that replay saved read back from the dialog.
    const TProject Saved = FIde->Project();
    EXPECT_EQ("Recorded \"App\"", Saved.Title);
    EXPECT_FALSE(Saved.AutoCreateForms);
    EXPECT_EQ(Include + ";X", Saved.IncludePath);
    const struct {
        AnsiString Line;
        AnsiString Reads;
    } ReadBack[] = {
        {"val=GetEditText(\"" + InOptions("TitleEdit[TEdit]") + "\");", CppStringLiteral(Saved.Title)},
        {"val=GetEditText(\"" + InOptions("HelpFileEdit[TEdit]") + "\");", CppStringLiteral(Saved.HelpFile)},
        {"b=GetCheckBox(\"" + InOptions("AutoCreateCheck[TCheckBox]") + "\");", BoolText(Saved.AutoCreateForms)},
        {"b=GetCheckBox(\"" + InOptions("DebugInfoCheck[TCheckBox]") + "\");", BoolText(Saved.DebugInfo)},
        {"b=GetCheckBox(\"" + InOptions("OptimizeCheck[TCheckBox]") + "\");", BoolText(Saved.Optimize)},
        {"val=GetEditText(\"" + InOptions("IncludeEdit[TEdit]") + "\");", CppStringLiteral(Saved.IncludePath)},
    };
    AnsiString Text = Script->ScriptMemo->GetLines()->GetText();
    std::vector<std::string> Rows;
    for (size_t I = 0; I < Expected.size(); ++I)
        Rows.push_back(IntToStr(static_cast<int>(I) + 1) + ": ok: " + Expected[I]);
    const AnsiString Open = Expected[0];
    Text += Open + "\r\n";
    Rows.push_back(IntToStr(static_cast<int>(Rows.size()) + 1) + ": ok: " + Open);
    for (const auto& R : ReadBack) {
        Text += R.Line + "\r\n";
        Rows.push_back(IntToStr(static_cast<int>(Rows.size()) + 1) + ": ok: " + R.Line + " => " + R.Reads);
    }
    const AnsiString Cancel = "ClickButton(\"" + InOptions("CancelButton[TButton]") + "\"); *async*";
    Text += Cancel + "\r\n";
    Rows.push_back(IntToStr(static_cast<int>(Rows.size()) + 1) + ": ok: " + Cancel);
    const AnsiString Search = "val=GetEditText(\"" + kEditor + "->SearchEdit[TEdit]\");";
    Text += Search + "\r\n";
    Rows.push_back(IntToStr(static_cast<int>(Rows.size()) + 1) + ": ok: " + Search + " => \"needle\"");
    const std::string Count = std::to_string(Rows.size());
    Rows.push_back("summary: run " + Count + ", ok " + Count + ", failed 0, error 0, not run 0");

    const idetest::TChildRun Child = idetest::ReplayInFreshIde("recorder_session.txt", std::string(Text.data(), Text.size()));
    EXPECT_EQ(0u, Child.ExitCode) << Child.Out << Child.Err;
    EXPECT_EQ(Rows, idetest::SplitLines(Child.Out));
}

TEST_F(Recording, NothingOfTheToolsOwnWindowsIsRecordedAndOffStopsIt)
{
    const AnsiString Search = kEditor + "->SearchEdit[TEdit]";
    const AnsiString Find = kEditor + "->FindButton[TButton]";
    // What the replay window will run: IDE controls acted on, a dialog included.
    const char* ScriptFile = "recorder_tool_script.txt";
    const AnsiString ReplayText = "SetEditText(\"" + Search + "\",\"by the replay\");\n"
                                  "ClickButton(\"" + Find + "\");\n"
                                  "ClickMenuItem(\"" + kMain + "->ProjectOptionsItem[TMenuItem]\"); *async*\n"
                                  "SetCheckBox(\"" + InOptions("AutoCreateCheck[TCheckBox]") + "\",false);\n"
                                  "ClickButton(\"" + InOptions("OkButton[TButton]") + "\"); *async*\n";
    if (FILE* F = fopen(ScriptFile, "wb")) {
        fputs(ReplayText.c_str(), F);
        fclose(F);
    }
    TReplayForm* Replayer = TReplayForm::Instance();
    Replayer->Show();
    Script->PageControl->SetActivePage(Script->Interactive);
    ASSERT_TRUE(Recorder->Start(&*Sink));
    TMessageBoxAnswerer Boxes(IDOK);
    Run({
            // The script window: its edits typed and left, its own command buttons.
            [&] { Activate(Script); SendClick(Script->Path->GetHandle()); return true; },
            [&] { SendKey(VK_END); SendKey(VK_HOME, kShift); return SendText(Search.c_str()); },
            [&] { SendClick(Script->Value->GetHandle()); SendKey(VK_END); SendKey(VK_HOME, kShift); return SendText("by the tool"); },
            [&] { SendClick(Script->SetEditText->GetHandle()); return true; },
            [&] { SendClick(Script->Path->GetHandle()); return true; },
            [&] { SendKey(VK_END); SendKey(VK_HOME, kShift); return SendText(Find.c_str()); },
            [&] { SendKey(VK_TAB); return true; },
            [&] { SendClick(Script->ClickButton->GetHandle()); return true; },
            // Its box toggled twice, its pages switched by Ctrl+Tab and by a tab.
            [&] { SendClick(Script->Asynchronous->GetHandle()); SendKey(VK_SPACE); return true; },
            [&] { SendClick(Script->Path->GetHandle()); SendKey(VK_TAB, kCtrl); return true; },
            [&] { SendTabClick(Script->PageControl->GetHandle(), 0); return true; },
            // The "Failed" box it shows for a path that names no menu item, answered.
            [&] { SendClick(Script->ClickMenuItem->GetHandle()); return true; },
            [&] { return Boxes.Count() == 1; },
            // The replay window: a file name typed, its button, and the replay it runs.
            [&] { Activate(Replayer); SendClick(Replayer->FileName->GetHandle()); return SendText(ScriptFile); },
            [&] { SendClick(Replayer->bReplayFile->GetHandle()); return true; },
            [&] { return !Replayer->Running(); },
            // One click on the IDE's own button: this one is recorded.
            [&] { Activate(FIde->Editor()); SendClick(Handle(Find)); return true; },
        },
        "the tool's own windows");
    EXPECT_TRUE(Recorder->Recording());
    Recorder->Stop();
    EXPECT_FALSE(Recorder->Recording());
    EXPECT_EQ(nullptr, TRecorder::Active());
    // Off: the IDE's controls once more, and nothing comes of it.
    Run({
            [&] { SendClick(Handle(Search)); return SendText("off"); },
            [&] { SendClick(Handle(Find)); return true; },
            [&] { Activate(FIde->MainForm()); SendKey('P', kAlt); return true; },
            [] { SendKey('O'); return true; },
            [] { return ModalForm() != nullptr; },
            [] { SendClick(Handle(InOptions("CancelButton[TButton]"))); return true; },
            [] { return ModalForm() == nullptr; },
        },
        "recording off");
    remove(ScriptFile);

    const std::vector<AnsiString> Rows = {
        "1: ok: SetEditText(\"" + Search + "\",\"by the replay\");",
        "2: ok: ClickButton(\"" + Find + "\");",
        "3: ok: ClickMenuItem(\"" + kMain + "->ProjectOptionsItem[TMenuItem]\"); *async*",
        "4: ok: SetCheckBox(\"" + InOptions("AutoCreateCheck[TCheckBox]") + "\",false);",
        "5: ok: ClickButton(\"" + InOptions("OkButton[TButton]") + "\"); *async*",
        "summary: run 5, ok 5, failed 0, error 0, not run 0",
    };
    EXPECT_EQ(Rows, MemoLines(Replayer->Results)) << "the replay ran";
    EXPECT_FALSE(FIde->Project().AutoCreateForms);
    ASSERT_EQ(1u, Boxes.Count());
    EXPECT_EQ("Failed", Boxes.Boxes()[0].Text);
    // Only what the script window's buttons wrote themselves, and the one click.
    const std::vector<AnsiString> Expected = {
        "SetEditText(\"" + Search + "\",\"by the tool\");",
        "ClickButton(\"" + Find + "\");",
        "ClickButton(\"" + Find + "\");",
    };
    EXPECT_EQ(Expected, Lines());
}

TEST_F(Recording, EndsWhenItsScriptWindowCloses)
{
    EXPECT_FALSE(Recorder->Start(nullptr));
    ASSERT_TRUE(Recorder->Start(&*Sink));
    TRecorder Other;
    EXPECT_FALSE(Other.Start(&*Sink)) << "one recorder at a time";
    int Stops = 0;
    Recorder->OnStop = [&](TObject*) { ++Stops; };
    Script->Close();
    PumpUntil([&] { return !ComponentFromPath("Application->ScriptForm[TScriptForm]"); });
    EXPECT_EQ(1, Stops);
    EXPECT_FALSE(Recorder->Recording());
    EXPECT_EQ(nullptr, Recorder->GetTarget());
    Script = nullptr;
    // The IDE goes on as before, and the next recorder may start.
    Run({[] { SendClick(Handle(kEditor + "->FindButton[TButton]")); return true; }}, "after the window closed");
    TScriptWindowSink Next(new TScriptForm(Application));
    EXPECT_TRUE(Other.Start(&Next));
    Other.Stop();
}

TEST_F(Recording, InspectorsRecordBoxRecordsIntoTheChosenScriptWindow)
{
    const AnsiString Find = kEditor + "->FindButton[TButton]";
    auto* Front = new TScriptForm(Application);
    Front->Show();
    TQuorvelInspector* Inspector = TQuorvelInspector::Instance();
    auto* Toggle = dynamic_cast<TRecordToggle*>(Inspector->FindComponent("RecordToggle"));
    ASSERT_TRUE(Toggle);
    // The first script window, pointed at in the inspector, takes the lines, not
    // the frontmost one.
    Inspector->Select(Script->Path, false);
    EXPECT_EQ(Script, Toggle->ChosenTarget());
    Run({
            [&] { Activate(Inspector); SendClick(Toggle->RecordCheck->GetHandle()); return true; },
            // The inspector itself: a search typed and run, its pages turned.
            [&] { SendTabClick(Inspector->Pages->GetHandle(), 1); return true; },
            [&] { SendClick(Inspector->SearchEdit->GetHandle()); return SendText("Find"); },
            [&] { SendClick(Inspector->bSearch->GetHandle()); return true; },
            [&] { SendClick(Inspector->SearchEdit->GetHandle()); SendKey(VK_TAB, kCtrl); return true; },
            [&] { Activate(FIde->Editor()); SendClick(Handle(Find)); return true; },
            [&] { Activate(Inspector); SendClick(Toggle->RecordCheck->GetHandle()); return true; },
            [&] { Activate(FIde->Editor()); SendClick(Handle(Find)); return true; },
        },
        "the Record box on and off");
    EXPECT_FALSE(Toggle->RecordCheck->GetChecked());
    EXPECT_FALSE(Toggle->Recorder().Recording());
    EXPECT_LT(0, Inspector->SearchResults->GetItems()->Count()) << "the search ran";
    EXPECT_EQ(std::vector<AnsiString>{"ClickButton(\"" + Find + "\");"}, Lines());
    EXPECT_TRUE(MemoLines(Front->ScriptMemo).empty());

    // On again with nothing of a script window selected: the frontmost; its closing
    // clears the box.
    Inspector->Select(FIde->Editor(), false);
    Run({[&] { Activate(Front); Activate(Inspector); SendClick(Toggle->RecordCheck->GetHandle()); return true; }},
        "the Record box on");
    EXPECT_TRUE(Toggle->RecordCheck->GetChecked());
    EXPECT_EQ(Front, Toggle->RecordingWindow());
    EXPECT_EQ("into " + Front->GetName(), Toggle->RecordInto->GetCaption());
    Front->Close();
    PumpPending();
    EXPECT_FALSE(Toggle->RecordCheck->GetChecked());
    EXPECT_FALSE(Toggle->Recorder().Recording());
    EXPECT_EQ("window closed", Toggle->RecordInto->GetCaption());

    // No script window at all: the box does not stay checked, and says why.
    Script->Close();
    Script = nullptr;
    PumpPending();
    Run({[&] { Activate(Inspector); SendClick(Toggle->RecordCheck->GetHandle()); return true; }},
        "the Record box without a script window");
    EXPECT_FALSE(Toggle->RecordCheck->GetChecked());
    EXPECT_FALSE(Toggle->Recorder().Recording());
    EXPECT_EQ("no script window", Toggle->RecordInto->GetCaption());
}

// Every way a person clicks gives the line of what was clicked: the mouse, the
// keyboard, a shortcut, Enter and Esc on a dialog's buttons; a box its end state.
TEST_F(Recording, EachWayOfClickingGivesItsLine)
{
    const AnsiString Item = "ClickMenuItem(\"" + kMain + "->ProjectOptionsItem[TMenuItem]\"); *async*";
    const AnsiString Ok = "ClickButton(\"" + InOptions("OkButton[TButton]") + "\"); *async*";
    const AnsiString Cancel = "ClickButton(\"" + InOptions("CancelButton[TButton]") + "\"); *async*";
    const AnsiString ByButton = "ClickButton(\"" + kMain + "->OptionsButton[TButton]\"); *async*";
    HWND Main = FIde->MainForm()->GetHandle();
    auto Dialog = [] { return ModalForm() != nullptr; };
    auto Closed = [] { return ModalForm() == nullptr; };
    auto Esc = [] { SendKey(VK_ESCAPE); return true; };
    auto Enter = [] { SendKey(VK_RETURN); return true; };
    const struct {
        const char* Shows;
        std::vector<TSession::TStep> Steps;
        std::vector<AnsiString> Expected;
    } Rows[] = {
        {"the menu bar and the menu clicked with the mouse; Esc cancels",
         {[&] { SendScreenClick(Main, MenuItemPoint(Main, GetMenu(Main), 2)); return true; },
          [&] {
              if (!MenuShowing())
                  return false;
              SendScreenClick(Main, MenuItemPoint(nullptr, GetSubMenu(GetMenu(Main), 2), 0));
              return true;
          },
          Dialog, Esc, Closed},
         {Item, Cancel}},
        {"a menu item's shortcut (Ctrl+O); Esc in the file name",
         {[] { SendKey('O', kCtrl); return true; }, Dialog, Esc, Closed},
         {"ClickMenuItem(\"" + kMain + "->FileOpenItem[TMenuItem]\"); *async*",
          "ClickButton(\"Application->FileNameDialog[TFileNameForm]->CancelButton[TButton]\"); *async*"}},
        {"a button clicked with the mouse; Enter clicks the default button",
         {[] { SendClick(Handle(kMain + "->OptionsButton[TButton]")); return true; }, Dialog, Enter, Closed},
         {ByButton, Ok}},
        {"the space bar on a focused button",
         {[] { SetFocus(Handle(kMain + "->OptionsButton[TButton]")); SendKey(VK_SPACE); return true; }, Dialog,
          Esc, Closed},
         {ByButton, Cancel}},
        {"Enter in a dialog's edit: the edit first, then the default button",
         {[] { SendKey('P', kAlt); return true; }, [] { SendKey('O'); return true; }, Dialog,
          [] { SendClick(Handle(InOptions("TitleEdit[TEdit]"))); SendKey(VK_END); return SendText("Z"); }, Enter,
          Closed},
         {Item, "SetEditText(\"" + InOptions("TitleEdit[TEdit]") + "\",\"Project1Z\");", Ok}},
        {"a box whose handler puts its old state back: the state it ends in",
         {[] { SendKey('P', kAlt); return true; }, [] { SendKey('O'); return true; }, Dialog,
          [] { SendTabClick(Handle(InOptions("OptionPages[TPageControl]")), 2); return true; },
          [] { SendClick(Handle(InOptions("RuntimePackagesCheck[TCheckBox]"))); return true; }, Esc, Closed},
         {Item,
          "SetActivePage(\"" + InOptions("OptionPages[TPageControl]") + "\",\"" + InOptions("LinkerPage[TTabSheet]") +
              "\");",
          "SetCheckBox(\"" + InOptions("RuntimePackagesCheck[TCheckBox]") + "\",true);", Cancel}},
    };
    for (const auto& Row : Rows) {
        Script->ScriptMemo->Clear();
        ASSERT_TRUE(Recorder->Start(&*Sink));
        Activate(FIde->MainForm());
        Run(Row.Steps, Row.Shows);
        Recorder->Stop();
        EXPECT_EQ(Row.Expected, Lines()) << Row.Shows;
    }
}

// Every line the recorder writes reads back as itself: an edit's text that a
// line cannot carry (a line break cuts it in two, `","` makes its two texts
// ambiguous, so the replay would refuse the whole script) becomes a comment that
// says why, and every other text is written as it stands. The texts are put
// there by code (only code can put a line break there) and committed by a person
// who types one more letter and leaves with Tab.
TEST_F(Recording, EveryLineRecordedReadsBackAsItself)
{
    const AnsiString Search = kEditor + "->SearchEdit[TEdit]";
    const struct {
        const char* Shows;
        AnsiString Text;
        AnsiString Comment; // empty: written as a line
    } Rows[] = {
        {"quotes", "say \"hi\" \"", ""},
        {"the separator of two texts", "a\",\"b", "the text of " + Search + " holds \",\", which would make the line's texts ambiguous"},
        {"the separator alone", "\",\"", "the text of " + Search + " holds \",\", which would make the line's texts ambiguous"},
        {"a quote and a comma apart", "a\", \"b", ""},
        {"backslashes", "C:\\dir\\ \\\" \\\\", ""},
        {"a tab and an ESC", "a\tb\033[31m", ""},
        {"a line break", "two\r\nlines", "the text of " + Search + " holds a line break"},
        {"a lone CR", "one\rtwo", "the text of " + Search + " holds a line break"},
        {"the line's own end inside", "\");", ""},
    };
    for (const auto& Row : Rows) {
        Script->ScriptMemo->Clear();
        FIde->Editor()->SearchEdit->SetText(Row.Text);
        Activate(FIde->Editor());
        FIde->Editor()->SearchEdit->SetFocus();
        PumpPending();
        ASSERT_TRUE(Recorder->Start(&*Sink));
        Run({[] { SendKey(VK_END); return SendText("x"); }, [] { SendKey(VK_TAB); return true; }}, Row.Shows);
        Recorder->Stop();
        const AnsiString Typed = Row.Text + "x";
        ASSERT_EQ(Typed, FIde->Editor()->SearchEdit->GetText()) << Row.Shows;
        const std::vector<AnsiString> Recorded = Lines();
        ASSERT_EQ(1u, Recorded.size()) << Row.Shows;
        std::vector<TScriptLine> Back;
        ASSERT_NO_THROW(Back = ParseScript(Recorded[0])) << Row.Shows << ": " << Recorded[0];
        ASSERT_EQ(1u, Back.size());
        if (Row.Comment.empty()) {
            EXPECT_EQ(scSetEditText, Back[0].Command) << Row.Shows;
            EXPECT_EQ(Search, Back[0].Path) << Row.Shows;
            EXPECT_EQ(Typed, Back[0].Value) << Row.Shows << ": the text as it stands";
        } else {
            EXPECT_EQ("// not recorded: " + Row.Comment, Recorded[0]) << Row.Shows;
        }
    }
}

// A modal dialog closed by its close box, Alt+F4 or its window menu: where its
// Cancel button does the same (Cancel, mrCancel, no OnClick) that click is
// recorded, and the recorded session replays to its end on a fresh IDE; where
// none does (the About box's one button is OK), a comment says the close cannot
// be replayed and the recorder warns, and the replay ends with an error that
// names the box still open.
TEST_F(Recording, DialogClosedByItsCloseBoxIsRecordedAsItsCancel)
{
    const AnsiString Options = kMain + "->ProjectOptionsItem[TMenuItem]";
    const AnsiString About = kMain + "->HelpAboutItem[TMenuItem]";
    // Closes the dialog that runs modally, as a person would.
    const auto AltF4 = [] {
        if (!ModalForm())
            return false;
        Activate(ModalForm());
        SendKey(VK_F4, kAlt);
        return true;
    };
    const auto CloseBox = [] {
        TCustomForm* Dialog = ModalForm();
        if (!Dialog)
            return false;
        Activate(Dialog);
        // The close box: the point of the caption that hit-tests as HTCLOSE.
        RECT R = WindowRect(Dialog->GetHandle());
        for (int X = R.right - 2; X > R.right - 60; --X)
            for (int Y = R.top + 2; Y < R.top + 30; ++Y)
                if (SendMessageA(Dialog->GetHandle(), WM_NCHITTEST, 0, MAKELPARAM(X, Y)) == HTCLOSE) {
                    MouseMoveTo({X, Y});
                    // Both before anything is handled: the press starts a loop of
                    // the system's own that waits for the button to go up.
                    MouseButton(true, false);
                    MouseButton(false, false);
                    return true;
                }
        ADD_FAILURE() << "no close box found";
        return true;
    };
    const auto WindowMenu = [] {
        TCustomForm* Dialog = ModalForm();
        if (!Dialog)
            return false;
        Activate(Dialog);
        // What the window menu's Close sends its window.
        PostMessageA(Dialog->GetHandle(), WM_SYSCOMMAND, SC_CLOSE, 0);
        return true;
    };
    const std::function<bool()> Ways[] = {AltF4, CloseBox, WindowMenu};
    const char* WayNames[] = {"Alt+F4", "the close box", "the window menu"};
    for (int W = 0; W < 3; ++W) {
        Script->ScriptMemo->Clear();
        std::vector<AnsiString> Warnings;
        Recorder->OnWarning = [&](const AnsiString& Why) { Warnings.push_back(Why); };
        ASSERT_TRUE(Recorder->Start(&*Sink));
        Activate(FIde->MainForm());
        Run({[] { SendKey('P', kAlt); return true; }, [] { SendKey('O'); return true; }, Ways[W],
             [] { return !ModalForm(); }},
            WayNames[W]);
        Recorder->Stop();
        const std::vector<AnsiString> Expected = {
            "ClickMenuItem(\"" + Options + "\"); *async*",
            "ClickButton(\"" + InOptions("CancelButton[TButton]") + "\"); *async*",
        };
        EXPECT_EQ(Expected, Lines()) << WayNames[W];
        EXPECT_TRUE(Warnings.empty()) << WayNames[W];
    }

    // Replayed: the dialog closes where the person closed it, and the line after
    // it runs outside the dialog; no time-out.
    const AnsiString Text = Script->ScriptMemo->GetLines()->GetText() + "val=GetEditText(\"" + kEditor +
                            "->SearchEdit[TEdit]\");\r\n";
    const idetest::TChildRun Child = idetest::ReplayInFreshIde("recorder_closebox.txt", std::string(Text.data(), Text.size()));
    EXPECT_EQ(0u, Child.ExitCode) << Child.Out << Child.Err;

    // The About box: its one button is OK (Cancel, but mrOk), so no line closes it.
    Script->ScriptMemo->Clear();
    std::vector<AnsiString> Warnings;
    Recorder->OnWarning = [&](const AnsiString& Why) { Warnings.push_back(Why); };
    ASSERT_TRUE(Recorder->Start(&*Sink));
    Activate(FIde->MainForm());
    Run({[] { SendKey('H', kAlt); return true; }, [] { SendKey('A'); return true; }, AltF4,
         [] { return !ModalForm(); }},
        "the About box by Alt+F4");
    Recorder->Stop();
    const std::vector<AnsiString> Recorded = Lines();
    ASSERT_EQ(2u, Recorded.size()) << Script->ScriptMemo->GetText();
    EXPECT_EQ("ClickMenuItem(\"" + About + "\"); *async*", Recorded[0]);
    EXPECT_EQ(0u, Recorded[1].find("// not recorded: the dialog Application->AboutBox")) << Recorded[1];
    EXPECT_NE(AnsiString::npos, Recorded[1].find("no line can do")) << Recorded[1];
    EXPECT_EQ(1u, Warnings.size()) << "the Record label warns";
    EXPECT_NO_THROW(ParseScript(Script->ScriptMemo->GetLines()->GetText()));

    // Replayed, the About box stays open past the last line: the replay says so
    // and ends, long before its time-out (60 s).
    const AnsiString AboutText = Script->ScriptMemo->GetLines()->GetText();
    const DWORD Start = GetTickCount();
    const idetest::TChildRun AboutRun =
        idetest::ReplayInFreshIde("recorder_about.txt", std::string(AboutText.data(), AboutText.size()));
    const DWORD Took = GetTickCount() - Start;
    std::printf("[recorder] the About box closed by Alt+F4, replayed: ended after %lu ms\n",
                static_cast<unsigned long>(Took));
    EXPECT_EQ(1u, AboutRun.ExitCode) << AboutRun.Out << AboutRun.Err;
    EXPECT_NE(std::string::npos, AboutRun.Out.find("\nreplay: the script ended with the modal dialog "
                                                   "\"About Quorvel Demo IDE\" (Application->AboutBox[TAboutForm]) "
                                                   "still open (line 1 opened it); nothing closes it\n"))
        << AboutRun.Out;
    EXPECT_LT(Took, 30000u) << "no time-out";
}

} // namespace

// The Record row's Save As...: the Script page of the window it records into, saved
// through the Windows file dialog (answered as a person would: a name typed, Save
// pressed), is a file that demoide.exe --replay replays as it stands.
TEST_F(Recording, SaveAsWritesTheRecordedLinesToAFileThatReplays)
{
    const AnsiString Find = kEditor + "->FindButton[TButton]";
    const AnsiString Search = kEditor + "->SearchEdit[TEdit]";
    TQuorvelInspector* Inspector = TQuorvelInspector::Instance();
    auto* Toggle = dynamic_cast<TRecordToggle*>(Inspector->FindComponent("RecordToggle"));
    ASSERT_TRUE(Toggle);
    ASSERT_TRUE(Toggle->bSaveAs);
    const std::string File = idetest::ExeDir() + "recorder_saved.txt";
    std::remove(File.c_str());

    auto SaveDialog = [] {
        HWND D = FindWindowA("#32770", "Save Script As");
        return D && IsWindowVisible(D) ? D : nullptr;
    };
    // The file name box: a combo box in the Explorer-style dialog, an edit in the old one.
    auto AnswerSave = [&] {
        HWND D = SaveDialog();
        if (!D)
            return false;
        HWND Name = GetDlgItem(D, cmb13) ? GetDlgItem(D, cmb13) : GetDlgItem(D, edt1);
        EXPECT_TRUE(Name) << "the dialog's file name box";
        SetWindowTextA(Name, File.c_str());
        PostMessageA(D, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(D, IDOK)));
        return true;
    };
    Inspector->Select(Script->Path, false);
    Run({
            [&] { Activate(Inspector); SendClick(Toggle->RecordCheck->GetHandle()); return true; },
            [&] { Activate(FIde->Editor()); SendClick(Handle(Search)); return SendText("needle"); },
            [] { SendKey(VK_RETURN); return true; },
            [&] { SendClick(Handle(Find)); return true; },
            // Saved while it still records: the window it records into.
            [&] { Activate(Inspector); SendClick(Toggle->bSaveAs->GetHandle()); return true; },
            AnswerSave,
            [&] { return !SaveDialog(); },
        },
        "recording, then Save As...");
    EXPECT_TRUE(Toggle->Recorder().Recording()) << "saving does not stop the recording";
    const std::vector<AnsiString> Recorded = {
        "SetEditText(\"" + Search + "\",\"needle\");",
        "ClickButton(\"" + Find + "\");",
    };
    EXPECT_EQ(Recorded, Lines());
    const AnsiString Status = Inspector->StatusLabel->GetCaption();
    EXPECT_EQ(0u, Status.find("Saved 2 lines of " + Script->GetName() + " to ")) << Status;

    const std::string Saved = idetest::ReadWholeFile(File);
    EXPECT_EQ(std::string(Recorded[0] + "\r\n" + Recorded[1] + "\r\n"), Saved) << "the page as it stands";
    const idetest::TChildRun Child = idetest::RunChild("\"" + idetest::ExeDir() + "demoide.exe\" --replay \"" + File + "\"");
    EXPECT_EQ(0u, Child.ExitCode) << Child.Out << Child.Err;
    EXPECT_EQ((std::vector<std::string>{"1: ok: " + Recorded[0], "2: ok: " + Recorded[1] + "",
                                        "summary: run 2, ok 2, failed 0, error 0, not run 0"}),
              idetest::SplitLines(Child.Out));
    std::remove(File.c_str());

    // Without a script window there is nothing to save, and the status says so.
    Toggle->Recorder().Stop();
    Script->Close();
    Script = nullptr;
    PumpPending();
    Run({[&] { Activate(Inspector); SendClick(Toggle->bSaveAs->GetHandle()); return true; }}, "Save As... alone");
    EXPECT_EQ(0u, Inspector->StatusLabel->GetCaption().find("No script window to save"))
        << Inspector->StatusLabel->GetCaption();
}

namespace {

AnsiString TreeNodePathOf(const TTreeNode* Node)
{
    return Node->GetParent() ? TreeNodePathOf(Node->GetParent()) + "->" + Node->GetText() : Node->GetText();
}

// The controls' lines, each from a person's input to the IDE's own windows: a
// choice in a list and in a tree, typing into the code editor and an editing key
// there; then the lines replayed in a fresh IDE hold.
TEST_F(Recording, ChoicesTypingAndKeysAreRecordedAsTheControlsLines)
{
    const AnsiString Memo = "Application->CodeEditor[TEditorForm]->SourceMemo[TMemo]";
    const AnsiString Properties = "Application->ObjectInspector[TInspectorForm]->PropertyList[TListBox]";
    TProjectManagerForm* Manager = FIde->ShowProjectManager();
    PumpPending();
    TTreeView* Tree = Manager->ProjectTree;
    ASSERT_TRUE(Tree->GetItems()->TopCount() > 0);
    TTreeNode* Root = Tree->GetItems()->GetTop(0);
    ASSERT_TRUE(Root->Count() > 0);
    ASSERT_TRUE(Root->GetItem(0)->Count() > 0);
    // Not the node chosen when the window opens: a click on that one changes nothing.
    TTreeNode* Unit = Root->GetItem(0)->GetItem(0);
    ASSERT_NE(Unit, Tree->GetSelected());
    auto* List = ControlAt<TListBox>(Properties);
    ASSERT_TRUE(List && List->GetItems()->Count() > 1);
    const AnsiString Second = List->GetItems()->Get(1);

    ASSERT_TRUE(Recorder->Start(&*Sink));
    Run({[&] {
             Activate(GetParentForm(List));
             const RECT R = List->ItemRect(1);
             SendClick(List->GetHandle(), (R.left + R.right) / 2, (R.top + R.bottom) / 2);
             return true;
         },
         [&] {
             Activate(Manager);
             RECT R{};
             if (!Unit->DisplayRect(R, true))
                 return false;
             SendClick(Tree->GetHandle(), (R.left + R.right) / 2, (R.top + R.bottom) / 2);
             return true;
         },
         [&] {
             Activate(GetParentForm(ControlAt<TMemo>(Memo)));
             SendClick(Handle(Memo), 4, 4);
             SendKey(VK_HOME, kCtrl);
             return SendText("int X;");
         },
         [] { SendKey(VK_RETURN); return true; },
         [] { SendKey(VK_LEFT); return true; }},
        "a list, a tree, the code editor");
    Recorder->Stop();
    const std::vector<AnsiString> Expected = {
        "SetListItem(\"" + Properties + "\",\"" + Second + "\");",
        "SetTreeNode(\"" + PathOfComponent(Tree) + "\",\"" + TreeNodePathOf(Unit) + "\");",
        "PressKey(\"" + Memo + "\",\"Ctrl+Home\");",
        "TypeText(\"" + Memo + "\",\"int X;\\n\");",
        "PressKey(\"" + Memo + "\",\"Left\");",
    };
    EXPECT_EQ(Expected, Lines());
    EXPECT_EQ(Unit, Tree->GetSelected()) << "the click chose the node";
}

} // namespace
