/*
 * Edits the selected property through its "Name=Value" line in PropertyList, which is the only
 * store these handlers use: a click copies the value out to ValueEdit, and Enter writes it back.
 */
#include "InspectorForm.h"

IMPLEMENT_CLASS(TInspectorForm, TForm)
PUBLISHED_FIELD(TInspectorForm, ObjectEdit);
PUBLISHED_FIELD(TInspectorForm, InspectorPages);
PUBLISHED_FIELD(TInspectorForm, PropertiesPage);
PUBLISHED_FIELD(TInspectorForm, PropertyList);
PUBLISHED_FIELD(TInspectorForm, ValueEdit);
PUBLISHED_FIELD(TInspectorForm, EventsPage);
PUBLISHED_FIELD(TInspectorForm, EventList);
PUBLISHED_METHOD(TInspectorForm, PropertyListClick);
PUBLISHED_METHOD(TInspectorForm, ValueEditKeyDown);

TInspectorForm::TInspectorForm(TComponent* AOwner) : TForm(AOwner)
{
    LoadLayout();
}

void TInspectorForm::PropertyListClick(TObject* Sender)
{
    const int Index = PropertyList->GetItemIndex();
    if (Index < 0)
        return;
    const AnsiString Line = PropertyList->GetItems()->Get(Index);
    const size_t Equals = Line.find('=');
    // Only the first '=' separates, so "Caption=a=b" gives "a=b"; a line without one gives an
    // empty value.
    ValueEdit->SetText(Equals == AnsiString::npos ? AnsiString() : Line.substr(Equals + 1));
}

void TInspectorForm::ValueEditKeyDown(TObject* Sender, Word& Key, TShiftState Shift)
{
    if (Key != VK_RETURN)
        return;
    // Enter is consumed even when no property is selected.
    Key = 0;
    const int Index = PropertyList->GetItemIndex();
    if (Index < 0)
        return;
    const AnsiString Line = PropertyList->GetItems()->Get(Index);
    // Without an '=', find gives npos and the whole line becomes the name.
    const AnsiString Name = Line.substr(0, Line.find('='));
    PropertyList->GetItems()->Put(Index, Name + "=" + ValueEdit->GetText());
    // Keeps the rewritten line selected, so another Enter edits the same property.
    PropertyList->SetItemIndex(Index);
}
