// Each row's act on live controls (CommandActs.h): what a read gives for the
// control its path names, and that a path naming a control of another kind reads
// nothing, for the rows of both tables. A table of cases, one per act and kind.
#include "CommandActs.h"
#include "Quorvel_nav.h"
#include "ScriptCheck.h"

#include "tests/support/FakeIde.h"
#include "tests/support/Make.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class CommandActs : public ::testing::Test {
protected:
    void SetUp() override
    {
        Tree = std::make_unique<TFakeIde>();
        Make<TMemo>(Tree->Form, Tree->Form, "Memo1")->SetText("memo text");
        Make<TLabel>(Tree->Form, Tree->Form, "Label1")->SetCaption("&Title:");
        Tree->Button->SetCaption("OK");
        PumpPending();
    }
    void TearDown() override
    {
        Tree.reset();
        PumpPending();
    }
    std::unique_ptr<TFakeIde> Tree;
};

TEST_F(CommandActs, ReadsWhatTheControlOfTheRowsKindHolds)
{
    const struct {
        const char* Shows;
        TScriptCommand Command;
        const char* Label;
        bool Read;
        TValueKind Kind;
        AnsiString Text;
    } Cases[] = {
        {"an edit's text", scGetEditText, "Edit1[TEdit]", true, vkText, "hello"},
        {"a memo is no edit", scGetEditText, "Memo1[TMemo]", false, vkNone, ""},
        {"a check box's state", scCheckCheckBox, "Check1[TCheckBox]", true, vkState, "false"},
        {"an edit is no check box", scGetCheckBox, "Edit1[TEdit]", false, vkNone, ""},
        {"a page control's active sheet", scCheckActivePage, "Pages[TPageControl]", true, vkSheet,
         TFakeIde::At("Sheet1[TTabSheet]")},
        {"a setter reads what its control holds", scSetEditText, "Edit1[TEdit]", true, vkText, "hello"},
        {"nothing at the path", scCheckEditText, "Nothing[TEdit]", false, vkNone, ""},
        {"a label's caption", scCheckCaption, "Label1[TLabel]", true, vkText, "&Title:"},
        {"a button's caption", scCheckCaption, "Button1[TButton]", true, vkText, "OK"},
        {"a memo's text, the caption of a control of another kind", scCheckCaption, "Memo1[TMemo]", true, vkText,
         "memo text"},
        {"a menu item is no control", scCheckCaption, "PlainItem[TMenuItem]", false, vkNone, ""},
    };
    for (const auto& C : Cases) {
        const TCommandRow* Row = FindCommandRow(C.Command);
        ASSERT_TRUE(Row) << C.Shows;
        TControlValue Value;
        const bool Read = ReadCommand(*Row, ScriptCommand(C.Command, TFakeIde::At(C.Label), "x"), Value);
        EXPECT_EQ(C.Read, Read) << C.Shows;
        if (!Read)
            continue;
        EXPECT_EQ(C.Kind, Value.Kind) << C.Shows;
        EXPECT_EQ(C.Text, Value.Text) << C.Shows;
    }
}

// A sheet's check compares what the paths name, not their text: every path that
// SetActivePage takes for the active sheet holds, in the companions' check (the
// replay's and the export's) and in the package's own.
TEST_F(CommandActs, SheetCheckComparesWhatThePathsName)
{
    const AnsiString Sheet1 = TFakeIde::At("Sheet1[TTabSheet]");
    const struct {
        const char* Shows;
        AnsiString Sheet;
        bool Holds;
    } Cases[] = {
        {"the strict path", Sheet1, true},
        {"an explicit suffix 1", Sheet1 + "1", true},
        {"a restart at Application", TFakeIde::At("Application->IdeForm[TForm]->Sheet1[TTabSheet]"), true},
        {"another sheet", TFakeIde::At("Sheet2[TTabSheet]"), false},
        {"the second of that name, which there is not", Sheet1 + "2", false},
        {"the page control itself", TFakeIde::At("Pages[TPageControl]"), false},
    };
    const TCommandRow& Row = *FindCommandRow(scCheckActivePage);
    for (const auto& C : Cases) {
        // Each sheet path that holds is one SetActivePage takes for Sheet1.
        ASSERT_TRUE(SetActivePage(TFakeIde::At("Pages[TPageControl]"), C.Holds ? C.Sheet : Sheet1)) << C.Shows;
        const TScriptLine Check = ScriptCommand(scCheckActivePage, TFakeIde::At("Pages[TPageControl]"), C.Sheet);
        TControlValue Value;
        ASSERT_TRUE(ReadCommand(Row, Check, Value)) << C.Shows;
        const AnsiString Why = CommandCheckFailure(Check, true, Value.Text);
        EXPECT_EQ(C.Holds, Why.empty()) << C.Shows << ": " << Why;
        if (!C.Holds)
            EXPECT_NE(AnsiString::npos, Why.find("actual \"" + Sheet1 + "\"")) << C.Shows << ": " << Why;
        EXPECT_EQ(C.Holds, EvaluateCheck(Check).empty()) << C.Shows << " (the package's check)";
    }
}

// A setter acts through its function and its read shows the result; a click's
// act is refused, clicking nothing, where the stack has no room for it.
TEST_F(CommandActs, SetAndClickThroughTheRowsFunctions)
{
    const TCommandRow& Set = *FindCommandRow(scSetEditText);
    EXPECT_TRUE(SetCommand(Set, ScriptCommand(scSetEditText, TFakeIde::At("Edit1[TEdit]"), "new")));
    EXPECT_EQ("new", Tree->Edit->GetText());
    int Clicks = 0;
    Tree->Button->OnClick = [&](TObject*) { ++Clicks; };
    const TCommandRow& Click = *FindCommandRow(scClickButton);
    TActOutcome Outcome;
    EXPECT_TRUE(ClickCommand(Click, ScriptCommand(scClickButton, TFakeIde::At("Button1[TButton]")), Outcome));
    EXPECT_EQ(1, Clicks);
    EXPECT_FALSE(Outcome.StackRefused);
}

} // namespace
