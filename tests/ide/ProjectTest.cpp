// The demo IDE's project: units added and removed (the Project Manager's tree and the
// editor's pages), Make and Build All in their modal "Compiling" dialog on its timer,
// the Message view filling as the units are compiled, and the one factor that
// stretches every delay. Real modal loops and timers; the delays are shortened with
// the factor, never waited out with a sleep.
#include "IdeFixture.h"

#include "CompileForm.h"
#include "Compiler.h"
#include "EditorForm.h"
#include "IdeDelays.h"
#include "MessageViewForm.h"
#include "ProjectManagerForm.h"

#include "tests/support/Actions.h"
#include "tests/support/Input.h"
#include "tests/support/MessageBoxAnswerer.h"

namespace {

// The factor for the duration of a test, the IDE's own 1 put back after it.
struct TFactor {
    explicit TFactor(double F) { SetSlowFactor(F); }
    // A failing ASSERT_ returns from the test body, and this destructor still runs on that path,
    // so the next test starts at 1. It sets 1 instead of the value it found, so two of these must
    // not be nested.
    ~TFactor() { SetSlowFactor(1); }
};

// Walks the tree depth first, a node before its children, and indents by two blanks a level. A
// unit's header thus reads "    Unit1.h", two levels below the project, and one comparison of the
// result checks order and nesting together.
std::vector<std::string> NodeTexts(TTreeView* Tree)
{
    std::vector<std::string> Texts;
    // The lambda calls itself, so it needs a name with a declared type that it can capture by
    // reference.
    std::function<void(TTreeNode*, const std::string&)> Walk = [&](TTreeNode* Node, const std::string& Indent) {
        Texts.push_back(Indent + Node->GetText());
        for (int I = 0; I < Node->Count(); ++I)
            Walk(Node->GetItem(I), Indent + "  ");
    };
    for (int I = 0; I < Tree->GetItems()->TopCount(); ++I)
        Walk(Tree->GetItems()->GetTop(I), "");
    return Texts;
}

// The lines are copied, so a result taken while a compile runs can still be compared after the
// list has changed.
std::vector<std::string> ListLines(TListBox* List)
{
    std::vector<std::string> Lines;
    for (int I = 0; I < List->GetItems()->Count(); ++I)
        Lines.push_back(List->GetItems()->Get(I));
    return Lines;
}

// EM_LINEFROMCHAR counts lines from 0 while the compiler's messages count from 1, hence the 1
// added: a caret in the line of index 7 gives 8. With text selected, the line is that of the
// selection's start.
int CaretLine(TMemo* Memo)
{
    return static_cast<int>(SendMessageA(Memo->GetHandle(), EM_LINEFROMCHAR, Memo->GetSelStart(), 0)) + 1;
}

// The line goes in at the end, so callers take the count less 1 as its index from 0, and add 1
// again where they compare with a message.
void AppendLine(TMemo* Memo, const AnsiString& Line)
{
    Memo->GetLines()->Add(Line);
}

} // namespace

TEST(IdeCompiler, DiagnosticsComeFromTheTextByItsRule)
{
    const AnsiString Text = "int a;\r\n  #warning check this \r\n#error stop here\r\n#errors not one\r\n"
                            "// #error in a comment\r\n#error";
    const std::vector<TDiagnostic> Found = Diagnose("Unit2.cpp", Text);
    ASSERT_EQ(3u, Found.size());
    EXPECT_EQ("[C++ Warning] Unit2.cpp(2): Warning directive: check this", Found[0].MessageLine());
    EXPECT_EQ("[C++ Error] Unit2.cpp(3): Error directive: stop here", Found[1].MessageLine());
    EXPECT_EQ(6, Found[2].Line) << "the directive alone on the last line";
    // Five line breaks make six lines: the last one counts although no break follows it.
    EXPECT_EQ(6, LineCount(Text));
    EXPECT_EQ(0, LineCount(""));

    // The way back from a message to a place in the source: what MessageLine() wrote must parse
    // into the same file and line.
    AnsiString File;
    int Line = 0;
    ASSERT_TRUE(ParseMessageLine(Found[1].MessageLine(), File, Line));
    EXPECT_EQ("Unit2.cpp", File);
    EXPECT_EQ(3, Line);
    // Each of these lacks a part or has a bad number: no digits, a letter before the digit, no
    // file name, or a value too large for an int.
    for (const char* Bad : {"", "Done", "[C++ Error] Unit1.cpp(): x", "[C++ Error] Unit1.cpp(x2): x", "(3): x",
                            "[C++ Error] Unit1.cpp(99999999999): x"})
        EXPECT_FALSE(ParseMessageLine(Bad, File, Line)) << Bad;
}

TEST(IdeDelays, TheFactorStretchesEveryDelay)
{
    TFactor Slow(3);
    ASSERT_EQ(5u, IdeDelays().size());
    for (const TIdeDelayInfo& D : IdeDelays())
        EXPECT_EQ(D.BaseMs * 3, DelayMs(D.Delay)) << D.Name;
    // At factor 3 a compile step takes 900 ms, so its base is 300 ms; times 0.0001 that is 0.03
    // ms, which has to come out as 1. Slow still puts the factor back at the end.
    SetSlowFactor(0.0001);
    for (const TIdeDelayInfo& D : IdeDelays())
        EXPECT_EQ(1u, DelayMs(D.Delay)) << D.Name << ": never 0, which would stop a timer";

    // The range leaves out 0 and includes 100. The whole text must be a plain decimal number, so
    // trailing letters, exponents, hexadecimal and "nan" are refused. Factor is a mere filler in
    // the refused rows, where it is not compared.
    struct TCase {
        const char* Text;
        bool Ok;
        double Factor;
    } Cases[] = {{"3", true, 3}, {"0.5", true, 0.5}, {"100", true, 100}, {"0", false, 0}, {"-2", false, 0},
                 {"101", false, 0}, {"3x", false, 0}, {"", false, 0}, {"nan", false, 0}, {"1e2", false, 0},
                 {"0x10", false, 0}};
    for (const TCase& C : Cases) {
        double F = 0;
        AnsiString Error;
        EXPECT_EQ(C.Ok, ParseSlowFactor(C.Text, F, Error)) << C.Text;
        if (C.Ok)
            EXPECT_EQ(C.Factor, F) << C.Text;
        else
            EXPECT_NE(AnsiString::npos, Error.find("slow factor")) << C.Text;
    }

    TIdeOptions Options;
    AnsiString Error;
    ASSERT_TRUE(ParseIdeOptions({"--slow", "2.5", "--dump-tree"}, Options, Error)) << Error;
    EXPECT_EQ(2.5, Options.SlowFactor);
    EXPECT_FALSE(ParseIdeOptions({"--slow", "fast"}, Options, Error));
    EXPECT_NE(AnsiString::npos, Error.find("option --slow")) << Error;
    EXPECT_NE(AnsiString::npos, UsageText("demoide", {}).find("  --slow FACTOR"));

    // _putenv changes the environment of the whole test process, so the variable has to be removed
    // again before the test ends.
    _putenv("DEMOIDE_SLOW=2");
    double F = 0;
    EXPECT_TRUE(SlowFactorFromEnvironment(F, Error));
    EXPECT_EQ(2, F);
    _putenv("DEMOIDE_SLOW=slow");
    EXPECT_FALSE(SlowFactorFromEnvironment(F, Error));
    EXPECT_NE(AnsiString::npos, Error.find("DEMOIDE_SLOW")) << Error;
    // With nothing after the equals sign, the C runtime removes the variable. This makes the unset
    // case and also cleans up for the tests that follow.
    _putenv("DEMOIDE_SLOW=");
    EXPECT_FALSE(SlowFactorFromEnvironment(F, Error));
    EXPECT_EQ("", Error) << "not set is no error";
}

TEST_F(TIdeFixture, NewUnitAndRemoveChangeTheTreeAndTheEditorsPages)
{
    StartIde({}, false);
    EXPECT_EQ(nullptr, FIde->ProjectManager()) << "made when first asked for";
    PostMenuPick(FIde->MainForm()->ViewProjectManagerItem);
    // The pick is only posted, so the form does not exist until the loop has run. ASSERT_ is
    // needed because Manager is dereferenced from here on.
    ASSERT_TRUE(PumpUntil([&] { return FIde->ProjectManager() && FIde->ProjectManager()->Showing(); }));
    TProjectManagerForm* Manager = FIde->ProjectManager();
    TEditorForm* Editor = FIde->Editor();
    EXPECT_EQ((std::vector<std::string>{"Project1.exe", "  Unit1.cpp", "    Unit1.h", "    Form1"}),
              NodeTexts(Manager->ProjectTree));

    // Two ways to add a unit, one after the other: the menu item makes Unit2 and the Project
    // Manager's button makes Unit3.
    PostMenuPick(FIde->MainForm()->FileNewUnitItem);
    PumpPending();
    Press(Manager->NewUnitButton);
    EXPECT_EQ((std::vector<std::string>{"Project1.exe", "  Unit1.cpp", "    Unit1.h", "    Form1", "  Unit2.cpp",
                                        "    Unit2.h", "  Unit3.cpp", "    Unit3.h"}),
              NodeTexts(Manager->ProjectTree));
    ASSERT_EQ(3, Editor->EditorPages->PageCount());
    EXPECT_EQ(2, Editor->ActiveUnit()) << "the new unit is shown";
    EXPECT_EQ("Unit3.cpp", Editor->GetCaption());
    EXPECT_TRUE(Editor->FindComponent("Unit2Page") && Editor->FindComponent("Unit2Memo"));
    EXPECT_NE(AnsiString::npos, Editor->MemoOf(1)->GetText().find("#include \"Unit2.h\""));
    // However a page is chosen (a script's SetActivePage fires no OnChange), its memo shows.
    Editor->EditorPages->SetActivePage(Editor->Unit1Page);
    EXPECT_TRUE(Editor->SourceMemo->GetVisible());
    EXPECT_FALSE(Editor->MemoOf(2)->GetVisible());
    EXPECT_EQ(Editor->SourceMemo, Editor->ActiveMemo());
    Editor->ShowUnit(2);
    EXPECT_FALSE(Editor->SourceMemo->GetVisible());

    // Unit2 out: its nodes, page and memo go, and its number is free again.
    Manager->ProjectTree->SetSelected(Manager->ProjectTree->GetItems()->GetTop(0)->GetItem(1)->GetItem(0));
    Press(Manager->RemoveButton);
    EXPECT_EQ((std::vector<std::string>{"Project1.exe", "  Unit1.cpp", "    Unit1.h", "    Form1", "  Unit3.cpp",
                                        "    Unit3.h"}),
              NodeTexts(Manager->ProjectTree));
    // The components must really be gone, since the next Unit2 needs the same names for its page
    // and memo.
    EXPECT_EQ(nullptr, Editor->FindComponent("Unit2Page"));
    EXPECT_EQ(nullptr, Editor->FindComponent("Unit2Memo"));
    EXPECT_EQ("Unit3Page", Editor->EditorPages->GetPage(1)->GetName());
    // With Unit1 and Unit3 left, the free number 2 is used, but the unit is appended. The order is
    // then Unit1, Unit3, Unit2, so the new page has index 2.
    FIde->NewUnit();
    EXPECT_EQ("Unit2", FIde->Project().Units.back().Name);
    EXPECT_EQ("Unit2Page", Editor->EditorPages->GetPage(2)->GetName());

    // Project|Remove from Project takes the unit shown; Form1's unit stays.
    PostMenuPick(FIde->MainForm()->ProjectRemoveItem);
    PumpPending();
    ASSERT_EQ(2u, FIde->Project().Units.size());
    EXPECT_EQ("Unit3", FIde->Project().Units[1].Name);
    Editor->ShowUnit(0);
    // The refusal is read from standard error. Capturing starts before the pick and ends after the
    // pump, because the posted command runs inside PumpPending().
    idetest::TStderrCapture Err;
    PostMenuPick(FIde->MainForm()->ProjectRemoveItem);
    PumpPending();
    const std::string Said = Err.Finish();
    EXPECT_EQ(2u, FIde->Project().Units.size());
    EXPECT_NE(std::string::npos, Said.find("Unit1.cpp holds Form1")) << Said;

    // Double-clicking a unit's node shows it.
    Manager->ProjectTree->SetSelected(Manager->ProjectTree->GetItems()->GetTop(0)->GetItem(1));
    Manager->ProjectTree->OnDblClick(Manager->ProjectTree);
    EXPECT_EQ(1, Editor->ActiveUnit());
}

TEST_F(TIdeFixture, BuildAllFillsTheMessageViewAsItGoesAndEndsInDone)
{
    // A compile step takes 300 * 0.2 = 60 ms here: quick, yet long enough to look at the list
    // between two units.
    TFactor Quick(0.2);
    StartIde({}, false);
    TEditorForm* Editor = FIde->Editor();
    AppendLine(Editor->SourceMemo, "#warning check this");
    // An index from 0, taken once the line is in; the message is expected to name this value plus
    // 1.
    const int WarningLine = Editor->SourceMemo->GetLines()->Count() - 1;
    FIde->NewUnit();
    TMemo* Unit2 = Editor->MemoOf(1);
    AppendLine(Unit2, "#error stop here");
    const int ErrorLine = Unit2->GetLines()->Count() - 1;

    std::vector<std::string> Seen;
    // The first function runs from a ticker inside the dialog's modal loop. Its own PumpUntil
    // calls keep messages flowing, so the step timer goes on firing while it waits. WhileModal
    // sets its Done flag beforehand, so later ticks do not enter it again.
    const bool CameAndWent = WhileModal(
        [&](TCustomForm* Form) {
            auto* Dialog = dynamic_cast<TCompileForm*>(Form);
            ASSERT_TRUE(Dialog) << Form->ClassName();
            EXPECT_EQ("Compiling", Dialog->GetCaption());
            EXPECT_EQ("Project1.exe", Dialog->ProjectName->GetCaption());
            EXPECT_EQ(DelayMs(TIdeDelay::CompileUnit), Dialog->StepTimer->GetInterval());
            TListBox* List = FIde->MessageView()->MessageList;
            // Unit1's step: its warning is in the list while Unit2 is still to come.
            ASSERT_TRUE(PumpUntil([&] { return List->GetItems()->Count() > 0; }));
            // Kept for the comparison after the dialog has closed, by which time Unit2's error has
            // joined the list.
            Seen = ListLines(List);
            // Each unit takes a step of its own: after the first, the status already names the
            // unit that comes next.
            EXPECT_FALSE(Dialog->Finished());
            EXPECT_EQ("Unit2.cpp", Dialog->StatusText->GetCaption());
            EXPECT_EQ("1", Dialog->Warnings->GetCaption());
            EXPECT_TRUE(Dialog->CancelButton->GetVisible());
            ASSERT_TRUE(PumpUntil([&] { return Dialog->Finished(); }));
            EXPECT_EQ("Done:", Dialog->StatusCaption->GetCaption());
            EXPECT_EQ("There are errors.", Dialog->StatusText->GetCaption());
            EXPECT_EQ("1", Dialog->Errors->GetCaption());
            EXPECT_EQ(Dialog->TotalLines->GetCaption(), Dialog->CurrentLine->GetCaption());
            EXPECT_FALSE(Dialog->CancelButton->GetVisible());
            EXPECT_TRUE(Dialog->OkButton->GetVisible());
            Press(Dialog->OkButton);
        },
        [&] { PostMenuPick(FIde->MainForm()->ProjectBuildAllItem); }, "Build All");
    ASSERT_TRUE(CameAndWent);
    EXPECT_EQ((std::vector<std::string>{"[C++ Warning] Unit1.cpp(" + std::to_string(WarningLine + 1) +
                                        "): Warning directive: check this"}),
              Seen);
    TListBox* List = FIde->MessageView()->MessageList;
    // The units are compiled in project order, so Unit1's warning is at index 0 and Unit2's error
    // at index 1.
    ASSERT_EQ(2, List->GetItems()->Count());
    EXPECT_EQ("[C++ Error] Unit2.cpp(" + std::to_string(ErrorLine + 1) + "): Error directive: stop here",
              List->GetItems()->Get(1));
    EXPECT_EQ("Build All: 2 units compiled, 1 warning, 1 error", FIde->MainForm()->StatusLabel->GetCaption());
    // The editor went to the first error.
    EXPECT_EQ(1, Editor->ActiveUnit());
    EXPECT_EQ(ErrorLine + 1, CaretLine(Unit2));

    // A double click on the warning moves the editor to it.
    List->SetItemIndex(0);
    // Unlike the tree's double click above, which calls the handler directly, this one goes
    // through the list's window. The point, 4 pixels in and halfway down, lies within the first
    // row.
    const RECT R = List->ItemRect(0);
    SendMessageA(List->GetHandle(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(R.left + 4, (R.top + R.bottom) / 2));
    PumpPending();
    EXPECT_EQ(0, Editor->ActiveUnit());
    EXPECT_EQ(WarningLine + 1, CaretLine(Editor->SourceMemo));

    // Make now compiles what did not compile cleanly: Unit2 alone.
    Unit2->GetLines()->Delete(ErrorLine);
    // Stays -1 if the dialog is never examined, becomes 0 when the total is wrong and 1 when it
    // fits.
    int Units = -1;
    ASSERT_TRUE(WhileModal(
        [&](TCustomForm* Form) {
            auto* Dialog = static_cast<TCompileForm*>(Form);
            ASSERT_TRUE(PumpUntil([&] { return Dialog->Finished(); }));
            EXPECT_EQ("Make", Dialog->StatusText->GetCaption());
            // The total covers a unit's source and its header: 10 and 8 lines would show as 18.
            // Had Unit1 been compiled too, its lines would make the total larger.
            Units = Dialog->TotalLines->GetCaption() == IntToStr(LineCount(FIde->UnitSource(1)) +
                                                                   LineCount(FIde->Project().Units[1].Header))
                        ? 1
                        : 0;
            PressKey(Dialog->OkButton->GetHandle(), VK_RETURN);
        },
        [&] { PostMenuPick(FIde->MainForm()->ProjectMakeItem); }, "Make"));
    EXPECT_EQ(1, Units) << "only Unit2's lines";
    EXPECT_EQ("Make: 1 unit compiled, 0 warnings, 0 errors", FIde->MainForm()->StatusLabel->GetCaption());
    // A new compile starts with an empty list. Unit1's warning does not come back either, as Unit1
    // was not compiled this time.
    EXPECT_EQ(0, List->GetItems()->Count());
}

TEST_F(TIdeFixture, CancelStopsTheCompileAndTheSlowFactorStretchesItsSteps)
{
    TFactor Slow(3);
    StartIde({}, false);
    ASSERT_TRUE(WhileModal(
        [&](TCustomForm* Form) {
            auto* Dialog = static_cast<TCompileForm*>(Form);
            // 300 ms times 3. WhileModal looks for the dialog every 20 ms, so these checks and the
            // Escape come well before the first step is due.
            EXPECT_EQ(900u, Dialog->StepTimer->GetInterval());
            EXPECT_TRUE(Dialog->StepTimer->Running());
            EXPECT_EQ("Compiling:", Dialog->StatusCaption->GetCaption());
            EXPECT_EQ("Unit1.cpp", Dialog->StatusText->GetCaption());
            PressKey(Dialog->CancelButton->GetHandle(), VK_ESCAPE);
        },
        [&] { PostMenuPick(FIde->MainForm()->ProjectMakeItem); }, "Make"));
    EXPECT_EQ("Make cancelled", FIde->MainForm()->StatusLabel->GetCaption());
    EXPECT_FALSE(FIde->Project().Units[0].Compiled) << "the next Make compiles it";

    // Ctrl+F9 in the code editor reaches the main form's Make.
    SetSlowFactor(0.1);
    // WhileModal starts its ticker before it calls the function that presses the key, so the
    // dialog is handled even if it opens, and blocks, within that key press.
    ASSERT_TRUE(WhileModal(
        [&](TCustomForm* Form) {
            auto* Dialog = static_cast<TCompileForm*>(Form);
            ASSERT_TRUE(PumpUntil([&] { return Dialog->Finished(); }));
            Press(Dialog->OkButton);
        },
        [&] { PressKey(FIde->Editor()->SourceMemo->GetHandle(), VK_F9, kCtrl); }, "Ctrl+F9"));
    // The flag that the cancelled Make left false is set once a compile has run through.
    EXPECT_TRUE(FIde->Project().Units[0].Compiled);
}
