// Component paths over a small tree: labels, label lookups and whole-path lookups,
// with nameless and repeated children.
#include "Quorvel_nav.h"
#include "tests/support/Make.h"
#include "tests/support/PlainLabelWalk.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Plain component classes standing in for the IDE's forms and controls.
class TTestForm : public TComponent {
    DECLARE_CLASS(TTestForm)
public:
    using TComponent::TComponent;
};
// A second and a third class beside the form let nameless children of different classes stand
// under one owner.
class TTestButton : public TComponent {
    DECLARE_CLASS(TTestButton)
public:
    using TComponent::TComponent;
};
class TTestItem : public TComponent {
    DECLARE_CLASS(TTestItem)
public:
    using TComponent::TComponent;
};
IMPLEMENT_CLASS(TTestForm, TComponent)
IMPLEMENT_CLASS(TTestButton, TComponent)
IMPLEMENT_CLASS(TTestItem, TComponent)

// Root
//   MainForm[TTestForm]
//     bRedraw[TTestButton]
//     [TTestButton] [TTestButton]2 [TTestButton]3   (nameless)
//     [TTestItem]                                    (nameless, other class)
//     Open1[TTestItem]
//   ScriptForm[TTestForm]
//     Path[TTestItem]
class PathTree : public ::testing::Test {
protected:
    // Children keep their order of creation, and ChildFromLabelTable depends on it: under MainForm
    // bRedraw is 0, the nameless buttons are 1 to 3, the nameless item is 4 and Open1 is 5.
    void SetUp() override
    {
        Root = std::make_unique<TComponent>(nullptr);
        // Kept so that TearDown can put back whatever root was installed before this test.
        PreviousRoot = GetPathRoot();
        SetPathRoot(Root.get());
        Main = Make<TTestForm>(Root.get(), "MainForm");
        Redraw = Make<TTestButton>(Main, "bRedraw");
        // Nameless[0] becomes the first occurrence, so Nameless[I] is occurrence I + 1.
        for (auto& B : Nameless)
            B = Make<TTestButton>(Main, "");
        NamelessItem = Make<TTestItem>(Main, "");
        Open = Make<TTestItem>(Main, "Open1");
        Script = Make<TTestForm>(Root.get(), "ScriptForm");
        PathEdit = Make<TTestItem>(Script, "Path");
    }
    // The root is swapped back while the tree still exists; the fixture's members are destroyed
    // afterwards.
    void TearDown() override { SetPathRoot(PreviousRoot); }

    std::unique_ptr<TComponent> Root;
    TComponent* PreviousRoot = nullptr;
    TComponent* Main = nullptr;
    TComponent* Redraw = nullptr;
    TComponent* Nameless[3] = {};
    TComponent* NamelessItem = nullptr;
    TComponent* Open = nullptr;
    TComponent* Script = nullptr;
    TComponent* PathEdit = nullptr;
};

// Only siblings with the same name and the same class are counted. The third nameless button has
// two such siblings before it and gets 3, while the nameless item starts its own count and gets no
// suffix.
TEST_F(PathTree, LabelsCarryTheOccurrenceSuffixFromTheSecondOnward)
{
    EXPECT_EQ("bRedraw[TTestButton]", LabelOfChild(Main, Redraw));
    EXPECT_EQ("[TTestButton]", LabelOfChild(Main, Nameless[0]));
    EXPECT_EQ("[TTestButton]2", LabelOfChild(Main, Nameless[1]));
    EXPECT_EQ("[TTestButton]3", LabelOfChild(Main, Nameless[2]));
    EXPECT_EQ("[TTestItem]", LabelOfChild(Main, NamelessItem)) << "other class counts apart";
    EXPECT_EQ("Open1[TTestItem]", LabelOfChild(Main, Open));
}

// A component the owner does not hold is counted after all its matching children: MainForm has
// three nameless buttons, so the stranger is number 4.
TEST_F(PathTree, ForeignChildGetsTheLabelItWouldHaveAsTheLastOne)
{
    TTestButton Stranger(nullptr);
    EXPECT_EQ("[TTestButton]4", LabelOfChild(Main, &Stranger));
    TTestButton Unique(nullptr);
    Unique.SetName("Lonely");
    EXPECT_EQ("Lonely[TTestButton]", LabelOfChild(Main, &Unique));

    // Two of the same name and class under the owner: a third, foreign one gets 3.
    TComponent Owner(nullptr);
    // Two matches and then the foreign one make 3, this time under an owner with no other
    // children.
    Make<TTestButton>(&Owner, "");
    Make<TTestButton>(&Owner, "");
    TTestButton Foreign(nullptr);
    EXPECT_EQ("[TTestButton]3", LabelOfChild(&Owner, &Foreign));
}

// The round trip over the three owners in the tree, which covers each component except the root.
TEST_F(PathTree, EveryLabelFindsItsOwnComponent)
{
    for (TComponent* Owner : {Root.get(), Main, Script})
        for (int I = 0; I < Owner->ComponentCount(); ++I) {
            TComponent* C = Owner->GetComponent(I);
            EXPECT_EQ(C, ChildFromLabel(Owner, LabelOfChild(Owner, C))) << LabelOfChild(Owner, C);
        }
}

// LabelsOfChildren must return one label per child, in child order, since the results are compared
// by index.
TEST_F(PathTree, LabelsOfChildrenInOnePassAgreeWithLabelOfChild)
{
    std::vector<AnsiString> Labels = LabelsOfChildren(Main);
    // ASSERT, because with too few labels the loop below would read past the end.
    ASSERT_EQ(static_cast<size_t>(Main->ComponentCount()), Labels.size());
    for (int I = 0; I < Main->ComponentCount(); ++I)
        EXPECT_EQ(LabelOfChild(Main, Main->GetComponent(I)), Labels[static_cast<size_t>(I)]);
}

TEST_F(PathTree, ChildFromLabelTable)
{
    using namespace std::string_literals;
    struct Case {
        // An AnsiString and not a char pointer, so the rows with an embedded NUL keep the bytes
        // after it.
        AnsiString Label;
        int Expect; // index into MainForm's components, -1 for none
        const char* Why;
    };
    // The suffix counts matching children, not positions. "[TTestButton]2" means the second
    // nameless button, which sits at index 2 only because bRedraw, which has a name, takes index
    // 0.
    const Case Cases[] = {
        {"bRedraw[TTestButton]", 0, "plain label"},
        {"bRedraw[TTestButton]1", 0, "explicit suffix 1"},
        {"bRedraw[TTestButton", 0, "missing ] still resolves"},
        {"[TTestButton]", 1, "first nameless"},
        {"[TTestButton]2", 2, "second nameless"},
        {"[TTestButton]3", 3, "third nameless"},
        {"[TTestButton]4", -1, "beyond the count"},
        {"[TTestButton]0", -1, "occurrence 0"},
        {"[TTestButton]-1", -1, "negative occurrence"},
        {"[TTestButton]$2", 2, "hex occurrence, as the integer conversion reads it"},
        {"bredraw[TTestButton]", -1, "name is case-sensitive"},
        {"bRedraw[ttestbutton]", -1, "class is case-sensitive"},
        {"bRedraw", -1, "no [: empty class part matches nothing"},
        {"", -1, "empty label"},
        {"[TTestItem]", 4, "nameless of another class"},
        {"Open1[TTestItem]", 5, "name with digits"},
        {"bRedraw[TTestButton]\0garbage"s, 0, "label ends at the first NUL"},
        {"bRedraw\0[TTestButton]"s, -1, "NUL before the class part"},
    };
    for (const Case& C : Cases) {
        // The -1 of a row that expects nothing must not reach GetComponent.
        TComponent* Want = C.Expect < 0 ? nullptr : Main->GetComponent(C.Expect);
        EXPECT_EQ(Want, ChildFromLabel(Main, C.Label)) << C.Why << ": " << C.Label;
    }
}

// The number is converted before the children are searched, so "NoSuch[TNoClass]x" raises although
// no child could match it anyway.
TEST_F(PathTree, NumberPartThatIsNotAnIntegerRaisesBeforeAnyLookup)
{
    // Whatever follows the first "]" has to be a number: "[TTestButton]]" leaves "]",
    // "[TTestButton]2 " leaves a trailing space, and 99999999999 does not fit a 32-bit integer.
    const char* Bad[] = {"bRedraw[TTestButton]x", "[TTestButton] 2", "NoSuch[TNoClass]x",
                         "[TTestButton]]", "[TTestButton]2 ", "a[b]99999999999"};
    for (const char* L : Bad)
        EXPECT_THROW(ChildFromLabel(Main, L), EConvertError) << L;
    // Checks only the message. The try block would pass quietly if nothing were raised, but the
    // loop above already requires this label to raise.
    try {
        ChildFromLabel(Main, "NoSuch[TNoClass]x");
    } catch (const EConvertError& E) {
        EXPECT_EQ("'x' is not a valid integer value", E.Message());
    }
}

TEST_F(PathTree, ComponentFromPathTable)
{
    struct Case {
        const char* Path;
        // A pointer to the member, so that null is free to mean the root.
        TComponent** Expect; // the fixture member expected; null for the root
        const char* Why;
    };
    // One trailing separator is accepted and names what came before it, whereas an empty segment
    // with another separator after it finds nothing, as the list below shows.
    const Case Cases[] = {
        {"", nullptr, "empty path is the root"},
        {"Application", nullptr, "root keyword"},
        {"Application->", nullptr, "trailing separator ends the walk"},
        {"Application->MainForm[TTestForm]", &Main, "one level"},
        {"Application->MainForm[TTestForm]->bRedraw[TTestButton]", &Redraw, "two levels"},
        {"Application->MainForm[TTestForm]->[TTestItem]", &NamelessItem, "nameless"},
        {"Application->ScriptForm[TTestForm]->Application", nullptr, "keyword restarts at the root"},
        {"Application->MainForm[TTestForm]->Application->ScriptForm[TTestForm]->Path[TTestItem]",
         &PathEdit, "walk goes on after a restart"},
    };
    for (const Case& C : Cases) {
        TComponent* Want = C.Expect ? *C.Expect : Root.get();
        EXPECT_EQ(Want, ComponentFromPath(C.Path)) << C.Why << ": " << C.Path;
    }

    // These answer null without raising. In the path ending in "x[TTestItem]" the button resolves,
    // but it has no children to search.
    const char* None[] = {
        "MainForm[TTestForm]",                           // first segment is not the root
        "application",                                   // keyword is case-sensitive
        "Application->->MainForm[TTestForm]",            // empty segment
        "Application -> MainForm[TTestForm]",            // spaces belong to the segments
        "Application->MainForm[TTestForm]->NoSuch[TTestButton]",
        "Application->MainForm[TTestForm]->bRedraw[TTestButton]->x[TTestItem]",
        "Application-MainForm[TTestForm]",               // "-" alone is not a separator
        "->Application",                                 // empty first segment
    };
    for (const char* P : None)
        EXPECT_EQ(nullptr, ComponentFromPath(P)) << P;
}

// Building a path and looking it up must be inverse steps, for nameless components too, whose
// suffix is the only thing that tells them apart.
TEST_F(PathTree, PathOfEveryComponentResolvesBackToIt)
{
    EXPECT_EQ("Application", PathOfComponent(Root.get()));
    EXPECT_EQ("Application->MainForm[TTestForm]->[TTestButton]3", PathOfComponent(Nameless[2]));
    for (TComponent* Owner : {Root.get(), Main, Script})
        for (int I = 0; I < Owner->ComponentCount(); ++I) {
            TComponent* C = Owner->GetComponent(I);
            EXPECT_EQ(C, ComponentFromPath(PathOfComponent(C))) << PathOfComponent(C);
        }
    // Outside the tree: no path at all, never one that names something else.
    TTestButton Stranger(nullptr);
    // Elsewhere is a root of its own but not the installed one, so a chain of owners that ends
    // there gives no path.
    TComponent Elsewhere(nullptr);
    // Has the same name and class as PathEdit, so a path built from labels alone could be mistaken
    // for one inside the tree.
    TComponent* Under = Make<TTestItem>(&Elsewhere, "Path");
    // The casts give the list one element type; null and pointers to different classes would not
    // deduce one.
    for (TComponent* C : {static_cast<TComponent*>(nullptr), static_cast<TComponent*>(&Stranger), Under})
        EXPECT_EQ("", PathOfComponent(C));
}

// Long inputs must end in an answer or an EConvertError. A walk that recursed once per segment
// could exhaust the stack on them.
TEST_F(PathTree, PathsThatAreBadAndHugeDoNotHurt)
{
    EXPECT_THROW(ComponentFromPath("Application->MainForm[TTestForm]x"), EConvertError);
    AnsiString Seps;
    for (int I = 0; I < 1000000; ++I)
        Seps += "->";
    // The first empty segment already ends the search with null, however many follow.
    EXPECT_EQ(nullptr, ComponentFromPath("Application" + Seps)) << "empty segments after the root";
    // One segment of 1048576 characters that matches no child.
    AnsiString Long = "Application->" + AnsiString(1 << 20, 'A');
    EXPECT_EQ(nullptr, ComponentFromPath(Long));
    AnsiString Restarts;
    for (int I = 0; I < 100000; ++I)
        Restarts += "Application->";
    // Each of the 100000 keywords starts again at the root, and the last separator only ends the
    // walk.
    EXPECT_EQ(Root.get(), ComponentFromPath(Restarts));
}

TEST(ComponentPaths, NoRootInstalledAnswersNone)
{
    // The installed root is process-wide, so it is saved here and put back at the end.
    TComponent* Previous = GetPathRoot();
    SetPathRoot(nullptr);
    // EXPECT and not ASSERT: a failing ASSERT would return before the previous root is restored.
    EXPECT_EQ(nullptr, ComponentFromPath("Application"));
    EXPECT_EQ(nullptr, ComponentFromPath("Application->X[TComponent]"));
    SetPathRoot(Previous);
}

} // namespace

namespace {

// Random owners with repeated names and classes: the one-pass labels must be exactly
// the labels LabelOfChild gives, child by child.
TEST(ComponentPaths, OnePassLabelsEqualLabelOfChildOnRandomTrees)
{
    unsigned Seed = 12345;
    auto Next = [&Seed] {
        Seed = Seed * 1103515245u + 12345u;
        return (Seed >> 16) & 0x7FFF;
    };
    for (int Round = 0; Round < 200; ++Round) {
        TComponent Owner(nullptr);
        const int N = static_cast<int>(Next() % 60);
        for (int I = 0; I < N; ++I) {
            TComponent* C = (Next() % 2) ? static_cast<TComponent*>(new TTestButton(&Owner))
                                         : static_cast<TComponent*>(new TTestItem(&Owner));
            // Names repeat only when empty; a few distinct names among many nameless,
            // some longer than a label made on the stack.
            if (Next() % 4 == 0)
                C->SetName((Next() % 3 == 0 ? AnsiString(150, 'L') : AnsiString("N")) + IntToStr(I));
        }
        const std::vector<AnsiString> Labels = LabelsOfChildren(&Owner);
        ASSERT_EQ(static_cast<size_t>(N), Labels.size());
        for (int I = 0; I < N; ++I) {
            TComponent* C = Owner.GetComponent(I);
            ASSERT_EQ(LabelOfChild(&Owner, C), Labels[static_cast<size_t>(I)]) << "round " << Round << " child " << I;
            ASSERT_EQ(C, ChildFromLabel(&Owner, Labels[static_cast<size_t>(I)]));
        }
    }
}

} // namespace

namespace {

// Owners small and large (a large one finds names through its index) change at
// random: components made, renamed (to a free name, a taken one, none), moved to
// the other owner, freed. After each change every label of interest must find
// what the plain walk finds: each component's own label, its name with another
// class or a suffix, and names and classes that nothing has.
TEST(ComponentPaths, ChildFromLabelAgreesWithThePlainWalkThroughChanges)
{
    // Each size starts with fresh owners and a freshly seeded generator, so the two runs do not
    // influence each other.
    for (int Size : {20, 300}) {
        SCOPED_TRACE("owner of about " + std::to_string(Size) + " components");
        TComponent A(nullptr), B(nullptr);
        std::mt19937 Random(7);
        auto New = [&](TComponent* Owner) -> TComponent* {
            switch (Random() % 3) {
            case 0: return new TTestButton(Owner);
            case 1: return new TTestItem(Owner);
            default: return new TComponent(Owner);
            }
        };
        // Empty about one time in three, otherwise a number below twice the size, such as N0 to
        // N39 for 20. With more names than components, both free and taken ones come up.
        auto Name = [&] { return Random() % 3 ? "N" + IntToStr(static_cast<int>(Random() % (Size * 2))) : AnsiString(); };
        // The owner must have at least one component, or the remainder would divide by zero; the
        // switch below sees to that.
        auto Pick = [&](TComponent& Owner) { return Owner.GetComponent(static_cast<int>(Random() % Owner.ComponentCount())); };
        // A refused name is an expected outcome, not a failure: the lookups afterwards still have
        // to agree with the plain walk.
        auto Rename = [](TComponent* C, const AnsiString& To) {
            try {
                C->SetName(To);
            } catch (const EComponentError&) {
            }
        };
        // Only A is filled; B starts empty and grows through the steps below.
        for (int I = 0; I < Size; ++I)
            Rename(New(&A), Name());
        // New never makes a TTestForm, so labels with that class must find nothing.
        const char* const Classes[] = {"TTestButton", "TTestItem", "TComponent", "TTestForm"};
        // Each of these converts to an integer or is empty, so no lookup here raises. "0" and "-1"
        // match nothing, and "$2" is read as 2.
        const char* const Suffixes[] = {"", "1", "2", "3", "0", "-1", "$2"};
        for (int Step = 0; Step < 200; ++Step) {
            // A is picked three times out of four, so most changes hit the owner that was filled.
            TComponent& Owner = Random() % 4 ? A : B;
            TComponent& Other = &Owner == &A ? B : A;
            // An empty owner can only be given a new component, since the other cases pick an
            // existing one.
            switch (Owner.ComponentCount() ? Random() % 4 : 0) {
            case 0: Rename(New(&Owner), Name()); break;
            case 1: Rename(Pick(Owner), Name()); break;
            case 2: {
                TComponent* C = Pick(Owner);
                // The other owner may refuse the component, for instance over a name it already
                // has; the step then counts as a failed move and the checks still run.
                try {
                    Other.InsertComponent(C);
                } catch (const EComponentError&) {
                }
                break;
            }
            // A lookup that still remembered the freed component would disagree with the plain
            // walk below.
            default: delete Pick(Owner); break;
            }
            // Both owners are checked after each step, because a move changes the two of them.
            for (TComponent* O : {&A, &B}) {
                std::vector<AnsiString> Labels;
                for (int I = 0; I < O->ComponentCount(); ++I) {
                    TComponent* C = O->GetComponent(I);
                    Labels.push_back(LabelOfChild(O, C));
                    // A real name with a random class and suffix may find this child, a sibling or
                    // nothing; what counts is that both lookups give the same answer.
                    Labels.push_back(C->GetName() + "[" + Classes[Random() % 4] + "]" + Suffixes[Random() % 7]);
                }
                // These names are drawn without looking at the owner, so many belong to no child
                // of it or only to the other owner.
                for (int K = 0; K < 20; ++K)
                    Labels.push_back(Name() + "[" + Classes[Random() % 4] + "]" + Suffixes[Random() % 7]);
                for (const AnsiString& L : Labels)
                    ASSERT_EQ(PlainChildFromLabel(O, L), ChildFromLabel(O, L)) << "step " << Step << ": " << L;
            }
        }
    }
}

} // namespace
