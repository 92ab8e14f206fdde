// The control commands against real controls of a test form owned by Application:
// what qualifies (the named classes and their descendants), what does not (other
// kinds, nothing), the conversion error before any action, and what really reaches
// the controls' windows.
#include "Quorvel_nav.h"

#include "ComCtrls.h"
#include "Forms.h"
#include "Menus.h"
#include "StdCtrls.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// Descendants of the named classes, with their own class names in the paths.
class TOverridingMenuItem : public TMenuItem {
    DECLARE_CLASS(TOverridingMenuItem)
public:
    using TMenuItem::TMenuItem;
    void Click() override
    {
        ++Overrides;
        TMenuItem::Click();
    }
    int Overrides = 0;
};
class TOverridingButton : public TButton {
    DECLARE_CLASS(TOverridingButton)
public:
    using TButton::TButton;
    // Derived1 has an OnClick as well. One click must move both Overrides and DerivedClicks, which
    // tells an override that ran and passed the click on from an OnClick that was called directly.
    void Click() override
    {
        ++Overrides;
        TButton::Click();
    }
    int Overrides = 0;
};
class TMaskedEdit : public TEdit {
    DECLARE_CLASS(TMaskedEdit)
public:
    using TEdit::TEdit;
};
class TBoxOfOurOwn : public TCheckBox {
    DECLARE_CLASS(TBoxOfOurOwn)
public:
    using TCheckBox::TCheckBox;
};
// Has a checked state but is no TCheckBox: does not qualify.
class TToggle : public TWinControl {
    DECLARE_CLASS(TToggle)
public:
    using TWinControl::TWinControl;
    // Constant, so a false from GetCheckBox for this control cannot be its state read back; it has
    // to come from the control not qualifying.
    bool GetChecked() const { return true; }
};
IMPLEMENT_CLASS(TOverridingMenuItem, TMenuItem)
IMPLEMENT_CLASS(TOverridingButton, TButton)
IMPLEMENT_CLASS(TMaskedEdit, TEdit)
IMPLEMENT_CLASS(TBoxOfOurOwn, TCheckBox)
IMPLEMENT_CLASS(TToggle, TWinControl)

const AnsiString kForm = "Application->NavTestForm[TForm]";
const AnsiString kDialog = "Application->NavTestDialog[TForm]";

// Puts the form's path in front of a label: P("Open1[TMenuItem]") is
// "Application->NavTestForm[TForm]->Open1[TMenuItem]". The label is passed on unchanged, so a
// malformed ending reaches the command exactly as a row wrote it.
AnsiString P(const AnsiString& Label)
{
    return kForm + "->" + Label;
}

// Asks the window for its text instead of the control, so that a change which reached just one of
// the two is noticed. The buffer takes 255 characters and the terminating zero; longer text would
// be cut.
std::string WindowText(TControl* C)
{
    char Text[256] = {};
    GetWindowTextA(C->GetHandle(), Text, sizeof(Text));
    return Text;
}

// NavTestForm[TForm], shown, every control with its window:
//   MainMenu1: File1 > Open1, Special1[TOverridingMenuItem], Throws1, Modal1
//   Button1, Derived1[TOverridingButton], Throwing1 (raises from OnClick)
//   Edit1, Masked1[TMaskedEdit], Memo1[TMemo]
//   Check1, OwnBox1[TBoxOfOurOwn], Stubborn1 (OnClick puts the old state back), Toggle1[TToggle]
//   Pages1: Sheet1, Sheet2     Pages2: Other1
// NavTestDialog[TForm] (hidden): OK1 with ModalResult mrOk
class CommandsTest : public ::testing::Test {
protected:
    TWatchdog Dog{10000, "the command test's message loop"};

    // Form is the owner of the menu items, controls and sheets made by the helpers, whatever their
    // parent is. The tests' paths rely on that: Open1 is named directly below the form although it
    // sits in File1, and Sheet1 although it sits on Pages1.
    void SetUp() override
    {
        ASSERT_NE(nullptr, Application);
        Form = new TForm(Application);
        Form->SetName("NavTestForm");
        Form->SetBounds(50, 50, 500, 400);

        Menu = new TMainMenu(Form);
        Menu->SetName("MainMenu1");
        TMenuItem* File = Item<TMenuItem>("File1", "&File", Menu->GetItems());
        Open = Item<TMenuItem>("Open1", "&Open", File);
        Special = Item<TOverridingMenuItem>("Special1", "&Special", File);
        TMenuItem* Throws = Item<TMenuItem>("Throws1", "&Throws", File);
        Throws->OnClick = [](TObject*) { throw Exception("menu item failure"); };
        Modal = Item<TMenuItem>("Modal1", "&Dialog...", File);
        Form->SetMenu(Menu);
        Open->OnClick = [this](TObject*) { ++OpenClicks; };

        Button = Control<TButton>("Button1", 10, 10);
        Button->SetCaption("Button");
        Button->OnClick = [this](TObject*) { ++ButtonClicks; };
        Derived = Control<TOverridingButton>("Derived1", 10, 40);
        Derived->OnClick = [this](TObject*) { ++DerivedClicks; };
        TButton* Throwing = Control<TButton>("Throwing1", 10, 70);
        Throwing->OnClick = [](TObject*) { throw Exception("button failure"); };

        Edit = Control<TEdit>("Edit1", 120, 10);
        Edit->SetText("edit text");
        Masked = Control<TMaskedEdit>("Masked1", 120, 40);
        Masked->SetText("masked text");
        Memo = Control<TMemo>("Memo1", 120, 70);
        Memo->SetText("memo text");

        Check = Control<TCheckBox>("Check1", 250, 10);
        Check->OnClick = [this](TObject*) { ++CheckClicks; };
        OwnBox = Control<TBoxOfOurOwn>("OwnBox1", 250, 40);
        OwnBox->OnClick = [this](TObject*) { ++OwnBoxClicks; };
        Stubborn = Control<TCheckBox>("Stubborn1", 250, 70);
        // Runs within the click and undoes it whenever the new state differs from StubbornState.
        // The comparison also ends the recursion if SetChecked runs OnClick again: by then the
        // state matches.
        Stubborn->OnClick = [this](TObject*) {
            ++StubbornClicks;
            if (Stubborn->GetChecked() != StubbornState)
                Stubborn->SetChecked(StubbornState);
        };
        Toggle = Control<TToggle>("Toggle1", 250, 100);

        Pages = Control<TPageControl>("Pages1", 10, 150);
        Pages->SetBounds(10, 150, 200, 150);
        Sheet1 = Sheet("Sheet1", Pages);
        Sheet2 = Sheet("Sheet2", Pages);
        Pages->SetActivePage(Sheet1);
        Pages2 = Control<TPageControl>("Pages2", 250, 150);
        Pages2->SetBounds(250, 150, 200, 150);
        Other = Sheet("Other1", Pages2);
        Pages2->SetActivePage(Other);

        Dialog = new TForm(Application);
        Dialog->SetName("NavTestDialog");
        Dialog->SetBounds(100, 100, 200, 120);
        TButton* Ok = new TButton(Dialog);
        Ok->SetName("OK1");
        Ok->SetParent(Dialog);
        Ok->SetModalResult(mrOk);
        // ShowModal does not return until the dialog closes, so neither does a click on Modal1.
        // DialogResult keeps mrNone until then, which tells a dialog that was never closed from
        // one closed by OK1.
        Modal->OnClick = [this](TObject*) { DialogResult = Dialog->ShowModal(); };

        Form->Show();
        PumpPending();
    }
    // Deleting the two forms is enough, because an owner deletes the components created with it.
    // This also runs after a SetUp that stopped at its ASSERT; both pointers are then still null,
    // and deleting null does nothing.
    void TearDown() override
    {
        delete Dialog;
        delete Form;
        PumpPending();
    }

    template <class T>
    T* Item(const char* Name, const char* Caption, TMenuItem* Parent)
    {
        T* I = new T(Form);
        I->SetName(Name);
        I->SetCaption(Caption);
        Parent->Add(I);
        return I;
    }
    template <class T>
    T* Control(const char* Name, int X, int Y)
    {
        T* C = new T(Form);
        C->SetName(Name);
        C->SetParent(Form);
        C->SetBounds(X, Y, 100, 24);
        return C;
    }
    // Form owns the sheet; the parameter Owner is the page control it is placed on. Sheets are
    // added in call order, so Sheet1 comes before Sheet2 on Pages1.
    TTabSheet* Sheet(const char* Name, TPageControl* Owner)
    {
        TTabSheet* S = new TTabSheet(Form);
        S->SetName(Name);
        S->SetPageControl(Owner);
        S->SetCaption(Name);
        return S;
    }

    TForm* Form = nullptr;
    TForm* Dialog = nullptr;
    TMainMenu* Menu = nullptr;
    TMenuItem* Open = nullptr;
    TOverridingMenuItem* Special = nullptr;
    TMenuItem* Modal = nullptr;
    TButton* Button = nullptr;
    TOverridingButton* Derived = nullptr;
    TEdit* Edit = nullptr;
    TMaskedEdit* Masked = nullptr;
    TMemo* Memo = nullptr;
    TCheckBox* Check = nullptr;
    TBoxOfOurOwn* OwnBox = nullptr;
    TCheckBox* Stubborn = nullptr;
    TToggle* Toggle = nullptr;
    TPageControl* Pages = nullptr;
    TPageControl* Pages2 = nullptr;
    TTabSheet* Sheet1 = nullptr;
    TTabSheet* Sheet2 = nullptr;
    TTabSheet* Other = nullptr;

    int OpenClicks = 0, ButtonClicks = 0, DerivedClicks = 0;
    int CheckClicks = 0, OwnBoxClicks = 0, StubbornClicks = 0;
    bool StubbornState = false;
    TModalResult DialogResult = mrNone;

    int BoxHandlerRuns() const { return CheckClicks + OwnBoxClicks + StubbornClicks; }
    // Every click counter, so a row can say which one moved.
    std::vector<int> Clicks() const
    {
        // The order is the one the rows' Clicks lists use; change both together. Special1
        // contributes its override count only, Derived1 both its override and its OnClick.
        return {OpenClicks, Special->Overrides, ButtonClicks, Derived->Overrides, DerivedClicks};
    }
};

TEST_F(CommandsTest, ClicksRunTheOwnClickOfQualifyingObjectsOnly)
{
    struct Row {
        const char* What;
        bool (*Command)(const AnsiString&);
        AnsiString Path;
        bool Answer;
        // Open, Special override, Button, Derived override, Derived OnClick
        std::vector<int> Clicks;
    };
    const Row Rows[] = {
        {"menu item", ClickMenuItem, P("Open1[TMenuItem]"), true, {1, 0, 0, 0, 0}},
        {"menu item of a derived class runs its override", ClickMenuItem,
         P("Special1[TOverridingMenuItem]"), true, {0, 1, 0, 0, 0}},
        {"a button is no menu item", ClickMenuItem, P("Button1[TButton]"), false, {0, 0, 0, 0, 0}},
        {"no menu item of that name", ClickMenuItem, P("Open2[TMenuItem]"), false, {0, 0, 0, 0, 0}},
        {"the root is no menu item", ClickMenuItem, "", false, {0, 0, 0, 0, 0}},
        {"button", ClickButton, P("Button1[TButton]"), true, {0, 0, 1, 0, 0}},
        {"button of a derived class runs its override", ClickButton,
         P("Derived1[TOverridingButton]"), true, {0, 0, 0, 1, 1}},
        {"a menu item is no button", ClickButton, P("Open1[TMenuItem]"), false, {0, 0, 0, 0, 0}},
        {"a check box is no button", ClickButton, P("Check1[TCheckBox]"), false, {0, 0, 0, 0, 0}},
        {"no button of that name", ClickButton, P("Button1[TButton]2"), false, {0, 0, 0, 0, 0}},
    };
    for (const Row& R : Rows) {
        // The counters are not reset between rows, so a row is judged by the difference. Before
        // the Derived1 row they stand at {1, 1, 1, 0, 0} and afterwards at {1, 1, 1, 1, 1};
        // subtracting leaves {0, 0, 0, 1, 1}, the row's expectation.
        const std::vector<int> Before = Clicks();
        EXPECT_EQ(R.Answer, R.Command(R.Path)) << R.What;
        std::vector<int> Moved = Clicks();
        for (size_t I = 0; I < Moved.size(); ++I)
            Moved[I] -= Before[I];
        EXPECT_EQ(R.Clicks, Moved) << R.What << ": which clicks ran";
    }
    EXPECT_EQ(0, CheckClicks) << "the check box was not clicked";
}

TEST_F(CommandsTest, ExceptionsOfTheClickedObjectsGoOnToTheCaller)
{
    // Catches by hand instead of with EXPECT_THROW because the message matters too: it shows that
    // the exception is the handler's own and not one the command raised about the path.
    // ADD_FAILURE is reached only if the command returns.
    try {
        ClickButton(P("Throwing1[TButton]"));
        ADD_FAILURE() << "ClickButton returned";
    } catch (const Exception& E) {
        EXPECT_EQ("button failure", E.Message());
    }
    try {
        ClickMenuItem(P("Throws1[TMenuItem]"));
        ADD_FAILURE() << "ClickMenuItem returned";
    } catch (const Exception& E) {
        EXPECT_EQ("menu item failure", E.Message());
    }
}

TEST_F(CommandsTest, EditTextOfTEditsAndTheirDescendantsOnly)
{
    struct Row {
        const char* What;
        AnsiString Path;
        TControl* Control;
        bool Qualifies;
    };
    const Row Rows[] = {
        {"edit", P("Edit1[TEdit]"), Edit, true},
        {"edit of a derived class", P("Masked1[TMaskedEdit]"), Masked, true},
        {"a memo is an edit control but no TEdit", P("Memo1[TMemo]"), Memo, false},
        {"a button has text but is no edit", P("Button1[TButton]"), Button, false},
        {"nothing", P("Edit9[TEdit]"), nullptr, false},
    };
    for (const Row& R : Rows) {
        // Taken before the write. Memo1 and Button1 have non-empty text here, so an empty answer
        // from GetEditText shows a refusal and not an empty control.
        const AnsiString Old = R.Control ? R.Control->GetText() : AnsiString();
        EXPECT_EQ(R.Qualifies ? Old : AnsiString(), GetEditText(R.Path)) << R.What;
        EXPECT_EQ(R.Qualifies, SetEditText(R.Path, "new text")) << R.What;
        if (!R.Control)
            continue;
        const AnsiString Now = R.Qualifies ? "new text" : Old;
        EXPECT_EQ(Now, R.Control->GetText()) << R.What;
        EXPECT_EQ(Now, WindowText(R.Control)) << R.What << ": the window's own text";
        if (R.Qualifies) {
            EXPECT_EQ("new text", GetEditText(R.Path)) << R.What << ": read back";
        }
    }
}

TEST_F(CommandsTest, GetCheckBoxReadsTCheckBoxesOnly)
{
    // Both boxes start checked, so true must be read from the control; Check1 is then unchecked,
    // and the same path has to give false. A refusal gives false as well, so the answer alone
    // cannot tell an unchecked box from no box.
    Check->SetChecked(true);
    OwnBox->SetChecked(true);
    EXPECT_TRUE(GetCheckBox(P("Check1[TCheckBox]")));
    EXPECT_TRUE(GetCheckBox(P("OwnBox1[TBoxOfOurOwn]"))) << "check box of a derived class";
    Check->SetChecked(false);
    EXPECT_FALSE(GetCheckBox(P("Check1[TCheckBox]")));
    EXPECT_FALSE(GetCheckBox(P("Toggle1[TToggle]"))) << "checked, but no TCheckBox";
    EXPECT_FALSE(GetCheckBox(P("Check2[TCheckBox]"))) << "nothing";
}

// Covers three outcomes: the state is already right and nothing is sent, one click changes it, or
// the handler undoes the click. For rows with a box, Answer is true exactly when Final equals
// Wanted; paths without a check box give false.
TEST_F(CommandsTest, SetCheckBoxClicksOnlyWhenTheStateMustChange)
{
    struct Row {
        const char* What;
        AnsiString Path;
        TCheckBox* Box; // null: not a check box
        bool Initial;
        bool Wanted;
        bool Answer;
        bool Final;
        int Clicks; // 1: one click reaches the box; 0: no message at all
    };
    const Row Rows[] = {
        {"already unchecked", P("Check1[TCheckBox]"), Check, false, false, true, false, 0},
        {"already checked", P("Check1[TCheckBox]"), Check, true, true, true, true, 0},
        {"check", P("Check1[TCheckBox]"), Check, false, true, true, true, 1},
        {"uncheck", P("Check1[TCheckBox]"), Check, true, false, true, false, 1},
        {"check box of a derived class", P("OwnBox1[TBoxOfOurOwn]"), OwnBox, false, true, true, true, 1},
        {"handler puts the old state back", P("Stubborn1[TCheckBox]"), Stubborn, false, true, false,
         false, 1},
        {"handler puts the old state back (uncheck)", P("Stubborn1[TCheckBox]"), Stubborn, true, false,
         false, true, 1},
        {"no TCheckBox", P("Toggle1[TToggle]"), nullptr, false, true, false, false, 0},
        {"nothing", P("Check7[TCheckBox]"), nullptr, false, true, false, false, 0},
    };
    // A click reaches the box as a user's would: the button's own handling of the
    // message, then BN_CLICKED to its parent (reflected to the box's Click).
    const TMsgExpect kClick[] = {{BM_CLICK, Sent},
                                 {WM_COMMAND, Sent | Parent | HiWParam, MAKEWPARAM(0, BN_CLICKED)},
                                 {}};
    for (const Row& R : Rows) {
        // Rows without a box watch Toggle1 instead, the control that the first of them names.
        HWND Window = R.Box ? R.Box->GetHandle() : Toggle->GetHandle();
        if (R.Box) {
            // StubbornState goes first so that Stubborn1's handler agrees with the initial state
            // instead of undoing it.
            StubbornState = R.Initial;
            R.Box->SetChecked(R.Initial);
        }
        // The preparation above can itself send messages and run handlers. The handler count is
        // taken and the log opened only after it has settled, so that what they show belongs to
        // SetCheckBox alone.
        PumpPending();
        const int HandlerRunsBefore = BoxHandlerRuns();
        TMessageLog Log;
        Log.Watch(Window);
        // The form is the boxes' parent and receives their WM_COMMAND, so it has to be watched
        // too. The Parent mark is what kClick's second entry asks for.
        Log.Watch(Form->GetHandle(), Parent);

        EXPECT_EQ(R.Answer, SetCheckBox(R.Path, R.Wanted)) << R.What;

        MSG Waiting;
        // Looks only at messages for this window and leaves them queued. A click that was posted
        // instead of sent would still be waiting here, and SetCheckBox would have answered before
        // it took effect.
        EXPECT_FALSE(PeekMessageA(&Waiting, Window, 0, 0, PM_NOREMOVE)) << R.What << ": nothing posted";
        if (R.Clicks == 0) {
            const auto ToBox = std::count_if(Log.Records().begin(), Log.Records().end(),
                                             [&](const TMsgRecord& M) { return M.Window == Window; });
            EXPECT_EQ(0, ToBox) << R.What << ": no message at all reached the box";
            EXPECT_EQ(0, Log.Count(WM_COMMAND)) << R.What;
            EXPECT_EQ(HandlerRunsBefore, BoxHandlerRuns()) << R.What << ": no handler ran";
        } else {
            EXPECT_SEQUENCE(Log, kClick, R.What);
            // Greater, not greater by one: Stubborn1's handler may run a second time for its own
            // SetChecked.
            EXPECT_LT(HandlerRunsBefore, BoxHandlerRuns()) << R.What << ": the box's handler ran";
        }
        if (R.Box) {
            // Compares the control's idea of its state with the window's. This comes after the log
            // was checked, because BM_GETCHECK is itself a message to a watched window.
            EXPECT_EQ(R.Final, R.Box->GetChecked()) << R.What;
            EXPECT_EQ(R.Final ? BST_CHECKED : BST_UNCHECKED, SendMessageA(Window, BM_GETCHECK, 0, 0))
                << R.What << ": the window's own state";
        }
    }
}

// The clicked box's own handler hands its name to another box, so that the path
// names that other box afterwards: the answer is still about the box clicked.
TEST_F(CommandsTest, SetCheckBoxAnswersAboutTheBoxItClicked)
{
    struct Row {
        const char* What;
        bool PutsStateBack; // the clicked box's handler undoes the click
        bool OtherChecked;  // the state of the box the path names after the click
        bool Answer;
    };
    const Row Rows[] = {
        {"clicked box checked, the one now at the path not", false, false, true},
        {"clicked box put its state back, the one now at the path checked", true, true, false},
    };
    for (const Row& R : Rows) {
        auto* Clicked = Control<TCheckBox>("Moving1", 380, 10);
        auto* Other = Control<TCheckBox>("Waiting1", 380, 40);
        Other->SetChecked(R.OtherChecked);
        bool Handed = false;
        Clicked->OnClick = [&, Clicked, Other](TObject*) {
            if (Handed)
                return;
            // Set before SetChecked below, which may run this handler again; the second run then
            // returns at once.
            Handed = true;
            // The old holder gives up the name first, so that Moving1 never names two boxes at
            // once.
            Clicked->SetName("Moved1");
            Other->SetName("Moving1");
            if (R.PutsStateBack)
                Clicked->SetChecked(false);
        };
        PumpPending();
        // A second look at the path after the click would find Other. In the first row that box is
        // unchecked, so the answer would be false instead of true; in the second it is checked, so
        // it would be true although the clicked box has gone back to unchecked.
        EXPECT_EQ(R.Answer, SetCheckBox(P("Moving1[TCheckBox]"), true)) << R.What;
        EXPECT_TRUE(Handed) << R.What << ": the box's handler ran";
        EXPECT_EQ(!R.PutsStateBack, Clicked->GetChecked()) << R.What;
        delete Clicked;
        delete Other;
    }
}

// The rows run in order on the same page controls, and each starts from the page the one before it
// left: the first moves Pages1 to Sheet2, the second back to Sheet1, and no later row may move it.
// The answer says that both paths named the right kinds of control, not that the page changed:
// with Other1 it is true and Sheet1 stays.
TEST_F(CommandsTest, SetActivePageNeedsBothKindsAndLeavesTheRestToThePageControl)
{
    struct Row {
        const char* What;
        AnsiString PagePath;
        AnsiString SheetPath;
        bool Answer;
        TTabSheet* Active; // Pages1's active page afterwards
    };
    const Row Rows[] = {
        {"sheet of the page control", P("Pages1[TPageControl]"), P("Sheet2[TTabSheet]"), true, Sheet2},
        {"back to the first sheet", P("Pages1[TPageControl]"), P("Sheet1[TTabSheet]"), true, Sheet1},
        {"sheet of another page control: true, the page control ignores it",
         P("Pages1[TPageControl]"), P("Other1[TTabSheet]"), true, Sheet1},
        {"sheet path names nothing", P("Pages1[TPageControl]"), P("Sheet3[TTabSheet]"), false, Sheet1},
        {"page control path names nothing", P("Pages3[TPageControl]"), P("Sheet2[TTabSheet]"), false,
         Sheet1},
        {"sheet path names a button", P("Pages1[TPageControl]"), P("Button1[TButton]"), false, Sheet1},
        {"page control path names a sheet", P("Sheet1[TTabSheet]"), P("Sheet2[TTabSheet]"), false,
         Sheet1},
    };
    for (const Row& R : Rows) {
        EXPECT_EQ(R.Answer, SetActivePage(R.PagePath, R.SheetPath)) << R.What;
        EXPECT_EQ(R.Active, Pages->GetActivePage()) << R.What;
        EXPECT_EQ(R.Active->GetPageIndex(), Pages->GetTabIndex()) << R.What << ": the tab shown";
        EXPECT_EQ(Other, Pages2->GetActivePage()) << R.What << ": the other page control untouched";
    }
    EXPECT_TRUE(IsWindowVisible(Sheet1->GetHandle()));
    EXPECT_FALSE(IsWindowVisible(Sheet2->GetHandle())) << "only the active page's window shows";
}

TEST_F(CommandsTest, MalformedOccurrenceRaisesTheConversionErrorBeforeAnyAction)
{
    // Known states that a call would disturb if it went ahead: Check1 is unchecked while
    // SetCheckBox asks for true, and Sheet1 is active while SetActivePage asks for Sheet2.
    Check->SetChecked(false);
    Pages->SetActivePage(Sheet1);
    const std::vector<int> ClicksBefore = Clicks();
    struct Row {
        const char* What;
        std::function<void()> Call;
    };
    // The text after the closing bracket is read as an occurrence number. "Button1[TButton]2" in
    // the click test is well formed and merely finds nothing, so it answers false; "x", "1.5", "-"
    // and a single trailing space do not convert and raise EConvertError. The owner segment is
    // checked as well as the last one.
    const Row Rows[] = {
        {"ClickMenuItem", [] { ClickMenuItem(P("Open1[TMenuItem]x")); }},
        {"ClickButton", [] { ClickButton(P("Button1[TButton]1.5")); }},
        {"ClickButton, malformed owner segment", [] { ClickButton(kForm + "z->Button1[TButton]"); }},
        {"GetEditText", [] { GetEditText(P("Edit1[TEdit] ")); }},
        {"SetEditText", [] { SetEditText(P("Edit1[TEdit]two"), "changed"); }},
        {"GetCheckBox", [] { GetCheckBox(P("Check1[TCheckBox]-")); }},
        {"SetCheckBox", [] { SetCheckBox(P("Check1[TCheckBox]one"), true); }},
        {"SetActivePage, malformed sheet path", [] {
             SetActivePage(P("Pages1[TPageControl]"), P("Sheet2[TTabSheet]x"));
         }},
        {"SetActivePage, malformed page control path", [] {
             SetActivePage(P("Pages1[TPageControl]x"), P("Sheet2[TTabSheet]"));
         }},
        {"SetActivePage, page control names nothing, malformed sheet path", [] {
             // Pages9 does not exist, which by itself would just answer false. The exception shows
             // that the sheet path is converted all the same.
             SetActivePage(P("Pages9[TPageControl]"), P("Sheet2[TTabSheet]x"));
         }},
    };
    TMessageLog BoxMessages;
    BoxMessages.Watch(Check->GetHandle());
    for (const Row& R : Rows)
        EXPECT_THROW(R.Call(), EConvertError) << R.What;
    EXPECT_EQ(ClicksBefore, Clicks()) << "nothing was clicked";
    EXPECT_EQ("edit text", Edit->GetText()) << "the edit is unchanged";
    EXPECT_TRUE(BoxMessages.Records().empty()) << "no message reached the check box";
    EXPECT_FALSE(Check->GetChecked());
    EXPECT_EQ(Sheet1, Pages->GetActivePage()) << "the page is unchanged";
}

// The script window's road in Asynchronous mode: a click that opens a modal dialog
// returns only when the dialog closes, and the deferred call posted before it runs
// from the dialog's own loop, where it can act on the dialog by path.
class TDialogCloser : public TObject {
public:
    void Run(void*)
    {
        Dialog = ControlAt<TForm>(kDialog);
        WasModal = Dialog && Dialog->IsModal();
        // OK1 carries mrOk, so this click ends the modal loop in which the call itself is running.
        Clicked = ClickButton(kDialog + "->OK1[TButton]");
    }
    TForm* Dialog = nullptr;
    bool WasModal = false;
    bool Clicked = false;
};

TEST_F(CommandsTest, ClickThatOpensAModalDialogReturnsWhenTheDeferredCallClosesIt)
{
    TDialogCloser Closer;
    // Posted before the click, because ClickMenuItem does not come back until the dialog is
    // closed. Nothing pumps messages between the two, so the first loop that can deliver the call
    // is the dialog's. The call holds Closer's address, so Closer has to outlive it.
    ASSERT_TRUE(PostDeferredCall(MakeDeferredMethod(&Closer, &TDialogCloser::Run)));
    TWatchdog Watchdog(5000, "the deferred call closing the modal dialog");

    EXPECT_TRUE(ClickMenuItem(P("Modal1[TMenuItem]")));

    EXPECT_EQ(Dialog, Closer.Dialog) << "the call found the dialog by its path";
    EXPECT_TRUE(Closer.WasModal) << "the call ran inside the dialog's modal loop";
    EXPECT_TRUE(Closer.Clicked);
    EXPECT_EQ(mrOk, DialogResult) << "OK1 ended the dialog";
    EXPECT_EQ(nullptr, DeferredWindow);
    EXPECT_FALSE(Watchdog.Fired());
}

} // namespace
