// Common controls: page controls (TPageControl, a SysTabControl32 window, and its
// pages, TTabSheet) and tree views (TTreeView over SysTreeView32, its TTreeNode items).
#pragma once

#include "Controls.h"

#include <commctrl.h>

using TTabChangingEvent = TEvent<TObject*, bool&>;

class TPageControl;

// One page of a page control: a child window of the page control that fills its
// display area (Align is alClient), Visible only while it is the active page. Its PageControl is the page
// control it is a page of (set by the form reader through its parent); the page
// control does not own it, the form does.
class TTabSheet : public TWinControl {
    DECLARE_CLASS(TTabSheet)
public:
    explicit TTabSheet(TComponent* AOwner);
    ~TTabSheet() override;

    TPageControl* GetPageControl() const { return FPageControl; }
    // Makes the sheet the last page of APageControl (null: of none).
    void SetPageControl(TPageControl* APageControl);
    // A page control as parent makes the sheet one of its pages (the form reader's way).
    void SetParent(TWinControl* AParent) override;
    // The sheet's place among its page control's pages, from 0; -1 without one.
    int GetPageIndex() const;
    void SetPageIndex(int Value);
    // The sheet's tab among the shown tabs, or -1 when its tab is hidden.
    int GetTabIndex() const;
    bool GetTabVisible() const { return FTabVisible; }
    void SetTabVisible(bool Value);

protected:
    void CreateParams(TCreateParams& Params) override;
    void TextChanged() override;

private:
    friend class TPageControl;
    TPageControl* FPageControl = nullptr;
    bool FTabVisible = true;
};

// A set of pages with a tab for each. Clicking a tab (TCN_SELCHANGE) makes its sheet
// the active page and runs OnChange; OnChanging may refuse the change.
class TPageControl : public TWinControl {
    DECLARE_CLASS(TPageControl)
public:
    explicit TPageControl(TComponent* AOwner);
    ~TPageControl() override;

    int PageCount() const { return static_cast<int>(FPages.size()); }
    TTabSheet* GetPage(int Index) const;
    TTabSheet* GetActivePage() const { return FActivePage; }
    // Shows Page and hides the page shown before. A sheet of another page control is
    // ignored, as in the real class library; null shows no page.
    void SetActivePage(TTabSheet* Page);
    // The active page's tab, or -1.
    int GetTabIndex() const;
    // The next (or previous) page after Current that has a visible tab, wrapping round.
    TTabSheet* FindNextPage(TTabSheet* Current, bool GoForward, bool CheckTabVisible) const;
    void SelectNextPage(bool GoForward);

    // The display area the pages fill (TCM_ADJUSTRECT).
    RECT GetClientRect() const override;

    TNotifyEvent OnChange;
    TTabChangingEvent OnChanging;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void WndProc(TMessage& Message) override;

private:
    friend class TTabSheet;
    void InsertPage(TTabSheet* Page);
    void RemovePage(TTabSheet* Page);
    void MovePage(TTabSheet* Page, int NewIndex);
    // Rebuilds the tabs from the pages while the window exists.
    void UpdateTabs();
    void UpdateActivePage();

    std::vector<TTabSheet*> FPages;
    TTabSheet* FActivePage = nullptr;
};

class TTreeView;
class TTreeNodes;

// One item of a tree view: its text, a pointer of the caller's (Data, never freed
// by the tree), its parent item and its child items in order. Nodes belong to the
// tree view's Items and are freed by TTreeNodes::Delete and Clear (a node's
// children with it); they keep their state while the tree view has no window.
class TTreeNode {
public:
    TTreeNode(const TTreeNode&) = delete;
    TTreeNode& operator=(const TTreeNode&) = delete;

    const AnsiString& GetText() const { return FText; }
    void SetText(const AnsiString& Value);
    void* GetData() const { return FData; }
    void SetData(void* Value) { FData = Value; }

    TTreeNode* GetParent() const { return FParent; }
    int Count() const { return static_cast<int>(FChildren.size()); }
    TTreeNode* GetItem(int Index) const;
    // The node's place among its parent's children (or among the top-level nodes).
    int GetIndex() const;
    bool HasAsParent(const TTreeNode* Ancestor) const;

    bool GetExpanded() const { return FExpanded; }
    void SetExpanded(bool Value);
    void Expand(bool Recurse);
    void Collapse(bool Recurse);
    bool GetSelected() const;
    // Scrolls and expands the parents so that the node can be seen.
    void MakeVisible();
    // The node's rectangle in the tree view's client area (only its text with
    // TextOnly); false while it cannot be seen or there is no window.
    bool DisplayRect(RECT& Rect, bool TextOnly) const;
    HTREEITEM GetItemId() const { return FItemId; }
    TTreeView* GetTreeView() const { return FOwner; }

private:
    friend class TTreeNodes;
    friend class TTreeView;
    TTreeNode(TTreeView* Owner, TTreeNode* Parent) : FOwner(Owner), FParent(Parent) {}
    ~TTreeNode();
    std::vector<TTreeNode*>& Siblings() const;

    TTreeView* FOwner;
    TTreeNode* FParent;
    std::vector<TTreeNode*> FChildren;
    AnsiString FText;
    void* FData = nullptr;
    bool FExpanded = false;
    HTREEITEM FItemId = nullptr;
};

// The nodes of a tree view, owned by it.
class TTreeNodes {
public:
    // A new last child of Parent (null: a new last top-level node).
    TTreeNode* AddChild(TTreeNode* Parent, const AnsiString& Text, void* Data = nullptr);
    // A new child of Parent at Index (clamped to 0 .. Parent's count).
    TTreeNode* InsertChild(TTreeNode* Parent, int Index, const AnsiString& Text, void* Data = nullptr);
    // Frees the node and its children; the selection moves as the window moves it.
    void Delete(TTreeNode* Node);
    void Clear();
    int TopCount() const { return static_cast<int>(FTop.size()); }
    TTreeNode* GetTop(int Index) const;
    // Every node, top-level and below.
    int Count() const { return FCount; }
    // The first node (in the order the tree shows them, expanded or not) whose
    // Data is Data, or null.
    TTreeNode* FindData(const void* Data) const;
    // Between BeginUpdate and EndUpdate the window is not redrawn; calls nest.
    void BeginUpdate();
    void EndUpdate();

private:
    friend class TTreeView;
    friend class TTreeNode;
    explicit TTreeNodes(TTreeView* Owner) : FOwner(Owner) {}
    ~TTreeNodes();

    TTreeView* FOwner;
    std::vector<TTreeNode*> FTop;
    int FCount = 0;
    int FUpdateCount = 0;
};

using TTVChangedEvent = TEvent<TObject*, TTreeNode*>;

enum THitTestItem { htNowhere, htOnItem, htOnButton, htOnIndent, htOnRight, htAbove, htBelow };

// A tree of text items over the common controls' WC_TREEVIEW: lines and buttons,
// the selection shown also without the focus, labels not editable. Picking an item
// (or setting Selected) runs OnChange with the newly selected node; expanding or
// collapsing an item by hand keeps the node's Expanded in step.
class TTreeView : public TWinControl {
    DECLARE_CLASS(TTreeView)
public:
    explicit TTreeView(TComponent* AOwner);
    ~TTreeView() override;

    TTreeNodes* GetItems() const { return const_cast<TTreeNodes*>(&FItems); }
    TTreeNode* GetSelected() const { return FSelected; }
    // Selects Node (null: none) and runs OnChange when the selection changes.
    void SetSelected(TTreeNode* Node);
    // The node at a point of the client area, or null; HitTest says which part.
    TTreeNode* GetNodeAt(int X, int Y) const;
    THitTestItem HitTest(int X, int Y) const;
    bool GetHideSelection() const { return FHideSelection; }
    void SetHideSelection(bool Value);
    void FullExpand();

    TTVChangedEvent OnChange;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    void WndProc(TMessage& Message) override;

private:
    friend class TTreeNode;
    friend class TTreeNodes;
    void InsertItem(TTreeNode* Node, HTREEITEM After);
    void InsertItems(TTreeNode* Node);
    void ForgetItems(TTreeNode* Node);
    TTreeNode* NodeOfItem(HTREEITEM Item) const;
    void Changed(TTreeNode* Node);

    TTreeNodes FItems;
    TTreeNode* FSelected = nullptr;
    bool FHideSelection = false;
    bool FQuiet = false; // no OnChange while the tree itself moves the selection
};

// A status bar (msctls_statusbar32) along the bottom of its form: one text
// (SimplePanel, SimpleText) or panels of given widths, each with its text. Its
// window text is the first panel's (or the simple text).
class TStatusBar : public TWinControl {
    DECLARE_CLASS(TStatusBar)
public:
    explicit TStatusBar(TComponent* AOwner);

    bool GetSimplePanel() const { return FSimplePanel; }
    void SetSimplePanel(bool Value);
    const AnsiString& GetSimpleText() const { return FSimpleText; }
    void SetSimpleText(const AnsiString& Value);
    // The panels' widths; the last one of -1 takes the rest.
    void SetPanelWidths(const std::vector<int>& Widths);
    int PanelCount() const { return static_cast<int>(FPanelTexts.size()); }
    AnsiString GetPanelText(int Index) const;
    void SetPanelText(int Index, const AnsiString& Value);
    AnsiString GetText() const override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void WndProc(TMessage& Message) override;

private:
    void UpdatePanels();

    bool FSimplePanel = true;
    AnsiString FSimpleText;
    std::vector<int> FWidths;
    std::vector<AnsiString> FPanelTexts;
};

// An up-down control (msctls_updown32) beside its Associate edit, whose text is the
// number: the arrows, the Up and Down keys in the edit, and Position step it between
// Min and Max. Position reads the edit's number (clamped) while there is a window.
class TUpDown : public TWinControl {
    DECLARE_CLASS(TUpDown)
public:
    explicit TUpDown(TComponent* AOwner);

    int GetMin() const { return FMin; }
    void SetMin(int Value);
    int GetMax() const { return FMax; }
    void SetMax(int Value);
    int GetPosition() const;
    void SetPosition(int Value);
    TWinControl* GetAssociate() const { return FAssociate; }
    void SetAssociate(TWinControl* Value);

    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Loaded() override;

    TNotifyEvent OnChanging; // before the position changes by an arrow

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void WndProc(TMessage& Message) override;

private:
    int FMin = 0, FMax = 100, FPosition = 0;
    TWinControl* FAssociate = nullptr;
};
