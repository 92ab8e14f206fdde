// TTreeView: the nodes are the control's own state; the window's items are made
// from them when the window is created and follow every change while it exists.
// Each window item carries its node in lParam.
#include "ComCtrls.h"

#include <algorithm>

namespace {

// Registers the tree view window class, which must be known before a window of it can be made;
// CreateParams calls this each time. The static flag limits the work to the first call.
void InitTreeViewClass()
{
    static bool Done = false;
    if (Done)
        return;
    INITCOMMONCONTROLSEX Init{sizeof(Init), ICC_TREEVIEW_CLASSES};
    InitCommonControlsEx(&Init);
    Done = true;
}

// Builds the exception and leaves the throwing to the caller, so GetItem and GetTop share one
// message.
EComponentError IndexError(int Index)
{
    return EComponentError("List index out of bounds (" + IntToStr(Index) + ")");
}

} // namespace

// ---- TTreeNode ----

TTreeNode::~TTreeNode()
{
    // The children's destructors do the same, so the whole branch goes. The node does not take
    // itself out of its parent's list; TTreeNodes::Delete does that beforehand.
    for (TTreeNode* Child : FChildren)
        delete Child;
}

// A node without a parent is a top node and sits in the owner's FTop. The result is the real list,
// not a copy, and Delete erases from it.
std::vector<TTreeNode*>& TTreeNode::Siblings() const
{
    return FParent ? FParent->FChildren : FOwner->FItems.FTop;
}

void TTreeNode::SetText(const AnsiString& Value)
{
    if (FText == Value)
        return;
    FText = Value;
    // Without a window item the field is enough, since InsertItem passes the text on when the item
    // is made.
    if (!FItemId)
        return;
    TVITEMA Item{};
    Item.mask = TVIF_TEXT;
    Item.hItem = FItemId;
    Item.pszText = const_cast<char*>(FText.c_str());
    SendMessageA(FOwner->FHandle, TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&Item));
}

TTreeNode* TTreeNode::GetItem(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw IndexError(Index);
    return FChildren[static_cast<size_t>(Index)];
}

// The position is searched for rather than stored, so insertions and deletions need no
// renumbering, but the cost grows with the number of siblings.
int TTreeNode::GetIndex() const
{
    const auto& List = Siblings();
    return static_cast<int>(std::find(List.begin(), List.end(), this) - List.begin());
}

// The walk begins at the parent, so a node does not count as its own ancestor. Delete therefore
// tests for equality separately.
bool TTreeNode::HasAsParent(const TTreeNode* Ancestor) const
{
    for (const TTreeNode* P = FParent; P; P = P->FParent)
        if (P == Ancestor)
            return true;
    return false;
}

// The field is set directly and does not wait for a notification: a node without an item must
// remember the state too, and the tree view does not report every TVM_EXPAND.
void TTreeNode::SetExpanded(bool Value)
{
    FExpanded = Value;
    if (FItemId)
        SendMessageA(FOwner->FHandle, TVM_EXPAND, Value ? TVE_EXPAND : TVE_COLLAPSE,
                     reinterpret_cast<LPARAM>(FItemId));
}

// A node without children also gets marked as expanded. That shows later, when InsertItem gives it
// a first child.
void TTreeNode::Expand(bool Recurse)
{
    SetExpanded(true);
    if (Recurse)
        for (TTreeNode* Child : FChildren)
            Child->Expand(true);
}

void TTreeNode::Collapse(bool Recurse)
{
    SetExpanded(false);
    if (Recurse)
        for (TTreeNode* Child : FChildren)
            Child->Collapse(true);
}

bool TTreeNode::GetSelected() const
{
    return FOwner->FSelected == this;
}

void TTreeNode::MakeVisible()
{
    // The ancestors are marked by hand so that the state also holds without a window; InsertItems
    // then opens them when one is made. With a window, TVM_ENSUREVISIBLE opens them on screen.
    for (TTreeNode* P = FParent; P; P = P->FParent)
        P->FExpanded = true;
    if (FItemId)
        SendMessageA(FOwner->FHandle, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(FItemId));
}

// Rect means something only when the result is true. Without an item it is left untouched, and
// after a failed call it may still hold the item handle written into it.
bool TTreeNode::DisplayRect(RECT& Rect, bool TextOnly) const
{
    if (!FItemId)
        return false;
    // TVM_GETITEMRECT takes the item in the rectangle it fills.
    *reinterpret_cast<HTREEITEM*>(&Rect) = FItemId;
    return SendMessageA(FOwner->FHandle, TVM_GETITEMRECT, TextOnly, reinterpret_cast<LPARAM>(&Rect)) != 0;
}

// ---- TTreeNodes ----

TTreeNodes::~TTreeNodes()
{
    for (TTreeNode* Node : FTop)
        delete Node;
}

TTreeNode* TTreeNodes::AddChild(TTreeNode* Parent, const AnsiString& Text, void* Data)
{
    // The current number of children, used as an index, is the place after the last one.
    return InsertChild(Parent, Parent ? Parent->Count() : TopCount(), Text, Data);
}

TTreeNode* TTreeNodes::InsertChild(TTreeNode* Parent, int Index, const AnsiString& Text, void* Data)
{
    auto& List = Parent ? Parent->FChildren : FTop;
    // An index out of range is moved to the nearest end: with 3 siblings, -1 becomes 0 and 9
    // becomes 3.
    Index = std::clamp(Index, 0, static_cast<int>(List.size()));
    auto* Node = new TTreeNode(FOwner, Parent);
    Node->FText = Text;
    Node->FData = Data;
    // The node joins the list before its item is made, because InsertItem looks at the parent's
    // Count() to recognise a first child.
    List.insert(List.begin() + Index, Node);
    ++FCount;
    // A parent without an item is passed over, as a null parent handle would put the new item at
    // the root. The item goes after the sibling before it, and at index 0, where there is none,
    // TVI_FIRST is used.
    if (FOwner->HandleAllocated() && (!Parent || Parent->FItemId))
        FOwner->InsertItem(Node, Index == 0 ? TVI_FIRST : List[static_cast<size_t>(Index) - 1]->FItemId);
    return Node;
}

namespace {

// The node itself counts as one, so a node with two leaves gives 3.
int CountWithChildren(const TTreeNode* Node)
{
    int N = 1;
    for (int I = 0; I < Node->Count(); ++I)
        N += CountWithChildren(Node->GetItem(I));
    return N;
}

} // namespace

void TTreeNodes::Delete(TTreeNode* Node)
{
    if (!Node || Node->FOwner != FOwner)
        return;
    // The selection is lost when the selected node is the deleted one or lies below it. This has
    // to be settled now, while the parent links can still be followed.
    TTreeNode* const Before = FOwner->FSelected;
    const bool LosesSelection = Before && (Before == Node || Before->HasAsParent(Node));
    if (Node->FItemId) {
        // The window may select another item while it deletes this one; that is
        // told once, below, when the nodes are in order again.
        FOwner->FQuiet = true;
        // The handle is saved because ForgetItems clears it. Forgetting comes before the window's
        // deletion, so that NodeOfItem finds no node for an item on its way out.
        HTREEITEM Id = Node->FItemId;
        FOwner->ForgetItems(Node);
        SendMessageA(FOwner->FHandle, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(Id));
        FOwner->FQuiet = false;
    }
    auto& List = Node->Siblings();
    // The node leaves its siblings and is counted with its branch before it is freed, since both
    // steps still read it.
    List.erase(std::find(List.begin(), List.end(), Node));
    FCount -= CountWithChildren(Node);
    delete Node;
    if (!LosesSelection)
        return;
    TTreeNode* After = nullptr;
    if (FOwner->HandleAllocated())
        After = FOwner->NodeOfItem(reinterpret_cast<HTREEITEM>(
            SendMessageA(FOwner->FHandle, TVM_GETNEXTITEM, TVGN_CARET, 0)));
    // The node under the window's new caret takes over, or null when there is no window. OnChange
    // runs after the branch is gone, so its handler sees the finished tree.
    FOwner->FSelected = After;
    FOwner->OnChange(FOwner, After);
}

void TTreeNodes::Clear()
{
    // Each Delete shortens FTop, so the loop ends, and taking the last node saves moving the
    // others.
    while (!FTop.empty())
        Delete(FTop.back());
}

TTreeNode* TTreeNodes::GetTop(int Index) const
{
    if (Index < 0 || Index >= TopCount())
        throw IndexError(Index);
    return FTop[static_cast<size_t>(Index)];
}

namespace {

// A node is tested before its children, and the first match in that order wins. Null is compared
// like any other value and finds the first node without data.
TTreeNode* FindDataIn(TTreeNode* Node, const void* Data)
{
    if (Node->GetData() == Data)
        return Node;
    for (int I = 0; I < Node->Count(); ++I)
        if (TTreeNode* Found = FindDataIn(Node->GetItem(I), Data))
            return Found;
    return nullptr;
}

} // namespace

TTreeNode* TTreeNodes::FindData(const void* Data) const
{
    for (TTreeNode* Node : FTop)
        if (TTreeNode* Found = FindDataIn(Node, Data))
            return Found;
    return nullptr;
}

void TTreeNodes::BeginUpdate()
{
    // Calls may be nested: just the step from 0 to 1 turns drawing off, and EndUpdate turns it on
    // again at the step from 1 to 0.
    if (FUpdateCount++ == 0 && FOwner->HandleAllocated())
        SendMessageA(FOwner->FHandle, WM_SETREDRAW, FALSE, 0);
}

void TTreeNodes::EndUpdate()
{
    // A call without a matching BeginUpdate is ignored, so the count cannot go below 0.
    if (FUpdateCount == 0 || --FUpdateCount > 0)
        return;
    if (FOwner->HandleAllocated()) {
        SendMessageA(FOwner->FHandle, WM_SETREDRAW, TRUE, 0);
        // Changes made while drawing was off have not been painted, so the whole window is marked
        // for painting.
        InvalidateRect(FOwner->FHandle, nullptr, TRUE);
    }
}

// ---- TTreeView ----

IMPLEMENT_CLASS(TTreeView, TWinControl)
PUBLISHED_PROPERTY(TTreeView, "Font", tkClass, &TTreeView::GetFont, nullptr);
PUBLISHED_PROPERTY(TTreeView, "HideSelection", tkBoolean, &TTreeView::GetHideSelection, &TTreeView::SetHideSelection);
PUBLISHED_PROPERTY(TTreeView, "ParentFont", tkBoolean, &TTreeView::GetParentFont, &TTreeView::SetParentFont);
PUBLISHED_PROPERTY(TTreeView, "TabOrder", tkInteger, &TTreeView::GetTabOrder, &TTreeView::SetTabOrder);
PUBLISHED_PROPERTY(TTreeView, "TabStop", tkBoolean, &TTreeView::GetTabStop, &TTreeView::SetTabStop);
PUBLISHED_EVENT(TTreeView, "OnChange", &TTreeView::OnChange);
PUBLISHED_EVENT(TTreeView, "OnDblClick", &TTreeView::OnDblClick);
PUBLISHED_EVENT(TTreeView, "OnEnter", &TTreeView::OnEnter);
PUBLISHED_EVENT(TTreeView, "OnExit", &TTreeView::OnExit);
PUBLISHED_EVENT(TTreeView, "OnKeyDown", &TTreeView::OnKeyDown);

TTreeView::TTreeView(TComponent* AOwner) : TWinControl(AOwner), FItems(this)
{
    FWidth = 121;
    FHeight = 97;
    FTabStop = true;
    FColor = clWindow;
}

// The window has to go here and not in the base destructor, which runs after FItems and its nodes
// have been destroyed.
TTreeView::~TTreeView()
{
    Destroying();
    // The nodes go with FItems; the window goes with TWinControl, detached first,
    // so none of its last notifications reaches a node.
    DestroyHandle();
}

// Nodes of another tree view are refused, and null clears the selection. The node's ancestors are
// opened before it is selected.
void TTreeView::SetSelected(TTreeNode* Node)
{
    if (Node && Node->FOwner != this)
        return;
    if (Node == FSelected)
        return;
    if (Node)
        Node->MakeVisible();
    if (HandleAllocated()) {
        // TVN_SELCHANGED follows, and sets FSelected and runs OnChange.
        SendMessageA(FHandle, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(Node ? Node->FItemId : nullptr));
        // The notification arrives during the call, so FSelected is normally right by now. If it
        // is not, or if there is no window, Changed below sets it and runs OnChange.
        if (FSelected == Node)
            return;
    }
    Changed(Node);
}

TTreeNode* TTreeView::GetNodeAt(int X, int Y) const
{
    if (!HandleAllocated())
        return nullptr;
    TVHITTESTINFO Info{};
    Info.pt = {X, Y};
    auto Item = reinterpret_cast<HTREEITEM>(SendMessageA(FHandle, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&Info)));
    return (Info.flags & TVHT_ONITEM) ? NodeOfItem(Item) : nullptr;
}

THitTestItem TTreeView::HitTest(int X, int Y) const
{
    if (!HandleAllocated())
        return htNowhere;
    TVHITTESTINFO Info{};
    Info.pt = {X, Y};
    SendMessageA(FHandle, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&Info));
    if (Info.flags & TVHT_ABOVE)
        return htAbove;
    if (Info.flags & TVHT_BELOW)
        return htBelow;
    // TVHT_ONITEM combines several bits for the icon, the label and the state image, so any of
    // them counts as being on the item.
    if (Info.flags & TVHT_ONITEM)
        return htOnItem;
    if (Info.flags & TVHT_ONITEMBUTTON)
        return htOnButton;
    if (Info.flags & TVHT_ONITEMINDENT)
        return htOnIndent;
    if (Info.flags & TVHT_ONITEMRIGHT)
        return htOnRight;
    return htNowhere;
}

void TTreeView::SetHideSelection(bool Value)
{
    if (FHideSelection == Value)
        return;
    FHideSelection = Value;
    // The style says the opposite of the property, hence the negation. It can be changed on a
    // living window, so none is made anew.
    SetWindowStyleBit(TVS_SHOWSELALWAYS, !Value);
}

void TTreeView::FullExpand()
{
    for (TTreeNode* Node : FItems.FTop)
        Node->Expand(true);
}

void TTreeView::CreateParams(TCreateParams& Params)
{
    InitTreeViewClass();
    TWinControl::CreateParams(Params);
    Params.WinClassName = WC_TREEVIEWA;
    Params.Style |= TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT;
    if (!FHideSelection)
        Params.Style |= TVS_SHOWSELALWAYS;
    Params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TTreeView::CreateWnd()
{
    TWinControl::CreateWnd();
    // Building the items and restoring the selection may send selection notices. They describe
    // what the nodes already hold, so OnChange must not hear of them.
    FQuiet = true;
    for (TTreeNode* Node : FItems.FTop)
        InsertItems(Node);
    // The selection waits until the items are in, as before that the selected node has no handle
    // to send.
    if (FSelected)
        SendMessageA(FHandle, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(FSelected->FItemId));
    FQuiet = false;
}

void TTreeView::DestroyWnd()
{
    // The nodes keep their state; the window's items go with the window.
    for (TTreeNode* Node : FItems.FTop)
        ForgetItems(Node);
    // The handles are cleared before the window goes, so notifications sent while it is torn down
    // find no node to change.
    TWinControl::DestroyWnd();
}

// The parent's item must already exist, because its handle goes into hParent. The node's address
// in lParam is what NodeOfItem later reads back.
void TTreeView::InsertItem(TTreeNode* Node, HTREEITEM After)
{
    TVINSERTSTRUCTA Insert{};
    Insert.hParent = Node->FParent ? Node->FParent->FItemId : TVI_ROOT;
    Insert.hInsertAfter = After;
    Insert.item.mask = TVIF_TEXT | TVIF_PARAM;
    Insert.item.pszText = const_cast<char*>(Node->FText.c_str());
    Insert.item.lParam = reinterpret_cast<LPARAM>(Node);
    Node->FItemId = reinterpret_cast<HTREEITEM>(SendMessageA(FHandle, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&Insert)));
    // A parent's state shows once it has a child to show.
    if (Node->FParent && Node->FParent->FExpanded && Node->FParent->Count() == 1)
        SendMessageA(FHandle, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(Node->FParent->FItemId));
}

void TTreeView::InsertItems(TTreeNode* Node)
{
    InsertItem(Node, TVI_LAST);
    for (TTreeNode* Child : Node->FChildren)
        InsertItems(Child);
    // The tree view cannot expand an item without children, so this waits until they are in.
    if (Node->FExpanded && !Node->FChildren.empty())
        SendMessageA(FHandle, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(Node->FItemId));
}

void TTreeView::ForgetItems(TTreeNode* Node)
{
    Node->FItemId = nullptr;
    for (TTreeNode* Child : Node->FChildren)
        ForgetItems(Child);
}

// Returns null for a null item, a missing window or a failed query, so callers can pass on
// whatever handle a notification holds.
TTreeNode* TTreeView::NodeOfItem(HTREEITEM Item) const
{
    if (!Item || !HandleAllocated())
        return nullptr;
    TVITEMA Data{};
    Data.mask = TVIF_PARAM;
    Data.hItem = Item;
    if (!SendMessageA(FHandle, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&Data)))
        return nullptr;
    auto* Node = reinterpret_cast<TTreeNode*>(Data.lParam);
    // Only an item whose node still knows it: a node being deleted has let go.
    return Node && Node->FItemId == Item ? Node : nullptr;
}

// Notifications and SetSelected both come through here. The comparison makes sure one change runs
// OnChange once, even when both report it, and FSelected is set before the handler looks at it.
void TTreeView::Changed(TTreeNode* Node)
{
    if (Node == FSelected)
        return;
    FSelected = Node;
    OnChange(this, Node);
}

void TTreeView::WndProc(TMessage& Message)
{
    if (Message.Msg == CN_NOTIFY) {
        auto* Header = reinterpret_cast<NMHDR*>(Message.LParam);
        auto* Tree = reinterpret_cast<NMTREEVIEWA*>(Message.LParam);
        Message.Result = 0;
        switch (Header->code) {
        // Both the ANSI and the Unicode codes are taken, because the tree view may send either.
        // The item handle and the action lie at the same place in both structures.
        case TVN_SELCHANGEDA:
        case TVN_SELCHANGEDW:
            if (!FQuiet)
                Changed(NodeOfItem(Tree->itemNew.hItem));
            break;
        case TVN_ITEMEXPANDEDA:
        case TVN_ITEMEXPANDEDW:
            // Picks up what the user opens or closes, so that FExpanded is right when the window
            // is made anew.
            if (TTreeNode* Node = NodeOfItem(Tree->itemNew.hItem))
                Node->FExpanded = (Tree->action & TVE_EXPAND) != 0;
            break;
        default:
            break;
        }
        return;
    }
    TWinControl::WndProc(Message);
}
