// The "// tree [PATH]" comment's portable part: which comments ask for a tree,
// and the rows of a tree, each naming a component by the path that finds it
// again, with what it shows.
#include "Quorvel_nav.h"
#include "ReplayTree.h"
#include "TypInfo.h"
#include "tests/support/Make.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A control stand-in with the three properties a tree row shows.
class TTrBox : public TComponent {
    DECLARE_CLASS(TTrBox)
public:
    explicit TTrBox(TComponent* AOwner) : TComponent(AOwner) {}
    AnsiString GetCaption() const { return FCaption; }
    void SetCaption(const AnsiString& Value) { FCaption = Value; }
    bool GetChecked() const { return FChecked; }
    void SetChecked(bool Value) { FChecked = Value; }

private:
    AnsiString FCaption;
    bool FChecked = false;
};

class TTrEdit : public TComponent {
    DECLARE_CLASS(TTrEdit)
public:
    explicit TTrEdit(TComponent* AOwner) : TComponent(AOwner) {}
    AnsiString GetText() const { return FText; }
    void SetText(const AnsiString& Value) { FText = Value; }

private:
    AnsiString FText;
};

// Named like the class library's menu item: only a checked one says so.
class TMenuItem : public TComponent {
    DECLARE_CLASS(TMenuItem)
public:
    explicit TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}
    AnsiString GetCaption() const { return FCaption; }
    void SetCaption(const AnsiString& Value) { FCaption = Value; }
    bool GetChecked() const { return FChecked; }
    void SetChecked(bool Value) { FChecked = Value; }

private:
    AnsiString FCaption;
    bool FChecked = false;
};

// The tree code cannot know these local classes, so what a row shows of them has to come through
// the properties published here, looked up by names such as Caption, Checked and Text.
IMPLEMENT_CLASS(TTrBox, TComponent)
PUBLISHED_PROPERTY(TTrBox, "Caption", tkLString, &TTrBox::GetCaption, &TTrBox::SetCaption);
PUBLISHED_PROPERTY(TTrBox, "Checked", tkBoolean, &TTrBox::GetChecked, &TTrBox::SetChecked);
IMPLEMENT_CLASS(TTrEdit, TComponent)
PUBLISHED_PROPERTY(TTrEdit, "Text", tkLString, &TTrEdit::GetText, &TTrEdit::SetText);
IMPLEMENT_CLASS(TMenuItem, TComponent)
PUBLISHED_PROPERTY(TMenuItem, "Caption", tkLString, &TMenuItem::GetCaption, &TMenuItem::SetCaption);
PUBLISHED_PROPERTY(TMenuItem, "Checked", tkBoolean, &TMenuItem::GetChecked, &TMenuItem::SetChecked);

// One comment and the answer expected for it. Path counts only where Request is true; the refused
// rows leave it empty and it is not compared.
struct TTreeCommentCase {
    const char* What;
    const char* Comment; // the text after "//"
    bool Request;
    const char* Path;
};

const TTreeCommentCase kComments[] = {
    {"the active form", " tree", true, ""},
    {"no blank after //", "tree", true, ""},
    {"blanks after the word", " tree \t ", true, ""},
    {"a path", " tree Application->Dialog[TTrForm]", true, "Application->Dialog[TTrForm]"},
    {"tabs and runs of blanks, blanks after the path", "\ttree \t Application->A[TTrBox]  ", true,
     "Application->A[TTrBox]"},
    {"the whole tree", " tree Application", true, "Application"},
    {"prose after the word", " tree of the dialog below", false, ""},
    {"prose glued to the word", " trees are listed", false, ""},
    {"the word later in the line", " print the tree", false, ""},
    {"another case", " Tree", false, ""},
    {"an empty comment", "", false, ""},
};

TEST(TreeComment, WhichCommentsAskForATree)
{
    for (const TTreeCommentCase& C : kComments) {
        SCOPED_TRACE(C.What);
        // The starting value makes a missing assignment visible. For " tree" the parser has to
        // write an empty path, and a Path left alone would still read "unset" and fail.
        AnsiString Path = "unset";
        ASSERT_EQ(C.Request, ParseTreeComment(C.Comment, Path));
        // Only an accepted comment has a defined path here, so what a refused one leaves in Path
        // is not tested.
        if (C.Request) {
            EXPECT_EQ(C.Path, Path);
        }
    }
}

class TreeRowsTest : public ::testing::Test {
protected:
    // Gives each test its own nameless root and makes it the start of all paths. Rows and paths
    // call this root "Application" although it has no name and is a plain TComponent.
    void SetUp() override
    {
        FRoot = std::make_unique<TComponent>(nullptr);
        SetPathRoot(FRoot.get());
    }
    void TearDown() override
    {
        // The path root is a raw pointer to FRoot's component, so it is cleared before the
        // component is destroyed. The other order would leave it dangling for a moment.
        SetPathRoot(nullptr);
        FRoot.reset();
    }
    std::unique_ptr<TComponent> FRoot;
};

TEST_F(TreeRowsTest, EveryComponentBelowThePathWithWhatItShows)
{
    TComponent* Dialog = Make<TComponent>(FRoot.get(), "Dialog");
    // The text itself is C:\x "1". The row is expected to escape it as a C string does, with the
    // backslash doubled and a backslash before each quote.
    Make<TTrEdit>(Dialog, "TitleEdit")->SetText("C:\\x \"1\"");
    TTrBox* On = Make<TTrBox>(Dialog, "MapCheck");
    On->SetCaption("Map file");
    On->SetChecked(true);
    // The literal is split because a hex escape takes every hex digit that follows: "\x1bbell"
    // would read b and e as part of the number. The character 0x1b is 033 in octal, which is how
    // the row shows it.
    Make<TTrBox>(Dialog, "")->SetCaption("\x1b" "bell");
    // A second nameless TTrBox under the same owner. Its path needs the suffix 2 to differ from
    // the first, and its empty caption still appears as "".
    Make<TTrBox>(Dialog, "");
    TMenuItem* Menu = Make<TMenuItem>(Dialog, "FileMenu");
    Menu->SetCaption("&File");
    // This item's owner is the menu and not the dialog, so its nameless path hangs below FileMenu.
    // It is checked and says so, while the unchecked FileMenu above it shows no state at all.
    Make<TMenuItem>(Menu, "")->SetChecked(true);
    // Lies outside the path asked for, so it must be absent from the rows of Dialog and present in
    // those of the whole tree.
    Make<TComponent>(FRoot.get(), "Other");

    // The rows go depth first, siblings in the order they were made. The leading 7 is the number
    // handed to TreeCommentRows.
    const std::vector<AnsiString> Want = {
        "7: tree: Application->Dialog[TComponent]",
        "7: tree: Application->Dialog[TComponent]->TitleEdit[TTrEdit] text \"C:\\\\x \\\"1\\\"\"",
        "7: tree: Application->Dialog[TComponent]->MapCheck[TTrBox] \"Map file\" checked",
        "7: tree: Application->Dialog[TComponent]->[TTrBox] \"\\033bell\" unchecked",
        "7: tree: Application->Dialog[TComponent]->[TTrBox]2 \"\" unchecked",
        "7: tree: Application->Dialog[TComponent]->FileMenu[TMenuItem] \"&File\"",
        "7: tree: Application->Dialog[TComponent]->FileMenu[TMenuItem]->[TMenuItem] \"\" checked",
    };
    EXPECT_EQ(Want, TreeCommentRows(7, "Application->Dialog[TComponent]"));

    // Each row's path finds its component again, the whole tree included.
    const std::vector<AnsiString> All = TreeRows(FRoot.get());
    ASSERT_EQ(9u, All.size()) << "the root, the dialog's 7, Other";
    EXPECT_EQ("Application", All.front());
    for (const AnsiString& Row : All) {
        // The path ends at the first blank, which works because no name or class in this tree has
        // one. A row with nothing to show, such as "Application", has no blank; find then gives
        // npos and substr keeps the whole row.
        const AnsiString Path = Row.substr(0, Row.find(' '));
        EXPECT_TRUE(ComponentFromPath(Path)) << Row;
    }
}

TEST_F(TreeRowsTest, APathThatNamesNothingSaysWhyInOneRow)
{
    Make<TTrEdit>(Make<TComponent>(FRoot.get(), "Dialog"), "TitleEdit");
    // TitelEdit is misspelled on purpose: the owner exists and only the last step fails, so the
    // answer can offer TitleEdit as the nearest label.
    const std::vector<AnsiString> Rows = TreeCommentRows(3, "Application->Dialog[TComponent]->TitelEdit[TTrEdit]");
    ASSERT_EQ(1u, Rows.size());
    // Position 0 means the row starts with this text: the number, the path as it was asked for,
    // and then the reason after "//".
    EXPECT_EQ(0u, Rows[0].find("3: tree: Application->Dialog[TComponent]->TitelEdit[TTrEdit] // "));
    EXPECT_NE(AnsiString::npos, Rows[0].find("TitleEdit[TTrEdit]")) << "the nearest label: " << Rows[0];
    EXPECT_EQ(std::vector<AnsiString>{}, TreeRows(nullptr));
}

} // namespace
