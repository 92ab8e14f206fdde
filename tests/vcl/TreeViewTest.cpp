// Tree views: the window's items follow the nodes, a real click selects, the keyboard
// expands, and deleting nodes never hands a freed node to OnChange.
#include "VclFixture.h"

#include "ComCtrls.h"

#include <commctrl.h>

#include <algorithm>
#include <vector>

namespace {

// Reads the text from the native control, not from the node. The buffer takes 63 characters and
// the ending null, and starts zeroed, so if nothing is written the result is empty.
AnsiString ItemText(HWND Tree, HTREEITEM Item)
{
    char Buffer[64] = {};
    TVITEMA Data{};
    Data.mask = TVIF_TEXT;
    Data.hItem = Item;
    Data.pszText = Buffer;
    Data.cchTextMax = sizeof(Buffer);
    SendMessageA(Tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&Data));
    return Buffer;
}

// The window's items, depth first, as "text" lines indented by one space a level.
void WindowItems(HWND Tree, HTREEITEM First, int Depth, std::vector<AnsiString>& Out)
{
    // The loop walks the siblings and the recursion their children; a null First, as for an item
    // without children, ends it at once.
    for (auto Item = First; Item;
         Item = reinterpret_cast<HTREEITEM>(SendMessageA(Tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(Item)))) {
        // Added before its children, so a parent comes first. B1 at depth 2 becomes "  B1".
        // Children of a collapsed item are listed as well.
        Out.push_back(AnsiString(static_cast<size_t>(Depth), ' ') + ItemText(Tree, Item));
        WindowItems(Tree, reinterpret_cast<HTREEITEM>(SendMessageA(Tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(Item))),
                    Depth + 1, Out);
    }
}

std::vector<AnsiString> WindowItems(HWND Tree)
{
    std::vector<AnsiString> Out;
    WindowItems(Tree, reinterpret_cast<HTREEITEM>(SendMessageA(Tree, TVM_GETNEXTITEM, TVGN_ROOT, 0)), 0, Out);
    return Out;
}

} // namespace

// Builds Root with children A and B, and B1 under B, but leaves showing the form to each test, so
// nodes can be checked both before and after the window appears. OnChange records its nodes in
// Changes, in order.
class TreeViewTest : public VclTest {
protected:
    void SetUp() override
    {
        VclTest::SetUp();
        Form = NewForm(300, 300);
        Tree = NewControl<TTreeView>(Form, 8, 8, 260, 240);
        // Changes is a member, so it still exists if deleting the form in TearDown runs this
        // handler.
        Tree->OnChange = [this](TObject*, TTreeNode* Node) { Changes.push_back(Node); };
        Nodes = Tree->GetItems();
        Root = Nodes->AddChild(nullptr, "Root", &Tags[0]);
        A = Nodes->AddChild(Root, "A", &Tags[1]);
        B = Nodes->AddChild(Root, "B", &Tags[2]);
        B1 = Nodes->AddChild(B, "B1", &Tags[3]);
    }
    void TearDown() override
    {
        delete Form;
        VclTest::TearDown();
    }
    // The node needs a window and expanded parents, or there is no rectangle to take the centre
    // of.
    POINT CentreOf(TTreeNode* Node)
    {
        RECT R{};
        EXPECT_TRUE(Node->DisplayRect(R, true)) << Node->GetText() << " cannot be seen";
        return {(R.left + R.right) / 2, (R.top + R.bottom) / 2};
    }

    TForm* Form = nullptr;
    TTreeView* Tree = nullptr;
    TTreeNodes* Nodes = nullptr;
    TTreeNode *Root = nullptr, *A = nullptr, *B = nullptr, *B1 = nullptr;
    // Only the addresses matter: each is the data of one node, by which FindData can find it
    // again.
    int Tags[4] = {};
    std::vector<TTreeNode*> Changes;
};

TEST_F(TreeViewTest, TheWindowShowsTheNodesMadeBeforeAndAfterIt)
{
    // False expands Root alone; B stays collapsed.
    Root->Expand(false);
    Form->Show();
    const std::vector<AnsiString> Made = {"Root", " A", " B", "  B1"};
    EXPECT_EQ(Made, WindowItems(Tree->GetHandle())) << "nodes made before the window";
    EXPECT_TRUE(Root->GetExpanded());

    Nodes->InsertChild(Root, 1, "Between");
    Nodes->InsertChild(nullptr, 0, "Top");
    B->SetText("Bee");
    const std::vector<AnsiString> After = {"Top", "Root", " A", " Between", " Bee", "  B1"};
    EXPECT_EQ(After, WindowItems(Tree->GetHandle())) << "inserted at their index, renamed in place";
    EXPECT_EQ(6, Nodes->Count());
    // The index counts siblings only: A is 0, Between 1 and B 2. Top is on another level and does
    // not shift it.
    EXPECT_EQ(2, B->GetIndex());
    EXPECT_EQ(B1, Nodes->FindData(&Tags[3]));
    // Root is the parent of B1's parent, so this checks an ancestor further up than the direct
    // one.
    EXPECT_TRUE(B1->HasAsParent(Root));
}

TEST_F(TreeViewTest, ARealClickSelectsAndTheKeyboardExpands)
{
    TWatchdog Dog(10000);
    // B has a place on screen only while Root is expanded.
    Root->Expand(false);
    Form->Show();
    PumpPending();
    const POINT P = CentreOf(B);
    EXPECT_EQ(B, Tree->GetNodeAt(P.x, P.y));
    EXPECT_EQ(htOnItem, Tree->HitTest(P.x, P.y));
    ClickAt(Tree->GetHandle(), P.x, P.y);
    EXPECT_EQ(B, Tree->GetSelected()) << "the item clicked";
    // An ASSERT, because the next line reads Changes[0].
    ASSERT_EQ(1u, Changes.size()) << "OnChange once";
    EXPECT_EQ(B, Changes[0]);

    EXPECT_FALSE(B->GetExpanded());
    PressKey(Tree->GetHandle(), VK_RIGHT);
    EXPECT_TRUE(B->GetExpanded()) << "Right expands the selected item, and the node knows";
    PressKey(Tree->GetHandle(), VK_LEFT);
    EXPECT_FALSE(B->GetExpanded()) << "Left collapses it";

    Tree->SetSelected(A);
    EXPECT_EQ(A, Tree->GetSelected());
    // One from the click and one from here; expanding and collapsing by key added none.
    EXPECT_EQ(2u, Changes.size()) << "setting Selected runs OnChange too";
    EXPECT_EQ(reinterpret_cast<LPARAM>(A->GetItemId()),
              SendMessageA(Tree->GetHandle(), TVM_GETNEXTITEM, TVGN_CARET, 0)) << "the window's selection";
}

TEST_F(TreeViewTest, DeletingTheSelectionNeverTellsOfAFreedNode)
{
    // Each row deletes a node while Selected is at another; OnChange must name a
    // node still in the tree, or none.
    struct Row {
        const char* What;
        int Select; // 0 Root, 1 A, 2 B, 3 B1
        int Delete;
        bool Window;
    };
    // The row without a window comes first, before the form has been shown at all.
    const Row Rows[] = {
        {"the selected node, before any window", 1, 1, false},
        {"the selected node, with a window", 1, 1, true},
        {"the parent of the selected node, with a window", 3, 2, true},
        {"the whole tree, with a window", 3, 0, true},
    };
    for (const Row& R : Rows) {
        SCOPED_TRACE(R.What);
        // Frees the nodes of SetUp or of the row before, so all four pointers are set anew below.
        Nodes->Clear();
        Changes.clear();
        Root = Nodes->AddChild(nullptr, "Root");
        A = Nodes->AddChild(Root, "A");
        B = Nodes->AddChild(Root, "B");
        B1 = Nodes->AddChild(B, "B1");
        TTreeNode* All[] = {Root, A, B, B1};
        if (R.Window) {
            Form->Show();
            PumpPending();
        }
        Tree->SetSelected(All[R.Select]);
        // Selecting ran OnChange as well; from here only what the deletion causes is counted.
        Changes.clear();
        TTreeNode* Gone = All[R.Delete];
        std::vector<TTreeNode*> Left;
        // Worked out before the deletion, as HasAsParent needs live nodes. Deleting B takes B1
        // along and leaves Root and A; deleting Root leaves nothing.
        for (TTreeNode* N : All)
            if (N != Gone && !N->HasAsParent(Gone))
                Left.push_back(N);
        Nodes->Delete(Gone);
        EXPECT_EQ(static_cast<int>(Left.size()), Nodes->Count());
        ASSERT_EQ(1u, Changes.size()) << "the selection was lost once";
        // Compares pointers only, and holds for null too, when no node is selected any more.
        EXPECT_EQ(Tree->GetSelected(), Changes[0]);
        if (TTreeNode* Now = Tree->GetSelected()) {
            // With the whole tree deleted Left is empty, so any node still selected would fail
            // here.
            EXPECT_NE(std::find(Left.begin(), Left.end(), Now), Left.end()) << "a node of the tree";
        }
        Form->Hide();
    }
}
