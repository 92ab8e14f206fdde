/*
 * Wraps live menus and menu items in reference-counted objects that packages can hold. Each
 * wrapper reaches its target through a TItemWatch, which turns null when the target is destroyed,
 * so the methods look the target up again on every call and answer a neutral value once it is
 * gone. Wrappers are made on demand by the two factory functions at the end, so two wrappers may
 * stand for the same item. Releasing a wrapper never destroys the menu item; only DestroyMenuItem
 * does.
 */
#include "MenuIntf.h"

namespace {

// Told when the item it watches is destroyed, so that an interface object kept by
// a package never reaches a freed item. Owned by the interface object, never in
// the component tree.
class TItemWatch : public TComponent {
public:
    explicit TItemWatch(TComponent* Watched) : TComponent(nullptr), FWatched(Watched)
    {
        if (FWatched)
            FreeNotification(FWatched);
    }
    // Withdraws the request when the wrapper goes first, so that the item does not later notify a
    // freed watch.
    ~TItemWatch() override
    {
        if (FWatched)
            RemoveFreeNotification(FWatched);
    }
    TComponent* Watched() const { return FWatched; }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override
    {
        // Notifications can concern other components too, so the pointer is compared before it is
        // cleared.
        if (Operation == opRemove && AComponent == FWatched)
            FWatched = nullptr;
    }

private:
    TComponent* FWatched;
};

// The form (or other component) that owns the items of Item's menu: an item of a
// menu's root is owned by the menu, whose own owner is the form.
TComponent* ItemOwnerFor(TMenuItem* Parent)
{
    // An item in a submenu normally has the form as its owner already and needs no second step.
    // The answer is null when the menu itself has no owner.
    TComponent* Owner = Parent->GetOwner();
    if (dynamic_cast<TMenu*>(Owner))
        Owner = Owner->GetOwner();
    return Owner;
}

class TMenuItemIntf : public TIMenuItemIntf {
public:
    explicit TMenuItemIntf(TMenuItem* Item) : FWatch(Item) {}

    TIMenuItemIntf* InsertItem(int Index, const AnsiString& Caption, const AnsiString& Name,
                               const AnsiString& Hint, TShortCut ShortCut, TIMenuClickEvent OnClick) override
    {
        TMenuItem* Parent = Item();
        if (!Parent)
            return nullptr;
        TComponent* Owner = ItemOwnerFor(Parent);
        // A taken name is refused before anything is created. An empty name skips the test, since
        // many items may be nameless.
        if (!Name.empty() && Owner && Owner->FindComponent(Name))
            return nullptr;
        auto* Created = new TMenuItem(Owner);
        try {
            // SetName can throw, for instance for a name that is not an identifier. The item is
            // then deleted, so a failed call leaves nothing behind in the owner.
            Created->SetName(Name);
        } catch (const Exception&) {
            delete Created;
            return nullptr;
        }
        Created->SetCaption(Caption);
        Created->SetHint(Hint);
        Created->SetShortCut(ShortCut);
        // The handler is copied into the closure and so lives as long as the item, not the wrapper
        // that inserted it. Each click gets a fresh wrapper, released when the handler returns; a
        // handler that keeps it must call AddRef.
        if (OnClick)
            Created->OnClick = TNotifyEvent([OnClick](TObject* Sender) {
                TIMenuItemIntf* Clicked = NewMenuItemIntf(dynamic_cast<TMenuItem*>(Sender));
                // Released however the handler leaves: an exception goes on to the
                // application, which reports it.
                struct TRelease {
                    TIMenuItemIntf* I;
                    ~TRelease() { I->Release(); }
                } Release{Clicked};
                OnClick(Clicked);
            });
        // The item is inserted only after its name, caption and handler are set, so the menu never
        // shows it half prepared. A negative Index becomes the current count, which appends: with
        // three sub-items, -1 inserts at 3.
        Parent->Insert(Index < 0 ? Parent->Count() : Index, Created);
        return NewMenuItemIntf(Created);
    }

    bool DestroyMenuItem() override
    {
        TMenuItem* I = Item();
        if (!I)
            return false;
        // Deleting the item notifies FWatch, so this wrapper and any other on the same item find
        // null from then on, and a second call answers false.
        delete I;
        return true;
    }

    AnsiString GetName() override { return Item() ? Item()->GetName() : AnsiString(); }
    AnsiString GetCaption() override { return Item() ? Item()->GetCaption() : AnsiString(); }
    AnsiString GetHint() override { return Item() ? Item()->GetHint() : AnsiString(); }
    int GetIndex() override { return Item() ? Item()->GetMenuIndex() : -1; }
    int GetItemCount() override { return Item() ? Item()->Count() : 0; }
    // Each successful call makes a new wrapper, which the caller must release even when asking for
    // the same index again.
    TIMenuItemIntf* GetItem(int Index) override
    {
        TMenuItem* I = Item();
        if (!I || Index < 0 || Index >= I->Count())
            return nullptr;
        return NewMenuItemIntf(I->GetItem(Index));
    }
    TIMenuItemIntf* GetParent() override
    {
        TMenuItem* I = Item();
        // The root item has no parent, and the factory turns that null into a null answer.
        return I ? NewMenuItemIntf(I->GetParent()) : nullptr;
    }
    bool GetEnabled() override { return Item() && Item()->GetEnabled(); }
    void SetEnabled(bool Value) override
    {
        if (TMenuItem* I = Item())
            I->SetEnabled(Value);
    }
    bool GetChecked() override { return Item() && Item()->GetChecked(); }
    void SetChecked(bool Value) override
    {
        if (TMenuItem* I = Item())
            I->SetChecked(Value);
    }
    void SetCaption(const AnsiString& Value) override
    {
        if (TMenuItem* I = Item())
            I->SetCaption(Value);
    }

private:
    // The unchecked cast holds because the constructor, which alone sets the watched component,
    // takes a TMenuItem.
    TMenuItem* Item() const { return static_cast<TMenuItem*>(FWatch.Watched()); }

    TItemWatch FWatch;
};

// Searches depth first and does not test Item itself. A match inside an earlier entry's submenu is
// found before a later sibling of that entry.
TMenuItem* FindByName(TMenuItem* Item, const AnsiString& Name)
{
    for (int I = 0; I < Item->Count(); ++I) {
        TMenuItem* Sub = Item->GetItem(I);
        if (Sub->GetName() == Name)
            return Sub;
        if (TMenuItem* Found = FindByName(Sub, Name))
            return Found;
    }
    return nullptr;
}

// Watches the menu rather than its root item, so both lookups answer null once the menu is
// destroyed.
class TMainMenuIntf : public TIMainMenuIntf {
public:
    explicit TMainMenuIntf(TMenu* Menu) : FWatch(Menu) {}

    TIMenuItemIntf* GetMenuItems() override
    {
        TMenu* M = Menu();
        return M ? NewMenuItemIntf(M->GetItems()) : nullptr;
    }
    TIMenuItemIntf* FindMenuItem(const AnsiString& Name) override
    {
        TMenu* M = Menu();
        // An empty name would match the first nameless item, such as a separator, so it is
        // refused.
        if (!M || Name.empty())
            return nullptr;
        TMenuItem* Found = FindByName(M->GetItems(), Name);
        return Found ? NewMenuItemIntf(Found) : nullptr;
    }

private:
    TMenu* Menu() const { return static_cast<TMenu*>(FWatch.Watched()); }

    TItemWatch FWatch;
};

} // namespace

// The new object's count starts at one, and that reference is the caller's; no AddRef is needed
// here.
TIMainMenuIntf* NewMainMenuIntf(TMenu* Menu)
{
    return Menu ? new TMainMenuIntf(Menu) : nullptr;
}

TIMenuItemIntf* NewMenuItemIntf(TMenuItem* Item)
{
    return Item ? new TMenuItemIntf(Item) : nullptr;
}
