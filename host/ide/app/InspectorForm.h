// The IDE's Object Inspector: the selected component's published properties and
// events (from the class library's type information) as two columns, name and
// value, on two pages, and an edit for the selected property's value: Enter sets
// it on the component at once (a new Caption shows on the designed form). Before
// anything is selected it shows Form1's as the layout gives them. Created by TIde,
// owned by Application.
#pragma once

#include "ComCtrls.h"
#include "Forms.h"
#include "StdCtrls.h"

class TInspectorForm : public TForm {
    DECLARE_CLASS(TInspectorForm)
public:
    explicit TInspectorForm(TComponent* AOwner);

    // Shows Component's properties and events (null: none), sorted by name.
    void Inspect(TComponent* Component);
    TComponent* Inspected() const { return FInspected; }
    // Sets the property Name of the component inspected from Text, as Enter in the
    // value edit does; false (and a box, when the IDE is interactive) for a value
    // the property does not take, or a property it does not have.
    bool SetValue(const AnsiString& Name, const AnsiString& Text);
    // "Caption" and "Form1" of the line "Caption<Tab>Form1" (or "Caption=Form1").
    static void SplitLine(const AnsiString& Line, AnsiString& Name, AnsiString& Value);

    TEdit* ObjectEdit = nullptr;
    TPageControl* InspectorPages = nullptr;
    TTabSheet* PropertiesPage = nullptr;
    TListBox* PropertyList = nullptr;
    TEdit* ValueEdit = nullptr;
    TTabSheet* EventsPage = nullptr;
    TListBox* EventList = nullptr;

    void Notification(TComponent* AComponent, TOperation Operation) override;

    // The selected property's value goes into the edit.
    void PropertyListClick(TObject* Sender);
    // Enter stores the edit's text as the selected property's value.
    void ValueEditKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    // A double click on an event names its handler (Button1Click) and writes it
    // into the unit, where the code editor shows it.
    void EventListDblClick(TObject* Sender);

private:
    void Refresh();

    TComponent* FInspected = nullptr;
};
