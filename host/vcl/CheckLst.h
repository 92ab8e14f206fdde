// Lists whose items the class library keeps itself and hands to the window whole
// (TItemStrings), and the controls built on them: TComboBox (StdCtrls.h) and
// TCheckListBox, a list box with a check box on each item. Short lists of a dialog:
// every change gives the window the whole list again.
#pragma once

#include "StdCtrls.h"

#include <functional>
#include <vector>

class TCheckListBox : public TWinControl {
    DECLARE_CLASS(TCheckListBox)
public:
    explicit TCheckListBox(TComponent* AOwner);

    TStrings* GetItems() const { return const_cast<TItemStrings*>(&FItems); }
    void SetItems(TStrings* Value);
    // An item's check box; an index out of range raises EComponentError.
    bool GetChecked(int Index) const;
    void SetChecked(int Index, bool Value);
    int GetItemIndex() const;
    void SetItemIndex(int Value);
    int GetItemHeight() const { return FItemHeight; }
    void SetItemHeight(int Value) { FItemHeight = Value > 0 ? Value : FItemHeight; }
    RECT ItemRect(int Index) const;

    // After a click on an item's box, or Space, changed its check.
    TNotifyEvent OnClickCheck;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    void WndProc(TMessage& Message) override;

private:
    void ItemsChanged(int Inserted, int Deleted);
    void Toggle(int Index);
    void DrawItem(const DRAWITEMSTRUCT& Item);

    TItemStrings FItems;
    std::vector<bool> FChecked; // one per item
    int FItemIndex = -1;        // while there is no window
    int FItemHeight = 16;
};
