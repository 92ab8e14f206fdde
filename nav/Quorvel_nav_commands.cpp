// Control commands: act on the IDE control a path names, when it is of the kind the
// command needs. Each resolves its path afresh, holds nothing between calls, and
// lets the IDE's own exceptions go on to the caller.
#include "Quorvel_nav.h"

#include "ComCtrls.h"
#include "Menus.h"
#include "StdCtrls.h"

#include <windows.h>

namespace {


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

size_t StackLeft()
{
    // The stack grows down from the top of one reservation, so what is left is
    // the distance from here to the reservation's base. Asked afresh each time: a
    // thread of the IDE other than the one that asked before has its own.
    volatile char Here = 0;
    MEMORY_BASIC_INFORMATION Region;
    if (VirtualQuery(const_cast<char*>(&Here), &Region, sizeof(Region)) != sizeof(Region))
        return ~size_t(0); // the address of a local always answers; nothing to judge by
    return reinterpret_cast<uintptr_t>(&Here) - reinterpret_cast<uintptr_t>(Region.AllocationBase);
}

bool StackFitsClick(size_t Extra)
{
    return StackLeft() >= ClickStackMargin + Extra;
}

bool ClickMenuItem(const AnsiString& Path)
{
    TMenuItem* Item = ControlAt<TMenuItem>(Path);
    if (!Item || !StackFitsClick())
        return false;
    // The item's own Click, whatever its class overrides it with, as for a user's pick.
    Item->Click();
    return true;
}

bool ClickButton(const AnsiString& Path)
{
    TButton* Button = ControlAt<TButton>(Path);
    if (!Button || !StackFitsClick())
        return false;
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
