#include "ScriptControls.h"

#include "Quorvel_nav.h"

#include "ComCtrls.h"
#include "Controls.h"
#include "Menus.h"
#include "StdCtrls.h"

// Must name the same classes as OfKind, so a new kind needs a case in both switches.
TClass ControlClass(TControlKind Kind)
{
    switch (Kind) {
    case ckMenuItem: return &TMenuItem::StaticClass();
    case ckButton: return &TButton::StaticClass();
    case ckEdit: return &TEdit::StaticClass();
    case ckCheckBox: return &TCheckBox::StaticClass();
    case ckPageControl: return &TPageControl::StaticClass();
    case ckTabSheet: return &TTabSheet::StaticClass();
    case ckNone: break;
    }
    return nullptr;
}

TComponent* OfKind(TComponent* C, TControlKind Kind)
{
    // The same checked downcast the control commands make (ControlAt<T>).
    switch (Kind) {
    case ckMenuItem: return dynamic_cast<TMenuItem*>(C);
    case ckButton: return dynamic_cast<TButton*>(C);
    case ckEdit: return dynamic_cast<TEdit*>(C);
    case ckCheckBox: return dynamic_cast<TCheckBox*>(C);
    case ckPageControl: return dynamic_cast<TPageControl*>(C);
    case ckTabSheet: return dynamic_cast<TTabSheet*>(C);
    case ckNone: break;
    }
    return nullptr;
}

TComponent* CommandControl(const TCommandRow& Row, const AnsiString& Path)
{
    return OfKind(ControlAt<TComponent>(Path), Row.Control);
}

bool CommandAccepts(const TCommandRow& Row, const AnsiString& Path, const AnsiString& Value)
{
    TComponent* Control = CommandControl(Row, Path);
    const TControlKind ValueKind = ValueControl(Row);
    // Value is ignored here, so leftover text in it cannot fail the check.
    if (ValueKind == ckNone)
        return Control != nullptr;
    // From here the local hides the function ValueControl, which is why the kind was taken above.
    TComponent* ValueControl = OfKind(ControlAt<TComponent>(Value), ValueKind);
    return Control && ValueControl;
}

const TCommandRow* RowForControl(TComponent* C, TCommandRole Role)
{
    // The first match in table order wins.
    for (const TCommandRow& Row : CommandRows())
        if (Row.Role == Role && OfKind(C, Row.Control))
            return &Row;
    return nullptr;
}

bool ReadControlValue(const TCommandRow& Row, TComponent* C, AnsiString& Text, bool& State)
{
    if (!OfKind(C, Row.Control))
        return false;
    switch (Row.Value) {
    case vkText:
        // Through the general control class, as the control commands read text:
        // whatever kind the row names, its control's text is read the same way.
        if (auto* Control = dynamic_cast<TControl*>(C)) {
            Text = Control->GetText();
            return true;
        }
        return false;
    case vkState:
        if (auto* Box = dynamic_cast<TCheckBox*>(C)) {
            State = Box->GetChecked();
            Text = BoolText(State);
            return true;
        }
        return false;
    case vkSheet:
        if (auto* Pages = dynamic_cast<TPageControl*>(C)) {
            TTabSheet* Sheet = Pages->GetActivePage();
            Text = Sheet ? PathOfComponent(Sheet) : AnsiString();
            return true;
        }
        return false;
    case vkNone: break;
    }
    return false;
}
