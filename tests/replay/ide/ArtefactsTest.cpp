// Failure artefacts kept by replays in the demo IDE, headless on Wine's null
// display driver: the picture of the dialog a line failed in, taken inside its
// modal loop, with the tree and the properties of the target; nothing for a run
// that passes, a picture before each line with --trace all; and the bounds.
#include "FailureArtefacts.h"
#include "ReplaySession.h"

#include "Forms.h"
#include "EditorForm.h"
#include "Ide.h"
#include "StdCtrls.h"
#include "tests/support/Make.h"
#include "tests/support/PngRead.h"
#include "tests/support/Pump.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <map>
#include <memory>

namespace {

// Replays scripts in a demo IDE inside the test's process and reads back the files kept about
// their lines. Replay runs a script to its end, FilesIn loads the artefact folder, Record parses a
// line's record and ReadPng its picture. File names carry the stem, the line number and, for
// traced lines, "-before", so a script's line numbers decide which files a test looks for. The
// files of one replay must be read before the next replay in the same test, which takes them away.
const AnsiString kOptions = "Application->ProjectOptions[TProjectOptionsForm]";
const AnsiString kOpen = "ClickMenuItem(\"Application->MainForm[TMainForm]->ProjectOptionsItem[TMenuItem]\"); *async*\n";
const AnsiString kCancel = "ClickButton(\"" + kOptions + "->CancelButton[TButton]\");\n";

// Value is pasted in as it stands: a text must bring its own quotes, while true and false go
// without. Each call adds exactly one line to the script's numbering.
AnsiString Line(const char* Command, const char* Child, const AnsiString& Value)
{
    return AnsiString(Command) + "(\"" + kOptions + "->" + Child + "\"," + Value + ");\n";
}

// The files of a folder, by name, with their contents.
std::map<AnsiString, AnsiString> FilesIn(const AnsiString& Folder)
{
    // The map sorts by name, so the lists of names the tests compare do not depend on the order in
    // which the folder is read.
    std::map<AnsiString, AnsiString> Files;
    WIN32_FIND_DATAA Found;
    HANDLE Find = FindFirstFileA((Folder + "\\*").c_str(), &Found);
    // A folder that does not exist yet counts as empty. SetUp relies on this when it clears the
    // folder before any replay has made it.
    if (Find == INVALID_HANDLE_VALUE)
        return Files;
    // FindFirstFileA has already delivered the first entry, so the body runs before the next one
    // is asked for.
    do {
        if (Found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        AnsiString Data;
        ReadWholeFile(Folder + "\\" + Found.cFileName, 64u << 20, Data);
        Files[Found.cFileName] = Data;
    } while (FindNextFileA(Find, &Found));
    FindClose(Find);
    return Files;
}

// A missing or unreadable record is noted as a failure and a default one is returned, so the
// caller's other checks still run and report.
TArtefactRecord Record(const std::map<AnsiString, AnsiString>& Files, const AnsiString& Name)
{
    TArtefactRecord R;
    auto It = Files.find(Name);
    EXPECT_TRUE(It != Files.end()) << "no " << Name;
    if (It != Files.end())
        EXPECT_TRUE(ReadArtefactRecord(It->second, R)) << Name;
    return R;
}

// A property that is not in the record answers "(none)", which keeps it apart from one whose value
// is empty.
AnsiString PropertyOf(const TArtefactRecord& R, const char* Name)
{
    for (const TArtefactProperty& P : R.Properties)
        if (P.Name == Name)
            return P.Value;
    return "(none)";
}

class Artefacts : public ::testing::Test {
protected:
    void SetUp() override
    {
        FIde = std::make_unique<TIde>(false);
        FIde->Start({}, true);
        Application->ProcessMessages();
        char Temp[MAX_PATH];
        GetTempPathA(sizeof Temp, Temp);
        // The process id keeps test processes that run at the same time out of each other's
        // folder. GetTempPathA ends its answer with a backslash, so none is added.
        Folder = AnsiString(Temp) + "qv-artefacts-" + IntToStr(static_cast<int>(GetCurrentProcessId()));
        Clear();
    }
    void TearDown() override
    {
        // The session is destroyed while the IDE it drives still exists; the folder is emptied
        // last, since RemoveDirectoryA removes only an empty one.
        FSession.reset();
        FIde->Shutdown();
        FIde.reset();
        Clear();
        RemoveDirectoryA(Folder.c_str());
    }
    void Clear()
    {
        // FilesIn returns a finished copy of the listing, so deleting files does not disturb a
        // search still under way.
        for (const auto& F : FilesIn(Folder))
            DeleteFileA((Folder + "\\" + F.first).c_str());
    }

    // Runs Script to its end and answers the exit code. The session stays in FSession and its rows
    // in Rows until the next call or TearDown, so a test can print the last row when the code is
    // not the expected one.
    int Replay(const AnsiString& Script, bool EveryLine = false, TArtefactBounds Bounds = TArtefactBounds())
    {
        Rows.clear();
        FSession = std::make_unique<TReplaySession>(ParseScript(Script), 60,
                                                    [this](const AnsiString& R) { Rows.push_back(R); }, false);
        FSession->ArtefactSettings.Folder = Folder;
        FSession->ArtefactSettings.Stem = "script";
        FSession->ArtefactSettings.EveryLine = EveryLine;
        FSession->ArtefactSettings.Bounds = Bounds;
        EXPECT_TRUE(FSession->Start());
        // The 90 seconds are longer than the session's own time-out of 60, so a stuck script is
        // ended by the replay first and this guard is the last resort.
        TWatchdog Dog(90000, "the replay");
        EXPECT_TRUE(PumpUntil([this] { return FSession->HasEnded(); }, 90000)) << "the replay did not end";
        Application->ProcessMessages();
        return FSession->ExitCode();
    }

    std::unique_ptr<TIde> FIde;
    std::unique_ptr<TReplaySession> FSession;
    std::vector<AnsiString> Rows;
    AnsiString Folder;
};

TEST_F(Artefacts, FailingLinePicturesTheDialogAndNamesItsTarget)
{
    const AnsiString Script = kOpen +                                                         // 1
        "SetActivePage(\"" + kOptions + "->OptionPages[TPageControl]\",\"" + kOptions + "->LinkerPage[TTabSheet]\");\n" +
        Line("SetCheckBox", "RuntimePackagesCheck[TCheckBox]", "false") +                     // 3: puts its state back
        Line("SetEditText", "TitleEdit[TEdit]", "\"<script>alert(1)</script>\"") +            // 4
        Line("CheckEditText", "TitleEdit[TEdit]", "\"plain\"") +                              // 5: fails
        "b=GetCheckBox(\"" + kOptions + "\");\n" +                                            // 6: the form is no check box
        "b=GetCheckBox(\"" + kOptions + "->NoSuchCheck[TCheckBox]\");\n" +                    // 7: stops at the form
        kCancel;
    EXPECT_EQ(rcFailed, Replay(Script)) << Rows.back();
    const auto Files = FilesIn(Folder);
    std::vector<AnsiString> Names;
    for (const auto& F : Files)
        Names.push_back(F.first);
    EXPECT_EQ((std::vector<AnsiString>{"script-3.png", "script-3.record", "script-5.png", "script-5.record", "script-6.png",
                                       "script-6.record", "script-7.png", "script-7.record"}),
              Names)
        << "a picture and a record for each failed line, nothing for the others (no screen without a display)";

    const TArtefactRecord Box = Record(Files, "script-3.record");
    EXPECT_EQ("failed", Box.Kind);
    EXPECT_EQ(3, Box.Line);
    EXPECT_EQ("Project Options", Box.Window);
    // The line asked for false and the box's handler put it back to true, so expected and actual
    // differ although the box was reached.
    EXPECT_EQ("false", Box.Expected);
    EXPECT_EQ("true", Box.Actual) << "what the box holds at that moment";
    EXPECT_EQ(kOptions + "->RuntimePackagesCheck[TCheckBox]", Box.Marked);
    // The properties spell the state True, while Actual above uses the script's own true.
    EXPECT_EQ("True", PropertyOf(Box, "Checked"));
    EXPECT_EQ("Build with runtime packages", PropertyOf(Box, "Caption"));
    ASSERT_FALSE(Box.Tree.empty());
    EXPECT_EQ("ProjectOptions[TProjectOptionsForm]", Box.Tree[0].Label) << "the tree of the active form";
    // Exactly one node of the tree may be marked, and it must be the line's target.
    std::vector<AnsiString> Marked;
    for (const TArtefactNode& N : Box.Tree)
        if (N.Marked)
            Marked.push_back(N.Label);
    EXPECT_EQ(std::vector<AnsiString>{"RuntimePackagesCheck[TCheckBox]"}, Marked);
    EXPECT_GE(Box.Seconds, 0.0);
    EXPECT_LT(Box.Seconds, 60.0);

    const TArtefactRecord Check = Record(Files, "script-5.record");
    EXPECT_EQ("\"plain\"", Check.Expected);
    EXPECT_EQ("\"<script>alert(1)</script>\"", Check.Actual);
    // The script sets no wait of its own, so the 3.00 s is the session's default. The quotes
    // belong to the values: texts are kept quoted, the check box's state above is not.
    EXPECT_EQ("expected \"plain\", actual \"<script>alert(1)</script>\"; waited 3.00 s for CheckEditText to hold; "
              "ran out of the line's budget (--wait 3.00 s; --timeout 60 s)",
              Check.Reason)
        << "a check is retried for its budget, and its reason says so";

    // The form's own size, as its properties give it, is the picture's.
    const TArtefactRecord Form = Record(Files, "script-6.record");
    EXPECT_EQ(kOptions, Form.Marked);
    EXPECT_EQ(IntToStr(Form.PictureWidth), PropertyOf(Form, "Width"));
    EXPECT_EQ(IntToStr(Form.PictureHeight), PropertyOf(Form, "Height"));
    EXPECT_EQ(kOptions, Record(Files, "script-7.record").Marked) << "where the path stopped";

    const TPngPicture Picture = ReadPng(Files.at("script-3.png"));
    ASSERT_EQ("", Picture.Error);
    EXPECT_EQ(Form.PictureWidth, Picture.Width);
    EXPECT_EQ(Form.PictureHeight, Picture.Height);
    EXPECT_GT(Picture.Colours(), 8u) << "the window's pixels, not a blank";
    // Most of a dialog is button face: the pixels are the window's own.
    const COLORREF Face = GetSysColor(COLOR_BTNFACE);
    size_t FacePixels = 0;
    for (int Y = 0; Y < Picture.Height; ++Y)
        for (int X = 0; X < Picture.Width; ++X) {
            const unsigned char* P = Picture.At(X, Y);
            // The comparison adds 1 for a pixel whose three channels all match the face colour and
            // 0 for any other.
            FacePixels += P[0] == GetRValue(Face) && P[1] == GetGValue(Face) && P[2] == GetBValue(Face);
        }
    // Doubling the count avoids the rounding of a halved area: a picture of 400 by 300 has 120000
    // pixels and needs at least 60001 of them in the face colour.
    EXPECT_GT(FacePixels * 2, static_cast<size_t>(Picture.Width) * Picture.Height)
        << "more than half of the picture is the dialog's face colour";
}

// The window's picture is what the IDE draws: under a window manager (the test
// replay_artefacts_wm) its title bar and frame are the manager's, and the picture
// has no band of them left black.
TEST_F(Artefacts, ThePictureIsWhatTheWindowDraws)
{
    EXPECT_EQ(rcFailed, Replay(kOpen + Line("CheckEditText", "TitleEdit[TEdit]", "\"plain\"") + kCancel)) << Rows.back();
    const auto Files = FilesIn(Folder);
    ASSERT_TRUE(Files.count("script-2.png")) << "no picture";
    const TPngPicture Picture = ReadPng(Files.at("script-2.png"));
    ASSERT_EQ("", Picture.Error);
    // The row and column tests below need a picture with some extent: a loop over no pixels would
    // call an empty row black.
    ASSERT_GT(Picture.Width, 16);
    ASSERT_GT(Picture.Height, 16);
    const auto Black = [&](int X, int Y) {
        const unsigned char* P = Picture.At(X, Y);
        return P[0] == 0 && P[1] == 0 && P[2] == 0;
    };
    // True only if the whole row is black; a single pixel of another colour ends the search.
    // BlackColumn works the same way down a column.
    const auto BlackRow = [&](int Y) {
        for (int X = 0; X < Picture.Width; ++X)
            if (!Black(X, Y))
                return false;
        return true;
    };
    const auto BlackColumn = [&](int X) {
        for (int Y = 0; Y < Picture.Height; ++Y)
            if (!Black(X, Y))
                return false;
        return true;
    };
    EXPECT_FALSE(BlackRow(0)) << "the top row";
    EXPECT_FALSE(BlackRow(Picture.Height - 1)) << "the bottom row";
    EXPECT_FALSE(BlackColumn(0)) << "the left column";
    EXPECT_FALSE(BlackColumn(Picture.Width - 1)) << "the right column";
    EXPECT_GT(Picture.Colours(), 8u) << "the window's pixels, not a blank";
}

TEST_F(Artefacts, DialogThatNobodyHandledIsPicturedBeforeItCloses)
{
    // Not marked *async*: the dialog waits for input and the line ends in an error.
    EXPECT_EQ(rcFailed, Replay("ClickMenuItem(\"Application->MainForm[TMainForm]->ProjectOptionsItem[TMenuItem]\");\n"));
    const auto Files = FilesIn(Folder);
    const TArtefactRecord R = Record(Files, "script-1.record");
    // A line stopped by an unhandled dialog is an "error", unlike the "failed" of a line whose
    // command or check did not succeed.
    EXPECT_EQ("error", R.Kind);
    EXPECT_NE(AnsiString::npos, R.Reason.find("Project Options")) << R.Reason;
    EXPECT_EQ("Project Options", R.Window) << "the picture is of the dialog, still open";
    ASSERT_TRUE(Files.count("script-1.png"));
    EXPECT_EQ("", ReadPng(Files.at("script-1.png")).Error);
    // An empty tree is compared as an empty text, so it fails the check instead of being indexed.
    EXPECT_EQ("ProjectOptions[TProjectOptionsForm]", R.Tree.empty() ? AnsiString() : R.Tree[0].Label);
}

TEST_F(Artefacts, PassingRunKeepsNothingUnlessEveryLineIsTraced)
{
    const AnsiString Script = kOpen + Line("SetEditText", "TitleEdit[TEdit]", "\"Tour\"") +
                              Line("CheckEditText", "TitleEdit[TEdit]", "\"Tour\"") + "// a comment\n" + kCancel;
    EXPECT_EQ(rcOk, Replay(Script));
    EXPECT_TRUE(FilesIn(Folder).empty()) << "with failures, a passing run leaves nothing";

    EXPECT_EQ(rcOk, Replay(Script, true));
    const auto Files = FilesIn(Folder);
    std::vector<AnsiString> Names;
    for (const auto& F : Files)
        Names.push_back(F.first);
    EXPECT_EQ((std::vector<AnsiString>{"script-1-before.png", "script-1-before.record", "script-2-before.png",
                                       "script-2-before.record", "script-3-before.png", "script-3-before.record",
                                       "script-5-before.png", "script-5-before.record"}),
              Names)
        << "one picture and one record before each command line";
    const TArtefactRecord Set = Record(Files, "script-2-before.record");
    EXPECT_EQ("before", Set.Kind);
    EXPECT_EQ("Project Options", Set.Window) << "the dialog is open before line 2";
    // The first replay set the title to "Tour" in this same IDE, but its cancel click saved
    // nothing, so the dialog opens with "Project1" again.
    EXPECT_EQ("Project1", PropertyOf(Set, "Text")) << "the target's properties before the line set it";
    EXPECT_EQ("Tour", PropertyOf(Record(Files, "script-3-before.record"), "Text"));

    EXPECT_EQ(rcOk, Replay(Script));
    EXPECT_TRUE(FilesIn(Folder).empty()) << "a new run takes away what an earlier one left under the script's names";
}

TEST_F(Artefacts, BoundsHoldOnALongScript)
{
    // 300 traced lines of pictures and records against a run's bound of 100 KB.
    AnsiString Script = kOpen;
    for (int I = 0; I < 150; ++I)
        Script += Line("SetEditText", "TitleEdit[TEdit]", "\"step " + IntToStr(I) + "\"") +
                  Line("CheckEditText", "TitleEdit[TEdit]", I % 50 == 49 ? "\"wrong\"" : "\"step " + IntToStr(I) + "\"");
    Script += kCancel;
    TArtefactBounds Bounds;
    Bounds.RunBytes = 100u << 10;
    EXPECT_EQ(rcFailed, Replay(Script, true, Bounds));
    const auto Files = FilesIn(Folder);
    size_t Total = 0, Pictures = 0, Records = 0;
    for (const auto& F : Files) {
        Total += F.second.size();
        (F.first.find(".png") != AnsiString::npos ? Pictures : Records)++;
    }
    // The opening click, 300 lines in the loop and the cancel click make 302 records before lines;
    // the three failed checks add one each, 305 in all.
    EXPECT_EQ(305u, Records) << "every command line keeps its record, each failing one its own too";
    EXPECT_LT(Pictures, 100u) << "the pictures stop at the bound";
    // The bound of 102400 bytes stops the pictures but not the records, so the total is allowed
    // 2048 bytes more for each of the 305 records.
    EXPECT_LE(Total, Bounds.RunBytes + 305 * 2048u) << "past the bound only the short records";
    // The last failing line comes long after the bound was reached, so it shows what is still kept
    // then: the texts, no picture, and one note about it.
    const TArtefactRecord Late = Record(Files, "script-301.record");
    EXPECT_EQ("failed", Late.Kind);
    EXPECT_EQ("\"wrong\"", Late.Expected) << "the line, reason, expected and actual are kept past the bound";
    EXPECT_TRUE(Late.Picture.empty());
    ASSERT_EQ(1u, Late.Notes.size());
    EXPECT_NE(AnsiString::npos, Late.Notes[0].find("left out")) << Late.Notes[0];
}

TEST_F(Artefacts, LineBoundCutsTextsAndShrinksThePicture)
{
    // A megabyte of text in the edit: the record keeps a bounded part of it.
    const AnsiString Mega(1u << 20, 'm');
    const AnsiString Script = kOpen + Line("SetEditText", "TitleEdit[TEdit]", "\"" + Mega + "\"") +
                              Line("CheckEditText", "TitleEdit[TEdit]", "\"short\"") + kCancel;
    EXPECT_EQ(rcFailed, Replay(Script));
    auto Files = FilesIn(Folder);
    const TArtefactRecord Whole = Record(Files, "script-3.record");
    EXPECT_LT(Whole.Actual.size(), 2100u) << "the megabyte is cut in the record";
    // The edit holds 1048576 characters, and the two quotes around the value make 1048578.
    EXPECT_NE(AnsiString::npos, Whole.Actual.find("(1048578 characters)")) << "saying how long it was";
    EXPECT_LT(PropertyOf(Whole, "Text").size(), 2100u);
    size_t Size = 0;
    for (const auto& F : Files)
        Size += F.second.size();
    EXPECT_LE(Size, TArtefactBounds().LineBytes);

    // A bound with room for half the picture: it shrinks (or, at worst, goes), and
    // the record says so.
    const size_t RecordSize = Files.at("script-3.record").size(), PictureSize = Files.at("script-3.png").size();
    TArtefactBounds Bounds;
    // Sized from the first run's files: with a record of 4000 bytes and a picture of 20000, the
    // bound is 4000 + 512 + 10000 = 14512, too little for both as they were.
    Bounds.LineBytes = RecordSize + 512 + PictureSize / 2;
    EXPECT_EQ(rcFailed, Replay(Script, false, Bounds));
    // Whole holds its own copy of the first run's record, so it can still be compared once Files
    // is replaced.
    Files = FilesIn(Folder);
    Size = 0;
    for (const auto& F : Files)
        Size += F.second.size();
    EXPECT_LE(Size, Bounds.LineBytes);
    const TArtefactRecord Shrunk = Record(Files, "script-3.record");
    ASSERT_EQ(1u, Shrunk.Notes.size());
    // Either outcome keeps the bound, so both are accepted, but each must be explained by its own
    // note.
    if (Shrunk.Picture.empty()) {
        EXPECT_NE(AnsiString::npos, Shrunk.Notes[0].find("does not fit")) << Shrunk.Notes[0];
    } else {
        EXPECT_LT(Shrunk.PictureWidth, Whole.PictureWidth);
        EXPECT_GE(Shrunk.PictureWidth, Whole.PictureWidth / 8);
        // The width in the record must be that of the shrunk file, not of the window it was taken
        // from.
        EXPECT_EQ(Shrunk.PictureWidth, ReadPng(Files.at("script-3.png")).Width);
        EXPECT_NE(AnsiString::npos, Shrunk.Notes[0].find("shrunk")) << Shrunk.Notes[0];
    }
}

} // namespace

namespace {

// A menu item's ShortCut reads as the inspector shows it, not as a number.
TEST_F(Artefacts, AMenuItemsShortCutReadsAsKeys)
{
    // The command does not fit a menu item and is meant to fail: a failed line is what makes the
    // replay keep the target's properties.
    EXPECT_EQ(rcFailed, Replay("SetEditText(\"Application->MainForm[TMainForm]->FileOpenItem[TMenuItem]\",\"x\");\n"));
    const TArtefactRecord R = Record(FilesIn(Folder), "script-1.record");
    EXPECT_EQ("Ctrl+O", PropertyOf(R, "ShortCut"));
}

// The window of a line's artefacts is the form that holds its target, whichever
// window is active then (a dialog's own window may not be active yet on a busy
// machine): a label (no window of its own), an edit, and a menu item's form.
TEST_F(Artefacts, WindowIsTheTargetsFormNotTheActiveOne)
{
    auto* Probe = Make<TForm>(Application, "Probe");
    Probe->SetCaption("Probe");
    auto* Edit = Make<TEdit>(Probe, Probe, "ProbeEdit");
    auto* Label = Make<TLabel>(Probe, Probe, "ProbeLabel");
    Probe->Show();
    Application->ProcessMessages();
    // The editor is made active on purpose, so that an answer taken from the active window would
    // differ from the probe's and be caught.
    SetActiveWindow(FIde->Editor()->GetHandle());
    Application->ProcessMessages();
    ASSERT_EQ(FIde->Editor()->GetHandle(), GetActiveWindow()) << "another window is active";
    // The casts give the edit and the label one common type, which the braced list needs. The
    // label has no window handle, so its form has to be found through the component.
    for (TComponent* Target : {static_cast<TComponent*>(Edit), static_cast<TComponent*>(Label)})
        EXPECT_EQ(Probe->GetHandle(), ArtefactWindow(Target)) << Target->GetName();
    EXPECT_EQ(FIde->Editor()->GetHandle(), ArtefactWindow(FIde->Editor())) << "the editor's own";
    // The probe belongs to the IDE's Application, so it is removed before TearDown shuts that IDE
    // down.
    delete Probe;
}

} // namespace
