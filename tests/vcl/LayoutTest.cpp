// A form built from its layout resource (LayoutTestForm.dfm, linked in as
// TLAYOUTTESTFORM), with every control kind, driven by real messages and freed on
// close.
#include "LayoutTestForm.h"
#include "VclFixture.h"

#include <commctrl.h>

using Events = std::vector<std::string>;

// Each test gets a fresh form built from the layout. Showing it is left to the tests, so the first
// one can check it while still hidden.
class LayoutTest : public VclTest {
protected:
    void SetUp() override
    {
        VclTest::SetUp();
        Form = new TLayoutTestForm(Application);
    }
    void TearDown() override
    {
        // The form goes before the base fixture is torn down, the reverse of the order in SetUp.
        delete Form;
        VclTest::TearDown();
    }
    // The events since the last call.
    Events Take()
    {
        // The swap empties the form's log as it hands the events over, so each check sees just
        // what happened since the one before.
        Events E;
        E.swap(Form->Events);
        return E;
    }
    TLayoutTestForm* Form = nullptr;
};

TEST_F(LayoutTest, BuildsEveryComponentWithItsParentAndProperties)
{
    EXPECT_EQ("LayoutTestForm", Form->GetName());
    EXPECT_EQ("Layout test", Form->GetCaption());
    EXPECT_EQ(poScreenCenter, Form->GetPosition());
    EXPECT_EQ(96, Form->GetPixelsPerInch());
    EXPECT_EQ(13, Form->GetTextHeight());
    EXPECT_EQ("MS Sans Serif", Form->GetFont()->GetName());
    EXPECT_EQ(-11, Form->GetFont()->GetHeight());
    // The size in points follows from the height: 11 pixels * 72 / 96 per inch = 8.25, which
    // rounds to 8.
    EXPECT_EQ(8, Form->GetFont()->GetSize());
    EXPECT_EQ("clWindowText", GetStrProp(Form->GetFont(), "Color"));
    EXPECT_EQ("clBtnFace", GetStrProp(Form, "Color"));
    EXPECT_FALSE(Form->GetVisible()) << "a form is hidden until it is shown";

    // Every component is the form's, however deep the layout nests it.
    const char* Names[] = {"Pages", "First", "Path", "Go", "Async", "Items", "Title", "Second", "Memo",
                           "Third", "Picture", "Note", "MainMenu", "FileMenu", "OpenItem", "", "ExitItem",
                           "HelpMenu"};
    // A wrong count must stop the test here, as the loop below asks for components 0 to 17 by
    // index. The empty name in the list is the menu's separator, which has none in the layout.
    ASSERT_EQ(18, Form->ComponentCount());
    for (int I = 0; I < 18; ++I)
        EXPECT_EQ(Names[I], Form->GetComponent(I)->GetName()) << "component " << I;

    // Positions are relative to the parent, so Path and Go count from the corner of their page and
    // not of the form. TabOrder is -1 in the rows of labels and the image.
    struct {
        TControl* Control;
        TWinControl* Parent;
        int Left, Top, Width, Height, TabOrder;
    } const Controls[] = {
        {Form->Pages, Form, 8, 8, 449, 369, 0},     {Form->Path, Form->First, 8, 8, 353, 21, 0},
        {Form->Go, Form->First, 8, 32, 75, 25, 1},  {Form->Async, Form->First, 176, 36, 97, 17, 2},
        {Form->Items, Form->First, 8, 152, 233, 185, 3}, {Form->Title, Form->First, 8, 136, 233, 13, -1},
        {Form->Picture, Form->Third, 8, 16, 33, 33, -1}, {Form->Note, Form->Third, 56, 96, 361, 41, -1},
    };
    for (const auto& C : Controls) {
        // The fields start as null and are filled by name while the layout loads. A null one ends
        // the test before the next line would go through it.
        ASSERT_NE(nullptr, C.Control) << "a field was not bound";
        const AnsiString Name = C.Control->GetName();
        EXPECT_EQ(C.Parent, C.Control->GetParent()) << Name;
        EXPECT_EQ(C.Left, C.Control->GetLeft()) << Name;
        EXPECT_EQ(C.Top, C.Control->GetTop()) << Name;
        EXPECT_EQ(C.Width, C.Control->GetWidth()) << Name;
        EXPECT_EQ(C.Height, C.Control->GetHeight()) << Name;
        // TabOrder is compared just for controls that derive from TWinControl; for the others the
        // cast gives null and the table's -1 goes unused.
        if (auto* W = dynamic_cast<TWinControl*>(C.Control)) {
            EXPECT_EQ(C.TabOrder, W->GetTabOrder()) << Name;
        }
    }

    ASSERT_EQ(3, Form->Pages->PageCount());
    EXPECT_EQ(Form->First, Form->Pages->GetPage(0));
    EXPECT_EQ(Form->Third, Form->Pages->GetPage(2));
    EXPECT_EQ(Form->Pages, Form->Second->GetPageControl());
    // The active page comes from the layout and is not simply the first one, so the tests that
    // need the controls on First must switch to it.
    EXPECT_EQ(Form->Second, Form->Pages->GetActivePage()) << "the layout's ActivePage";
    EXPECT_EQ("Second", GetStrProp(Form->Pages, "ActivePage"));
    EXPECT_EQ("Path", Form->Path->GetText());
    EXPECT_EQ("Asynchronous", Form->Async->GetCaption());
    EXPECT_FALSE(Form->Async->GetChecked());
    EXPECT_EQ(3, Form->Items->GetItems()->Count());
    EXPECT_EQ("One", Form->Items->GetItems()->Get(1));
    EXPECT_EQ(13, Form->Items->GetItemHeight());
    // No item is selected after loading, which the list box reports as -1.
    EXPECT_EQ(-1, Form->Items->GetItemIndex());
    EXPECT_EQ(taCenter, Form->Title->GetAlignment());
    EXPECT_FALSE(Form->Title->GetAutoSize());
    EXPECT_TRUE(Form->Note->GetWordWrap());
    EXPECT_EQ(alClient, Form->Memo->GetAlign());
    EXPECT_EQ("ssBoth", GetStrProp(Form->Memo, "ScrollBars"));
    EXPECT_FALSE(Form->Memo->GetWordWrap());
    EXPECT_EQ(0, Form->Memo->GetLines()->Count());

    EXPECT_EQ(Form->MainMenu, Form->GetMenu());
    EXPECT_EQ(Form->FileMenu, Form->MainMenu->GetItems()->GetItem(0));
    EXPECT_EQ(3, Form->FileMenu->Count());
    EXPECT_TRUE(Form->FileMenu->GetItem(1)->IsLine());
    EXPECT_EQ(Form->FileMenu, Form->ExitItem->GetParent());
    EXPECT_EQ(Form, Form->ExitItem->GetOwner()) << "a menu item is the form's, its parent is the item above";

    EXPECT_EQ(32, Form->GetIcon()->GetWidth()) << "Icon.Data made an icon";
    EXPECT_NE(nullptr, Form->GetIcon()->GetHandle());
    ASSERT_NE(nullptr, Form->Picture->GetPicture()->GetIcon()) << "Picture.Data made an icon";
    EXPECT_EQ(32, Form->Picture->GetPicture()->GetWidth());
    // Comparing the data and not the handles lets the form and the image each hold an icon of
    // their own.
    EXPECT_EQ(Form->GetIcon()->GetData(), Form->Picture->GetPicture()->GetIcon()->GetData())
        << "the same .ico bytes behind both";
}

TEST_F(LayoutTest, WindowsFollowTheLayout)
{
    TWatchdog Dog(10000);
    Form->Show();
    // Messages still waiting after Show are handled first, so the checks below see the windows in
    // their settled state.
    PumpPending();
    HWND Window = Form->GetHandle();
    ASSERT_TRUE(IsWindowVisible(Window));
    char Text[64];
    GetWindowTextA(Window, Text, sizeof(Text));
    EXPECT_STREQ("Layout test", Text);
    EXPECT_EQ(Form->MainMenu->GetHandle(), GetMenu(Window)) << "the form shows its menu bar";

    // The menu bar as Windows has it: two top items, the first a popup of three with
    // a separator in the middle.
    HMENU Bar = GetMenu(Window);
    ASSERT_EQ(2, GetMenuItemCount(Bar));
    HMENU File = GetSubMenu(Bar, 0);
    ASSERT_NE(nullptr, File);
    ASSERT_EQ(3, GetMenuItemCount(File));
    GetMenuStringA(File, 0, Text, sizeof(Text), MF_BYPOSITION);
    // Windows draws what follows the tab at the right edge of the item, which is how the shortcut
    // gets into the same string as the caption.
    EXPECT_STREQ("&Open...\tCtrl+O", Text);
    MENUITEMINFOA Info{};
    // GetMenuItemInfo fails unless cbSize is set, and it fills in just the fields that fMask asks
    // for.
    Info.cbSize = sizeof(Info);
    Info.fMask = MIIM_FTYPE;
    GetMenuItemInfoA(File, 1, TRUE, &Info);
    EXPECT_TRUE(Info.fType & MFT_SEPARATOR) << "Caption '-' is a separator";
    EXPECT_EQ(Form->ExitItem->GetCommand(), GetMenuItemID(File, 2));

    // Only the active page's controls are shown.
    EXPECT_TRUE(IsWindowVisible(Form->Memo->GetHandle()));
    // Path sits on the first page and Picture on the third, while the layout opens on the second,
    // where the memo is.
    EXPECT_FALSE(IsWindowVisible(Form->Path->GetHandle()));
    EXPECT_FALSE(IsWindowVisible(Form->Picture->GetHandle()));

    // The aligned memo fills its page, whatever size the tab control gives the page.
    RECT Page;
    // A client rectangle starts at 0,0, so its right and bottom are the page's inner width and
    // height.
    GetClientRect(Form->Second->GetHandle(), &Page);
    EXPECT_EQ(Page.right, Form->Memo->GetWidth());
    EXPECT_EQ(Page.bottom, Form->Memo->GetHeight());
    // The rectangle is the tab control's size from the layout, 449 by 369. With FALSE the message
    // turns a window rectangle into the display area left inside the tabs and borders, so the test
    // needs no fixed numbers that would depend on the theme or font.
    RECT Display{0, 0, 449, 369};
    SendMessageA(Form->Pages->GetHandle(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&Display));
    EXPECT_EQ(Display.right - Display.left, Form->Second->GetWidth()) << "a page fills the display area";

    // Each control is the system class it stands for, under the class library's name.
    GetClassNameA(Form->Go->GetHandle(), Text, sizeof(Text));
    EXPECT_STREQ("TButton", Text);
    // The button types are values and not single bits, so the style is masked before comparing.
    // BS_CHECKBOX, unlike BS_AUTOCHECKBOX, does not flip its own mark on a click: the class
    // library has to do it, and the two clicks on Async in the next test rely on that.
    EXPECT_EQ(BS_CHECKBOX, GetWindowLongA(Form->Async->GetHandle(), GWL_STYLE) & BS_TYPEMASK);
    const LONG MemoStyle = GetWindowLongA(Form->Memo->GetHandle(), GWL_STYLE);
    EXPECT_TRUE(MemoStyle & ES_MULTILINE);
    EXPECT_TRUE((MemoStyle & WS_HSCROLL) && (MemoStyle & WS_VSCROLL)) << "ScrollBars = ssBoth";
    EXPECT_TRUE(MemoStyle & ES_AUTOHSCROLL) << "WordWrap = False";
    // The static control's types are values too: SS_CENTER is 1, and testing that bit alone would
    // also accept other types.
    EXPECT_EQ(SS_CENTER, GetWindowLongA(Form->Title->GetHandle(), GWL_STYLE) & SS_TYPEMASK);
    EXPECT_EQ(13, SendMessageA(Form->Items->GetHandle(), LB_GETITEMHEIGHT, 0, 0));
    EXPECT_EQ(3, SendMessageA(Form->Items->GetHandle(), LB_GETCOUNT, 0, 0));
    // The window must report the very handle the form's icon holds, not a copy of it.
    EXPECT_EQ(reinterpret_cast<LPARAM>(Form->GetIcon()->GetHandle()),
              SendMessageA(Window, WM_GETICON, ICON_BIG, 0));
}

TEST_F(LayoutTest, MessagesReachTheHandlersOfTheLayout)
{
    TWatchdog Dog(10000);
    Form->Show();
    // The layout opens on Second, while the button, check box, list and edit driven below are on
    // First.
    Form->Pages->SetActivePage(Form->First);
    PumpPending();
    // Whatever showing the form and switching pages logged is dropped, so the lists below start
    // clean.
    Take();

    // A zero high word and a zero lParam mark the command as a menu pick. HelpMenu has no items
    // under it, so it is picked like a plain item although it stands in the bar.
    SendMessageA(Form->GetHandle(), WM_COMMAND, Form->OpenItem->GetCommand(), 0);
    SendMessageA(Form->GetHandle(), WM_COMMAND, Form->HelpMenu->GetCommand(), 0);
    EXPECT_EQ((Events{"OpenItemClick", "HelpMenuClick"}), Take()) << "menu picks";

    SendMessageA(Form->Go->GetHandle(), BM_CLICK, 0, 0);
    // Two clicks bring the box back to unchecked. The handler logs the state after each change,
    // hence true and then false.
    SendMessageA(Form->Async->GetHandle(), BM_CLICK, 0, 0);
    SendMessageA(Form->Async->GetHandle(), BM_CLICK, 0, 0);
    EXPECT_EQ((Events{"GoClick", "AsyncClick(true)", "AsyncClick(false)"}), Take()) << "button and check box";

    ClickListBoxItem(Form->Items->GetHandle(), 2);
    EXPECT_EQ((Events{"ItemsClick(2)"}), Take()) << "a click on an item selects it and notifies once";
    // VK_UP is 38 and the selection goes from item 2 to item 1. The key event comes first, as the
    // list box moves its selection in answer to the key.
    PressKey(Form->Items->GetHandle(), VK_UP);
    Events AfterUp = Take();
    EXPECT_EQ((Events{"ItemsKeyDown(38)", "ItemsClick(1)"}), AfterUp) << "the up arrow moves the selection";
    // VK_BACK is 8. It leaves the selection alone, so no click event may follow the key event.
    PressKey(Form->Items->GetHandle(), VK_BACK, kCtrl);
    EXPECT_EQ((Events{"ItemsKeyDown(8,ctrl)"}), Take());

    Form->Path->SetFocus();
    // Position 4 is the end of "Path", so the typed characters are appended. All three reach the
    // handler, but it zeroes the 1, which leaves "Path" + "/" + "a".
    Form->Path->SetSelStart(4);
    TypeChars(Form->Path->GetHandle(), "/a1");
    EXPECT_EQ((Events{"PathKeyPress(/)", "PathKeyPress(a)", "PathKeyPress(1)"}), Take());
    EXPECT_EQ("Path/a", Form->Path->GetText()) << "the handler swallowed the digit";

    // Tab 2 is the third page, counting from 0. The event names the new page, so the switch is
    // complete by the time the handler runs.
    ClickTab(Form->Pages->GetHandle(), 2);
    EXPECT_EQ((Events{"PagesChange(Third)"}), Take()) << "a click on a tab";
    EXPECT_EQ(Form->Third, Form->Pages->GetActivePage());
    EXPECT_TRUE(IsWindowVisible(Form->Picture->GetHandle()));
    EXPECT_FALSE(IsWindowVisible(Form->Items->GetHandle()));
}

TEST_F(LayoutTest, CtrlZInTheMemoHandlerEmptiesItWithNothingToUndo)
{
    TWatchdog Dog(10000);
    Form->Show();
    Form->Memo->GetLines()->Add("first");
    Form->Memo->GetLines()->Add("second");
    Form->Memo->SetFocus();
    // The typed letter gives the edit control something to undo. Without it the check after Ctrl+Z
    // would pass even if Clear left the undo buffer as it was.
    TypeChars(Form->Memo->GetHandle(), "x");
    ASSERT_TRUE(Form->Memo->CanUndo()) << "typing leaves something to undo";
    // The layout's handler clears the memo on this key. The edit control has its own Ctrl+Z, an
    // undo, so the text would come back here if the clearing could be undone.
    PressKey(Form->Memo->GetHandle(), 'Z', kCtrl);
    EXPECT_EQ("", Form->Memo->GetText());
    EXPECT_FALSE(Form->Memo->CanUndo()) << "Clear leaves nothing to undo";
    PressKey(Form->Memo->GetHandle(), 'Z');
    EXPECT_EQ("z", Form->Memo->GetText()) << "Z without Ctrl types a letter";
}

TEST_F(LayoutTest, SecondFormOfTheClassGetsTheNextFreeName)
{
    // The fixture's form already holds the plain name, so these two get the suffixes 1 and 2.
    auto* Second = new TLayoutTestForm(Application);
    auto* Third = new TLayoutTestForm(Application);
    EXPECT_EQ("LayoutTestForm_1", Second->GetName());
    EXPECT_EQ("LayoutTestForm_2", Third->GetName());
    delete Second;
    // With 2 still in use by Third, the new form takes the gap at 1 and does not go on to 3.
    auto* Again = new TLayoutTestForm(Application);
    EXPECT_EQ("LayoutTestForm_1", Again->GetName()) << "a freed name is free again";
    delete Again;
    delete Third;
}

// Closing the form frees it from the message loop once the handler has returned.
class LayoutCloseTest : public VclTest {};

TEST_F(LayoutCloseTest, ClosedFormWithCaFreeIsFreedWithEveryComponent)
{
    TWatchdog Dog(10000);
    // The count is taken before the first form exists, so after each case it must be back at the
    // same number, menus and nested controls included.
    const int Before = TComponent::LiveCount();
    // The lambdas capture nothing, which is what lets them convert to plain function pointers.
    struct {
        const char* How;
        void (*Close)(TLayoutTestForm*);
    } const Cases[] = {
        {"WM_CLOSE", [](TLayoutTestForm* F) { SendMessageA(F->GetHandle(), WM_CLOSE, 0, 0); }},
        {"File|Exit", [](TLayoutTestForm* F) { SendMessageA(F->GetHandle(), WM_COMMAND, F->ExitItem->GetCommand(), 0); }},
        {"Close()", [](TLayoutTestForm* F) { F->Close(); }},
    };
    for (const auto& C : Cases) {
        bool Destroyed = false;
        // The pointer is set before the form is made, and the form's destructor writes through it.
        // That is how the test learns of the end of an object it may no longer touch.
        TLayoutTestForm::Destroyed = &Destroyed;
        auto* Form = new TLayoutTestForm(Application);
        Form->Show();
        PumpPending();
        // Both handles are read while the form is alive, as neither the form nor its memo can be
        // asked for them after the close.
        HWND Window = Form->GetHandle();
        HWND Memo = Form->Memo->GetHandle();
        C.Close(Form);
        // Closing may only schedule the freeing: with File|Exit the form's own handler is still on
        // the stack when Close runs. The object goes later, while messages are pumped.
        EXPECT_FALSE(Destroyed) << C.How << ": the form must outlive the handler that closed it";
        EXPECT_TRUE(PumpUntil([&] { return Destroyed; })) << C.How << ": caFree never freed the form";
        EXPECT_FALSE(IsWindow(Window)) << C.How;
        EXPECT_FALSE(IsWindow(Memo)) << C.How;
        EXPECT_EQ(Before, TComponent::LiveCount()) << C.How << ": components left behind";
        // The flag is a local of this pass, so a form destroyed later would otherwise write to a
        // dead variable.
        TLayoutTestForm::Destroyed = nullptr;
    }
}

TEST_F(LayoutCloseTest, CloseActionsOtherThanFree)
{
    TWatchdog Dog(10000);
    auto* Form = new TLayoutTestForm(Application);
    Form->Show();
    // FormClose copies this field into its Action argument, so the test picks the outcome without
    // a handler of its own.
    Form->CloseAction = caNone;
    SendMessageA(Form->GetHandle(), WM_CLOSE, 0, 0);
    PumpPending();
    EXPECT_TRUE(IsWindowVisible(Form->GetHandle())) << "caNone keeps the form open";
    Form->CloseAction = caHide;
    SendMessageA(Form->GetHandle(), WM_CLOSE, 0, 0);
    PumpPending();
    EXPECT_FALSE(IsWindowVisible(Form->GetHandle())) << "caHide hides it";
    EXPECT_FALSE(Form->GetVisible());
    // Both closes asked the handler, and nothing else was logged. Neither action frees the form,
    // so the test deletes it itself.
    EXPECT_EQ((Events{"FormClose", "FormClose"}), Form->Events);
    delete Form;
}
