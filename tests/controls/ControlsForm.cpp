/*
 * Builds in code a shown form with the kinds of control the tests act on, and a second form that a
 * menu item opens as a modal dialog. The constructor fills each control before hooking its
 * handler, and the handlers write to the object's counters and vectors, where a test reads what
 * ran. Those handlers capture the object itself, so it must outlive both forms; the destructor
 * deletes them while the members still exist.
 */
#include "ControlsForm.h"

#include "TreeControls.h"

#include "tests/support/Pump.h"

namespace {

// The form is both owner and parent: as owner it frees the control and holds it under its name, as
// parent it gives the control a window to stand in.
template <class T>
T* Control(TForm* Form, const char* Name, int X, int Y, int W, int H)
{
    T* C = new T(Form);
    C->SetName(Name);
    C->SetParent(Form);
    C->SetBounds(X, Y, W, H);
    return C;
}

} // namespace

AnsiString TControlsForm::Path()
{
    // The name here has to match the SetName in the constructor, and Application comes first
    // because it owns the form.
    return "Application->ControlsForm[TForm]";
}

AnsiString TControlsForm::At(const char* Label)
{
    return Path() + "->" + Label;
}

TControlsForm::TControlsForm()
{
    Form = new TForm(Application);
    Form->SetName("ControlsForm");
    Form->SetBounds(40, 40, 600, 440);
    Form->SetCaption("Controls");

    Menu = new TMainMenu(Form);
    Menu->SetName("Menu1");
    // Items are owned by the form, not by the menu, so their paths run straight from the form, as
    // in Make1[TMenuItem].
    auto Item = [this](const char* Name, const char* Caption, TShortCut Key) {
        auto* I = new TMenuItem(Form);
        I->SetName(Name);
        I->SetCaption(Caption);
        I->SetShortCut(Key);
        Menu->GetItems()->Add(I);
        return I;
    };
    Item("Make1", "&Make", scCtrl | VK_F9)->OnClick = [this](TObject*) { ++Makes; };
    // Dialog is still null here; the handler reads the member when it runs, after the constructor
    // has made it.
    Item("Find1", "&Find...", scCtrl | 'D')->OnClick = [this](TObject*) { DialogResult = Dialog->ShowModal(); };
    Form->SetMenu(Menu);

    Files = Control<TListBox>(Form, "Files", 10, 10, 150, 80);
    // "Warning" stands at 1 and 3, so a choice by text can be told from a choice by index.
    for (const char* Text : {"Unit1.cpp", "Warning", "Unit2.cpp", "Warning"})
        Files->GetItems()->Add(Text);
    Files->OnClick = [this](TObject*) { Chosen.push_back(Files->GetItemIndex()); };
    Files->OnDblClick = [this](TObject*) { ++DoubleClicks; };
    Hidden = Control<TListBox>(Form, "Hidden", 170, 10, 60, 40);
    Hidden->GetItems()->Add("x");
    Hidden->SetVisible(false);
    Off = Control<TListBox>(Form, "Off", 240, 10, 60, 40);
    Off->GetItems()->Add("x");
    Off->SetEnabled(false);
    Options = Control<TCheckListBox>(Form, "Options", 310, 10, 120, 60);
    Options->GetItems()->Add("Map file");
    Options->GetItems()->Add("Debug info");
    Options->SetChecked(0, true);
    Options->OnClickCheck = [this](TObject*) { ++Ticks; };
    Pick = Control<TComboBox>(Form, "Pick", 440, 10, 120, 24);
    Pick->SetStyle(csDropDownList);
    Pick->GetItems()->Add("Classic");
    Pick->GetItems()->Add("IDE");
    Find = Control<TComboBox>(Form, "Find", 440, 50, 120, 24);
    Find->GetItems()->Add("Answer");
    Find->GetItems()->Add("Question");

    Source = Control<TMemo>(Form, "Source", 10, 100, 200, 80);
    Source->SetWordWrap(false);
    Source->SetText("first\r\nb\r\nthird line");
    Name = Control<TEdit>(Form, "Name", 220, 100, 120, 24);
    Name->OnKeyDown = [this](TObject*, Word& Key, TShiftState Shift) { Downs.push_back({Key, Shift}); };
    Caption1 = Control<TLabel>(Form, "Caption1", 220, 140, 120, 20);
    Caption1->SetCaption("Found 2");

    Project = Control<TTreeView>(Form, "Project", 10, 190, 200, 100);
    TTreeNodes* Nodes = Project->GetItems();
    TTreeNode* Root = Nodes->AddChild(nullptr, "Project1");
    // The inner AddChild returns the Unit1.cpp node, which becomes the parent of Unit1.h.
    Nodes->AddChild(Nodes->AddChild(Root, "Unit1.cpp"), "Unit1.h");
    Nodes->AddChild(Root, "Unit2.cpp");
    Project->OnChange = [this](TObject*, TTreeNode* Node) { Changes.push_back(TreeNodePath(Node).c_str()); };

    Press = Control<TButton>(Form, "Press", 10, 300, 80, 24);
    Press->OnClick = [this](TObject*) { ++Presses; };
    Tool = Control<TSpeedButton>(Form, "Tool", 100, 300, 60, 24);
    Tool->SetCaption("Button");
    Tool->OnClick = [this](TObject*) { ++ToolClicks; };

    Dialog = new TForm(Application);
    Dialog->SetName("Dialog");
    Dialog->SetBounds(80, 80, 240, 120);
    DialogEdit = new TEdit(Dialog);
    DialogEdit->SetName("DialogEdit");
    DialogEdit->SetParent(Dialog);
    DialogEdit->SetBounds(10, 10, 200, 24);
    auto* Close = new TButton(Dialog);
    Close->SetName("Close1");
    Close->SetParent(Dialog);
    Close->SetBounds(10, 50, 80, 24);
    Close->SetModalResult(mrOk);
    Close->SetDefault(true);

    // Pending messages are run here so that a test starts with the form already on screen.
    Form->Show();
    PumpPending();
}

TControlsForm::~TControlsForm()
{
    delete Dialog;
    delete Form;
    PumpPending();
}
