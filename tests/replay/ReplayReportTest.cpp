// The parts of the failure report that need no IDE: the PNG writer read back by a
// reader of its own, the artefact record written and read back with texts that
// need escaping, the HTML page with markup in every text a script or the IDE
// gives it, the JUnit attachments, and the options that say where artefacts go.
#include "ArtefactRecord.h"
#include "HtmlReport.h"
#include "PngWriter.h"
#include "JUnitReport.h"
#include "ReplayOptions.h"
#include "CaseVerdict.h"
#include "tests/support/PngRead.h"

#include <gtest/gtest.h>

#include <cstring>

#include <cstdio>

namespace {

// A picture with flat areas, a gradient and noise, so that every filter is chosen somewhere.
std::vector<unsigned char> Picture(int W, int H, size_t Stride)
{
    // Every byte starts as 0xEE and only the pixels are overwritten, so row padding keeps a value
    // the flat band never uses. An encoder that took padding for pixels would then read back
    // differently.
    std::vector<unsigned char> P(Stride * static_cast<size_t>(H), 0xEE);
    // The fixed start value gives the same noise in every run, so a failure can be repeated.
    // Unsigned arithmetic wraps by definition, which the step below relies on.
    unsigned Seed = 12345;
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X) {
            unsigned char* Px = &P[Stride * static_cast<size_t>(Y) + static_cast<size_t>(X) * 3];
            Seed = Seed * 1103515245u + 12345u;
            // Integer division sets the bands, so low pictures lack some of them. With H = 345 the
            // bands start at rows 0, 115 and 230; with H = 2 row 0 is gradient and row 1 noise;
            // with H = 1 the single row is noise.
            if (Y < H / 3) {
                Px[0] = 212, Px[1] = 208, Px[2] = 200;
            } else if (Y < 2 * H / 3) {
                // The casts let the gradient wrap past 255: at X = 86 the product is 258 and the
                // stored byte 2.
                Px[0] = static_cast<unsigned char>(X * 3), Px[1] = static_cast<unsigned char>(Y * 5), Px[2] = 90;
            } else {
                // The noise comes from the upper bytes of Seed, because the low bits of such a
                // generator repeat after a short period and would make a regular pattern.
                Px[0] = static_cast<unsigned char>(Seed >> 24), Px[1] = static_cast<unsigned char>(Seed >> 16);
                Px[2] = static_cast<unsigned char>(Seed >> 8);
            }
        }
    return P;
}

TEST(PngWriter, ReadsBackPixelForPixel)
{
    const struct {
        const char* Shows;
        int W, H;
        size_t Padding;
    } kCases[] = {
        {"one pixel", 1, 1, 0},
        {"a width that is no multiple of four, rows padded as a DIB pads them", 3, 2, 3},
        {"a window's size", 406, 345, 2},
        {"a strip", 1000, 1, 0},
    };
    for (const auto& C : kCases) {
        // Stride is the distance between row starts in bytes, padding included. The 3-pixel case
        // gives 9 + 3 = 12 and the 406-pixel case 1218 + 2 = 1220, while the cases without padding
        // show that a stride need not be a multiple of four.
        const size_t Stride = static_cast<size_t>(C.W) * 3 + C.Padding;
        const std::vector<unsigned char> In = Picture(C.W, C.H, Stride);
        const TPngPicture Out = ReadPng(EncodePng(C.W, C.H, In.data(), Stride));
        ASSERT_EQ("", Out.Error) << C.Shows;
        EXPECT_EQ(C.W, Out.Width) << C.Shows;
        EXPECT_EQ(C.H, Out.Height) << C.Shows;
        bool Same = true;
        // Rows are compared one at a time because the input rows lie Stride bytes apart and the
        // decoded ones are packed at W * 3. In the 3 x 2 case row 1 starts at byte 12 of the input
        // and at byte 9 of the output.
        for (int Y = 0; Y < C.H; ++Y)
            Same = Same && std::equal(In.begin() + static_cast<long>(Stride * Y),
                                      In.begin() + static_cast<long>(Stride * Y + C.W * 3),
                                      Out.Rgb.begin() + static_cast<long>(static_cast<size_t>(C.W) * 3 * Y));
        EXPECT_TRUE(Same) << C.Shows << ": the pixels read back differ";
    }
    EXPECT_EQ("", EncodePng(0, 5, nullptr, 0)) << "a picture without pixels has no file";
}

TEST(PngWriter, FlatWindowsCompress)
{
    // The raw pixels take 1,440,000 bytes, so the limit below asks for a reduction of at least 360
    // to 1. Storing the rows uncompressed would still pass the pixel test but not this one.
    std::vector<unsigned char> Flat(800 * 600 * 3, 0xD4);
    EXPECT_LT(EncodePng(800, 600, Flat.data(), 800 * 3).size(), 4000u) << "an empty 800 x 600 window";
}

// Shared by the record test and the HTML test, which both count on these exact values. A change
// here can shift the row count in the one and the occurrence counts and frame shares in the other.
TArtefactRecord NastyRecord()
{
    TArtefactRecord R;
    R.Script = "2-locked-option";
    R.Line = 7;
    R.Kind = "failed";
    // The text holds a lone backslash and also a backslash followed by the letter n. An escape
    // scheme that did not escape the backslash itself would read the latter back as a line break.
    R.Text = "SetEditText(\"a\",\"<script>alert('x')</script> \\ \\n\");";
    R.Reason = "two\nlines\r\tand \x01 \x7F";
    R.Expected = "\"<i>bold</i>\"";
    R.Actual = "a = b: c";
    R.Seconds = 1.25;
    R.Window = "Options & <Caption>";
    R.Picture = "2-locked-option-7.png";
    R.PictureWidth = 406;
    R.PictureHeight = 345;
    // The frame reaches past the picture on purpose: 203 + 406 = 609 against a width of 406. The
    // HTML test expects it cut to 203, which gives left 203/406 = 50%, top 69/345 = 20%, width 50%
    // and height 17/345 = 4.928%.
    R.FrameLeft = 203;
    R.FrameTop = 69;
    R.FrameWidth = 406;
    R.FrameHeight = 17;
    R.Target = "Application->F[TForm]->E[TEdit]";
    R.Marked = R.Target;
    R.Tree = {{0, "F[TForm]", false}, {1, "E[TEdit]", true}, {1, "with space [TLabel]2", false}};
    // The second value contains " = " and the third is empty, so neither a separator inside a
    // value nor a missing value may confuse the reader.
    R.Properties = {{"Text", "<script>document.title='x'</script>"}, {"Caption", "a = b"}, {"Empty", ""}};
    R.Notes = {"the tree is cut"};
    return R;
}

TEST(ArtefactRecord, ReadsBackWhatItWrote)
{
    const TArtefactRecord R = NastyRecord();
    const AnsiString Text = WriteArtefactRecord(R);
    size_t Rows = 0;
    // Counting line ends shows whether values were escaped: the raw newline in Reason, written as
    // it is, would add a row.
    for (char C : Text)
        Rows += C == '\n';
    EXPECT_EQ(21u, Rows) << "one field a line, whatever the values hold:\n" << Text;
    TArtefactRecord B;
    ASSERT_TRUE(ReadArtefactRecord(Text, B));
    // Writing the read record again compares every written field at once. It cannot notice a field
    // the writer leaves out, so the checks that follow compare single fields with the original.
    EXPECT_EQ(WriteArtefactRecord(B), Text);
    EXPECT_EQ(R.Reason, B.Reason);
    EXPECT_EQ(R.Text, B.Text);
    // This has to be an ASSERT, since the next lines index into the tree and would read past its
    // end if entries were lost.
    ASSERT_EQ(3u, B.Tree.size());
    EXPECT_TRUE(B.Tree[1].Marked);
    EXPECT_EQ("with space [TLabel]2", B.Tree[2].Label);
    ASSERT_EQ(3u, B.Properties.size());
    EXPECT_EQ("a = b", B.Properties[1].Value);
    EXPECT_EQ(406, B.PictureWidth);
    EXPECT_EQ((std::vector<int>{203, 69, 406, 17}),
              (std::vector<int>{B.FrameLeft, B.FrameTop, B.FrameWidth, B.FrameHeight}));
    // The frames have too few numbers, a zero width, a negative left edge, too many numbers and no
    // numbers. A bad frame does not make the record unreadable; it only leaves the record without
    // one.
    for (const char* Bad : {"frame: 1 2 3", "frame: 1 2 0 4", "frame: -1 2 3 4", "frame: 1 2 3 4 5", "frame: a b c d"}) {
        ASSERT_TRUE(ReadArtefactRecord(AnsiString("quorvel-artefact 1\npicture: p.png 10 10\n") + Bad + "\n", B));
        // B still held a width of 406 from the full record before the first of these reads, so a
        // zero also shows that reading does not leave old values behind.
        EXPECT_EQ(0, B.FrameWidth) << Bad << ": no frame";
    }
    EXPECT_FALSE(ReadArtefactRecord("quorvel-artefact 2\nline: 1\n", B)) << "another format";
    EXPECT_FALSE(ReadArtefactRecord("", B));
}

TEST(ArtefactRecord, NamesAreTheScriptsAndTheLines)
{
    // The stem drops the folder, with either kind of slash, and a final ".txt". Another extension
    // stays, and a blank or "<" becomes an underscore.
    EXPECT_EQ("2-locked-option", ArtefactStem("examples/suite/2-locked-option.txt"));
    EXPECT_EQ("tour", ArtefactStem("C:\\x y\\tour.txt"));
    EXPECT_EQ("a_b_c.script", ArtefactStem("a b<c.script"));
    // A 246-character name: its artefacts' names must fit in 255 characters.
    const AnsiString Long(242, 'a'), Other = AnsiString(241, 'a') + "b";
    const AnsiString Stem = ArtefactStem("s/" + Long + ".txt");
    // The longest suffix tried here is "-100000-before" with 14 characters. With the 11 of
    // "-screen.png" and the 24 kept in reserve, that leaves at most 206 for the stem, so the
    // 242-character name has to be shortened.
    EXPECT_LE(ArtefactName(Stem, 100000, true).size() + std::strlen("-screen.png") + 24, 255u) << Stem;
    EXPECT_EQ(Long.substr(0, 100), Stem.substr(0, 100));
    // The names differ only in their last character, so cutting alone would give both the same
    // stem and one script's artefacts would overwrite the other's.
    EXPECT_NE(Stem, ArtefactStem(Other + ".txt")) << "two long names that differ at their end";
    EXPECT_EQ(Stem, ArtefactStem(Long + ".txt")) << "the same in every run";
    EXPECT_EQ("2-locked-option-7", ArtefactName("2-locked-option", 7, false));
    EXPECT_EQ("2-locked-option-7-before", ArtefactName("2-locked-option", 7, true));
}

TEST(ReportOptions, WhereArtefactsGoAndWhichLinesKeepThem)
{
    // The rows follow the order of precedence: report folder, JUnit file, trace folder, nothing. A
    // JUnit file without an extension gets ".artefacts" added, as a folder of the file's own name
    // could not exist beside it.
    const struct {
        const char* Shows;
        AnsiString Report, JUnit, Trace, Folder;
    } kFolders[] = {
        {"the report's folder first", "build/report", "build/suite.xml", "t", "build/report"},
        {"beside the JUnit file, named after it", "", "build/suite.xml", "t", "build/suite"},
        {"a JUnit file without an extension", "", "out/junit", "", "out/junit.artefacts"},
        {"a dot in a folder is no extension", "", "out.d/junit", "", "out.d/junit.artefacts"},
        {"the folder --trace names", "", "", "t", "t"},
        {"else none", "", "", "", ""},
    };
    for (const auto& C : kFolders)
        EXPECT_EQ(C.Folder, ArtefactFolderFor(C.Report, C.JUnit, C.Trace)) << C.Shows;

    // A value is a mode, a mode with a folder after a colon, or a folder alone, which means
    // failures only. The colon of "C:\t" is therefore no mode separator, "allx" is a folder, and a
    // mode word in other case or an empty folder after the colon is refused.
    const struct {
        AnsiString Value;
        bool Ok, All;
        AnsiString Folder;
    } kTrace[] = {
        {"failures", true, false, ""},     {"all", true, true, ""},
        {"all:C:\\t", true, true, "C:\\t"}, {"failures:out", true, false, "out"},
        {"C:\\t", true, false, "C:\\t"},    {"all:", false, true, ""},
        {"allx", true, false, "allx"},     {"ALL", false, false, ""},
        {"Failures", false, false, ""},    {"none", false, false, ""},
        {"all::", false, true, ""},        {"failures:all:/x", false, false, ""},
        {"all:none", false, true, ""},     {"all:C:\\all", true, true, "C:\\all"},
    };
    for (const auto& C : kTrace) {
        // All starts as the opposite of what is expected, so the check fails if the parser leaves
        // it unset. That holds for refused values too, whereas Folder is compared only on success.
        bool All = !C.All;
        AnsiString Folder;
        EXPECT_EQ(C.Ok, ParseTraceOption(C.Value, All, Folder)) << C.Value;
        EXPECT_EQ(C.All, All) << C.Value;
        if (C.Ok)
            EXPECT_EQ(C.Folder, Folder) << C.Value;
    }
}

TEST(ReportOptions, AttachmentPathsAreRelativeToTheJUnitFolder)
{
    // Folder names match without regard to case, and results use forward slashes. From
    // C:\w\build\xml the common part is C:\w, hence two steps up; across drives no relative path
    // exists, so the full one is given.
    const struct {
        AnsiString From, To, Relative;
    } kCases[] = {
        {"C:\\w\\build", "C:\\w\\build\\suite\\a-7.png", "suite/a-7.png"},
        {"C:\\w\\build\\xml", "C:\\w\\report\\a-7.png", "../../report/a-7.png"},
        {"c:\\W\\Build", "C:\\w\\build\\a-7.png", "a-7.png"},
        {"/w/build", "/w/build/suite/a-7.png", "suite/a-7.png"},
        {"C:\\w", "D:\\r\\a-7.png", "D:/r/a-7.png"},
    };
    for (const auto& C : kCases)
        EXPECT_EQ(C.Relative, RelativePath(C.From, C.To)) << C.From << " to " << C.To;
}

TEST(ReportOptions, Base64)
{
    EXPECT_EQ("", Base64(""));
    EXPECT_EQ("Zg==", Base64("f"));
    EXPECT_EQ("Zm8=", Base64("fo"));
    EXPECT_EQ("Zm9v", Base64("foo"));
    // These bytes split into the six-bit values 63, 62, 59 and 63, which covers both characters of
    // the alphabet that are neither letters nor digits. Bytes above 0x7F must be handled as
    // unsigned to get there.
    EXPECT_EQ("/+7/", Base64("\xFF\xEE\xFF"));
}

// The number of times Part occurs in Text.
size_t Occurrences(const AnsiString& Text, const AnsiString& Part)
{
    size_t N = 0;
    for (size_t P = Text.find(Part); P != AnsiString::npos; P = Text.find(Part, P + 1))
        ++N;
    return N;
}

// Writes real record and picture files to the current folder, loads them through
// ReadCaseArtefacts, builds the page and then counts exact fragments in it. Counts rather than
// mere presence show that a text appears neither unescaped nor too often.
TEST(HtmlReport, FailingRowsOpenWithTheirArtefactsAndEveryTextIsEscaped)
{
    // The record and its picture, where the page reads them.
    TArtefactRecord R = NastyRecord();
    R.Script = "report_test_markup";
    R.Picture = "report_test_markup-3.png";
    // Three rows are enough for one row of each band. The file is 4 x 3 while the record still
    // says 406 x 345, so the expected frame shares come from the record's numbers.
    const std::vector<unsigned char> Pixels = Picture(4, 3, 12);
    const AnsiString Png = EncodePng(4, 3, Pixels.data(), 12);
    AnsiString Why;
    ASSERT_TRUE(WriteBinaryFile("./report_test_markup-3.png", Png, Why)) << Why;
    R.Line = 3;
    ASSERT_TRUE(WriteBinaryFile("./report_test_markup-3.record", WriteArtefactRecord(R), Why)) << Why;
    // --trace all: the picture before line 2, which passed.
    TArtefactRecord Before;
    Before.Script = R.Script;
    Before.Line = 2;
    Before.Kind = "before";
    Before.Window = "Before <2>";
    ASSERT_TRUE(WriteBinaryFile("./report_test_markup-2-before.record", WriteArtefactRecord(Before), Why)) << Why;

    TSuiteReport Report;
    Report.Timestamp = "2026-01-01T00:00:00";
    Report.Hostname = "<host>";
    TSuiteCase Passed;
    Passed.Name = "a/1-passes.txt";
    Passed.Out = "1: ok: ClickButton(\"b\");\nsummary: run 1, ok 1, failed 0, error 0, not run 0\n";
    TSuiteCase Failed;
    Failed.Name = "a/report_test_markup.txt";
    Failed.ExitCode = 1;
    Failed.Out = "2: ok: SetEditText(\"e\",\"<script>alert(1)</script>\");\n"
                 "3: failed: CheckEditText(\"e\",\"x\"); expected \"x\", actual \"<script>alert(1)</script>\"\n"
                 "summary: run 2, ok 1, failed 1, error 0, not run 0\n";
    Failed.Err = "<stderr>\n";
    Report.Cases = {Passed, Failed};
    // What the failed case's IDE listed as kept; the passed one kept nothing.
    const std::vector<TCaseArtefacts> Artefacts = {
        ReadCaseArtefacts({}, "./"),
        ReadCaseArtefacts({"report_test_markup-3.record", "report_test_markup-2-before.record", "../elsewhere.txt"}, "./")};
    // The third name listed adds no record. The size must be right before FailureFiles is given
    // this entry; Artefacts and Report.Cases go by the same index, so the empty entry belongs to
    // the passed case.
    ASSERT_EQ(2u, Artefacts[1].Records.size()) << "the failed row's record and the one before line 2";
    EXPECT_EQ((std::vector<AnsiString>{"report_test_markup-3.png", "report_test_markup-3.record"}),
              FailureFiles(Artefacts[1]));

    const AnsiString Html = HtmlReport(Report, Artefacts, "./", [](const AnsiString& S) { return S; });
    // The files may go only after the page is built, because it embeds the picture. Everything
    // below looks at the Html string alone.
    std::remove("report_test_markup-3.png");
    std::remove("report_test_markup-3.record");
    std::remove("report_test_markup-2-before.record");
    EXPECT_EQ(1u, Occurrences(Html, "<script")) << "only the page's own script; every other is text";
    EXPECT_EQ(0u, Occurrences(Html, "<i>")) << "no markup of a record's texts";
    EXPECT_EQ(0u, Occurrences(Html, "<host>"));
    EXPECT_EQ(0u, Occurrences(Html, "<stderr>"));
    EXPECT_EQ(0u, Occurrences(Html, "<Caption>"));
    // Each source has its own script text: alert(1) comes from the case's output, alert('x') from
    // the record's line and document.title from its property. That lets the counts tell them
    // apart.
    EXPECT_EQ(3u, Occurrences(Html, "&lt;script&gt;alert(1)&lt;/script&gt;")) << "two rows, the actual value";
    EXPECT_EQ(1u, Occurrences(Html, "&lt;script&gt;document.title=&#39;x&#39;&lt;/script&gt;")) << "the property";
    EXPECT_EQ(1u, Occurrences(Html, "data:image/png;base64," + Base64(Png))) << "the picture, embedded";
    EXPECT_EQ(2u, Occurrences(Html, "\\x01")) << "a control character of the reason (its row, the failing list), escaped";
    EXPECT_EQ(1u, Occurrences(Html, "<li class=\"marked\""));
    EXPECT_EQ(1u, Occurrences(Html, "<details open><summary>CheckEditText")) << "the failing row is open";
    EXPECT_EQ(1u, Occurrences(Html, "<details><summary>SetEditText(")) << "a passing row with a picture before it, folded";
    EXPECT_EQ(1u, Occurrences(Html, "<dd class=\"window\">Before &lt;2&gt;</dd>"));
    EXPECT_EQ(1u, Occurrences(Html, "data-verdict=\"passed\"><details><summary>")) << "the passed script is folded";
    EXPECT_EQ(1u, Occurrences(Html, "data-verdict=\"failed\"><details open>"));
    EXPECT_EQ(1u, Occurrences(Html, "<td class=\"passed\">1</td><td class=\"failed\">1</td><td class=\"errors\">0"));
    EXPECT_EQ(1u, Occurrences(Html, "<a href=\"#s2-l3\">a/report_test_markup.txt, line 3</a>"))
        << "the summary names the failing line";
    // The marked control framed in its picture, in shares of the picture's size,
    // cut at the picture's edge.
    EXPECT_EQ(1u, Occurrences(Html, "<span class=\"frame\" data-frame=\"203 69 203 17\" style=\"left:50.000%;"
                                    "top:20.000%;width:50.000%;height:4.928%\"></span>"))
        << "the frame over the failing line's picture";
    // The filters: each verdict with its count, the tags and the search.
    for (const char* Box : {"value=\"passed\" checked> passed <span class=\"count\">1</span>",
                            "value=\"failed\" checked> failed <span class=\"count\">1</span>",
                            "value=\"error\" checked> error <span class=\"count\">0</span>",
                            "value=\"flaky\" checked> flaky <span class=\"count\">0</span>",
                            "value=\"skipped\" checked> skipped <span class=\"count\">0</span>",
                            "<select id=\"tag\">", "<input type=\"search\" id=\"search\""})
        EXPECT_EQ(1u, Occurrences(Html, Box)) << Box;
}

TEST(HtmlReport, JUnitCasesNameTheirAttachments)
{
    TSuiteReport Report;
    TSuiteCase Failed;
    Failed.Name = "s.txt";
    Failed.ExitCode = 1;
    Failed.Out = "7: failed: x\nsummary: run 1, ok 0, failed 1, error 0, not run 0\n";
    // The paths are given ready-made and expected unchanged and in this order, each in a marker on
    // its own line after the case's output.
    Failed.Attachments = {"suite/s-7.png", "suite/s-7.record"};
    Report.Cases = {Failed};
    const AnsiString Xml = JUnitXml(Report, [](const AnsiString& S) { return S; });
    EXPECT_NE(AnsiString::npos, Xml.find("</failure>\n    <system-out>7: failed: x\nsummary: run 1, ok 0, failed 1, "
                                         "error 0, not run 0\n[[ATTACHMENT|suite/s-7.png]]\n"
                                         "[[ATTACHMENT|suite/s-7.record]]\n</system-out>\n  </testcase>"))
        << Xml;
}

} // namespace
