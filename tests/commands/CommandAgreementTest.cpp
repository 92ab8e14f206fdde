// For every command of the table and every control of a small tree, the four
// places that decide whether the control will do agree: the script window's
// button (no "Failed" box), the navigation function (its answer), the replay (an
// ok row) and the replay's failure reason (a rejected control is named by its
// class). What they accept is also what a plain rule over the class names says: the
// control's class or one of its ancestors is the class the command needs.
#include "F_script.h"
#include "Quorvel_nav.h"
#include "ReplaySession.h"
#include "ScriptControls.h"

#include "tests/support/FakeIde.h"
#include "tests/support/Make.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace firstrun;

// Derived from TButton, so it is a button; TMemo is an edit control, but no TEdit.
class TAgreeButton : public TButton {
    DECLARE_CLASS(TAgreeButton)
public:
    using TButton::TButton;
};
IMPLEMENT_CLASS(TAgreeButton, TButton)

// The window's button and the navigation function of each command that has them:
// the button as the window's layout names it, the function called as a program
// would call it (a getter answers something only a qualifying control gives here).
struct TCaller {
    TScriptCommand Command;
    TButton* TScriptForm::*Button;
    std::function<bool(const AnsiString& Path, const AnsiString& Value)> Nav;
};

const TCaller kCallers[] = {
    {scClickMenuItem, &TScriptForm::ClickMenuItem, [](auto& P, auto&) { return ClickMenuItem(P); }},
    {scClickButton, &TScriptForm::ClickButton, [](auto& P, auto&) { return ClickButton(P); }},
    {scGetEditText, &TScriptForm::GetEditText, [](auto& P, auto&) { return !GetEditText(P).empty(); }},
    {scGetCheckBox, &TScriptForm::GetCheckbox,
     [](auto& P, auto&) {
         SetCheckBox(P, true);
         return GetCheckBox(P);
     }},
    {scSetEditText, &TScriptForm::SetEditText, [](auto& P, auto& V) { return SetEditText(P, V); }},
    {scSetCheckBox, &TScriptForm::SetCheckbox, [](auto& P, auto&) { return SetCheckBox(P, true); }},
    {scSetActivePage, &TScriptForm::SetActivePage, [](auto& P, auto& V) { return SetActivePage(P, V); }},
};

// Whether C's class, or an ancestor's, has the name: the rule told apart from the
// checked downcast the callers make.
bool ClassNamed(TComponent* C, const char* Name)
{
    if (!C)
        return false;
    for (TClass K = C->ClassType(); K; K = K->Parent)
        if (AnsiString(K->Name) == Name)
            return true;
    return false;
}

class CommandAgreement : public ::testing::Test {
protected:
    void SetUp() override
    {
        StoreFlag(REG_DWORD, kDwordOne); // opens on Interactive
        Tree = std::make_unique<TFakeIde>();
        Make<TAgreeButton>(Tree->Form, Tree->Form, "Derived1");
        Make<TMemo>(Tree->Form, Tree->Form, "Memo1")->SetText("memo text");
        Make<TLabel>(Tree->Form, Tree->Form, "Label1");
        Window = new TScriptForm(Application);
        Window->Show();
        PumpPending();
    }
    void TearDown() override
    {
        delete Window;
        Tree.reset();
        PumpPending();
    }

    // The button: pressed as a person presses it; false when "Failed" came.
    bool Button(const TCaller& C, const AnsiString& Path, const AnsiString& Value)
    {
        Window->Path->SetText(Path);
        Window->Value->SetText(Value);
        TMessageBoxAnswerer Answer(IDOK);
        TWatchdog Dog(10000, "a command button");
        SendMessageA((Window->*C.Button)->GetHandle(), BM_CLICK, 0, 0);
        return Answer.Count() == 0;
    }

    // The replay of one line: its row.
    AnsiString ReplayRow(const TScriptLine& Line)
    {
        std::vector<AnsiString> Rows;
        TReplaySession Session(ParseScript(WriteScriptLine(Line)), 20,
                               [&](const AnsiString& R) { Rows.push_back(R); }, false);
        EXPECT_TRUE(Session.Start());
        TWatchdog Dog(20000, "a replay");
        EXPECT_TRUE(PumpUntil([&] { return Session.HasEnded(); }, 20000));
        return Rows.empty() ? AnsiString() : Rows.front();
    }

    std::unique_ptr<TFakeIde> Tree;
    TScriptForm* Window = nullptr;
};

TEST_F(CommandAgreement, ButtonNavReplayAndFailureReasonAcceptTheSameClasses)
{
    const AnsiString Candidates[] = {
        TFakeIde::At("PlainItem[TMenuItem]"), TFakeIde::At("Button1[TButton]"),
        TFakeIde::At("Derived1[TAgreeButton]"), TFakeIde::At("Edit1[TEdit]"),
        TFakeIde::At("Memo1[TMemo]"), TFakeIde::At("Check1[TCheckBox]"),
        TFakeIde::At("Pages[TPageControl]"), TFakeIde::At("Sheet2[TTabSheet]"),
        TFakeIde::At("Label1[TLabel]"), TFakeIde::Path(), TFakeIde::At("Nothing[TButton]"),
    };
    const AnsiString Pages = TFakeIde::At("Pages[TPageControl]");
    const AnsiString Sheet = TFakeIde::At("Sheet2[TTabSheet]");
    int Cases = 0;
    for (const TCaller& C : kCallers) {
        const TCommandRow& Row = *CommandRow(C.Command);
        // The path's place, then, for a command whose value is a path, the value's.
        for (bool InValue : {false, true}) {
            if (InValue && ValueControl(Row) == ckNone)
                continue;
            const TControlKind Needed = InValue ? ValueControl(Row) : Row.Control;
            int Accepted = 0;
            for (const AnsiString& Candidate : Candidates) {
                const AnsiString Path = InValue ? Pages : Candidate;
                const AnsiString Value = InValue ? Candidate : Row.Value == vkSheet ? Sheet : AnsiString("x");
                const AnsiString Why = AnsiString(CommandName(Row)) + (InValue ? " with the value " : " at ") + Candidate;
                const bool Rule = ClassNamed(ComponentFromPath(Candidate), ControlClassName(Needed));
                Accepted += Rule;
                ++Cases;

                EXPECT_EQ(Rule, Button(C, Path, Value)) << Why << ": the button";
                EXPECT_EQ(Rule, C.Nav(Path, Value)) << Why << ": the navigation function";

                TScriptLine Line = ScriptCommand(C.Command, Path, Value, true);
                const AnsiString Row1 = ReplayRow(Line);
                const AnsiString Failed = "1: failed: " + WriteScriptLine(Line);
                if (Rule) {
                    EXPECT_EQ("1: ok: ", Row1.substr(0, 7)) << Why << ": the replay: " << Row1;
                } else {
                    ASSERT_EQ(Failed, Row1.substr(0, Failed.size())) << Why << ": the replay";
                    // The failure reason names what stands there, when something does.
                    const AnsiString Reason = Row1.substr(Failed.size());
                    TComponent* Found = ComponentFromPath(Candidate);
                    const AnsiString Wrong = AnsiString("names a ") + (Found ? Found->ClassName() : "") +
                                             ", not a " + ControlClassName(Needed);
                    if (Found)
                        EXPECT_NE(AnsiString::npos, Reason.find(Wrong)) << Why << ": the failure reason: " << Reason;
                    else
                        EXPECT_NE(AnsiString::npos, Reason.find("no child")) << Why << ": the failure reason: " << Reason;
                }
            }
            EXPECT_GT(Accepted, 0) << CommandName(Row) << ": some control of the tree will do";
        }
    }
    EXPECT_GT(Cases, 70);
}

} // namespace
