// End to end: the IDE with the real quorvel.bpl. File|New... lists Quorvel on page
// "New" with its glyph; picking it three times opens three independent script
// windows, each browsing from the root; closing one leaves the others working.
#include "IdeFixture.h"

#include "F_script.h"
#include "Quorvel_nav.h"
#include "RepositoryForm.h"

namespace {

std::vector<TScriptForm*> ScriptWindows()
{
    std::vector<TScriptForm*> Windows;
    for (int I = 0; I < Application->ComponentCount(); ++I)
        if (auto* W = dynamic_cast<TScriptForm*>(Application->GetComponent(I)))
            Windows.push_back(W);
    return Windows;
}

} // namespace

TEST_F(TIdeFixture, QuorvelIsPickedFromTheRepositoryThreeTimes)
{
    StartIde({idetest::ExeDir() + "quorvel.bpl"});
    ASSERT_EQ(std::vector<std::string>{"Quorvel"}, ExpertNames());
    TIExpert* Quorvel = LibraryExperts()[0];

    std::vector<int> RootCounts; // what Application owned when each window opened
    for (int Pick = 0; Pick < 3; ++Pick) {
        SCOPED_TRACE("pick " + std::to_string(Pick + 1));
        bool Acted = false;
        idetest::TTicker Act(20, [&] {
            auto* Repository = FindForm<TRepositoryForm>();
            if (Acted || !Repository || !Repository->IsModal() || !Repository->Showing())
                return;
            Acted = true;
            TIconView* Items = Repository->ItemsOfPage("New");
            ASSERT_TRUE(Items);
            ASSERT_EQ(1, Items->Count());
            EXPECT_EQ("Quorvel", Items->GetItemCaption(0));
            EXPECT_EQ(Quorvel->GetGlyph(), Items->GetItemIcon(0)) << "the package's icon 100";
            const RECT R = Items->ItemRect(0);
            ClickAt(Items->GetHandle(), (R.left + R.right) / 2, (R.top + R.bottom) / 2);
            SendMessageA(Repository->OkButton->GetHandle(), BM_CLICK, 0, 0);
        });
        TWatchdog Dog(10000, "the repository");
        PostMenuPick(FIde->MainForm()->FileNewItem);
        ASSERT_TRUE(PumpUntil([&] { return Acted && !FindForm<TRepositoryForm>(); }, 10000));
        PumpPending();
        ASSERT_EQ(static_cast<size_t>(Pick + 1), ScriptWindows().size()) << "each pick opens one more";
        RootCounts.push_back(Application->ComponentCount());
    }

    std::vector<TScriptForm*> Windows = ScriptWindows();
    for (size_t K = 0; K < Windows.size(); ++K) {
        TScriptForm* W = Windows[K];
        EXPECT_TRUE(IsWindowVisible(W->GetHandle())) << "shown modelessly";
        EXPECT_EQ("Application", W->Path->GetText()) << "browsing from the root";
        EXPECT_NE("..", W->Hierarchy->GetItems()->Get(0)) << "the root has no owner";
        EXPECT_EQ(RootCounts[K], W->Hierarchy->GetItems()->Count()) << "the root's children, itself included";
    }
    EXPECT_EQ("ScriptForm", Windows[0]->GetName());
    EXPECT_EQ("ScriptForm_1", Windows[1]->GetName());
    EXPECT_EQ("ScriptForm_2", Windows[2]->GetName());

    // Each browses on its own: the second goes into the IDE's main window, the
    // others stay where they are.
    TScriptForm* Second = Windows[1];
    Second->Path->SetText("Application->MainForm[TMainForm]");
    SendMessageA(Second->bRedraw->GetHandle(), BM_CLICK, 0, 0);
    EXPECT_EQ("MainForm [TMainForm]", Second->GetCaption());
    EXPECT_EQ("Application", Windows[0]->Path->GetText());

    // Closing the first leaves the others working.
    SendMessageA(Windows[0]->GetHandle(), WM_CLOSE, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return ScriptWindows().size() == 2; }));
    TScriptForm* Third = Windows[2];
    Third->Path->SetText("Application->CodeEditor[TEditorForm]->SearchEdit[TEdit]");
    Third->Value->SetText("found it");
    SendMessageA(Third->SetEditText->GetHandle(), BM_CLICK, 0, 0);
    EXPECT_EQ("found it", GetEditText("Application->CodeEditor[TEditorForm]->SearchEdit[TEdit]"));
    EXPECT_EQ("SetEditText(\"Application->CodeEditor[TEditorForm]->SearchEdit[TEdit]\",\"found it\");\r\n",
              Third->ScriptMemo->GetText());
}
