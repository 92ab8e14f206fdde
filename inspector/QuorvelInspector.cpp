#include "QuorvelInspector.h"

#include "AnyControl.h"
#include "InspectorParts.h"
#include "Pointing.h"
#include "Quorvel_nav.h"
#include "DialogMover.h"
#include "InspectorSettings.h"
#include "RecordToggle.h"

#include <algorithm>
#include <initializer_list>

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
PUBLISHED_FIELD(TQuorvelInspector, MoveBesideBox);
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
PUBLISHED_METHOD(TQuorvelInspector, MoveBesideBoxClick);
PUBLISHED_METHOD(TQuorvelInspector, FormClose);

TQuorvelInspector* TQuorvelInspector::FInstance = nullptr;

namespace {

// A property as the list shows it: a menu item's ShortCut as the class library
// writes it ("Ctrl+O", "(none)"), every other one as GetStrProp gives it.
AnsiString PropertyText(TComponent* C, PPropInfo Prop)
{
    if (Prop->Name == "ShortCut" && Prop->Kind == tkInteger && dynamic_cast<TMenuItem*>(C)) {
        const AnsiString Text = ShortCutToText(static_cast<TShortCut>(GetOrdProp(C, Prop)));
        return Text.empty() ? AnsiString("(none)") : Text;
    }
    return GetStrProp(C, Prop);
}

// Posted by the key hook: Ctrl+Shift+I was pressed in a window of the IDE.
constexpr UINT CM_HOTKEY = WM_APP + 0x519;
constexpr UINT_PTR kSyncTimer = 1;
constexpr UINT kSyncIntervalMs = 500;

AnsiString ClassChain(TComponent* C)
{
    AnsiString Text;
    for (TClass K = C->ClassType(); K; K = K->Parent)
        Text += (Text.empty() ? "" : " : ") + AnsiString(K->Name);
    return Text;
}

} // namespace


TQuorvelInspector::TQuorvelInspector(TComponent* AOwner) : TForm(AOwner), FToolWindow(this, kInspectorKey)
{
    LoadLayout();
    FDesignedClient = {GetClientWidth(), GetClientHeight()};
    FDesignedWindow = {GetWidth(), GetHeight()};
    for (TControl* C : std::initializer_list<TControl*>{Tree, Pages, PathLabel, PathEdit, ClassLabel, NoteLabel,
                                                        Properties, SearchEdit, bSearch, SearchResults, ExplainEdit,
                                                        bExplain, ExplainMemo, MoveBesideBox, StatusLabel})
        FDesigned.push_back({C, {C->GetLeft(), C->GetTop(), C->GetLeft() + C->GetWidth(), C->GetTop() + C->GetHeight()}});
    // Where the person left it, when that is remembered; else cascaded when first shown.
    FToolWindow.RestorePlace(FDesignedWindow);
    FLoadingSetting = true;
    MoveBesideBox->SetChecked(MoveScriptWindows());
    FLoadingSetting = false;
    ArrangePanes();
    Tree->GetItems()->AddChild(nullptr, "Application", GetPathRoot());
    Watch(GetPathRoot());
    SyncTree();
    Tree->GetItems()->GetTop(0)->Expand(false);
    new TRecordToggle(this);
}

TQuorvelInspector::~TQuorvelInspector()
{
    // Closed by the person or freed with the IDE: either way it opens here next time.
    FToolWindow.KeepPlace();
    Destroying();
    EndMenuPick();
    if (FInstance == this)
        FInstance = nullptr;
}

TQuorvelInspector* TQuorvelInspector::Instance()
{
    if (!FInstance)
        FInstance = new TQuorvelInspector(Application);
    FInstance->FToolWindow.ComeForward();
    return FInstance;
}

int TQuorvelInspector::ToolRowFree() const
{
    return bHighlight->GetLeft() + bHighlight->GetWidth() + 8;
}

void TQuorvelInspector::CreateWnd()
{
    TForm::CreateWnd();
    // A hook of this thread only: the key is the IDE's, whichever of its windows
    // has the focus, and every other program keeps it.
    if (!FHotKeyHook)
        FHotKeyHook = SetWindowsHookExA(WH_KEYBOARD, HotKeyFilter, nullptr, GetCurrentThreadId());
    SetTimer(FHandle, kSyncTimer, kSyncIntervalMs, nullptr);
    SetStatus(FHotKeyHook ? "Drag the finder onto a control, or press Ctrl+Shift+I with the mouse over one."
                          : "Drag the finder onto a control (Ctrl+Shift+I could not be set up).");
}

LRESULT CALLBACK TQuorvelInspector::HotKeyFilter(int Code, WPARAM wParam, LPARAM lParam)
{
    // lParam: bit 31 set while the key goes up, bit 30 when it was down already
    // (a repeat), bit 29 with Alt held. HC_NOREMOVE is a look ahead at a key that
    // stays in the queue; it is acted on when it is taken.
    const bool Up = (lParam & 0x80000000) != 0, Repeat = (lParam & 0x40000000) != 0;
    const bool Alt = (lParam & 0x20000000) != 0;
    TQuorvelInspector* Self = FInstance;
    if (Code == HC_ACTION && wParam == HotKeyKey && !Up && !Alt && GetKeyState(VK_CONTROL) < 0 &&
        GetKeyState(VK_SHIFT) < 0 && Self && Self->FHotKeyHook) {
        // Posted, so it arrives through whichever loop runs, a modal dialog's too,
        // while this window is disabled; the key itself goes to no window.
        if (!Repeat)
            PostMessageA(Self->FHandle, CM_HOTKEY, 0, 0);
        return 1;
    }
    return CallNextHookEx(nullptr, Code, wParam, lParam);
}

void TQuorvelInspector::DestroyWnd()
{
    if (FHotKeyHook)
        UnhookWindowsHookEx(FHotKeyHook);
    FHotKeyHook = nullptr;
    KillTimer(FHandle, kSyncTimer);
    TForm::DestroyWnd();
}

void TQuorvelInspector::WndProc(TMessage& Message)
{
    // Usable while a dialog runs modally: the inspector is there to look at it.
    if (FToolWindow.Handle(Message))
        return;
    switch (Message.Msg) {
    case CM_HOTKEY: {
        POINT P;
        GetCursorPos(&P);
        SelectAt(P);
        Message.Result = 0;
        return;
    }
    case WM_GETMINMAXINFO:
        // No smaller than the layout: every control keeps its room.
        TForm::WndProc(Message);
        if (FDesignedWindow.cx) {
            auto* Info = reinterpret_cast<MINMAXINFO*>(Message.LParam);
            Info->ptMinTrackSize = {FDesignedWindow.cx, FDesignedWindow.cy};
        }
        return;
    case WM_SIZE:
        TForm::WndProc(Message);
        ArrangePanes();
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
        const AnsiString Note = FrameNote(C);
        SetStatus("Selected " + LabelIn(C) + (Note.empty() ? AnsiString(".") : ": " + Note));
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
    if (Path.empty())
        NoteLabel->SetCaption("Not in the tree under Application: it has no path.");
    else
        NoteLabel->SetCaption(FrameNote(C));
    if (ExplainEdit->GetText().empty())
        ExplainEdit->SetText(Path);

    TStringsUpdate Update(Properties->GetItems());
    const int Count = GetPropCount(C->ClassInfo());
    std::vector<PPropInfo> Props(static_cast<size_t>(Count));
    const int Got = GetPropInfos(C->ClassInfo(), Props.data(), Count);
    for (int I = 0; I < Got; ++I) {
        AnsiString Value;
        try {
            Value = PropertyText(C, Props[static_cast<size_t>(I)]);
        } catch (const Exception& E) {
            Value = "(cannot be read: " + E.Message() + ")";
        }
        Properties->GetItems()->Add(Props[static_cast<size_t>(I)]->Name + " = " + Value);
    }
    // A list's items, a memo's lines round its caret, a tree's nodes.
    for (const TContentRow& Row : ContentsOf(C))
        Properties->GetItems()->Add(Row.Name + " = " + Row.Value);
    Properties->FitScrollWidth();
}

AnsiString TQuorvelInspector::FrameNote(TComponent* C)
{
    RECT R;
    TControl* Marked = nullptr;
    if (!ScreenRectOf(C, R, Marked))
        return "Not on screen now.";
    if (Marked == C)
        return "Framed on screen: its own window.";
    if (dynamic_cast<TGraphicControl*>(C))
        return "No window of its own: framed through its parent's window, " + LabelIn(Marked) + ".";
    return "No window of its own: the frame marks " + LabelIn(Marked) + ".";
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

void TQuorvelInspector::MoveBesideBoxClick(TObject*)
{
    if (FLoadingSetting)
        return;
    SetMoveScriptWindows(MoveBesideBox->GetChecked());
    SetStatus(MoveBesideBox->GetChecked()
                  ? "A script window shown over a dialog now moves beside it (not during a replay)."
                  : "Script windows stay where their layout puts them.");
}

void TQuorvelInspector::ArrangePanes()
{
    if (FDesigned.empty())
        return;
    const int DX = std::max(0, GetClientWidth() - static_cast<int>(FDesignedClient.cx));
    const int DY = std::max(0, GetClientHeight() - static_cast<int>(FDesignedClient.cy));
    // The tree takes two fifths of the width gained, the pages the rest.
    const int TreeDX = DX * 2 / 5, PagesDX = DX - TreeDX;
    for (const TDesigned& D : FDesigned) {
        TControl* C = D.Control;
        int MoveX = 0, MoveY = 0, GrowX = 0, GrowY = 0;
        if (C == Tree) {
            GrowX = TreeDX, GrowY = DY;
        } else if (C == Pages) {
            MoveX = TreeDX, GrowX = PagesDX, GrowY = DY;
        } else if (C == bSearch || C == bExplain) {
            MoveX = PagesDX;
        } else if (C == Properties || C == SearchResults || C == ExplainMemo) {
            GrowX = PagesDX, GrowY = DY;
        } else if (C == MoveBesideBox) {
            MoveY = DY;
        } else if (C == StatusLabel) {
            MoveY = DY, GrowX = DX;
        } else {
            GrowX = PagesDX; // the rows of the pages: path, class, note, the edits
        }
        C->SetBounds(D.Bounds.left + MoveX, D.Bounds.top + MoveY, D.Bounds.right - D.Bounds.left + GrowX,
                     D.Bounds.bottom - D.Bounds.top + GrowY);
    }
}
