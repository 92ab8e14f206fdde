// Menus: the HMENU behind the items, and a pick (WM_COMMAND with the item's
// identifier) reaching the item's own Click.
#include "VclFixture.h"

#include "Menus.h"
#include "StdCtrls.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// Counts the calls of its override, to show that a pick goes through the virtual Click and does
// not just fire OnClick.
class TCountingItem : public TMenuItem {
public:
    using TMenuItem::TMenuItem;
    void Click() override
    {
        ++Overridden;
        // The base call is what runs OnClick, so the item still behaves like a plain one.
        TMenuItem::Click();
    }
    int Overridden = 0;
};

std::string MenuText(HMENU Menu, int Position)
{
    // The buffer starts empty, so a position without text gives "" and not stray bytes.
    char Text[128] = "";
    GetMenuStringA(Menu, Position, Text, sizeof(Text), MF_BYPOSITION);
    return Text;
}

// A menu as Windows holds it: its items' texts joined by "|", a separator "-", a
// drop-down's items in braces after its text.
std::string MenuTree(HMENU Menu)
{
    std::string Tree;
    for (int I = 0; I < GetMenuItemCount(Menu); ++I) {
        if (I)
            Tree += "|";
        if (GetMenuState(Menu, I, MF_BYPOSITION) & MF_SEPARATOR) {
            Tree += "-";
            continue;
        }
        Tree += MenuText(Menu, I);
        // GetSubMenu gives null for an item without a drop-down, which ends the recursion. A bar
        // of File, holding Open and Exit, and a plain Help reads "File{Open|Exit}|Help".
        if (HMENU Sub = GetSubMenu(Menu, I))
            Tree += "{" + MenuTree(Sub) + "}";
    }
    return Tree;
}

} // namespace

// Builds a shown form with the bar "File{&Open...|-|E&xit}|Help" for each test. The form owns the
// menu and its items, so deleting the form frees whatever a test has left of them.
class MenusTest : public VclTest {
protected:
    void SetUp() override
    {
        VclTest::SetUp();
        Form = NewForm();
        Menu = new TMainMenu(Form);
        File = Item("File", Menu->GetItems());
        // Open is made by hand because Item creates plain TMenuItems, and this one has to count
        // its clicks.
        Open = new TCountingItem(Form);
        Open->SetCaption("&Open...");
        File->Add(Open);
        Separator = Item("-", File);
        Exit = Item("E&xit", File);
        Help = Item("Help", Menu->GetItems());
        Form->SetMenu(Menu);
        Form->Show();
    }
    void TearDown() override
    {
        delete Form;
        VclTest::TearDown();
    }
    // Owner and parent differ: the form owns the item and frees it, while Parent decides where it
    // stands in the menu.
    TMenuItem* Item(const char* Caption, TMenuItem* Parent)
    {
        auto* I = new TMenuItem(Form);
        I->SetCaption(Caption);
        Parent->Add(I);
        return I;
    }
    // The low word carries the item's identifier. The zero high word and zero lParam are how
    // Windows marks a command that comes from a menu.
    void Pick(TMenuItem* I) { SendMessageA(Form->GetHandle(), WM_COMMAND, MAKEWPARAM(I->GetCommand(), 0), 0); }

    TForm* Form = nullptr;
    TMainMenu* Menu = nullptr;
    TMenuItem *File = nullptr, *Separator = nullptr, *Exit = nullptr, *Help = nullptr;
    TCountingItem* Open = nullptr;
};

TEST_F(MenusTest, APickReachesTheItemsOwnClick)
{
    std::vector<std::string> Clicked;
    for (TMenuItem* I : {static_cast<TMenuItem*>(Open), Exit, Help})
        I->OnClick = [&, I](TObject* Sender) {
            EXPECT_EQ(I, Sender);
            Clicked.push_back(I->GetCaption());
        };
    Pick(Open);
    Pick(Exit);
    Pick(Help);
    EXPECT_EQ((std::vector<std::string>{"&Open...", "E&xit", "Help"}), Clicked);
    EXPECT_EQ(1, Open->Overridden) << "the override of the item's class runs";

    // The identifier of an item Windows shows in the menu is the one that reaches it.
    HMENU Popup = GetSubMenu(GetMenu(Form->GetHandle()), 0);
    // Position 2 is Exit, after Open and the separator. This is the fourth click, which the two
    // counts below build on.
    SendMessageA(Form->GetHandle(), WM_COMMAND, MAKEWPARAM(GetMenuItemID(Popup, 2), 0), 0);
    EXPECT_EQ("E&xit", Clicked.back());

    Exit->SetEnabled(false);
    Pick(Exit);
    EXPECT_EQ(4u, Clicked.size()) << "a disabled item does nothing";
    SendMessageA(Form->GetHandle(), WM_COMMAND, MAKEWPARAM(0x7FFF, 0), 0);
    EXPECT_EQ(4u, Clicked.size()) << "an identifier no item has";
}

TEST_F(MenusTest, TheMenuBarFollowsTheItems)
{
    HMENU Bar = GetMenu(Form->GetHandle());
    ASSERT_EQ(2, GetMenuItemCount(Bar));
    EXPECT_EQ("File", MenuText(Bar, 0));
    HMENU Popup = GetSubMenu(Bar, 0);
    ASSERT_EQ(3, GetMenuItemCount(Popup));
    EXPECT_EQ(File->GetHandle(), Popup);
    EXPECT_TRUE(GetMenuState(Popup, 1, MF_BYPOSITION) & MF_SEPARATOR);
    EXPECT_EQ(Open->GetCommand(), GetMenuItemID(Popup, 0));

    Exit->SetChecked(true);
    Open->SetEnabled(false);
    Open->SetShortCut(scCtrl | 'O');
    Help->SetCaption("&Help");
    // The handles are fetched again after the changes, so the test does not depend on the bar or
    // its drop-down keeping the same HMENU.
    Bar = GetMenu(Form->GetHandle());
    Popup = GetSubMenu(Bar, 0);
    EXPECT_TRUE(GetMenuState(Popup, 2, MF_BYPOSITION) & MF_CHECKED);
    EXPECT_TRUE(GetMenuState(Popup, 0, MF_BYPOSITION) & MF_GRAYED);
    EXPECT_EQ("&Open...\tCtrl+O", MenuText(Popup, 0));
    EXPECT_EQ("&Help", MenuText(Bar, 1));

    delete Separator;
    // The item is gone, so the fixture's pointer to it is cleared.
    Separator = nullptr;
    Popup = GetSubMenu(GetMenu(Form->GetHandle()), 0);
    EXPECT_EQ(2, GetMenuItemCount(Popup)) << "a freed item leaves the menu";
    EXPECT_EQ(2, File->Count());
    // Hiding differs from freeing: Exit stays an item of File, but the drop-down shows just Open.
    Exit->SetVisible(false);
    Popup = GetSubMenu(GetMenu(Form->GetHandle()), 0);
    EXPECT_EQ(1, GetMenuItemCount(Popup)) << "a hidden item is not in the menu";
}

TEST_F(MenusTest, ItemsAreTheFormsComponentsAndTheRootIsTheMenus)
{
    ASSERT_EQ(1, Menu->ComponentCount()) << "the menu owns its root item";
    EXPECT_EQ(Menu->GetItems(), Menu->GetComponent(0));
    EXPECT_EQ("", Menu->GetItems()->GetName());
    EXPECT_EQ(Form, Exit->GetOwner());
    EXPECT_EQ(File, Exit->GetParent());
    EXPECT_EQ(Menu, File->GetParentComponent()) << "a top item stands in the menu";
    EXPECT_EQ(File, Exit->GetParentComponent());
    EXPECT_EQ(Menu, Exit->GetMenu());
    EXPECT_NE(Open->GetCommand(), Exit->GetCommand());

    // Freeing an item frees its sub-items too, and they leave the form.
    const int Before = Form->ComponentCount();
    delete File;
    EXPECT_EQ(Before - 4, Form->ComponentCount());
    EXPECT_EQ(1, GetMenuItemCount(GetMenu(Form->GetHandle())));
}

TEST_F(MenusTest, FreeingTheMenuTakesItOffTheForm)
{
    // The window handle is taken first, so the last check asks Windows about the same window after
    // the menu has gone. The form has to forget the menu by itself.
    HWND Window = Form->GetHandle();
    delete Menu;
    EXPECT_EQ(nullptr, Form->GetMenu());
    EXPECT_EQ(nullptr, GetMenu(Window));
}

TEST_F(MenusTest, ShortCutKeysClickTheirItemBeforeTheControlSeesThem)
{
    TWatchdog Dog(10000);
    auto* Edit = NewControl<TEdit>(Form, 8, 8, 100, 21);
    int KeyDowns = 0;
    // Counts the keys that get through to the edit, which tells a shortcut that was consumed from
    // one that was both run and passed on.
    Edit->OnKeyDown = [&](TObject*, Word&, TShiftState) { ++KeyDowns; };
    int Opened = 0;
    Open->OnClick = [&](TObject*) { ++Opened; };
    Open->SetShortCut(scCtrl | 'O');
    Edit->SetFocus();
    PressKey(Edit->GetHandle(), 'O', kCtrl);
    EXPECT_EQ(1, Opened) << "Ctrl+O";
    EXPECT_EQ(0, KeyDowns) << "the shortcut is the menu's, not the edit's";
    PressKey(Edit->GetHandle(), 'O');
    EXPECT_EQ(1, Opened) << "O alone is no shortcut";
    EXPECT_EQ(1, KeyDowns);
    // Open itself stays enabled; it is the disabled parent that must block the shortcut.
    File->SetEnabled(false);
    PressKey(Edit->GetHandle(), 'O', kCtrl);
    EXPECT_EQ(1, Opened) << "an item inside a disabled one takes no shortcut";
}

// Items put into drop-downs of the bar a form shows, moved between them and taken
// out: after each change Windows' menu is the items' tree, and a pick of what it
// shows reaches the item.
TEST_F(MenusTest, TheBarFollowsItemsAddedMovedAndTakenFromItsDropDowns)
{
    // The steps fill these in when they run, and the lambdas hold them by reference, so a later
    // step can use an item that an earlier one made.
    TMenuItem* Recent = nullptr;
    TMenuItem* Hidden = nullptr;
    struct TStep {
        const char* What;
        std::function<void()> Change;
        const char* Bar;
    };
    // The steps build on each other, so their order matters and each expected bar includes the
    // changes before it. The first creates &New at the top level and then inserts it into File, so
    // it tests a move too: &New must no longer stand in the bar itself.
    const TStep Steps[] = {
        {"an item put first", [&] { File->Insert(0, Item("&New", Menu->GetItems())); },
         "File{&New|&Open...|-|E&xit}|Help"},
        {"a sub-item makes a plain item a drop-down",
         [&] {
             Recent = Item("Recent", File);
             Item("a.txt", Recent);
         },
         "File{&New|&Open...|-|E&xit|Recent{a.txt}}|Help"},
        {"an item moved to a top item of its own", [&] { Help->Add(Exit); },
         "File{&New|&Open...|-|Recent{a.txt}}|Help{E&xit}"},
        {"the last sub-item taken out", [&] { delete Recent->GetItem(0); },
         "File{&New|&Open...|-|Recent}|Help{E&xit}"},
        {"a hidden item added",
         [&] {
             Hidden = new TMenuItem(Form);
             Hidden->SetCaption("Hidden");
             // The item is hidden before it is added, so the bar must stay as it was until the
             // next step shows it.
             Hidden->SetVisible(false);
             File->Add(Hidden);
         },
         "File{&New|&Open...|-|Recent}|Help{E&xit}"},
        {"a hidden item shown", [&] { Hidden->SetVisible(true); }, "File{&New|&Open...|-|Recent|Hidden}|Help{E&xit}"},
    };
    // The bar is read anew from the window after each step, so what is compared is the menu
    // Windows holds and not the item tree.
    for (const TStep& Step : Steps) {
        Step.Change();
        EXPECT_EQ(Step.Bar, MenuTree(GetMenu(Form->GetHandle()))) << Step.What;
    }
    int Exits = 0;
    Exit->OnClick = [&](TObject*) { ++Exits; };
    // Help stands at position 1 of the bar and got its drop-down when Exit was moved into it, so
    // Exit is item 0 there. Its identifier must still lead to it after the move.
    HMENU HelpPopup = GetSubMenu(GetMenu(Form->GetHandle()), 1);
    SendMessageA(Form->GetHandle(), WM_COMMAND, MAKEWPARAM(GetMenuItemID(HelpPopup, 0), 0), 0);
    EXPECT_EQ(1, Exits) << "the moved item, picked where Windows shows it";
}
