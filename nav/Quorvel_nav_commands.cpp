// Control commands: act on the IDE control a path names, when it is of the kind the
// command needs. Each resolves its path afresh, holds nothing between calls, and
// lets the IDE's own exceptions go on to the caller.
#include "Quorvel_nav.h"

#include "ComCtrls.h"
#include "Menus.h"
#include "StdCtrls.h"

#include <windows.h>

#include <algorithm>
#include <vector>

namespace {

// The kind test is on the named classes themselves: an edit or a check box of some
// other family does not qualify, even if it has text or a checked state.
template <class T>
T* Resolve(const AnsiString& Path)
{
    return dynamic_cast<T*>(ComponentFromPath(Path));
}

// The items and buttons whose click ClickMenuItem or ClickButton has started and
// that has not returned yet. A click that leads back to the same control (a script
// window's ClickButton whose Path names that very button, two windows naming each
// other's) would otherwise recurse until the stack runs out and takes the IDE with
// it. Only pointers are compared: a control freed by its own click is not touched.
std::vector<const TComponent*> ClicksRunning;

class TClickRunning {
public:
    explicit TClickRunning(const TComponent* Control) : FControl(Control) { ClicksRunning.push_back(Control); }
    ~TClickRunning()
    {
        auto It = std::find(ClicksRunning.rbegin(), ClicksRunning.rend(), FControl);
        if (It != ClicksRunning.rend())
            ClicksRunning.erase(std::next(It).base());
    }
    static bool Contains(const TComponent* Control)
    {
        return std::find(ClicksRunning.begin(), ClicksRunning.end(), Control) != ClicksRunning.end();
    }

private:
    const TComponent* FControl;
};

} // namespace

bool ClickMenuItem(const AnsiString& Path)
{
    TMenuItem* Item = Resolve<TMenuItem>(Path);
    if (!Item || TClickRunning::Contains(Item))
        return false;
    TClickRunning Running(Item);
    // The item's own Click, whatever its class overrides it with, as for a user's pick.
    Item->Click();
    return true;
}

bool ClickButton(const AnsiString& Path)
{
    TButton* Button = Resolve<TButton>(Path);
    if (!Button || TClickRunning::Contains(Button))
        return false;
    TClickRunning Running(Button);
    Button->Click();
    return true;
}

AnsiString GetEditText(const AnsiString& Path)
{
    TEdit* Edit = Resolve<TEdit>(Path);
    if (!Edit)
        return AnsiString();
    return Edit->GetText();
}

bool SetEditText(const AnsiString& Path, const AnsiString& Text)
{
    TEdit* Edit = Resolve<TEdit>(Path);
    if (!Edit)
        return false;
    Edit->SetText(Text);
    return true;
}

bool GetCheckBox(const AnsiString& Path)
{
    TCheckBox* Box = Resolve<TCheckBox>(Path);
    if (!Box)
        return false;
    return Box->GetChecked();
}

bool SetCheckBox(const AnsiString& Path, bool Checked)
{
    TCheckBox* Box = Resolve<TCheckBox>(Path);
    if (!Box)
        return false;
    if (Box->GetChecked() == Checked)
        return true;
    // BM_CLICK goes through the box's own click handling, so a handler that puts
    // the old state back runs before we read the state again.
    SendMessageA(Box->GetHandle(), BM_CLICK, 0, 0);
    // Looked up again: the box's own handler may have freed it (or its form).
    Box = Resolve<TCheckBox>(Path);
    return Box && Box->GetChecked() == Checked;
}

bool SetActivePage(const AnsiString& PagePath, const AnsiString& SheetPath)
{
    // Both paths are resolved before either is tested, so a malformed sheet path
    // raises its conversion error even when the page control path names nothing.
    TPageControl* Pages = Resolve<TPageControl>(PagePath);
    TTabSheet* Sheet = Resolve<TTabSheet>(SheetPath);
    if (!Pages || !Sheet)
        return false;
    // Whether a sheet of another page control is shown is the page control's rule.
    Pages->SetActivePage(Sheet);
    return true;
}
