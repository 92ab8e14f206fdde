// A list of items shown as large icons with their captions below, in rows that wrap
// at the control's width: what the object repository shows on each of its pages.
// The class library has no list view, so this is a window of our own that draws
// itself.
//
// The icons are not owned: an item shows a shared icon (an expert's glyph, which
// belongs to its package's module) and never destroys it. Item data is the caller's.
//
// The user selects with a click or the arrow keys (OnClick runs when the selection
// changes) and picks with a double click on an item (OnDblClick, after it has been
// selected).
#pragma once

#include "Controls.h"

#include <vector>

class TIconView : public TWinControl {
    DECLARE_CLASS(TIconView)
public:
    explicit TIconView(TComponent* AOwner);

    int AddItem(const AnsiString& Caption, HICON Icon, void* Data = nullptr);
    void Clear();
    int Count() const { return static_cast<int>(FItems.size()); }
    AnsiString GetItemCaption(int Index) const;
    HICON GetItemIcon(int Index) const;
    void* GetItemData(int Index) const;

    // -1 when nothing is selected; setting it from code does not run OnClick.
    int GetItemIndex() const { return FItemIndex; }
    void SetItemIndex(int Value);

    // Where an item stands in the client area: its whole cell, and its icon.
    RECT ItemRect(int Index) const;
    RECT IconRect(int Index) const;
    // The item whose cell holds the point, or -1.
    int ItemAtPos(int X, int Y) const;

protected:
    void CreateParams(TCreateParams& Params) override;
    void WndProc(TMessage& Message) override;

private:
    struct TItem {
        AnsiString Caption;
        HICON Icon = nullptr;
        void* Data = nullptr;
    };

    int Columns() const;
    void Paint(HDC DC);
    void SelectByUser(int Index);
    void MoveSelection(Word Key);

    std::vector<TItem> FItems;
    int FItemIndex = -1;
};
