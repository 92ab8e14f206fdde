// The IDE's main menu as the tool services hand it to packages
// (ToolServices->GetMainMenu()). A package adds its commands here instead of
// knowing the IDE's forms:
//
//     if (TIMainMenuIntf* Menu = ToolServices ? ToolServices->GetMainMenu() : nullptr) {
//         if (TIMenuItemIntf* Tools = Menu->FindMenuItem("ToolsMenu")) {
//             TIMenuItemIntf* Item = Tools->InsertItem(Tools->GetItemCount(), "&Inspect...",
//                 "ToolsInspectItem", "Inspect a component", 0,
//                 [](TIMenuItemIntf*) { ShowInspector(); });
//             if (Item)
//                 Item->Release();
//             Tools->Release();
//         }
//         Menu->Release();
//     }
//
// The menu items are the main form's own TMenuItem objects: an inserted item is
// owned by the form that owns the item it is inserted into, so its component path
// is like that of any other menu item of that form
// ("Application->MainForm[TMainForm]->ToolsInspectItem[TMenuItem]"), and a click
// on it, by the user or by path through the navigation library, runs its OnClick.
// The IDE destroys such items with its forms, before it unloads the packages, so
// an OnClick never outlives the package's code.
//
// Reference counting is that of TInterface: every TIMenuItemIntf and
// TIMainMenuIntf answered by a call carries one reference for the caller, who
// releases it. An interface object may outlive its menu item: once the item is
// destroyed (by DestroyMenuItem or with its form) the object answers empty names,
// zero counts and nulls, and changes nothing.
#pragma once

#include "Menus.h"
#include "VirtIntf.h"

#include <functional>

class TIMenuItemIntf;

// Runs when the item is clicked; Item is the clicked item, valid during the call
// (it is released afterwards: AddRef it to keep it).
using TIMenuClickEvent = std::function<void(TIMenuItemIntf* Item)>;

class TIMenuItemIntf : public TInterface {
public:
    // Creates a sub-item at Index (clamped to 0..GetItemCount(); -1 appends) with
    // that caption, component name (empty, or an identifier no other component of
    // the form has), hint and shortcut. Null, with nothing created, when the name
    // cannot be given or this item is gone.
    virtual TIMenuItemIntf* InsertItem(int Index, const AnsiString& Caption, const AnsiString& Name,
                                       const AnsiString& Hint, TShortCut ShortCut,
                                       TIMenuClickEvent OnClick) = 0;
    // Destroys the item and its sub-items; false when it is gone already.
    virtual bool DestroyMenuItem() = 0;

    virtual AnsiString GetName() = 0;
    virtual AnsiString GetCaption() = 0;
    virtual AnsiString GetHint() = 0;
    // The position among its parent's sub-items; -1 for a top item or a gone one.
    virtual int GetIndex() = 0;
    virtual int GetItemCount() = 0;
    // The sub-item at Index, or null outside 0..GetItemCount()-1.
    virtual TIMenuItemIntf* GetItem(int Index) = 0;
    // The item it is a sub-item of, or null.
    virtual TIMenuItemIntf* GetParent() = 0;
    virtual bool GetEnabled() = 0;
    virtual void SetEnabled(bool Value) = 0;
    virtual bool GetChecked() = 0;
    virtual void SetChecked(bool Value) = 0;
    virtual void SetCaption(const AnsiString& Value) = 0;
};

class TIMainMenuIntf : public TInterface {
public:
    // The menu's nameless root item: its sub-items are the menu bar's entries
    // (File, Edit, ...); InsertItem on it adds an entry to the bar.
    virtual TIMenuItemIntf* GetMenuItems() = 0;
    // The item of this menu, at any depth, whose component name is Name, or null.
    virtual TIMenuItemIntf* FindMenuItem(const AnsiString& Name) = 0;
};

// The interfaces over a live menu, as the IDE answers them (the caller releases
// the answer); null for a null menu.
TIMainMenuIntf* NewMainMenuIntf(TMenu* Menu);
TIMenuItemIntf* NewMenuItemIntf(TMenuItem* Item);
