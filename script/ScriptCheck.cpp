#include "ScriptCheck.h"

#include "Quorvel_nav.h"
#include "ScriptControls.h"

#include <cstring>
#include <vector>

bool ActivePageOf(const AnsiString& PagePath, AnsiString& SheetPath)
{
    AnsiString Sheet;
    bool State = false;
    // The dereference relies on scCheckActivePage having a row in the table; CommandRow answers
    // null for a command without one.
    const TCommandRow& Row = *CommandRow(scCheckActivePage);
    if (!ReadControlValue(Row, CommandControl(Row, PagePath), Sheet, State))
        return false;
    // Set only after a successful read, so on failure the caller's SheetPath is unchanged.
    SheetPath = Sheet;
    return true;
}

bool ReadCheckedValue(const TScriptLine& Check, AnsiString& Actual)
{
    const TCommandRow* Row = CommandRow(Check.Command);
    if (!Row || Row->Role != crCheck)
        return false;
    bool State = false;
    if (!ReadControlValue(*Row, CommandControl(*Row, Check.Path), Actual, State))
        return false;
    // A sheet path that SetActivePage takes (an explicit suffix 1, a restart at
    // "Application") names the sheet its strict path does: the check compares
    // what the paths name, and the sheet then reads as the check wrote it.
    if (Row->Value == vkSheet && !Actual.empty() && !Check.Value.empty() && Actual != Check.Value &&
        ComponentFromPath(Check.Value) == ComponentFromPath(Actual))
        Actual = Check.Value;
    return true;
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
    // The test for the first noun comes before the test for the last, so a single noun gets no "
    // or " in front.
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
    // The read succeeds for a page control without an active page and gives an empty path, so this
    // is caught separately.
    if (Row->Value == vkSheet && Value.empty()) {
        Reason = "the page control shows no page";
        return false;
    }
    // For a vkState row the value travels in State, and the text is left empty.
    Line = ScriptCommand(Row->Command, Path, Row->Value == vkState ? AnsiString() : Value, State);
    return true;
}

bool CheckLineFor(TComponent* C, AnsiString& Line, AnsiString& Reason)
{
    TScriptLine Check;
    if (!StateLineFor(C, crCheck, Check, Reason))
        return false;
    const AnsiString Text = WriteScriptLine(Check);
    // The recorder writes texts verbatim, so only a line that reads back as the
    // same check can be offered; anything else would check something else.
    try {
        std::vector<TScriptLine> Back = ParseScript(Text);
        if (Back.size() == 1 && Back[0].Command == Check.Command && Back[0].Path == Check.Path &&
            Back[0].Value == Check.Value && Back[0].Checked == Check.Checked) {
            Line = Text;
            return true;
        }
    } catch (const EScriptError&) {
    }
    // Reached both when the line reads back differently and when ParseScript throws; Line is
    // unchanged.
    Reason = "its text cannot be written in a script line that reads back the same";
    return false;
}
