// The expert as the IDE sees it: its answers, its glyph, and what Execute opens.
#include "Quorvel.h"

#include "F_script.h"
#include "Forms.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

// Gives the test the expert's fields, as a package of the IDE's own would not.
class TTestExpert : public TQuorvelExpert {
public:
    HICON Glyph() const { return FGlyph; }
    // Clears only the field and destroys nothing. The icon is the package's shared one, which
    // other users of the same handle still need.
    void DropGlyph() { FGlyph = nullptr; }
    TIToolServices* Services() const { return FToolServices; }
};

// Tells whether a handle still names an icon, as GetIconInfo fails for a destroyed one. On success
// the call makes new bitmaps that belong to the caller, so both are deleted here. The colour
// bitmap is null for a black and white icon.
bool IconAlive(HICON Icon)
{
    ICONINFO Info = {};
    if (!GetIconInfo(Icon, &Info))
        return false;
    if (Info.hbmColor)
        DeleteObject(Info.hbmColor);
    if (Info.hbmMask)
        DeleteObject(Info.hbmMask);
    return true;
}

TEST(QuorvelExpert, AnswersTheIdeWithFreshTextsEveryCall)
{
    auto* E = new TTestExpert();
    // The second round catches an answer that the first call used up or changed.
    for (int Call = 0; Call < 2; ++Call) {
        EXPECT_EQ("Quorvel", E->GetName());
        EXPECT_EQ("Tamsel Vorskal", E->GetAuthor());
        EXPECT_EQ("Programmatic control of the IDE", E->GetComment());
        EXPECT_EQ("New", E->GetPage());
        EXPECT_EQ(esProject, E->GetStyle());
        // Fixes the number behind the enumerator as well as its name, so reordering the
        // enumeration would fail here.
        EXPECT_EQ(2, static_cast<int>(E->GetStyle()));
        EXPECT_TRUE(E->GetState().Empty()) << "empty state set on every call";
        EXPECT_EQ("VORSKAL.QUORVEL", E->GetIDString());
        EXPECT_EQ("", E->GetMenuText()) << "empty menu text on every call";
    }
    EXPECT_EQ(nullptr, E->Services()) << "no tool services until Register sets them";
    E->Release();
}

TEST(QuorvelExpert, GlyphIsThePackagesIcon100)
{
    auto* E = new TTestExpert();
    // Finds the module only if it is already loaded and adds no reference to it, so there is
    // nothing to free afterwards.
    HMODULE Package = GetModuleHandleA("quorvel.bpl");
    ASSERT_NE(nullptr, Package);
    // LoadIcon returns a shared handle, the same one each time this resource is loaded. That is
    // why the handles can be compared directly, and why the test must not destroy this one.
    HICON Own = LoadIconA(Package, MAKEINTRESOURCEA(100));
    ASSERT_NE(nullptr, Own);
    EXPECT_EQ(Own, E->Glyph()) << "the shared icon of the package's own module";
    EXPECT_EQ(Own, E->GetGlyph());
    // Rules out the fallback to the application's icon, which would also be a valid glyph.
    EXPECT_NE(Application->GetIcon()->GetHandle(), E->GetGlyph());
    E->Release();
    EXPECT_TRUE(IconAlive(Own)) << "destroying the expert destroys no icon";
}

TEST(QuorvelExpert, WithoutItsIconTheGlyphIsTheApplicationsIcon)
{
    auto* E = new TTestExpert();
    // Has to come before the first GetGlyph here, so that every call in the loop takes the path
    // without an icon.
    E->DropGlyph();
    HICON AppIcon = Application->GetIcon()->GetHandle();
    ASSERT_NE(nullptr, AppIcon);
    for (int Call = 0; Call < 3; ++Call)
        EXPECT_EQ(AppIcon, E->GetGlyph()) << "call " << Call;
    E->Release();
    EXPECT_TRUE(IconAlive(AppIcon)) << "the application's icon survives the expert";
    // The handle must be unchanged as well as alive: the expert only lent out the application's
    // icon and never replaced it.
    EXPECT_EQ(AppIcon, Application->GetIcon()->GetHandle());
}

TEST(QuorvelExpert, RegisterHandsOneMoreExpertToTheIdeEachCall)
{
    // Other experts may be registered already, so the test counts from here. With Before at 1, the
    // two new ones would be at indexes 1 and 2.
    const size_t Before = LibraryExperts().size();
    Quorvel::Register();
    Quorvel::Register();
    ASSERT_EQ(Before + 2, LibraryExperts().size());
    auto* First = dynamic_cast<TQuorvelExpert*>(LibraryExperts()[Before]);
    auto* Second = dynamic_cast<TQuorvelExpert*>(LibraryExperts()[Before + 1]);
    ASSERT_NE(nullptr, First);
    ASSERT_NE(nullptr, Second);
    EXPECT_NE(First, Second);
    EXPECT_EQ(ToolServices, static_cast<TTestExpert*>(static_cast<TQuorvelExpert*>(First))->Services());
    ReleaseLibraryExperts();
}

TEST(QuorvelExpert, EachExecuteOpensAnotherWindowOwnedByApplication)
{
    auto* E = new TTestExpert();
    // Application may own other components already. New ones are added at the end of its list, so
    // the three windows start at index Before.
    const int Before = Application->ComponentCount();
    E->Execute();
    E->Execute();
    E->Execute();
    ASSERT_EQ(Before + 3, Application->ComponentCount());
    std::vector<TScriptForm*> Windows;
    for (int I = Before; I < Application->ComponentCount(); ++I) {
        auto* W = dynamic_cast<TScriptForm*>(Application->GetComponent(I));
        ASSERT_NE(nullptr, W);
        EXPECT_TRUE(W->GetVisible()) << "shown modelessly";
        EXPECT_EQ("Application", W->Path->GetText()) << "each browses from the root";
        Windows.push_back(W);
    }
    // The first window keeps the plain name and later ones get _1 and _2. This holds only while no
    // earlier ScriptForm is alive, which is one reason the windows are deleted below.
    EXPECT_EQ("ScriptForm", Windows[0]->GetName());
    EXPECT_EQ("ScriptForm_1", Windows[1]->GetName());
    EXPECT_EQ("ScriptForm_2", Windows[2]->GetName());
    // Deleting a window takes it out of Application's list and moves the later ones down. Hence
    // the windows are collected first and deleted only after the loop over indexes has ended.
    for (TScriptForm* W : Windows)
        delete W;
    E->Release();
}

} // namespace
