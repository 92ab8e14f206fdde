// TQuorvelInspector: the inspector window. Point at a control of the IDE (drag the
// finder onto it, press the hotkey over it, or pick a menu item in menu-pick mode)
// and see where it is in the component tree: its strict path (one that
// ComponentFromPath resolves back to it), its class and its published properties,
// with its control framed on screen for a moment. Search the tree by name or class,
// and have a path explained. The tree follows components as they come and go.
//
// One per IDE (Instance), owned by Application like every form, so it is part of
// the tree it shows; closing it frees it. Modeless: a tool window of the companions
// (ToolWindow.h), usable beside a modal dialog, and its hotkey still reaches it
// while one runs.
//
// Add Check appends the check line of the selection (what it holds now) to the
// Script page of the window the Record box would record into (ScriptTarget.h).
//
// Public surface, for the tools that build on it (the recorder's Record toggle):
//   - Instance(), Current(): the window, made on first use / or null.
//   - Select(C): shows C as if it had been pointed at; SelectedComponent().
//   - SelectAt(Screen): what the finder's drop and the hotkey do.
//   - ToolRow: the row of the layout at the top, beside the finder. Its controls
//     run from the left; the place right of bHighlight (ToolRowFree() gives its
//     left edge, in the form's client coordinates) is left for other tools' controls:
//     make them children of the form at Top = ToolRowTop with Height 25.
//   - OnSelect: told after the selection changed (null when the selection went).
//
// The class's code is in files by role: QuorvelInspector.cpp (the window, its
// messages and the selection), InspectorTree.cpp (the tree), InspectorPick.cpp
// (the finder, the highlight and the menu-pick hook), InspectorHandOff.cpp (the
// path to the clipboard or a script window, Add Check), InspectorSearch.cpp
// (search and explain).
#pragma once

#include "ComCtrls.h"
#include "Forms.h"
#include "Menus.h"
#include "StdCtrls.h"

#include "FinderTarget.h"
#include "HighlightFrame.h"
#include "ToolWindow.h"
#include "WideListBox.h"

#include <vector>

class TQuorvelInspector : public TForm {
    DECLARE_CLASS(TQuorvelInspector)
public:
    explicit TQuorvelInspector(TComponent* AOwner);
    ~TQuorvelInspector() override;

    static TQuorvelInspector* Instance();
    static TQuorvelInspector* Current() { return FInstance; }

    // Selects C in the tree and shows it; flashes its frame when Flash.
    void Select(TComponent* C, bool Flash = true);
    // Selects the component at a point of the screen (nothing there: says so).
    void SelectAt(POINT Screen);
    TComponent* SelectedComponent() const { return FSelected; }
    // The highlight frame (its window exists while it shows).
    const THighlightFrame& Frame() const { return FFrame; }
    // Brings the tree in step with the component tree now (it also does so by itself).
    void SyncTree();
    // Starts the "pick the next menu choice" mode.
    void StartMenuPick();
    bool PickingMenu() const { return FPickingMenu; }

    // The IDE's own key that selects the component under the mouse: Ctrl+Shift+I,
    // pressed in any window of the IDE (a modal dialog's too). It is taken by a
    // keyboard hook of the IDE's user-interface thread, so other programs keep it.
    static constexpr UINT HotKeyModifiers = MOD_CONTROL | MOD_SHIFT;
    static constexpr UINT HotKeyKey = 'I';
    bool HotKeyActive() const { return FHotKeyHook != nullptr; }

    static constexpr int ToolRowTop = 11;
    int ToolRowFree() const;

    TNotifyEvent OnSelect;

    // The layout's controls.
    TFinderTarget* Finder = nullptr;
    TLabel* FinderLabel = nullptr;
    TButton* bPickMenu = nullptr;
    TButton* bHighlight = nullptr;
    TTreeView* Tree = nullptr;
    TPageControl* Pages = nullptr;
    TTabSheet* ComponentPage = nullptr;
    TLabel* PathLabel = nullptr;
    TEdit* PathEdit = nullptr;
    TButton* bCopy = nullptr;
    TButton* bToPath = nullptr;
    TButton* bToValue = nullptr;
    TButton* bAddCheck = nullptr;
    TLabel* ClassLabel = nullptr;
    TLabel* NoteLabel = nullptr;
    TWideListBox* Properties = nullptr;
    TTabSheet* SearchPage = nullptr;
    TEdit* SearchEdit = nullptr;
    TButton* bSearch = nullptr;
    TWideListBox* SearchResults = nullptr;
    TTabSheet* ExplainPage = nullptr;
    TEdit* ExplainEdit = nullptr;
    TButton* bExplain = nullptr;
    TMemo* ExplainMemo = nullptr;
    TCheckBox* MoveBesideBox = nullptr;
    TLabel* StatusLabel = nullptr;

    void FinderStartDrag(TObject* Sender);
    void FinderDragOver(TObject* Sender, POINT Screen);
    void FinderDrop(TObject* Sender, POINT Screen);
    void bPickMenuClick(TObject* Sender);
    void bHighlightClick(TObject* Sender);
    void TreeChange(TObject* Sender, TTreeNode* Node);
    void bCopyClick(TObject* Sender);
    void bToPathClick(TObject* Sender);
    void bToValueClick(TObject* Sender);
    void bAddCheckClick(TObject* Sender);
    void bSearchClick(TObject* Sender);
    void SearchEditKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void SearchResultsClick(TObject* Sender);
    void bExplainClick(TObject* Sender);
    void ExplainEditKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void MoveBesideBoxClick(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);

    void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
    void CreateWnd() override;
    void DestroyWnd() override;
    void WndProc(TMessage& Message) override;

private:
    void ShowSelected();
    // Where the frame of C shows, in one sentence for the window and the status line.
    AnsiString FrameNote(TComponent* C);
    void Flash();
    void SetStatus(const AnsiString& Text);
    void SyncChildren(TTreeNode* Node, TComponent* Owner);
    TTreeNode* NodeOf(TComponent* C);
    void Watch(TComponent* C);
    bool SendToScriptWindow(const char* EditName);
    void EndMenuPick();
    void MenuPicked(TMenuItem* Item);
    static LRESULT CALLBACK MenuFilter(int Code, WPARAM wParam, LPARAM lParam);

    // Lays the panes out for the client size now: the tree and the pages grow with
    // the window, the rows above them keep their places.
    void ArrangePanes();
    struct TDesigned {
        TControl* Control;
        RECT Bounds;
    };
    std::vector<TDesigned> FDesigned; // each pane's bounds as the layout gives them
    SIZE FDesignedClient{};
    SIZE FDesignedWindow{};
    bool FLoadingSetting = false;
    // The keys taken while picking a menu item (a shortcut picks its item).
    HHOOK FKeyHook = nullptr;
    static LRESULT CALLBACK PickKeyFilter(int Code, WPARAM wParam, LPARAM lParam);

    TToolWindow FToolWindow;
    TComponent* FSelected = nullptr;
    THighlightFrame FFrame;
    // Ctrl+Shift+I in the IDE's windows, while this window has its handle.
    HHOOK FHotKeyHook = nullptr;
    static LRESULT CALLBACK HotKeyFilter(int Code, WPARAM wParam, LPARAM lParam);
    bool FPickingMenu = false;
    HHOOK FMenuHook = nullptr;
    bool FSyncing = false;
    std::vector<TComponent*> FSearchHits;
    static TQuorvelInspector* FInstance;
};
