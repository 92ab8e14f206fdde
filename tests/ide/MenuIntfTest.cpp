// The main-menu interface that packages reach through ToolServices: items it
// inserts are the main form's own, found and clicked by path like the layout's,
// and an interface kept after its item is gone changes nothing.
#include "IdeFixture.h"

#include "Quorvel_nav.h"
#include "ToolIntf.h"

namespace {

const char kMain[] = "Application->MainForm[TMainForm]";

// One reference released at the end of the scope.
template <class T>
struct TRef {
    T* I;
    ~TRef()
    {
        if (I)
            I->Release();
    }
    T* operator->() const { return I; }
    explicit operator bool() const { return I != nullptr; }
};

} // namespace

TEST_F(TIdeFixture, MenuIntfInsertsItemsOfTheMainForm)
{
    StartIde({});
    TRef<TIMainMenuIntf> Menu{ToolServices->GetMainMenu()};
    ASSERT_TRUE(Menu);
    TRef<TIMenuItemIntf> Tools{Menu->FindMenuItem("ToolsMenu")};
    ASSERT_TRUE(Tools);
    EXPECT_EQ("&Tools", Tools->GetCaption());
    EXPECT_FALSE(TRef<TIMenuItemIntf>{Menu->FindMenuItem("NoSuchItem")});

    std::vector<AnsiString> Clicks;
    auto Record = [&](TIMenuItemIntf* Item) { Clicks.push_back(Item->GetName()); };
    TRef<TIMenuItemIntf> Second{Tools->InsertItem(-1, "&Second", "ToolsSecondItem", "the second", 0, Record)};
    TRef<TIMenuItemIntf> First{Tools->InsertItem(0, "&First", "ToolsFirstItem", "", scCtrl | 'F', Record)};
    ASSERT_TRUE(First && Second);
    EXPECT_EQ(2, Tools->GetItemCount());
    EXPECT_EQ(0, First->GetIndex());
    EXPECT_EQ(1, Second->GetIndex());
    EXPECT_EQ("ToolsSecondItem", TRef<TIMenuItemIntf>{Tools->GetItem(1)}->GetName());
    EXPECT_FALSE(TRef<TIMenuItemIntf>{Tools->GetItem(2)});
    EXPECT_EQ("the second", Second->GetHint());
    EXPECT_EQ("ToolsMenu", TRef<TIMenuItemIntf>{First->GetParent()}->GetName());

    // Inserting again under a name the form has is refused, and creates nothing.
    const int Components = FIde->MainForm()->ComponentCount();
    EXPECT_FALSE(TRef<TIMenuItemIntf>{Tools->InsertItem(-1, "x", "ToolsFirstItem", "", 0, Record)});
    EXPECT_FALSE(TRef<TIMenuItemIntf>{Tools->InsertItem(-1, "x", "FileNewItem", "", 0, Record)});
    EXPECT_FALSE(TRef<TIMenuItemIntf>{Tools->InsertItem(-1, "x", "not a name", "", 0, Record)});
    EXPECT_EQ(Components, FIde->MainForm()->ComponentCount());

    // By path, as a script names them; a disabled item does not run.
    const AnsiString FirstPath = AnsiString(kMain) + "->ToolsFirstItem[TMenuItem]";
    const AnsiString SecondPath = AnsiString(kMain) + "->ToolsSecondItem[TMenuItem]";
    EXPECT_TRUE(ClickMenuItem(FirstPath));
    Second->SetEnabled(false);
    EXPECT_TRUE(ClickMenuItem(SecondPath));
    Second->SetEnabled(true);
    Second->SetChecked(true);
    EXPECT_TRUE(FIde->MainForm()->FindComponent("ToolsSecondItem") &&
                static_cast<TMenuItem*>(FIde->MainForm()->FindComponent("ToolsSecondItem"))->GetChecked());
    // A real pick from the menu bar.
    auto* Item = static_cast<TMenuItem*>(FIde->MainForm()->FindComponent("ToolsSecondItem"));
    PostMenuPick(Item);
    PumpPending();
    EXPECT_EQ((std::vector<AnsiString>{"ToolsFirstItem", "ToolsSecondItem"}), Clicks);

    // Gone: the path no longer resolves, and the kept interface answers nothing.
    EXPECT_TRUE(First->DestroyMenuItem());
    EXPECT_EQ(nullptr, ComponentFromPath(FirstPath));
    EXPECT_FALSE(First->DestroyMenuItem());
    EXPECT_EQ("", First->GetName());
    EXPECT_EQ(-1, First->GetIndex());
    EXPECT_FALSE(TRef<TIMenuItemIntf>{First->InsertItem(-1, "x", "", "", 0, Record)});
    First->SetEnabled(true);
    EXPECT_EQ(1, Tools->GetItemCount());
    // Destroyed with its form, under an interface that still holds it.
    FIde->Shutdown();
    EXPECT_EQ(0, Second->GetItemCount());
    EXPECT_EQ("", Second->GetCaption());
}
