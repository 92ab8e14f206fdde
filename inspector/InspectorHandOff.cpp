// Handing the selection's path on: to the clipboard, to a script window's Path
// or Value edit, and as a check line to its Script page.
#include "QuorvelInspector.h"

#include "InspectorParts.h"
#include "Clipbrd.h"
#include "CommandActs.h"
#include "F_script.h"
#include "Quorvel_nav.h"
#include "ScriptCheck.h"
#include "ScriptLineSink.h"
#include "ScriptTarget.h"

#include <vector>

namespace {

// The script windows of the IDE, the frontmost first.
std::vector<TCustomForm*> ScriptWindows()
{
    std::vector<TCustomForm*> Found;
    TComponent* Root = GetPathRoot();
    if (!Root)
        return Found;
    for (HWND W = GetTopWindow(nullptr); W; W = GetWindow(W, GW_HWNDNEXT)) {
        auto* Form = dynamic_cast<TCustomForm*>(TControl::FindControl(W));
        if (Form && Form->GetOwner() == Root && Form->ClassName() == "TScriptForm" && IsWindowVisible(W))
            Found.push_back(Form);
    }
    return Found;
}

// A companion's window that takes paths (the debugger), when it is in front of
// every script window; else null.
TScriptLineSink* SinkInFront()
{
    TComponent* Root = GetPathRoot();
    for (HWND W = GetTopWindow(nullptr); Root && W; W = GetWindow(W, GW_HWNDNEXT)) {
        auto* Form = dynamic_cast<TCustomForm*>(TControl::FindControl(W));
        if (!Form || Form->GetOwner() != Root || !IsWindowVisible(W))
            continue;
        if (Form->ClassName() == "TScriptForm")
            return nullptr;
        if (auto* Sink = dynamic_cast<TScriptLineSink*>(Form))
            return Sink;
    }
    return nullptr;
}

} // namespace

void TQuorvelInspector::bCopyClick(TObject*)
{
    if (PathEdit->GetText().empty())
        return;
    Clipboard()->SetAsText(PathEdit->GetText());
    SetStatus("The path is on the clipboard.");
}

bool TQuorvelInspector::SendToScriptWindow(const char* EditName)
{
    const AnsiString Path = PathEdit->GetText();
    if (Path.empty()) {
        SetStatus("Select a component first.");
        return false;
    }
    // The debugger in front of the script windows takes the path into its current line.
    if (AnsiString(EditName) == "Path")
        if (TScriptLineSink* Sink = SinkInFront()) {
            AnsiString Status;
            const bool Taken = Sink->TakePath(Path, Status);
            SetStatus(Status);
            return Taken;
        }
    const std::vector<TCustomForm*> Windows = ScriptWindows();
    if (Windows.empty()) {
        SetStatus("No script window is open (File|New..., Quorvel).");
        return false;
    }
    // Through the script window's own controls, as a person or a script would.
    const AnsiString Form = PathOfComponent(Windows.front());
    bool Done = SetEditText(Form + "->" + EditName + "[TEdit]", Path);
    if (Done && AnsiString(EditName) == "Path")
        Done = ClickButton(Form + "->bRedraw[TButton]");
    // The edits are on the Interactive page: a window left on About or Script would
    // take the path out of sight. It comes up in front, the inspector keeping the focus.
    if (Done) {
        Done = SetActivePage(Form + "->PageControl[TPageControl]", Form + "->Interactive[TTabSheet]");
        SetWindowPos(Windows.front()->GetHandle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    SetStatus(Done ? "Sent to " + AnsiString(EditName) + " of " + LabelIn(Windows.front()) + "."
                   : "The script window did not take the path.");
    return Done;
}

void TQuorvelInspector::bToPathClick(TObject*)
{
    SendToScriptWindow("Path");
}

void TQuorvelInspector::bToValueClick(TObject*)
{
    SendToScriptWindow("Value");
}

void TQuorvelInspector::bAddCheckClick(TObject*)
{
    TComponent* C = FSelected;
    if (!C || Dying(C)) {
        SetStatus("Select an edit, a check box or a page control first.");
        return;
    }
    TScriptForm* Target = TargetScriptWindow(C);
    if (!Target) {
        SetStatus("No script window is open (File|New..., Quorvel) to add the check to.");
        return;
    }
    AnsiString Line, Reason;
    if (!CompanionCheckLineFor(C, Line, Reason)) {
        SetStatus("No check added: " + Reason + ".");
        return;
    }
    Target->AppendScriptLine(Line);
    SetStatus("Check added to " + Target->GetName() + "'s Script page.");
}
