// Explaining paths: each row a path over one small tree, with the verdict, the
// reason, the notes and the nearest labels a person should read.
#include "Quorvel_nav.h"
#include "Quorvel_nav_explain.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The three classes differ only in name, so a row can get the class part of a label wrong while
// the name part stays right.
class TExplainForm : public TComponent {
    DECLARE_CLASS(TExplainForm)
public:
    using TComponent::TComponent;
};
class TExplainButton : public TComponent {
    DECLARE_CLASS(TExplainButton)
public:
    using TComponent::TComponent;
};
class TExplainEdit : public TComponent {
    DECLARE_CLASS(TExplainEdit)
public:
    using TComponent::TComponent;
};
IMPLEMENT_CLASS(TExplainForm, TComponent)
IMPLEMENT_CLASS(TExplainButton, TComponent)
IMPLEMENT_CLASS(TExplainEdit, TComponent)

template <class T>
T* Make(TComponent* Owner, const AnsiString& Name)
{
    // Passing Owner makes the component its child, and children keep the order in which they are
    // made. An empty Name leaves the component nameless.
    T* C = new T(Owner);
    C->SetName(Name);
    return C;
}

// Root
//   Options[TExplainForm]
//     OkButton[TExplainButton]  TitleEdit[TExplainEdit]  [TExplainButton]  [TExplainButton]2
class ExplainTree : public ::testing::Test {
protected:
    // The order of creation is part of the test data: it decides which nameless button is the
    // first and which carries the suffix 2.
    void SetUp() override
    {
        Root = std::make_unique<TComponent>(nullptr);
        // The path root is shared by all tests in the process, so the one found here is kept for
        // TearDown.
        PreviousRoot = GetPathRoot();
        SetPathRoot(Root.get());
        Options = Make<TExplainForm>(Root.get(), "Options");
        Ok = Make<TExplainButton>(Options, "OkButton");
        Title = Make<TExplainEdit>(Options, "TitleEdit");
        // Two nameless children of one class, labelled [TExplainButton] and [TExplainButton]2.
        Make<TExplainButton>(Options, "");
        Make<TExplainButton>(Options, "");
    }
    // Runs before the fixture's members are destroyed, so the installed root never points at a
    // freed tree.
    void TearDown() override { SetPathRoot(PreviousRoot); }

    std::unique_ptr<TComponent> Root;
    TComponent* PreviousRoot = nullptr;
    TComponent* Options = nullptr;
    TComponent* Ok = nullptr;
    TComponent* Title = nullptr;
};

// Two segments that resolve, the root and Options. A row that fails on the next segment therefore
// reports segment 3 and has 2 reached components.
const char kOpts[] = "Application->Options[TExplainForm]";

} // namespace

// Each row goes through ExplainPath and, as a cross-check, through ComponentFromPath, so the
// explanation cannot drift from the lookup it explains.
TEST_F(ExplainTree, EachFailureSaysWhereItStopsAndWhy)
{
    struct Row {
        const char* What;
        AnsiString Path;
        // Null accepts a component of any class; only the wrong-kind row asks for a particular
        // one.
        TClass Wanted;
        TPathVerdict Verdict;
        size_t Reached; // segments that resolved
        // Compared as a whole, so a change to the wording, the order of the notes or the order of
        // the nearest labels fails the row.
        const char* Line;
    };
    // An AnsiString, so that + can join it to a literal; two char pointers cannot be added.
    const AnsiString O = kOpts;
    // Options has four children, so its nearest lists show three labels and then "...", while the
    // root has one child and its list has no dots. A restart adds to the count of reached
    // segments: Application, Options, Application, Options gives 4.
    const Row Rows[] = {
        {"resolves", O + "->OkButton[TExplainButton]", nullptr, pvResolved, 3,
         "the path names a TExplainButton"},
        {"the empty path is the root", "", nullptr, pvResolved, 1, "the path names the root"},
        {"a missing child, the nearest labels first", O + "->OkButon[TExplainButton]", nullptr, pvNoChild, 2,
         "segment 3 \"OkButon[TExplainButton]\": no child of Application->Options[TExplainForm] is "
         "OkButon[TExplainButton]; nearest: OkButton[TExplainButton], [TExplainButton], [TExplainButton]2, ..."},
        {"a wrong occurrence", O + "->OkButton[TExplainButton]2", nullptr, pvNoSuchOccurrence, 2,
         "segment 3 \"OkButton[TExplainButton]2\": Application->Options[TExplainForm] has 1 child "
         "OkButton[TExplainButton], not 2; nearest: OkButton[TExplainButton], [TExplainButton]2, [TExplainButton], ..."},
        {"occurrence 0", O + "->[TExplainButton]0", nullptr, pvNoSuchOccurrence, 2,
         "segment 3 \"[TExplainButton]0\": Application->Options[TExplainForm] has 2 children "
         "[TExplainButton], and occurrences count from 1; nearest: [TExplainButton], [TExplainButton]2, OkButton[TExplainButton], ..."},
        {"a nameless child past the last", O + "->[TExplainButton]3", nullptr, pvNoSuchOccurrence, 2,
         "segment 3 \"[TExplainButton]3\": Application->Options[TExplainForm] has 2 children "
         "[TExplainButton], not 3; nearest: [TExplainButton], [TExplainButton]2, OkButton[TExplainButton], ..."},
        {"a nameless child of a class that has none", O + "->[TExplainEdit]", nullptr, pvNoChild, 2,
         "segment 3 \"[TExplainEdit]\": no child of Application->Options[TExplainForm] is [TExplainEdit]; "
         "a nameless child's label is [Class], then 2, 3, ... from its second of that class; nearest: "
         "[TExplainButton], [TExplainButton]2, TitleEdit[TExplainEdit], ..."},
        {"a wrong class names the class there", O + "->OkButton[TExplainEdit]", nullptr, pvNoChild, 2,
         "segment 3 \"OkButton[TExplainEdit]\": no child of Application->Options[TExplainForm] is "
         "OkButton[TExplainEdit]; OkButton is a TExplainButton: OkButton[TExplainButton]; nearest: "
         "OkButton[TExplainButton], TitleEdit[TExplainEdit], [TExplainButton], ..."},
        {"a wrong kind names the class found", O + "->TitleEdit[TExplainEdit]", &TExplainButton::StaticClass(),
         pvWrongKind, 3, "the path names a TExplainEdit, not a TExplainButton"},
        {"the root keyword in the middle starts again", O + "->Application->Options[TExplainForm]", nullptr,
         pvResolved, 4, "the path names a TExplainForm; segment 3 \"Application\" starts again at the root"},
        {"no root keyword, but a child of the root", "Options[TExplainForm]", nullptr, pvNoRoot, 0,
         "segment 1 \"Options[TExplainForm]\": a path starts with Application; \"Options[TExplainForm]\" is a "
         "child of the root: Application->Options[TExplainForm]"},
        {"the root keyword is case-sensitive", "application", nullptr, pvNoRoot, 0,
         "segment 1 \"application\": a path starts with Application; the root keyword is case-sensitive"},
        {"spaces round a separator", "Application -> Options[TExplainForm]", nullptr, pvNoRoot, 0,
         "segment 1 \"Application \": a path starts with Application; spaces are part of a segment"},
        {"a case slip", O + "->okbutton[TExplainButton]", nullptr, pvNoChild, 2,
         "segment 3 \"okbutton[TExplainButton]\": no child of Application->Options[TExplainForm] is "
         "okbutton[TExplainButton]; names and classes are case-sensitive: OkButton[TExplainButton]; nearest: "
         "OkButton[TExplainButton], [TExplainButton], [TExplainButton]2, ..."},
        {"two separators in a row", "Application->->Options[TExplainForm]", nullptr, pvEmptySegment, 1,
         "segment 2 \"\": empty, two separators in a row; nearest: Options[TExplainForm]"},
        {"a number that is none: said, not raised", O + "->OkButton[TExplainButton]x", nullptr, pvBadNumber, 2,
         "segment 3 \"OkButton[TExplainButton]x\": \"x\" after \"]\" is not a number, and the lookup raises a "
         "conversion error; nearest: OkButton[TExplainButton], [TExplainButton], [TExplainButton]2, ..."},
        {"no bracket at all", O + "->OkButton", nullptr, pvNoChild, 2,
         "segment 3 \"OkButton\": no child of Application->Options[TExplainForm] is \"OkButton\"; a child's label "
         "is Name[Class], and this one has no \"[\"; OkButton is a TExplainButton: OkButton[TExplainButton]; "
         "nearest: OkButton[TExplainButton], [TExplainButton], [TExplainButton]2, ..."},
    };
    for (const Row& R : Rows) {
        // Adds the row's description to a failure message, since the checks below are the same
        // lines for every row.
        SCOPED_TRACE(R.What);
        const TPathExplanation E = ExplainPath(R.Path, R.Wanted);
        EXPECT_EQ(R.Verdict, E.Verdict);
        EXPECT_EQ(R.Reached, E.Reached.size()) << "segments that resolved";
        EXPECT_EQ(AnsiString(R.Line), ExplainLine(E));
        // The explanation and the strict lookup agree on what the path names.
        TComponent* Strict = nullptr;
        // If the lookup raises, Strict stays null, so the comparison after the catch also requires
        // that a bad number finds nothing.
        try {
            Strict = ComponentFromPath(R.Path);
        } catch (const EConvertError&) {
            EXPECT_EQ(pvBadNumber, E.Verdict) << "only a bad number raises";
        }
        // This holds for the wrong-kind row too: ComponentFromPath takes no wanted class, so both
        // still find TitleEdit.
        EXPECT_EQ(Strict, E.Found);
        // With pvNoRoot nothing was reached, and back() must not be called on an empty vector.
        // Resolved and wrong-kind paths did not stop at a segment.
        if (E.Verdict != pvResolved && E.Verdict != pvWrongKind && E.Verdict != pvNoRoot) {
            EXPECT_EQ(E.Reached.back(), E.StoppedAt) << "stopped at the last component reached";
        }
    }
}

// Of the four segments the first three resolve and "Nothing" does not, so three components are
// expected and the walk stops at TitleEdit.
TEST_F(ExplainTree, TheReachedComponentsAreThoseOfEachSegment)
{
    const TPathExplanation E = ExplainPath(AnsiString(kOpts) + "->TitleEdit[TExplainEdit]->Nothing[TExplainEdit]");
    ASSERT_EQ(4u, E.Segments.size());
    // In path order, starting with the root itself.
    const std::vector<TComponent*> Reached = {Root.get(), Options, Title};
    EXPECT_EQ(Reached, E.Reached);
    EXPECT_EQ(Title, E.StoppedAt);
    // Suggestions come from the children of the component where the walk stopped, and TitleEdit
    // has none.
    EXPECT_TRUE(E.Nearest.empty()) << "an edit here owns nothing";
}
