// The inspector's tree: kept in step with the component tree as components come
// and go, and the selection made through it.
#include "QuorvelInspector.h"

#include "InspectorParts.h"
#include "Quorvel_nav.h"

#include <algorithm>
#include <unordered_set>

void TQuorvelInspector::Watch(TComponent* C)
{
    if (C && C != this)
        C->FreeNotification(this);
}

TTreeNode* TQuorvelInspector::NodeOf(TComponent* C)
{
    return C ? Tree->GetItems()->FindData(C) : nullptr;
}

void TQuorvelInspector::SyncTree()
{
    if (FSyncing || IsDestroying() || !Tree || Tree->GetItems()->TopCount() == 0)
        return;
    TComponent* Root = GetPathRoot();
    TTreeNode* Top = Tree->GetItems()->GetTop(0);
    if (!Root || Top->GetData() != Root)
        return;
    FSyncing = true;
    SyncChildren(Top, Root);
    FSyncing = false;
}

void TQuorvelInspector::SyncChildren(TTreeNode* Node, TComponent* Owner)
{
    if (Dying(Owner))
        return;
    TTreeNodes* Nodes = Tree->GetItems();
    const int N = Owner->ComponentCount();
    std::unordered_set<void*> Present;
    for (int I = 0; I < N; ++I)
        Present.insert(Owner->GetComponent(I));
    // Nodes of components that moved elsewhere go (the freed ones went already).
    for (int I = Node->Count() - 1; I >= 0; --I)
        if (!Present.count(Node->GetItem(I)->GetData()))
            Nodes->Delete(Node->GetItem(I));
    const std::vector<AnsiString> Labels = LabelsOfChildren(Owner);
    for (int I = 0; I < N; ++I) {
        TComponent* C = Owner->GetComponent(I);
        TTreeNode* Child = I < Node->Count() ? Node->GetItem(I) : nullptr;
        if (!Child || Child->GetData() != C) {
            // Out of order or new: a node of its own at its place.
            for (int J = I + 1; J < Node->Count(); ++J)
                if (Node->GetItem(J)->GetData() == C) {
                    Nodes->Delete(Node->GetItem(J));
                    break;
                }
            Child = Nodes->InsertChild(Node, I, Labels[static_cast<size_t>(I)], C);
            Watch(C);
        }
        Child->SetText(Labels[static_cast<size_t>(I)]);
        SyncChildren(Child, C);
    }
}

void TQuorvelInspector::Notification(TComponent* AComponent, TOperation Operation)
{
    TForm::Notification(AComponent, Operation);
    if (Operation != opRemove || IsDestroying() || !Tree)
        return;
    // AComponent is on its way out: only its address is compared from here on.
    if (FSelected == AComponent)
        FSelected = nullptr;
    for (TComponent*& Hit : FSearchHits)
        if (Hit == AComponent)
            Hit = nullptr;
    TTreeNode* Node = NodeOf(AComponent);
    if (!Node)
        return;
    TTreeNode* Shown = Tree->GetSelected();
    const bool WasSelected = Shown && (Shown == Node || Shown->HasAsParent(Node));
    // The tree moves its selection elsewhere; the inspector shows nothing instead
    // of a component nobody picked.
    const bool WasSyncing = FSyncing;
    FSyncing = true;
    Tree->GetItems()->Delete(Node);
    if (WasSelected) {
        Tree->SetSelected(nullptr);
        FSelected = nullptr;
    }
    FSyncing = WasSyncing;
    if (WasSelected && HandleAllocated()) {
        SetStatus("The selected component was freed.");
        PostMessageA(FHandle, CM_SHOWSELECTED, 0, 0);
    }
}

void TQuorvelInspector::TreeChange(TObject*, TTreeNode* Node)
{
    auto* C = Node ? static_cast<TComponent*>(Node->GetData()) : nullptr;
    if (C == FSelected)
        return;
    FSelected = C;
    if (FSyncing || (C && Dying(C)))
        return;
    ShowSelected();
    Flash();
    OnSelect(this);
}
