// The control functions of the companions against a shown form of real
// controls: each row of a table names what it shows, does one thing as a script
// would, and states what the control holds afterwards, which of its handlers ran,
// and the reason the functions give when the answer is false.
#include "AnyControl.h"
#include "KeyInput.h"
#include "ListControls.h"
#include "MemoControls.h"
#include "TreeControls.h"

#include "ControlsForm.h"

#include "ComCtrls.h"
#include "Forms.h"
#include "Menus.h"
#include "StdCtrls.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Spelled out here with the same text as TControlsForm::Path(); the two must change together.
const AnsiString kForm = "Application->ControlsForm[TForm]";

AnsiString P(const char* Label)
{
    return kForm + "->" + Label;
}

// Gives the comparisons below a std::string on both sides, which gtest can compare and print.
std::string S(const AnsiString& Text)
{
    return std::string(Text.c_str());
}

// Each test on a fresh form of every kind (ControlsForm.h).
class ControlsTest : public ::testing::Test {
protected:
    // Declared before the form, so it is made first and destroyed last, and covers the form's
    // building and freeing too.
    TWatchdog Dog{10000, "the controls test's message loop"};
    std::unique_ptr<TControlsForm> F = std::make_unique<TControlsForm>();
    // These references bind to members of the object F points to, so they must be declared after
    // F, and F must not be reset or replaced during a test.
    TForm*& Form = F->Form;
    TListBox*& Files = F->Files;
    TListBox*& Hidden = F->Hidden;
    TListBox*& Off = F->Off;
    TMemo*& Source = F->Source;
    TEdit*& Name = F->Name;
    TEdit*& DialogEdit = F->DialogEdit;
    TLabel*& Caption1 = F->Caption1;
    TTreeView*& Project = F->Project;
    std::vector<int>& Chosen = F->Chosen;
    std::vector<std::string>& Changes = F->Changes;
    std::vector<std::pair<Word, TShiftState>>& Downs = F->Downs;
    int& DoubleClicks = F->DoubleClicks;
    int& Makes = F->Makes;
    int& Presses = F->Presses;
    TModalResult& DialogResult = F->DialogResult;
};

TEST_F(ControlsTest, ListsAreChosenFromAsAPersonChooses)
{
    // Why is null in rows where no reason is compared; in the others it asks the reason function
    // directly, since Act answers only true or false.
    struct TCase {
        const char* What;
        std::function<bool()> Act;
        bool Answer;
        std::vector<int> OnClickSaw; // the item index each OnClick saw
        const char* Reason;          // what the list's reason holds when the answer is false
        std::function<AnsiString()> Why;
    };
    const TCase kCases[] = {
        {"an item by its text", [] { return SetListItem(P("Files[TListBox]"), "Unit2.cpp"); }, true, {2}, "", nullptr},
        {"a repeated text names its first item", [] { return SetListItem(P("Files[TListBox]"), "Warning"); }, true,
         {1}, "", nullptr},
        {"the second of a repeated text by its index", [] { return SetListIndex(P("Files[TListBox]"), 3); }, true,
         {3}, "", nullptr},
        {"a text no item has names the nearest", [] { return SetListItem(P("Files[TListBox]"), "unit3.cpp"); },
         false, {}, "no item \"unit3.cpp\" among its 4 items; nearest: \"Unit1.cpp\", \"Unit2.cpp\", \"Warning\"",
         [this] { return MissingItemReason(Files, "unit3.cpp"); }},
        {"an index past the end", [] { return SetListIndex(P("Files[TListBox]"), 4); }, false, {},
         "no item 4: the list holds 4 items, 0 to 3", [this] { return MissingIndexReason(Files, 4); }},
        {"a hidden list", [] { return SetListItem(P("Hidden[TListBox]"), "x"); }, false, {}, "it is not shown",
         [this] { return WhyNotChoosable(Hidden); }},
        {"a disabled list", [] { return SetListItem(P("Off[TListBox]"), "x"); }, false, {}, "it is disabled",
         [this] { return WhyNotChoosable(Off); }},
        {"an edit is no list", [] { return SetListItem(P("Name[TEdit]"), "x"); }, false, {}, "", nullptr},
    };
    for (const TCase& C : kCases) {
        // Every row starts with nothing chosen and an empty record. The record is cleared second,
        // so that whatever moving the selection may set off is not counted for the row.
        Files->SetItemIndex(-1);
        Chosen.clear();
        EXPECT_EQ(C.Answer, C.Act()) << C.What;
        // Comparing the whole vector checks two things: {2} means one run, and that the handler
        // already saw index 2. A refused row expects no run at all.
        EXPECT_EQ(C.OnClickSaw, Chosen) << C.What << ": OnClick ran once, after the selection moved";
        if (!C.Answer) {
            EXPECT_EQ(-1, Files->GetItemIndex()) << C.What << ": the selection stays";
        }
        if (C.Why) {
            EXPECT_EQ(C.Reason, S(C.Why())) << C.What;
        }
    }
}

TEST_F(ControlsTest, ListsAreRead)
{
    // Index 2 counts from 0, so the chosen item read back below is the third, "Unit2.cpp".
    Files->SetItemIndex(2);
    EXPECT_EQ("Unit1.cpp\nWarning\nUnit2.cpp\nWarning", S(GetListItems(P("Files[TListBox]"))));
    EXPECT_EQ("Unit2.cpp", S(GetListItem(P("Files[TListBox]"))));
    EXPECT_EQ(4, GetListCount(P("Files[TListBox]")));
    EXPECT_EQ(-1, GetListCount(P("Name[TEdit]"))) << "an edit is no list";
    EXPECT_TRUE(ListHolds(P("Files[TListBox]"), "Unit1.cpp"));
    EXPECT_FALSE(ListHolds(P("Files[TListBox]"), "unit1.cpp")) << "texts are exact";
    // For a control that is no list the answer is -2, which keeps it apart from the -1 of a list
    // with nothing chosen.
    EXPECT_EQ(-2, ListIndexOf(Name));
}

TEST_F(ControlsTest, ADoubleClickChoosesTheItemThenRunsOnDblClick)
{
    EXPECT_TRUE(DoubleClickListItem(P("Files[TListBox]"), "Unit2.cpp"));
    // A double click also chooses, so OnClick is expected once, with the index of the item.
    EXPECT_EQ(std::vector<int>{2}, Chosen);
    EXPECT_EQ(1, DoubleClicks);
    // A text that no item has must not reach OnDblClick, so the count stays at 1.
    EXPECT_FALSE(DoubleClickListItem(P("Files[TListBox]"), "nothing"));
    EXPECT_EQ(1, DoubleClicks);
}

TEST_F(ControlsTest, MemosAreReadAndSetByLineAndColumn)
{
    const AnsiString M = P("Source[TMemo]");
    // The form sets the memo's text with \r\n breaks; reading gives plain \n.
    EXPECT_EQ("first\nb\nthird line", S(GetMemoText(M)));
    AnsiString Line;
    EXPECT_TRUE(GetMemoLine(M, 3, Line));
    EXPECT_EQ("third line", S(Line));
    // Lines count from 1, so 3 is the last of this memo and 4 is the first that is missing.
    EXPECT_FALSE(GetMemoLine(M, 4, Line));
    EXPECT_EQ("no line 4: the memo has 3 lines", S(MissingLineReason(Source, 4)));

    struct TPlace {
        const char* What;
        int Line, Column;
        bool Answer;
        const char* Reason;
    };
    const TPlace kPlaces[] = {
        {"the start", 1, 1, true, ""},
        {"inside a line", 3, 7, true, ""},
        {"one past a line's end is its end", 2, 2, true, ""},
        {"two past a line's end", 2, 3, false, "no column 3 in line 2: it has 1 characters, columns 1 to 2"},
        {"a line past the last", 5, 1, false, "no line 5: the memo has 3 lines"},
        {"column 0", 1, 0, false, "no column 0 in line 1: it has 5 characters, columns 1 to 6"},
    };
    for (const TPlace& C : kPlaces) {
        SetMemoCaret(M, 1, 1);
        EXPECT_EQ(C.Answer, SetMemoCaret(M, C.Line, C.Column)) << C.What;
        int Line = 0, Column = 0;
        ASSERT_TRUE(MemoCaretOf(Source, Line, Column));
        if (C.Answer) {
            EXPECT_EQ(C.Line, Line) << C.What;
            EXPECT_EQ(C.Column, Column) << C.What;
        } else {
            EXPECT_EQ(1, Line) << C.What << ": the caret stays";
            EXPECT_EQ(C.Reason, S(MissingPlaceReason(Source, C.Line, C.Column))) << C.What;
        }
    }

    EXPECT_TRUE(SetMemoSelection(M, 1, 3, 3, 6));
    EXPECT_EQ("rst\nb\nthird", S(MemoSelectionOf(Source)));
    SetMemoCaret(M, 2, 1);
    EXPECT_EQ((std::vector<AnsiString>{"  1: first", "> 2: b", "  3: third line"}), MemoLinesAroundCaret(Source));

    // The text has three breaks of different kinds and must give 4 lines; taking \r\n as two
    // breaks would give 5.
    EXPECT_TRUE(SetMemoText(M, "one\ntwo\r\nthree\rfour"));
    EXPECT_EQ(4, Source->GetLines()->Count()) << "\\n, \\r\\n and \\r each break a line";
    EXPECT_EQ("one\ntwo\nthree\nfour", S(GetMemoText(M)));
    EXPECT_FALSE(SetMemoText(P("Files[TListBox]"), "x"));
}

TEST_F(ControlsTest, TreeNodesAreNamedByTheirTexts)
{
    const AnsiString T = P("Project[TTreeView]");
    EXPECT_TRUE(TreeHasNode(T, "Project1->Unit1.cpp->Unit1.h"));
    // A path has to name each level. Unit1.h stands under Unit1.cpp, so leaving that step out
    // finds nothing.
    EXPECT_FALSE(TreeHasNode(T, "Project1->Unit1.h"));
    EXPECT_EQ("Unit1.cpp\nUnit2.cpp", S(GetTreeChildren(T, "Project1")));
    EXPECT_EQ("Project1", S(GetTreeChildren(T, "")));

    EXPECT_TRUE(SetTreeNode(T, "Project1->Unit1.cpp->Unit1.h"));
    // One entry in the vector also shows that opening the parents did not run OnChange a second
    // time.
    EXPECT_EQ(std::vector<std::string>{"Project1->Unit1.cpp->Unit1.h"}, Changes) << "OnChange ran with the node";
    EXPECT_TRUE(TreeNodeSelected(T, "Project1->Unit1.cpp->Unit1.h"));
    EXPECT_EQ("Project1->Unit1.cpp->Unit1.h", S(GetTreeNode(T)));
    EXPECT_TRUE(TreeNodeExpanded(T, "Project1->Unit1.cpp")) << "its parents open so that it can be seen";

    EXPECT_TRUE(SetTreeExpanded(T, "Project1->Unit1.cpp", false));
    EXPECT_FALSE(TreeNodeExpanded(T, "Project1->Unit1.cpp"));
    EXPECT_TRUE(SetTreeExpanded(T, "Project1->Unit1.cpp", true));
    EXPECT_TRUE(TreeNodeExpanded(T, "Project1->Unit1.cpp"));

    // Three ways to miss: a wrong name among siblings, a wrong name at the top, and a parent
    // without nodes, for which there is no nearest name to offer.
    const std::vector<std::pair<const char*, const char*>> kMissing = {
        {"Project1->Unit3.cpp", "no node \"Unit3.cpp\" under \"Project1\"; nearest: \"Unit1.cpp\", \"Unit2.cpp\""},
        {"Project2", "no node \"Project2\" at the top; nearest: \"Project1\""},
        {"Project1->Unit2.cpp->Unit2.h", "no node \"Unit2.h\" under \"Project1->Unit2.cpp\", which has no nodes"},
    };
    // The earlier choice of Unit1.h is still recorded; without clearing it, the check after the
    // loop could not show that the refused paths chose nothing.
    Changes.clear();
    for (const auto& [Path, Reason] : kMissing) {
        EXPECT_FALSE(SetTreeNode(T, Path)) << Path;
        EXPECT_EQ(Reason, S(MissingNodeReason(Project, Path))) << Path;
    }
    EXPECT_TRUE(Changes.empty()) << "nothing was chosen";
    // Each level is indented by two spaces. Unit1.h is still marked as selected from the choice
    // above, so the refused paths left the selection alone too.
    EXPECT_EQ((std::vector<AnsiString>{"Project1", "  Unit1.cpp", "    Unit1.h  (selected)", "  Unit2.cpp"}),
              TreeOutline(Project));
}

TEST_F(ControlsTest, TypingSendsEachKeyToTheControlsOwnWindow)
{
    // The log has to watch the edit's window before the typing starts, or the first messages would
    // be missed.
    TMessageLog Log;
    Log.Watch(Name->GetHandle());
    EXPECT_TRUE(TypeText(P("Name[TEdit]"), "Hi!"));
    EXPECT_EQ("Hi!", S(Name->GetText()));
    // A capital or a shifted sign is wrapped in its own press and release of Shift. WM_KEYDOWN
    // carries the key and WM_CHAR the character, so "i" is key 'I' with character 'i', and "!" is
    // key '1' with Shift. The empty entry ends the table.
    const TMsgExpect kTyped[] = {
        {WM_KEYDOWN, Sent | WParam, VK_SHIFT}, {WM_KEYDOWN, Sent | WParam, 'H'}, {WM_CHAR, Sent | WParam, 'H'},
        {WM_KEYUP, Sent | WParam, 'H'},        {WM_KEYUP, Sent | WParam, VK_SHIFT},
        {WM_KEYDOWN, Sent | WParam, 'I'},      {WM_CHAR, Sent | WParam, 'i'},    {WM_KEYUP, Sent | WParam, 'I'},
        {WM_KEYDOWN, Sent | WParam, VK_SHIFT}, {WM_KEYDOWN, Sent | WParam, '1'}, {WM_CHAR, Sent | WParam, '!'},
        {WM_KEYUP, Sent | WParam, '1'},        {WM_KEYUP, Sent | WParam, VK_SHIFT}, {}};
    EXPECT_EQ("", Log.Mismatch(kTyped));
    // OnKeyDown of Shift, H, I, Shift, 1.
    ASSERT_EQ(5u, Downs.size());
    // Downs[0] is the press of Shift itself, so the letter H is entry 1 and "i" is entry 2.
    EXPECT_TRUE(Downs[1].second.Contains(ssShift)) << "OnKeyDown of 'H' saw Shift held";
    EXPECT_FALSE(Downs[2].second.Contains(ssShift)) << "'i' came without Shift";
    // The high bit of GetKeyState is set while a key is down, so zero means Shift is no longer
    // held for this thread.
    EXPECT_EQ(0, GetKeyState(VK_SHIFT) & 0x8000) << "the keyboard's state is put back";
    EXPECT_EQ(0, Log.Count(WM_CHAR, Form->GetHandle())) << "nothing went to the form";
}

TEST_F(ControlsTest, KeysReachShortcutsAndTheirDialogs)
{
    struct TCase {
        const char* What;
        const char* Keys;
        bool Answer;
        const char* Reason;
    };
    // Ctrl+F9 is the shortcut of Make1, so a key that is accepted raises Makes to 1 and a refused
    // one leaves it at 0.
    const TCase kCases[] = {
        {"a shortcut of the form's menu", "Ctrl+F9", true, ""},
        {"a modifier spelled otherwise", "ctrl+F9", false, "\"ctrl\" is no modifier: Ctrl, Shift or Alt"},
        {"a key that is no key", "Ctrl+F13", false, "\"F13\" is no key"},
        {"a modifier twice", "Ctrl+Ctrl+A", false, "Ctrl is given twice"},
    };
    for (const TCase& C : kCases) {
        Makes = 0;
        EXPECT_EQ(C.Answer, PressKey(P("Name[TEdit]"), C.Keys)) << C.What;
        EXPECT_EQ(C.Answer ? 1 : 0, Makes) << C.What;
        TKeyStroke Stroke;
        AnsiString Reason;
        // The parser is asked separately because PressKey gives no reason, and both must accept
        // and refuse the same texts.
        EXPECT_EQ(C.Answer, ParseKeyStroke(C.Keys, Stroke, Reason)) << C.What;
        // A position of 0 means the reason begins with the expected words; more may follow them.
        // The accepted row expects no words, so this check passes there whatever the reason holds.
        EXPECT_EQ(0u, S(Reason).find(C.Reason)) << C.What << ": " << S(Reason);
    }

    // Ctrl+D opens a modal dialog from the key's handler: what is typed inside it
    // comes without the Ctrl that is still down for the key that opened it.
    RunFromNextLoop([this] {
        EXPECT_TRUE(TypeText("Application->Dialog[TForm]->DialogEdit[TEdit]", "abc"));
        EXPECT_TRUE(PressKey("Application->Dialog[TForm]->DialogEdit[TEdit]", "Enter"));
    });
    // The steps above must be queued before this key is pressed: ShowModal does not return to the
    // menu handler until the dialog closes, and it is the queued Enter that closes it.
    EXPECT_TRUE(PressKey(P("Name[TEdit]"), "Ctrl+D"));
    EXPECT_EQ(mrOk, DialogResult) << "Enter pressed the dialog's default button";
    // Closing the modal dialog does not free it, because the test form object owns it until the
    // end, so its edit can still be read.
    EXPECT_EQ("abc", S(DialogEdit->GetText()));
    EXPECT_EQ(0, GetKeyState(VK_CONTROL) & 0x8000);
}

TEST_F(ControlsTest, AltAndALetterPicksTheMenuItemOfThatLetter)
{
    TMessageLog Log;
    Log.Watch(Name->GetHandle());
    EXPECT_TRUE(PressKey(P("Name[TEdit]"), "Alt+M"));
    // Messages still waiting are run before the count is read, so a menu choice that arrives by
    // the queue is counted too.
    PumpPending();
    EXPECT_EQ(1, Makes) << "&Make of the form's menu";
    // While Alt is down the letter comes as WM_SYS messages, with the character in lower case
    // because Shift is not held. The release of Alt at the end is expected as a plain WM_KEYUP.
    const TMsgExpect kAlt[] = {{WM_SYSKEYDOWN, Sent | WParam, VK_MENU}, {WM_SYSKEYDOWN, Sent | WParam, 'M'},
                               {WM_SYSCHAR, Sent | WParam, 'm'},        {WM_SYSKEYUP, Sent | WParam, 'M'},
                               {WM_KEYUP, Sent | WParam, VK_MENU},      {}};
    EXPECT_EQ("", Log.Mismatch(kAlt));
}

TEST_F(ControlsTest, EnterInAMemoBreaksTheLine)
{
    SetMemoCaret(P("Source[TMemo]"), 2, 2);
    EXPECT_TRUE(TypeText(P("Source[TMemo]"), "\nnew"));
    EXPECT_EQ("first\nb\nnew\nthird line", S(GetMemoText(P("Source[TMemo]"))));
    // Nothing moves the caret in between, so it still stands after "new" and Backspace takes the
    // "w".
    EXPECT_TRUE(PressKey(P("Source[TMemo]"), "Backspace"));
    EXPECT_EQ("first\nb\nne\nthird line", S(GetMemoText(P("Source[TMemo]"))));
}

TEST_F(ControlsTest, AClickAtAPointReachesTheWindowThere)
{
    // Press covers 10 to 90 across and 300 to 324 down, so 20,310 falls inside it although the
    // path names the form.
    EXPECT_TRUE(ClickControlAt(kForm, 20, 310)) << "on Press, a child of the form";
    EXPECT_EQ(1, Presses);
    // The form is 600 by 440, and no control covers 300,330, so the click is taken but Presses
    // stays at 1.
    EXPECT_TRUE(ClickControlAt(kForm, 300, 330)) << "on the form itself";
    EXPECT_EQ(1, Presses);
    EXPECT_FALSE(ClickControlAt(kForm, 2000, 10)) << "outside the form";
    EXPECT_FALSE(ClickControlAt(P("Hidden[TListBox]"), 1, 1)) << "a hidden control";
}

TEST_F(ControlsTest, AnyControlsCaptionStateAndProperties)
{
    EXPECT_EQ("Found 2", S(GetCaption(P("Caption1[TLabel]"))));
    EXPECT_EQ("Controls", S(GetCaption(kForm)));
    // A menu item's caption comes back with its & mark, as it was set.
    EXPECT_EQ("&Make", S(GetCaption(P("Make1[TMenuItem]"))));
    EXPECT_TRUE(GetEnabled(P("Files[TListBox]")));
    EXPECT_FALSE(GetEnabled(P("Off[TListBox]")));
    EXPECT_TRUE(GetShown(P("Files[TListBox]")));
    EXPECT_FALSE(GetShown(P("Hidden[TListBox]")));
    EXPECT_EQ("Found 2", S(GetProperty(P("Caption1[TLabel]"), "Caption")));
    EXPECT_EQ("False", S(GetProperty(P("Off[TListBox]"), "Enabled")));

    AnsiString Text, Reason;
    // The reason must begin with these words and offer the nearest name; anything after them is
    // left open by the check.
    EXPECT_FALSE(PropertyTextOf(Caption1, "Captoin", Text, Reason));
    EXPECT_EQ(0u, S(Reason).find("a TLabel has no property \"Captoin\"; nearest: \"Caption\"")) << S(Reason);

    // This Name is a text of the test's own and hides the fixture's edit of the same name from
    // here on.
    AnsiString Name, Value;
    // The first = parts name from value, so a value may hold more of them: "Caption=a=b" gives
    // "a=b". A text with nothing before the = is refused, and so is one without any =.
    EXPECT_TRUE(SplitPropertyValue("Caption=a=b", Name, Value));
    EXPECT_EQ("Caption", S(Name));
    EXPECT_EQ("a=b", S(Value));
    EXPECT_FALSE(SplitPropertyValue("=x", Name, Value));
    EXPECT_FALSE(SplitPropertyValue("Caption", Name, Value));
}

} // namespace

namespace {

// What a failing line's record and the inspector show of a control beyond its
// published properties: a list's items, a check-list's ticks, a memo's caret and
// its lines round it, a tree's nodes; nothing for a control that holds none.
TEST(ControlContents, ListsMemosAndTreesShowWhatTheyHold)
{
    // This test has no fixture, so the form lives on the stack; the table below points into it and
    // must not outlast it.
    TControlsForm F;
    SetMemoCaret(TControlsForm::At("Source[TMemo]"), 2, 1);
    F.Files->SetItemIndex(2);
    // Joins each row into one "name = value" text, so that a whole control can be compared, order
    // included, with a plain list.
    auto Rows = [](TComponent* C) {
        std::vector<std::string> Out;
        for (const TContentRow& R : ContentsOf(C))
            Out.push_back(S(R.Name) + " = " + S(R.Value));
        return Out;
    };
    const struct {
        const char* What;
        TComponent* Control;
        std::vector<std::string> Rows;
    } kCases[] = {
        {"a list's items and its choice", F.Files,
         {"Items[0] = Unit1.cpp", "Items[1] = Warning", "Items[2] = Unit2.cpp", "Items[3] = Warning", "ItemIndex = 2"}},
        {"a check-list's ticked items", F.Options, {"Items[0] = Map file [x]", "Items[1] = Debug info", "ItemIndex = -1"}},
        {"a memo's caret and its lines round it", F.Source,
         {"Caret = 2:1", "Lines[1] =   first", "Lines[2] = > b", "Lines[3] =   third line"}},
        {"a tree's nodes by level", F.Project,
         {"Nodes[0] = Project1", "Nodes[1] =   Unit1.cpp", "Nodes[2] =     Unit1.h", "Nodes[3] =   Unit2.cpp"}},
        {"an edit holds nothing more", F.Name, {}},
    };
    for (const auto& C : kCases)
        EXPECT_EQ(C.Rows, Rows(C.Control)) << C.What;

    // With 60 more there are 64 items, and the ItemIndex row makes 65 rows. A limit of 10 leaves 9
    // real rows and one that tells of the rest: 65 - 9 = 56.
    for (int I = 0; I < 60; ++I)
        F.Files->GetItems()->Add("More");
    const std::vector<TContentRow> Cut = ContentsOf(F.Files, 10);
    ASSERT_EQ(10u, Cut.size()) << "at most Most rows";
    EXPECT_EQ("56 more rows", S(Cut.back().Value)) << "the last says how many are left out";
}

} // namespace
