// Control commands: act on the IDE control a path names, when it is of the kind the
// command needs. Each resolves its path afresh, holds nothing between calls, and
// lets the IDE's own exceptions go on to the caller.
#include "Quorvel_nav.h"

#include "ComCtrls.h"
#include "Menus.h"
#include "StdCtrls.h"

#include <windows.h>

namespace {

// How deep the clicks that ClickMenuItem and ClickButton start are nested right
// now: a click whose IDE code (a modal dialog's loop included) leads to another.
int ClickDepth = 0;

class TClickLevel {
public:
    TClickLevel() { ++ClickDepth; }
    ~TClickLevel() { --ClickDepth; }
    TClickLevel(const TClickLevel&) = delete;
    TClickLevel& operator=(const TClickLevel&) = delete;
};

// Told when the box it watches is destroyed, so that nothing reads the box after
// that. Lives only during one command; owned by no one.
class TBoxWatch : public TComponent {
public:
    explicit TBoxWatch(TCheckBox* Box) : TComponent(nullptr), FBox(Box) { Box->FreeNotification(this); }
    ~TBoxWatch() override
    {
        if (FBox)
            FBox->RemoveFreeNotification(this);
    }
    // The box, or null once it is gone.
    TCheckBox* Box() const { return FBox; }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override
    {
        TComponent::Notification(AComponent, Operation);
        if (Operation == opRemove && AComponent == FBox)
            FBox = nullptr;
    }

private:
    TCheckBox* FBox;
};

} // namespace

bool ClickMenuItem(const AnsiString& Path)
{
    TMenuItem* Item = ControlAt<TMenuItem>(Path);
    if (!Item || ClickDepth >= MaxNestedClicks)
        return false;
    TClickLevel Level;
    // The item's own Click, whatever its class overrides it with, as for a user's pick.
    Item->Click();
    return true;
}

bool ClickButton(const AnsiString& Path)
{
    TButton* Button = ControlAt<TButton>(Path);
    if (!Button || ClickDepth >= MaxNestedClicks)
        return false;
    TClickLevel Level;
    Button->Click();
    return true;
}

AnsiString GetEditText(const AnsiString& Path)
{
    TEdit* Edit = ControlAt<TEdit>(Path);
    if (!Edit)
        return AnsiString();
    return Edit->GetText();
}

bool SetEditText(const AnsiString& Path, const AnsiString& Text)
{
    TEdit* Edit = ControlAt<TEdit>(Path);
    if (!Edit)
        return false;
    Edit->SetText(Text);
    return true;
}

bool GetCheckBox(const AnsiString& Path)
{
    TCheckBox* Box = ControlAt<TCheckBox>(Path);
    if (!Box)
        return false;
    return Box->GetChecked();
}

bool SetCheckBox(const AnsiString& Path, bool Checked)
{
    TCheckBox* Box = ControlAt<TCheckBox>(Path);
    if (!Box)
        return false;
    if (Box->GetChecked() == Checked)
        return true;
    // BM_CLICK goes through the box's own click handling, so a handler that puts
    // the old state back runs before we read the state again.
    TBoxWatch Watch(Box);
    SendMessageA(Box->GetHandle(), BM_CLICK, 0, 0);
    // The answer is about the box that was clicked, whatever the path names now;
    // its own handler may have freed it (or its form), and then it is not in the
    // wanted state.
    return Watch.Box() && Watch.Box()->GetChecked() == Checked;
}

bool SetActivePage(const AnsiString& PagePath, const AnsiString& SheetPath)
{
    // Both paths are resolved before either is tested, so a malformed sheet path
    // raises its conversion error even when the page control path names nothing.
    TPageControl* Pages = ControlAt<TPageControl>(PagePath);
    TTabSheet* Sheet = ControlAt<TTabSheet>(SheetPath);
    if (!Pages || !Sheet)
        return false;
    // Whether a sheet of another page control is shown is the page control's rule.
    Pages->SetActivePage(Sheet);
    return true;
}
