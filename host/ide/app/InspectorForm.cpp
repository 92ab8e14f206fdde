/*
 * Shows one component's published properties and events through the class library's type
 * information and writes edited values back the same way. Inspect chooses the component, and
 * Refresh rebuilds both lists from it as lines of name, tab and value, which the click and key
 * handlers take apart again. The component is not owned, so the form asks to be notified when it
 * is freed and then drops its pointer. Names of event handlers come from the running TIde, which
 * also writes the handlers into the unit.
 */
#include "InspectorForm.h"

#include "Ide.h"
#include "TypInfo.h"

#include <algorithm>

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
PUBLISHED_METHOD(TInspectorForm, EventListDblClick);

TInspectorForm::TInspectorForm(TComponent* AOwner) : TForm(AOwner)
{
    LoadLayout();
}

void TInspectorForm::SplitLine(const AnsiString& Line, AnsiString& Name, AnsiString& Value)
{
    // The tab is tried first so that a value with an equals sign stays whole: "Caption<Tab>a=b"
    // gives "a=b". With neither separator the whole line is the name and the value is empty.
    size_t At = Line.find('\t');
    if (At == AnsiString::npos)
        At = Line.find('=');
    Name = Line.substr(0, At);
    Value = At == AnsiString::npos ? AnsiString() : Line.substr(At + 1);
}

void TInspectorForm::Notification(TComponent* AComponent, TOperation Operation)
{
    TForm::Notification(AComponent, Operation);
    // The pointer is cleared before Refresh, which would otherwise read properties from a
    // component that is being destroyed.
    if (Operation == opRemove && AComponent == FInspected) {
        FInspected = nullptr;
        Refresh();
    }
}

void TInspectorForm::Inspect(TComponent* Component)
{
    // The old component's notification is withdrawn only when another one takes its place;
    // inspecting the same component again keeps it.
    if (FInspected && FInspected != Component)
        FInspected->RemoveFreeNotification(this);
    FInspected = Component;
    if (Component)
        Component->FreeNotification(this);
    // The text in the edit belonged to a property of the component shown before.
    ValueEdit->SetText("");
    Refresh();
}

void TInspectorForm::Refresh()
{
    // Read before Clear, which loses the selection. It is restored by position and not by name, so
    // after a change of component the same row can hold another property.
    const int Selected = PropertyList->GetItemIndex();
    TStrings* Props = PropertyList->GetItems();
    TStrings* Events = EventList->GetItems();
    Props->Clear();
    Events->Clear();
    if (!FInspected) {
        ObjectEdit->SetText("");
        return;
    }
    ObjectEdit->SetText(FInspected->GetName() + ": " + FInspected->ClassName());
    TClass Class = FInspected->ClassType();
    // The count sizes the buffer, and the number GetPropInfos returns then trims it to the entries
    // filled in.
    std::vector<PPropInfo> List(static_cast<size_t>(GetPropCount(Class)));
    List.resize(static_cast<size_t>(GetPropInfos(Class, List.data(), static_cast<int>(List.size()))));
    std::sort(List.begin(), List.end(), [](PPropInfo A, PPropInfo B) { return A->Name < B->Name; });
    for (PPropInfo P : List) {
        AnsiString Value;
        // A property that raises while being read costs only its own value; the rest of the list
        // is still built.
        try {
            Value = GetStrProp(FInspected, P);
        } catch (const Exception&) {
            Value = "(unreadable)";
        }
        // An event without a readable value can still have a handler named through
        // WriteEventHandler, and TIde keeps that name.
        if (P->Kind == tkMethod && Value.empty())
            if (TIde* Ide = TIde::Current())
                Value = Ide->HandlerOf(FInspected, P->Name);
        (P->Kind == tkMethod ? Events : Props)->Add(P->Name + "\t" + Value);
    }
    if (Selected >= 0 && Selected < Props->Count())
        PropertyList->SetItemIndex(Selected);
}

bool TInspectorForm::SetValue(const AnsiString& Name, const AnsiString& Text)
{
    TIde* Ide = TIde::Current();
    PPropInfo Prop = FInspected ? GetPropInfo(FInspected->ClassType(), Name) : nullptr;
    try {
        // An unknown property raises here so that it takes the same path as a refused value:
        // report, refresh, false. With nothing inspected, Prop is null and ends here too.
        if (!Prop)
            throw EInvalidOperation("No property " + Name + " to set");
        SetStrProp(FInspected, Prop, Text);
    } catch (const Exception& E) {
        const AnsiString Why = E.Message().empty() ? AnsiString("Invalid property value") : E.Message();
        if (Ide)
            Ide->Report(Why, "Object Inspector");
        // Lists the value the component really holds after the refused one.
        Refresh();
        return false;
    }
    Refresh();
    return true;
}

void TInspectorForm::PropertyListClick(TObject* Sender)
{
    const int Index = PropertyList->GetItemIndex();
    if (Index < 0)
        return;
    AnsiString Name, Value;
    SplitLine(PropertyList->GetItems()->Get(Index), Name, Value);
    ValueEdit->SetText(Value);
}

void TInspectorForm::ValueEditKeyDown(TObject* Sender, Word& Key, TShiftState Shift)
{
    if (Key != VK_RETURN)
        return;
    // Setting Key to 0 marks Enter as handled, even when no property is selected.
    Key = 0;
    const int Index = PropertyList->GetItemIndex();
    if (Index < 0)
        return;
    AnsiString Name, Value;
    SplitLine(PropertyList->GetItems()->Get(Index), Name, Value);
    if (!FInspected) {
        // Nothing inspected yet: the line alone takes the value.
        PropertyList->GetItems()->Put(Index, Name + "\t" + ValueEdit->GetText());
        PropertyList->SetItemIndex(Index);
        return;
    }
    SetValue(Name, ValueEdit->GetText());
}

void TInspectorForm::EventListDblClick(TObject* Sender)
{
    const int Index = EventList->GetItemIndex();
    TIde* Ide = TIde::Current();
    if (Index < 0 || !FInspected || !Ide)
        return;
    AnsiString Name, Value;
    SplitLine(EventList->GetItems()->Get(Index), Name, Value);
    // The handler's name as the designer makes it: Button1 and Click for OnClick.
    if (Value.empty())
        Value = FInspected->GetName() + Name.substr(Name.compare(0, 2, "On") == 0 ? 2 : 0);
    // A handler already listed is passed on under its own name, so a second double click goes to
    // the existing body. For a new one, "OnClick" loses its first two characters and Button1 gives
    // "Button1Click".
    Ide->WriteEventHandler(FInspected, Name, Value);
    // Reads the lists again so that the name just stored by WriteEventHandler appears beside the
    // event.
    Refresh();
}
