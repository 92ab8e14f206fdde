#include "ScriptCheck.h"

#include "Quorvel_nav.h"
#include "ScriptControls.h"

#include <cstring>
#include <vector>

bool ActivePageOf(const AnsiString& PagePath, AnsiString& SheetPath)
{
    AnsiString Sheet;
    bool State = false;
    const TCommandRow& Row = *CommandRow(scCheckActivePage);
    if (!ReadControlValue(Row, CommandControl(Row, PagePath), Sheet, State))
        return false;
    SheetPath = Sheet;
    return true;
}

bool ReadCheckedValue(const TScriptLine& Check, AnsiString& Actual)
{
    const TCommandRow* Row = CommandRow(Check.Command);
    if (!Row || Row->Role != crCheck)
        return false;
    bool State = false;
    return ReadControlValue(*Row, CommandControl(*Row, Check.Path), Actual, State);
}

AnsiString EvaluateCheck(const TScriptLine& Check)
{
    AnsiString Actual;
    bool Found = ReadCheckedValue(Check, Actual);
    return CheckFailure(Check, Found, Actual);
}

namespace {

// "an edit, a check box or a page control": the controls a check can state.
AnsiString CheckableControls()
{
    std::vector<AnsiString> Nouns;
    for (const TCommandRow& Row : CommandRows())
        if (Row.Role == crCheck) {
            const AnsiString Noun = ControlNoun(Row.Control);
            Nouns.push_back((std::strchr("aeiou", Noun[0]) ? "an " : "a ") + Noun);
        }
    AnsiString R;
    for (size_t I = 0; I < Nouns.size(); ++I)
        R += (I == 0 ? "" : I + 1 == Nouns.size() ? " or " : ", ") + Nouns[I];
    return R;
}

} // namespace

bool StateLineFor(TComponent* C, TCommandRole Role, TScriptLine& Line, AnsiString& Reason)
{
    const AnsiString Path = PathOfComponent(C);
    if (Path.empty()) {
        Reason = C ? "it has no path from Application" : "no component";
        return false;
    }
    const TCommandRow* Row = RowForControl(C, Role);
    AnsiString Value;
    bool State = false;
    if (!Row || !ReadControlValue(*Row, C, Value, State)) {
        Reason = Role == crCheck ? "only " + CheckableControls() + " can be checked"
                                 : AnsiString("no command sets a control of its kind");
        return false;
    }
    if (Row->Value == vkSheet && Value.empty()) {
        Reason = "the page control shows no page";
        return false;
    }
    Line = ScriptCommand(Row->Command, Path, Row->Value == vkState ? AnsiString() : Value, State);
    return true;
}

bool LineReadsBack(const TScriptLine& Line, AnsiString& Text)
{
    Text = WriteScriptLine(Line);
    try {
        const std::vector<TScriptLine> Back = ParseScript(Text);
        return Back.size() == 1 && Back[0].Command == Line.Command && Back[0].Path == Line.Path &&
               Back[0].Value == Line.Value && Back[0].Checked == Line.Checked && Back[0].Async == Line.Async;
    } catch (const EScriptError&) {
        return false;
    }
}

bool CheckLineFor(TComponent* C, AnsiString& Line, AnsiString& Reason)
{
    TScriptLine Check;
    if (!StateLineFor(C, crCheck, Check, Reason))
        return false;
    // The recorder writes texts verbatim, so only a line that reads back as the
    // same check can be offered; anything else would check something else.
    AnsiString Text;
    if (LineReadsBack(Check, Text)) {
        Line = Text;
        return true;
    }
    Reason = "its text cannot be written in a script line that reads back the same";
    return false;
}
