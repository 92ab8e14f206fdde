#include "QuorvelInspector.h"

#include "InspectorParts.h"
#include "Pointing.h"
#include "Quorvel_nav.h"
#include "RecordToggle.h"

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

AnsiString ClassChain(TComponent* C)
{
    AnsiString Text;
    for (TClass K = C->ClassType(); K; K = K->Parent)
        Text += (Text.empty() ? "" : " : ") + AnsiString(K->Name);
    return Text;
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

void TQuorvelInspector::FormClose(TObject*, TCloseAction& Action)
{
    Action = caFree;
}
