/*
 * Holds the table of script commands and the table of control kinds, and answers lookups in them.
 * Both are constant arrays searched from the front, so the pointers handed out stay valid and
 * callers never free them. The function name and the result variable are not stored apart but cut
 * out of a row's call text at its "=".
 */
#include "ScriptCommands.h"

#include <cstring>

namespace {

// The export's declarations: a getter's statement assigns to a variable of the
// exported body, declared once at its top.
const char kVal[] = "AnsiString val";
const char kB[] = "bool b = false";

// Rows are found by their Command, not by index, so scBlank and scComment need no placeholder
// here. The "=" in a call text is what marks a getter for CommandName and ResultVariable.
const TCommandRow kRows[] = {
    // command            call               arity control        value    role     export
    {scClickMenuItem,   "ClickMenuItem",   1, ckMenuItem,    vkNone,  crClick, nullptr},
    {scClickButton,     "ClickButton",     1, ckButton,      vkNone,  crClick, nullptr},
    {scGetEditText,     "val=GetEditText", 1, ckEdit,        vkNone,  crRead,  kVal},
    {scGetCheckBox,     "b=GetCheckBox",   1, ckCheckBox,    vkNone,  crRead,  kB},
    {scSetEditText,     "SetEditText",     2, ckEdit,        vkText,  crSet,   nullptr},
    {scSetCheckBox,     "SetCheckBox",     2, ckCheckBox,    vkState, crSet,   nullptr},
    {scSetActivePage,   "SetActivePage",   2, ckPageControl, vkSheet, crSet,   nullptr},
    {scCheckEditText,   "CheckEditText",   2, ckEdit,        vkText,  crCheck, nullptr},
    {scCheckCheckBox,   "CheckCheckBox",   2, ckCheckBox,    vkState, crCheck, nullptr},
    {scCheckActivePage, "CheckActivePage", 2, ckPageControl, vkSheet, crCheck, nullptr},
};

struct TKindName {
    TControlKind Kind;
    const char* ClassName;
    const char* Noun;
};

const TKindName kKinds[] = {
    {ckMenuItem, "TMenuItem", "menu item"},       {ckButton, "TButton", "button"},
    {ckEdit, "TEdit", "edit"},                    {ckCheckBox, "TCheckBox", "check box"},
    {ckPageControl, "TPageControl", "page control"}, {ckTabSheet, "TTabSheet", "tab sheet"},
};

// Null for a kind without an entry, such as ckNone; the two callers turn that into an empty
// string.
const TKindName* KindName(TControlKind Kind)
{
    for (const TKindName& K : kKinds)
        if (K.Kind == Kind)
            return &K;
    return nullptr;
}

} // namespace

const TCommandRow* TCommandTable::begin() const
{
    return kRows;
}

const TCommandRow* TCommandTable::end() const
{
    // The end follows from the array's size, so an added row is included without a count to
    // update.
    return kRows + sizeof kRows / sizeof kRows[0];
}

TCommandTable CommandRows()
{
    return TCommandTable();
}

const TCommandRow* CommandRow(TScriptCommand Command)
{
    for (const TCommandRow& Row : CommandRows())
        if (Row.Command == Command)
            return &Row;
    return nullptr;
}

const char* CommandName(const TCommandRow& Row)
{
    const char* Assign = std::strchr(Row.Call, '=');
    // Points into the row's own text: "val=GetEditText" gives "GetEditText", while "ClickButton"
    // has no "=" and is returned whole.
    return Assign ? Assign + 1 : Row.Call;
}

AnsiString ResultVariable(const TCommandRow& Row)
{
    const char* Assign = std::strchr(Row.Call, '=');
    // The length is the distance to the "=", so "val=GetEditText" gives the first 3 characters,
    // "val".
    return Assign ? AnsiString(Row.Call, static_cast<size_t>(Assign - Row.Call)) : AnsiString();
}

TControlKind ValueControl(const TCommandRow& Row)
{
    return Row.Value == vkSheet ? ckTabSheet : ckNone;
}

const char* ControlClassName(TControlKind Kind)
{
    const TKindName* K = KindName(Kind);
    return K ? K->ClassName : "";
}

const char* ControlNoun(TControlKind Kind)
{
    const TKindName* K = KindName(Kind);
    return K ? K->Noun : "";
}
