// Bad text in the Path and Value edits, through the real window: huge texts,
// floods of separators and segments, odd occurrence numbers, bytes no name has.
// Each gets a clear answer (the browser stops where the path stops resolving, the
// "Failed" box, or the host's conversion error) and leaves the window working.
#include "RobustSupport.h"

#include "Quorvel_nav.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

const AnsiString kForm = TRobustIde::Path();

AnsiString Repeat(const AnsiString& S, int N)
{
    AnsiString R;
    R.reserve(S.size() * static_cast<size_t>(N));
    for (int I = 0; I < N; ++I)
        R += S;
    return R;
}

class BadInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        StoreFirstRunDone();
        PumpPending();
        Ide = std::make_unique<TRobustIde>();
        W = new TScriptForm(Application);
        W->Show();
    }
    void TearDown() override
    {
        delete W;
        Ide.reset();
        PumpPending();
    }
    TWatchdog Dog{120000, "the bad input test's message loop"};
    std::unique_ptr<TRobustIde> Ide;
    TScriptForm* W = nullptr;
};

// What a box said, or "" when none came.
struct TPressed {
    std::string Box;
    double Ms = 0;
};

TPressed PressWith(TButton* Button)
{
    TMessageBoxAnswerer Answer(IDOK);
    TWatchdog Dog(20000, "a command with bad input");
    const double T0 = NowMs();
    Press(Button);
    PumpPending();
    TPressed P;
    P.Ms = NowMs() - T0;
    P.Box = Answer.Count() ? Answer.LastText() : std::string();
    EXPECT_LE(Answer.Count(), 1u);
    return P;
}

TEST_F(BadInput, PathsThatNameNothingOrCannotBeRead)
{
    const AnsiString NotInteger = "'99999999999' is not a valid integer value.";
    struct Case {
        const char* Why;
        AnsiString Path;
        AnsiString Shown;     // the Path after Redraw ("" when the conversion error keeps it as typed)
        std::string Report;   // the box of Redraw and of ClickButton ("Failed" for the latter if empty)
    };
    const Case Cases[] = {
        {"occurrence number past 32 bits", kForm + "->Button1[TButton]99999999999", "", NotInteger.c_str()},
        {"occurrence number 0", kForm + "->Button1[TButton]0", kForm, ""},
        {"occurrence number -1", kForm + "->Button1[TButton]-1", kForm, ""},
        {"occurrence number in hex, $7FFFFFFF", kForm + "->Button1[TButton]$7FFFFFFF", kForm, ""},
        {"a megabyte of one letter", Repeat("A", 1 << 20), "Application", ""},
        {"100,000 separators", "Application" + Repeat("->", 100000), "Application", ""},
        {"50,000 restarts at the root", Repeat("Application->", 50000) + "Nothing[TForm]", "Application", ""},
        {"10,000 segments past a button", kForm + "->Button1[TButton]" + Repeat("->Button1[TButton]", 10000),
         kForm + "->Button1[TButton]", ""},
        // (the box answerer reads at most 4,095 characters of a box's text)
        {"a label of 4,000 brackets", kForm + "->" + Repeat("[", 2000) + Repeat("]", 2000), "",
         "'" + std::string(1999, ']') + "' is not a valid integer value."},
        {"bytes of no name: tabs, CR LF, high bytes", kForm + "->\t\r\n\x80\xff[TButton]", kForm, ""},
        {"a NUL: the edit keeps what comes before it", kForm + "->Nothing[TButton]" + AnsiString("\0->x", 4),
         kForm, ""},
    };
    for (const Case& C : Cases) {
        W->ScriptMemo->Clear();
        W->Path->SetText(C.Path);
        const AnsiString Typed = W->Path->GetText();
        const TPressed Redraw = PressWith(W->bRedraw);
        EXPECT_EQ(C.Report, Redraw.Box) << C.Why << ": Redraw";
        EXPECT_EQ(C.Shown.empty() ? Typed : C.Shown, W->Path->GetText()) << C.Why << ": Redraw";

        W->Path->SetText(C.Path);
        const TPressed Click = PressWith(W->ClickButton);
        EXPECT_EQ(C.Report.empty() ? std::string("Failed") : C.Report, Click.Box) << C.Why << ": ClickButton";
        EXPECT_EQ("", W->ScriptMemo->GetText()) << C.Why << ": nothing recorded";
        std::printf("[robust] bad path (%s, %zu bytes): Redraw %.0f ms, ClickButton %.0f ms -> %s\n", C.Why,
                    C.Path.size(), Redraw.Ms, Click.Ms,
                    Click.Box.size() > 60 ? (Click.Box.substr(0, 57) + "...").c_str() : Click.Box.c_str());
    }
    EXPECT_EQ(0, Ide->ButtonClicks) << "no bad path clicked anything";

    // Still browsing and recording.
    W->Path->SetText(kForm);
    Press(W->bRedraw);
    EXPECT_EQ("IdeForm [TForm]", std::string(W->GetCaption()));
    W->Path->SetText(TRobustIde::At("Button1[TButton]+1"));
    Press(W->ClickButton);
    EXPECT_EQ(1, Ide->ButtonClicks) << "an explicit +1 is occurrence 1";
    EXPECT_EQ("ClickButton(\"" + TRobustIde::At("Button1[TButton]+1") + "\");\r\n", W->ScriptMemo->GetText());
}

TEST_F(BadInput, ValuesOfAnySize)
{
    const AnsiString Edit = TRobustIde::At("Edit1[TEdit]");
    const AnsiString Check = TRobustIde::At("Check1[TCheckBox]");
    const AnsiString Pages = TRobustIde::At("Pages[TPageControl]");
    const AnsiString Mega = Repeat("v", 1 << 20);

    // A megabyte into the IDE's edit: recorded whole, set whole.
    W->Path->SetText(Edit);
    W->Value->SetText(Mega);
    TPressed P = PressWith(W->SetEditText);
    EXPECT_EQ("", P.Box);
    EXPECT_TRUE(Ide->Edit->GetText() == Mega) << "the edit got all of it";
    ASSERT_EQ(1, W->ScriptMemo->GetLines()->Count());
    EXPECT_TRUE(W->ScriptMemo->GetLines()->Get(0) == "SetEditText(\"" + Edit + "\",\"" + Mega + "\");")
        << "recorded whole";
    std::printf("[robust] a 1 MB Value set into an edit and recorded in %.0f ms\n", P.Ms);

    // Read back into the Value edit whole.
    W->Path->SetText(Edit);
    W->Value->SetText("");
    PressWith(W->GetEditText);
    EXPECT_TRUE(W->Value->GetText() == Mega);

    // A megabyte as a check box word is no word that means checked.
    W->ScriptMemo->Clear();
    W->Path->SetText(Check);
    W->Value->SetText(Mega);
    EXPECT_EQ("", PressWith(W->SetCheckbox).Box);
    EXPECT_EQ("SetCheckBox(\"" + Check + "\",false);\r\n", W->ScriptMemo->GetText());

    // As a tab-sheet path: names nothing, or cannot be read.
    struct Case {
        const char* Why;
        AnsiString Value;
        std::string Report;
    };
    const Case Cases[] = {
        {"a megabyte", Mega, "Failed"},
        {"a sheet with a bad occurrence number", TRobustIde::At("Sheet2[TTabSheet]2x"),
         "'2x' is not a valid integer value."},
        {"the page control itself", Pages, "Failed"},
    };
    for (const Case& C : Cases) {
        W->ScriptMemo->Clear();
        W->Path->SetText(Pages);
        W->Value->SetText(C.Value);
        EXPECT_EQ(C.Report, PressWith(W->SetActivePage).Box) << C.Why;
        EXPECT_EQ("", W->ScriptMemo->GetText()) << C.Why;
        EXPECT_EQ(Ide->Sheet1, Ide->Pages->GetActivePage()) << C.Why;
    }
}

} // namespace
