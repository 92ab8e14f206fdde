#include "QuorvelInspector.h"

#include "Clipbrd.h"
#include "F_script.h"
#include "Pointing.h"
#include "Quorvel_nav.h"
#include "Quorvel_nav_explain.h"
#include "RecordToggle.h"
#include "ScriptCheck.h"
#include "ScriptTarget.h"

#include <algorithm>
#include <unordered_set>

IMPLEMENT_CLASS(TQuorvelInspector, TForm)
PUBLISHED_FIELD(TQuorvelInspector, Finder);
PUBLISHED_FIELD(TQuorvelInspector, FinderLabel);
PUBLISHED_FIELD(TQuorvelInspector, bPickMenu);
PUBLISHED_FIELD(TQuorvelInspector, bHighlight);
PUBLISHED_FIELD(TQuorvelInspector, Tree);
PUBLISHED_FIELD(TQuorvelInspector, Pages);
PUBLISHED_FIELD(TQuorvelInspector, ComponentPage);
PUBLISHED_FIELD(TQuorvelInspector, PathLabel);
PUBLISHED_FIELD(TQuorvelInspector, PathEdit);
PUBLISHED_FIELD(TQuorvelInspector, bCopy);
PUBLISHED_FIELD(TQuorvelInspector, bToPath);
PUBLISHED_FIELD(TQuorvelInspector, bToValue);
PUBLISHED_FIELD(TQuorvelInspector, bAddCheck);
PUBLISHED_FIELD(TQuorvelInspector, ClassLabel);
PUBLISHED_FIELD(TQuorvelInspector, NoteLabel);
PUBLISHED_FIELD(TQuorvelInspector, Properties);
PUBLISHED_FIELD(TQuorvelInspector, SearchPage);
PUBLISHED_FIELD(TQuorvelInspector, SearchEdit);
PUBLISHED_FIELD(TQuorvelInspector, bSearch);
PUBLISHED_FIELD(TQuorvelInspector, SearchResults);
PUBLISHED_FIELD(TQuorvelInspector, ExplainPage);
PUBLISHED_FIELD(TQuorvelInspector, ExplainEdit);
PUBLISHED_FIELD(TQuorvelInspector, bExplain);
PUBLISHED_FIELD(TQuorvelInspector, ExplainMemo);
PUBLISHED_FIELD(TQuorvelInspector, StatusLabel);
PUBLISHED_METHOD(TQuorvelInspector, FinderStartDrag);
PUBLISHED_METHOD(TQuorvelInspector, FinderDragOver);
PUBLISHED_METHOD(TQuorvelInspector, FinderDrop);
PUBLISHED_METHOD(TQuorvelInspector, bPickMenuClick);
PUBLISHED_METHOD(TQuorvelInspector, bHighlightClick);
PUBLISHED_METHOD(TQuorvelInspector, TreeChange);
PUBLISHED_METHOD(TQuorvelInspector, bCopyClick);
PUBLISHED_METHOD(TQuorvelInspector, bAddCheckClick);
PUBLISHED_METHOD(TQuorvelInspector, bToPathClick);
PUBLISHED_METHOD(TQuorvelInspector, bToValueClick);
PUBLISHED_METHOD(TQuorvelInspector, bSearchClick);
PUBLISHED_METHOD(TQuorvelInspector, SearchEditKeyDown);
PUBLISHED_METHOD(TQuorvelInspector, SearchResultsClick);
PUBLISHED_METHOD(TQuorvelInspector, bExplainClick);
PUBLISHED_METHOD(TQuorvelInspector, ExplainEditKeyDown);
PUBLISHED_METHOD(TQuorvelInspector, FormClose);

TQuorvelInspector* TQuorvelInspector::FInstance = nullptr;

namespace {

constexpr int kHotKeyId = 0x5156; // "QV"
constexpr UINT_PTR kSyncTimer = 1;
constexpr UINT kSyncIntervalMs = 500;
// Shows the selection once the notification that moved it has returned.
constexpr UINT CM_SHOWSELECTED = WM_APP + 0x517;
// Makes the window usable again once a modal form has disabled it.
constexpr UINT CM_REENABLE = WM_APP + 0x518;

bool ModalFormRunning()
{
    TComponent* Root = GetPathRoot();
    for (int I = 0; Root && I < Root->ComponentCount(); ++I)
        if (auto* Form = dynamic_cast<TCustomForm*>(Root->GetComponent(I)))
            if (Form->IsModal() && Form->Showing())
                return true;
    return false;
}

// C, or a component that owns it, is being destroyed: only its address may be used.
bool Dying(const TComponent* C)
{
    for (const TComponent* P = C; P; P = P->GetOwner())
        if (P->IsDestroying())
            return true;
    return false;
}

AnsiString Lower(AnsiString S)
{
    CharLowerBuffA(&S[0], static_cast<DWORD>(S.size()));
    return S;
}

AnsiString ClassChain(TComponent* C)
{
    AnsiString Text;
    for (TClass K = C->ClassType(); K; K = K->Parent)
        Text += (Text.empty() ? "" : " : ") + AnsiString(K->Name);
    return Text;
}

AnsiString LabelIn(TComponent* C)
{
    return C == GetPathRoot() ? AnsiString("Application") : LabelOfChild(C->GetOwner(), C);
}

void FindAll(TComponent* C, const AnsiString& Wanted, std::vector<TComponent*>& Hits)
{
    for (int I = 0; I < C->ComponentCount(); ++I) {
        TComponent* Child = C->GetComponent(I);
        if (Lower(Child->GetName()).find(Wanted) != AnsiString::npos ||
            Lower(Child->ClassName()).find(Wanted) != AnsiString::npos)
            Hits.push_back(Child);
        FindAll(Child, Wanted, Hits);
    }
}

// The script windows of the IDE, the frontmost first.
std::vector<TCustomForm*> ScriptWindows()
{
    std::vector<TCustomForm*> Found;
    TComponent* Root = GetPathRoot();
    if (!Root)
        return Found;
    for (HWND W = GetTopWindow(nullptr); W; W = GetWindow(W, GW_HWNDNEXT)) {
        auto* Form = dynamic_cast<TCustomForm*>(TControl::FindControl(W));
        if (Form && Form->GetOwner() == Root && Form->ClassName() == "TScriptForm" && IsWindowVisible(W))
            Found.push_back(Form);
    }
    return Found;
}

} // namespace

TQuorvelInspector::TQuorvelInspector(TComponent* AOwner) : TForm(AOwner)
{
    LoadLayout();
    // Wholly on screen, whatever the screen's size: moved up and left as far as needed.
    RECT Work{};
    if (SystemParametersInfoA(SPI_GETWORKAREA, 0, &Work, 0))
        SetBounds(std::max<int>(Work.left, std::min<int>(GetLeft(), Work.right - GetWidth())),
                  std::max<int>(Work.top, std::min<int>(GetTop(), Work.bottom - GetHeight())), GetWidth(), GetHeight());
    Tree->GetItems()->AddChild(nullptr, "Application", GetPathRoot());
    Watch(GetPathRoot());
    SyncTree();
    Tree->GetItems()->GetTop(0)->Expand(false);
    new TRecordToggle(this);
}

TQuorvelInspector::~TQuorvelInspector()
{
    Destroying();
    EndMenuPick();
    if (FInstance == this)
        FInstance = nullptr;
}

TQuorvelInspector* TQuorvelInspector::Instance()
{
    if (!FInstance)
        FInstance = new TQuorvelInspector(Application);
    FInstance->Show();
    FInstance->BringToFront();
    return FInstance;
}

int TQuorvelInspector::ToolRowFree() const
{
    return bHighlight->GetLeft() + bHighlight->GetWidth() + 8;
}

void TQuorvelInspector::CreateWnd()
{
    TForm::CreateWnd();
    FHotKey = RegisterHotKey(FHandle, kHotKeyId, HotKeyModifiers, HotKeyKey) != 0;
    SetTimer(FHandle, kSyncTimer, kSyncIntervalMs, nullptr);
    SetStatus(FHotKey ? "Drag the finder onto a control, or press Ctrl+Shift+I with the mouse over one."
                      : "Drag the finder onto a control (Ctrl+Shift+I is taken by another program).");
}

void TQuorvelInspector::DestroyWnd()
{
    if (FHotKey)
        UnregisterHotKey(FHandle, kHotKeyId);
    FHotKey = false;
    KillTimer(FHandle, kSyncTimer);
    TForm::DestroyWnd();
}

void TQuorvelInspector::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_HOTKEY:
        // Posted, so it arrives through whichever loop runs, a modal dialog's too,
        // while this window is disabled.
        if (Message.WParam == kHotKeyId) {
            POINT P;
            GetCursorPos(&P);
            SelectAt(P);
        }
        Message.Result = 0;
        return;
    case WM_TIMER:
        if (Message.WParam == kSyncTimer) {
            SyncTree();
            Message.Result = 0;
            return;
        }
        break;
    case CM_SHOWSELECTED:
        ShowSelected();
        Message.Result = 0;
        return;
    case WM_ENABLE:
        // A dialog running modally disables every window of the IDE. The inspector
        // is there to look at that dialog, so it takes itself back (the dialog's end
        // enables the windows it disabled, this one included).
        if (!Message.WParam)
            PostMessageA(FHandle, CM_REENABLE, 0, 0);
        break;
    case CM_REENABLE:
        if (!IsWindowEnabled(FHandle) && ModalFormRunning())
            EnableWindow(FHandle, TRUE);
        Message.Result = 0;
        return;
    default:
        break;
    }
    TForm::WndProc(Message);
}

// ---- the tree ----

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

// ---- selecting ----

void TQuorvelInspector::Select(TComponent* C, bool FlashIt)
{
    if (!C || Dying(C))
        return;
    TTreeNode* Node = NodeOf(C);
    if (!Node) {
        SyncTree();
        Node = NodeOf(C);
    }
    FSelected = C;
    if (Node && Tree->GetSelected() != Node) {
        const bool WasSyncing = FSyncing;
        FSyncing = true; // TreeChange only takes note
        Tree->SetSelected(Node);
        FSyncing = WasSyncing;
    }
    FSelected = C;
    ShowSelected();
    if (FlashIt)
        Flash();
    OnSelect(this);
}

void TQuorvelInspector::SelectAt(POINT Screen)
{
    if (TComponent* C = ComponentAtPoint(Screen)) {
        Select(C);
        SetStatus("Selected " + LabelIn(C) + ".");
    } else {
        SetStatus("Nothing of the IDE is at " + IntToStr(Screen.x) + "," + IntToStr(Screen.y) + ".");
    }
}

void TQuorvelInspector::ShowSelected()
{
    Properties->GetItems()->Clear();
    TComponent* C = FSelected;
    if (!C || Dying(C)) {
        PathEdit->SetText("");
        ClassLabel->SetCaption("");
        NoteLabel->SetCaption(C ? "It is being freed." : "Nothing selected.");
        return;
    }
    const AnsiString Path = PathOfComponent(C);
    PathEdit->SetText(Path);
    ClassLabel->SetCaption("Class: " + ClassChain(C));
    RECT R;
    TControl* Marked = nullptr;
    if (Path.empty())
        NoteLabel->SetCaption("Not in the tree under Application: it has no path.");
    else if (!ScreenRectOf(C, R, Marked))
        NoteLabel->SetCaption("Not on screen now.");
    else if (Marked == C)
        NoteLabel->SetCaption("Framed on screen: its own window.");
    else
        NoteLabel->SetCaption("No window of its own: the frame marks " + LabelIn(Marked) + ".");
    if (ExplainEdit->GetText().empty())
        ExplainEdit->SetText(Path);

    TStringsUpdate Update(Properties->GetItems());
    const int Count = GetPropCount(C->ClassInfo());
    std::vector<PPropInfo> Props(static_cast<size_t>(Count));
    const int Got = GetPropInfos(C->ClassInfo(), Props.data(), Count);
    for (int I = 0; I < Got; ++I) {
        AnsiString Value;
        try {
            Value = GetStrProp(C, Props[static_cast<size_t>(I)]);
        } catch (const Exception& E) {
            Value = "(cannot be read: " + E.Message() + ")";
        }
        Properties->GetItems()->Add(Props[static_cast<size_t>(I)]->Name + " = " + Value);
    }
}

void TQuorvelInspector::Flash()
{
    RECT R;
    TControl* Marked = nullptr;
    if (FSelected && !Dying(FSelected) && ScreenRectOf(FSelected, R, Marked))
        FFrame.Flash(R);
}

void TQuorvelInspector::SetStatus(const AnsiString& Text)
{
    if (StatusLabel)
        StatusLabel->SetCaption(Text);
}

// ---- pointing ----

void TQuorvelInspector::FinderStartDrag(TObject*)
{
    SetStatus("Release the mouse over the control to inspect.");
}

void TQuorvelInspector::FinderDragOver(TObject*, POINT Screen)
{
    // The frame follows the pointer, so a person sees what a release would pick.
    RECT R;
    TControl* Marked = nullptr;
    TComponent* C = ComponentAtPoint(Screen);
    if (C && ScreenRectOf(C, R, Marked))
        FFrame.Flash(R);
    else
        FFrame.Hide();
}

void TQuorvelInspector::FinderDrop(TObject*, POINT Screen)
{
    SelectAt(Screen);
}

void TQuorvelInspector::bHighlightClick(TObject*)
{
    Flash();
}

void TQuorvelInspector::bPickMenuClick(TObject*)
{
    if (FPickingMenu)
        EndMenuPick();
    else
        StartMenuPick();
}

void TQuorvelInspector::StartMenuPick()
{
    if (FPickingMenu)
        return;
    FMenuHook = SetWindowsHookExA(WH_MSGFILTER, &TQuorvelInspector::MenuFilter, nullptr, GetCurrentThreadId());
    if (!FMenuHook) {
        SetStatus("Menu picking is not available.");
        return;
    }
    FPickingMenu = true;
    bPickMenu->SetCaption("Stop Picking");
    SetStatus("Open a menu and pick an item: it is selected here, not run.");
}

void TQuorvelInspector::EndMenuPick()
{
    if (FMenuHook)
        UnhookWindowsHookEx(FMenuHook);
    FMenuHook = nullptr;
    if (!FPickingMenu)
        return;
    FPickingMenu = false;
    if (bPickMenu && !IsDestroying())
        bPickMenu->SetCaption("Pick Menu Item");
}

void TQuorvelInspector::MenuPicked(TMenuItem* Item)
{
    EndMenuPick();
    EndMenu();
    Select(Item);
    SetStatus("Picked " + LabelIn(Item) + " (not run).");
}

namespace {

// The highlighted item of the frontmost open popup menu, or null.
TMenuItem* HighlightedMenuItem()
{
    for (HWND W = GetTopWindow(nullptr); W; W = GetWindow(W, GW_HWNDNEXT)) {
        char Class[16] = {};
        GetClassNameA(W, Class, sizeof(Class));
        if (!IsWindowVisible(W) || lstrcmpA(Class, "#32768") != 0)
            continue;
        auto Menu = reinterpret_cast<HMENU>(SendMessageA(W, MN_GETHMENU, 0, 0));
        for (int I = 0; I < GetMenuItemCount(Menu); ++I)
            if (GetMenuState(Menu, static_cast<UINT>(I), MF_BYPOSITION) & MF_HILITE)
                return MenuItemAt(Menu, I);
        return nullptr;
    }
    return nullptr;
}

} // namespace

LRESULT CALLBACK TQuorvelInspector::MenuFilter(int Code, WPARAM wParam, LPARAM lParam)
{
    TQuorvelInspector* Self = FInstance;
    auto* Msg = reinterpret_cast<MSG*>(lParam);
    if (Code == MSGF_MENU && Self && Self->FPickingMenu && Msg) {
        TMenuItem* Picked = nullptr;
        bool Swallow = false;
        if (Msg->message == WM_LBUTTONUP || Msg->message == WM_LBUTTONDOWN) {
            auto* Item = dynamic_cast<TMenuItem*>(ComponentAtPoint(Msg->pt));
            // An item that opens a submenu opens it; any other (a separator too) is picked.
            if (Item && Item->Count() == 0) {
                Swallow = true;
                if (Msg->message == WM_LBUTTONUP)
                    Picked = Item;
            }
        } else if (Msg->message == WM_KEYDOWN && Msg->wParam == VK_RETURN) {
            Picked = HighlightedMenuItem();
            Swallow = Picked != nullptr;
        } else if (Msg->message == WM_CHAR) {
            Swallow = true; // an item's accelerator letter would run it
        }
        if (Picked)
            Self->MenuPicked(Picked);
        if (Swallow)
            return 1;
    }
    return CallNextHookEx(nullptr, Code, wParam, lParam);
}

// ---- what to do with the path ----

void TQuorvelInspector::bCopyClick(TObject*)
{
    if (PathEdit->GetText().empty())
        return;
    Clipboard()->SetAsText(PathEdit->GetText());
    SetStatus("The path is on the clipboard.");
}

bool TQuorvelInspector::SendToScriptWindow(const char* EditName)
{
    const AnsiString Path = PathEdit->GetText();
    if (Path.empty()) {
        SetStatus("Select a component first.");
        return false;
    }
    const std::vector<TCustomForm*> Windows = ScriptWindows();
    if (Windows.empty()) {
        SetStatus("No script window is open (File|New..., Quorvel).");
        return false;
    }
    // Through the script window's own controls, as a person or a script would.
    const AnsiString Form = PathOfComponent(Windows.front());
    bool Done = SetEditText(Form + "->" + EditName + "[TEdit]", Path);
    if (Done && AnsiString(EditName) == "Path")
        Done = ClickButton(Form + "->bRedraw[TButton]");
    // The edits are on the Interactive page: a window left on About or Script would
    // take the path out of sight. It comes up in front, the inspector keeping the focus.
    if (Done) {
        Done = SetActivePage(Form + "->PageControl[TPageControl]", Form + "->Interactive[TTabSheet]");
        SetWindowPos(Windows.front()->GetHandle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    SetStatus(Done ? "Sent to " + AnsiString(EditName) + " of " + LabelIn(Windows.front()) + "."
                   : "The script window did not take the path.");
    return Done;
}

void TQuorvelInspector::bToPathClick(TObject*)
{
    SendToScriptWindow("Path");
}

void TQuorvelInspector::bToValueClick(TObject*)
{
    SendToScriptWindow("Value");
}

void TQuorvelInspector::bAddCheckClick(TObject*)
{
    TComponent* C = FSelected;
    if (!C || Dying(C)) {
        SetStatus("Select an edit, a check box or a page control first.");
        return;
    }
    TScriptForm* Target = TargetScriptWindow(C);
    if (!Target) {
        SetStatus("No script window is open (File|New..., Quorvel) to add the check to.");
        return;
    }
    AnsiString Line, Reason;
    if (!CheckLineFor(C, Line, Reason)) {
        SetStatus("No check added: " + Reason + ".");
        return;
    }
    Target->AppendScriptLine(Line);
    SetStatus("Check added to " + Target->GetName() + "'s Script page.");
}

// ---- search and explain ----

void TQuorvelInspector::bSearchClick(TObject*)
{
    const AnsiString Wanted = Lower(SearchEdit->GetText());
    FSearchHits.clear();
    if (GetPathRoot() && !Wanted.empty())
        FindAll(GetPathRoot(), Wanted, FSearchHits);
    TStringsUpdate Update(SearchResults->GetItems());
    SearchResults->GetItems()->Clear();
    for (TComponent* Hit : FSearchHits)
        SearchResults->GetItems()->Add(PathOfComponent(Hit));
    SetStatus(IntToStr(static_cast<int>(FSearchHits.size())) + " found.");
}

// Enter in the text to look for, or in the path to explain, does what the button beside it does.
void TQuorvelInspector::SearchEditKeyDown(TObject*, Word& Key, TShiftState)
{
    if (Key != VK_RETURN)
        return;
    Key = 0;
    bSearchClick(bSearch);
}

void TQuorvelInspector::SearchResultsClick(TObject*)
{
    const int Index = SearchResults->GetItemIndex();
    if (Index < 0 || Index >= static_cast<int>(FSearchHits.size()))
        return;
    if (TComponent* Hit = FSearchHits[static_cast<size_t>(Index)])
        Select(Hit);
    else
        SetStatus("That component has been freed.");
}

void TQuorvelInspector::bExplainClick(TObject*)
{
    const AnsiString Path = ExplainEdit->GetText();
    const TPathExplanation E = ExplainPath(Path);
    TStrings* Lines = ExplainMemo->GetLines();
    TStringsUpdate Update(Lines);
    Lines->Clear();
    for (size_t I = 0; I < E.Segments.size(); ++I) {
        const char* Mark = I < E.Reached.size() ? "ok    " : (I == E.Reached.size() ? "stops " : "      ");
        Lines->Add(AnsiString(Mark) + IntToStr(static_cast<int>(I + 1)) + "  " + E.Segments[I]);
    }
    Lines->Add(E.Reason);
    for (const AnsiString& Note : E.Notes)
        Lines->Add(Note);
    if (!E.Nearest.empty()) {
        Lines->Add("Children there, the nearest first:");
        for (const AnsiString& Label : E.Nearest)
            Lines->Add("    " + Label);
    }
    ExplainMemo->SetSelStart(0);
    ExplainMemo->Perform(EM_SCROLLCARET);
    if (E.Found)
        Select(E.Found);
    SetStatus("Explained: " + E.Reason + ".");
}

void TQuorvelInspector::ExplainEditKeyDown(TObject*, Word& Key, TShiftState)
{
    if (Key != VK_RETURN)
        return;
    Key = 0;
    bExplainClick(bExplain);
}

void TQuorvelInspector::FormClose(TObject*, TCloseAction& Action)
{
    Action = caFree;
}
