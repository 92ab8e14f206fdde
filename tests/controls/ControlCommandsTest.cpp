// The controls' commands, every row, against every kind of control of the test
// form: whether a line's path is taken is what a plain rule over the class names
// says (the control's class, or an ancestor's, is the one the row names), the
// replay and the row's lookup agree with it, and a path of another kind fails
// naming what it holds and the lines that fit that. Then a script of each
// command's lines, one holding and one failing (control-lines.txt), replayed and
// run as its export (control-lines.cpp, compiled into this test): both fail the
// same lines for the same reasons.
#include "CommandActs.h"
#include "ExportedScriptRuntime.h"
#include "Quorvel_nav.h"
#include "ReplaySession.h"
#include "ScriptExport.h"

#include "ControlsForm.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include "tests/support/IdeSupport.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

void RunControlLines()
#include "control-lines.cpp"

// A file the build copied beside the test program.
AnsiString ReadBeside(const char* Name)
{
    return AnsiString(idetest::ReadWholeFile(idetest::ExeDir() + Name));
}

// The plain rule: C's class or one of its ancestors has the name.
bool ClassNamed(TComponent* C, const char* Name)
{
    for (TClass K = C ? C->ClassType() : nullptr; K; K = K->Parent)
        if (AnsiString(K->Name) == Name)
            return true;
    return false;
}

// A failed row as the export keeps it (the same conversion as the package's
// commands' agreement test): "N: failed: LINE // WHY" is "line N: failed: CALL: WHY",
// a check's "N: failed: LINE VERDICT // WHY" is "CALL: VERDICT; WHY".
AnsiString AsKept(const AnsiString& Row)
{
    const size_t Colon = Row.find(": failed: ");
    if (Colon == AnsiString::npos)
        return AnsiString();
    const AnsiString Number = Row.substr(0, Colon);
    const AnsiString Rest = Row.substr(Colon + 10);
    const size_t Comment = Rest.find("); // ");
    if (Comment != AnsiString::npos)
        return "line " + Number + ": failed: " + Rest.substr(0, Comment + 1) + ": " + Rest.substr(Comment + 6);
    const size_t Check = Rest.find("); ");
    if (Check == AnsiString::npos)
        return "line " + Number + ": failed: " + Rest;
    AnsiString Kept = Rest.substr(0, Check + 1) + ":" + Rest.substr(Check + 2);
    const size_t Why = Kept.find(" // ");
    return Why == AnsiString::npos ? Kept : Kept.substr(0, Why) + "; " + Kept.substr(Why + 4);
}

std::vector<AnsiString> ReplayRows(const AnsiString& Script)
{
    std::vector<AnsiString> Rows;
    TReplaySession Session(ParseCompanionScript(Script), 20, [&](const AnsiString& R) { Rows.push_back(R); }, false);
    // The replay's reasons against the export's: the export does not wait, so nor
    // does the replay here (its waits have tests of their own).
    Session.Waits = false;
    EXPECT_TRUE(Session.Start());
    TWatchdog Dog(20000, "a replay");
    EXPECT_TRUE(PumpUntil([&] { return Session.HasEnded(); }, 20000));
    return Rows;
}

class ControlCommands : public ::testing::Test {
protected:
    void TearDown() override
    {
        Form.reset();
        PumpPending();
    }
    std::unique_ptr<TControlsForm> Form = std::make_unique<TControlsForm>();
};

TEST_F(ControlCommands, EachRowTakesTheKindsItsClassNamesAndSaysWhatElseStandsThere)
{
    const char* const kLabels[] = {
        "Files[TListBox]", "Options[TCheckListBox]", "Find[TComboBox]", "Source[TMemo]", "Project[TTreeView]",
        "Name[TEdit]",     "Caption1[TLabel]",       "Press[TButton]",  "Tool[TSpeedButton]", "Make1[TMenuItem]",
    };
    int Cases = 0;
    for (const TCommandRow& Row : CompanionRows()) {
        int Accepted = 0;
        for (const char* Label : kLabels) {
            const AnsiString Path = TControlsForm::At(Label);
            TComponent* C = ComponentFromPath(Path);
            ASSERT_TRUE(C) << Label;
            const bool Rule = ClassNamed(C, KindClassName(Row.Control));
            const AnsiString Why = AnsiString(CommandName(Row)) + " at " + Label;
            Accepted += Rule;
            ++Cases;
            EXPECT_EQ(Rule, RowControl(Row, Path) != nullptr) << Why << ": the row's lookup";
            TScriptLine Line = ScriptCommand(Row.Command, Path, "x", true);
            const AnsiString Reason = CommandFailureReason(Row, Line);
            const AnsiString Wrong = AnsiString("the path names a ") + C->ClassName() + ", not a " +
                                     KindClassName(Row.Control);
            if (Rule) {
                EXPECT_EQ(AnsiString::npos, Reason.find(", not a ")) << Why << ": " << Reason;
                continue;
            }
            EXPECT_EQ(0u, Reason.find(Wrong)) << Why << ": " << Reason;
            // What it names takes other lines, and the reason lists them.
            const AnsiString Takes = AnsiString("; a ") + C->ClassName() + " takes ";
            const size_t At = Reason.find(Takes);
            ASSERT_NE(AnsiString::npos, At) << Why << ": " << Reason;
            const AnsiString Lines = Reason.substr(At + Takes.size());
            size_t From = 0;
            do {
                const size_t Comma = Lines.find(", ", From);
                const AnsiString Name = Lines.substr(From, Comma == AnsiString::npos ? AnsiString::npos : Comma - From);
                bool Fits = false;
                for (const TCommandRow& R : CommandRows())
                    Fits = Fits || (Name == CommandName(R) && ClassNamed(C, KindClassName(R.Control)));
                for (const TCommandRow& R : CompanionRows())
                    Fits = Fits || (Name == CommandName(R) && ClassNamed(C, KindClassName(R.Control)));
                EXPECT_TRUE(Fits) << Why << ": " << Name << " is named, but takes no " << C->ClassName();
                From = Comma == AnsiString::npos ? AnsiString::npos : Comma + 2;
            } while (From != AnsiString::npos);
        }
        EXPECT_GT(Accepted, 0) << CommandName(Row) << ": some control of the form will do";
    }
    EXPECT_GT(Cases, 400);
}

TEST_F(ControlCommands, TheReplayAndTheExportFailTheSameLinesForTheSameReasons)
{
    const AnsiString Script = ReadBeside("controls_control_lines.txt");
    ASSERT_FALSE(Script.empty());
    const std::vector<TScriptLine> Lines = ParseCompanionScript(Script);
    EXPECT_EQ(ExportCpp(Lines), ReadBeside("controls_control_lines.cpp"))
        << "control-lines.cpp is the export of control-lines.txt: export it again";

    // Every command of the controls has its two lines, the first holding, the second failing.
    std::map<int, TScriptCommand> CommandAt;
    std::set<TScriptCommand> InScript;
    for (const TScriptLine& L : Lines)
        if (FindCommandRow(L.Command)) {
            CommandAt[L.Number] = L.Command;
            InScript.insert(L.Command);
        }
    for (const TCommandRow& Row : CompanionRows())
        EXPECT_TRUE(InScript.count(Row.Command)) << CommandName(Row) << " has no lines in control-lines.txt";

    std::map<TScriptCommand, std::vector<bool>> Held;
    std::vector<AnsiString> Expected;
    for (const AnsiString& Row : ReplayRows(Script)) {
        const int Number = std::atoi(Row.c_str());
        if (!CommandAt.count(Number))
            continue;
        const bool Ok = Row.find(": ok: ") != AnsiString::npos;
        Held[CommandAt[Number]].push_back(Ok);
        if (!Ok) {
            Expected.push_back(AsKept(Row));
            EXPECT_NE(AnsiString::npos, Row.find(" // ") == AnsiString::npos ? Row.find(" expected ") : 0)
                << "a failed row says why: " << Row;
        }
    }
    for (const auto& [Command, States] : Held)
        EXPECT_EQ((std::vector<bool>{true, false}), States)
            << CommandName(*FindCommandRow(Command)) << ": its first line holds, its second fails";

    Form.reset();
    Form = std::make_unique<TControlsForm>();
    TakeScriptFailures();
    RunControlLines();
    EXPECT_EQ(Expected, TakeScriptFailures());
}

} // namespace

namespace {

// docs/controls.md's table of which lines act on each kind of control (which
// docs/paths.md shows too) names, for each class, exactly the controls' rows of
// that kind.
TEST(ControlCommandsPage, TheTableOfKindsNamesEachRowOfItsKind)
{
    const AnsiString Page = ReadBeside("controls_page.md");
    ASSERT_FALSE(Page.empty());
    std::map<std::string, std::set<std::string>> Table;
    size_t At = Page.find("## Which lines act on each kind of control");
    ASSERT_NE(AnsiString::npos, At);
    const size_t End = Page.find("\n## ", At + 3);
    for (size_t Line = Page.find("\n| ", At); Line != AnsiString::npos && Line < End;
         Line = Page.find("\n| ", Line + 1)) {
        const std::string Row = Page.substr(Line + 1, Page.find('\n', Line + 1) - Line - 1).c_str();
        const size_t Cell = Row.find(" | ", 2);
        const size_t Class = Row.find("`T");
        if (Cell == std::string::npos || Class == std::string::npos || Class > Cell)
            continue;
        const std::string Name = Row.substr(Class + 1, Row.find('`', Class + 1) - Class - 1);
        for (size_t Q = Row.find('`', Cell); Q != std::string::npos; Q = Row.find('`', Row.find('`', Q + 1) + 1))
            Table[Name].insert(Row.substr(Q + 1, Row.find('`', Q + 1) - Q - 1));
    }
    std::map<std::string, std::set<std::string>> Rows;
    for (const TCommandRow& Row : CompanionRows())
        Rows[KindClassName(Row.Control)].insert(Row.Call);
    EXPECT_EQ(Rows, Table) << "docs/controls.md's table and the rows, class by class";
}

} // namespace
