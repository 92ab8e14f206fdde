/*
 * Keeps menus as trees of items and builds the Windows menus from them. Each item takes a 16-bit
 * command number when constructed; DispatchCommand uses it to find the item to click, and key
 * presses find theirs by shortcut. Native handles are a cache of the tree: a change to an item
 * climbs to the root, which knows its menu, and the menu then drops or rebuilds its handle. A main
 * menu shown by a form is replaced or refilled at once, while a plain TMenu is built again at the
 * next GetHandle.
 */
#include "Menus.h"

#include "Forms.h"

#include <algorithm>
#include <vector>

namespace {

// WM_COMMAND identifiers are 16 bits. The low ones are left alone: IDOK, IDCANCEL and
// friends arrive as WM_COMMAND too.
constexpr UINT kFirstCommand = 0x100;

// One flag for each 16-bit number. Being a local static, the table is built on first use, so an
// item made during static initialisation finds it ready.
std::vector<bool>& UsedCommands()
{
    static std::vector<bool> Used(0x10000, false);
    return Used;
}

// Hands out numbers in a circle, with 0xFFFF followed by 0x100, so a freed number is not reused
// until the search comes round to it. The loop makes more tries than there are numbers, so it
// throws only when all are taken.
UINT AllocateCommand()
{
    static UINT Next = kFirstCommand;
    auto& Used = UsedCommands();
    for (UINT Tried = 0; Tried < 0x10000; ++Tried) {
        UINT Id = Next;
        Next = Next >= 0xFFFF ? kFirstCommand : Next + 1;
        if (!Used[Id]) {
            Used[Id] = true;
            return Id;
        }
    }
    throw EInvalidOperation("Too many menu items");
}

void FreeCommand(UINT Id)
{
    if (Id)
        UsedCommands()[Id] = false;
}

} // namespace

// ---- TMenuItem ----

IMPLEMENT_CLASS(TMenuItem, TComponent)
PUBLISHED_PROPERTY(TMenuItem, "Caption", tkLString, &TMenuItem::GetCaption, &TMenuItem::SetCaption);
PUBLISHED_PROPERTY(TMenuItem, "Checked", tkBoolean, &TMenuItem::GetChecked, &TMenuItem::SetChecked);
PUBLISHED_PROPERTY(TMenuItem, "Default", tkBoolean, &TMenuItem::GetDefault, &TMenuItem::SetDefault);
PUBLISHED_PROPERTY(TMenuItem, "Enabled", tkBoolean, &TMenuItem::GetEnabled, &TMenuItem::SetEnabled);
PUBLISHED_PROPERTY(TMenuItem, "ShortCut", tkInteger, &TMenuItem::GetShortCut, &TMenuItem::SetShortCut);
PUBLISHED_PROPERTY(TMenuItem, "Visible", tkBoolean, &TMenuItem::GetVisible, &TMenuItem::SetVisible);
PUBLISHED_EVENT(TMenuItem, "OnClick", &TMenuItem::OnClick);

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner), FCommand(AllocateCommand()) {}

// Each sub-item is detached before it is deleted, so its own destructor finds no parent to call
// back. The item then leaves its parent, which updates the menu, and only after that is its
// command number free for another item.
TMenuItem::~TMenuItem()
{
    Destroying();
    // The sub-items go with it, as in the real class library; they leave their owner
    // (the form) as they go.
    while (!FItems.empty()) {
        TMenuItem* Item = FItems.back();
        Remove(Item);
        delete Item;
    }
    if (FParent)
        FParent->Remove(this);
    FreeCommand(FCommand);
}

void TMenuItem::Click()
{
    // A disabled item ignores the click, whether it comes from a menu command, a shortcut or code.
    if (FEnabled)
        OnClick(this);
}

void TMenuItem::SetCaption(const AnsiString& Value)
{
    // This test, repeated in the other setters, matters because Changed can rebuild a whole menu
    // bar.
    if (FCaption == Value)
        return;
    FCaption = Value;
    Changed();
}

void TMenuItem::SetChecked(bool Value)
{
    if (FChecked == Value)
        return;
    FChecked = Value;
    Changed();
}

void TMenuItem::SetEnabled(bool Value)
{
    if (FEnabled == Value)
        return;
    FEnabled = Value;
    Changed();
}

void TMenuItem::SetVisible(bool Value)
{
    if (FVisible == Value)
        return;
    FVisible = Value;
    Changed();
}

void TMenuItem::SetDefault(bool Value)
{
    if (FDefault == Value)
        return;
    FDefault = Value;
    Changed();
}

void TMenuItem::SetShortCut(TShortCut Value)
{
    if (FShortCut == Value)
        return;
    FShortCut = Value;
    Changed();
}

TMenuItem* TMenuItem::GetItem(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw EComponentError("List index out of bounds (" + IntToStr(Index) + ")");
    return FItems[static_cast<size_t>(Index)];
}

// Climbs to the top of the tree, since FMenu is set only on the root item a TMenu creates. Null
// for an item or branch that is not in a menu.
TMenu* TMenuItem::GetMenu() const
{
    const TMenuItem* Item = this;
    while (Item->FParent)
        Item = Item->FParent;
    return Item->FMenu;
}

int TMenuItem::IndexOf(TMenuItem* Item) const
{
    auto It = std::find(FItems.begin(), FItems.end(), Item);
    return It == FItems.end() ? -1 : static_cast<int>(It - FItems.begin());
}

int TMenuItem::GetMenuIndex() const
{
    return FParent ? FParent->IndexOf(const_cast<TMenuItem*>(this)) : -1;
}

void TMenuItem::Add(TMenuItem* Item)
{
    Insert(Count(), Item);
}

void TMenuItem::Insert(int Index, TMenuItem* Item)
{
    if (!Item)
        return;
    // Walks from this item up to the root. Were an ancestor accepted as a child, the tree would
    // become a loop and walks such as GetMenu would never end.
    for (const TMenuItem* P = this; P; P = P->FParent)
        if (P == Item)
            throw EInvalidOperation("A menu item cannot be inserted into itself");
    if (Item->FParent)
        Item->FParent->Remove(Item);
    // Clamped after the item has left its old parent, which may be this one: with three items,
    // Insert(3) of the first leaves a count of 2, so 3 becomes 2 and the item goes last.
    Index = std::clamp(Index, 0, Count());
    FItems.insert(FItems.begin() + Index, Item);
    Item->FParent = this;
    ItemsChanged();
}

// Only detaches: the item lives on and the caller or its owner still has to delete it. An item
// that is not a child here is ignored.
void TMenuItem::Remove(TMenuItem* Item)
{
    auto It = std::find(FItems.begin(), FItems.end(), Item);
    if (It == FItems.end())
        return;
    FItems.erase(It);
    Item->FParent = nullptr;
    ItemsChanged();
}

void TMenuItem::Delete(int Index)
{
    // Despite the name the item is not destroyed, only taken out of the list. A bad index throws
    // in GetItem.
    Remove(GetItem(Index));
}

// Searches this item and everything below it, depth first. Numbers in use are unique, so the first
// match is the only one.
TMenuItem* TMenuItem::FindByCommand(UINT Command)
{
    if (FCommand == Command)
        return this;
    for (TMenuItem* Item : FItems)
        if (TMenuItem* Found = Item->FindByCommand(Command))
            return Found;
    return nullptr;
}

// A disabled or hidden item is skipped with its whole branch, so shortcuts below it don't work
// either. The item searched from is not tested itself. ShortCut must not be 0, which would match
// any item that has none.
TMenuItem* TMenuItem::FindByShortCut(TShortCut ShortCut)
{
    for (TMenuItem* Item : FItems) {
        if (!Item->FEnabled || !Item->FVisible)
            continue;
        if (Item->FShortCut == ShortCut)
            return Item;
        if (TMenuItem* Found = Item->FindByShortCut(ShortCut))
            return Found;
    }
    return nullptr;
}

// Puts the item at the end of a menu's top level or of another item's list. Null leaves the item
// where it is, and any other kind of component is refused.
void TMenuItem::SetParentComponent(TComponent* Value)
{
    if (auto* Menu = dynamic_cast<TMenu*>(Value))
        Menu->GetItems()->Add(this);
    else if (auto* Item = dynamic_cast<TMenuItem*>(Value))
        Item->Add(this);
    else if (Value)
        throw EInvalidOperation("A " + Value->ClassName() + " cannot hold the menu item " + GetName());
}

TComponent* TMenuItem::GetParentComponent() const
{
    // The root item is internal to its menu, so a top-level item names the menu as its parent,
    // matching what SetParentComponent accepts.
    if (FParent && FParent->FMenu)
        return FParent->FMenu;
    return FParent;
}

void TMenuItem::Changed()
{
    if (TMenu* Menu = GetMenu())
        Menu->MenuChanged();
}

void TMenuItem::ItemsChanged()
{
    if (TMenu* Menu = GetMenu())
        Menu->ItemsChanged(this);
}

void TMenuItem::AppendTo(HMENU Menu)
{
    // Cleared first because the item may no longer be a drop-down; TMainMenu::ItemsChanged reads a
    // null handle as "no drop-down here".
    FHandle = nullptr;
    if (!FVisible)
        return;
    if (IsLine()) {
        AppendMenuA(Menu, MF_SEPARATOR, 0, nullptr);
        return;
    }
    UINT Flags = MF_STRING | (FChecked ? MF_CHECKED : 0) | (FEnabled ? 0 : MF_GRAYED);
    AnsiString Text = FCaption;
    // Text after a tab is set in the menu's shortcut column: "Open" with Ctrl and O becomes
    // "Open", a tab, "Ctrl+O".
    if (FShortCut)
        Text += "\t" + ShortCutToText(FShortCut);
    if (!FItems.empty()) {
        // The drop-down is filled before it is attached. Once attached it belongs to Menu and is
        // destroyed with it, so FHandle is a reference and not something to free.
        FHandle = CreatePopupMenu();
        for (TMenuItem* Item : FItems)
            Item->AppendTo(FHandle);
        AppendMenuA(Menu, Flags | MF_POPUP, reinterpret_cast<UINT_PTR>(FHandle), Text.c_str());
    } else {
        AppendMenuA(Menu, Flags, FCommand, Text.c_str());
    }
    if (FDefault)
        SetMenuDefaultItem(Menu, FCommand, FALSE);
}

// Only forgets the handles, for this item and all below it. The native drop-downs are destroyed by
// whoever destroys the menu that holds them.
void TMenuItem::DestroyHandles()
{
    FHandle = nullptr;
    for (TMenuItem* Item : FItems)
        Item->DestroyHandles();
}

// ---- TMenu ----

IMPLEMENT_CLASS(TMenu, TComponent)
PUBLISHED_PROPERTY(TMenu, "Items", tkClass, &TMenu::GetItems, nullptr);

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner)
{
    // The root item is never shown: its children are the menu's top level. FMenu marks it as the
    // root and is how changes find their way here.
    FItems = new TMenuItem(this);
    FItems->FMenu = this;
}

TMenu::~TMenu()
{
    Destroying();
    DestroyMenuHandle();
    TMenuItem* Items = FItems;
    // Both links are cut before the items go, so that their removals during deletion find no menu
    // and don't call into this half-destroyed one.
    FItems = nullptr;
    Items->FMenu = nullptr;
    delete Items;
}

// Builds the native menu on first use. The handle stays with this object and goes stale at the
// next change, so callers should ask again and not keep it.
HMENU TMenu::GetHandle()
{
    if (!FHandle)
        FHandle = CreateMenuHandle();
    return FHandle;
}

HMENU TMenu::CreateMenuHandle()
{
    HMENU Menu = CreatePopupMenu();
    for (TMenuItem* Item : FItems->FItems)
        Item->AppendTo(Menu);
    return Menu;
}

void TMenu::DestroyMenuHandle()
{
    if (!FHandle)
        return;
    // DestroyMenu takes the sub-menus with it.
    DestroyMenu(FHandle);
    FHandle = nullptr;
    if (FItems)
        FItems->DestroyHandles();
}

void TMenu::MenuChanged()
{
    if (IsDestroying())
        return;
    DestroyMenuHandle();
}

bool TMenu::DispatchCommand(UINT Command)
{
    TMenuItem* Item = FindItem(Command);
    // The root item has a command number too but is nothing a user can pick. For a disabled item
    // the answer is still true, though Click does nothing.
    if (!Item || Item == FItems)
        return false;
    Item->Click();
    return true;
}

// A shortcut is the virtual key in the low byte with flags for Shift, Ctrl and Alt added. A
// modifier pressed alone, or a key above 0xFF that would spill into the flags, gives 0, meaning no
// shortcut.
TShortCut ShortCutOfKey(Word Key, TShiftState Shift)
{
    if (Key == 0 || Key == VK_SHIFT || Key == VK_CONTROL || Key == VK_MENU || Key > 0xFF)
        return 0;
    TShortCut ShortCut = static_cast<TShortCut>(Key);
    if (Shift.Contains(ssShift))
        ShortCut |= scShift;
    if (Shift.Contains(ssCtrl))
        ShortCut |= scCtrl;
    if (Shift.Contains(ssAlt))
        ShortCut |= scAlt;
    return ShortCut;
}

bool TMenu::IsShortCut(Word Key, TShiftState Shift)
{
    const TShortCut ShortCut = ShortCutOfKey(Key, Shift);
    if (!ShortCut)
        return false;
    TMenuItem* Item = FItems->FindByShortCut(ShortCut);
    if (!Item)
        return false;
    Item->Click();
    return true;
}

// ---- TMainMenu ----

IMPLEMENT_CLASS(TMainMenu, TMenu)

TMainMenu::TMainMenu(TComponent* AOwner) : TMenu(AOwner) {}

// Runs before ~TMenu, which destroys the HMENU the form may still be showing.
TMainMenu::~TMainMenu()
{
    Destroying();
    // The window must let go of the menu before it is destroyed.
    if (FForm)
        FForm->SetMenu(nullptr);
}

// A menu bar needs CreateMenu; the base class makes a pop-up. The items are appended the same way.
HMENU TMainMenu::CreateMenuHandle()
{
    HMENU Menu = CreateMenu();
    for (TMenuItem* Item : FItems->FItems)
        Item->AppendTo(Menu);
    return Menu;
}

// The menu bar a form shows is rebuilt at once, the new one in place before the
// old one is destroyed.
void TMainMenu::MenuChanged()
{
    // Without a handle nothing has been built yet, and GetHandle will read the changed tree when
    // it is first called.
    if (IsDestroying() || !FHandle)
        return;
    // With no live window to show the bar, the handle is simply dropped and made again on demand.
    if (!FForm || !FForm->HandleAllocated() || FForm->IsDestroying()) {
        TMenu::MenuChanged();
        return;
    }
    HMENU Old = FHandle;
    FHandle = nullptr;
    FItems->DestroyHandles();
    FHandle = CreateMenuHandle();
    ::SetMenu(FForm->GetHandle(), FHandle);
    // SetMenu doesn't free the menu it replaces, so the old one is destroyed here. DrawMenuBar is
    // then needed because a changed bar is not repainted by itself.
    DestroyMenu(Old);
    DrawMenuBar(FForm->GetHandle());
}

// Items added to a drop-down that the bar shows, or taken from it, while it keeps
// some: the drop-down is refilled where it is. The bar itself stays as it is, and
// setting it again would redraw the form's whole frame; a drop-down is laid out
// each time it opens.
void TMainMenu::ItemsChanged(TMenuItem* Item)
{
    // The bar must be rebuilt when its own top level changed, or when the item turns from a plain
    // command into a drop-down (no handle yet) or back (no children left), since its entry in the
    // parent menu then changes kind.
    if (IsDestroying() || !FHandle || !FForm || !FForm->HandleAllocated() || FForm->IsDestroying() ||
        Item == FItems || !Item->FHandle || Item->FItems.empty()) {
        MenuChanged();
        return;
    }
    // The drop-down keeps its HMENU, so the parent's entry stays valid. Entries are taken from
    // position 0 until none is left, as the others move up each time.
    HMENU Popup = Item->FHandle;
    // DeleteMenu destroys the drop-downs of the items it takes.
    while (GetMenuItemCount(Popup) > 0)
        DeleteMenu(Popup, 0, MF_BYPOSITION);
    for (TMenuItem* Child : Item->FItems) {
        // Needed because AppendTo returns early for a hidden child and would leave the items below
        // it with handles of drop-downs just destroyed.
        Child->DestroyHandles();
        Child->AppendTo(Popup);
    }
}

// Builds the text shown beside a caption, with the modifiers in the fixed order Ctrl, Shift, Alt.
// The shortcut 0 gives an empty text.
AnsiString ShortCutToText(TShortCut ShortCut)
{
    if (!ShortCut)
        return AnsiString();
    AnsiString Text;
    if (ShortCut & scCtrl)
        Text += "Ctrl+";
    if (ShortCut & scShift)
        Text += "Shift+";
    if (ShortCut & scAlt)
        Text += "Alt+";
    const UINT Key = ShortCut & 0xFF;
    // For digits and capital letters the virtual key code equals the character code, so it can be
    // appended as it is.
    if ((Key >= '0' && Key <= '9') || (Key >= 'A' && Key <= 'Z'))
        return Text + static_cast<char>(Key);
    // Function key codes are consecutive: VK_F5 - VK_F1 + 1 is 5, giving "F5".
    if (Key >= VK_F1 && Key <= VK_F12)
        return Text + "F" + IntToStr(Key - VK_F1 + 1);
    char Name[64];
    const UINT Scan = MapVirtualKeyA(Key, 0);
    // Windows names the remaining keys in the user's language, and expects the scan code from bit
    // 16 upwards. A key without a name is shown by its number, such as "#200".
    if (GetKeyNameTextA(static_cast<LONG>(Scan << 16), Name, sizeof(Name)) > 0)
        return Text + Name;
    return Text + "#" + IntToStr(Key);
}
