/*
 * Passes recorded lines and paths on to one script window, reaching its Path edit and redraw
 * button by component path, so their own handlers run.
 */
#include "ScriptWindowSink.h"

#include "F_script.h"
#include "Quorvel_nav.h"

TComponent* TScriptWindowSink::SinkComponent()
{
    return FWindow;
}

AnsiString TScriptWindowSink::SinkName() const
{
    return FWindow ? FWindow->GetName() : AnsiString();
}

void TScriptWindowSink::InsertRecordedLine(const AnsiString& Line)
{
    if (FWindow && !FWindow->IsDestroying())
        FWindow->AppendScriptLine(Line);
}

bool TScriptWindowSink::TakePath(const AnsiString& Path, AnsiString& Status)
{
    // Through the window's own controls, as a person or a script would.
    const AnsiString Form = FWindow ? PathOfComponent(FWindow) : AnsiString();
    // Order matters: the edit is filled before the click that uses it, and a failed step skips the
    // rest.
    if (Form.empty() || !SetEditText(Form + "->Path[TEdit]", Path) || !ClickButton(Form + "->bRedraw[TButton]")) {
        Status = "The script window did not take the path.";
        return false;
    }
    Status = "Sent to Path of " + SinkName() + ".";
    return true;
}
