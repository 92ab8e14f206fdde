// Recorded script lines: every line form read and written back, line ends and
// numbering, and a table of lines that must be refused before anything runs.
// Each test runs twice: through quorvel.bpl's reader and writer (ScriptLine.h)
// and through the companions' (CommandSet.h), which extend the same grammar with
// their own rows and must answer the package's lines exactly as it does.
#include "CommandSet.h"
#include "ScriptLine.h"

#include <gtest/gtest.h>

namespace {

// Pairs one reader with its matching writer as plain function pointers, so a TEST_P body can run
// against either grammar without naming it. A test body reaches them through the fixture's Parse
// and Write; calling ParseScript directly in one would check the package's reader twice and the
// companions' not at all.
struct TLineReader {
    // Becomes the suffix of the test's name through the lambda below, so it must be unique and
    // made of letters, digits or underscores, as GoogleTest requires.
    const char* Name;
    std::vector<TScriptLine> (*Read)(const AnsiString& Text);
    AnsiString (*Write)(const TScriptLine& Line);
};

// Gives the tests the reader and writer of the current parameter. GetParam answers only while a
// parameterized test is running, so Parse and Write cannot be used from a plain TEST or from a
// table's initializer.
class ScriptLines : public ::testing::TestWithParam<TLineReader> {
protected:
    static std::vector<TScriptLine> Parse(const AnsiString& Text) { return GetParam().Read(Text); }
    static AnsiString Write(const TScriptLine& Line) { return GetParam().Write(Line); }
};

// To hold another reader to the same rules, add one more TLineReader here; the test bodies stay as
// they are.
INSTANTIATE_TEST_SUITE_P(Readers, ScriptLines,
                         ::testing::Values(TLineReader{"Package", ParseScript, WriteScriptLine},
                                           TLineReader{"Companions", ParseCompanionScript, WriteCommandLine}),
                         [](const ::testing::TestParamInfo<TLineReader>& I) { return std::string(I.param.Name); });

// One valid line and the parts it must yield. The parts are all compared, so a form without a
// value, a state or a marker must come back with "" and false there, not with something left over.
struct TFormCase {
    const char* Shows;
    AnsiString Line;
    TScriptCommand Command;
    AnsiString Path;
    AnsiString Value;
    bool Checked;
    bool Async;
};

// Quotes inside a text are not escaped, so the parts are found from the line's fixed start, its
// fixed end and the one "," between two texts. SetEditText("p","a",b"); leaves p","a",b between
// start and end; "," occurs there once, which gives the path p and the value a",b. The marker and
// the check box state are likewise taken from the end: a line ending in *async*"); is a
// synchronous click whose path contains the marker.
const TFormCase kForms[] = {
    {"menu click", "ClickMenuItem(\"Application->MainForm[TMainForm]->Options1[TMenuItem]\");",
     scClickMenuItem, "Application->MainForm[TMainForm]->Options1[TMenuItem]", "", false, false},
    {"asynchronous menu click", "ClickMenuItem(\"A->B[TMenuItem]\"); *async*", scClickMenuItem,
     "A->B[TMenuItem]", "", false, true},
    {"button click", "ClickButton(\"A->bOK[TButton]\");", scClickButton, "A->bOK[TButton]", "",
     false, false},
    {"asynchronous button click", "ClickButton(\"A->bOK[TButton]\"); *async*", scClickButton,
     "A->bOK[TButton]", "", false, true},
    {"the marker inside a synchronous click's path", "ClickButton(\"x\"); *async*\");",
     scClickButton, "x\"); *async*", "", false, false},
    {"the marker inside an asynchronous click's path", "ClickButton(\"x\"); *async*\"); *async*",
     scClickButton, "x\"); *async*", "", false, true},
    {"edit getter", "val=GetEditText(\"A->Edit1[TEdit]\");", scGetEditText, "A->Edit1[TEdit]", "",
     false, false},
    {"check box getter", "b=GetCheckBox(\"A->Box[TCheckBox]\");", scGetCheckBox,
     "A->Box[TCheckBox]", "", false, false},
    {"edit setter", "SetEditText(\"A->Edit1[TEdit]\",\"hello\");", scSetEditText,
     "A->Edit1[TEdit]", "hello", false, false},
    {"edit setter, empty text", "SetEditText(\"A->E[TEdit]\",\"\");", scSetEditText, "A->E[TEdit]",
     "", false, false},
    {"edit setter, empty path", "SetEditText(\"\",\"v\");", scSetEditText, "", "v", false, false},
    {"edit setter, quotes in the value", "SetEditText(\"p\",\"say \"hi\"\");", scSetEditText, "p",
     "say \"hi\"", false, false},
    {"edit setter, quote-comma in the value", "SetEditText(\"p\",\"a\",b\");", scSetEditText, "p",
     "a\",b", false, false},
    {"edit setter, the line's end in the value", "SetEditText(\"p\",\"x\");\");", scSetEditText,
     "p", "x\");", false, false},
    {"check box setter, true", "SetCheckBox(\"A->Box[TCheckBox]\",true);", scSetCheckBox,
     "A->Box[TCheckBox]", "", true, false},
    {"check box setter, false", "SetCheckBox(\"A->Box[TCheckBox]\",false);", scSetCheckBox,
     "A->Box[TCheckBox]", "", false, false},
    {"check box setter, \",true);\" in the path", "SetCheckBox(\"a\",true);\",false);",
     scSetCheckBox, "a\",true);", "", false, false},
    {"page switch", "SetActivePage(\"A->Pages[TPageControl]\",\"A->Pages[TPageControl]->Tab2[TTabSheet]\");",
     scSetActivePage, "A->Pages[TPageControl]", "A->Pages[TPageControl]->Tab2[TTabSheet]", false,
     false},
    {"edit check", "CheckEditText(\"A->E[TEdit]\",\"say \"hi\"\");", scCheckEditText, "A->E[TEdit]",
     "say \"hi\"", false, false},
    {"check box check, true", "CheckCheckBox(\"A->Box[TCheckBox]\",true);", scCheckCheckBox,
     "A->Box[TCheckBox]", "", true, false},
    {"check box check, false", "CheckCheckBox(\"A->Box[TCheckBox]\",false);", scCheckCheckBox,
     "A->Box[TCheckBox]", "", false, false},
    {"page check", "CheckActivePage(\"A->P[TPageControl]\",\"A->P[TPageControl]->T[TTabSheet]\");",
     scCheckActivePage, "A->P[TPageControl]", "A->P[TPageControl]->T[TTabSheet]", false, false},
    {"bytes above 127 and control characters", "ClickButton(\"caf\xE9\x01\x7F\xFF\");",
     scClickButton, "caf\xE9\x01\x7F\xFF", "", false, false},
    {"a quote ending the path and one starting the value: \",\" still once", "SetEditText(\"a\"\",\"\"b\");",
     scSetEditText, "a\"", "\"b", false, false},
    {"outer blanks dropped, inner kept", " \t SetEditText(\" p \",\" v \"); \t", scSetEditText,
     " p ", " v ", false, false},
};

// Each form read, and its parts written again as the script window records them:
// the same text, so what the window writes the replay reads as it was meant.
TEST_P(ScriptLines, EveryLineFormReadAndWrittenBack)
{
    for (const TFormCase& C : kForms) {
        // Declared outside the macro, because ASSERT_NO_THROW wraps its statement in a block of
        // its own and a variable declared there would be gone on the next line.
        std::vector<TScriptLine> Lines;
        ASSERT_NO_THROW(Lines = Parse(C.Line)) << C.Shows;
        // An ASSERT, since Lines[0] below must exist. It ends the whole test at this row, while
        // the EXPECT checks after it let the remaining rows run.
        ASSERT_EQ(1u, Lines.size()) << C.Shows;
        const TScriptLine& L = Lines[0];
        EXPECT_EQ(1, L.Number) << C.Shows;
        EXPECT_EQ(C.Command, L.Command) << C.Shows;
        EXPECT_EQ(C.Path, L.Path) << C.Shows;
        EXPECT_EQ(C.Value, L.Value) << C.Shows;
        EXPECT_EQ(C.Checked, L.Checked) << C.Shows;
        EXPECT_EQ(C.Async, L.Async) << C.Shows;
        // The writer is given the parts from the table, not those just read, so a reader and a
        // writer that are wrong in the same way cannot agree with each other unnoticed. The result
        // is compared with L.Text rather than C.Line because the row with outer blanks has a line
        // the writer would not produce.
        EXPECT_EQ(L.Text, Write(ScriptCommand(C.Command, C.Path, C.Value, C.Checked, C.Async)))
            << C.Shows;
    }
}

TEST_P(ScriptLines, OuterBlanksAreNotPartOfTheLineText)
{
    // The blank between the semicolon and the marker is part of the form and stays; only the tab
    // and blank in front and the two blanks at the end go.
    auto Lines = Parse("\t ClickButton(\"b\"); *async*  ");
    ASSERT_EQ(1u, Lines.size());
    EXPECT_EQ("ClickButton(\"b\"); *async*", Lines[0].Text) << "the row shows the line as matched";
}

// Blanks before the marker count as little as blanks after the line: any number
// is the one the writer writes.
TEST_P(ScriptLines, BlanksBeforeTheMarkerAreOne)
{
    // Two blanks, a single tab, and a mix of both with a blank after the marker. This leniency
    // belongs to clicks: kBad has a getter with two blanks before its marker, which is still
    // refused.
    for (const char* Line : {"ClickButton(\"b\");  *async*", "ClickButton(\"b\");\t*async*",
                             "ClickButton(\"b\"); \t  *async* "}) {
        std::vector<TScriptLine> Lines;
        ASSERT_NO_THROW(Lines = Parse(Line)) << Line;
        EXPECT_TRUE(Lines[0].Async) << Line;
        EXPECT_EQ("b", Lines[0].Path) << Line;
        // Text is the line in its written form, so here it differs from the input even between its
        // first and last character. Code that looks for Text in the script's source may not find
        // it.
        EXPECT_EQ("ClickButton(\"b\"); *async*", Lines[0].Text) << Line;
    }
}

// Blank and comment lines come back as rows of their own, so in this script a row's index plus one
// is its line number.
TEST_P(ScriptLines, BlankAndCommentLinesKeepTheirPlaceAndCount)
{
    auto Lines = Parse("// open the dialog\n"
                             "\n"
                             "   \t\n"
                             "  //indented comment\n"
                             "ClickButton(\"b\");\n");
    // Five line ends give five rows: the end after the last line does not open a sixth, empty one.
    ASSERT_EQ(5u, Lines.size());
    EXPECT_EQ(scComment, Lines[0].Command);
    // The blank after the slashes belongs to the text. Blanks before the slashes do not count,
    // which is why the indented line below is a comment too.
    EXPECT_EQ(" open the dialog", Lines[0].Path) << "a comment's text is what follows //";
    EXPECT_EQ(scBlank, Lines[1].Command);
    EXPECT_EQ(scBlank, Lines[2].Command) << "a line of blanks is blank";
    EXPECT_EQ(scComment, Lines[3].Command);
    EXPECT_EQ(scClickButton, Lines[4].Command);
    EXPECT_EQ(5, Lines[4].Number);
}

// A script and the numbers expected for its lines that are not blank, which shows where the reader
// put each line end.
struct TEndsCase {
    const char* Shows;
    AnsiString Text;
    std::vector<int> CommandLineNumbers;
};

TEST_P(ScriptLines, LineEndsAndNumbering)
{
    const AnsiString A = "ClickButton(\"a\");", B = "ClickButton(\"b\");";
    const TEndsCase kCases[] = {
        {"LF", A + "\n" + B + "\n", {1, 2}},
        {"CR LF", A + "\r\n" + B + "\r\n", {1, 2}},
        {"lone CR", A + "\r" + B + "\r", {1, 2}},
        {"no end after the last line", A + "\n" + B, {1, 2}},
        {"CR LF is one end, LF CR two", A + "\n\r" + B, {1, 3}},
        {"mixed ends and empty lines", "\r\n\n\r" + A + "\r\r\n" + B, {4, 6}},
        {"empty text", "", {}},
    };
    for (const TEndsCase& C : kCases) {
        std::vector<int> Numbers;
        // Blank rows are left out, so a surplus empty row after the last line end would not show
        // here; the count of five in BlankAndCommentLinesKeepTheirPlaceAndCount covers that.
        for (const TScriptLine& L : Parse(C.Text))
            if (L.Command != scBlank)
                Numbers.push_back(L.Number);
        EXPECT_EQ(C.CommandLineNumbers, Numbers) << C.Shows;
    }
}

// A single line that must be refused. Reason is looked for inside the error's reason, so the
// wording around it can change without touching the table.
struct TBadCase {
    const char* Shows;
    AnsiString Line;
    const char* Reason; // a part of the reason the error gives
};

// The expected reasons also fix which complaint a line gets. ClickButton("); has 15 characters,
// but its start ClickButton(" and its end "); need 16, so one quote may not serve both. In
// SetEditText("a",","b"); the two separators share a quote: the texts could be a and ,"b or a",
// and b, so the search must move on by one character, not by three, to count 2. The NUL row passes
// its length, 19, because a plain literal would end at the NUL.
const TBadCase kBad[] = {
    {"unknown function", "Click(\"a\");", "not a script line"},
    {"a word", "hello", "not a script line"},
    {"a single slash", "/ comment", "not a script line"},
    {"lower-case function name", "clickbutton(\"a\");", "not a script line"},
    {"C++ style declaration", "AnsiString val=GetEditText(\"a\");", "not a script line"},
    {"blanks around =", "val = GetEditText(\"a\");", "not a script line"},
    {"other variable", "x=GetEditText(\"a\");", "not a script line"},
    {"getter without its variable", "GetEditText(\"a\");", "not a script line"},
    {"blank inside the parenthesis", "ClickButton( \"a\");", "not a script line"},
    {"unquoted path", "ClickButton(a);", "not a script line"},
    {"missing semicolon", "ClickButton(\"a\")", "must end in"},
    {"blank before the semicolon", "ClickButton(\"a\") ;", "must end in"},
    {"no closing quote", "ClickButton(\"a);", "must end in"},
    {"fixed start and end overlap", "ClickButton(\");", "must end in"},
    {"marker without its blank", "ClickButton(\"a\");*async*", "must end in"},
    {"marker in capitals", "ClickButton(\"a\"); *ASYNC*", "must end in"},
    {"two lines on one", "ClickButton(\"a\"); ClickButton(\"b\")", "must end in"},
    {"marker after a getter", "val=GetEditText(\"a\"); *async*", "may only follow"},
    {"marker after a setter", "SetEditText(\"a\",\"b\"); *async*", "may only follow"},
    {"marker after SetCheckBox", "SetCheckBox(\"a\",true); *async*", "may only follow"},
    {"check box state in capitals", "SetCheckBox(\"a\",TRUE);", "SetCheckBox must end in"},
    {"check box state as a number", "SetCheckBox(\"a\",1);", "SetCheckBox must end in"},
    {"check box state quoted", "SetCheckBox(\"a\",\"true\");", "SetCheckBox must end in"},
    {"check box state missing", "SetCheckBox(\"a\");", "SetCheckBox must end in"},
    {"setter with one text", "SetEditText(\"a\");", "needs two texts"},
    {"setter with a blank after the comma", "SetEditText(\"a\", \"b\");",
     "needs two texts separated by \",\": the blank after the comma (\", \") is the fault"},
    {"check with a tab after the comma", "CheckEditText(\"a\",\t\"b\");", "the blank after the comma"},
    {"setter with a blank before the comma", "SetEditText(\"a\" ,\"b\");", "the blank before the comma (\" ,\")"},
    {"page switch with one text", "SetActivePage(\"a\");", "needs two texts"},
    {"setter with three texts", "SetEditText(\"a\",\"b\",\"c\");", "occurs 2 times"},
    {"a click with two texts", "ClickButton(\"a\",\"b\");", "ClickButton takes one text"},
    {"an asynchronous click with two texts", "ClickMenuItem(\"a\",\"b\"); *async*", "ClickMenuItem takes one text"},
    {"a getter with two texts", "val=GetEditText(\"a\",\"\");", "GetEditText takes one text"},
    {"a check box setter with two texts", "SetCheckBox(\"a\",\"b\",true);", "SetCheckBox takes one text"},
    {"two blanks before a getter's marker", "b=GetCheckBox(\"a\");  *async*", "may only follow"},
    {"separators that overlap: a value that starts with ,\"", "SetEditText(\"a\",\",\"b\");", "occurs 2 times"},
    {"separators that overlap: a path that ends with \",", "CheckEditText(\"a\",\",\"\");", "occurs 2 times"},
    {"separator in the value", "SetActivePage(\"p\",\"s\",\"t\");", "ambiguous"},
    {"check with three texts", "CheckEditText(\"a\",\"b\",\"c\");", "occurs 2 times"},
    {"check box check in capitals", "CheckCheckBox(\"a\",TRUE);", "CheckCheckBox must end in"},
    {"page check with one text", "CheckActivePage(\"a\");", "needs two texts"},
    {"marker after a check", "CheckEditText(\"a\",\"b\"); *async*", "may only follow"},
    {"NUL inside", std::string("ClickButton(\"a\0b\");", 19), "NUL"},
    {"UTF-8 byte order mark", "\xEF\xBB\xBF" "ClickButton(\"a\");", "byte order mark"},
};

TEST_P(ScriptLines, MalformedLinesAreScriptErrors)
{
    for (const TBadCase& C : kBad) {
        // Only EScriptError is caught. An exception of another type leaves the test, and
        // GoogleTest reports it as a failure without running the remaining rows.
        try {
            Parse(C.Line);
            ADD_FAILURE() << C.Shows << ": accepted";
        } catch (const EScriptError& E) {
            // One bad line gives one error, even where several things are wrong with it.
            ASSERT_EQ(1u, E.Errors().size()) << C.Shows;
            EXPECT_EQ(1, E.Errors()[0].Number) << C.Shows;
            EXPECT_NE(AnsiString::npos, E.Errors()[0].Reason.find(C.Reason))
                << C.Shows << ": reason was " << E.Errors()[0].Reason;
            // The message is searched for the line number as well, since Reason itself is compared
            // without it.
            EXPECT_NE(AnsiString::npos, E.Message().find("line 1: ")) << C.Shows;
        }
    }
}

TEST_P(ScriptLines, EveryBadLineIsListedAndNothingIsAnswered)
{
    const AnsiString Script = "ClickButton(\"ok\");\n"
                              "ClickButton(\"ok\")\n"          // 2
                              "// fine\n"
                              "SetEditText(\"a\",\"b\",\"c\");\r\n" // 4
                              "\n"
                              "b=GetCheckBox(\"x\");\n"
                              "nonsense\n";                    // 7
    try {
        Parse(Script);
        FAIL() << "a script with bad lines was accepted";
    } catch (const EScriptError& E) {
        // Three errors for seven lines: the comment, the empty line and the getter add none.
        ASSERT_EQ(3u, E.Errors().size());
        EXPECT_EQ(2, E.Errors()[0].Number);
        EXPECT_EQ("ClickButton(\"ok\")", E.Errors()[0].Text);
        EXPECT_EQ(4, E.Errors()[1].Number);
        EXPECT_EQ(7, E.Errors()[2].Number);
        EXPECT_EQ("nonsense", E.Errors()[2].Text);
        // The exact layout: number, reason and text of each bad line, joined by line feeds with
        // none after the last. The separator's count is part of the reason.
        EXPECT_EQ("line 2: ClickButton must end in \"); or in \"); *async*: ClickButton(\"ok\")\n"
                  "line 4: ambiguous: \",\" occurs 2 times, so the texts cannot be told apart: "
                  "SetEditText(\"a\",\"b\",\"c\");\n"
                  "line 7: not a script line: nonsense",
                  E.Message());
    }
}

TEST_P(ScriptLines, ErrorMessageShowsControlCharactersAndStaysShort)
{
    try {
        Parse("bad\x01\x1B" "line");
        FAIL();
    } catch (const EScriptError& E) {
        // Each control character is shown as a backslash, an x and two hex digits, so a bad line
        // cannot break up the message or disturb a console that prints it.
        EXPECT_EQ("line 1: not a script line: bad\\x01\\x1Bline", E.Message());
        EXPECT_EQ("bad\x01\x1B" "line", E.Errors()[0].Text) << "the list keeps the text itself";
    }
    AnsiString Many;
    // Each x is a bad line of its own. The message quotes the first 20 and sums up the rest: 25 -
    // 20 = 5.
    for (int I = 0; I < 25; ++I)
        Many += "x\n";
    try {
        Parse(Many);
        FAIL();
    } catch (const EScriptError& E) {
        // The list holds all 25 although the message stops at 20, so the two have separate bounds.
        EXPECT_EQ(25u, E.Errors().size());
        EXPECT_NE(AnsiString::npos, E.Message().find("line 20: "));
        EXPECT_EQ(AnsiString::npos, E.Message().find("line 21: "));
        EXPECT_NE(AnsiString::npos, E.Message().find("and 5 more bad lines"));
    }
}

// Scripts refused as a whole, each with one short reason and nothing answered.
TEST_P(ScriptLines, ScriptsRefusedAsAWhole)
{
    // A string of line feeds has as many lines as line feeds, here 100001. Blank lines therefore
    // count towards the limit.
    AnsiString ManyLines(kMaxScriptLines + 1, '\n');
    // Blanks without a line end, 8388609 bytes on one line, so that the byte limit is what refuses
    // it and not the line limit.
    AnsiString TooBig(kMaxScriptBytes + 1, ' ');
    // The UTF-16 texts are given with their byte counts because they contain zero bytes. In the
    // first, the literal is split before the C, which is a hex digit and would otherwise be taken
    // into the escape in front of it.
    const struct {
        const char* Shows;
        AnsiString Text;
        const char* Reason;
    } Cases[] = {
        {"UTF-16 with its byte order mark", AnsiString("\xFF\xFE" "C\0l\0", 6), "UTF-16 text (byte order mark FF FE)"},
        {"big-endian UTF-16 with its mark", AnsiString("\xFE\xFF\0C\0l", 6), "UTF-16 text (byte order mark FE FF)"},
        {"UTF-16 without a mark", AnsiString("C\0l\0i\0c\0k\0", 10), "UTF-16 text (little-endian, no byte order mark)"},
        {"big-endian UTF-16 without a mark", AnsiString("\0C\0l\0i\0c", 8), "UTF-16 text (big-endian, no byte order mark)"},
        {"one line more than a script may have", ManyLines, "more than the 100000 lines a script may have"},
        {"one byte more than a script may have", TooBig, "more than the 8388608 a script may have"},
    };
    for (const auto& C : Cases) {
        try {
            Parse(C.Text);
            ADD_FAILURE() << C.Shows << ": accepted";
        } catch (const EScriptError& E) {
            ASSERT_EQ(1u, E.Errors().size()) << C.Shows;
            // Number 0 stands for no line, as lines count from 1; code that jumps to an error's
            // line has to allow for it.
            EXPECT_EQ(0, E.Errors()[0].Number) << C.Shows << ": the script as a whole";
            EXPECT_NE(AnsiString::npos, E.Message().find(C.Reason)) << C.Shows << ": " << E.Message();
            EXPECT_LT(E.Message().size(), 120u) << C.Shows;
        }
    }
    // Exactly 100000 line feeds are accepted, so the limit is inclusive and the last end adds no
    // line.
    EXPECT_NO_THROW(Parse(AnsiString(kMaxScriptLines, '\n'))) << "the most lines a script may have";
    try {
        Parse(AnsiString(64, '\0'));
        ADD_FAILURE() << "zero bytes accepted";
    } catch (const EScriptError& E) {
        EXPECT_EQ(1, E.Errors()[0].Number) << "zero bytes are no UTF-16: " << E.Message();
        EXPECT_EQ("NUL character", E.Errors()[0].Reason);
    }
}

// The message quotes a bad line by its start, and the list keeps a bounded number
// of lines however many are bad, so neither grows with the script.
TEST_P(ScriptLines, ErrorsOfAHugeScriptStaySmall)
{
    try {
        // One line of 1048576 control characters. The cut is made after 80 characters of the line,
        // not of the message: each is shown as four, so the quoted start is 320 characters long.
        Parse(AnsiString(1 << 20, '\x01'));
        FAIL();
    } catch (const EScriptError& E) {
        AnsiString Start;
        for (int I = 0; I < 80; ++I)
            Start += "\\x01";
        EXPECT_EQ("line 1: not a script line: " + Start + "... (1048576 characters)", E.Message());
    }
    AnsiString Bad;
    // Exactly the number of lines a script may have, and 200000 bytes, well under the byte limit.
    // The script is thus refused for its lines and not as a whole.
    for (int I = 0; I < kMaxScriptLines; ++I)
        Bad += "x\n";
    try {
        Parse(Bad);
        FAIL();
    } catch (const EScriptError& E) {
        // Count covers every bad line while Errors holds only the first kKeptErrors of them, so
        // the total must be taken from Count and not from the list's size.
        EXPECT_EQ(kMaxScriptLines, E.Count());
        EXPECT_EQ(EScriptError::kKeptErrors, E.Errors().size());
        // The remainder is worked out from Count: 100000 - 20 quoted lines = 99980. Taken from the
        // kept list it would be too small.
        EXPECT_NE(AnsiString::npos, E.Message().find("\nand 99980 more bad lines")) << E.Message();
    }
}

} // namespace

namespace {

// A line of Row with texts that stand in any line: the row's own form.
TScriptLine LineOf(const TCommandRow& Row)
{
    // Every row is given a value and a state, even one whose form has no place for them. A row
    // with vkSheet needs the path of a tab sheet as its value; any other gets "v".
    return ScriptCommand(Row.Command, "Application->F[TForm]->C[TControl]",
                         Row.Value == vkSheet ? "Application->F[TForm]->S[TTabSheet]" : "v", true);
}

// The companions' rows extend the package's grammar: each one's line is read and
// written back by the companions' reader, and is no line of quorvel.bpl's; and no
// row's start is the start of another's, in either table, so a line matches one.
TEST(CompanionLines, EachCompanionRowReadsBackAndOnlyThere)
{
    // The opening parenthesis and quote are part of a start, so a name may begin with another
    // row's name: Click(" would not be the start of ClickButton(".
    std::vector<AnsiString> Starts;
    for (const TCommandRow& Row : CommandRows())
        Starts.push_back(AnsiString(Row.Call) + "(\"");
    for (const TCommandRow& Row : CompanionRows()) {
        Starts.push_back(AnsiString(Row.Call) + "(\"");
        const TScriptLine Line = LineOf(Row);
        const AnsiString Text = WriteCommandLine(Line);
        std::vector<TScriptLine> Back;
        // Read by the companions' reader from text their own writer made. The comparisons below
        // are against Line, the command before it was written.
        ASSERT_NO_THROW(Back = ParseCompanionScript(Text)) << Text;
        ASSERT_EQ(1u, Back.size()) << Text;
        EXPECT_EQ(Line.Command, Back[0].Command) << Text;
        EXPECT_EQ(Line.Path, Back[0].Path) << Text;
        // Rows with vkState or vkNone have no second text, so the value LineOf handed in is not
        // written and reads back empty.
        EXPECT_EQ(Row.Value == vkState || Row.Value == vkNone ? AnsiString() : Line.Value, Back[0].Value) << Text;
        EXPECT_EQ(Text, Back[0].Text) << Text;
        EXPECT_FALSE(CommandStatement(Line).empty()) << Text << ": the export writes it";
        // The package's reader must refuse the line. If it began to accept one, the two grammars
        // would overlap beyond the rows they share.
        EXPECT_THROW(ParseScript(Text), EScriptError) << Text << ": quorvel.bpl reads its own ten rows only";
    }
    // Both orders of each pair are tried, since one start can begin another without the reverse.
    // Only the same index is skipped, so two rows with equal starts fail as well. Where Starts[J]
    // is the shorter one, compare takes what there is and finds the two unequal.
    for (size_t I = 0; I < Starts.size(); ++I)
        for (size_t J = 0; J < Starts.size(); ++J)
            if (I != J)
                EXPECT_NE(0, Starts[J].compare(0, Starts[I].size(), Starts[I]))
                    << Starts[I] << " starts " << Starts[J];
}

} // namespace
