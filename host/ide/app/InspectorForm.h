// The IDE's object inspector: the designed form's properties and events as
// "Name=Value" lines on two pages, and an edit for the selected property's value.
// Created by TIde, owned by Application.
#pragma once

#include "ComCtrls.h"
#include "Forms.h"
#include "StdCtrls.h"

class TInspectorForm : public TForm {
    DECLARE_CLASS(TInspectorForm)
public:
    explicit TInspectorForm(TComponent* AOwner);

    TEdit* ObjectEdit = nullptr;
    TPageControl* InspectorPages = nullptr;
    TTabSheet* PropertiesPage = nullptr;
    TListBox* PropertyList = nullptr;
    TEdit* ValueEdit = nullptr;
    TTabSheet* EventsPage = nullptr;
    TListBox* EventList = nullptr;

    // The selected property's value goes into the edit.
    void PropertyListClick(TObject* Sender);
    // Enter stores the edit's text as the selected property's value.
    void ValueEditKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
};
