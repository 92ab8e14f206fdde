// The export as the compiler reads it: the body exported from a script of nasty
// texts is compiled here (with trigraphs on, as in older language modes) and run
// against stand-ins of the navigation functions that record their arguments.
#include "NastyValues.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace {

struct TCompiledLiteral {
    const char* Data;
    size_t Size;
};

std::vector<AnsiString> Calls;

bool ClickButton(const AnsiString& P) { Calls.push_back("ClickButton " + P); return true; }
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
    }
    Calls.clear();
    ExportedBody();
    ASSERT_EQ(Expected.size(), Calls.size());
    for (size_t I = 0; I < Expected.size(); ++I)
        EXPECT_EQ(Expected[I], Calls[I]) << "call " << I;
}

} // namespace
