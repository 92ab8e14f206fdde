// The demo IDE as a person works it: components dropped from the palette onto Form1
// and named as the designer names them, the Object Inspector reading and setting
// their properties and writing an event's handler, the code editor's caret
// position, its code-completion list on its timer, Search|Find and Replace with
// their history, Environment Options, the palette's hint, and the shortcuts: the
// main form's reach a key in the editor, while a key in a package's window goes to
// that window's own handlers.
#include "IdeFixture.h"

#include "CompletionForm.h"
#include "Designer.h"
#include "EditorForm.h"
#include "EnvironmentForm.h"
#include "F_script.h"
#include "FindForm.h"
#include "IdeDelays.h"
#include "InspectorForm.h"

#include "tests/support/Actions.h"
#include "tests/support/Input.h"
#include "tests/support/MessageBoxAnswerer.h"

namespace {

// Scales the IDE's delays for one scope. The destructor puts back 1, not the factor that was there
// before, so two of these must not be nested. It also runs when a fatal assertion returns early
// from the test, which keeps a short factor from leaking into the next one.
struct TFactor {
    explicit TFactor(double F) { SetSlowFactor(F); }
    ~TFactor() { SetSlowFactor(1); }
};

// Splits the list's lines one at a time until the name matches. "(none)" means the list has no
// such line, while an empty string means the line is there with no value. The tests rely on that
// difference for OnClick on the two inspector pages.
AnsiString PropertyValue(TInspectorForm* Inspector, const AnsiString& Name, TListBox* List = nullptr)
{
    List = List ? List : Inspector->PropertyList;
    for (int I = 0; I < List->GetItems()->Count(); ++I) {
        AnsiString N, V;
        TInspectorForm::SplitLine(List->GetItems()->Get(I), N, V);
        if (N == Name)
            return V;
    }
    return "(none)";
}

// Gives the row of a property, or -1 when it is missing, so a caller has to check for 0 or more
// before selecting or clicking the row.
int IndexOfProperty(TListBox* List, const AnsiString& Name)
{
    for (int I = 0; I < List->GetItems()->Count(); ++I) {
        AnsiString N, V;
        TInspectorForm::SplitLine(List->GetItems()->Get(I), N, V);
        if (N == Name)
            return I;
    }
    return -1;
}

// Plays the message order Windows uses for a double click, where the second press arrives as
// WM_LBUTTONDBLCLK instead of another WM_LBUTTONDOWN. The first down and up therefore count as an
// ordinary click as well. The messages are sent, so they are handled before the call goes on; the
// pump then deals with whatever they posted.
void DoubleClick(HWND Window)
{
    RECT R;
    GetClientRect(Window, &R);
    const LPARAM At = MAKELPARAM(R.right / 2, R.bottom / 2);
    SendMessageA(Window, WM_LBUTTONDOWN, MK_LBUTTON, At);
    SendMessageA(Window, WM_LBUTTONUP, 0, At);
    SendMessageA(Window, WM_LBUTTONDBLCLK, MK_LBUTTON, At);
    SendMessageA(Window, WM_LBUTTONUP, 0, At);
    PumpPending();
}

} // namespace

TEST(IdeDesigner, ComponentsAreNamedWithTheNextFreeNumber)
{
    TComponent Owner(nullptr);
    Owner.SetName("Form1");
    EXPECT_EQ("Button", NameStem("TButton"));
    EXPECT_EQ("Button1", NextComponentName(&Owner, "Button"));
    // Declared after Owner, so they are destroyed before it. An owner frees the components it
    // still holds, and these two live on the stack.
    TComponent A(&Owner), B(&Owner);
    A.SetName("Button1");
    B.SetName("button3");
    // The lowest gap is taken, not the number after the highest: 1 is in use and 2 is free, so the
    // 3 does not matter.
    EXPECT_EQ("Button2", NextComponentName(&Owner, "Button"));
    A.SetName("Other");
    EXPECT_EQ("Button1", NextComponentName(&Owner, "Button")) << "a number freed is free again";
    EXPECT_EQ("Form2", NextComponentName(&Owner, "Form")) << "the owner's own name is taken";
}

TEST_F(TIdeFixture, PaletteDropsNamedComponentsTheInspectorEdits)
{
    StartIde({}, false);
    TMainForm* Main = FIde->MainForm();
    TInspectorForm* Inspector = FIde->Inspector();
    EXPECT_EQ(nullptr, FIde->Designer().FormIfMade()) << "Form1 comes when it is needed";

    // A double click on a palette button makes one at once, twice two.
    DoubleClick(Main->PaletteTButton->GetHandle());
    DoubleClick(Main->PaletteTButton->GetHandle());
    // Fetched only now, because the form did not exist until the first drop made it.
    TForm1* Form = FIde->Designer().FormIfMade();
    ASSERT_TRUE(Form);
    EXPECT_TRUE(Form->Showing());
    auto* Button1 = dynamic_cast<TButton*>(Form->FindComponent("Button1"));
    auto* Button2 = dynamic_cast<TButton*>(Form->FindComponent("Button2"));
    ASSERT_TRUE(Button1 && Button2);
    // A dropped button takes its new name as its caption.
    EXPECT_EQ("Button2", Button2->GetCaption());
    EXPECT_EQ(Form, Button2->GetParent());
    // The first half of a double click is a plain click, which by itself would leave the type
    // chosen. The button must be up again, or the next click on the form would drop one more.
    EXPECT_FALSE(Main->PaletteTButton->GetDown());
    EXPECT_EQ("Button2: TButton", Inspector->ObjectEdit->GetText());
    // A drop also declares the component as a field in the unit's header, so form and source stay
    // in step.
    EXPECT_NE(AnsiString::npos, FIde->Project().Units[0].Header.find("TButton *Button2;"));

    // Chosen, then a click on the form: one there, and the palette is up again.
    Main->ComponentPalette->SetActivePage(Main->StandardPage);
    ClickAt(Main->PaletteTLabel->GetHandle(), 5, 5);
    EXPECT_TRUE(Main->PaletteTLabel->GetDown());
    EXPECT_EQ("TLabel", FIde->Designer().Chosen());
    ClickAt(Form->GetHandle(), 120, 90);
    auto* Label1 = dynamic_cast<TLabel*>(Form->FindComponent("Label1"));
    ASSERT_TRUE(Label1);
    // The clicked client point becomes the label's top left corner.
    EXPECT_EQ(120, Label1->GetLeft());
    EXPECT_EQ(90, Label1->GetTop());
    EXPECT_FALSE(Main->PaletteTLabel->GetDown());
    EXPECT_EQ(Label1, Inspector->Inspected());
    DoubleClick(Main->PaletteTCheckListBox->GetHandle());
    EXPECT_TRUE(Form->FindComponent("CheckListBox1"));

    // The inspector: properties from the type information, sorted, set on Enter.
    Press(Button1);
    EXPECT_EQ(Button1, Inspector->Inspected()) << "a click on a designed button selects it";
    EXPECT_EQ("Button1", PropertyValue(Inspector, "Caption"));
    EXPECT_EQ("75", PropertyValue(Inspector, "Width"));
    EXPECT_EQ("(none)", PropertyValue(Inspector, "OnClick")) << "events are on their own page";
    // Empty, not "(none)": the event has its line here but no handler yet.
    EXPECT_EQ("", PropertyValue(Inspector, "OnClick", Inspector->EventList));
    const int Caption = IndexOfProperty(Inspector->PropertyList, "Caption");
    ASSERT_LE(0, Caption);
    // Sorted order puts Cancel first, since the names part at the third letter and n comes before
    // p.
    EXPECT_LT(IndexOfProperty(Inspector->PropertyList, "Cancel"), Caption);
    // Choosing the row loads its value into ValueEdit and decides which property Enter will set,
    // so it has to come before the edit.
    ClickListBoxItem(Inspector->PropertyList->GetHandle(), Caption);
    EXPECT_EQ("Button1", Inspector->ValueEdit->GetText());
    Inspector->ValueEdit->SetText("&OK");
    PressKey(Inspector->ValueEdit->GetHandle(), VK_RETURN);
    EXPECT_EQ("&OK", Button1->GetCaption()) << "the designed form shows it at once";
    EXPECT_EQ("&OK", PropertyValue(Inspector, "Caption"));

    // A value the property does not take is refused, said, and nothing changes.
    idetest::TStderrCapture Err;
    EXPECT_FALSE(Inspector->SetValue("Width", "wide"));
    EXPECT_TRUE(Inspector->SetValue("Name", "OkButton"));
    const std::string Said = Err.Finish();
    EXPECT_FALSE(Said.empty());
    // Still the width read before the refused "wide".
    EXPECT_EQ(75, Button1->GetWidth());
    EXPECT_EQ("OkButton: TButton", Inspector->ObjectEdit->GetText());
    // The rename to OkButton left number 1 unused while Button2 still holds 2, so this drop
    // becomes Button1 and not Button3.
    DoubleClick(Main->PaletteTButton->GetHandle());
    EXPECT_TRUE(dynamic_cast<TButton*>(Form->FindComponent("Button1"))) << "Button1 is free again";

    // An event's handler: named, written into Unit1.cpp, shown in the editor.
    Press(Button2);
    const int OnClick = IndexOfProperty(Inspector->EventList, "OnClick");
    ASSERT_LE(0, OnClick);
    // The handler is called directly below and works on the selected row, so the selection must be
    // made first.
    Inspector->EventList->SetItemIndex(OnClick);
    Inspector->EventListDblClick(Inspector->EventList);
    // The name is the component's name plus the event's without its "On": Button2 and Click.
    EXPECT_EQ("Button2Click", PropertyValue(Inspector, "OnClick", Inspector->EventList));
    const AnsiString Source = FIde->UnitSource(0);
    EXPECT_NE(AnsiString::npos, Source.find("void __fastcall TForm1::Button2Click(TObject *Sender)\r\n{\r\n"));
    EXPECT_NE(AnsiString::npos, FIde->Project().Units[0].Header.find("void __fastcall Button2Click(TObject *Sender);"));
    TMemo* Memo = FIde->Editor()->SourceMemo;
    // EM_LINEFROMCHAR counts lines from 0 and the status panel from 1, hence the Line + 1 below.
    // Column 1 is the start of the empty line between the braces.
    const int Line = static_cast<int>(SendMessageA(Memo->GetHandle(), EM_LINEFROMCHAR, Memo->GetSelStart(), 0));
    EXPECT_EQ("", Memo->GetLines()->Get(Line)) << "the caret in the handler's body";
    EXPECT_EQ(IntToStr(Line + 1) + ": 1", FIde->Editor()->StatusBar->GetPanelText(0));
}

TEST_F(TIdeFixture, CompletionListComesAfterItsDelayAndGoesOnEscOrAChoice)
{
    // Set before the IDE starts and alive to the end, so the timer's interval and the DelayMs it
    // is compared with use the same factor.
    TFactor Quick(0.1);
    StartIde({}, false);
    TEditorForm* Editor = FIde->Editor();
    TMemo* Memo = Editor->SourceMemo;
    EXPECT_EQ("1: 1", Editor->StatusBar->GetPanelText(0));
    Editor->Show();
    Memo->SetFocus();
    // Typing at the very end lets the last check look only at the tail of the text.
    Memo->SetSelStart(static_cast<int>(Memo->GetText().size()));
    TypeChars(Memo->GetHandle(), "Form1.");
    EXPECT_EQ(DelayMs(TIdeDelay::Completion), Editor->CompletionTimer->GetInterval());
    EXPECT_TRUE(Editor->CompletionTimer->GetEnabled());
    // The completion form may not have been made yet, so the null test comes first.
    EXPECT_TRUE(!Editor->Completion() || !Editor->Completion()->Shown()) << "not at once";
    // Fatal on failure, because the lines below go through Completion() without testing it again.
    ASSERT_TRUE(PumpUntil([&] { return Editor->Completion() && Editor->Completion()->Shown(); }));
    TListBox* List = Editor->Completion()->CompletionList;
    EXPECT_LE(0, List->GetItems()->IndexOf("Caption"));
    // Focus stays in the memo, which is why Esc, Down and Enter are all sent to the memo's window
    // below.
    EXPECT_EQ(Memo->GetHandle(), GetFocus()) << "the list takes no focus";
    PressKey(Memo->GetHandle(), VK_ESCAPE);
    EXPECT_FALSE(Editor->Completion()->Shown());

    // "->" too; Down and Enter choose.
    TypeChars(Memo->GetHandle(), "\rthis->");
    ASSERT_TRUE(PumpUntil([&] { return Editor->Completion()->Shown(); }));
    // Selects the row just above Caption so that one Down lands on it: with Caption at row 5, row
    // 4 is selected and Down moves to 5.
    List->SetItemIndex(List->GetItems()->IndexOf("Caption") - 1);
    PressKey(Memo->GetHandle(), VK_DOWN);
    PressKey(Memo->GetHandle(), VK_RETURN);
    EXPECT_FALSE(Editor->Completion()->Shown());
    const AnsiString Text = Memo->GetText();
    // "this->Caption" is 13 characters. The text ending exactly there also shows that Enter was
    // used up by the choice and put no line break in the memo.
    EXPECT_EQ("this->Caption", Text.substr(Text.size() - 13)) << Text;

    // Off in Environment Options, nothing comes.
    FIde->Environment().CodeCompletion = false;
    TypeChars(Memo->GetHandle(), ".");
    // The timer not being armed settles it without waiting for a list that should not come.
    EXPECT_FALSE(Editor->CompletionTimer->GetEnabled());
}

TEST_F(TIdeFixture, FindAndReplaceKeepTheirHistoryAndSayWhatIsNotFound)
{
    StartIde({});
    TMemo* Memo = FIde->Editor()->SourceMemo;
    // Runs one search through the real dialog: Pick opens it, the callback fills it in and presses
    // a button, and the result is the history the dialog offered when it opened, before Text was
    // added.
    auto Search = [&](const std::function<void()>& Pick, const char* Text, bool Replace, const char* With = "",
                      bool All = false) {
        std::vector<AnsiString> History;
        // This lambda returns a value, so a fatal assertion cannot stand here. Inside the
        // callback, which returns nothing, ASSERT_TRUE can, but it leaves only the callback.
        EXPECT_TRUE(WhileModal(
            [&](TCustomForm* Form) {
                auto* Dialog = dynamic_cast<TFindForm*>(Form);
                ASSERT_TRUE(Dialog);
                // One form class serves both commands; its name and the visible replace box tell
                // them apart.
                EXPECT_EQ(Replace ? "ReplaceTextDialog" : "FindTextDialog", Dialog->GetName());
                EXPECT_EQ(Replace, Dialog->ReplaceCombo->GetVisible());
                // Read before the text is set and the button pressed, so the current search is not
                // in it.
                for (int I = 0; I < Dialog->FindCombo->GetItems()->Count(); ++I)
                    History.push_back(Dialog->FindCombo->GetItems()->Get(I));
                Dialog->FindCombo->SetText(Text);
                Dialog->ReplaceCombo->SetText(With);
                Press(All ? Dialog->ReplaceAllButton : Dialog->OkButton);
            },
            Pick, Text));
        return History;
    };
    Memo->SetSelStart(0);
    // Ctrl+F in the code editor reaches Search|Find through the main form's menu.
    EXPECT_TRUE(Search([&] { PressKey(Memo->GetHandle(), 'F', kCtrl); }, "TForm1", false).empty());
    EXPECT_EQ("TForm1", Memo->GetSelText());
    const int First = Memo->GetSelStart();
    PressKey(Memo->GetHandle(), VK_F3);
    EXPECT_LT(First, Memo->GetSelStart()) << "F3 finds the next one";

    // Must exist before the search below, whose message box is modal and would otherwise wait for
    // a person.
    TMessageBoxAnswerer Answer(IDOK);
    const std::vector<AnsiString> History =
        Search([&] { PostMenuPick(FIde->MainForm()->SearchFindItem); }, "nowhere", false);
    // Only the earlier search is listed. The failed "nowhere" is remembered too, and heads the
    // list when the Replace dialog opens.
    EXPECT_EQ(std::vector<AnsiString>{"TForm1"}, History);
    ASSERT_EQ(1u, Answer.Count());
    EXPECT_EQ("Search string 'nowhere' not found", Answer.Boxes()[0].Text);
    EXPECT_EQ("Information", Answer.Boxes()[0].Caption);

    Memo->SetSelStart(0);
    EXPECT_EQ((std::vector<AnsiString>{"nowhere", "TForm1"}),
              Search([&] { PostMenuPick(FIde->MainForm()->SearchReplaceItem); }, "TForm1", true, "TMainWindow",
                     true));
    EXPECT_EQ(AnsiString::npos, Memo->GetText().find("TForm1"));
    // The constructor's qualified name accounts for two of the three replacements counted below.
    EXPECT_NE(AnsiString::npos, Memo->GetText().find("TMainWindow::TMainWindow"));
    EXPECT_EQ("3 occurrences of 'TForm1' replaced", FIde->MainForm()->StatusLabel->GetCaption());
}

TEST_F(TIdeFixture, EnvironmentOptionsKeepsItsComboCheckListAndUpDown)
{
    StartIde({});
    ASSERT_TRUE(WhileModal(
        [&](TCustomForm* Form) {
            auto* Dialog = dynamic_cast<TEnvironmentForm*>(Form);
            ASSERT_TRUE(Dialog);
            EXPECT_EQ("Default", Dialog->KeyMappingCombo->GetText());
            ASSERT_EQ(4, Dialog->KeyMappingCombo->GetItems()->Count());
            Dialog->KeyMappingCombo->SetItemIndex(2);
            EXPECT_EQ("BRIEF emulation", Dialog->KeyMappingCombo->GetText());
            TCheckListBox* Options = Dialog->EditorOptionsList;
            EXPECT_TRUE(Options->GetChecked(0));
            EXPECT_FALSE(Options->GetChecked(2));
            // A click on an item's box turns it; Space the selected one's.
            const RECT R = Options->ItemRect(2);
            // Six pixels in from the row's left edge falls on the check box, and the middle of its
            // height keeps the click within row 2.
            ClickAt(Options->GetHandle(), R.left + 6, (R.top + R.bottom) / 2);
            EXPECT_TRUE(Options->GetChecked(2));
            Options->SetItemIndex(0);
            PressKey(Options->GetHandle(), VK_SPACE);
            EXPECT_FALSE(Options->GetChecked(0));
            EXPECT_EQ(2, Dialog->BlockIndentUpDown->GetPosition());
            // The key goes to the edit, and the up-down tied to it steps from 2 to 3.
            PressKey(Dialog->BlockIndentEdit->GetHandle(), VK_UP);
            EXPECT_EQ("3", Dialog->BlockIndentEdit->GetText());
            EXPECT_EQ("0.5 sec", Dialog->DelayValue->GetCaption());
            Press(Dialog->OkButton);
        },
        [&] { PostMenuPick(FIde->MainForm()->OptionsEnvironmentItem); }, "Environment Options"));
    // Read after the dialog has closed, since it is OK that carries the choices over.
    const TEnvironment& E = FIde->Environment();
    EXPECT_EQ(2, E.KeyMapping);
    // Item 0 was turned off by Space and item 2 on by the click; the other four are as the dialog
    // found them.
    EXPECT_EQ((std::vector<bool>{false, true, true, false, false, false}), E.EditorOptions);
    EXPECT_EQ(3, E.BlockIndent);
}

TEST_F(TIdeFixture, PaletteButtonShowsItsHintAfterThePause)
{
    TFactor Quick(0.1);
    StartIde({}, false);
    // The application keeps the pause as a plain number, so it has to be worked out while the
    // short factor is in force.
    Application->SetHintPause(DelayMs(TIdeDelay::HintPause));
    EXPECT_EQ(80u, Application->GetHintPause());
    TSpeedButton* Button = FIde->MainForm()->PaletteTMemo;
    HWND Window = Button->GetHandle();
    RECT R;
    GetWindowRect(Window, &R);
    // Screen coordinates from GetWindowRect, as SetCursorPos and WindowFromPoint need; the posted
    // messages carry client coordinates instead.
    SetCursorPos((R.left + R.right) / 2, (R.top + R.bottom) / 2);
    PostMessageA(Window, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    // If the pointer's spot belongs to another window, the hint cannot be expected, so the test is
    // skipped and not failed.
    if (WindowFromPoint(POINT{(R.left + R.right) / 2, (R.top + R.bottom) / 2}) != Window)
        GTEST_SKIP() << "no pointer on this display";
    ASSERT_TRUE(PumpUntil([] { return Application->ShownHint() != nullptr; }));
    EXPECT_EQ("Memo", Application->ShownHint()->GetText());
    EXPECT_EQ(Button, Application->HintControl());
    PostMessageA(Window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    PumpPending();
    EXPECT_EQ(nullptr, Application->ShownHint()) << "a press ends it";
}

TEST_F(TIdeFixture, AKeyInAPackagesWindowGoesToItsHandlersFirst)
{
    StartIde({idetest::ExeDir() + "quorvel.bpl"});
    ASSERT_TRUE(FIde->ExecuteExpert("Quorvel"));
    PumpPending();
    auto* Script = FindForm<TScriptForm>();
    ASSERT_TRUE(Script);
    TMemo* Editor = FIde->Editor()->SourceMemo;
    // Kept to show afterwards that Ctrl+Z in the package's window left the code editor's text
    // alone.
    const AnsiString Source = Editor->GetText();

    // Ctrl+Z on the Script page empties the script, and nothing else happens.
    Script->ScriptMemo->GetLines()->SetText("ClickButton(\"x\");");
    PressKey(Script->ScriptMemo->GetHandle(), 'Z', kCtrl);
    EXPECT_EQ("", Script->ScriptMemo->GetText());
    EXPECT_EQ(Source, Editor->GetText());
    // Backspace in the Hierarchy goes up.
    Script->Path->SetText("Application->MainForm[TMainForm]");
    Script->bRedrawClick(nullptr);
    PressKey(Script->Hierarchy->GetHandle(), VK_BACK);
    // Going up drops the last "->" step, so "Application->MainForm[TMainForm]" becomes
    // "Application".
    EXPECT_EQ("Application", Script->Path->GetText());
    // Ctrl+F9 there is the IDE's Make: no handler of the window's takes it.
    TFactor Quick(0.1);
    // WhileModal returning true is the proof that the key reached the main form and opened Make.
    // The callback cancels the dialog, which ends its modal loop and lets the test finish.
    EXPECT_TRUE(WhileModal([&](TCustomForm* Form) { Form->SetModalResult(mrCancel); },
                           [&] { PressKey(Script->Hierarchy->GetHandle(), VK_F9, kCtrl); }, "Make"));
}
