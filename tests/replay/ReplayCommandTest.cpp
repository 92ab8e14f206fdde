// The option values and files of --replay and --export-cpp.
#include "ReplayCommand.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

// A refused text must also leave the caller's variable untouched, so each row checks both the
// answer and the value. The upper bound sits between 2147483 and 2147484: times 1000, the first
// still fits a signed 32-bit int, the second does not.
TEST(ReplayCommand, TimeoutValues)
{
    const struct {
        const char* Text;
        bool Ok;
        int Seconds;
    } kCases[] = {
        {"60", true, 60},     {"1", true, 1},        {"007", true, 7},   {"2147483", true, 2147483},
        {"0", false, 0},      {"2147484", false, 0}, {"99999999", false, 0}, {"", false, 0},
        {"-5", false, 0},     {"+5", false, 0},      {" 5", false, 0},   {"5 ", false, 0},
        {"$10", false, 0},    {"1e3", false, 0},     {"ten", false, 0},
    };
    for (const auto& C : kCases) {
        // No row expects -1, so finding it afterwards shows that nothing was written.
        int Seconds = -1;
        EXPECT_EQ(C.Ok, ParseTimeoutSeconds(C.Text, Seconds)) << "'" << C.Text << "'";
        if (C.Ok)
            EXPECT_EQ(C.Seconds, Seconds) << C.Text;
        else
            EXPECT_EQ(-1, Seconds) << "'" << C.Text << "' left the value alone";
    }
}

// A file in the test's working directory, removed afterwards.
class TScriptFile {
public:
    // Binary mode keeps CR, LF and 0x1A as given on every platform. A failed open is reported with
    // EXPECT_TRUE, since a constructor cannot hold a fatal ASSERT, and the null check then skips
    // the write.
    TScriptFile(const char* Name, const AnsiString& Text) : FName(Name)
    {
        std::FILE* F = std::fopen(Name, "wb");
        EXPECT_TRUE(F) << Name;
        if (F) {
            std::fwrite(Text.data(), 1, Text.size(), F);
            std::fclose(F);
        }
    }
    // Runs also when an ASSERT leaves the test early, so no file stays behind for the next run.
    ~TScriptFile() { std::remove(FName.c_str()); }
    const AnsiString& Name() const { return FName; }

private:
    AnsiString FName;
};

TEST(ReplayCommand, ExportWritesTheBodyOfTheFile)
{
    // Bytes that a text-mode read would change: CR LF, a lone CR, 0x1A.
    TScriptFile F("replay_export_ok.txt",
                  "SetEditText(\"p\",\"\x1A\xFF\");\r\nClickButton(\"b\");\rb=GetCheckBox(\"c\");");
    std::vector<AnsiString> Out, Errors;
    int Code = ExportCppCommand(F.Name(), [&](const AnsiString& S) { Out.push_back(S); },
                                [&](const AnsiString& S) { Errors.push_back(S); });
    EXPECT_EQ(0, Code);
    EXPECT_TRUE(Errors.empty());
    ASSERT_EQ(1u, Out.size());
    EXPECT_EQ("{\n    bool b = false;\n    (void)b;\n"
              "    if (!SetEditText(\"p\",\"\\032\\377\")) CommandFailed(1, \"SetEditText(\\\"p\\\",\\\"\\032\\377\\\");\");\n"
              "    { TNoDialogExpected Watch(2); if (!ClickButton(\"b\")) CommandFailed(2, \"ClickButton(\\\"b\\\");\"); }\n"
              "    b=GetCheckBox(\"c\"); CommandRead(3, \"b=GetCheckBox(\\\"c\\\");\");\n}\n",
              Out[0]);
}

TEST(ReplayCommand, BadOrMissingFilesGiveCodeTwoAndNoBody)
{
    // The first line is valid and the second lacks its semicolon: one bad line must hold back the
    // whole body.
    TScriptFile Bad("replay_export_bad.txt", "ClickButton(\"a\");\nClickButton(\"b\")\n");
    std::vector<AnsiString> Out, Errors;
    // Clears both lists first, so each check sees the output of its own call only.
    auto Run = [&](const AnsiString& Name) {
        Out.clear();
        Errors.clear();
        return ExportCppCommand(Name, [&](const AnsiString& S) { Out.push_back(S); },
                                [&](const AnsiString& S) { Errors.push_back(S); });
    };
    EXPECT_EQ(2, Run(Bad.Name()));
    EXPECT_TRUE(Out.empty());
    EXPECT_EQ(std::vector<AnsiString>{"script error: line 2: ClickButton must end in \"); or in "
                                      "\"); *async*: ClickButton(\"b\")"},
              Errors);

    EXPECT_EQ(2, Run("replay_no_such_file.txt"));
    EXPECT_TRUE(Out.empty());
    ASSERT_EQ(1u, Errors.size());
    // Position 0 pins the start of the message; what follows the last colon is left open.
    EXPECT_EQ(0u, Errors[0].find("replay: cannot read replay_no_such_file.txt: ")) << Errors[0];

    EXPECT_EQ(2, Run(""));
    ASSERT_EQ(1u, Errors.size());

    EXPECT_EQ(2, Run("."));
    EXPECT_EQ(std::vector<AnsiString>{"replay: cannot read .: it is a folder, not a script file"}, Errors);
}

// A file far beyond any script is refused by its size, before it is read; an
// endless stream is read one byte past the limit and no further.
TEST(ReplayCommand, FilesTooBigToBeScriptsAreRefused)
{
    const char* Sparse = "replay_sparse_100mb.txt";
    {
        std::FILE* F = std::fopen(Sparse, "wb");
        ASSERT_TRUE(F);
        // Seeking alone does not lengthen a file; the one byte written after it makes the size
        // 104857601.
        std::fseek(F, 100L << 20, SEEK_SET);
        std::fputc('\n', F);
        std::fclose(F);
    }
    const AnsiString Refusal = "it is larger than 8388608 bytes, too big to be a script";
    // Text starts filled, so the emptiness check at the end cannot pass just because nothing
    // touched it.
    AnsiString Text = "old", Reason;
    EXPECT_FALSE(ReadScriptFile(Sparse, Text, Reason));
    EXPECT_EQ(Refusal, Reason);
    std::remove(Sparse);
#ifndef _WIN32
    // The first refusal left the same words here; without clearing, a call that gave no reason
    // would pass.
    Reason.clear();
    EXPECT_FALSE(ReadScriptFile("/dev/zero", Text, Reason)) << "an endless stream of zero bytes";
    EXPECT_EQ(Refusal, Reason);
    EXPECT_TRUE(Text.empty()) << "what was read is let go";
#endif
}

} // namespace
