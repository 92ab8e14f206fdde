// Buttons, check boxes, edits, memos, list boxes and labels as real windows: the
// notification each message ends in, and state kept with and without a window.
#include "VclFixture.h"

#include "Clipbrd.h"
#include "StdCtrls.h"

#include <string>
#include <vector>

namespace {

// Counts the calls of the virtual Click and then goes on to TButton::Click, so the normal handling
// of the click still takes place.
class TCountingButton : public TButton {
public:
    using TButton::TButton;
    void Click() override
    {
        ++Overridden;
        TButton::Click();
    }
    int Overridden = 0;
};

} // namespace

// Gives a test a form that is already shown, so a control placed on it has a window at once. Form
// is deleted before the base class tears down, in the reverse order of SetUp.
class ControlsTest : public VclTest {
protected:
    void SetUp() override
    {
        VclTest::SetUp();
        Form = NewForm();
        Form->Show();
    }
    void TearDown() override
    {
        delete Form;
        VclTest::TearDown();
    }
    // Owned by the fixture. Controls left on it go with it, so the tests delete just what they
    // want gone earlier.
    TForm* Form = nullptr;
};

TEST_F(ControlsTest, CheckBoxReactsToBmClickAsToAMouseClick)
{
    TWatchdog Dog(10000);
    struct {
        const char* Case;
        bool Start;
        bool HandlerPutsBack;
        bool End;
        // Traced for the last case: the click checks the box and the handler sees true; it puts
        // back false, which runs it again seeing false; its second SetChecked changes nothing, so
        // the list ends as {true, false}.
        std::vector<bool> SeenByHandler; // Checked as each OnClick saw it
    } const Cases[] = {
        {"unchecked box", false, false, true, {true}},
        {"checked box", true, false, false, {false}},
        // The handler's SetChecked runs OnClick once more, which finds nothing to undo.
        {"handler puts the old state back", false, true, false, {true, false}},
    };
    for (const auto& C : Cases) {
        auto* Box = NewControl<TCheckBox>(Form, 10, 10, 120, 17);
        // Done before OnClick is assigned, because a change from code runs the handler too and
        // would put an extra entry into Seen.
        Box->SetChecked(C.Start);
        std::vector<bool> Seen;
        Box->OnClick = [&](TObject*) {
            Seen.push_back(Box->GetChecked());
            // The limit of five stops a box that runs OnClick without a change from calling itself
            // without end; the comparison of Seen then reports it.
            if (C.HandlerPutsBack && Seen.size() < 5)
                Box->SetChecked(C.Start);
        };
        // Set up after the initial state, so the log holds the click's messages and not those of
        // creating and checking the box. The form is watched as well because the notification goes
        // to the parent.
        TMessageLog Log;
        Log.Watch(Box->GetHandle());
        Log.Watch(Form->GetHandle(), Parent);
        SendMessageA(Box->GetHandle(), BM_CLICK, 0, 0);
        EXPECT_EQ(C.End, Box->GetChecked()) << C.Case;
        EXPECT_EQ(C.End ? BST_CHECKED : BST_UNCHECKED, SendMessageA(Box->GetHandle(), BM_GETCHECK, 0, 0))
            << C.Case << ": the window shows the state";
        EXPECT_EQ(C.SeenByHandler, Seen) << C.Case;
        // The click turns into mouse messages, then the parent's WM_COMMAND, and BM_SETCHECK comes
        // after that. The second BM_SETCHECK is optional because just the case that puts the old
        // state back sends it.
        const TMsgExpect kClickBox[] = {{BM_CLICK, Sent},
                                        {WM_LBUTTONDOWN, Sent},
                                        {WM_LBUTTONUP, Sent},
                                        {WM_COMMAND, Sent | Parent | HiWParam, MAKEWPARAM(0, BN_CLICKED)},
                                        {BM_SETCHECK, Sent},
                                        {BM_SETCHECK, Sent | Optional},
                                        {}};
        EXPECT_SEQUENCE(Log, kClickBox, C.Case);
        // A pass makes its own box, so no state or handler is carried into the next case.
        delete Box;
    }
}

// The three calls to SetChecked cover a change, a repeat of the same value, and a change while
// loading. The count stays at 1 after the first, yet the last one must still reach the window.
TEST_F(ControlsTest, CheckBoxSetFromCodeRunsOnClickButNotWhileLoading)
{
    auto* Box = NewControl<TCheckBox>(Form, 10, 10, 120, 17);
    int Clicks = 0;
    Box->OnClick = [&](TObject*) { ++Clicks; };
    Box->SetChecked(true);
    Box->SetChecked(true);
    EXPECT_EQ(1, Clicks) << "a change from code runs OnClick, no change does not";
    Box->SetLoading(true);
    Box->SetChecked(false);
    Box->SetLoading(false);
    EXPECT_EQ(1, Clicks) << "a layout setting Checked runs no handler";
    EXPECT_EQ(BST_UNCHECKED, SendMessageA(Box->GetHandle(), BM_GETCHECK, 0, 0));
}

// A button reports its click to its parent, and the parent's window procedure brings it back to
// the control. The test follows that way round, first from BM_CLICK and then from the notification
// alone.
TEST_F(ControlsTest, ButtonClickComesBackFromTheParentsWmCommand)
{
    auto* Button = new TCountingButton(Form);
    Button->SetParent(Form);
    int Clicks = 0;
    Button->OnClick = [&](TObject* Sender) {
        EXPECT_EQ(Button, Sender);
        ++Clicks;
    };
    TMessageLog Log;
    Log.Watch(Button->GetHandle());
    Log.Watch(Form->GetHandle(), Parent);
    SendMessageA(Button->GetHandle(), BM_CLICK, 0, 0);
    EXPECT_EQ(1, Clicks);
    EXPECT_EQ(1, Button->Overridden) << "the virtual Click of the button's own class runs";
    const TMsgExpect kClickButton[] = {{BM_CLICK, Sent}, {WM_LBUTTONDOWN, Sent}, {WM_LBUTTONUP, Sent},
                                       {WM_COMMAND, Sent | Parent | HiWParam, MAKEWPARAM(0, BN_CLICKED)}, {}};
    EXPECT_SEQUENCE(Log, kClickButton, "BM_CLICK on a button");

    // The same notification without the mouse: what a button's parent gets from it.
    SendMessageA(Form->GetHandle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(Button->GetHandle()), BN_CLICKED),
                 reinterpret_cast<LPARAM>(Button->GetHandle()));
    EXPECT_EQ(2, Clicks);
}

// The text has two homes: the component while there is no window, the window while there is one.
// The test moves it across in both directions and reads it after each step.
TEST_F(ControlsTest, TextIsKeptWithoutAWindowAndReadFromTheWindowWithOne)
{
    auto* Edit = new TEdit(Form);
    Edit->SetText("before");
    EXPECT_FALSE(Edit->HandleAllocated()) << "no parent, no window";
    EXPECT_THROW(Edit->GetHandle(), EInvalidOperation) << "a control without parent has no window";
    EXPECT_EQ("before", Edit->GetText());
    Edit->SetParent(Form);
    ASSERT_TRUE(Edit->HandleAllocated()) << "a parent with a window makes the child's";
    char Text[64];
    GetWindowTextA(Edit->GetHandle(), Text, sizeof(Text));
    EXPECT_STREQ("before", Text);
    // Goes past the component, so GetText can give "typed" only by asking the window.
    SetWindowTextA(Edit->GetHandle(), "typed");
    EXPECT_EQ("typed", Edit->GetText()) << "the window's text is the text";
    // Taking the parent away destroys the window, so its text has to be fetched back before that.
    Edit->SetParent(nullptr);
    EXPECT_FALSE(Edit->HandleAllocated());
    EXPECT_EQ("typed", Edit->GetText()) << "the text outlives the window";
    delete Edit;
}

// A dialog whose edit gets a long text, is closed and freed, and opened again with
// the text it gave back, as the IDE's option dialogs do with a project's settings:
// the second dialog's edit is given the text before it has a window.
TEST_F(ControlsTest, LongEditTextSurvivesAClosedAndReopenedDialog)
{
    // The lengths lie on both sides of 32767 and 65535, the largest signed and unsigned 16-bit
    // numbers, where a length kept in 16 bits would go wrong.
    const size_t kLengths[] = {30000, 32766, 32767, 65535, 65536, 70000, 140000};
    for (size_t Length : kLengths) {
        SCOPED_TRACE(Length);
        AnsiString Text(Length, ' ');
        // Steps of 7 through the alphabet give a, h, o, v, c and so on, repeating after 26
        // characters, so a piece moved by a few places does not match.
        for (size_t I = 0; I < Length; ++I)
            Text[I] = static_cast<char>('a' + I * 7 % 26);
        // Marks the tail while keeping the length, so a text that lost its end cannot pass for the
        // whole.
        Text.replace(Length - 3, 3, "end");
        TWatchdog Dog(10000, "the dialog with the long edit");

        AnsiString Kept;
        {
            // Lives in this inner block, so the dialog and its edit are gone before the second
            // dialog is made and Kept is all that passes between them.
            TForm Dialog(Application);
            auto* Edit = NewControl<TEdit>(&Dialog, 10, 10, 200, 21);
            // Queued before ShowModal, which does not return until a modal result is set; the call
            // then runs inside the dialog's loop.
            RunFromNextLoop([&] {
                // Pasted into the dialog's edit, then the dialog's OK.
                SendMessageA(Edit->GetHandle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Text.c_str()));
                Dialog.SetModalResult(mrOk);
            });
            Dialog.ShowModal();
            // Read after the dialog has closed but while it still exists.
            Kept = Edit->GetText();
        }
        EXPECT_EQ(Length, Kept.size()) << "read back whole";

        TForm Again(Application);
        auto* Edit = new TEdit(&Again);
        // The edit has no parent yet, so the text is kept by the component until a window is made
        // for it.
        Edit->SetText(Kept);
        int Changes = 0;
        // Attached after SetText, so the count covers what happens from here on: being given a
        // parent, a window and the stored text.
        Edit->OnChange = [&](TObject*) { ++Changes; };
        Edit->SetParent(&Again);
        Edit->SetBounds(10, 10, 200, 21);
        size_t Shown = 0;
        RunFromNextLoop([&] {
            // Asks the window itself, from within the loop where it is sure to exist, so that text
            // kept by the component cannot hide a window that took less.
            Shown = static_cast<size_t>(GetWindowTextLengthA(Edit->GetHandle()));
            Again.SetModalResult(mrOk);
        });
        ASSERT_NO_THROW(Again.ShowModal()) << "the edit's window is made with its text";
        EXPECT_EQ(Length, Shown) << "its window holds the whole text";
        // Compared inside EXPECT_TRUE so that a failure does not print two texts of up to 140000
        // characters.
        EXPECT_TRUE(Edit->GetText() == Text) << "the same text, whole";
        EXPECT_EQ(0, Changes) << "a new window with the kept text is no change";

        // And when the windows are made anew (the form's border changes).
        Again.SetBorderStyle(bsDialog);
        EXPECT_TRUE(Edit->GetText() == Text) << "the same text after a new window";
    }
}

TEST_F(ControlsTest, EditOnChangeAndSelection)
{
    auto* Edit = NewControl<TEdit>(Form, 10, 10, 200, 21);
    std::vector<std::string> Changes;
    Edit->OnChange = [&](TObject*) { Changes.push_back(Edit->GetText()); };
    // The first call changes the text and the second sets the same text again; Changes must hold a
    // single "Application" for both.
    Edit->SetText("Application");
    Edit->SetText("Application");
    Edit->SetFocus();
    // Positions count from 0: in "Application" four characters from position 3 are "lica".
    // Replacing them with nothing leaves "App" and "tion", and counts as one more change.
    Edit->SetSelStart(3);
    Edit->SetSelLength(4);
    EXPECT_EQ("lica", Edit->GetSelText());
    Edit->SetSelText("");
    EXPECT_EQ("Apption", Edit->GetText());
    EXPECT_EQ((std::vector<std::string>{"Application", "Apption"}), Changes) << "EN_CHANGE, once per change";
}

TEST_F(ControlsTest, KeyDownAndKeyPressHandlersSeeAndSwallowKeys)
{
    TWatchdog Dog(10000);
    auto* Edit = NewControl<TEdit>(Form, 10, 10, 200, 21);
    Edit->SetText("abc");
    Edit->SetFocus();
    std::vector<std::string> Seen;
    // Shared with the handler, so the test can choose the key to swallow between presses. 0
    // swallows nothing, as no real key has that code.
    Word SwallowKey = 0;
    // Writes a key as its code and the modifiers in the fixed order shift, ctrl, alt. VK_F5 is
    // 116, so Ctrl+Shift+F5 reads "116+shift+ctrl" however the modifiers were passed. The entry is
    // made before Key may be cleared.
    Edit->OnKeyDown = [&](TObject*, Word& Key, TShiftState Shift) {
        std::string S = std::to_string(Key);
        if (Shift.Contains(ssShift))
            S += "+shift";
        if (Shift.Contains(ssCtrl))
            S += "+ctrl";
        if (Shift.Contains(ssAlt))
            S += "+alt";
        Seen.push_back(S);
        if (Key == SwallowKey)
            Key = 0;
    };
    // Works on characters where OnKeyDown works on keys. Key is a reference: what the handler
    // leaves in it is what the edit receives, and 0 means nothing.
    Edit->OnKeyPress = [&](TObject*, char& Key) {
        if (Key == 'q')
            Key = 0;
        else if (Key == 'u')
            Key = 'U';
    };

    const struct {
        const char* Case;
        WORD Key;
        unsigned Modifiers;
        const char* Expected;
    } Shifts[] = {
        {"plain", 'K', 0, "75"},
        {"shift", 'K', kShift, "75+shift"},
        {"ctrl", 'K', kCtrl, "75+ctrl"},
        {"alt", 'K', kAlt, "75+alt"},
        {"ctrl and shift", VK_F5, kCtrl | kShift, "116+shift+ctrl"},
    };
    for (const auto& C : Shifts) {
        Seen.clear();
        PressKey(Edit->GetHandle(), C.Key, C.Modifiers);
        // Exactly one entry: the modifier keys held down must not run the handler on their own. It
        // also guards the access to Seen[0].
        ASSERT_EQ(1u, Seen.size()) << C.Case;
        EXPECT_EQ(C.Expected, Seen[0]) << C.Case;
    }

    // Delete at the start: the edit removes a character unless the handler took the key.
    Edit->SetText("abc");
    // With the caret in front of "abc", Delete has a character to remove, so an unchanged text
    // proves that the key was swallowed.
    Edit->SetSelStart(0);
    SwallowKey = VK_DELETE;
    PressKey(Edit->GetHandle(), VK_DELETE);
    EXPECT_EQ("abc", Edit->GetText()) << "Key = 0 in OnKeyDown swallows the key";
    SwallowKey = 0;
    PressKey(Edit->GetHandle(), VK_DELETE);
    EXPECT_EQ("bc", Edit->GetText()) << "a key passed on reaches the edit";

    Edit->SetText("");
    // The q is dropped, the u becomes U, and i and z pass through, which leaves "Uiz".
    TypeChars(Edit->GetHandle(), "quiz");
    EXPECT_EQ("Uiz", Edit->GetText()) << "OnKeyPress swallows (Key = 0) and replaces characters";
}

TEST_F(ControlsTest, MemoLinesWithAndWithoutAWindow)
{
    // Without a window the lines come from the text the component keeps, with one from the window.
    // The same steps must give the same results for both.
    for (bool WithWindow : {false, true}) {
        const char* Case = WithWindow ? "with a window" : "without a window";
        auto* Memo = new TMemo(Form);
        if (WithWindow) {
            Memo->SetParent(Form);
            Memo->SetBounds(0, 0, 200, 100);
        }
        TStrings* Lines = Memo->GetLines();
        EXPECT_EQ(0, Lines->Count()) << Case;
        Lines->Add("one");
        Lines->Add("two");
        EXPECT_EQ("one\r\ntwo\r\n", Memo->GetText()) << Case;
        EXPECT_EQ(2, Lines->Count()) << Case << ": a final line break makes no empty line";
        // From one, two the steps go to one, middle, two, then first, middle, two; Delete(2) takes
        // the last, since indexes count from 0.
        Lines->Insert(1, "middle");
        Lines->Put(0, "first");
        Lines->Delete(2);
        EXPECT_EQ("first\r\nmiddle\r\n", Memo->GetText()) << Case;
        Memo->SetText("typed without a break");
        // The missing break is put in before the new line, and none is added after it: the text
        // ended without a break and still does.
        Lines->Add("added");
        EXPECT_EQ("typed without a break\r\nadded", Memo->GetText()) << Case << ": Add after a last line without a break";
        EXPECT_EQ("added", Lines->Get(1)) << Case;
        // Two lines have the indexes 0 and 1, so 2 is the first one out of range.
        EXPECT_THROW(Lines->Get(2), EComponentError) << Case;
        Lines->Clear();
        EXPECT_EQ(0, Lines->Count()) << Case;
        delete Memo;
    }
}

TEST_F(ControlsTest, MemoKeepsTextAndLinesWhenItsWindowIsMadeAgain)
{
    auto* Memo = NewControl<TMemo>(Form, 0, 0, 200, 100);
    Memo->GetLines()->Add("kept");
    // Kept to show that the window was replaced. The checks below ask GetHandle again, as this
    // handle is no longer valid then.
    HWND Old = Memo->GetHandle();
    Memo->SetWordWrap(false);
    Memo->SetScrollBars(ssBoth);
    EXPECT_FALSE(IsWindow(Old)) << "new styles, new window";
    const LONG Style = GetWindowLongA(Memo->GetHandle(), GWL_STYLE);
    // ES_AUTOHSCROLL is the window's side of WordWrap = false: lines scroll sideways instead of
    // being wrapped.
    EXPECT_TRUE((Style & WS_HSCROLL) && (Style & WS_VSCROLL) && (Style & ES_AUTOHSCROLL));
    EXPECT_EQ("kept\r\n", Memo->GetText());
    EXPECT_EQ(Form, Memo->GetParent());
}

// Uses the real clipboard, so the steps depend on each other and on no other program writing to it
// in between.
TEST_F(ControlsTest, ClipboardThroughTheMemo)
{
    auto* Memo = NewControl<TMemo>(Form, 0, 0, 200, 100);
    Memo->SetText("cut me here");
    Memo->SetFocus();
    Memo->SetSelStart(0);
    Memo->SetSelLength(4);
    Memo->CopyToClipboard();
    EXPECT_EQ("cut ", Clipboard()->GetAsText());
    // Works on the selection that CopyToClipboard left in place, and puts the same "cut " on the
    // clipboard for the paste below.
    Memo->CutToClipboard();
    EXPECT_EQ("me here", Memo->GetText());
    // "me here" has seven characters, so 7 is the end of the text and the paste appends.
    Memo->SetSelStart(7);
    Memo->PasteFromClipboard();
    EXPECT_EQ("me herecut ", Memo->GetText());
    Clipboard()->SetAsText("from the clipboard");
    // With everything selected, the paste replaces the old text instead of adding to it.
    Memo->SelectAll();
    Memo->PasteFromClipboard();
    EXPECT_EQ("from the clipboard", Memo->GetText());
}

TEST_F(ControlsTest, ListBoxNotifiesOnlyForTheUsersSelection)
{
    TWatchdog Dog(10000);
    auto* List = new TListBox(Form);
    List->GetItems()->Add("..");
    List->GetItems()->Add("Alpha");
    List->GetItems()->Add("Beta");
    // Set while there is no window: the index, like the three items, has to be kept and handed to
    // the list box once SetParent makes it.
    List->SetItemIndex(1);
    List->SetParent(Form);
    List->SetBounds(10, 10, 150, 100);
    EXPECT_EQ(3, SendMessageA(List->GetHandle(), LB_GETCOUNT, 0, 0)) << "items made before the window go into it";
    EXPECT_EQ(1, List->GetItemIndex()) << "so does the selection";

    std::vector<int> Clicks;
    List->OnClick = [&](TObject*) { Clicks.push_back(List->GetItemIndex()); };
    // LB_SETCURSEL makes Windows send no selection notification, and SetItemIndex must be just as
    // quiet.
    SendMessageA(List->GetHandle(), LB_SETCURSEL, 2, 0);
    List->SetItemIndex(0);
    EXPECT_TRUE(Clicks.empty()) << "a selection made by code is no click";

    List->SetFocus();
    // The selection stands at 0 here. The click moves it to 2, Up to 1 and Home back to 0, so each
    // of the three steps is a real change.
    ClickListBoxItem(List->GetHandle(), 2);
    PressKey(List->GetHandle(), VK_UP);
    PressKey(List->GetHandle(), VK_HOME);
    EXPECT_EQ((std::vector<int>{2, 1, 0}), Clicks) << "mouse and keyboard selections each notify once";

    List->GetItems()->Clear();
    EXPECT_EQ(-1, List->GetItemIndex()) << "-1 for no selection";
    EXPECT_EQ(0, SendMessageA(List->GetHandle(), LB_GETCOUNT, 0, 0));
}

TEST_F(ControlsTest, ListBoxItemsSurviveANewWindow)
{
    auto* List = NewControl<TListBox>(Form, 10, 10, 150, 100);
    List->GetItems()->Add("b");
    List->GetItems()->Add("a");
    List->SetItemIndex(1);
    // LBS_SORT takes effect when a list box is created, so the window is made again and the items
    // are put into the new one. "b", "a" then come back as "a", "b".
    List->SetSorted(true);
    EXPECT_TRUE(GetWindowLongA(List->GetHandle(), GWL_STYLE) & LBS_SORT);
    ASSERT_EQ(2, List->GetItems()->Count());
    EXPECT_EQ("a", List->GetItems()->Get(0)) << "the new window sorts them";
    // In a sorted list the order decides where an item goes, so asking for a position is refused.
    EXPECT_THROW(List->GetItems()->Insert(0, "c"), EComponentError) << "no insert at a place in a sorted list";
}

TEST_F(ControlsTest, LabelAlignmentWrappingAndAutoSize)
{
    auto* Label = NewControl<TLabel>(Form, 10, 10, 100, 13);
    const struct {
        TAlignment Alignment;
        bool WordWrap;
        LONG Type;
    } Styles[] = {
        {taLeftJustify, false, SS_LEFTNOWORDWRAP},
        {taLeftJustify, true, SS_LEFT},
        {taCenter, false, SS_CENTER},
        {taRightJustify, false, SS_RIGHT},
    };
    // Switched off first, so the style changes and the longer caption cannot alter the width of
    // 100 that is checked below.
    Label->SetAutoSize(false);
    for (const auto& S : Styles) {
        Label->SetAlignment(S.Alignment);
        Label->SetWordWrap(S.WordWrap);
        EXPECT_EQ(S.Type, GetWindowLongA(Label->GetHandle(), GWL_STYLE) & SS_TYPEMASK)
            << GetStrProp(Label, "Alignment") << " wrap " << S.WordWrap;
    }
    // The last row left the label right-aligned; the size checks start from a plain left-aligned
    // label on one line.
    Label->SetAlignment(taLeftJustify);
    Label->SetWordWrap(false);
    Label->SetCaption("A fairly long caption for a label");
    EXPECT_EQ(100, Label->GetWidth()) << "AutoSize false keeps the size";
    Label->SetAutoSize(true);
    EXPECT_GT(Label->GetWidth(), 100) << "AutoSize fits the text";
    const int OneLine = Label->GetHeight();
    EXPECT_GT(OneLine, 0);
    // 60 is narrower than the caption, which took more than 100 on one line, so wrapping must give
    // several lines and a greater height.
    Label->SetWidth(60);
    Label->SetWordWrap(true);
    EXPECT_EQ(60, Label->GetWidth()) << "a wrapping label keeps its width";
    EXPECT_GT(Label->GetHeight(), OneLine) << "and grows in height";
    int Clicks = 0;
    Label->OnClick = [&](TObject*) { ++Clicks; };
    ClickAt(Label->GetHandle(), 2, 2);
    EXPECT_EQ(1, Clicks) << "a label takes mouse clicks";
}

TEST_F(ControlsTest, TabEnterAndEscapeGoToTheForm)
{
    TWatchdog Dog(10000);
    auto* A = NewControl<TEdit>(Form, 10, 10, 100, 21);
    auto* B = NewControl<TButton>(Form, 10, 40, 75, 25);
    auto* Hidden = NewControl<TEdit>(Form, 10, 70, 100, 21);
    auto* C = NewControl<TEdit>(Form, 10, 100, 100, 21);
    auto* Ok = NewControl<TButton>(Form, 100, 40, 75, 25);
    Hidden->Hide();
    Ok->SetDefault(true);
    auto* Cancel = NewControl<TButton>(Form, 200, 40, 75, 25);
    Cancel->SetCancel(true);
    // Moves C from fourth place to the front. The order is then C, A, B, Hidden, Ok, Cancel, which
    // is the way the Tab presses below go.
    C->SetTabOrder(0);
    std::vector<std::string> Clicked;
    B->OnClick = [&](TObject*) { Clicked.push_back("B"); };
    Ok->OnClick = [&](TObject*) { Clicked.push_back("Ok"); };
    Cancel->OnClick = [&](TObject*) { Clicked.push_back("Cancel"); };

    C->SetFocus();
    PressKey(C->GetHandle(), VK_TAB);
    EXPECT_TRUE(A->Focused()) << "after the first in tab order comes the next";
    PressKey(A->GetHandle(), VK_TAB);
    EXPECT_TRUE(B->Focused());
    // Hidden stands between B and Ok in the tab order, so this step is the one that has to skip
    // it.
    PressKey(B->GetHandle(), VK_TAB);
    EXPECT_TRUE(Ok->Focused()) << "a hidden control is passed over";
    PressKey(Ok->GetHandle(), VK_TAB, kShift);
    EXPECT_TRUE(B->Focused()) << "Shift+Tab goes back";
    EXPECT_EQ("", A->GetText()) << "no tab character typed anywhere";

    // B has the focus, so Enter clicks B although Ok is the default. From the edit A the same key
    // reaches Ok, and Escape reaches Cancel without either having the focus.
    PressKey(B->GetHandle(), VK_RETURN);
    A->SetFocus();
    PressKey(A->GetHandle(), VK_RETURN);
    PressKey(A->GetHandle(), VK_ESCAPE);
    EXPECT_EQ((std::vector<std::string>{"B", "Ok", "Cancel"}), Clicked)
        << "Enter clicks the focused button, else the default one; Esc the cancel one";
}

// Owner and parent are different forms here: Form owns the edit, Panel holds it. Deleting the
// parent must free the edit and also take it off its owner's list.
TEST_F(ControlsTest, DestroyingAParentDestroysTheControlsItHolds)
{
    auto* Panel = new TForm(nullptr);
    Panel->Show();
    auto* Owned = new TEdit(Form); // owned by another form, held by this one
    Owned->SetParent(Panel);
    // Taken now because Owned points to a freed object once Panel is deleted.
    HWND Window = Owned->GetHandle();
    bool Gone = false;
    struct TWatch : TComponent {
        using TComponent::TComponent;
        bool* Flag = nullptr;
        // Called with opRemove when a component it was registered with is being destroyed. Flag is
        // tested because it is null until the test sets it.
        void Notification(TComponent* C, TOperation Op) override
        {
            if (Op == opRemove && Flag)
                *Flag = true;
        }
    } Watcher(nullptr);
    Watcher.Flag = &Gone;
    // The watcher neither owns nor holds the edit, so it has to ask to be told of its end.
    Owned->FreeNotification(&Watcher);
    const int Components = Form->ComponentCount();
    delete Panel;
    EXPECT_TRUE(Gone) << "the held control is freed with its parent";
    EXPECT_FALSE(IsWindow(Window));
    EXPECT_EQ(Components - 1, Form->ComponentCount()) << "and leaves its owner";
}

TEST_F(ControlsTest, AControlOutlivesAWindowDestroyedFromOutside)
{
    auto* Inner = new TForm(nullptr);
    Inner->Show();
    auto* Edit = NewControl<TEdit>(Inner, 8, 8, 100, 21);
    // Written to the window alone, so the text can survive only if the component takes it over
    // while the window is being destroyed.
    SetWindowTextA(Edit->GetHandle(), "typed");
    HWND EditWindow = Edit->GetHandle(), InnerWindow = Inner->GetHandle();
    EXPECT_EQ(Edit, TControl::FindControl(EditWindow)) << "a window leads back to its control";
    // Windows destroys child windows together with their parent, so this one call takes the edit's
    // window too. Neither component is deleted, and both must notice that their handle is gone.
    DestroyWindow(InnerWindow);
    EXPECT_FALSE(Edit->HandleAllocated());
    EXPECT_FALSE(Inner->HandleAllocated());
    // The handles may be given to new windows: they must lead to nothing now.
    EXPECT_EQ(nullptr, TControl::FindControl(EditWindow));
    EXPECT_EQ(nullptr, TControl::FindControl(InnerWindow));
    EXPECT_EQ("typed", Edit->GetText()) << "the text the window had";
    Inner->Hide();
    // Showing the form again makes its window and the edit's, which must start with the text kept
    // in between.
    Inner->Show();
    ASSERT_TRUE(Edit->HandleAllocated()) << "new windows for both";
    char Text[32];
    GetWindowTextA(Edit->GetHandle(), Text, sizeof(Text));
    EXPECT_STREQ("typed", Text);
    delete Inner;
}
