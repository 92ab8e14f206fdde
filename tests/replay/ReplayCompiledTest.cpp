// The export as the compiler reads it: the body exported from a script of nasty
// texts is compiled here (with trigraphs on, as in older language modes) and run
// against stand-ins of the navigation functions and the checks that record their
// arguments, and of the deferred call that holds one call until it is run (the
// bound method itself is the navigation library's own).
#include "Classes.h"
#include "NastyValues.h"
#include "nav/Quorvel_nav.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace {

struct TCompiledLiteral {
    const char* Data;
    size_t Size;
};

std::vector<AnsiString> Calls;

// Around each click not marked *async*; what it watches needs a message loop.
int Watching = 0;
struct TNoDialogExpected {
    explicit TNoDialogExpected(int) { ++Watching; }
    ~TNoDialogExpected() { --Watching; }
};

bool ClickButton(const AnsiString& P) { Calls.push_back(Watching ? "ClickButton " + P : "unwatched ClickButton"); return true; }
bool ClickMenuItem(const AnsiString& P) { Calls.push_back("ClickMenuItem " + P); return true; }
bool SetEditText(const AnsiString& P, const AnsiString& V)
{
    Calls.push_back("SetEditText " + P + "|" + V);
    return true;
}
bool SetActivePage(const AnsiString& P, const AnsiString& V)
{
    Calls.push_back("SetActivePage " + P + "|" + V);
    return true;
}
bool SetCheckBox(const AnsiString& P, bool B)
{
    Calls.push_back("SetCheckBox " + P + "|" + (B ? "true" : "false"));
    return true;
}
AnsiString GetEditText(const AnsiString& P) { Calls.push_back("GetEditText " + P); return "read"; }
bool GetCheckBox(const AnsiString& P) { Calls.push_back("GetCheckBox " + P); return true; }
bool CheckEditText(const AnsiString& P, const AnsiString& V)
{
    Calls.push_back("CheckEditText " + P + "|" + V);
    return true;
}
bool CheckCheckBox(const AnsiString& P, bool B)
{
    Calls.push_back("CheckCheckBox " + P + "|" + (B ? "true" : "false"));
    return true;
}
bool CheckActivePage(const AnsiString& P, const AnsiString& V)
{
    Calls.push_back("CheckActivePage " + P + "|" + V);
    return true;
}
void ScriptStopped(int Line, const AnsiString& Why) { Calls.push_back("stopped " + IntToStr(Line) + ": " + Why); }

TDeferredMethod Pending;

bool PostDeferredCall(TDeferredMethod Call)
{
    if (Pending.Code)
        return false;
    Pending = Call;
    return true;
}

// What the message loop does: runs the pending call, which may post the next.
void RunDeferredCalls()
{
    while (Pending.Code) {
        TDeferredMethod Call = Pending;
        Pending = TDeferredMethod();
        (Call.Data->*Call.Code)(nullptr);
    }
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

TEST(ReplayCompiledExport, BodyMakesTheScriptsCalls)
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

} // namespace
