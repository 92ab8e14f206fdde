#include "CommandSet.h"

namespace {

// The companions' rows: none yet beyond the package's ten.
const TCommandRow* const kCompanionRowsEnd = nullptr;

struct TKindName {
    TControlKind Kind;
    const char* ClassName;
    const char* Noun;
};

} // namespace

TControlValue TextValue(const AnsiString& Text)
{
    TControlValue V;
    V.Kind = vkText;
    V.Text = Text;
    return V;
}

TControlValue StateValue(bool State)
{
    TControlValue V;
    V.Kind = vkState;
    V.State = State;
    V.Text = BoolText(State);
    return V;
}

TControlValue SheetValue(const AnsiString& Path)
{
    TControlValue V;
    V.Kind = vkSheet;
    V.Text = Path;
    return V;
}

const TCommandRow* TCompanionRows::begin() const
{
    return kCompanionRowsEnd;
}

const TCommandRow* TCompanionRows::end() const
{
    return kCompanionRowsEnd;
}

TCompanionRows CompanionRows()
{
    return TCompanionRows();
}

const TCommandRow* FindCommandRow(TScriptCommand Command)
{
    if (const TCommandRow* Row = CommandRow(Command))
        return Row;
    for (const TCommandRow& Row : CompanionRows())
        if (Row.Command == Command)
            return &Row;
    return nullptr;
}

const char* KindClassName(TControlKind Kind)
{
    return ControlClassName(Kind);
}

const char* KindNoun(TControlKind Kind)
{
    return ControlNoun(Kind);
}

AnsiString ShownValue(const TControlValue& Value)
{
    return Value.Kind == vkState ? AnsiString(BoolText(Value.State)) : CppStringLiteral(Value.Text);
}

AnsiString CommandCheckFailure(const TScriptLine& Check, bool Found, const AnsiString& Actual)
{
    return CheckFailure(Check, Found, Actual);
}
