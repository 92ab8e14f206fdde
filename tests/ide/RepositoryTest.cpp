// File|New...: the object repository lists the project experts of each page with
// their glyphs, and a pick (double click, or select and OK) closes it and only then
// executes the expert. Driven by real messages: the menu's WM_COMMAND, mouse
// messages on the item, BM_CLICK on the buttons.
#include "IdeFixture.h"

#include "RepositoryForm.h"

namespace {

// Each value picks a branch of the switch in RepositoryPickClosesTheDialogThenExecutes.
// SelectAndOk and SelectAndCancel share one branch and differ only in the button clicked at its
// end.
enum class THow { DoubleClick, SelectAndOk, KeysAndEnter, SelectAndCancel, CancelOnly };

// One row of the pick test: What labels a failure through SCOPED_TRACE, How drives the dialog, and
// Executes says whether the probe must hold "execute Test Expert" afterwards.
struct TPickCase {
    const char* What;
    THow How;
    bool Executes;
};

const TPickCase kPicks[] = {
    {"double click on the item", THow::DoubleClick, true},
    {"click on the item, then OK", THow::SelectAndOk, true},
    {"arrow key onto the item, then Enter", THow::KeysAndEnter, true},
    {"click on the item, then Cancel", THow::SelectAndCancel, false},
    {"Cancel with nothing selected", THow::CancelOnly, false},
};

// What a person's click sends the control, at a point of its client area; the
// second press of a double click comes as WM_LBUTTONDBLCLK (the class has
// CS_DBLCLKS).
void MouseClick(HWND Window, POINT At, bool Double)
{
    ClickAt(Window, At.x, At.y);
    if (!Double)
        return;
    const LPARAM Where = MAKELPARAM(At.x, At.y);
    // The first click's release is only queued, while the second press is sent and so runs the
    // window procedure at once. The release is therefore handled after that press, by the next
    // loop that pumps, and ends it.
    PostMessageA(Window, WM_LBUTTONUP, 0, Where);
    SendMessageA(Window, WM_LBUTTONDBLCLK, MK_LBUTTON, Where);
    PumpPending();
}

POINT CentreOf(const RECT& R)
{
    return POINT{(R.left + R.right) / 2, (R.top + R.bottom) / 2};
}

std::vector<std::string> Captions(const TIconView* Items)
{
    std::vector<std::string> Result;
    for (int I = 0; I < Items->Count(); ++I)
        Result.push_back(Items->GetItemCaption(I));
    return Result;
}

// The colours the view shows at the centres of the four quadrants of its item's
// icon, drawn through WM_PRINTCLIENT into a bitmap of our own.
std::vector<COLORREF> IconQuadrants(TIconView* Items, int Index)
{
    HWND Window = Items->GetHandle();
    RECT Client;
    GetClientRect(Window, &Client);
    // The bitmap is made compatible with the screen, not with the new memory DC: such a DC starts
    // out with a one-pixel monochrome bitmap, and a bitmap made to match it would lose the
    // colours.
    HDC Screen = GetDC(nullptr);
    HDC DC = CreateCompatibleDC(Screen);
    HBITMAP Bitmap = CreateCompatibleBitmap(Screen, Client.right, Client.bottom);
    ReleaseDC(nullptr, Screen);
    HGDIOBJ Old = SelectObject(DC, Bitmap);
    SendMessageA(Window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(DC), PRF_CLIENT);
    const RECT Icon = Items->IconRect(Index);
    // A quarter of the icon's width, so each sample falls in the middle of a quadrant: for a 32
    // pixel icon Q is 8 and the samples lie 8 and 24 pixels in. The order is top left, top right,
    // bottom left, bottom right, and the expected list in the test must follow it.
    const int Q = (Icon.right - Icon.left) / 4;
    std::vector<COLORREF> Seen = {
        GetPixel(DC, Icon.left + Q, Icon.top + Q), GetPixel(DC, Icon.right - Q, Icon.top + Q),
        GetPixel(DC, Icon.left + Q, Icon.bottom - Q), GetPixel(DC, Icon.right - Q, Icon.bottom - Q)};
    // The bitmap has to leave the DC before it is deleted, since GDI does not delete one that is
    // still selected.
    SelectObject(DC, Old);
    DeleteObject(Bitmap);
    DeleteDC(DC);
    return Seen;
}

} // namespace

TEST_F(TIdeFixture, RepositoryListsProjectExpertsOfEachPage)
{
    StartIde({PackagePath("testexpert")});
    TIExpert* TestExpert = nullptr;
    for (TIExpert* E : LibraryExperts())
        if (E->GetName() == "Test Expert")
            TestExpert = E;
    ASSERT_TRUE(TestExpert);
    ASSERT_TRUE(TestExpert->GetGlyph()) << "the test package's icon 100";

    bool Seen = false;
    // The dialog is modal, so the test body cannot look at it while it is up. This callback does
    // so from inside the message loop, returning early until the dialog is showing and again once
    // Seen is set.
    idetest::TTicker Inspect(20, [&] {
        auto* Repository = FindForm<TRepositoryForm>();
        if (Seen || !Repository || !Repository->IsModal() || !Repository->Showing())
            return;
        Seen = true;
        EXPECT_FALSE(IsWindowEnabled(FIde->MainForm()->GetHandle())) << "the repository is modal";
        EXPECT_EQ("New", Repository->Pages->GetActivePage()->GetCaption());
        EXPECT_EQ(std::vector<std::string>{"Test Expert"}, Captions(Repository->NewItems))
            << "only the esProject expert of page New; not the standard or form expert";
        EXPECT_EQ(std::vector<std::string>{"Projects Expert"}, Captions(Repository->ProjectItems));
        EXPECT_EQ(TestExpert->GetGlyph(), Repository->NewItems->GetItemIcon(0));
        const std::vector<COLORREF> Glyph = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255),
                                             RGB(255, 255, 0)};
        EXPECT_EQ(Glyph, IconQuadrants(Repository->NewItems, 0))
            << "the glyph's red, lime, blue and yellow quadrants where the item's icon stands";
        EXPECT_FALSE(Repository->OkButton->GetEnabled()) << "nothing to pick yet";
        // Ends the dialog, which lets the PumpUntil below see that Seen is set and no repository
        // form is left.
        SendMessageA(Repository->CancelButton->GetHandle(), BM_CLICK, 0, 0);
    });
    TWatchdog Dog(10000, "the repository");
    PostMenuPick(FIde->MainForm()->FileNewItem);
    ASSERT_TRUE(PumpUntil([&] { return Seen && !FindForm<TRepositoryForm>(); }, 10000))
        << "the repository opened and closed";
    // rfind with position 0 matches only at the start of an event, so this finds "execute"
    // followed by the name of whichever expert ran.
    EXPECT_TRUE(IdeProbe().Events.end() ==
                std::find_if(IdeProbe().Events.begin(), IdeProbe().Events.end(),
                             [](const std::string& E) { return E.rfind("execute", 0) == 0; }))
        << "Cancel executes nothing";
}

TEST_F(TIdeFixture, RepositoryPickClosesTheDialogThenExecutes)
{
    StartIde({PackagePath("testexpert")});
    for (const TPickCase& Case : kPicks) {
        SCOPED_TRACE(Case.What);
        // All rows run in the same IDE, so an event left by the previous row would otherwise count
        // for this one.
        IdeProbe().Clear();
        IdeProbe().ParentEnabledAtExecute = false;
        bool Acted = false;
        bool OkEnabledAfterSelect = false;
        idetest::TTicker Act(20, [&] {
            auto* Repository = FindForm<TRepositoryForm>();
            if (Acted || !Repository || !Repository->IsModal() || !Repository->Showing())
                return;
            // Set before acting, because MouseClick pumps messages and the ticker could otherwise
            // start the same pick a second time.
            Acted = true;
            TIconView* Items = Repository->NewItems;
            const POINT Item = CentreOf(Items->ItemRect(0));
            switch (Case.How) {
            case THow::DoubleClick:
                MouseClick(Items->GetHandle(), Item, true);
                break;
            case THow::SelectAndOk:
            case THow::SelectAndCancel:
                MouseClick(Items->GetHandle(), Item, false);
                // Read between the selection and the button click, as the click closes the dialog.
                OkEnabledAfterSelect = Repository->OkButton->GetEnabled();
                SendMessageA((Case.How == THow::SelectAndOk ? Repository->OkButton : Repository->CancelButton)
                                 ->GetHandle(),
                             BM_CLICK, 0, 0);
                break;
            case THow::KeysAndEnter:
                // The arrow key must select the item first; Enter then stands for OK.
                PressKey(Items->GetHandle(), VK_RIGHT);
                OkEnabledAfterSelect = Repository->OkButton->GetEnabled();
                PressKey(Items->GetHandle(), VK_RETURN);
                break;
            case THow::CancelOnly:
                SendMessageA(Repository->CancelButton->GetHandle(), BM_CLICK, 0, 0);
                break;
            }
        });
        TWatchdog Dog(10000, "the repository");
        PostMenuPick(FIde->MainForm()->FileNewItem);
        ASSERT_TRUE(PumpUntil([&] { return Acted && !FindForm<TRepositoryForm>(); }, 10000))
            << "the repository opened and closed";
        PumpPending();
        // The double click and the plain Cancel never record the state of OK, so the flag is still
        // false for them and says nothing.
        if (Case.How != THow::DoubleClick && Case.How != THow::CancelOnly) {
            EXPECT_TRUE(OkEnabledAfterSelect) << "selecting an item enables OK";
        }
        // Compared for equality, so the two Cancel rows fail if the expert did run.
        EXPECT_EQ(Case.Executes, ProbeSaw("execute Test Expert"));
        if (Case.Executes) {
            // TProbeExpert::Execute stores this flag, so it is meaningful only in rows where the
            // expert ran.
            EXPECT_TRUE(IdeProbe().ParentEnabledAtExecute)
                << "the dialog was gone (the main window enabled again) when Execute ran";
        }
        EXPECT_FALSE(ProbeSaw("execute Projects Expert"));
    }
}
