// The option values and script files of --replay and --export-cpp.
#include "ReplayOptions.h"
#include "ScriptFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Checks how the replay options and script files are read and refused: time-out and shard values,
// files exported to C++, files too big to load, device names and the table of options. The parsers
// are fed tables of texts, each with the answer it must give. The export tests write a small file,
// pass its name to ExportCppCommand and collect what it says through two callbacks, one for the
// body and one for errors, so exit code and texts are checked in this process. The option table is
// checked row by row and, where QUORVEL_SOURCE_DIR is defined, against the list in Qvreplay.h.
TEST(ScriptFile, TimeoutValues)
{
    // The accepted range ends at 2147483: times 1000 that is 2147483000, which still fits a signed
    // 32-bit int (at most 2147483647), while 2147484 times 1000 does not. Leading zeros are
    // accepted, signs and spaces are not.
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
        // No accepted case gives -1, so a refusal that wrote anything, even 0, would show.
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
    TScriptFile(const char* Name, const AnsiString& Text) : FName(Name)
    {
        // Binary mode, so that every byte reaches the disk as given; text mode on Windows would
        // write each LF as CR LF.
        std::FILE* F = std::fopen(Name, "wb");
        // ASSERT_TRUE cannot be used in a constructor, so the failure is only recorded here and
        // the null pointer is kept from fwrite below.
        EXPECT_TRUE(F) << Name;
        if (F) {
            std::fwrite(Text.data(), 1, Text.size(), F);
            std::fclose(F);
        }
    }
    ~TScriptFile() { std::remove(FName.c_str()); }
    const AnsiString& Name() const { return FName; }

private:
    AnsiString FName;
};

TEST(ScriptFile, ExportWritesTheBodyOfTheFile)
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
    // CR LF and the lone CR each end a line, hence the numbers 1, 2 and 3. The bytes 0x1A and 0xFF
    // come out as the octal escapes \032 and \377. The click alone is wrapped in a
    // TNoDialogExpected, and the variable b is declared before the first command.
    EXPECT_EQ("{\n    bool b = false;\n    (void)b;\n"
              "    if (!SetEditText(\"p\",\"\\032\\377\")) CommandFailed(1, \"SetEditText(\\\"p\\\",\\\"\\032\\377\\\");\");\n"
              "    { TNoDialogExpected Watch(2); if (!ClickButton(\"b\")) CommandFailed(2, \"ClickButton(\\\"b\\\");\"); }\n"
              "    b=GetCheckBox(\"c\"); CommandRead(3, \"b=GetCheckBox(\\\"c\\\");\");\n}\n",
              Out[0]);
}

TEST(ScriptFile, BadOrMissingFilesGiveCodeTwoAndNoBody)
{
    TScriptFile Bad("replay_export_bad.txt", "ClickButton(\"a\");\nClickButton(\"b\")\n");
    std::vector<AnsiString> Out, Errors;
    // Both lists are emptied first, so the checks after each call see that call's output alone.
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
    EXPECT_EQ(0u, Errors[0].find("replay: cannot read replay_no_such_file.txt: ")) << Errors[0];

    EXPECT_EQ(2, Run(""));
    ASSERT_EQ(1u, Errors.size());

    EXPECT_EQ(2, Run("."));
    EXPECT_EQ(std::vector<AnsiString>{"replay: cannot read .: it is a folder, not a script file"}, Errors);
}

// A file far beyond any script is refused by its size, before it is read; an
// endless stream is read one byte past the limit and no further.
TEST(ScriptFile, FilesTooBigToBeScriptsAreRefused)
{
    const char* Sparse = "replay_sparse_100mb.txt";
    {
        std::FILE* F = std::fopen(Sparse, "wb");
        ASSERT_TRUE(F);
        // Seeking to 104857600 and writing one byte makes a file of 104857601 bytes without
        // writing the rest, well past the limit of 8388608.
        std::fseek(F, 100L << 20, SEEK_SET);
        std::fputc('\n', F);
        std::fclose(F);
    }
    const AnsiString Refusal = "it is larger than 8388608 bytes, too big to be a script";
    // Text starts out filled, so the check for an empty text below can tell a cleared one from one
    // never touched.
    AnsiString Text = "old", Reason;
    EXPECT_FALSE(ReadScriptFile(Sparse, Text, Reason));
    EXPECT_EQ(Refusal, Reason);
    std::remove(Sparse);
#ifndef _WIN32
    // Without this the refusal left by the sparse file would satisfy the check below.
    Reason.clear();
    EXPECT_FALSE(ReadScriptFile("/dev/zero", Text, Reason)) << "an endless stream of zero bytes";
    EXPECT_EQ(Refusal, Reason);
    EXPECT_TRUE(Text.empty()) << "what was read is let go";
#endif
}

} // namespace

namespace {

// The one table of options: each named once, each with its help and a side, and
// each listed in Qvreplay.h, whose list is the package's word on its options.
TEST(ReplayOptions, TheTableIsWholeAndQvreplayHListsEveryRow)
{
    std::vector<AnsiString> Names;
    for (const TReplayOption& O : ReplayOptions()) {
        EXPECT_EQ(nullptr, std::strchr(O.Name, ' ')) << O.Name;
        EXPECT_EQ(0, std::strncmp(O.Name, "--", 2)) << O.Name;
        EXPECT_NE('\0', O.Help[0]) << O.Name;
        EXPECT_TRUE(O.Requires[0] == '\0' || FindReplayOption(O.Requires)) << O.Name << " needs " << O.Requires;
        // This compares addresses, not names: of two rows with the same name the lookup can return
        // only one, so the other would fail here.
        EXPECT_EQ(&O, FindReplayOption(O.Name)) << O.Name << " is named once";
        Names.push_back(O.Name);
    }
    EXPECT_EQ(nullptr, FindReplayOption("--package")) << "the IDE's own";
    // What a script's IDE of a suite gets as given: only what is no suite's own.
    EXPECT_EQ(osChild, FindReplayOption("--timeout")->Side);
    for (const char* Suite : {"--replay", "--junit", "--report", "--trace", "--workers", "--shard", "--max-failures",
                              "--merge-junit", "--screenshots", "--durations", "--retries", "--repeat-each",
                              "--fail-on-flaky", "--last-failed", "--tag", "--exclude-tag", "--grep"})
        EXPECT_EQ(osSuite, FindReplayOption(Suite)->Side) << Suite;
#ifdef QUORVEL_SOURCE_DIR
    std::FILE* F = std::fopen(QUORVEL_SOURCE_DIR "/replay/Qvreplay.h", "rb");
    ASSERT_TRUE(F);
    std::string Header;
    char Buffer[4096];
    for (size_t N; (N = std::fread(Buffer, 1, sizeof Buffer, F)) > 0;)
        Header.append(Buffer, N);
    std::fclose(F);
    size_t Listed = 0;
    for (size_t At = Header.find("//   --"); At != std::string::npos; At = Header.find("//   --", At + 1))
        ++Listed;
    // Every row is searched for below, so with equal counts an extra entry in the header cannot
    // hide: it would raise Listed above the number of rows.
    EXPECT_EQ(Names.size(), Listed) << "Qvreplay.h lists no option the table lacks";
    for (const TReplayOption& O : ReplayOptions())
        EXPECT_NE(std::string::npos, Header.find(std::string("//   ") + O.Name + " " + O.Value)) << O.Name;
#endif
}

TEST(ReplayOptions, ShardValues)
{
    // Shards count from 1 to Count, so 0/2 and 3/2 are out of range. Unlike the time-out, neither
    // number may have a leading zero.
    const struct {
        const char* Text;
        bool Ok;
        int Shard, Count;
    } kCases[] = {{"1/2", true, 1, 2}, {"2/2", true, 2, 2}, {"3/2", false, 0, 0}, {"0/2", false, 0, 0},
                  {"01/2", false, 0, 0}, {"1/02", false, 0, 0}, {"1/", false, 0, 0}, {"/2", false, 0, 0},
                  {"1-2", false, 0, 0}, {"1/2/3", false, 0, 0}, {" 1/2", false, 0, 0}, {"10/10", true, 10, 10}};
    for (const auto& C : kCases) {
        int Shard = 0, Count = 0;
        EXPECT_EQ(C.Ok, ParseShard(C.Text, Shard, Count)) << C.Text;
        if (C.Ok) {
            EXPECT_EQ(C.Shard, Shard) << C.Text;
            EXPECT_EQ(C.Count, Count) << C.Text;
        }
    }
}

} // namespace

namespace {

TEST(ScriptFile, DeviceNamesAreSaidToBeDevices)
{
    // Case does not matter, nor does the folder, the extension or a space before the extension.
    for (const char* Device : {"con.txt", "NUL", "aux", "s/com1.txt", "C:\\x\\lpt9.log", "Prn.txt", "nul .txt"}) {
        AnsiString Reason;
        EXPECT_TRUE(IsDeviceName(Device, Reason)) << Device;
        EXPECT_NE(AnsiString::npos, Reason.find("is the name of a device on Windows")) << Device;
    }
    // Near misses: a number other than one digit from 1 to 9, no number at all, and a device name
    // used as a folder or as an extension.
    for (const char* File : {"console.txt", "com10.txt", "com0.txt", "lpt.txt", "a/nul/b.txt", "x.con"}) {
        AnsiString Reason;
        EXPECT_FALSE(IsDeviceName(File, Reason)) << File;
    }
}

} // namespace
