/*
 * Finds, lists, selects and expands tree nodes by their path of texts. SplitNodePath cuts the path
 * up and Walk follows the texts down from the top, with a null parent standing for the level above
 * the top nodes. TreeNodeAt wants only the node found, while MissingNodeReason also uses the point
 * where Walk stopped. The functions that take a control's path resolve it on each call and hold no
 * node afterwards, so a tree rebuilt in between does no harm to them.
 */
#include "TreeControls.h"

#include "ListControls.h"

#include "Quorvel_nav.h"
#include "ScriptLine.h"

#include "ComCtrls.h"

namespace {

const char kNodeSeparator[] = "->";

TTreeView* TreeOf(TComponent* C)
{
    return dynamic_cast<TTreeView*>(C);
}

std::vector<AnsiString> SplitNodePath(const AnsiString& NodePath)
{
    std::vector<AnsiString> Texts;
    // Without this, the empty path would become one empty text and be looked up as a node; callers
    // rely on getting no texts.
    if (NodePath.empty())
        return Texts;
    size_t From = 0;
    for (;;) {
        const size_t At = NodePath.find(kNodeSeparator, From);
        Texts.push_back(NodePath.substr(From, At == AnsiString::npos ? AnsiString::npos : At - From));
        if (At == AnsiString::npos)
            return Texts;
        // sizeof counts the closing zero, hence the - 1. In "Project1->Unit1.cpp" the separator is
        // at 8 and the next text starts at 10.
        From = At + sizeof kNodeSeparator - 1;
    }
}

int ChildCount(TTreeView* Tree, TTreeNode* Parent)
{
    return Parent ? Parent->Count() : Tree->GetItems()->TopCount();
}

TTreeNode* Child(TTreeView* Tree, TTreeNode* Parent, int Index)
{
    return Parent ? Parent->GetItem(Index) : Tree->GetItems()->GetTop(Index);
}

std::vector<AnsiString> ChildTexts(TTreeView* Tree, TTreeNode* Parent)
{
    std::vector<AnsiString> Texts;
    for (int I = 0; I < ChildCount(Tree, Parent); ++I)
        Texts.push_back(Child(Tree, Parent, I)->GetText());
    return Texts;
}

// Walks the texts from the top; Stopped is the index of the first text that
// names no child (Texts.size() when all do), Parent the node reached before it.
TTreeNode* Walk(TTreeView* Tree, const std::vector<AnsiString>& Texts, size_t& Stopped, TTreeNode*& Parent)
{
    Parent = nullptr;
    for (Stopped = 0; Stopped < Texts.size(); ++Stopped) {
        TTreeNode* Found = nullptr;
        // The search ends at the first match, which is what makes a repeated text name the first
        // of its siblings.
        for (int I = 0; I < ChildCount(Tree, Parent) && !Found; ++I)
            if (Child(Tree, Parent, I)->GetText() == Texts[Stopped])
                Found = Child(Tree, Parent, I);
        // Stopped and Parent keep their values for the caller: for "A->X->B" with no X under A,
        // Stopped is 1 and Parent is A.
        if (!Found)
            return nullptr;
        Parent = Found;
    }
    // An empty Texts also ends here with null, though no text failed, so callers deal with the
    // empty path before they call.
    return Parent;
}

// Lists each node before its children, depth first. A row holds the node's own text, not its path;
// the indent alone shows the level.
void Outline(TTreeView* Tree, TTreeNode* Parent, const AnsiString& Indent, std::vector<AnsiString>& Out)
{
    for (int I = 0; I < ChildCount(Tree, Parent); ++I) {
        TTreeNode* Node = Child(Tree, Parent, I);
        Out.push_back(Indent + Node->GetText() + (Node->GetSelected() ? "  (selected)" : ""));
        Outline(Tree, Node, Indent + "  ", Out);
    }
}

AnsiString Joined(const std::vector<AnsiString>& Texts)
{
    AnsiString Text;
    for (size_t I = 0; I < Texts.size(); ++I)
        Text += (I ? "\n" : "") + Texts[I];
    return Text;
}

} // namespace

bool IsTree(TComponent* C)
{
    return TreeOf(C) != nullptr;
}

// Null for a null C, for a component that is no tree and for an empty path, so callers can pass on
// a lookup's result as it is.
TTreeNode* TreeNodeAt(TComponent* C, const AnsiString& NodePath)
{
    TTreeView* Tree = TreeOf(C);
    const std::vector<AnsiString> Texts = SplitNodePath(NodePath);
    if (!Tree || Texts.empty())
        return nullptr;
    size_t Stopped = 0;
    TTreeNode* Parent = nullptr;
    return Walk(Tree, Texts, Stopped, Parent);
}

AnsiString TreeNodePath(const TTreeNode* Node)
{
    AnsiString Path;
    // Climbs from the node to the top and puts each text in front. A null Node gives the empty
    // path, which is why SelectedNodePath need not test for a selection.
    for (; Node; Node = Node->GetParent())
        Path = Node->GetText() + (Path.empty() ? AnsiString() : kNodeSeparator + Path);
    return Path;
}

AnsiString SelectedNodePath(TComponent* C)
{
    TTreeView* Tree = TreeOf(C);
    return Tree ? TreeNodePath(Tree->GetSelected()) : AnsiString();
}

bool TreeChildrenOf(TComponent* C, const AnsiString& NodePath, std::vector<AnsiString>& Texts)
{
    TTreeView* Tree = TreeOf(C);
    if (!Tree)
        return false;
    TTreeNode* Node = nullptr;
    // A null Node means the top level to ChildTexts, so a path that was given but not found has to
    // be turned away here; otherwise it would list the top nodes.
    if (!NodePath.empty() && !(Node = TreeNodeAt(C, NodePath)))
        return false;
    Texts = ChildTexts(Tree, Node);
    return true;
}

std::vector<AnsiString> TreeOutline(TComponent* C)
{
    std::vector<AnsiString> Out;
    if (TTreeView* Tree = TreeOf(C))
        Outline(Tree, nullptr, AnsiString(), Out);
    return Out;
}

AnsiString MissingNodeReason(TComponent* C, const AnsiString& NodePath)
{
    TTreeView* Tree = TreeOf(C);
    if (!Tree)
        return AnsiString();
    const std::vector<AnsiString> Texts = SplitNodePath(NodePath);
    if (Texts.empty())
        return "an empty node path names no node";
    size_t Stopped = 0;
    TTreeNode* Parent = nullptr;
    // The path does name a node, so there is no reason to give.
    if (Walk(Tree, Texts, Stopped, Parent))
        return AnsiString();
    const std::vector<AnsiString> There = ChildTexts(Tree, Parent);
    const AnsiString Where = Parent ? "under " + CppStringLiteral(TreeNodePath(Parent)) : AnsiString("at the top");
    AnsiString Reason = "no node " + CppStringLiteral(Texts[Stopped]) + " " + Where;
    // Tested first because there is no nearest text to offer among no children; the words continue
    // the sentence that Where ended.
    if (There.empty())
        return Reason + ", which has no nodes";
    return Reason + "; nearest: " + QuotedItems(NearestItems(There, Texts[Stopped]));
}

bool SetTreeNode(const AnsiString& Path, const AnsiString& NodePath)
{
    TTreeView* Tree = ControlAt<TTreeView>(Path);
    TTreeNode* Node = TreeNodeAt(Tree, NodePath);
    // Node is tested first: it can be found only in a real tree, so WhyNotChoosable is never
    // handed a null one. A text from it means refusal, and the tree is left as it was.
    if (!Node || !WhyNotChoosable(Tree).empty())
        return false;
    // Done before the selection, since OnChange may alter the tree; Node is not used once
    // SetSelected has returned.
    Node->MakeVisible();
    // The window selects it and notifies its owner (TVN_SELCHANGED), which runs
    // the tree's OnChange as a person's click does.
    Tree->SetSelected(Node);
    return true;
}

bool SetTreeExpanded(const AnsiString& Path, const AnsiString& NodePath, bool Expanded)
{
    TTreeView* Tree = ControlAt<TTreeView>(Path);
    TTreeNode* Node = TreeNodeAt(Tree, NodePath);
    if (!Node || !WhyNotChoosable(Tree).empty())
        return false;
    Node->SetExpanded(Expanded);
    return true;
}

bool TreeHasNode(const AnsiString& Path, const AnsiString& NodePath)
{
    return TreeNodeAt(ComponentFromPath(Path), NodePath) != nullptr;
}

bool TreeNodeSelected(const AnsiString& Path, const AnsiString& NodePath)
{
    TTreeNode* Node = TreeNodeAt(ComponentFromPath(Path), NodePath);
    // False covers both a missing node and one that is not selected; TreeHasNode tells them apart.
    return Node && Node->GetSelected();
}

bool TreeNodeExpanded(const AnsiString& Path, const AnsiString& NodePath)
{
    TTreeNode* Node = TreeNodeAt(ComponentFromPath(Path), NodePath);
    return Node && Node->GetExpanded();
}

AnsiString GetTreeChildren(const AnsiString& Path, const AnsiString& NodePath)
{
    std::vector<AnsiString> Texts;
    // An empty result can mean a missing tree or node as well as a node without children;
    // TreeChildrenOf keeps these apart.
    return TreeChildrenOf(ComponentFromPath(Path), NodePath, Texts) ? Joined(Texts) : AnsiString();
}

AnsiString GetTreeNode(const AnsiString& Path)
{
    return SelectedNodePath(ComponentFromPath(Path));
}

bool SetTreeExpanded(const AnsiString& Path, const AnsiString& NodePath)
{
    return SetTreeExpanded(Path, NodePath, true);
}

bool SetTreeCollapsed(const AnsiString& Path, const AnsiString& NodePath)
{
    return SetTreeExpanded(Path, NodePath, false);
}
