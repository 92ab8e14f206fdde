// The "// screenshot NAME [PATH]" comments that the tour takes its pictures with:
// which comments are requests, and that the replay hands every comment to its
// target in script order, inside an *async* click's modal loop included, and none
// after it has stopped.
#include "ReplayOptions.h"
#include "ScriptFile.h"
#include "ReplayRunner.h"
#include "tests/support/FakeDeferredCall.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// One row of the table below. Name, Path and NameOk are compared where Request is true; in the
// other rows they are fillers that the test skips.
struct TCommentCase {
    const char* What;
    const char* Comment; // the text after "//"
    bool Request;
    const char* Name;
    const char* Path;
    // False means the comment still counts as a request, but its name is refused with an error
    // text.
    bool NameOk;
};

// The two long names mark the limit from both sides: 64 characters pass, 65 are refused. A refused
// name is still handed back as written, so "../ide" is expected in Name although NameOk is false.
const TCommentCase kComments[] = {
    {"the whole screen", " screenshot ide", true, "ide", "", true},
    {"one window", " screenshot about Application->ScriptForm[TScriptForm]", true, "about",
     "Application->ScriptForm[TScriptForm]", true},
    {"tabs and runs of blanks", "\tscreenshot \t x_1-2  \tApplication->A[TForm]", true, "x_1-2",
     "Application->A[TForm]", true},
    {"no blank after //", "screenshot ide", true, "ide", "", true},
    {"the path is the rest of the line", " screenshot s Application->A[TForm] tail", true, "s",
     "Application->A[TForm] tail", true},
    {"a longest name", " screenshot 1234567890123456789012345678901234567890123456789012345678901234", true,
     "1234567890123456789012345678901234567890123456789012345678901234", "", true},
    {"a name too long", " screenshot 12345678901234567890123456789012345678901234567890123456789012345", true,
     "12345678901234567890123456789012345678901234567890123456789012345", "", false},
    {"no name", " screenshot", true, "", "", false},
    {"no name, blanks only", " screenshot  \t", true, "", "", false},
    {"a name that leaves the folder", " screenshot ../ide", true, "../ide", "", false},
    {"a name with its own extension", " screenshot ide.bmp", true, "ide.bmp", "", false},
    {"a drive in the name", " screenshot C:ide", true, "C:ide", "", false},
    {"prose that starts with the word", " screenshots of the IDE follow", false, "", "", true},
    {"the word later in the line", " take a screenshot ide", false, "", "", true},
    {"another case", " Screenshot ide", false, "", "", true},
    {"an empty comment", "", false, "", "", true},
};

TEST(ScreenshotComment, WhichCommentsAskForAPicture)
{
    for (const TCommentCase& C : kComments) {
        SCOPED_TRACE(C.What);
        // Starting from "unset" shows up an output the parser forgot to write. For " screenshot
        // ide" Path and Error must both come back empty, which they would not be if left alone.
        AnsiString Name = "unset", Path = "unset", Error = "unset";
        // An ASSERT, since comparing the outputs makes no sense once the yes or no is wrong; it
        // ends the whole test at that row.
        ASSERT_EQ(C.Request, ParseScreenshotComment(C.Comment, Name, Path, Error));
        if (!C.Request)
            continue;
        EXPECT_EQ(C.Name, Name);
        EXPECT_EQ(C.Path, Path);
        EXPECT_EQ(C.NameOk, Error.empty()) << Error;
        if (!C.NameOk) {
            // The quotes keep the check meaningful for a missing name: there the error must
            // contain ''.
            EXPECT_NE(AnsiString::npos, Error.find("'" + Name + "'")) << "the error names the name: " << Error;
        }
    }
}

TEST(ScreenshotComment, ParsedFromARecordedScriptLine)
{
    const std::vector<TScriptLine> Lines = ParseScript("  // screenshot about Application->S[TForm]\t\n");
    ASSERT_EQ(1u, Lines.size());
    AnsiString Name, Path, Error;
    // A comment line carries the text after its slashes in Path, the field that holds the
    // control's path on a command line.
    ASSERT_TRUE(ParseScreenshotComment(Lines[0].Path, Name, Path, Error));
    EXPECT_EQ("about", Name);
    EXPECT_EQ("Application->S[TForm]", Path) << "the line's trailing blanks are not the path's";
    EXPECT_EQ("", Error);
}

// An IDE in miniature: one dialog, opened modally by the menu item "Dialog" and
// closed by the button "OK", one deferred call at a time, and a log in order.
class TCommentIde : public TReplayTarget {
public:
    // Clicks, result rows, comments and the end share this one list, so comparing it checks their
    // order against each other.
    std::vector<AnsiString> Log;
    TFakeDeferredCall Deferred;
    bool DialogOpen = false;

    // Runs nested: the "Dialog" click is still on the stack while its loop delivers the calls that
    // click "OK".
    bool Click(const TCommandRow& Row, const TScriptLine& Line) override
    {
        const AnsiString& Path = Line.Path;
        Log.push_back("click " + Path);
        if (Row.Control == ckButton) {
            if (Path == "Boom")
                throw EInvalidOperation("boom");
            // "OK" clears the flag, and another button leaves it as it was; no button can open the
            // dialog.
            DialogOpen = DialogOpen && Path != "OK";
            return true;
        }
        if (Path != "Dialog")
            return false;
        // Set before the loop, because the "OK" click delivered inside it is what clears the flag
        // and ends it.
        DialogOpen = true;
        // The dialog's loop: delivers the deferred call until OK closes it; a
        // loop left with nothing to deliver would wait forever, so it ends.
        while (DialogOpen && Deferred.Deliver()) {
        }
        EXPECT_FALSE(DialogOpen) << "the dialog's loop had nothing left to run";
        DialogOpen = false;
        // Logged once the loop is left, so whatever ran inside the dialog stands before it in the
        // log.
        Log.push_back("closed");
        return true;
    }
    bool Set(const TCommandRow&, const TScriptLine&) override { return true; }
    bool Read(const TCommandRow&, const TScriptLine&, TControlValue& Value) override
    {
        Value = TextValue("t");
        return true;
    }
    bool PostDeferred(std::function<void()> Call) override { return Deferred.Post(std::move(Call)); }
    void Output(const AnsiString& Row) override { Log.push_back("row " + Row); }
    void Ended(int ExitCode, int) override { Log.push_back("ended " + IntToStr(ExitCode)); }
    void Comment(const TScriptLine& Line) override
    {
        Log.push_back("comment " + IntToStr(Line.Number) + ":" + Line.Path);
    }
};

TEST(ScreenshotComment, CommentsReachTheTargetInScriptOrder)
{
    TCommentIde Ide;
    TReplayRunner Runner(ParseScript("// before\n"
                                     "ClickMenuItem(\"Dialog\"); *async*\n"
                                     "// screenshot inside\n"
                                     "\n"
                                     "ClickButton(\"OK\");\n"
                                     "// last\n"),
                         Ide);
    Runner.Start();
    // Nothing is pumped after Start, so the log must be complete when it returns. Comments and the
    // blank line count as lines but not as commands: "OK" is row 5, yet the summary says run 2.
    // "closed" follows the last comment because the rest of the script runs inside the dialog's
    // loop.
    const std::vector<AnsiString> Expected = {
        "comment 1: before",
        "click Dialog",
        "row 2: ok: ClickMenuItem(\"Dialog\"); *async*",
        // Inside the dialog's loop, after the click's row and before the next line.
        "comment 3: screenshot inside",
        "click OK",
        "row 5: ok: ClickButton(\"OK\");",
        "comment 6: last",
        "closed",
        "row summary: run 2, ok 2, failed 0, error 0, not run 0",
        "ended 0",
    };
    EXPECT_EQ(Expected, Ide.Log);
}

TEST(ScreenshotComment, NoCommentAfterTheReplayStopped)
{
    TCommentIde Ide;
    TReplayRunner Runner(ParseScript("ClickButton(\"Boom\");\n// screenshot too-late\n"), Ide);
    Runner.Start();
    const std::vector<AnsiString> Expected = {
        "click Boom",
        "row 1: error: ClickButton(\"Boom\"); boom",
        "row summary: run 1, ok 0, failed 0, error 1, not run 0",
        "ended 1",
    };
    EXPECT_EQ(Expected, Ide.Log);
}

} // namespace
