// Page controls: TPageControl (a SysTabControl32 window) and its pages, TTabSheet.
#pragma once

#include "Controls.h"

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
