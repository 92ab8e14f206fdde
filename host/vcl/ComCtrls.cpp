/*
 * Keeps a page control's list of sheets, its active sheet and the tabs of its window in step. The
 * sheet's side of the link (FPageControl) and the control's side (FPages) change together in
 * InsertPage and RemovePage, which the sheet calls when its parent or page control changes or it
 * is destroyed. A change to the list, a caption or a tab's visibility ends in UpdateTabs, which
 * rebuilds the window's tabs from the list. SetActivePage does the switch itself without running
 * events; the callers that act for the user, WndProc and SelectNextPage, run OnChanging and
 * OnChange around it.
 */
#include "ComCtrls.h"

#include "Forms.h"

#include <commctrl.h>

#include <algorithm>

namespace {

// Must run before the page control's window class is registered: RegisterControlClass copies the
// system tab class and raises when it cannot find it.
void InitTabControls()
{
    static bool Done = false;
    if (Done)
        return;
    INITCOMMONCONTROLSEX Init{sizeof(Init), ICC_TAB_CLASSES};
    InitCommonControlsEx(&Init);
    Done = true;
}

} // namespace

// ---- TTabSheet ----

IMPLEMENT_CLASS(TTabSheet, TWinControl)
PUBLISHED_PROPERTY(TTabSheet, "Caption", tkLString, &TTabSheet::GetCaption, &TTabSheet::SetCaption);
PUBLISHED_PROPERTY(TTabSheet, "Font", tkClass, &TTabSheet::GetFont, nullptr);
PUBLISHED_PROPERTY(TTabSheet, "PageControl", tkClass, &TTabSheet::GetPageControl, &TTabSheet::SetPageControl);
PUBLISHED_PROPERTY(TTabSheet, "PageIndex", tkInteger, &TTabSheet::GetPageIndex, &TTabSheet::SetPageIndex);
PUBLISHED_PROPERTY(TTabSheet, "ParentFont", tkBoolean, &TTabSheet::GetParentFont, &TTabSheet::SetParentFont);
PUBLISHED_PROPERTY(TTabSheet, "TabVisible", tkBoolean, &TTabSheet::GetTabVisible, &TTabSheet::SetTabVisible);
PUBLISHED_EVENT(TTabSheet, "OnEnter", &TTabSheet::OnEnter);
PUBLISHED_EVENT(TTabSheet, "OnExit", &TTabSheet::OnExit);

TTabSheet::TTabSheet(TComponent* AOwner) : TWinControl(AOwner)
{
    // As in the real class library: a page fills its page control and stays hidden
    // until it becomes the active page.
    FAlign = alClient;
    FVisible = false;
    FParentColor = true;
}

// Unlinks while the sheet is still whole, since RemovePage hides its window and may activate
// another page. FPageControl is already null when the page control went first.
TTabSheet::~TTabSheet()
{
    Destroying();
    if (FPageControl)
        FPageControl->RemovePage(this);
}

void TTabSheet::SetPageControl(TPageControl* APageControl)
{
    if (FPageControl == APageControl)
        return;
    if (FPageControl)
        FPageControl->RemovePage(this);
    // The base method is named on purpose: the override would come back here with FPageControl
    // still unset and recurse without end. InsertPage follows, so the sheet already has its parent
    // when the tabs are rebuilt.
    TWinControl::SetParent(APageControl);
    if (APageControl)
        APageControl->InsertPage(this);
}

void TTabSheet::SetParent(TWinControl* AParent)
{
    if (auto* PageControl = dynamic_cast<TPageControl*>(AParent)) {
        SetPageControl(PageControl);
        return;
    }
    if (FPageControl)
        FPageControl->RemovePage(this);
    TWinControl::SetParent(AParent);
}

// The search relies on a sheet with an FPageControl being in that control's FPages.
int TTabSheet::GetPageIndex() const
{
    if (!FPageControl)
        return -1;
    const auto& Pages = FPageControl->FPages;
    return static_cast<int>(std::find(Pages.begin(), Pages.end(), this) - Pages.begin());
}

void TTabSheet::SetPageIndex(int Value)
{
    if (FPageControl)
        FPageControl->MovePage(this, Value);
}

// Counts only shown tabs, so it can differ from the page index: with pages A, B, C and B's tab
// hidden, C has page index 2 but tab index 1.
int TTabSheet::GetTabIndex() const
{
    if (!FPageControl || !FTabVisible)
        return -1;
    int Index = 0;
    for (TTabSheet* Page : FPageControl->FPages) {
        if (Page == this)
            return Index;
        if (Page->FTabVisible)
            ++Index;
    }
    return -1;
}

// Hiding the active page's tab does not change the active page: it stays shown, and no tab is
// selected.
void TTabSheet::SetTabVisible(bool Value)
{
    if (FTabVisible == Value)
        return;
    FTabVisible = Value;
    if (FPageControl)
        FPageControl->UpdateTabs();
}

void TTabSheet::CreateParams(TCreateParams& Params)
{
    TWinControl::CreateParams(Params);
    // With no system class to build on, RegisterControlClass registers a plain class over
    // DefWindowProc.
    Params.WinClassName = AnsiString();
}

void TTabSheet::TextChanged()
{
    if (FPageControl)
        FPageControl->UpdateTabs();
}

// ---- TPageControl ----

IMPLEMENT_CLASS(TPageControl, TWinControl)
PUBLISHED_PROPERTY(TPageControl, "ActivePage", tkClass, &TPageControl::GetActivePage, &TPageControl::SetActivePage);
PUBLISHED_PROPERTY(TPageControl, "Font", tkClass, &TPageControl::GetFont, nullptr);
PUBLISHED_PROPERTY(TPageControl, "ParentFont", tkBoolean, &TPageControl::GetParentFont, &TPageControl::SetParentFont);
PUBLISHED_PROPERTY(TPageControl, "TabOrder", tkInteger, &TPageControl::GetTabOrder, &TPageControl::SetTabOrder);
PUBLISHED_PROPERTY(TPageControl, "TabStop", tkBoolean, &TPageControl::GetTabStop, &TPageControl::SetTabStop);
PUBLISHED_EVENT(TPageControl, "OnChange", &TPageControl::OnChange);
PUBLISHED_EVENT(TPageControl, "OnChanging", &TPageControl::OnChanging);
PUBLISHED_EVENT(TPageControl, "OnEnter", &TPageControl::OnEnter);
PUBLISHED_EVENT(TPageControl, "OnExit", &TPageControl::OnExit);
PUBLISHED_EVENT(TPageControl, "OnKeyDown", &TPageControl::OnKeyDown);

TPageControl::TPageControl(TComponent* AOwner) : TWinControl(AOwner)
{
    FWidth = 289;
    FHeight = 193;
    FTabStop = true;
    FParentColor = true;
}

// The links are cut first so that a sheet freed later by the base destructor finds no page control
// and does not call RemovePage on one half destroyed.
TPageControl::~TPageControl()
{
    Destroying();
    // The sheets stay with their owner; the window going takes theirs with it, and
    // TWinControl's destructor frees the ones still inside.
    for (TTabSheet* Page : FPages)
        Page->FPageControl = nullptr;
    FPages.clear();
    FActivePage = nullptr;
}

TTabSheet* TPageControl::GetPage(int Index) const
{
    if (Index < 0 || Index >= PageCount())
        throw EComponentError("List index out of bounds (" + IntToStr(Index) + ")");
    return FPages[static_cast<size_t>(Index)];
}

void TPageControl::SetActivePage(TTabSheet* Page)
{
    if (Page && Page->FPageControl != this)
        return;
    if (Page == FActivePage)
        return;
    // The focus is read before any page is shown or hidden, as hiding the old page can move it.
    // LosesFocus can be true only when Form is not null, which the later Form->Showing() relies
    // on.
    TCustomForm* Form = GetParentForm(this);
    TWinControl* Focused = Form ? Form->GetActiveControl() : nullptr;
    const bool LosesFocus = FActivePage && Focused && FActivePage->ContainsControl(Focused);
    TTabSheet* Old = FActivePage;
    FActivePage = Page;
    // The new page comes up in front before the old one is hidden, so the bare display area does
    // not show between them.
    if (Page) {
        Page->BringToFront();
        Page->SetVisible(true);
    }
    if (Old)
        Old->SetVisible(false);
    if (HandleAllocated())
        SendMessageA(FHandle, TCM_SETCURSEL, GetTabIndex(), 0);
    // The focus cannot stay on a control of a page that is no longer shown.
    if (LosesFocus && Page && Page->CanFocus() && Form->Showing()) {
        if (TWinControl* Next = Page->FindNextControl(nullptr, true, true))
            Next->SetFocus();
        else
            Page->SetFocus();
    }
}

int TPageControl::GetTabIndex() const
{
    return FActivePage ? FActivePage->GetTabIndex() : -1;
}

TTabSheet* TPageControl::FindNextPage(TTabSheet* Current, bool GoForward, bool CheckTabVisible) const
{
    const int N = PageCount();
    if (N == 0)
        return nullptr;
    auto It = std::find(FPages.begin(), FPages.end(), Current);
    // An unknown or null Current starts just outside the list: with 3 pages, forward starts at 2
    // and tries 0 first, backward starts at 0 and tries 2 first.
    int Start = It == FPages.end() ? (GoForward ? N - 1 : 0) : static_cast<int>(It - FPages.begin());
    // The last step, N, lands on Current again, so a lone matching page is returned as its own
    // next page; callers check for that.
    for (int Step = 1; Step <= N; ++Step) {
        int I = ((Start + (GoForward ? Step : -Step)) % N + N) % N;
        TTabSheet* Page = FPages[static_cast<size_t>(I)];
        if (!CheckTabVisible || Page->FTabVisible)
            return Page;
    }
    return nullptr;
}

void TPageControl::SelectNextPage(bool GoForward)
{
    TTabSheet* Page = FindNextPage(FActivePage, GoForward, true);
    if (!Page || Page == FActivePage)
        return;
    bool Allow = true;
    // TCM_SETCURSEL sends no selection notifications, so both events are run by hand here.
    OnChanging(this, Allow);
    if (!Allow)
        return;
    SetActivePage(Page);
    OnChange(this);
}

RECT TPageControl::GetClientRect() const
{
    RECT R{0, 0, GetClientWidth(), GetClientHeight()};
    if (HandleAllocated()) {
        SendMessageA(FHandle, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&R));
        return R;
    }
    // Before there is a window: one row of tabs and the frame, as the window will have.
    R.left += 4;
    R.top += 24;
    R.right -= 4;
    R.bottom -= 4;
    return R;
}

void TPageControl::CreateParams(TCreateParams& Params)
{
    InitTabControls();
    TWinControl::CreateParams(Params);
    Params.WinClassName = WC_TABCONTROLA;
    Params.Style |= WS_CLIPSIBLINGS;
}

void TPageControl::CreateWnd()
{
    TWinControl::CreateWnd();
    UpdateTabs();
}

void TPageControl::WndProc(TMessage& Message)
{
    if (Message.Msg == CN_NOTIFY) {
        auto* Header = reinterpret_cast<NMHDR*>(Message.LParam);
        Message.Result = 0;
        // The answer is inverted: a nonzero result tells the tab control to keep its present tab.
        if (Header->code == static_cast<UINT>(TCN_SELCHANGING)) {
            bool Allow = true;
            OnChanging(this, Allow);
            Message.Result = Allow ? FALSE : TRUE;
        } else if (Header->code == static_cast<UINT>(TCN_SELCHANGE)) {
            // The window has already moved its selection by now. The page is switched first so
            // that OnChange handlers see the new ActivePage.
            UpdateActivePage();
            OnChange(this);
        }
        return;
    }
    TWinControl::WndProc(Message);
}

void TPageControl::InsertPage(TTabSheet* Page)
{
    FPages.push_back(Page);
    Page->FPageControl = this;
    UpdateTabs();
}

void TPageControl::RemovePage(TTabSheet* Page)
{
    auto It = std::find(FPages.begin(), FPages.end(), Page);
    if (It == FPages.end())
        return;
    TTabSheet* Next = nullptr;
    // When the page control or its owner is going away, no other page is activated in the removed
    // one's place.
    const bool Closing = IsDestroying() || (GetOwner() && GetOwner()->IsDestroying());
    if (Page == FActivePage && !Closing) {
        // The successor is found while Page still has its place in the list. With A, B, C,
        // removing active C gives A.
        Next = FindNextPage(Page, true, true);
        if (Next == Page)
            Next = nullptr;
    }
    FPages.erase(It);
    Page->FPageControl = nullptr;
    if (Page == FActivePage) {
        // Cleared before SetActivePage, which would otherwise treat the removed sheet as the old
        // page and hide it through SetVisible, realigning the parent.
        FActivePage = nullptr;
        Page->FVisible = false;
        Page->UpdateVisibleWindow();
        SetActivePage(Next);
    }
    UpdateTabs();
}

void TPageControl::MovePage(TTabSheet* Page, int NewIndex)
{
    auto It = std::find(FPages.begin(), FPages.end(), Page);
    if (It == FPages.end())
        return;
    FPages.erase(It);
    // The range is taken after the erase, so NewIndex is the final place: in A, B, C, moving A to
    // 2 gives B, C, A, and 9 is clamped to 2.
    NewIndex = std::clamp(NewIndex, 0, static_cast<int>(FPages.size()));
    FPages.insert(FPages.begin() + NewIndex, Page);
    UpdateTabs();
}

void TPageControl::UpdateTabs()
{
    if (!HandleAllocated() || IsDestroying())
        return;
    // This drops the window's selection too, so it is set again once the tabs are back.
    SendMessageA(FHandle, TCM_DELETEALLITEMS, 0, 0);
    int Index = 0;
    for (TTabSheet* Page : FPages) {
        if (!Page->FTabVisible)
            continue;
        // A local copy, because pszText wants a writable buffer; the tab control takes its own
        // copy during the insert.
        AnsiString Caption = Page->GetCaption();
        TCITEMA Item{};
        Item.mask = TCIF_TEXT;
        Item.pszText = &Caption[0];
        SendMessageA(FHandle, TCM_INSERTITEMA, Index++, reinterpret_cast<LPARAM>(&Item));
    }
    SendMessageA(FHandle, TCM_SETCURSEL, GetTabIndex(), 0);
    // The display area depends on the tabs (their rows); the pages follow it.
    Realign();
}

// The tab the user picked names the page to show.
void TPageControl::UpdateActivePage()
{
    // With no tab selected this is -1, which is also the tab index of a hidden tab; the
    // FTabVisible test below keeps such a page from matching.
    int Tab = static_cast<int>(SendMessageA(FHandle, TCM_GETCURSEL, 0, 0));
    for (TTabSheet* Page : FPages)
        if (Page->FTabVisible && Page->GetTabIndex() == Tab) {
            SetActivePage(Page);
            return;
        }
}
