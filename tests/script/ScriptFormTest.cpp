// The script window over a small IDE-like tree, driven the way a person drives it:
// real button clicks (BM_CLICK), list-box clicks, keys, real message boxes answered
// by a helper, and the real registry of the test prefix.
#include "F_script.h"

#include "Quorvel_nav.h"

#include "Clipbrd.h"
#include "FormStream.h"
#include "Menus.h"

#include "tests/support/FakeIde.h"
#include "tests/support/Make.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace firstrun;

// ---- The tree the window browses ----

class TDerivedButton : public TButton {
    DECLARE_CLASS(TDerivedButton)
public:
    using TButton::TButton;
};

// A component whose second published property cannot be read.
class TFragile : public TComponent {
    // Fine, Broken and NeverRead are registered in this order further down, and the property test
    // depends on it. Fine gives a line, Broken ends the list, and NeverRead must leave no line.
    DECLARE_CLASS(TFragile)
public:
    using TComponent::TComponent;
    AnsiString GetFine() const { return "fine"; }
    // The message has no final period, while the test expects "cannot read Broken." in the box, so
    // the period is added on the way to the screen.
    AnsiString GetBroken() const { throw Exception("cannot read Broken"); }
    AnsiString GetNeverRead() const { return "never"; }
};

// A class with more published properties than the window's buffer has slots.
class TCrowded : public TComponent {
    DECLARE_CLASS(TCrowded)
public:
    using TComponent::TComponent;
    // All 1200 generated properties share this getter, so each line of the list differs only in
    // its name, as in "P997 = 7".
    int GetSame() const { return 7; }
};

IMPLEMENT_CLASS(TDerivedButton, TButton)
IMPLEMENT_CLASS(TFragile, TComponent)
PUBLISHED_PROPERTY(TFragile, "Fine", tkLString, &TFragile::GetFine, nullptr);
PUBLISHED_PROPERTY(TFragile, "Broken", tkLString, &TFragile::GetBroken, nullptr);
PUBLISHED_PROPERTY(TFragile, "NeverRead", tkLString, &TFragile::GetNeverRead, nullptr);
IMPLEMENT_CLASS(TCrowded, TComponent)
struct TCrowdedProps {
    // Runs during static initialisation. CrowdedProps is defined after IMPLEMENT_CLASS(TCrowded)
    // in the same source file, so it is constructed after whatever that macro defines here.
    TCrowdedProps()
    {
        for (int I = 0; I < 1200; ++I)
            TCrowded::StaticClass().Props.push_back(
                MakePropInfo<TCrowded>("P", tkInteger, &TCrowded::GetSame, nullptr, nullptr, 0));
        // Gives the entries distinct names, P0 to P1199. Indexing from 0 relies on the class's own
        // Props being empty before the first loop, so nothing else may be registered for TCrowded
        // ahead of this.
        for (int I = 0; I < 1200; ++I)
            TCrowded::StaticClass().Props[static_cast<size_t>(I)].Name = "P" + IntToStr(I);
    }
} CrowdedProps;

// The fake IDE form (tests/support/FakeIde.h), with a derived button, a component
// whose property cannot be read and one with too many properties, and handlers: a
// plain item that counts, a modal item that runs a dialog, and one that throws.
struct TIdeTree : TFakeIde {
    // These three are built in the constructor with Form as the first argument of Make. TIdeTree
    // never deletes them itself.
    TDerivedButton* Derived = nullptr;
    TFragile* Fragile = nullptr;
    TCrowded* Crowded = nullptr;

    std::function<void()> OnModal; // runs inside the modal item's dialog
    int PlainClicks = 0;

    TIdeTree()
    {
        // The handlers capture this, so the tree must stay alive for as long as a script window
        // can click its items. The fixture therefore deletes the windows before the tree.
        PlainItem->OnClick = [this](TObject*) { ++PlainClicks; };
        ModalItem->OnClick = [this](TObject*) { RunDialog(); };
        ThrowItem->OnClick = [](TObject*) { throw Exception("the IDE's handler failed"); };
        Derived = Make<TDerivedButton>(Form, Form, "Derived1");
        // The second argument is null for the two plain components. They derive from TComponent
        // and not from a control class, so unlike the button they have no place on the form.
        Fragile = Make<TFragile>(Form, nullptr, "Fragile");
        Crowded = Make<TCrowded>(Form, nullptr, "Crowded");
    }

    // Blocks until the dialog closes. The timer fires inside ShowModal's message loop, Tick runs
    // the test's check there and then sets the modal result, which ends the loop and lets this
    // method return.
    void RunDialog()
    {
        // Application must be the owner, because Tick finds the dialog by walking Application's
        // components and comparing the name set on the next line.
        TForm Dialog(Application);
        Dialog.SetName("ModalDialog");
        Dialog.SetBounds(50, 50, 200, 100);
        // A timer callback gets no user pointer, so the tree is handed over through this static.
        // It has to be set before the timer starts.
        Current = this;
        // With a null window the system picks the timer's id itself and ignores the 0 passed here.
        // Tick learns the real id from its third parameter.
        SetTimer(nullptr, 0, 30, &TIdeTree::Tick);
        Dialog.ShowModal();
        // Once this is null, a tick that arrives late finds no tree and returns without touching
        // anything.
        Current = nullptr;
    }
    // Runs in the dialog's modal loop; closes it once the test's check has run.
    static void CALLBACK Tick(HWND, UINT, UINT_PTR Id, DWORD)
    {
        // The timer is stopped first, so the tick acts once. OnModal may pump messages, and a
        // timer still running could re-enter this function every 30 ms.
        KillTimer(nullptr, Id);
        if (!Current)
            return;
        // OnModal is optional. Calling an empty std::function throws, hence the test.
        if (Current->OnModal)
            Current->OnModal();
        // The dialog is closed only after the check has run, so the check sees it still open.
        // Without this loop ShowModal would not return and the test would hang until its watchdog.
        for (int I = 0; I < Application->ComponentCount(); ++I)
            if (auto* F = dynamic_cast<TForm*>(Application->GetComponent(I)))
                if (F->GetName() == "ModalDialog")
                    F->SetModalResult(mrOk);
    }
    // There is one slot for the whole program, so only one tree can have its dialog open at a
    // time.
    static TIdeTree* Current;
};
TIdeTree* TIdeTree::Current = nullptr;

const AnsiString kIde = TFakeIde::Path();

// Builds the path of something directly under the IDE form. At("Edit1[TEdit]") gives the form's
// path, then "->", then "Edit1[TEdit]". An occurrence number goes straight after the bracket, as
// in "[TButton]3".
AnsiString At(const AnsiString& Label)
{
    return kIde + "->" + Label;
}


// ---- Fixture ----

class ScriptWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The flag must be stored before the window is created, because the constructor reads it
        // to choose the opening page. A missing or zero flag would open About instead.
        StoreFlag(REG_DWORD, kDwordOne); // opens on Interactive
        // The tree comes before the window, so that the IDE form is already among Application's
        // components when the window fills its list at the root.
        Tree = std::make_unique<TIdeTree>();
        W = Open();
    }
    // Order matters here: first the windows, which may hold paths into the tree, then the tree,
    // and last the messages still queued, so that nothing leaks into the next test.
    void TearDown() override
    {
        // A test may already have closed a window, and its pointer stays in Windows. Alive filters
        // those out, which prevents a second delete.
        for (TScriptForm* F : Windows)
            if (Alive(F))
                delete F;
        Tree.reset();
        PumpPending();
    }

    TScriptForm* Open()
    {
        auto* F = new TScriptForm(Application);
        F->Show();
        Windows.push_back(F);
        return F;
    }
    // Compares addresses only and does not dereference F, so it can be asked about a window that
    // has already been freed.
    static bool Alive(TScriptForm* F)
    {
        for (int I = 0; I < Application->ComponentCount(); ++I)
            if (Application->GetComponent(I) == F)
                return true;
        return false;
    }
    // The label is worked out at the time of the call, since it can carry a number that depends on
    // the other components Application owns.
    AnsiString Self(TScriptForm* F) const { return "Application->" + LabelOfChild(Application, F); }


    // Copies the rows in list order, including ".." when it is there, so an index into the result
    // is also the row index in the list box.
    std::vector<std::string> HierarchyItems(TScriptForm* F) const
    {
        std::vector<std::string> Items;
        for (int I = 0; I < F->Hierarchy->GetItems()->Count(); ++I)
            Items.push_back(F->Hierarchy->GetItems()->Get(I));
        return Items;
    }
    // Asks the system for the window's text instead of reading a property, so the tests see what
    // the title bar really holds. Text beyond 255 characters would be cut.
    static std::string Caption(TScriptForm* F)
    {
        char Text[256] = {};
        GetWindowTextA(F->GetHandle(), Text, sizeof(Text));
        return Text;
    }
    static std::string MemoText(TScriptForm* F) { return F->ScriptMemo->GetText(); }

    std::unique_ptr<TIdeTree> Tree;
    TScriptForm* W = nullptr;
    // Open adds to this list and nothing removes entries, so it may hold pointers to windows that
    // are already gone.
    std::vector<TScriptForm*> Windows;
};

// ---- Opening ----

TEST_F(ScriptWindow, OpensAtTheRootWithTheRootsCaption)
{
    EXPECT_EQ("Application", W->Path->GetText());
    std::vector<std::string> Items = HierarchyItems(W);
    ASSERT_EQ(static_cast<size_t>(Application->ComponentCount()), Items.size()) << "no '..' at the root";
    // Rows follow Application's own component order. The labels are compared through LabelOfChild,
    // so components with the same name and class are told apart in the same way on both sides.
    for (int I = 0; I < Application->ComponentCount(); ++I)
        EXPECT_EQ(LabelOfChild(Application, Application->GetComponent(I)), Items[static_cast<size_t>(I)]);
    EXPECT_EQ(-1, W->Hierarchy->GetItemIndex());
    const AnsiString Name = Application->GetName();
    // An unnamed component shows only its class in brackets. With an empty name the caption is
    // "[TApplication]", without a leading space.
    EXPECT_EQ((Name.empty() ? "" : Name + " ") + "[TApplication]", Caption(W)) << "not \"Quorvel\"";
    EXPECT_EQ(W->Interactive, W->PageControl->GetActivePage());
}

TEST_F(ScriptWindow, LayoutComesFromTheResource)
{
    EXPECT_EQ(474, W->GetWidth());
    EXPECT_EQ(412, W->GetHeight());
    EXPECT_EQ(poScreenCenter, W->GetPosition());
    struct Row {
        TControl* Control;
        int Left, Top, Width, Height;
    };
    // Positions are relative to each control's parent. That is why PageControl and Path can both
    // stand at 8, 8.
    const Row Rows[] = {
        {W->PageControl, 8, 8, 449, 369}, {W->Path, 8, 8, 353, 21},
        {W->ClickMenuItem, 8, 32, 75, 25}, {W->SetCheckbox, 344, 80, 75, 17},
        {W->Value, 96, 80, 241, 21},       {W->Hierarchy, 8, 152, 233, 185},
        {W->Property, 248, 152, 185, 185}, {W->Asynchronous, 176, 36, 97, 17},
        {W->bRedraw, 368, 10, 51, 21},     {W->Label11, 56, 280, 361, 41},
    };
    for (const Row& R : Rows) {
        EXPECT_EQ(R.Left, R.Control->GetLeft()) << R.Control->GetName();
        EXPECT_EQ(R.Top, R.Control->GetTop()) << R.Control->GetName();
        EXPECT_EQ(R.Width, R.Control->GetWidth()) << R.Control->GetName();
        EXPECT_EQ(R.Height, R.Control->GetHeight()) << R.Control->GetName();
    }
    EXPECT_EQ(12, W->bRedraw->GetTabOrder());
    EXPECT_EQ("Asynchronous", W->Asynchronous->GetCaption());
    EXPECT_FALSE(W->Asynchronous->GetChecked());
    EXPECT_EQ("Value", W->Value->GetText());
    EXPECT_EQ("", MemoText(W));
    EXPECT_NE(std::string::npos, std::string(W->Label4->GetCaption()).find("Tamsel Vorskal"));
    for (TLabel* L : {W->Label3, W->Label4, W->Label5, W->Label6, W->Label7, W->Label8, W->Label9, W->Label10,
                      W->Label11}) {
        EXPECT_TRUE(L->GetWordWrap()) << L->GetName() << ": the About labels wrap their words";
        EXPECT_FALSE(L->GetAutoSize()) << L->GetName() << ": fixed size";
    }
    EXPECT_EQ("MS Sans Serif", W->GetFont()->GetName());
    // A negative height is a character height in pixels. At 96 pixels per inch, 8 points give 8 *
    // 96 / 72 = 10.67, rounded to 11.
    EXPECT_EQ(-11, W->GetFont()->GetHeight());
    EXPECT_EQ(96, W->GetPixelsPerInch()) << "designed at 96 pixels per inch";
    EXPECT_EQ(13, W->GetTextHeight()) << "designed with a text height of 13";
    EXPECT_NE(nullptr, W->GetIcon()->GetHandle()) << "the glyph is the window's icon";
    // The form owns every component of its layout; the Redraw button's path does not
    // run through its page.
    EXPECT_EQ(W->bRedraw, ComponentFromPath(Self(W) + "->bRedraw[TButton]"));
}

// ---- Browsing ----

TEST_F(ScriptWindow, NavigateTable)
{
    const AnsiString Me = Self(W);
    struct Case {
        AnsiString Path;
        AnsiString ShownPath;
        TComponent* Current;
        const char* Why;
    };
    // Each row gives the text typed, the path the window should show and the component it should
    // stand on. For a miss below the window the two paths differ: the failing segment is dropped
    // and the window stays at the last one that resolved.
    const Case Cases[] = {
        {"", "Application", Application, "empty path is the root"},
        {Me + "->NoSuch[TButton]", Me, W, "stops before the first segment that does not resolve"},
        {Me + "->Application->NoSuch[TButton]", "Application", Application, "restart, then a miss: the root"},
        {"IdeForm[TForm]", "Application", Application, "first segment is not the root keyword"},
        {"Application->IdeForm[TForm]1", "Application->IdeForm[TForm]1", Tree->Form, "suffix 1 kept as typed"},
        {kIde + "->[TButton]3", kIde + "->[TButton]3", Tree->Nameless[2], "third nameless button"},
        {"Application->", "Application", Application, "trailing separator"},
    };
    for (const Case& C : Cases) {
        // The same window walks through all the rows, so each row also shows that nothing from the
        // previous place remains in the list or the caption.
        W->Navigate(C.Path);
        EXPECT_EQ(C.ShownPath, W->Path->GetText()) << C.Why;
        std::vector<std::string> Items = HierarchyItems(W);
        // The ".." row is there exactly when the component has an owner. Application has none, so
        // at the root the list holds only its children.
        const size_t Up = C.Current->GetOwner() ? 1 : 0;
        // This has to be an ASSERT: when Up is 1 it proves the list is not empty, which makes
        // Items[0] below valid.
        ASSERT_EQ(static_cast<size_t>(C.Current->ComponentCount()) + Up, Items.size()) << C.Why;
        if (Up)
            EXPECT_EQ("..", Items[0]) << C.Why;
        const AnsiString Name = C.Current->GetName();
        EXPECT_EQ((Name.empty() ? "" : Name + " ") + "[" + C.Current->ClassName() + "]", Caption(W)) << C.Why;
    }
}

TEST_F(ScriptWindow, PropertyListShowsEveryPublishedPropertyAsText)
{
    W->Navigate(At("Edit1[TEdit]"));
    std::vector<std::string> Lines;
    for (int I = 0; I < W->Property->GetItems()->Count(); ++I)
        Lines.push_back(W->Property->GetItems()->Get(I));
    PPropInfo Props[2000] = {};
    // The array of 2000 slots is larger than the window's own, and the edit's class must fit in
    // both for the two counts to agree.
    const int N = GetPropInfos(Tree->Edit->ClassInfo(), Props, 2000);
    ASSERT_EQ(static_cast<size_t>(N), Lines.size());
    for (int I = 0; I < N; ++I)
        EXPECT_EQ(Props[I]->Name + " = " + GetStrProp(Tree->Edit, Props[I]), Lines[static_cast<size_t>(I)]);
    // The loop above builds its expected lines with the same property functions a reader might
    // use. These two fixed lines pin the format and real values independently of them.
    EXPECT_NE(Lines.end(), std::find(Lines.begin(), Lines.end(), "Text = hello"));
    EXPECT_NE(Lines.end(), std::find(Lines.begin(), Lines.end(), "Name = Edit1"));
}

TEST_F(ScriptWindow, ClassWithMorePropertiesThanTheBufferShowsTheFirstThousand)
{
    W->Navigate(At("Crowded[TCrowded]"));
    ASSERT_EQ(TScriptForm::PropertySlots, W->Property->GetItems()->Count());
    EXPECT_EQ("Name = Crowded", W->Property->GetItems()->Get(0));
    // Slot 0 is Name and slot 1 is Tag, so P0 lands in slot 2 and slot 999 holds P997. The 1202
    // properties exceed the 1000 slots, and the rest are left out.
    EXPECT_EQ("P997 = 7", W->Property->GetItems()->Get(999)) << "Name and Tag come first";
}

TEST_F(ScriptWindow, PropertyThatCannotBeReadEndsTheListAndGoesToTheHost)
{
    // The answerer has to exist before the click. The message box is modal, so Press does not
    // return until something has answered it.
    TMessageBoxAnswerer Answer(IDOK);
    TWatchdog Dog(10000, "the error box");
    W->Path->SetText(At("Fragile[TFragile]"));
    // A real click is used here, not a direct call to Navigate, because the exception has to reach
    // the host's handler. From a direct call it would come out in the test itself.
    Press(W->bRedraw);
    ASSERT_EQ(1u, Answer.Count()) << "the host reports the exception";
    EXPECT_EQ("cannot read Broken.", Answer.LastText());
    EXPECT_EQ(At("Fragile[TFragile]"), W->Path->GetText());
    EXPECT_EQ("Fragile [TFragile]", Caption(W));
    EXPECT_EQ("..", HierarchyItems(W).at(0));
    // The three lines are Name, Tag and Fine. Path, caption and hierarchy are already updated when
    // the exception strikes, so only the property list stays short.
    ASSERT_EQ(3, W->Property->GetItems()->Count()) << "the lines before the broken one";
    EXPECT_EQ("Fine = fine", W->Property->GetItems()->Get(2));
}

TEST_F(ScriptWindow, BadOccurrenceNumberKeepsTheWindowAsItWas)
{
    W->Navigate(kIde);
    const std::vector<std::string> Before = HierarchyItems(W);
    const std::string CaptionBefore = Caption(W);
    TMessageBoxAnswerer Answer(IDOK);
    TWatchdog Dog(10000, "the error box");
    // The text after the closing bracket is read as an occurrence number, and "x" is not one. The
    // conversion fails before the list or the caption is changed, which the copies taken above
    // confirm.
    W->Path->SetText(At("Button1[TButton]x"));
    Press(W->bRedraw);
    ASSERT_EQ(1u, Answer.Count());
    EXPECT_EQ("'x' is not a valid integer value.", Answer.LastText());
    EXPECT_EQ(At("Button1[TButton]x"), W->Path->GetText()) << "the Path keeps what it held";
    EXPECT_EQ(Before, HierarchyItems(W));
    EXPECT_EQ(CaptionBefore, Caption(W));
}

TEST_F(ScriptWindow, ListClicksAndBackspaceBrowseLikeADirectoryDialog)
{
    TWatchdog Dog(10000, "browsing");
    // Find the IDE form's row at the root and click it, as a person would.
    std::vector<std::string> Items = HierarchyItems(W);
    auto Row = std::find(Items.begin(), Items.end(), "IdeForm[TForm]");
    ASSERT_NE(Items.end(), Row);
    // HierarchyItems keeps list order, so the distance from the start of the vector is the row to
    // click.
    ClickListBoxItem(W->Hierarchy->GetHandle(), static_cast<int>(Row - Items.begin()));
    PumpPending();
    EXPECT_EQ(kIde, W->Path->GetText());
    EXPECT_EQ(-1, W->Hierarchy->GetItemIndex()) << "no entry selected after a navigation";

    // Each of the nameless buttons' rows leads to that very button.
    for (int K = 0; K < 3; ++K) {
        // The rows are read again on each pass, because every navigation refills the list and the
        // earlier iterator points into old contents.
        Items = HierarchyItems(W);
        // The first nameless button has no number and the next ones count from 2, so K = 0, 1, 2
        // gives "[TButton]", "[TButton]2" and "[TButton]3".
        const std::string Label = K == 0 ? "[TButton]" : "[TButton]" + std::to_string(K + 1);
        Row = std::find(Items.begin(), Items.end(), Label);
        ASSERT_NE(Items.end(), Row) << Label;
        ClickListBoxItem(W->Hierarchy->GetHandle(), static_cast<int>(Row - Items.begin()));
        PumpPending();
        // Resolving the path back to a component proves that the number leads to the right button.
        // Comparing text alone would not show that.
        EXPECT_EQ(Tree->Nameless[K], ComponentFromPath(W->Path->GetText())) << Label;
        // ".." climbs back.
        ClickListBoxItem(W->Hierarchy->GetHandle(), 0);
        PumpPending();
        EXPECT_EQ(kIde, W->Path->GetText());
    }

    // Backspace in the list climbs too, whatever the shift state.
    SetFocus(W->Hierarchy->GetHandle());
    PressKey(W->Hierarchy->GetHandle(), VK_BACK, kShift);
    PumpPending();
    EXPECT_EQ("Application", W->Path->GetText());
    PressKey(W->Hierarchy->GetHandle(), VK_BACK);
    PumpPending();
    EXPECT_EQ("Application", W->Path->GetText()) << "NavigateUp at the root stays there";
}

TEST_F(ScriptWindow, NavigateUpCutsAtTheLastSeparator)
{
    // The cut is made at the last "->" in the text, whatever follows it. With nothing after the
    // separator, the first call removes only "->", and the second removes the window's own
    // segment.
    W->Path->SetText(Self(W) + "->");
    W->NavigateUp();
    EXPECT_EQ(Self(W), W->Path->GetText()) << "only the trailing separator goes";
    W->NavigateUp();
    EXPECT_EQ("Application", W->Path->GetText());

    // A click on a child uses the Path text as it stands, edited or not.
    W->Navigate("Application");
    W->Path->SetText(kIde);
    // Index -1 means no selection. The click handler must then leave the Path alone, even though
    // its text was edited and no longer matches the list.
    W->Hierarchy->SetItemIndex(-1);
    W->HierarchyClick(W->Hierarchy);
    EXPECT_EQ(kIde, W->Path->GetText()) << "nothing selected: nothing happens";
}

// ---- Command buttons ----

BOOL CALLBACK CountButton(HWND Child, LPARAM Count)
{
    // Called once for each child of the message box. The counter travels as the LPARAM, and
    // returning TRUE keeps the enumeration going to the last child.
    char Class[32] = {};
    GetClassNameA(Child, Class, sizeof(Class));
    if (lstrcmpiA(Class, "Button") == 0 && IsWindowVisible(Child))
        ++*reinterpret_cast<int*>(Count);
    return TRUE;
}

struct TCommandCase {
    const char* Why;
    // A pointer to member, so the table names a button without needing a window. W->*C.Button
    // picks that button on the window under test.
    TButton* TScriptForm::*Button;
    AnsiString Path;
    AnsiString Value;
    AnsiString Line; // "" when the "Failed" box is expected
};

TEST_F(ScriptWindow, CommandButtonsRecordOrFail)
{
    // The rows share one tree and run in order, and the checks after the loop read the state they
    // leave behind. Adding a row that changes the edit, the check box or the pages can break those
    // checks.
    const TCommandCase Cases[] = {
        {"menu item", &TScriptForm::ClickMenuItem, At("PlainItem[TMenuItem]"), "",
         "ClickMenuItem(\"" + At("PlainItem[TMenuItem]") + "\");"},
        {"menu command at a button", &TScriptForm::ClickMenuItem, At("Button1[TButton]"), "", ""},
        {"button", &TScriptForm::ClickButton, At("Button1[TButton]"), "", "ClickButton(\"" + At("Button1[TButton]") + "\");"},
        {"derived button", &TScriptForm::ClickButton, At("Derived1[TDerivedButton]"), "",
         "ClickButton(\"" + At("Derived1[TDerivedButton]") + "\");"},
        {"button path names nothing", &TScriptForm::ClickButton, At("Nope[TButton]"), "", ""},
        {"edit read", &TScriptForm::GetEditText, At("Edit1[TEdit]"), "", "val=GetEditText(\"" + At("Edit1[TEdit]") + "\");"},
        {"edit read at a check box", &TScriptForm::GetEditText, At("Check1[TCheckBox]"), "", ""},
        {"edit set, quotes unescaped", &TScriptForm::SetEditText, At("Edit1[TEdit]"), "say \"hi\"",
         "SetEditText(\"" + At("Edit1[TEdit]") + "\",\"say \"hi\"\");"},
        {"check box read", &TScriptForm::GetCheckbox, At("Check1[TCheckBox]"), "", "b=GetCheckBox(\"" + At("Check1[TCheckBox]") + "\");"},
        {"check box set", &TScriptForm::SetCheckbox, At("Check1[TCheckBox]"), "x",
         "SetCheckBox(\"" + At("Check1[TCheckBox]") + "\",true);"},
        {"check box set at an edit", &TScriptForm::SetCheckbox, At("Edit1[TEdit]"), "x", ""},
        {"page", &TScriptForm::SetActivePage, At("Pages[TPageControl]"), At("Sheet2[TTabSheet]"),
         "SetActivePage(\"" + At("Pages[TPageControl]") + "\",\"" + At("Sheet2[TTabSheet]") + "\");"},
        {"page with a value that is no sheet", &TScriptForm::SetActivePage, At("Pages[TPageControl]"),
         At("Edit1[TEdit]"), ""},
        {"page at no page control", &TScriptForm::SetActivePage, At("Edit1[TEdit]"), At("Sheet2[TTabSheet]"), ""},
    };
    for (const TCommandCase& C : Cases) {
        W->ScriptMemo->Clear();
        W->Path->SetText(C.Path);
        W->Value->SetText(C.Value);
        // Declared before the answerer, whose callback holds a reference to it, and set to 0 for
        // each row.
        int Buttons = 0;
        // The callback runs while the box is still on screen, the only time its buttons can be
        // counted. It finds the box by the system's dialog class "#32770" and its caption, and the
        // value it returns is the answer given.
        TMessageBoxAnswerer Answer([&](const TAnsweredBox& Box) {
            HWND Dialog = FindWindowA("#32770", Box.Caption.c_str());
            EnumChildWindows(Dialog, &CountButton, reinterpret_cast<LPARAM>(&Buttons));
            return IDOK;
        });
        TWatchdog Dog(10000, C.Why);
        Press(W->*C.Button);
        if (C.Line.empty()) {
            // The ASSERT protects the Boxes()[0] accesses below, which need at least one box to
            // have appeared.
            ASSERT_EQ(1u, Answer.Count()) << C.Why << ": the Failed box";
            EXPECT_EQ("Failed", Answer.Boxes()[0].Caption) << C.Why;
            EXPECT_EQ("Failed", Answer.Boxes()[0].Text) << C.Why;
            EXPECT_EQ(1, Buttons) << C.Why << ": OK only";
            EXPECT_EQ("", MemoText(W)) << C.Why << ": nothing recorded";
        } else {
            EXPECT_EQ(0u, Answer.Count()) << C.Why;
            EXPECT_EQ(C.Line + "\r\n", MemoText(W)) << C.Why;
        }
    }
    // Two rows use the menu command but only one names a menu item. A count of 1 shows that the
    // refused row clicked nothing.
    EXPECT_EQ(1, Tree->PlainClicks) << "the menu item was clicked once, when it qualified";
    EXPECT_EQ("say \"hi\"", Tree->Edit->GetText());
    EXPECT_TRUE(Tree->Check->GetChecked());
    EXPECT_EQ(Tree->Sheet2, Tree->Pages->GetActivePage());
}

// The seven line formats the window records, spelled out letter by letter here and
// taken from nothing of the script language (its command table, its writer): a row
// changed there for the replay or the export must not change what the window writes.
TEST_F(ScriptWindow, RecordedLineFormatsAreTheWindowsOwn)
{
    const AnsiString Item = At("PlainItem[TMenuItem]"), Button = At("Button1[TButton]");
    const AnsiString Edit = At("Edit1[TEdit]"), Box = At("Check1[TCheckBox]");
    const AnsiString Pages = At("Pages[TPageControl]"), Sheet = At("Sheet2[TTabSheet]");
    struct {
        TButton* TScriptForm::*Button;
        AnsiString Path, Value;
        bool Async;
    } Presses[] = {
        {&TScriptForm::ClickMenuItem, Item, "", false}, {&TScriptForm::ClickMenuItem, Item, "", true},
        {&TScriptForm::ClickButton, Button, "", false}, {&TScriptForm::ClickButton, Button, "", true},
        {&TScriptForm::GetEditText, Edit, "", false},   {&TScriptForm::GetCheckbox, Box, "", false},
        {&TScriptForm::SetEditText, Edit, "a \"b\" \\c", false},
        {&TScriptForm::SetCheckbox, Box, "Checked", false}, {&TScriptForm::SetCheckbox, Box, "no", false},
        {&TScriptForm::SetActivePage, Pages, Sheet, false},
    };
    TWatchdog Dog(10000, "the seven buttons");
    for (const auto& P : Presses) {
        // BM_CLICK toggles the box, so it is sent only when the state differs from the one wanted.
        // The first three rows need false, true, false, which makes two clicks.
        if (W->Asynchronous->GetChecked() != P.Async)
            SendMessageA(W->Asynchronous->GetHandle(), BM_CLICK, 0, 0);
        W->Path->SetText(P.Path);
        W->Value->SetText(P.Value);
        Press(W->*P.Button);
        // An asynchronous press leaves the window hidden until a posted call runs. Waiting here
        // keeps the next press from meeting that call while it is still pending. After a
        // synchronous press the wait ends at once.
        ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(W->GetHandle()) != 0; })) << "shown again";
    }
    EXPECT_EQ("ClickMenuItem(\"" + Item + "\");\r\n"
              "ClickMenuItem(\"" + Item + "\"); *async*\r\n"
              "ClickButton(\"" + Button + "\");\r\n"
              "ClickButton(\"" + Button + "\"); *async*\r\n"
              "val=GetEditText(\"" + Edit + "\");\r\n"
              "b=GetCheckBox(\"" + Box + "\");\r\n"
              "SetEditText(\"" + Edit + "\",\"a \"b\" \\c\");\r\n"
              "SetCheckBox(\"" + Box + "\",true);\r\n"
              "SetCheckBox(\"" + Box + "\",false);\r\n"
              "SetActivePage(\"" + Pages + "\",\"" + Sheet + "\");\r\n",
              MemoText(W));
}

TEST_F(ScriptWindow, GettersWriteWhatTheyReadIntoValue)
{
    // The window is a component of Application like any other and can be pointed at itself.
    // Reading its Path edit must give the very path that was typed there.
    W->Path->SetText(Self(W) + "->Path[TEdit]");
    Press(W->GetEditText);
    EXPECT_EQ(Self(W) + "->Path[TEdit]", W->Value->GetText()) << "the window's own Path edit";

    W->Path->SetText(At("Check1[TCheckBox]"));
    Press(W->GetCheckbox);
    EXPECT_EQ("false", W->Value->GetText());
    // The box is changed behind the window's back, so the second press proves that the state is
    // read afresh at each click.
    Tree->Check->SetChecked(true);
    Press(W->GetCheckbox);
    EXPECT_EQ("true", W->Value->GetText());
}

TEST_F(ScriptWindow, SetCheckboxValueWords)
{
    struct Case {
        const char* Value;
        bool Wanted;
    };
    // The accepted words are compared as a whole and without regard to case. "tr" is no match for
    // "true", and " true" and "true " show that spaces are not trimmed. Other text means false and
    // is not an error.
    const Case Cases[] = {
        {"Checked", true}, {"CHECKED", true}, {"cHeCkEd", true}, {"T", true}, {"t", true},
        {"1", true},       {"X", true},       {"true", true},    {"TRUE", true},
        {"yes", false},    {"on", false},     {"", false},       {" true", false},
        {"true ", false},  {"0", false},      {"false", false},  {"tr", false},
    };
    W->Path->SetText(At("Check1[TCheckBox]"));
    for (const Case& C : Cases) {
        W->ScriptMemo->Clear();
        W->Value->SetText(C.Value);
        Press(W->SetCheckbox);
        EXPECT_EQ("SetCheckBox(\"" + At("Check1[TCheckBox]") + "\"," + (C.Wanted ? "true" : "false") + ");\r\n",
                  MemoText(W))
            << "'" << C.Value << "'";
        EXPECT_EQ(C.Wanted, Tree->Check->GetChecked()) << "'" << C.Value << "'";
        EXPECT_EQ(C.Value, W->Value->GetText()) << "the Value edit keeps its text";
    }
}

TEST_F(ScriptWindow, ConversionErrorLeavesBeforeAnythingIsRecorded)
{
    struct Case {
        TButton* TScriptForm::*Button;
        AnsiString Path, Value;
    };
    // In the third row the path names nothing, yet the bad number in Value still brings the
    // conversion error and not the "Failed" box. So Value is resolved even when Path has already
    // missed.
    const Case Cases[] = {
        {&TScriptForm::ClickButton, At("Button1[TButton]x"), ""},
        {&TScriptForm::SetActivePage, At("Pages[TPageControl]x"), At("Sheet1[TTabSheet]")},
        {&TScriptForm::SetActivePage, At("Nope[TPageControl]"), At("Sheet1[TTabSheet]x")},
    };
    for (const Case& C : Cases) {
        W->ScriptMemo->Clear();
        W->Path->SetText(C.Path);
        W->Value->SetText(C.Value);
        TMessageBoxAnswerer Answer(IDOK);
        TWatchdog Dog(10000, "conversion error");
        Press(W->*C.Button);
        ASSERT_EQ(1u, Answer.Count()) << C.Path;
        EXPECT_EQ("'x' is not a valid integer value.", Answer.LastText()) << "the host's box, not \"Failed\"";
        EXPECT_EQ("", MemoText(W));
    }
}

TEST_F(ScriptWindow, SynchronousClickKeepsTheWindowAndRecordsNoMarker)
{
    bool VisibleInDialog = false;
    // The check runs from Tick, while the dialog's loop is active and Press has not yet returned.
    // That is the moment when a hidden window would show.
    Tree->OnModal = [&] { VisibleInDialog = IsWindowVisible(W->GetHandle()) != 0; };
    TWatchdog Dog(10000, "the modal dialog");
    W->Path->SetText(At("ModalItem[TMenuItem]"));
    Press(W->ClickMenuItem);
    EXPECT_EQ("ClickMenuItem(\"" + At("ModalItem[TMenuItem]") + "\");\r\n", MemoText(W));
    EXPECT_TRUE(VisibleInDialog) << "not hidden without Asynchronous";
    EXPECT_EQ(nullptr, DeferredWindow) << "nothing posted";
}

TEST_F(ScriptWindow, AsynchronousClickHidesThenShowsAgainInsideTheDialogsLoop)
{
    // The box is ticked with a real click, and the next line makes sure the click took effect
    // before the rest relies on it.
    SendMessageA(W->Asynchronous->GetHandle(), BM_CLICK, 0, 0);
    ASSERT_TRUE(W->Asynchronous->GetChecked());
    bool HiddenAtClick = false;
    bool VisibleInDialog = false;
    bool DialogRunning = false;
    // Replaces the tree's own handler, so that visibility can be sampled at the very start of the
    // click, before any message loop has had a chance to show the window again.
    Tree->ModalItem->OnClick = [&](TObject*) {
        HiddenAtClick = !IsWindowVisible(W->GetHandle());
        DialogRunning = true;
        // The dialog's loop dispatches the posted call that shows the window. By the time Tick
        // runs the check, the window should be back although the click has not returned.
        Tree->RunDialog();
        DialogRunning = false;
    };
    Tree->OnModal = [&] { VisibleInDialog = DialogRunning && IsWindowVisible(W->GetHandle()); };
    TWatchdog Dog(10000, "the modal dialog");
    W->Path->SetText(At("ModalItem[TMenuItem]"));
    Press(W->ClickMenuItem);
    EXPECT_FALSE(DialogRunning) << "the handler returns when the dialog closes";
    EXPECT_EQ("ClickMenuItem(\"" + At("ModalItem[TMenuItem]") + "\"); *async*\r\n", MemoText(W));
    EXPECT_TRUE(HiddenAtClick) << "hidden before the click";
    EXPECT_TRUE(VisibleInDialog) << "shown again by the dialog's own loop";
    EXPECT_TRUE(IsWindowVisible(W->GetHandle()));
    EXPECT_TRUE(IsWindowEnabled(W->GetHandle())) << "usable after the dialog";
}

TEST_F(ScriptWindow, AsynchronousClickWithoutDialogShowsAgainFromTheMainLoop)
{
    W->Asynchronous->SetChecked(true);
    W->Path->SetText(At("Button1[TButton]"));
    Press(W->ClickButton);
    EXPECT_EQ("ClickButton(\"" + At("Button1[TButton]") + "\"); *async*\r\n", MemoText(W));
    // Nothing pumps messages between the press and this check, so the posted call is still
    // waiting. Pumping here would hide the difference being tested.
    EXPECT_FALSE(IsWindowVisible(W->GetHandle())) << "hidden until the loop runs";
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(W->GetHandle()) != 0; }));
    EXPECT_EQ(nullptr, DeferredWindow);

    // The setting changes nothing for the other buttons.
    W->ScriptMemo->Clear();
    W->Path->SetText(At("Edit1[TEdit]"));
    Press(W->GetEditText);
    EXPECT_EQ("val=GetEditText(\"" + At("Edit1[TEdit]") + "\");\r\n", MemoText(W));
    EXPECT_TRUE(IsWindowVisible(W->GetHandle()));
}

// Stands for another window's pending re-show.
struct TOtherCall : TObject {
    void Run(void*) { ++Runs; }
    int Runs = 0;
};

TEST_F(ScriptWindow, SecondRequestWhileOneIsPendingLeavesTheWindowShown)
{
    TOtherCall Other;
    // Only one deferred call can be pending. Posting this one first occupies the slot, so the
    // window's own request for a later re-show is turned down.
    ASSERT_TRUE(PostDeferredCall(MakeDeferredMethod<TOtherCall>(&Other, &TOtherCall::Run)));
    W->Asynchronous->SetChecked(true);
    W->Path->SetText(At("Button1[TButton]"));
    Press(W->ClickButton);
    PumpPending();
    // One run shows that the earlier call was neither lost nor replaced by the refused one.
    EXPECT_EQ(1, Other.Runs) << "only the pending call runs";
    // Its re-show was refused, and nothing else would ever show it again.
    EXPECT_TRUE(IsWindowVisible(W->GetHandle())) << "the window stays shown";
}

TEST_F(ScriptWindow, ExceptionInTheClickLeavesTheLineRecorded)
{
    // The line is recorded before the click is made, so the failing handler cannot take it back.
    // Both modes are tried, because the asynchronous one also hides the window and must bring it
    // back in spite of the exception.
    for (bool Async : {false, true}) {
        W->ScriptMemo->Clear();
        W->Asynchronous->SetChecked(Async);
        TMessageBoxAnswerer Answer(IDOK);
        TWatchdog Dog(10000, "the host's error box");
        W->Path->SetText(At("ThrowItem[TMenuItem]"));
        Press(W->ClickMenuItem);
        ASSERT_EQ(1u, Answer.Count());
        EXPECT_EQ("the IDE's handler failed.", Answer.LastText());
        EXPECT_EQ("ClickMenuItem(\"" + At("ThrowItem[TMenuItem]") + "\");" + (Async ? " *async*" : "") + "\r\n",
                  MemoText(W));
        ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(W->GetHandle()) != 0; }))
            << "back when the pending call runs";
    }
}

// ---- Script page keys ----

TEST_F(ScriptWindow, ClipboardKeysActExactlyOnce)
{
    // The memo sits on the Script page while the fixture opens on Interactive. A control on a
    // hidden page cannot take the focus for the keys.
    W->PageControl->SetActivePage(W->Script);
    HWND Memo = W->ScriptMemo->GetHandle();
    SetFocus(Memo);
    W->ScriptMemo->SetText("alpha beta");
    TWatchdog Dog(10000, "memo keys");

    SendMessageA(Memo, EM_SETSEL, 0, 5); // "alpha"
    PressKey(Memo, 'C', kCtrl);
    EXPECT_EQ("alpha", Clipboard()->GetAsText());
    EXPECT_EQ("alpha beta", MemoText(W)) << "copy changes nothing";

    // Equal start and end put the caret at position 10, the end of "alpha beta", so the paste
    // appends and replaces nothing.
    SendMessageA(Memo, EM_SETSEL, 10, 10);
    PressKey(Memo, 'V', kCtrl);
    EXPECT_EQ("alpha betaalpha", MemoText(W)) << "one paste, not two";

    // The range from 6 up to but not including 10 covers "beta" in "alpha betaalpha". Cutting it
    // leaves "alpha ", then "alpha".
    SendMessageA(Memo, EM_SETSEL, 6, 10); // "beta"
    PressKey(Memo, 'X', kCtrl);
    EXPECT_EQ("beta", Clipboard()->GetAsText());
    EXPECT_EQ("alpha alpha", MemoText(W)) << "one cut";

    PressKey(Memo, 'Z', kCtrl | kShift);
    EXPECT_EQ("", MemoText(W)) << "Ctrl+Z empties the memo, other modifiers held too";
    // Both undo messages are tried, since an edit control answers to either one.
    SendMessageA(Memo, WM_UNDO, 0, 0);
    SendMessageA(Memo, EM_UNDO, 0, 0);
    EXPECT_EQ("", MemoText(W)) << "nothing brings the emptied text back";

    PressKey(Memo, 'Z');
    EXPECT_EQ("z", MemoText(W)) << "Z without Ctrl types a letter";
}

// ---- First-run flag ----

TEST(ScriptWindowFirstRun, OpeningPageAndTheStoredFlag)
{
    struct Case {
        const char* Why;
        std::function<void()> Setup;
        bool About;
        std::string After; // REG_DWORD bytes afterwards; "keep" means untouched
    };
    // Values of up to four bytes count as the number their bytes make, lowest byte first, whatever
    // their registry type. The bytes 01 00 make 1, so About stays closed. A zero, a missing value
    // or one longer than four bytes opens About and is replaced by a REG_DWORD of 1.
    const Case Cases[] = {
        {"no key", [] { DeleteFlag(); }, true, kDwordOne},
        {"value 0", [] { StoreFlag(REG_DWORD, std::string(4, '\0')); }, true, kDwordOne},
        {"4 bytes of text whose number is not 0", [] { StoreFlag(REG_SZ, std::string("abc", 4)); }, false, "keep"},
        {"2 bytes, not 0 (read as the number they make)",
         [] { StoreFlag(REG_BINARY, std::string("\x01\x00", 2)); }, false, "keep"},
        {"2 bytes of 0", [] { StoreFlag(REG_BINARY, std::string(2, '\0')); }, true, kDwordOne},
        {"no bytes at all", [] { StoreFlag(REG_BINARY, std::string()); }, true, kDwordOne},
        {"text longer than 4 bytes", [] { StoreFlag(REG_SZ, std::string("not first", 10)); }, true, kDwordOne},
    };
    for (const Case& C : Cases) {
        C.Setup();
        const TStoredFlag Before = ReadFlag();
        // The window is created but not shown, so both the page choice and the write to the
        // registry have to happen in the constructor.
        auto* F = new TScriptForm(Application);
        EXPECT_EQ(C.About ? F->About : F->Interactive, F->PageControl->GetActivePage()) << C.Why;
        const TStoredFlag After = ReadFlag();
        // For "keep" the type is compared as well as the bytes, because rewriting a text or binary
        // value as a REG_DWORD would also count as touching it.
        if (C.After == "keep") {
            EXPECT_EQ(Before.Bytes, After.Bytes) << C.Why;
            EXPECT_EQ(Before.Type, After.Type) << C.Why;
        } else {
            EXPECT_TRUE(After.Present) << C.Why;
            EXPECT_EQ(static_cast<DWORD>(REG_DWORD), After.Type) << C.Why;
            EXPECT_EQ(C.After, After.Bytes) << C.Why;
        }
        delete F;
        // The next window opens on Interactive: the flag is remembered.
        auto* Next = new TScriptForm(Application);
        EXPECT_EQ(Next->Interactive, Next->PageControl->GetActivePage()) << C.Why << ", next window";
        delete Next;
    }
}

// ---- Lifecycle ----

TEST_F(ScriptWindow, ClosingOneOfThreeFreesItAndLeavesTheOthersWorking)
{
    TScriptForm* W2 = Open();
    TScriptForm* W3 = Open();
    EXPECT_EQ("ScriptForm_1", W2->GetName());
    EXPECT_EQ("ScriptForm_2", W3->GetName());
    // Both counts are taken with all three windows open and before the close, as W2 cannot be
    // asked for its components afterwards.
    const int Live = TComponent::LiveCount();
    const int Owned = W2->ComponentCount();

    TWatchdog Dog(10000, "closing a window");
    SendMessageA(W2->GetHandle(), WM_CLOSE, 0, 0);
    // The form is not freed while it handles WM_CLOSE, so messages are pumped until it disappears
    // from Application's components.
    ASSERT_TRUE(PumpUntil([&] { return !Alive(W2); })) << "caFree frees the form";
    // The extra 1 is the form itself, on top of the components it owned.
    EXPECT_EQ(Live - Owned - 1, TComponent::LiveCount()) << "and every component it owned";

    for (TScriptForm* F : {W, W3}) {
        F->Path->SetText(kIde);
        Press(F->bRedraw);
        EXPECT_EQ(kIde, F->Path->GetText());
        EXPECT_EQ("IdeForm [TForm]", Caption(F));
    }
}

} // namespace

namespace {

// The layout carries its pictures as .ico bytes; they must be the package's own icons
// (group 100 for the window and Image1, MAINICON for Image2), image for image.
std::string ResourceBytes(HMODULE Module, LPCSTR Name, LPCSTR Type)
{
    // Returns an empty string when the resource is not found. Callers have to test for that, since
    // two missing resources would compare as equal.
    HRSRC R = FindResourceA(Module, Name, Type);
    if (!R)
        return std::string();
    HGLOBAL G = LoadResource(Module, R);
    // The length is passed explicitly because the data is binary and may contain zero bytes, at
    // which a plain C string would end.
    return std::string(static_cast<const char*>(LockResource(G)), SizeofResource(Module, R));
}

// The one image of an icon group, as the resource holds it.
std::string GroupImage(HMODULE Module, LPCSTR Group)
{
    const std::string Dir = ResourceBytes(Module, Group, MAKEINTRESOURCEA(14)); // RT_GROUP_ICON
    // A group starts with a 6-byte header followed by 14-byte entries. Anything shorter has no
    // complete first entry, and the reads below would run past its end.
    if (Dir.size() < 6 + 14)
        return std::string();
    // The image's id is the last field of the entry, at offset 12, low byte first: bytes 05 01
    // give 0x0105, or 261. The casts to unsigned char stop bytes of 0x80 and above from being
    // extended with their sign.
    const WORD Id = static_cast<WORD>(static_cast<unsigned char>(Dir[6 + 12]) |
                                      (static_cast<unsigned char>(Dir[6 + 13]) << 8));
    return ResourceBytes(Module, MAKEINTRESOURCEA(Id), MAKEINTRESOURCEA(3)); // RT_ICON
}

// The image of a one-image .ico file.
std::string IcoImage(const std::string& Ico)
{
    // In an .ico file the 6-byte header and one 16-byte entry come before the image, so it starts
    // at 6 + 16 = 22. This holds only for a file with a single image.
    return Ico.size() > 22 ? Ico.substr(22) : std::string();
}

TEST(ScriptWindowLayout, PicturesAreThePackagesIcons)
{
    // Gets the handle of a module that is already loaded and does not load it, so the package must
    // be in the process before this test runs.
    HMODULE Package = GetModuleHandleA("quorvel.bpl");
    ASSERT_NE(nullptr, Package);
    const std::string Stream = ResourceBytes(Package, "TSCRIPTFORM", MAKEINTRESOURCEA(10)); // RT_RCDATA
    // Checks the signature of a binary form stream before parsing it. If the resource is missing
    // the string is empty and the test stops here.
    ASSERT_EQ("TPF0", Stream.substr(0, 4));
    const TStreamObject Form = ReadBinaryStream(Stream.data(), Stream.size());
    EXPECT_EQ("TScriptForm", Form.ClassName);
    EXPECT_EQ("ScriptForm", Form.Name);

    const std::string Glyph = GroupImage(Package, MAKEINTRESOURCEA(100));
    const std::string Main = GroupImage(Package, "MAINICON");
    // Without these two checks an icon that could not be read would match an equally empty
    // picture, and the comparisons below would pass for nothing.
    ASSERT_FALSE(Glyph.empty());
    ASSERT_FALSE(Main.empty());

    const TStreamProperty* Icon = Form.FindProperty("Icon.Data");
    ASSERT_NE(nullptr, Icon);
    // The strings are compared inside EXPECT_TRUE, so a failure prints the short message and not
    // two blocks of binary data.
    EXPECT_TRUE(IcoImage(Icon->Value.Bytes) == Glyph) << "the window's icon is the glyph";

    // Searches the form and its children depth first and returns the first object with that name,
    // or null. It is a std::function so that the lambda can call itself through the captured
    // variable.
    std::function<const TStreamObject*(const TStreamObject&, const char*)> Find =
        [&](const TStreamObject& O, const char* Name) -> const TStreamObject* {
        if (O.Name == Name)
            return &O;
        for (const TStreamObject& C : O.Children)
            if (const TStreamObject* F = Find(C, Name))
                return F;
        return nullptr;
    };
    // Picture.Data: the graphic's class name as a short string, then its data.
    const std::string Prefix("\x05TIcon", 6);
    for (auto [Name, Image] : {std::make_pair("Image1", Glyph), std::make_pair("Image2", Main)}) {
        const TStreamObject* O = Find(Form, Name);
        ASSERT_NE(nullptr, O) << Name;
        const TStreamProperty* P = O->FindProperty("Picture.Data");
        ASSERT_NE(nullptr, P) << Name;
        // The prefix is the length byte 5 and the five letters of "TIcon", six bytes in all. Once
        // it has matched, the value is known to be long enough for substr(6) on the next line.
        ASSERT_EQ(Prefix, P->Value.Bytes.substr(0, 6)) << Name;
        EXPECT_TRUE(IcoImage(P->Value.Bytes.substr(6)) == Image) << Name;
    }
}

} // namespace
