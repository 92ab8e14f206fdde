// Lines that wait for the IDE against real windows, timers and modal loops: a
// small IDE of forms made here, whose windows come late, are enabled late, show
// late or change their text late, each on a timer of its own (TLater). Every line
// runs as it would in the IDE, through TReplaySession.
#include "ReplaySession.h"

#include "CommandSet.h"

#include "Forms.h"
#include "Quorvel_nav.h"
#include "StdCtrls.h"
#include "tests/support/Make.h"
#include "tests/support/Pump.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

// Runs an action once, DelayMs from now, from whatever message loop runs then: the
// IDE doing something late. Made on a thread timer, so a modal loop runs it too.
class TLater {
public:
    static void After(DWORD DelayMs, std::function<void()> Action)
    {
        Actions()[SetTimer(nullptr, 0, DelayMs, Tick)] = std::move(Action);
    }
    static void CancelAll()
    {
        for (auto& A : Actions())
            KillTimer(nullptr, A.first);
        Actions().clear();
    }

private:
    static std::map<UINT_PTR, std::function<void()>>& Actions()
    {
        static std::map<UINT_PTR, std::function<void()>> Map;
        return Map;
    }
    static void CALLBACK Tick(HWND, UINT, UINT_PTR Id, DWORD)
    {
        KillTimer(nullptr, Id);
        auto It = Actions().find(Id);
        if (It == Actions().end())
            return;
        std::function<void()> Action = std::move(It->second);
        Actions().erase(It);
        Action();
    }
};

class ReplayWait : public ::testing::Test {
public:
    void SetUp() override
    {
        FForm = Make<TForm>(Application, "Work");
        FForm->SetBounds(50, 50, 300, 200);
        FEdit = Make<TEdit>(FForm, FForm, "Edit");
        FButton = Make<TButton>(FForm, FForm, "Go");
        FButton->SetTop(40);
        FButton->OnClick = [this](TObject*) { ++Clicks; };
        FForm->Show();
        PumpPending();
    }
    void TearDown() override
    {
        TLater::CancelAll();
        FSession.reset();
        delete FLate;
        delete FForm;
        PumpPending();
    }

    int Replay(const AnsiString& Script, unsigned WaitMs = kDefaultWaitMs, int TimeoutSeconds = 20)
    {
        Rows.clear();
        FSession = std::make_unique<TReplaySession>(ParseCompanionScript(Script), TimeoutSeconds,
                                                    [this](const AnsiString& R) {
                                                        if (R.compare(0, 9, "summary: ") != 0)
                                                            Rows.push_back(R);
                                                    },
                                                    false);
        FSession->WaitMs = WaitMs;
        EXPECT_TRUE(FSession->Start());
        TWatchdog Dog((TimeoutSeconds + 10) * 1000, "the replay");
        EXPECT_TRUE(PumpUntil([this] { return FSession->HasEnded(); }, (TimeoutSeconds + 15) * 1000));
        return FSession->ExitCode();
    }

    // A form made late, with an edit on it.
    void MakeLateForm()
    {
        FLate = Make<TForm>(Application, "Late");
        Make<TEdit>(FLate, FLate, "Edit");
        FLate->Show();
    }

    TForm* FForm = nullptr;
    TForm* FLate = nullptr;
    TEdit* FEdit = nullptr;
    TButton* FButton = nullptr;
    int Clicks = 0;
    std::unique_ptr<TReplaySession> FSession;
    std::vector<AnsiString> Rows;
};

const char kEdit[] = "Application->Work[TForm]->Edit[TEdit]";
const char kButton[] = "Application->Work[TForm]->Go[TButton]";
const char kLateEdit[] = "Application->Late[TForm]->Edit[TEdit]";

bool Has(const AnsiString& Row, const AnsiString& Part)
{
    return Row.find(Part) != AnsiString::npos;
}

// Each late change, and the line that waits for it: the row is ok and says what
// it waited for.
TEST_F(ReplayWait, ALineWaitsForWhatComesLateAndSaysWhat)
{
    struct TCase {
        const char* Shows;
        std::function<void(ReplayWait&)> Before, Late;
        AnsiString Line, Awaited;
    };
    const TCase Cases[] = {
        {"a window made late", nullptr, [](ReplayWait& T) { T.MakeLateForm(); },
         AnsiString("SetEditText(\"") + kLateEdit + "\",\"late\");", AnsiString(kLateEdit) + " to exist"},
        {"a button enabled late", [](ReplayWait& T) { T.FButton->SetEnabled(false); },
         [](ReplayWait& T) { T.FButton->SetEnabled(true); }, AnsiString("ClickButton(\"") + kButton + "\");",
         AnsiString(kButton) + " to be enabled"},
        {"an edit shown late", [](ReplayWait& T) { T.FEdit->SetVisible(false); },
         [](ReplayWait& T) { T.FEdit->SetVisible(true); }, AnsiString("SetEditText(\"") + kEdit + "\",\"shown\");",
         AnsiString(kEdit) + " to be shown"},
        {"a text that comes late", nullptr, [](ReplayWait& T) { T.FEdit->SetText("ready"); },
         AnsiString("CheckEditText(\"") + kEdit + "\",\"ready\");", "CheckEditText to hold"},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Shows);
        if (C.Before)
            C.Before(*this);
        std::function<void(ReplayWait&)> Late = C.Late;
        TLater::After(200, [this, Late] { Late(*this); });
        EXPECT_EQ(rcOk, Replay(C.Line + "\n"));
        ASSERT_EQ(1u, Rows.size());
        EXPECT_EQ(0u, Rows[0].find("1: ok: " + C.Line + " // waited ")) << Rows[0];
        EXPECT_TRUE(Has(Rows[0], " s for " + C.Awaited)) << Rows[0];
    }
    EXPECT_EQ(1, Clicks) << "the button was clicked once it was enabled";
    EXPECT_EQ("ready", FEdit->GetText()) << "the last case's text";
    EXPECT_EQ("late", ControlAt<TEdit>(kLateEdit)->GetText());
}

// What never comes costs the line's budget, and its row gives both budgets; a
// comment sets the budget for the lines after it.
TEST_F(ReplayWait, ALineThatRunsOutSaysWhichConditionFailed)
{
    FButton->SetEnabled(false);
    const AnsiString Script = AnsiString("// wait 0.3\n") + "ClickButton(\"" + kButton + "\");\n" +
                              "// wait 0\n"
                              "CheckEditText(\"" + kEdit + "\",\"never\");\n";
    EXPECT_EQ(rcFailed, Replay(Script));
    ASSERT_EQ(2u, Rows.size());
    EXPECT_EQ(AnsiString("2: failed: ClickButton(\"") + kButton + "\"); // waited 0.30 s for " + kButton +
                  " to be enabled: it is disabled: " + kButton +
                  " is disabled; ran out of the line's budget (--wait 0.30 s; --timeout 20 s)",
              Rows[0]);
    EXPECT_EQ(AnsiString("4: failed: CheckEditText(\"") + kEdit + "\",\"never\"); expected \"never\", actual \"\" // "
                  "waited 0.00 s for CheckEditText to hold; ran out of the line's budget (--wait 0.00 s; --timeout 20 s)",
              Rows[1]);
    EXPECT_EQ(0, Clicks) << "a disabled button is not clicked";
}

// A wait over half its budget is a near miss: the row says so.
TEST_F(ReplayWait, OverHalfTheBudgetIsFlagged)
{
    TLater::After(400, [this] { MakeLateForm(); });
    EXPECT_EQ(rcOk, Replay(AnsiString("SetEditText(\"") + kLateEdit + "\",\"x\");\n", 600));
    ASSERT_EQ(1u, Rows.size());
    EXPECT_TRUE(Has(Rows[0], "; over half the line's budget (--wait 0.60 s; --timeout 20 s)")) << Rows[0];
}

// A negative check watches for its stated time after settling: a dialog that comes
// 300 ms after its line fails it, every time; with nothing coming it holds once the
// time is over, and a hidden form counts as absent.
TEST_F(ReplayWait, ACheckThatNothingShowsWatchesForItsStatedTime)
{
    const AnsiString Absent = "CheckAbsent(\"Application->Late[TForm]\",\"1\");";
    for (int Run = 0; Run < 5; ++Run) {
        SCOPED_TRACE(Run);
        TLater::After(300, [this] { MakeLateForm(); });
        EXPECT_EQ(rcFailed, Replay(Absent + "\n"));
        ASSERT_EQ(1u, Rows.size());
        EXPECT_EQ(0u, Rows[0].find("1: failed: " + Absent + " expected nothing shown, but it is shown")) << Rows[0];
        TLater::CancelAll();
        delete FLate;
        FLate = nullptr;
    }
    EXPECT_EQ(rcOk, Replay(Absent + "\n"));
    ASSERT_EQ(1u, Rows.size());
    EXPECT_EQ(0u, Rows[0].find("1: ok: " + Absent + " // waited ")) << Rows[0];
    EXPECT_TRUE(Has(Rows[0], " s for Application->Late[TForm] to stay absent or hidden for 1 s")) << Rows[0];
    MakeLateForm();
    FLate->Hide();
    EXPECT_EQ(rcOk, Replay("CheckAbsent(\"Application->Late[TForm]\",\"0.2\");\n")) << "a hidden form is absent";
    EXPECT_EQ(rcFailed, Replay("CheckAbsent(\"Application->Late[TForm]\",\"soon\");\n"));
    ASSERT_EQ(1u, Rows.size());
    EXPECT_TRUE(Has(Rows[0], "the time must be seconds from 0 to 3600")) << Rows[0];
}

struct TCall : TObject {
    int Runs = 0;
    void Run(void*) { ++Runs; }
};

// While a line waits, the deferred call's one slot stays free: a script window
// that hid for a click can still come back.
TEST_F(ReplayWait, AWaitLeavesTheDeferredCallFree)
{
    TCall Call;
    bool Accepted = false;
    TLater::After(100, [&] { Accepted = PostDeferredCall(MakeDeferredMethod(&Call, &TCall::Run)); });
    TLater::After(400, [this] { MakeLateForm(); });
    EXPECT_EQ(rcOk, Replay(AnsiString("SetEditText(\"") + kLateEdit + "\",\"x\");\n"));
    EXPECT_TRUE(Accepted) << "the slot was free while the line waited";
    EXPECT_TRUE(PumpUntil([&] { return Call.Runs == 1; }));
}

// A dialog that works on its own (its text changes on a timer, and it closes
// itself), opened by a line that is not *async*, is no dialog waiting for input:
// the modal watch leaves it alone, and the line after it runs once its loop has
// returned.
TEST_F(ReplayWait, TheModalWatchLeavesADialogAtWorkAlone)
{
    auto* Compiling = Make<TForm>(Application, "Compiling");
    auto* Status = Make<TLabel>(Compiling, Compiling, "Status");
    static int Step;
    Step = 0;
    FButton->OnClick = [Compiling, Status](TObject*) {
        struct TWork {
            static void Next(TForm* F, TLabel* S)
            {
                if (++Step == 16) {
                    F->SetModalResult(mrOk);
                    PostMessageA(F->GetHandle(), WM_NULL, 0, 0);
                    return;
                }
                S->SetCaption("Compiling unit " + IntToStr(Step));
                TLater::After(100, [F, S] { Next(F, S); });
            }
        };
        TLater::After(100, [Compiling, Status] { TWork::Next(Compiling, Status); });
        Compiling->ShowModal();
    };
    const AnsiString Script = AnsiString("ClickButton(\"") + kButton + "\");\n" + "SetEditText(\"" + kEdit +
                              "\",\"after\");\n";
    EXPECT_EQ(rcOk, Replay(Script));
    ASSERT_EQ(2u, Rows.size()) << Rows[0];
    EXPECT_EQ(AnsiString("1: ok: ClickButton(\"") + kButton + "\");", Rows[0]);
    EXPECT_EQ(16, Step) << "the dialog worked to its end";
    EXPECT_EQ("after", FEdit->GetText());
    delete Compiling;
}

} // namespace
