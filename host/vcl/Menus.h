// Menus: TMainMenu (a form's menu bar, a real HMENU) and TMenuItem.
//
// Ownership: menu items are components of the form (a layout makes them so); the
// item an item stands in is its parent item (Parent), not its owner. A TMenu owns
// one nameless root item (Items) whose sub-items are the menu's top-level items, as
// in the real class library. Destroying an item destroys its sub-items.
#pragma once

#include "Controls.h"

class TMenu;
class TCustomForm;

// Ctrl, Shift and Alt bits of a ShortCut, above the virtual key in the low byte.
using TShortCut = uint16_t;
constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;

class TMenuItem : public TComponent {
    DECLARE_CLASS(TMenuItem)
public:
    explicit TMenuItem(TComponent* AOwner);
    ~TMenuItem() override;

    // Runs OnClick when the item is enabled. A user's pick of the item, and any
    // WM_COMMAND with the item's Command sent to its form, end up here.
    virtual void Click();
    TNotifyEvent OnClick;

    // "-" makes the item a separator.
    AnsiString GetCaption() const { return FCaption; }
    void SetCaption(const AnsiString& Value);
    bool GetChecked() const { return FChecked; }
    void SetChecked(bool Value);
    bool GetEnabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    bool GetVisible() const { return FVisible; }
    void SetVisible(bool Value);
    bool GetDefault() const { return FDefault; }
    void SetDefault(bool Value);
    TShortCut GetShortCut() const { return FShortCut; }
    void SetShortCut(TShortCut Value);
    bool IsLine() const { return FCaption == "-"; }
    // A longer description of the command, for a status line; the item itself
    // does not show it.
    const AnsiString& GetHint() const { return FHint; }
    void SetHint(const AnsiString& Value) { FHint = Value; }

    // The WM_COMMAND identifier of the item, unique in the process.
    UINT GetCommand() const { return FCommand; }
    // The popup menu of an item with sub-items (created with the menu's handle), or null.
    HMENU GetHandle() const { return FHandle; }

    int Count() const { return static_cast<int>(FItems.size()); }
    TMenuItem* GetItem(int Index) const;
    TMenuItem* GetParent() const { return FParent; }
    TMenu* GetMenu() const;
    int IndexOf(TMenuItem* Item) const;
    int GetMenuIndex() const;
    void Add(TMenuItem* Item);
    // Takes Item out of its old parent first.
    void Insert(int Index, TMenuItem* Item);
    // Takes the item out without destroying it.
    void Remove(TMenuItem* Item);
    void Delete(int Index);
    // This item or a sub-item (at any depth) with that Command, or null.
    TMenuItem* FindByCommand(UINT Command);
    // An enabled, visible sub-item (at any depth, through enabled and visible items)
    // with that ShortCut, or null.
    TMenuItem* FindByShortCut(TShortCut ShortCut);

    // The form reader's way of setting the parent: a TMenu or a TMenuItem.
    void SetParentComponent(TComponent* Value) override;
    TComponent* GetParentComponent() const override;

private:
    friend class TMenu;
    friend class TMainMenu;
    void Changed();
    // Told when items were added to this item or taken from it.
    void ItemsChanged();
    void AppendTo(HMENU Menu);
    void DestroyHandles();

    AnsiString FCaption;
    AnsiString FHint;
    bool FChecked = false;
    bool FEnabled = true;
    bool FVisible = true;
    bool FDefault = false;
    TShortCut FShortCut = 0;
    UINT FCommand = 0;
    HMENU FHandle = nullptr;
    TMenuItem* FParent = nullptr;
    TMenu* FMenu = nullptr; // set on the root item only
    std::vector<TMenuItem*> FItems;
};

class TMenu : public TComponent {
    DECLARE_CLASS(TMenu)
public:
    explicit TMenu(TComponent* AOwner);
    ~TMenu() override;

    // The root item; owned by the menu.
    TMenuItem* GetItems() const { return FItems; }
    // The HMENU, built on first use and rebuilt after any change of an item.
    virtual HMENU GetHandle();
    bool HandleAllocated() const { return FHandle != nullptr; }
    // Runs the Click of the item with that Command; false when no item has it.
    bool DispatchCommand(UINT Command);
    // Runs the Click of the enabled, visible item (inside enabled, visible parents)
    // whose ShortCut the key makes with the shift state; false when there is none.
    bool IsShortCut(Word Key, TShiftState Shift);
    TMenuItem* FindItem(UINT Command) const { return FItems->FindByCommand(Command); }

protected:
    friend class TMenuItem;
    virtual HMENU CreateMenuHandle();
    virtual void MenuChanged();
    // Item has gained or lost items: by default the same as any change.
    virtual void ItemsChanged(TMenuItem* Item) { MenuChanged(); }
    void DestroyMenuHandle();

    TMenuItem* FItems = nullptr;
    HMENU FHandle = nullptr;
};

// A form's menu bar. The form shows it while it is the form's Menu; one form at a time.
class TMainMenu : public TMenu {
    DECLARE_CLASS(TMainMenu)
public:
    explicit TMainMenu(TComponent* AOwner);
    ~TMainMenu() override;

protected:
    HMENU CreateMenuHandle() override;
    void MenuChanged() override;
    void ItemsChanged(TMenuItem* Item) override;

private:
    friend class TCustomForm;
    TCustomForm* FForm = nullptr; // the form showing it (its Menu), or null
};

// "Ctrl+O" and the like; the empty text for 0.
AnsiString ShortCutToText(TShortCut ShortCut);

// The shortcut a key makes with the modifiers held; 0 for a key that makes none
// (a modifier alone, a key beyond 0xFF).
TShortCut ShortCutOfKey(Word Key, TShiftState Shift);
