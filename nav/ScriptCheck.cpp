/*
 * Reads the present state of an edit, a check box or a page control as text, so that a script's
 * check can be judged against it, and tries to turn a live control into a script line. Controls
 * are looked up by path on every call and nothing is kept between calls. Reading reports whether
 * the control was found apart from its value, because an empty value is a legitimate answer.
 */
#include "ScriptCheck.h"

#include "ComCtrls.h"
#include "Quorvel_nav.h"
#include "StdCtrls.h"

bool ActivePageOf(const AnsiString& PagePath, AnsiString& SheetPath)
{
    // A path that names nothing and one that names another kind of component both end as a null
    // pointer, so the caller can't tell them apart. SheetPath is then left untouched.
    auto* Pages = dynamic_cast<TPageControl*>(ComponentFromPath(PagePath));
    if (!Pages)
        return false;
    TTabSheet* Sheet = Pages->GetActivePage();
    // A page control with no active page still counts as found, with an empty path as its value.
    SheetPath = Sheet ? PathOfComponent(Sheet) : AnsiString();
    return true;
}

bool ReadCheckedValue(const TScriptLine& Check, AnsiString& Actual)
{
    switch (Check.Command) {
    case scCheckEditText: {
        auto* Edit = dynamic_cast<TEdit*>(ComponentFromPath(Check.Path));
        if (!Edit)
            return false;
        Actual = Edit->GetText();
        return true;
    }
    case scCheckCheckBox: {
        auto* Box = dynamic_cast<TCheckBox*>(ComponentFromPath(Check.Path));
        if (!Box)
            return false;
        Actual = BoolText(Box->GetChecked());
        return true;
    }
    case scCheckActivePage: return ActivePageOf(Check.Path, Actual);
    default: return false;
    }
}

AnsiString EvaluateCheck(const TScriptLine& Check)
{
    // Stays empty when nothing was found, so Found has to travel with it: an edit with no text
    // gives the same string.
    AnsiString Actual;
    bool Found = ReadCheckedValue(Check, Actual);
    return CheckFailure(Check, Found, Actual);
}

// Exactly one of the outputs is set: Line on true, Reason on false.
bool CheckLineFor(TComponent* C, AnsiString& Line, AnsiString& Reason)
{
    const AnsiString Path = PathOfComponent(C);
    if (Path.empty()) {
        // An empty path covers both cases, so C itself decides which reason is given.
        Reason = C ? "it has no path from Application" : "no component";
        return false;
    }
    TScriptLine Check;
    if (auto* Edit = dynamic_cast<TEdit*>(C)) {
        Check = ScriptCommand(scCheckEditText, Path, Edit->GetText());
    } else if (auto* Box = dynamic_cast<TCheckBox*>(C)) {
        Check = ScriptCommand(scCheckCheckBox, Path, AnsiString(), Box->GetChecked());
    } else if (auto* Pages = dynamic_cast<TPageControl*>(C)) {
        if (!Pages->GetActivePage()) {
            Reason = "the page control shows no page";
            return false;
        }
        Check = ScriptCommand(scCheckActivePage, Path, PathOfComponent(Pages->GetActivePage()));
    } else {
        Reason = "only an edit, a check box or a page control can be checked";
        return false;
    }
    const AnsiString Text = WriteScriptLine(Check);
    // The recorder writes texts verbatim, so only a line that reads back as the
    // same check can be offered; anything else would check something else.
    try {
        std::vector<TScriptLine> Back = ParseScript(Text);
        // Requires exactly one line back, since a line break inside a text would split it into
        // several, and compares each field that carries the check's meaning.
        if (Back.size() == 1 && Back[0].Command == Check.Command && Back[0].Path == Check.Path &&
            Back[0].Value == Check.Value && Back[0].Checked == Check.Checked) {
            Line = Text;
            return true;
        }
    } catch (const EScriptError&) {
    }
    Reason = "its text cannot be written in a script line that reads back the same";
    return false;
}
