// The replay and the export fail the same lines for the same reasons: a script of
// every command's lines on the test tree (failing-lines.txt) is replayed, and its
// export (failing-lines.cpp, checked here to be what ExportCpp writes for it) is
// compiled into this test and run on a fresh tree; what TakeScriptFailures()
// keeps is each failed row's line and reason. A click the stack has no room for
// is kept too, with the bound it was refused against.
#include "ExportedScriptRuntime.h"
#include "Quorvel_nav.h"
#include "ReplaySession.h"
#include "ScriptExport.h"

#include "tests/support/FakeIde.h"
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

void RunFailingLines()
#include "failing-lines.cpp"

// A file the build copied beside the test program.
AnsiString ReadBeside(const char* Name)
{
    return AnsiString(idetest::ReadWholeFile(idetest::ExeDir() + Name));
}

// Runs Action with about Left bytes of this thread's stack left.
__attribute__((noinline)) void AtStackLeft(size_t Left, const std::function<void()>& Action)
{
    volatile char Frame[1024];
    Frame[0] = 0;
    if (StackLeft() > Left)
        AtStackLeft(Left, Action);
    else
        Action();
    Frame[1] = Frame[0]; // keeps the frame, and the call above no tail call
}

// A failed row as the export keeps it: "N: failed: LINE // WHY" becomes
// "line N: failed: CALL: WHY", a check's "N: failed: LINE VERDICT // WHY" becomes
// "CALL: VERDICT; WHY", CALL being the line without its semicolon (the script's
// texts need no escapes as C++ literals).
AnsiString AsKept(AnsiString Row)
{
    // What the row says of the line's wait is the replay's alone: the export does not wait.
    for (const char* Before : {"; waited ", " // waited "}) {
        const size_t Wait = Row.find(Before);
        if (Wait != AnsiString::npos)
            Row = Row.substr(0, Wait);
    }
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
    // A check's verdict, and what its path names after "; " where the row has " // ".
    AnsiString Kept = Rest.substr(0, Check + 1) + ":" + Rest.substr(Check + 2);
    const size_t Why = Kept.find(" // ");
    return Why == AnsiString::npos ? Kept : Kept.substr(0, Why) + "; " + Kept.substr(Why + 4);
}

class ExportAgreement : public ::testing::Test {
protected:
    void SetUp() override { Fresh(); }
    void TearDown() override
    {
        Tree.reset();
        PumpPending();
    }

    // A tree as the test tree starts, whose check box's handler puts it back.
    void Fresh()
    {
        Tree.reset();
        Tree = std::make_unique<TFakeIde>();
        TCheckBox* Box = Tree->Check;
        Box->OnClick = [Box](TObject*) {
            if (Box->GetChecked())
                Box->SetChecked(false);
        };
        PumpPending();
    }

    std::vector<AnsiString> ReplayRows(const AnsiString& Script)
    {
        std::vector<AnsiString> Rows;
        TReplaySession Session(ParseCompanionScript(Script), 20, [&](const AnsiString& R) { Rows.push_back(R); },
                               false);
        // Its lines fail on purpose: none has anything to wait for.
        Session.WaitMs = 0;
        EXPECT_TRUE(Session.Start());
        TWatchdog Dog(20000, "a replay");
        EXPECT_TRUE(PumpUntil([&] { return Session.HasEnded(); }, 20000));
        return Rows;
    }

    std::unique_ptr<TFakeIde> Tree;
};

TEST_F(ExportAgreement, TheExportKeepsEveryFailedRowWithItsReason)
{
    const AnsiString Script = ReadBeside("commands_failing_lines.txt");
    ASSERT_FALSE(Script.empty());
    EXPECT_EQ(ExportCpp(ParseCompanionScript(Script)), ReadBeside("commands_failing_lines.cpp"))
        << "failing-lines.cpp is the export of failing-lines.txt: export it again";

    // Each command of the script holds once and fails once in the replay.
    const std::vector<TScriptLine> Lines = ParseCompanionScript(Script);
    std::map<int, TScriptCommand> CommandAt;
    for (const TScriptLine& L : Lines)
        if (FindCommandRow(L.Command))
            CommandAt[L.Number] = L.Command;
    std::map<TScriptCommand, std::set<bool>> Held;
    std::vector<AnsiString> Expected;
    for (const AnsiString& Row : ReplayRows(Script)) {
        const int Number = std::atoi(Row.c_str());
        if (!CommandAt.count(Number))
            continue;
        const bool Ok = Row.find(": ok: ") != AnsiString::npos;
        Held[CommandAt[Number]].insert(Ok);
        if (!Ok)
            Expected.push_back(AsKept(Row));
    }
    for (const TScriptLine& L : Lines)
        if (FindCommandRow(L.Command))
            EXPECT_EQ(2u, Held[L.Command].size()) << L.Text << ": its command holds once and fails once";

    Fresh();
    TakeScriptFailures();
    RunFailingLines();
    EXPECT_EQ(Expected, TakeScriptFailures());
}

// The replay judges a click before making it, with room for the frames down to
// the library's own test: its row names that bound, and nothing is clicked.
TEST_F(ExportAgreement, TheReplaysRowNamesTheBoundItRefusedAClickAgainst)
{
    int Clicks = 0;
    Tree->Button->OnClick = [&](TObject*) { ++Clicks; };
    std::vector<AnsiString> Rows;
    const AnsiString Line = "ClickButton(\"" + TFakeIde::At("Button1[TButton]") + "\");";
    TReplaySession Session(ParseCompanionScript(Line), 20, [&](const AnsiString& R) { Rows.push_back(R); }, false);
    ASSERT_TRUE(Session.Start());
    // Run from here, low on stack, before the message that would start it comes.
    AtStackLeft(ClickStackMargin + ClickCheckReserve - 4096, [&] { Session.Runner().Start(); });
    TWatchdog Dog(20000, "a replay");
    EXPECT_TRUE(PumpUntil([&] { return Session.HasEnded(); }, 20000));
    EXPECT_EQ(0, Clicks);
    ASSERT_FALSE(Rows.empty());
    const AnsiString Refused = "1: failed: " + Line + " // refused: clicks nested too deep, ";
    EXPECT_EQ(Refused, Rows[0].substr(0, Refused.size())) << Rows[0];
    EXPECT_NE(AnsiString::npos, Rows[0].find(" KB of stack left, below the " +
                                             IntToStr(int64_t((ClickStackMargin + ClickCheckReserve) / 1024)) +
                                             " KB a click starts with"))
        << Rows[0];
}

TEST_F(ExportAgreement, AClickTheStackHasNoRoomForIsKept)
{
    TakeScriptFailures();
    int Clicks = 0;
    Tree->Button->OnClick = [&](TObject*) { ++Clicks; };
    AtStackLeft(ClickStackMargin - 4096, [] { RunFailingLines(); });
    EXPECT_EQ(0, Clicks) << "refused by the library";
    const std::vector<AnsiString> Kept = TakeScriptFailures();
    const AnsiString Refused = ": failed: ClickButton(\"" + TFakeIde::At("Button1[TButton]") +
                               "\"): refused: clicks nested too deep, ";
    const auto It = std::find_if(Kept.begin(), Kept.end(),
                                 [&](const AnsiString& K) { return K.find(Refused) != AnsiString::npos; });
    ASSERT_NE(Kept.end(), It) << "the click the stack had no room for is a failure";
    EXPECT_NE(AnsiString::npos, It->find("KB of stack left, below the " +
                                         IntToStr(int64_t(ClickStackMargin / 1024)) + " KB a click starts with"))
        << *It;
}

} // namespace
