// ListControls: the lists of the IDE (list boxes, the Message view and the
// package list among them, check-list boxes, combo boxes) read, chosen from and
// explained through the class library's own accessors, never by what a window
// draws: an owner-drawn list reads the same. A choice is made as a person's is
// seen by the list's owner: the selection moves and the list's own notification
// (LBN_SELCHANGE or CBN_SELCHANGE, through its parent) runs its handlers. An item
// of a list in columns (names, a tab, values: the Object Inspector's) is also
// named by its first column. Win32: linked into both companions.
#pragma once

#include "Classes.h"

#include <vector>

// Whether C is a control whose items these functions read: a list box, a
// check-list box or a combo box (or of a class derived from one).
bool IsItemList(TComponent* C);

// The items of the list C, in order; false when C is no list.
bool ListItemsOf(TComponent* C, std::vector<AnsiString>& Items);
// The index of the selected item (from 0), -1 when none is; -2 when C is no list.
int ListIndexOf(TComponent* C);
// The selected item's text, empty when none is selected or C is no list.
AnsiString ListItemOf(TComponent* C);

// The index of the Occurrence-th item (from 1) whose text is exactly Text, or -1.
int FindListItem(const std::vector<AnsiString>& Items, const AnsiString& Text, int Occurrence = 1);
// Up to Max items nearest to Text: the same text but for case first, then those
// that hold it or that it holds, then by edit distance; equally near ones in the
// list's order.
std::vector<AnsiString> NearestItems(const std::vector<AnsiString>& Items, const AnsiString& Text,
                                     size_t Max = 3);
// "\"a\", \"b\", \"c\", ..." for a reason: the texts as C++ literals, "..." when
// there are more than shown.
AnsiString QuotedItems(const std::vector<AnsiString>& Items, size_t Max = 3);

// Why the list C cannot be chosen from now (it is not shown, it is disabled),
// empty when it can.
AnsiString WhyNotChoosable(TComponent* C);
// Why no item Text can be chosen: the list's nearest items, or that it is empty.
AnsiString MissingItemReason(TComponent* C, const AnsiString& Text);
// Why Index names no item of C.
AnsiString MissingIndexReason(TComponent* C, int Index);

// Selects the item at Index as a person's click does: the list's notification
// runs its OnClick. False, changing nothing, when C is no list that can be chosen
// from now or Index names no item.
bool ChooseListIndex(TComponent* C, int Index);
// Chooses the item, then double-clicks it where the list shows it (its OnDblClick
// runs, as for a person's double click).
bool DoubleClickListIndex(TComponent* C, int Index);

// By path: the list Path names. Each resolves the path afresh.
bool SetListItem(const AnsiString& Path, const AnsiString& Text);
bool SetListIndex(const AnsiString& Path, int Index);
// The index as a script line gives it, a text of decimal digits ("2").
bool SetListIndex(const AnsiString& Path, const AnsiString& Index);
bool DoubleClickListItem(const AnsiString& Path, const AnsiString& Text);
// The items joined by "\n"; empty when Path names no list.
AnsiString GetListItems(const AnsiString& Path);
// The selected item's text.
AnsiString GetListItem(const AnsiString& Path);
// The number of items, -1 when Path names no list.
int GetListCount(const AnsiString& Path);
// Whether the list holds an item whose text is exactly Text.
bool ListHolds(const AnsiString& Path, const AnsiString& Text);

// Check-list boxes: the items whose box is ticked, in order; false when C is no
// check-list box.
bool CheckedItemsOf(TComponent* C, std::vector<AnsiString>& Items);
// Ticks (or clears) the box of the item whose text is Text as a person does: the
// item chosen, then Space, so OnClickCheck runs. True when the box ends in that
// state (also when it was in it already, and then nothing is sent).
bool SetListItemChecked(const AnsiString& Path, const AnsiString& Text, bool Checked);
bool SetItemChecked(const AnsiString& Path, const AnsiString& Text);
bool SetItemUnchecked(const AnsiString& Path, const AnsiString& Text);
// The ticked items joined by "\n".
AnsiString GetCheckedItems(const AnsiString& Path);
// The choices of a check-list box and of a combo box, each on its own kind only.
bool SetCheckListItem(const AnsiString& Path, const AnsiString& Text);
bool SetComboItem(const AnsiString& Path, const AnsiString& Text);

// Combo boxes: the text shown (an editable box's edit, or the chosen item's).
bool ComboTextOf(TComponent* C, AnsiString& Text);
// Why the combo box C takes no typed text (a list to choose from), empty when it does.
AnsiString WhyNoComboText(TComponent* C);
// Gives an editable combo box the text as typing it would end: the edit holds it
// and the box's notification (CBN_EDITCHANGE) runs its OnChange. False for a box
// that is only a list (csDropDownList), or one not shown or disabled.
bool SetComboText(const AnsiString& Path, const AnsiString& Text);
AnsiString GetComboText(const AnsiString& Path);
AnsiString GetComboItems(const AnsiString& Path);
