/*
 * Gives the layout tests a form whose fields and handlers are published by name, so that loading
 * the layout can fill the fields and connect the events. The constructor loads the layout, and
 * from then on the handlers that log add their name and detail to Events, which the tests read.
 * FormClose answers with the action a test has chosen, and the destructor reports the form's end
 * through a shared static pointer.
 */
#include "LayoutTestForm.h"

IMPLEMENT_CLASS(TLayoutTestForm, TForm)
PUBLISHED_FIELD(TLayoutTestForm, Pages);
PUBLISHED_FIELD(TLayoutTestForm, First);
PUBLISHED_FIELD(TLayoutTestForm, Path);
PUBLISHED_FIELD(TLayoutTestForm, Go);
PUBLISHED_FIELD(TLayoutTestForm, Async);
PUBLISHED_FIELD(TLayoutTestForm, Items);
PUBLISHED_FIELD(TLayoutTestForm, Title);
PUBLISHED_FIELD(TLayoutTestForm, Second);
PUBLISHED_FIELD(TLayoutTestForm, Memo);
PUBLISHED_FIELD(TLayoutTestForm, Third);
PUBLISHED_FIELD(TLayoutTestForm, Picture);
PUBLISHED_FIELD(TLayoutTestForm, Note);
PUBLISHED_FIELD(TLayoutTestForm, MainMenu);
PUBLISHED_FIELD(TLayoutTestForm, FileMenu);
PUBLISHED_FIELD(TLayoutTestForm, OpenItem);
PUBLISHED_FIELD(TLayoutTestForm, ExitItem);
PUBLISHED_FIELD(TLayoutTestForm, HelpMenu);
// The layout refers to handlers by these names, so renaming one here means changing the layout as
// well.
PUBLISHED_METHOD(TLayoutTestForm, FormClose);
PUBLISHED_METHOD(TLayoutTestForm, PagesChange);
PUBLISHED_METHOD(TLayoutTestForm, PathKeyPress);
PUBLISHED_METHOD(TLayoutTestForm, GoClick);
PUBLISHED_METHOD(TLayoutTestForm, AsyncClick);
PUBLISHED_METHOD(TLayoutTestForm, ItemsClick);
PUBLISHED_METHOD(TLayoutTestForm, ItemsKeyDown);
PUBLISHED_METHOD(TLayoutTestForm, MemoKeyDown);
PUBLISHED_METHOD(TLayoutTestForm, OpenItemClick);
PUBLISHED_METHOD(TLayoutTestForm, ExitItemClick);
PUBLISHED_METHOD(TLayoutTestForm, HelpMenuClick);

// Shared by all forms of the class; null means that no test is watching.
bool* TLayoutTestForm::Destroyed = nullptr;

TLayoutTestForm::TLayoutTestForm(TComponent* AOwner) : TForm(AOwner)
{
    // The load must wait for the constructor body: the fields' null initialisers run before it and
    // would wipe pointers bound any earlier.
    LoadLayout();
}

TLayoutTestForm::~TLayoutTestForm()
{
    if (Destroyed)
        *Destroyed = true;
}

void TLayoutTestForm::FormClose(TObject*, TCloseAction& Action)
{
    Events.push_back("FormClose");
    Action = CloseAction;
}

void TLayoutTestForm::PagesChange(TObject*)
{
    Events.push_back("PagesChange(" + Pages->GetActivePage()->GetName() + ")");
}

void TLayoutTestForm::PathKeyPress(TObject*, char& Key)
{
    // The key is logged before the digit check, so a swallowed key still shows in Events.
    Events.push_back(std::string("PathKeyPress(") + Key + ")");
    // The path takes no digits.
    if (Key >= '0' && Key <= '9')
        Key = 0;
}

void TLayoutTestForm::GoClick(TObject*)
{
    Events.push_back("GoClick");
}

void TLayoutTestForm::AsyncClick(TObject*)
{
    Events.push_back(std::string("AsyncClick(") + (Async->GetChecked() ? "true" : "false") + ")");
}

void TLayoutTestForm::ItemsClick(TObject*)
{
    Events.push_back("ItemsClick(" + std::to_string(Items->GetItemIndex()) + ")");
}

void TLayoutTestForm::ItemsKeyDown(TObject*, Word& Key, TShiftState Shift)
{
    Events.push_back("ItemsKeyDown(" + std::to_string(Key) + (Shift.Contains(ssCtrl) ? ",ctrl" : "") + ")");
}

void TLayoutTestForm::MemoKeyDown(TObject*, Word& Key, TShiftState Shift)
{
    // Key is a virtual key code, so 'Z' matches whatever the state of Shift.
    if (Shift.Contains(ssCtrl) && Key == 'Z')
        Memo->Clear();
}

void TLayoutTestForm::OpenItemClick(TObject*)
{
    Events.push_back("OpenItemClick");
}

void TLayoutTestForm::ExitItemClick(TObject*)
{
    Events.push_back("ExitItemClick");
    // This leads on to FormClose, whose event therefore follows this one.
    Close();
}

void TLayoutTestForm::HelpMenuClick(TObject*)
{
    Events.push_back("HelpMenuClick");
}
