// The export as the compiler reads it: the body exported from a script of nasty
// texts is compiled here (with trigraphs on, as in older language modes) and run
// against stand-ins of the navigation functions and the checks that record their
// arguments, and of the deferred call that holds one call until it is run (the
// bound method itself is the navigation library's own).
#include "Classes.h"
#include "NastyValues.h"
#include "nav/Quorvel_nav.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace {

struct TCompiledLiteral {
    const char* Data;
    size_t Size;
};

std::vector<AnsiString> Calls;
// The getters' lines, as CommandRead was given them.
std::vector<AnsiString> Reads;

// A stand-in whose call reads exactly this raises, as the IDE's code may.
AnsiString RaiseAt;
bool RaiseOther = false; // raises something that is no std::exception instead

void Call(const AnsiString& C)
{
    Calls.push_back(C);
    if (C != RaiseAt)
        return;
    if (RaiseOther)
        throw 42;
    throw Exception("the IDE's code raised");
}

// Around each click not marked *async*; what it watches needs a message loop.
int Watching = 0;
struct TNoDialogExpected {
    explicit TNoDialogExpected(int) { ++Watching; }
    ~TNoDialogExpected() { --Watching; }
};

bool ClickMenuItemLoop();

// A stand-in whose call reads exactly this answers false, as a command whose path
// names nothing does.
AnsiString FalseAt;

bool Answer(const AnsiString& C)
{
    Call(C);
    return C != FalseAt;
}

bool ClickButton(const AnsiString& P) { return Answer(Watching ? "ClickButton " + P : "unwatched ClickButton"); }
bool ClickMenuItem(const AnsiString& P) { return Answer("ClickMenuItem " + P) && ClickMenuItemLoop(); }
bool SetEditText(const AnsiString& P, const AnsiString& V) { return Answer("SetEditText " + P + "|" + V); }
bool SetActivePage(const AnsiString& P, const AnsiString& V) { return Answer("SetActivePage " + P + "|" + V); }
bool SetCheckBox(const AnsiString& P, bool B) { return Answer("SetCheckBox " + P + "|" + (B ? "true" : "false")); }
AnsiString GetEditText(const AnsiString& P) { Call("GetEditText " + P); return "read"; }
bool GetCheckBox(const AnsiString& P) { Call("GetCheckBox " + P); return true; }
bool CheckEditText(const AnsiString& P, const AnsiString& V)
{
    Call("CheckEditText " + P + "|" + V);
    return true;
}
bool CheckCheckBox(const AnsiString& P, bool B)
{
    Call("CheckCheckBox " + P + "|" + (B ? "true" : "false"));
    return true;
}
bool CheckActivePage(const AnsiString& P, const AnsiString& V)
{
    Call("CheckActivePage " + P + "|" + V);
    return true;
}
void ScriptStopped(int Line, const AnsiString& Why) { Calls.push_back("stopped " + IntToStr(Line) + ": " + Why); }
// A false answer, and a getter's read, each with the line the replay reads.
void CommandFailed(int Line, const char* Text) { Calls.push_back("failed " + IntToStr(Line) + ": " + Text); }
void CommandRead(int Line, const char* Text) { Reads.push_back(IntToStr(Line) + ": " + Text); }

TDeferredMethod Pending;

bool PostDeferredCall(TDeferredMethod Call)
{
    if (Pending.Code)
        return false;
    Pending = Call;
    return true;
}

bool CancelDeferredCall(const TObject* Object)
{
    if (!Pending.Code || Pending.Data != Object)
        return false;
    Pending = TDeferredMethod();
    return true;
}

// The step that waits for the IDE to settle after a plain click; the runtime's own
// never uses the deferred call's slot, so this is a second one.
std::vector<TDeferredMethod> Settling;

bool SettleThen(TDeferredMethod Step, int)
{
    Settling.push_back(Step);
    return true;
}

// What the message loop does: runs the pending call, which may post the next, and
// the steps waiting for the IDE to settle.
void RunDeferredCalls()
{
    while (Pending.Code || !Settling.empty()) {
        TDeferredMethod Deferred = Pending;
        if (Deferred.Code) {
            Pending = TDeferredMethod();
        } else {
            Deferred = Settling.front();
            Settling.erase(Settling.begin());
        }
        (Deferred.Data->*Deferred.Code)(nullptr);
    }
}

// When set, ClickMenuItem runs a modal loop of its own, as a click that opens a
// dialog does: the deferred calls run inside it, before the click returns.
bool ClickOpensLoop = false;

bool ClickMenuItemLoop()
{
    if (ClickOpensLoop)
        RunDeferredCalls();
    return true;
}

#include "ExportedNasty.inc"

TEST(ReplayCompiledExport, LiteralsAreTheTexts)
{
    const size_t N = sizeof(kNastyValues) / sizeof(kNastyValues[0]);
    ASSERT_EQ(N, sizeof(kCompiledLiterals) / sizeof(kCompiledLiterals[0]));
    for (size_t I = 0; I < N; ++I)
        EXPECT_EQ(kNastyValues[I].Text,
                  AnsiString(kCompiledLiterals[I].Data, kCompiledLiterals[I].Size))
            << kNastyValues[I].Name;
}

// Every call the script makes, in its order.
std::vector<AnsiString> ScriptsCalls()
{
    std::vector<AnsiString> Expected;
    for (const TNastyValue& V : kNastyValues) {
        if (!V.InScript)
            continue;
        // The comment line before these must not have swallowed any of them.
        Expected.push_back("ClickButton " + V.Text);
        Expected.push_back("ClickMenuItem " + V.Text);
        Expected.push_back("SetEditText Application->E[TEdit]|" + V.Text);
        Expected.push_back("SetActivePage " + V.Text + "|" + V.Text);
        Expected.push_back("SetCheckBox " + V.Text + "|true");
        Expected.push_back("GetEditText " + V.Text);
        Expected.push_back("GetCheckBox " + V.Text);
        Expected.push_back("CheckEditText " + V.Text + "|" + V.Text);
        Expected.push_back("CheckCheckBox " + V.Text + "|false");
        Expected.push_back("CheckActivePage " + V.Text + "|" + V.Text);
    }
    return Expected;
}

TEST(ReplayCompiledExport, BodyMakesTheScriptsCalls)
{
    const std::vector<AnsiString> Expected = ScriptsCalls();
    Calls.clear();
    ExportedBody();
    // The script's first asynchronous click comes from the loop, after the body
    // has returned; the rest runs from the deferred calls each click posts.
    ASSERT_EQ(1u, Calls.size()) << "only the first text's ClickButton ran before the body returned";
    EXPECT_TRUE(Pending.Code);
    RunDeferredCalls();
    ASSERT_EQ(Expected.size(), Calls.size());
    for (size_t I = 0; I < Expected.size(); ++I)
        EXPECT_EQ(Expected[I], Calls[I]) << "call " << I;
}

// Each command that answers false hands its line, as the script has it, to the
// runtime (which gives the replay's reason); each getter's line goes there too.
TEST(ReplayCompiledExport, FalseAnswersAndReadsGoToTheRuntimeWithTheirLines)
{
    const AnsiString V = kNastyValues[0].Text;
    const struct {
        const char* Why;
        AnsiString FalseAt;
        AnsiString Failed;
    } Cases[] = {
        {"a click", "ClickButton " + V, "failed 2: ClickButton(\"" + V + "\");"},
        {"an asynchronous click", "ClickMenuItem " + V, "failed 3: ClickMenuItem(\"" + V + "\"); *async*"},
        {"a setter", "SetCheckBox " + V + "|true", "failed 6: SetCheckBox(\"" + V + "\",true);"},
    };
    for (const auto& C : Cases) {
        Calls.clear();
        Reads.clear();
        FalseAt = C.FalseAt;
        ExportedBody();
        RunDeferredCalls();
        FalseAt.clear();
        auto It = std::find(Calls.begin(), Calls.end(), C.FalseAt);
        ASSERT_NE(Calls.end(), It) << C.Why;
        ASSERT_NE(Calls.end(), It + 1) << C.Why;
        EXPECT_EQ(C.Failed, *(It + 1)) << C.Why << ": the false answer is kept with its line";
        EXPECT_EQ(1, std::count_if(Calls.begin(), Calls.end(),
                                   [](const AnsiString& A) { return A.compare(0, 7, "failed ") == 0; }))
            << C.Why << ": only the line that answered false";
    }
    const std::vector<AnsiString> FirstReads = {"7: val=GetEditText(\"" + V + "\");",
                                                "8: b=GetCheckBox(\"" + V + "\");"};
    ASSERT_LE(2u, Reads.size());
    EXPECT_EQ(FirstReads, std::vector<AnsiString>(Reads.begin(), Reads.begin() + 2)) << "every getter, in order";
}

struct TOther : TObject {
    void Run(void*) { Calls.push_back("other call"); }
};

// Another deferred call pending (a script window's, say) when the body posts its
// click: the script stops at that line, says so, and frees what it made (the
// leak checker of this build would report it otherwise).
TEST(ReplayCompiledExport, RefusedDeferredCallStopsTheScript)
{
    TOther Other;
    ASSERT_TRUE(PostDeferredCall(MakeDeferredMethod(&Other, &TOther::Run)));
    Calls.clear();
    ExportedBody();
    RunDeferredCalls();
    const std::vector<AnsiString> Expected = {
        "ClickButton " + kNastyValues[0].Text,
        "stopped 3: the deferred call was refused: another one is pending",
        "other call",
    };
    EXPECT_EQ(Expected, Calls);
}

// An exception inside a deferred step, or from an asynchronous click, stops the
// script there as the replay stops: it is kept (ScriptStopped, which the real
// runtime keeps for TakeScriptFailures), no later step runs, the step the click
// had posted is withdrawn, and the steps object is freed (the leak checker and
// the address checker of this build watch both), also when the exception comes
// from a step that runs inside the modal loop of a click still running.
TEST(ReplayCompiledExport, ExceptionStopsTheScriptAndIsKept)
{
    const AnsiString V = kNastyValues[0].Text;
    struct Case {
        const char* Why;
        AnsiString RaiseAt;
        bool Other, InLoop;
        std::vector<AnsiString> Expected;
    };
    const Case Cases[] = {
        {"a line of a deferred step", "SetEditText Application->E[TEdit]|" + V, false, false,
         {"ClickButton " + V, "ClickMenuItem " + V, "SetEditText Application->E[TEdit]|" + V,
          "stopped 4: the line raised: the IDE's code raised"}},
        {"the asynchronous click itself", "ClickMenuItem " + V, false, false,
         {"ClickButton " + V, "ClickMenuItem " + V, "stopped 3: the line raised: the IDE's code raised"}},
        {"a line before the first asynchronous click", "ClickButton " + V, false, false,
         {"ClickButton " + V, "stopped 2: the line raised: the IDE's code raised"}},
        {"something that is no std::exception", "SetActivePage " + V + "|" + V, true, false,
         {"ClickButton " + V, "ClickMenuItem " + V, "SetEditText Application->E[TEdit]|" + V,
          "SetActivePage " + V + "|" + V, "stopped 5: the line raised: an exception that is no std::exception"}},
        {"a step inside the click's modal loop", "SetEditText Application->E[TEdit]|" + V, false, true,
         {"ClickButton " + V, "ClickMenuItem " + V, "SetEditText Application->E[TEdit]|" + V,
          "stopped 4: the line raised: the IDE's code raised"}},
    };
    for (const Case& C : Cases) {
        Calls.clear();
        RaiseAt = C.RaiseAt;
        RaiseOther = C.Other;
        ClickOpensLoop = C.InLoop;
        ExportedBody();
        RunDeferredCalls();
        RaiseAt.clear();
        RaiseOther = ClickOpensLoop = false;
        EXPECT_EQ(C.Expected, Calls) << C.Why;
        EXPECT_FALSE(Pending.Code) << C.Why << ": nothing left pending";
    }
}

// Every click a modal loop: each step runs inside the loop of the click before,
// and the object goes only when the outermost click has returned.
TEST(ReplayCompiledExport, StepsInsideModalLoopsRunToTheEnd)
{
    Calls.clear();
    ClickOpensLoop = true;
    ExportedBody();
    RunDeferredCalls();
    ClickOpensLoop = false;
    EXPECT_EQ(ScriptsCalls(), Calls);
    EXPECT_FALSE(Pending.Code);
}

} // namespace
