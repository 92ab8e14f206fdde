// Page controls: which sheet is shown, the tabs Windows has, and a click on a tab.
#include "VclFixture.h"

#include "ComCtrls.h"
#include "StdCtrls.h"

#include <commctrl.h>

// Three sheets, each holding one edit, stand on a form that is already shown when a test body
// starts. The tests compare three views of the same state: what the page control reports, which
// tab the native control has selected, and which edit window is really visible.
class PageControlTest : public VclTest {
protected:
    void SetUp() override
    {
        // The base takes its component counts first, so whatever is made below has to be gone
        // again before its TearDown.
        VclTest::SetUp();
        Form = NewForm(400, 300);
        Pages = NewControl<TPageControl>(Form, 8, 8, 360, 240);
        for (int I = 0; I < 3; ++I) {
            Sheets[I] = new TTabSheet(Form);
            // Joining in loop order gives Sheets[I] the page index I, which the tests rely on
            // until they reorder the pages.
            Sheets[I]->SetPageControl(Pages);
            Sheets[I]->SetCaption(std::string("Page") + char('A' + I));
            Edits[I] = NewControl<TEdit>(Sheets[I], 8, 8, 100, 21);
        }
        Form->Show();
    }
    void TearDown() override
    {
        // Deleted before the base TearDown, which compares the component counts and would report a
        // form still alive.
        delete Form;
        VclTest::TearDown();
    }
    // Asks the windows, not the page control. IsWindowVisible is true only when all parents are
    // visible too, so an edit tells whether its sheet is on screen. The loop goes on after a hit
    // to catch a second visible page; -1 means none. The three edits must still exist.
    int ShownSheet() const
    {
        int Shown = -1;
        for (int I = 0; I < 3; ++I)
            if (IsWindowVisible(Edits[I]->GetHandle())) {
                EXPECT_EQ(-1, Shown) << "two pages shown at once";
                Shown = I;
            }
        return Shown;
    }
    TForm* Form = nullptr;
    TPageControl* Pages = nullptr;
    TTabSheet* Sheets[3] = {};
    TEdit* Edits[3] = {};
};

TEST_F(PageControlTest, OnlyTheActivePagesControlsAreShown)
{
    EXPECT_EQ(nullptr, Pages->GetActivePage()) << "no page until one is chosen";
    EXPECT_EQ(-1, ShownSheet());
    EXPECT_EQ(3, SendMessageA(Pages->GetHandle(), TCM_GETITEMCOUNT, 0, 0));
    // Starting at 1 makes the first step differ from a control that merely shows its first tab.
    for (int I : {1, 2, 0}) {
        Pages->SetActivePage(Sheets[I]);
        EXPECT_EQ(Sheets[I], Pages->GetActivePage());
        EXPECT_EQ(I, ShownSheet());
        EXPECT_EQ(I, SendMessageA(Pages->GetHandle(), TCM_GETCURSEL, 0, 0)) << "the tab follows";
        EXPECT_TRUE(Sheets[I]->GetVisible());
        // The next sheet, wrapping round: for I = 2 it is sheet 0. At I = 0 it is sheet 1, which
        // was shown earlier and must have been hidden again.
        EXPECT_FALSE(Sheets[(I + 1) % 3]->GetVisible()) << "a page not shown is not Visible";
    }
}

TEST_F(PageControlTest, ASheetOfAnotherPageControlIsIgnored)
{
    auto* Other = NewControl<TPageControl>(Form, 8, 250, 100, 40);
    auto* Foreign = new TTabSheet(Form);
    Foreign->SetPageControl(Other);
    Pages->SetActivePage(Sheets[1]);
    Pages->SetActivePage(Foreign);
    EXPECT_EQ(Sheets[1], Pages->GetActivePage()) << "as in the real class library";
    EXPECT_EQ(1, ShownSheet());
    // Unlike a foreign sheet, which leaves the page alone, null clears it.
    Pages->SetActivePage(nullptr);
    EXPECT_EQ(-1, ShownSheet()) << "no page at all";
}

TEST_F(PageControlTest, AClickOnATabChangesThePageUnlessOnChangingRefuses)
{
    TWatchdog Dog(10000);
    Pages->SetActivePage(Sheets[0]);
    int Changes = 0;
    bool Allow = true;
    Pages->OnChange = [&](TObject*) { ++Changes; };
    // Allow is captured by reference, so changing it later changes the answer without setting the
    // handler again.
    Pages->OnChanging = [&](TObject*, bool& AllowChange) { AllowChange = Allow; };
    ClickTab(Pages->GetHandle(), 2);
    EXPECT_EQ(Sheets[2], Pages->GetActivePage());
    EXPECT_EQ(2, ShownSheet());
    EXPECT_EQ(1, Changes);
    Allow = false;
    ClickTab(Pages->GetHandle(), 1);
    EXPECT_EQ(Sheets[2], Pages->GetActivePage()) << "OnChanging said no";
    EXPECT_EQ(2, SendMessageA(Pages->GetHandle(), TCM_GETCURSEL, 0, 0));
    // Still 1 from the first click: a refused change must not run OnChange.
    EXPECT_EQ(1, Changes);
}

TEST_F(PageControlTest, CtrlTabTurnsThePagesAroundTheFocus)
{
    TWatchdog Dog(10000);
    Pages->SetActivePage(Sheets[0]);
    Edits[0]->SetFocus();
    PumpPending();
    // Each row: the keys pressed in the focused edit, and the page shown after.
    const struct {
        unsigned Modifiers;
        int Page;
        const char* Shows;
    } Rows[] = {
        {kCtrl, 1, "Ctrl+Tab: the next page, its first control focused"},
        {kCtrl | kShift, 0, "Ctrl+Shift+Tab: the page before"},
        {kCtrl | kShift, 2, "before the first: the last"},
        {kCtrl, 0, "after the last: the first"},
    };
    // The rows build on each other: from page 0 they go to 1, 0, 2 and 0, so their order matters.
    for (const auto& Row : Rows) {
        // The focus is asked for anew in each row, because the row before moved it to another
        // page's edit.
        PressKey(GetFocus(), VK_TAB, Row.Modifiers);
        EXPECT_EQ(Sheets[Row.Page], Pages->GetActivePage()) << Row.Shows;
        EXPECT_EQ(Edits[Row.Page]->GetHandle(), GetFocus()) << Row.Shows;
    }
}

TEST_F(PageControlTest, HiddenTabsReorderedPagesAndFreedPages)
{
    Pages->SetActivePage(Sheets[1]);
    Sheets[0]->SetTabVisible(false);
    EXPECT_EQ(2, SendMessageA(Pages->GetHandle(), TCM_GETITEMCOUNT, 0, 0));
    // Tab and page indexes part here: Sheets[1] is still page 1, but with the first tab hidden its
    // own tab is number 0.
    EXPECT_EQ(0, SendMessageA(Pages->GetHandle(), TCM_GETCURSEL, 0, 0)) << "the active page's tab is now the first";
    Sheets[0]->SetTabVisible(true);
    // The order becomes PageC, PageA, PageB, which puts Sheets[1] at index 2.
    Sheets[2]->SetPageIndex(0);
    EXPECT_EQ(Sheets[2], Pages->GetPage(0));
    EXPECT_EQ(2, Sheets[1]->GetPageIndex());
    char Text[32];
    TCITEMA Item{};
    Item.mask = TCIF_TEXT;
    Item.pszText = Text;
    Item.cchTextMax = sizeof(Text);
    SendMessageA(Pages->GetHandle(), TCM_GETITEMA, 0, reinterpret_cast<LPARAM>(&Item));
    EXPECT_STREQ("PageC", Text) << "the tabs follow the pages' order";

    delete Sheets[1];
    Sheets[1] = nullptr;
    EXPECT_EQ(2, Pages->PageCount());
    EXPECT_NE(nullptr, Pages->GetActivePage()) << "freeing the active page shows another";
}
