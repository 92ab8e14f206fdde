// Windows a person can arrange, on the demo IDE with qvinspect.bpl loaded: the
// inspector resized, its panes growing, its place remembered (and left alone in an
// unattended run); its tree, property list, label frames and pick mode as a person
// reads them; forms placed by default open cascaded; and the setting that moves a
// script window from over the dialog its click opened to beside it.
#include "DialogMover.h"
#include "Placement.h"
#include "QuorvelInspector.h"
#include "ReplayForm.h"
#include "ReplayScreenshot.h"

#include "CommandLineIntf.h"
#include "F_script.h"
#include "Ide.h"
#include "MainForm.h"
#include "Quorvel_nav.h"
#include "Menus.h"
#include "tests/support/IdeSupport.h"
#include "tests/support/Input.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

// Start of most component paths below; a test appends "->Name[Class]" to reach a child of the main
// form.
const char kMain[] = "Application->MainForm[TMainForm]";

RECT WindowRect(HWND W)
{
    RECT R{};
    GetWindowRect(W, &R);
    return R;
}

bool Overlap(const RECT& A, const RECT& B)
{
    // IntersectRect needs somewhere to write its result; only the return value matters. Rectangles
    // that merely share an edge do not intersect, so a window starting at x = 506 beside a dialog
    // whose right edge is 506 does not overlap it.
    RECT I;
    return IntersectRect(&I, &A, &B) != 0;
}

// Gives each test a newly started IDE with both packages loaded, and takes it down again
// afterwards.
class Arrange : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Nothing remembered from another test: each one starts as a first use.
        RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Tamsel\\Quorvel\\Inspector");
        TWatchdog Dog(15000, "starting the IDE");
        FIde = std::make_unique<TIde>(false);
        FIde->Start({AnsiString(idetest::ExeDir() + "quorvel.bpl"), AnsiString(idetest::ExeDir() + "qvinspect.bpl")},
                    true);
        PumpPending();
    }
    void TearDown() override
    {
        // Both switches are set through free functions, not on the IDE object, so they are put
        // back here whatever a test did with them, even when it stopped at a failed ASSERT.
        SetMoveScriptWindows(false, false);
        SetUnattendedRun(false);
        FIde->Shutdown();
        FIde.reset();
    }
    // Opened as a person opens it: Tools|Quorvel Inspector...
    TQuorvelInspector* OpenInspector()
    {
        EXPECT_TRUE(ClickMenuItem(AnsiString(kMain) + "->ToolsInspectorItem[TMenuItem]"));
        PumpPending();
        return TQuorvelInspector::Current();
    }
    // An inspector must be open, since Current() is used unchecked. Returning only once Current()
    // is null ensures that the next OpenInspector creates a new one, which has to read the
    // remembered place.
    void CloseInspector()
    {
        TQuorvelInspector::Current()->Close();
        PumpUntil([] { return !TQuorvelInspector::Current(); });
    }
    std::unique_ptr<TIde> FIde;
};

TEST_F(Arrange, TheInspectorGrowsItsPanesAndRemembersWhereItWasLeft)
{
    TQuorvelInspector* I = OpenInspector();
    ASSERT_TRUE(I);
    EXPECT_TRUE(GetWindowLongA(I->GetHandle(), GWL_STYLE) & WS_THICKFRAME) << "it can be resized";
    // The size from the layout, taken before anything is remembered. It is the base for every
    // later size in this test.
    const int W = I->GetWidth(), H = I->GetHeight();
    MINMAXINFO Info{};
    // The message Windows itself sends to ask for the limits while a window is being resized; sent
    // by hand, it shows the minimum without any dragging.
    SendMessageA(I->GetHandle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&Info));
    EXPECT_EQ(W, Info.ptMinTrackSize.x) << "no smaller than its layout";
    EXPECT_EQ(H, Info.ptMinTrackSize.y);

    const int TreeW = I->Tree->GetWidth(), TreeH = I->Tree->GetHeight(), ResultsW = I->SearchResults->GetWidth();
    const int StatusTop = I->StatusLabel->GetTop(), PagesRight = I->Pages->GetLeft() + I->Pages->GetWidth();
    I->SetBounds(20, 30, W + 200, H + 100);
    PumpPending();
    // Of the 200 pixels added to the width, two fifths (80) go to the tree and the other 120 to
    // the pages. The 100 added to the height go to the tree in full and push the status line down
    // by the same amount.
    EXPECT_EQ(TreeW + 80, I->Tree->GetWidth()) << "the tree takes two fifths of the width";
    EXPECT_EQ(TreeH + 100, I->Tree->GetHeight());
    EXPECT_EQ(ResultsW + 120, I->SearchResults->GetWidth()) << "the pages the rest";
    EXPECT_EQ(PagesRight + 200, I->Pages->GetLeft() + I->Pages->GetWidth());
    EXPECT_EQ(StatusTop + 100, I->StatusLabel->GetTop()) << "the status line stays at the bottom";

    CloseInspector();
    I = OpenInspector();
    ASSERT_TRUE(I);
    EXPECT_EQ(20, I->GetLeft()) << "opened where it was left";
    EXPECT_EQ(30, I->GetTop());
    EXPECT_EQ(W + 200, I->GetWidth());
    EXPECT_EQ(TreeW + 80, I->Tree->GetWidth()) << "its panes laid out for that size";

    // A replay's IDE neither reads nor writes it.
    CloseInspector();
    // Switched on only after the inspector has closed, so the place at 20, 30 is already stored
    // and the unattended run has something to ignore.
    SetUnattendedRun(true);
    I = OpenInspector();
    ASSERT_TRUE(I);
    EXPECT_EQ(W, I->GetWidth()) << "the layout's size in an unattended run";
    // Deliberately differs from the stored place: had the unattended run saved it, the last check
    // would find 60 instead of 20.
    I->SetBounds(60, 70, W + 10, H + 10);
    CloseInspector();
    SetUnattendedRun(false);
    I = OpenInspector();
    ASSERT_TRUE(I);
    EXPECT_EQ(20, I->GetLeft()) << "the unattended run wrote nothing";
}

TEST_F(Arrange, TheInspectorShowsWhatAPersonLooksFor)
{
    TQuorvelInspector* I = OpenInspector();
    ASSERT_TRUE(I);
    EXPECT_TRUE(GetWindowLongA(I->Tree->GetHandle(), GWL_STYLE) & TVS_SHOWSELALWAYS)
        << "the tree shows its selection without the focus";

    auto* Open = ControlAt<TMenuItem>(AnsiString(kMain) + "->FileOpenItem[TMenuItem]");
    I->Select(Open, false);
    bool Found = false;
    for (int K = 0; K < I->Properties->GetItems()->Count(); ++K)
        Found = Found || I->Properties->GetItems()->Get(K) == "ShortCut = Ctrl+O";
    EXPECT_TRUE(Found) << "a shortcut as the class library writes it";

    auto* Label = ControlAt<TLabel>(AnsiString(kMain) + "->StatusLabel[TLabel]");
    ASSERT_TRUE(Label);
    I->Select(Label);
    const AnsiString Note = I->NoteLabel->GetCaption();
    EXPECT_NE(AnsiString::npos, Note.find("framed through its parent's window")) << Note;
    // A label has no window of its own and its position is relative to its parent's client area,
    // so the parent's handle turns it into screen coordinates.
    POINT Origin{Label->GetLeft(), Label->GetTop()};
    ClientToScreen(Label->GetParent()->GetHandle(), &Origin);
    const RECT Frame = WindowRect(I->Frame().Handle());
    // The frame is drawn around the label, so its window starts one Thickness further left and
    // further up than the label.
    EXPECT_EQ(Origin.x - THighlightFrame::Thickness, Frame.left) << "the frame marks the label's own bounds";
    EXPECT_EQ(Origin.y - THighlightFrame::Thickness, Frame.top);

    // A search result longer than the list can be scrolled to.
    I->SearchEdit->SetText("item");
    Press(I->bSearch);
    // A list box does not work out its scrollable width from its items; it stays as it was set. An
    // extent beyond the control's width thus shows that the search measured its results.
    const LRESULT Extent = SendMessageA(I->SearchResults->GetHandle(), LB_GETHORIZONTALEXTENT, 0, 0);
    EXPECT_GT(Extent, I->SearchResults->GetWidth()) << "the longest path is wider than the list";
    EXPECT_TRUE(GetWindowLongA(I->SearchResults->GetHandle(), GWL_STYLE) & WS_HSCROLL) << "so it scrolls";
}

TEST_F(Arrange, PickModeTakesAShortcutAsItTakesAMenuClick)
{
    TQuorvelInspector* I = OpenInspector();
    ASSERT_TRUE(I);
    TWatchdog Dog(15000, "a shortcut in pick mode");
    Press(I->bPickMenu);
    ASSERT_TRUE(I->PickingMenu());
    HWND Main = FIde->MainForm()->GetHandle();
    SetForegroundWindow(Main);
    // In pick mode the shortcut must be taken as a choice of the menu item: it becomes the
    // inspector's selection, and its command does not run.
    PressKey(Main, 'O', kCtrl);
    PumpPending();
    EXPECT_EQ(ControlAt<TMenuItem>(AnsiString(kMain) + "->FileOpenItem[TMenuItem]"), I->SelectedComponent());
    EXPECT_FALSE(I->PickingMenu()) << "one pick, then the mode ends";
    EXPECT_EQ(nullptr, ModalForm()) << "File|Open... did not run";
    // Out of pick mode the shortcut is the item's again.
    bool Opened = false;
    // Queued before the key is pressed, because the Open dialog's modal loop keeps control until
    // the dialog has a result. The callback runs in that loop, notes the dialog and cancels it.
    RunFromNextLoop([&] {
        Opened = ModalForm() != nullptr;
        if (TCustomForm* F = ModalForm())
            F->SetModalResult(mrCancel);
    });
    PressKey(Main, 'O', kCtrl);
    PumpPending();
    EXPECT_TRUE(Opened) << "Ctrl+O opens File|Open... once picking is over";
}

TEST_F(Arrange, TheReplayWindowOpensWhereItWasLeft)
{
    // SetUp clears only the inspector's key, so this test clears the replay window's own key to
    // start as a first use.
    RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Tamsel\\Quorvel\\ReplayWindow");
    TReplayForm::ShowInstance();
    TReplayForm* Form = TReplayForm::Instance();
    PumpPending();
    const int W = Form->GetWidth(), H = Form->GetHeight();
    EXPECT_EQ(240, Form->GetLeft()) << "first at its designed place, not the screen's centre";
    Form->SetBounds(50, 60, W + 40, H + 20);
    // Destroying the form makes the next ShowInstance build a new one, which can only know the
    // place from what was stored.
    delete Form;
    TReplayForm::ShowInstance();
    Form = TReplayForm::Instance();
    PumpPending();
    EXPECT_EQ(50, Form->GetLeft()) << "where it was left";
    EXPECT_EQ(60, Form->GetTop());
    EXPECT_EQ(W + 40, Form->GetWidth());
    delete Form;
}

TEST_F(Arrange, FormsPlacedByDefaultOpenCascaded)
{
    // The forms have no owner, so the unique_ptrs destroy them. Both get the same bounds below,
    // which means any difference in position comes from the cascade.
    std::unique_ptr<TForm> First(new TForm(nullptr)), Second(new TForm(nullptr));
    for (TForm* F : {First.get(), Second.get()}) {
        F->SetPosition(poDefaultPosOnly);
        F->SetBounds(100, 80, 300, 200);
        F->Show();
        PumpPending();
    }
    EXPECT_EQ(100, First->GetLeft()) << "the first at its designed place";
    EXPECT_GT(Second->GetLeft(), First->GetLeft()) << "the next one a step right and down";
    // The step is equal in both directions, whatever its size.
    EXPECT_EQ(Second->GetLeft() - First->GetLeft(), Second->GetTop() - First->GetTop());
}

// The script window (474 x 412) beside a dialog on a 1280 x 1024 screen.
TEST(PlaceBeside, RightThenLeftThenSideBySideThenBelowThenAbove)
{
    const RECT Work{0, 0, 1280, 1024};
    const SIZE Size{474, 412};
    // The rows follow the order in which places are tried. Row one: 506 + 474 = 980 fits within
    // 1280. Row two: 1206 + 474 is too far right, so the window goes to 800 - 474 = 326. Row
    // three: neither side has room, so the dialog shifts from 437 to 400, its right edge becomes
    // 806, and 806 + 474 is exactly 1280.
    const struct {
        const char* Shows;
        RECT Dialog;
        POINT Want;
        LONG DialogLeft; // where the dialog ends up
    } kRows[] = {
        {"room on the right", {100, 100, 506, 445}, {506, 100}, 100},
        {"room on the left only", {800, 100, 1206, 445}, {326, 100}, 800},
        {"both centred: the dialog moves along, the two side by side", {437, 339, 843, 684}, {806, 339}, 400},
        {"kept on screen vertically", {100, 800, 506, 1000}, {506, 612}, 100},
        {"too wide to stand beside: below it", {100, 100, 1200, 400}, {100, 400}, 100},
        {"too wide and low: above it", {100, 600, 1200, 1000}, {100, 188}, 100},
    };
    // In the remaining rows, a top of 800 would end at 1212, so it is raised to 1024 - 412 = 612.
    // A dialog 1100 wide leaves no room for 474 more, so the window goes below it at 400, or,
    // where 1000 + 412 exceeds 1024, above it at 600 - 412 = 188.
    for (const auto& R : kRows) {
        // PlaceBeside may move the dialog through this argument, so each row works on a copy, and
        // the overlap check below uses the dialog's final place.
        RECT Dialog = R.Dialog;
        const POINT P = PlaceBeside(Dialog, Size, Work);
        EXPECT_EQ(R.Want.x, P.x) << R.Shows;
        EXPECT_EQ(R.Want.y, P.y) << R.Shows;
        EXPECT_EQ(R.DialogLeft, Dialog.left) << R.Shows;
        RECT Script{P.x, P.y, P.x + Size.cx, P.y + Size.cy};
        EXPECT_FALSE(Overlap(Script, Dialog)) << R.Shows;
    }
}

// The script window's Asynchronous click on Project|Options...: the window comes
// back while the dialog runs, centred by its layout over the centred dialog; with
// the setting on it is moved beside the dialog; never in an unattended run.
class MoveBeside : public Arrange {
protected:
    // Name for the optional screenshot; a test changes it between runs of RunClick so that the
    // pictures can be told apart.
    const char* PictureName = "beside-off";
    // Where the script window and the dialog are once the window is back.
    bool RunClick(RECT& Script, RECT& Dialog)
    {
        auto* W = new TScriptForm(Application);
        W->Show();
        W->PageControl->SetActivePage(W->Interactive);
        W->Asynchronous->SetChecked(true);
        W->Path->SetText(AnsiString(kMain) + "->ProjectOptionsItem[TMenuItem]");
        bool Seen = false;
        // The measuring has to happen while the dialog is up, so it is done from a ticker. It
        // waits until there is a modal dialog and the script window is visible too, as before that
        // there are not two places to compare.
        idetest::TTicker Ticker(50, [&] {
            TCustomForm* D = ModalForm();
            if (Seen || !D || !IsWindowVisible(W->GetHandle()))
                return;
            // Gives a move that follows the window's return time to finish before both rectangles
            // are read.
            PumpPending(200);
            Seen = true;
            Script = WindowRect(W->GetHandle());
            Dialog = WindowRect(D->GetHandle());
            // For a person to look at (on a display of its own): QUORVEL_PICTURES=DIR.
            if (const char* Folder = getenv("QUORVEL_PICTURES")) {
                AnsiString Error;
                SaveScreenshot(Folder, PictureName, nullptr, Error);
            }
            // Cancelling releases the modal loop, without which the wait below would run until its
            // limit.
            D->SetModalResult(mrCancel);
        });
        TWatchdog Dog(15000, "the Options dialog");
        Press(W->ClickMenuItem);
        PumpUntil([&] { return Seen && !ModalForm(); }, 10000);
        W->Close();
        PumpPending();
        // False means that dialog and window were never seen together; Script and Dialog then keep
        // what the caller passed in.
        return Seen;
    }
};

TEST_F(MoveBeside, OffItCoversTheDialogOnItIsBesideIt)
{
    RECT Script{}, Dialog{};
    SetMoveScriptWindows(false, false);
    ASSERT_TRUE(RunClick(Script, Dialog));
    EXPECT_TRUE(Overlap(Script, Dialog)) << "off: where the layout puts it";

    SetMoveScriptWindows(true, false);
    // The inspector open too: all three side by side on a screen of 1280 x 1024.
    EXPECT_TRUE(ClickMenuItem(AnsiString(kMain) + "->ToolsInspectorItem[TMenuItem]"));
    PumpPending();
    PictureName = "beside-on";
    ASSERT_TRUE(RunClick(Script, Dialog));
    PictureName = "beside-unattended";
    EXPECT_FALSE(Overlap(Script, Dialog)) << "on: beside the dialog";
    RECT Work{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &Work, 0);
    RECT Inside;
    IntersectRect(&Inside, &Script, &Work);
    EXPECT_TRUE(EqualRect(&Inside, &Script)) << "and wholly on screen";

    SetUnattendedRun(true);
    ASSERT_TRUE(RunClick(Script, Dialog));
    EXPECT_TRUE(Overlap(Script, Dialog)) << "never in an unattended run";
}

TEST_F(Arrange, TheSettingIsOnUntilTurnedOffAndRemembered)
{
    EXPECT_TRUE(MoveScriptWindows()) << "on with the inspector's package loaded";
    TQuorvelInspector* I = OpenInspector();
    ASSERT_TRUE(I);
    EXPECT_TRUE(I->MoveBesideBox->GetChecked()) << "on by default";
    Press(I->MoveBesideBox);
    EXPECT_FALSE(MoveScriptWindows()) << "off once the box is cleared";
    SetMoveScriptWindows(true, false);
    CloseInspector();
    // The next IDE reads it at the package's start.
    FIde->Shutdown();
    FIde = std::make_unique<TIde>(false);
    FIde->Start({AnsiString(idetest::ExeDir() + "quorvel.bpl"), AnsiString(idetest::ExeDir() + "qvinspect.bpl")}, true);
    PumpPending();
    EXPECT_FALSE(MoveScriptWindows()) << "remembered";
    I = OpenInspector();
    ASSERT_TRUE(I);
    EXPECT_FALSE(I->MoveBesideBox->GetChecked());
}

} // namespace

// The inspector brought forward while a modal dialog runs (Record Here, its
// title clicked) goes beside the dialog, never over its OK and Cancel.
TEST_F(Arrange, TheInspectorComesForwardBesideAModalDialog)
{
    RECT Inspector{}, Dialog{};
    bool Seen = false;
    idetest::TTicker Ticker(50, [&] {
        TCustomForm* D = ModalForm();
        if (Seen || !D)
            return;
        Seen = true;
        TQuorvelInspector* I = TQuorvelInspector::Instance();
        SetActiveWindow(I->GetHandle());
        PumpPending(200);
        Inspector = WindowRect(I->GetHandle());
        Dialog = WindowRect(D->GetHandle());
        D->SetModalResult(mrCancel);
    });
    TWatchdog Dog(15000, "the Options dialog");
    FIde->ProjectOptions();
    ASSERT_TRUE(Seen);
    EXPECT_FALSE(Overlap(Inspector, Dialog)) << "beside the dialog";
}

// Tools|Quorvel Inspector... shows its key, Ctrl+Shift+I, and the key opens the
// inspector from the IDE; a search that finds nothing says that only what exists
// now (no closed form) is searched.
TEST_F(Arrange, TheInspectorsKeyOpensItAndItsSearchSaysWhatItSearches)
{
    auto* Item = dynamic_cast<TMenuItem*>(ComponentFromPath(AnsiString(kMain) + "->ToolsInspectorItem[TMenuItem]"));
    ASSERT_TRUE(Item);
    EXPECT_EQ("Ctrl+Shift+I", ShortCutToText(Item->GetShortCut()));
    SetForegroundWindow(FIde->MainForm()->GetHandle());
    FIde->MainForm()->SetFocus();
    PumpPending();
    SendKey('I', kCtrl | kShift);
    EXPECT_TRUE(PumpUntil([] { return TQuorvelInspector::Current() != nullptr; }, 5000)) << "opened by its key";
    TQuorvelInspector* I = TQuorvelInspector::Current();
    ASSERT_TRUE(I);
    I->Pages->SetActivePage(I->SearchPage);
    I->SearchEdit->SetText("OptimizeCheck");
    Press(I->bSearch);
    EXPECT_NE(AnsiString::npos, I->StatusLabel->GetCaption().find("closed form")) << I->StatusLabel->GetCaption();
}
