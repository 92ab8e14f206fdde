/*
 * Reduces a list box, a check-list box or a combo box to one TItemList record, through which the
 * shared code reads, searches and chooses items. Calls by path resolve the component first and
 * then use the calls that take a component, while the reason builders put a refusal into words. A
 * choice runs from the checks to the new selection to a notification sent to the parent, whose
 * handlers finish before the call returns. Since such a handler can destroy the list, code that
 * goes on after a choice tests the window again. No state is kept here between calls.
 */
#include "ListControls.h"

#include "KeyInput.h"

#include "Quorvel_nav.h"
#include "ScriptLine.h"
#include "ScriptValues.h"

#include "CheckLst.h"
#include "StdCtrls.h"

#include <algorithm>
#include <numeric>

namespace {

// A list of any of the kinds: its items, its selection, and the notification a
// person's choice sends its parent.
struct TItemList {
    // Null means the component was no list; callers test this before using Items, Index or Select.
    TWinControl* Control = nullptr;
    // Belongs to the control, so it is good only while the control lives; nothing here frees it.
    TStrings* Items = nullptr;
    // LBN_SELCHANGE for both kinds of list box, CBN_SELCHANGE for a combo box.
    WORD SelChange = 0;
    int Index() const
    {
        if (auto* L = dynamic_cast<TListBox*>(Control))
            return L->GetItemIndex();
        if (auto* L = dynamic_cast<TCheckListBox*>(Control))
            return L->GetItemIndex();
        // The unchecked cast rests on ListOf, which stores only these three kinds: what is neither
        // list box nor check-list box must be a combo box. Support for another kind needs a branch
        // here and in Select as well as in ListOf.
        return static_cast<TComboBox*>(Control)->GetItemIndex();
    }
    void Select(int I) const
    {
        if (auto* L = dynamic_cast<TListBox*>(Control))
            L->SetItemIndex(I);
        else if (auto* L = dynamic_cast<TCheckListBox*>(Control))
            L->SetItemIndex(I);
        else
            static_cast<TComboBox*>(Control)->SetItemIndex(I);
    }
};

TItemList ListOf(TComponent* C)
{
    TItemList L;
    if (auto* List = dynamic_cast<TListBox*>(C))
        L = {List, List->GetItems(), LBN_SELCHANGE};
    else if (auto* Checks = dynamic_cast<TCheckListBox*>(C))
        L = {Checks, Checks->GetItems(), LBN_SELCHANGE};
    else if (auto* Combo = dynamic_cast<TComboBox*>(C))
        L = {Combo, Combo->GetItems(), CBN_SELCHANGE};
    return L;
}

// Folds only A to Z and leaves other characters as they are, so the result does not depend on the
// locale.
AnsiString Lower(const AnsiString& S)
{
    AnsiString L = S;
    for (char& Ch : L)
        if (Ch >= 'A' && Ch <= 'Z')
            Ch = static_cast<char>(Ch - 'A' + 'a');
    return L;
}

// Edit distance (insert, delete and replace cost 1 each) held in a single row: before pass I,
// Row[J] is the cost of turning the first I-1 characters of A into the first J of B. For "cat" and
// "cut" the row goes 0 1 2 3, then 1 0 1 2, then 2 1 1 2, then 3 2 2 1, and the last cell gives 1.
size_t Distance(const AnsiString& A, const AnsiString& B)
{
    std::vector<size_t> Row(B.size() + 1);
    std::iota(Row.begin(), Row.end(), size_t{0});
    for (size_t I = 1; I <= A.size(); ++I) {
        size_t Diagonal = Row[0];
        Row[0] = I;
        for (size_t J = 1; J <= B.size(); ++J) {
            // Keeps the old cell before it is overwritten: it is the diagonal neighbour of the
            // next column.
            const size_t Up = Row[J];
            Row[J] = std::min({Row[J] + 1, Row[J - 1] + 1, Diagonal + (A[I - 1] == B[J - 1] ? 0 : 1)});
            Diagonal = Up;
        }
    }
    return Row[B.size()];
}

AnsiString Plural(int N, const char* One, const char* Many)
{
    return IntToStr(N) + " " + (N == 1 ? One : Many);
}

// The click a person makes on a list sends its parent this notification; the
// class library reflects it back to the list, which runs its OnClick.
void NotifyParent(HWND Window, WORD Code)
{
    // SendMessageA returns only when the parent has handled the message, so the handlers have run
    // by then and the list may be gone.
    SendMessageA(GetParent(Window), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(Window), Code),
                 reinterpret_cast<LPARAM>(Window));
}

} // namespace

bool IsItemList(TComponent* C)
{
    return ListOf(C).Control != nullptr;
}

// Copies the texts, so the result stays usable when a handler later changes the list. When C is no
// list, Items is left as it was.
bool ListItemsOf(TComponent* C, std::vector<AnsiString>& Items)
{
    const TItemList List = ListOf(C);
    if (!List.Control)
        return false;
    TStrings* Strings = List.Items;
    const int N = Strings->Count();
    Items.clear();
    Items.reserve(static_cast<size_t>(N));
    for (int I = 0; I < N; ++I)
        Items.push_back(Strings->Get(I));
    return true;
}

int ListIndexOf(TComponent* C)
{
    const TItemList List = ListOf(C);
    return List.Control ? List.Index() : -2;
}

AnsiString ListItemOf(TComponent* C)
{
    const TItemList List = ListOf(C);
    if (!List.Control)
        return AnsiString();
    const int I = List.Index();
    // Guards against -1 for no selection as well as an index past the end.
    return I >= 0 && I < List.Items->Count() ? List.Items->Get(I) : AnsiString();
}

// Both passes count down the same Occurrence, so exact matches come before first-column ones. With
// items "Name<tab>A" and "Name", Text "Name" gives index 1 for the first occurrence and index 0
// for the second. The second pass demands a tab in the item, so an exact match is not counted
// twice. An Occurrence below 1 finds nothing.
int FindListItem(const std::vector<AnsiString>& Items, const AnsiString& Text, int Occurrence)
{
    for (size_t I = 0; I < Items.size(); ++I)
        if (Items[I] == Text && --Occurrence == 0)
            return static_cast<int>(I);
    // An item of a list in columns (names and values, a tab between) by its first column.
    if (Occurrence > 0 && Text.find('\t') == AnsiString::npos)
        for (size_t I = 0; I < Items.size(); ++I)
            if (Items[I].compare(0, Items[I].find('\t'), Text) == 0 && Items[I].find('\t') != AnsiString::npos &&
                --Occurrence == 0)
                return static_cast<int>(I);
    return -1;
}

std::vector<AnsiString> NearestItems(const std::vector<AnsiString>& Items, const AnsiString& Text, size_t Max)
{
    const AnsiString Want = Lower(Text);
    struct TCost {
        int Rank;
        size_t Distance;
    };
    std::vector<TCost> Cost(Items.size());
    for (size_t I = 0; I < Items.size(); ++I) {
        const AnsiString Item = Lower(Items[I]);
        // An empty wanted text would be found in each item, so it is ruled out and distance alone
        // decides.
        const bool Holds = !Want.empty() && (Item.find(Want) != AnsiString::npos || Want.find(Item) != AnsiString::npos);
        // Rank outweighs distance: for "file", "Open File" (rank 1, distance 5) comes before
        // "Fire" (rank 2, distance 1).
        Cost[I] = {Item == Want ? 0 : Holds ? 1 : 2, Distance(Item, Want)};
    }
    std::vector<size_t> Order(Items.size());
    std::iota(Order.begin(), Order.end(), size_t{0});
    // Sorts indices rather than texts, so the items come out in their own case; the stable sort
    // keeps equally near ones in list order.
    std::stable_sort(Order.begin(), Order.end(), [&](size_t L, size_t R) {
        return Cost[L].Rank != Cost[R].Rank ? Cost[L].Rank < Cost[R].Rank : Cost[L].Distance < Cost[R].Distance;
    });
    std::vector<AnsiString> Out;
    for (size_t I = 0; I < Order.size() && Out.size() < Max; ++I)
        Out.push_back(Items[Order[I]]);
    return Out;
}

AnsiString QuotedItems(const std::vector<AnsiString>& Items, size_t Max)
{
    AnsiString Line;
    const size_t N = std::min(Items.size(), Max);
    for (size_t I = 0; I < N; ++I)
        Line += (I ? ", " : "") + CppStringLiteral(Items[I]);
    if (Items.size() > N)
        Line += ", ...";
    return Line;
}

// An empty answer says only that the control is shown and enabled, not that it is a list; callers
// establish that separately.
AnsiString WhyNotChoosable(TComponent* C)
{
    auto* Control = dynamic_cast<TControl*>(C);
    if (!Control)
        return "it is no control";
    if (!Control->Showing())
        return "it is not shown";
    if (!Control->GetEnabled())
        return "it is disabled";
    return AnsiString();
}

// Does not look whether Text is really absent: it is meant for after a failed search. Empty when C
// is no list.
AnsiString MissingItemReason(TComponent* C, const AnsiString& Text)
{
    std::vector<AnsiString> Items;
    if (!ListItemsOf(C, Items))
        return AnsiString();
    if (Items.empty())
        return "no item " + CppStringLiteral(Text) + ": the list is empty";
    return "no item " + CppStringLiteral(Text) + " among its " + Plural(static_cast<int>(Items.size()), "item", "items") +
           "; nearest: " + QuotedItems(NearestItems(Items, Text));
}

AnsiString MissingIndexReason(TComponent* C, int Index)
{
    std::vector<AnsiString> Items;
    if (!ListItemsOf(C, Items))
        return AnsiString();
    if (Items.empty())
        return "no item " + IntToStr(Index) + ": the list is empty";
    // For index 7 in a list of three this reads "no item 7: the list holds 3 items, 0 to 2".
    return "no item " + IntToStr(Index) + ": the list holds " +
           Plural(static_cast<int>(Items.size()), "item", "items") + ", 0 to " + IntToStr(static_cast<int>(Items.size()) - 1);
}

// The -1 of a failed FindListItem is refused here, so callers may pass its result straight in.
// Choosing the item already selected still sends the notification.
bool ChooseListIndex(TComponent* C, int Index)
{
    const TItemList List = ListOf(C);
    if (!List.Control || !WhyNotChoosable(C).empty() || Index < 0 || Index >= List.Items->Count())
        return false;
    // The selection must move first, because handlers run by the notification read the new index.
    // List is not touched after that, as they may have destroyed it.
    List.Select(Index);
    NotifyParent(List.Control->GetHandle(), List.SelChange);
    return true;
}

bool DoubleClickListIndex(TComponent* C, int Index)
{
    auto* List = dynamic_cast<TWinControl*>(ListOf(C).Control);
    if (!List || dynamic_cast<TComboBox*>(List) || !WhyNotChoosable(List).empty())
        return false;
    // Taken before the choice, since List itself may no longer be usable afterwards.
    const HWND Window = List->GetHandle();
    if (!ChooseListIndex(C, Index))
        return false;
    // The choice's own handler may have taken the list away: its window tells.
    if (!IsWindow(Window) || TControl::FindControl(Window) != List)
        return false;
    RECT R{};
    SendMessageA(Window, LB_GETITEMRECT, Index, reinterpret_cast<LPARAM>(&R));
    // The middle of the item in client coordinates: a rectangle from 0,32 to 200,48 gives 100,40.
    const LPARAM At = MAKELPARAM((R.left + R.right) / 2, (R.top + R.bottom) / 2);
    SendMessageA(Window, WM_LBUTTONDBLCLK, MK_LBUTTON, At);
    SendMessageA(Window, WM_LBUTTONUP, 0, At);
    return true;
}

bool SetListItem(const AnsiString& Path, const AnsiString& Text)
{
    TComponent* C = ComponentFromPath(Path);
    std::vector<AnsiString> Items;
    return ListItemsOf(C, Items) && ChooseListIndex(C, FindListItem(Items, Text));
}

bool SetListIndex(const AnsiString& Path, int Index)
{
    return ChooseListIndex(ComponentFromPath(Path), Index);
}

bool SetListIndex(const AnsiString& Path, const AnsiString& Index)
{
    int N = 0;
    return ParseIndex(Index, N) && SetListIndex(Path, N);
}

bool DoubleClickListItem(const AnsiString& Path, const AnsiString& Text)
{
    TComponent* C = ComponentFromPath(Path);
    std::vector<AnsiString> Items;
    return ListItemsOf(C, Items) && DoubleClickListIndex(C, FindListItem(Items, Text));
}

// An empty list and a path that names no list both give an empty text; GetListCount tells them
// apart with 0 and -1.
AnsiString GetListItems(const AnsiString& Path)
{
    std::vector<AnsiString> Items;
    AnsiString Text;
    if (ListItemsOf(ComponentFromPath(Path), Items))
        for (size_t I = 0; I < Items.size(); ++I)
            Text += (I ? "\n" : "") + Items[I];
    return Text;
}

AnsiString GetListItem(const AnsiString& Path)
{
    return ListItemOf(ComponentFromPath(Path));
}

int GetListCount(const AnsiString& Path)
{
    std::vector<AnsiString> Items;
    return ListItemsOf(ComponentFromPath(Path), Items) ? static_cast<int>(Items.size()) : -1;
}

bool ListHolds(const AnsiString& Path, const AnsiString& Text)
{
    std::vector<AnsiString> Items;
    return ListItemsOf(ComponentFromPath(Path), Items) && FindListItem(Items, Text) >= 0;
}

bool CheckedItemsOf(TComponent* C, std::vector<AnsiString>& Items)
{
    auto* List = dynamic_cast<TCheckListBox*>(C);
    if (!List)
        return false;
    Items.clear();
    for (int I = 0; I < List->GetItems()->Count(); ++I)
        if (List->GetChecked(I))
            Items.push_back(List->GetItems()->Get(I));
    return true;
}

// A hidden or disabled list gives false even when the box already has the wanted state, because
// that test comes first.
bool SetListItemChecked(const AnsiString& Path, const AnsiString& Text, bool Checked)
{
    auto* List = ControlAt<TCheckListBox>(Path);
    std::vector<AnsiString> Items;
    if (!List || !ListItemsOf(List, Items))
        return false;
    const int Index = FindListItem(Items, Text);
    if (Index < 0 || !WhyNotChoosable(List).empty())
        return false;
    // Space toggles the box, so sending it to one already in the wanted state would undo that
    // state.
    if (List->GetChecked(Index) == Checked)
        return true;
    const HWND Window = List->GetHandle();
    // Space acts on the selected item, so the item is chosen first; the choice's handlers may take
    // the list away before the key is sent.
    if (!ChooseListIndex(List, Index) || !IsWindow(Window) || TControl::FindControl(Window) != List)
        return false;
    TKeyStroke Space;
    Space.Key = VK_SPACE;
    SendKeyStroke(Window, Space);
    // Its own handler may have put the box back, or taken the list away.
    return IsWindow(Window) && TControl::FindControl(Window) == List && Index < List->GetItems()->Count() &&
           List->GetChecked(Index) == Checked;
}

bool SetItemChecked(const AnsiString& Path, const AnsiString& Text)
{
    return SetListItemChecked(Path, Text, true);
}

bool SetItemUnchecked(const AnsiString& Path, const AnsiString& Text)
{
    return SetListItemChecked(Path, Text, false);
}

AnsiString GetCheckedItems(const AnsiString& Path)
{
    std::vector<AnsiString> Items;
    AnsiString Text;
    if (CheckedItemsOf(ComponentFromPath(Path), Items))
        for (size_t I = 0; I < Items.size(); ++I)
            Text += (I ? "\n" : "") + Items[I];
    return Text;
}

// ControlAt serves only as a test of the kind here; SetListItem resolves the path again and does
// the work.
bool SetCheckListItem(const AnsiString& Path, const AnsiString& Text)
{
    return ControlAt<TCheckListBox>(Path) && SetListItem(Path, Text);
}

bool SetComboItem(const AnsiString& Path, const AnsiString& Text)
{
    return ControlAt<TComboBox>(Path) && SetListItem(Path, Text);
}

bool ComboTextOf(TComponent* C, AnsiString& Text)
{
    auto* Combo = dynamic_cast<TComboBox*>(C);
    if (!Combo)
        return false;
    Text = Combo->GetText();
    return true;
}

// Empty also when C is no combo box, so a caller must check the kind itself, as SetComboText does.
// The style is tested before the state: a list-only box gets that reason even when it is hidden.
AnsiString WhyNoComboText(TComponent* C)
{
    auto* Combo = dynamic_cast<TComboBox*>(C);
    if (!Combo)
        return AnsiString();
    if (Combo->GetStyle() == csDropDownList)
        return "it is a list to choose from, whose text cannot be typed: SetComboItem chooses its item";
    return WhyNotChoosable(Combo);
}

bool SetComboText(const AnsiString& Path, const AnsiString& Text)
{
    auto* Combo = ControlAt<TComboBox>(Path);
    if (!Combo || !WhyNoComboText(Combo).empty())
        return false;
    const HWND Window = Combo->GetHandle();
    // The text goes in before the notification, so a handler run by it reads the new text.
    Combo->SetText(Text);
    NotifyParent(Window, CBN_EDITCHANGE);
    return true;
}

AnsiString GetComboText(const AnsiString& Path)
{
    AnsiString Text;
    // A failed ComboTextOf leaves Text untouched, so a path naming no combo box gives an empty
    // text.
    ComboTextOf(ControlAt<TComboBox>(Path), Text);
    return Text;
}

AnsiString GetComboItems(const AnsiString& Path)
{
    return ControlAt<TComboBox>(Path) ? GetListItems(Path) : AnsiString();
}
