/*
 * Builds the designed form at run time and fills it with live controls from the palette. A press
 * on the form goes to FormMouseDown, which either selects the form or passes the chosen class to
 * Drop; Drop creates, names, places and hooks the control, reports it to the IDE and selects it.
 * Form, FSelected and FChosen are the shared state. The form and its controls are held here by
 * plain pointers, so Forget must be called once they are gone.
 */
#include "Designer.h"

#include "Buttons.h"
#include "CheckLst.h"
#include "ExtCtrls.h"
#include "Ide.h"
#include "InspectorForm.h"
#include "MainForm.h"
#include "StdCtrls.h"
#include "TypInfo.h"

IMPLEMENT_CLASS(TForm1, TForm)

TForm1::TForm1(TComponent* AOwner) : TForm(AOwner)
{
    SetName("Form1");
    SetCaption("Form1");
    SetBounds(200, 108, 435, 300);
    SetPosition(poDesigned);
}

const std::vector<TPaletteEntry>& PaletteEntries()
{
    static const std::vector<TPaletteEntry> Entries = {
        {"Standard", "TButton"},     {"Standard", "TLabel"},      {"Standard", "TEdit"},
        {"Standard", "TMemo"},       {"Standard", "TCheckBox"},   {"Standard", "TListBox"},
        {"Standard", "TComboBox"},   {"Additional", "TSpeedButton"}, {"Additional", "TImage"},
        {"Additional", "TCheckListBox"},
    };
    return Entries;
}

AnsiString NameStem(const AnsiString& ClassName)
{
    // A lone "T" is kept whole, so the stem of a non-empty name is never empty.
    return ClassName.size() > 1 && (ClassName[0] == 'T' || ClassName[0] == 't') ? ClassName.substr(1) : ClassName;
}

AnsiString NextComponentName(const TComponent* Owner, const AnsiString& Stem)
{
    // Numbers freed by removed or renamed components are used again: with Button1 and Button3
    // present the answer is Button2.
    for (int N = 1;; ++N) {
        const AnsiString Name = Stem + IntToStr(N);
        bool Taken = SameText(Owner->GetName(), Name);
        for (int I = 0; I < Owner->ComponentCount() && !Taken; ++I)
            Taken = SameText(Owner->GetComponent(I)->GetName(), Name);
        if (!Taken)
            return Name;
    }
}

TForm1* TDesigner::Form()
{
    if (!FForm) {
        FForm = new TForm1(Application);
        FForm->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int X, int Y) { FormMouseDown(X, Y); };
    }
    // A form that was made earlier but hidden since is shown again, so callers can count on a
    // shown form.
    if (!FForm->GetVisible())
        FForm->Show();
    return FForm;
}

void TDesigner::Forget()
{
    // Only the pointers are dropped; nothing is deleted here. A later call of Form would make a
    // new form.
    FForm = nullptr;
    FSelected = nullptr;
    FChosen.clear();
}

void TDesigner::FormMouseDown(int X, int Y)
{
    if (FChosen.empty()) {
        Select(FForm);
        return;
    }
    // The choice is copied and cleared before Drop, so one palette choice makes one component, and
    // none stays chosen if Drop raises.
    const AnsiString ClassName = FChosen;
    FChosen.clear();
    if (TMainForm* Main = FIde.MainForm())
        Main->PaletteUp();
    Drop(ClassName, X, Y);
}

TControl* TDesigner::Drop(const AnsiString& ClassName, int X, int Y)
{
    bool Offered = false;
    for (const TPaletteEntry& E : PaletteEntries())
        Offered = Offered || ClassName == E.ClassName;
    // The palette list is checked first, so a class that is registered but not offered is refused
    // as well.
    TClass Class = Offered ? GetClass(ClassName) : nullptr;
    if (!Class || !Class->Create)
        throw EComponentError("The palette has no component " + ClassName);
    TForm1* Designed = Form();
    auto* Control = dynamic_cast<TControl*>(Class->Create(Designed));
    if (!Control)
        throw EComponentError(ClassName + " is not a control");
    // The name is worked out against the components already on the form, so it must be set before
    // the next drop looks for a free number.
    const AnsiString Name = NextComponentName(Designed, NameStem(ClassName));
    Control->SetName(Name);
    // A negative X replaces Y too. The first drop lands at 16, 16, the eighth at 184, 184 and the
    // ninth at 16, 16 again.
    if (X < 0) {
        // Down and to the right of the last one made this way, round again at the edge.
        X = 16 + (FDropped % 8) * 24;
        Y = 16 + (FDropped % 8) * 24;
        ++FDropped;
    }
    Control->SetLeft(X);
    Control->SetTop(Y);
    Control->SetParent(Designed);
    // What the designer gives a new component to show: its name.
    if (dynamic_cast<TButton*>(Control) || dynamic_cast<TLabel*>(Control) || dynamic_cast<TCheckBox*>(Control) ||
        dynamic_cast<TEdit*>(Control) || dynamic_cast<TComboBox*>(Control) || dynamic_cast<TSpeedButton*>(Control))
        Control->SetText(Name);
    else if (auto* Memo = dynamic_cast<TMemo*>(Control))
        Memo->GetLines()->SetText(Name);
    // On a designed form a click selects; it does not act.
    Control->OnClick = [this, Control](TObject*) { Select(Control); };
    // Replaces the usual actions with selection, by mouse press here and by focus below for
    // windowed controls.
    Control->OnMouseDown = [this, Control](TObject*, TMouseButton, TShiftState, int, int) { Select(Control); };
    if (auto* Win = dynamic_cast<TWinControl*>(Control))
        Win->OnEnter = [this, Control](TObject*) { Select(Control); };
    // The IDE hears of the component before it is selected.
    FIde.ComponentAdded(Name, ClassName);
    Select(Control);
    return Control;
}

void TDesigner::Select(TComponent* Component)
{
    FSelected = Component;
    // The selection is kept even when there is no inspector to show it.
    if (TInspectorForm* Inspector = FIde.Inspector())
        Inspector->Inspect(Component);
}
