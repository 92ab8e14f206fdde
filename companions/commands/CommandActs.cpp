#include "CommandActs.h"

#include "ControlActs.h"

#include "Quorvel_nav.h"
#include "Quorvel_nav_explain.h"
#include "ScriptControls.h"

#include "ComCtrls.h"
#include "StdCtrls.h"

namespace {

// A control's text through the general control class, whatever kind holds it.
bool ReadText(TComponent* C, TControlValue& Value)
{
    auto* Control = dynamic_cast<TControl*>(C);
    if (!Control)
        return false;
    Value = TextValue(Control->GetText());
    return true;
}

// Whether a control shows on screen, as CheckAbsent reads it.
bool ReadShown(TComponent* C, TControlValue& Value)
{
    auto* Control = dynamic_cast<TControl*>(C);
    if (!Control)
        return false;
    Value = TextValue(Control->Showing() ? "shown" : "hidden");
    return true;
}

bool ReadState(TComponent* C, TControlValue& Value)
{
    auto* Box = dynamic_cast<TCheckBox*>(C);
    if (!Box)
        return false;
    Value = StateValue(Box->GetChecked());
    return true;
}

bool ReadSheet(TComponent* C, TControlValue& Value)
{
    auto* Pages = dynamic_cast<TPageControl*>(C);
    if (!Pages)
        return false;
    TTabSheet* Sheet = Pages->GetActivePage();
    Value = SheetValue(Sheet ? PathOfComponent(Sheet) : AnsiString());
    return true;
}

bool SetText(const TScriptLine& L)
{
    return ::SetEditText(L.Path, L.Value);
}

bool SetState(const TScriptLine& L)
{
    return ::SetCheckBox(L.Path, L.Checked);
}

bool SetSheet(const TScriptLine& L)
{
    return ::SetActivePage(L.Path, L.Value);
}

const TCommandAct kActs[] = {
    // command            click            set       read
    {scClickMenuItem,   ::ClickMenuItem, nullptr,  nullptr},
    {scClickButton,     ::ClickButton,   nullptr,  nullptr},
    {scGetEditText,     nullptr,         nullptr,  ReadText},
    {scGetCheckBox,     nullptr,         nullptr,  ReadState},
    {scSetEditText,     nullptr,         SetText,  ReadText},
    {scSetCheckBox,     nullptr,         SetState, ReadState},
    {scSetActivePage,   nullptr,         SetSheet, ReadSheet},
    {scCheckEditText,   nullptr,         nullptr,  ReadText},
    {scCheckCheckBox,   nullptr,         nullptr,  ReadState},
    {scCheckActivePage, nullptr,         nullptr,  ReadSheet},
    {scCheckCaption,    nullptr,         nullptr,  ReadText},
    {scCheckAbsent,     nullptr,         nullptr,  ReadShown},
};

// The classes of the kinds the companions' commands add (their names are in
// CommandSet.cpp), beyond the controls' (ControlActs.cpp). The last row marks the end.
const TKindClass kCompanionClasses[] = {
    {ckControl, []() -> TClass { return &TControl::StaticClass(); }},
    {ckNone,    nullptr},
};

const TCommandAct* ActOf(TScriptCommand Command)
{
    for (const TCommandAct& A : kActs)
        if (A.Command == Command)
            return &A;
    for (const TCommandAct* A = ControlActs(); A->Command != scBlank; ++A)
        if (A->Command == Command)
            return A;
    return nullptr;
}

AnsiString Kb(size_t Bytes)
{
    return IntToStr(static_cast<int64_t>(Bytes / 1024)) + " KB";
}

// A click the stack had no room for: Left is what was left, Bound the least a
// click starts with where it was judged.
AnsiString StackRefusal(size_t Left, size_t Bound)
{
    return "refused: clicks nested too deep, " + Kb(Left) + " of stack left, below the " + Kb(Bound) +
           " a click starts with";
}

// Why a command whose paths name what it needs answered false: a click refused
// for want of stack (nested too deep), or a control that does not hold what it
// was given (a check box whose own handler puts its old state back).
AnsiString ControlsOwnFailure(const TCommandRow& Row, TComponent* Control)
{
    if (Row.Role == crClick) {
        // Asked where the call returned, at about the depth it was made from.
        // The library's click answers false on a path that names its control only
        // when it refused for want of stack.
        if (!StackFitsClick())
            return StackRefusal(StackLeft(), ClickStackMargin);
        return "refused: clicks nested too deep, less than the " + Kb(ClickStackMargin) +
               " of stack a click keeps free left";
    }
    TControlValue Now;
    if (Row.Role != crSet || !ReadControl(Row, Control, Now))
        return AnsiString();
    if (Now.Kind != vkState)
        return "it holds " + CppStringLiteral(Now.Text);
    const char* Still = Now.State ? "still checked" : "still unchecked";
    auto* Box = dynamic_cast<TControl*>(Control);
    return AnsiString(Box && !Box->GetEnabled() ? "it is disabled: " : "its handler put it back: ") + Still;
}

// Where a path stops or what it names instead; for a component of another kind,
// the lines that act on what it names.
AnsiString PathReason(const TPathExplanation& Target)
{
    AnsiString Reason = ExplainLine(Target);
    if (Target.Verdict == pvWrongKind && Target.Found) {
        const AnsiString Lines = LinesFor(Target.Found);
        if (!Lines.empty())
            Reason += "; a " + AnsiString(Target.Found->ClassName()) + " takes " + Lines;
    }
    return Reason;
}

} // namespace

TClass KindClass(TControlKind Kind)
{
    for (const TKindClass& K : kCompanionClasses)
        if (K.Kind == Kind && K.Class)
            return K.Class();
    for (const TKindClass* K = ControlKindClasses(); K->Kind != ckNone; ++K)
        if (K->Kind == Kind)
            return K->Class();
    return ControlClass(Kind);
}

TComponent* ControlOfKind(TComponent* C, TControlKind Kind)
{
    if (ControlClass(Kind))
        return OfKind(C, Kind); // the package's kinds: the downcast the commands make
    // The companions' kinds by the class registry, which mirrors the classes'
    // derivation: an instance of the class or of one derived from it.
    const TClass Class = KindClass(Kind);
    return C && Class && C->InheritsFrom(Class) ? C : nullptr;
}

TComponent* RowControl(const TCommandRow& Row, const AnsiString& Path)
{
    return ControlOfKind(ControlAt<TComponent>(Path), Row.Control);
}

const TCommandRow* RowOfControl(TComponent* C, TCommandRole Role)
{
    for (const TCommandRow& Row : CommandRows())
        if (Row.Role == Role && ControlOfKind(C, Row.Control))
            return &Row;
    for (const TCommandRow& Row : CompanionRows())
        if (Row.Role == Role && ControlOfKind(C, Row.Control))
            return &Row;
    return nullptr;
}

bool RowIsBound(const TCommandRow& Row)
{
    const TCommandAct* Act = ActOf(Row.Command);
    if (!Act)
        return false;
    switch (Row.Role) {
    case crClick: return Row.Value == vkNone ? Act->Click != nullptr : Act->ClickWith != nullptr;
    case crSet: return Act->Set != nullptr && (Row.Value == vkNone || Act->Read || Act->ReadFor);
    case crRead:
    case crCheck: return Act->Read || Act->ReadFor;
    }
    return false;
}

bool ClickCommand(const TCommandRow& Row, const TScriptLine& Line, TActOutcome& Outcome)
{
    Outcome = TActOutcome();
    const TCommandAct* Act = ActOf(Row.Command);
    if (!Act || !(Act->Click || Act->ClickWith))
        return false;
    // The library refuses a click that would leave too little stack; judged here
    // first, a little above its own test, so that the reason can say why.
    if (!StackFitsClick(ClickCheckReserve)) {
        Outcome.StackRefused = true;
        Outcome.StackLeft = StackLeft();
        return false;
    }
    return Act->Click ? Act->Click(Line.Path) : Act->ClickWith(Line);
}

bool SetCommand(const TCommandRow& Row, const TScriptLine& Line)
{
    const TCommandAct* Act = ActOf(Row.Command);
    return Act && Act->Set && Act->Set(Line);
}

bool ReadControl(const TCommandRow& Row, TComponent* Control, TControlValue& Value)
{
    const TCommandAct* Act = ActOf(Row.Command);
    return Act && Act->Read && ControlOfKind(Control, Row.Control) && Act->Read(Control, Value);
}

bool ReadCommand(const TCommandRow& Row, const TScriptLine& Line, TControlValue& Value)
{
    const TCommandAct* Act = ActOf(Row.Command);
    TComponent* Control = RowControl(Row, Line.Path);
    if (Act && Act->ReadFor)
        return Control && Act->ReadFor(Control, Line, Value);
    if (!ReadControl(Row, Control, Value))
        return false;
    // A sheet's check compares what the paths name: a path SetActivePage takes
    // ("...[TTabSheet]1", a restart at "Application") names the sheet its
    // strict path does, and then reads as the check wrote it.
    if (Row.Role == crCheck && Value.Kind == vkSheet && !Value.Text.empty() && !Line.Value.empty() &&
        Value.Text != Line.Value && ComponentFromPath(Line.Value) == ComponentFromPath(Value.Text))
        Value.Text = Line.Value;
    return true;
}

AnsiString CommandFailureReason(const TCommandRow& Row, const TScriptLine& Line, const TActOutcome* Outcome)
{
    const TCommandAct* Act = ActOf(Row.Command);
    if (Row.Role == crCheck) {
        // The verdict says what was expected and found; when the path names no
        // control of the check's kind, this says what it names instead, and when
        // it does, what the act could not find there.
        const TPathExplanation Target = ExplainPath(Line.Path, KindClass(Row.Control));
        if (Target.Verdict != pvResolved)
            return PathReason(Target);
        return Act && Act->Why ? Act->Why(Target.Found, Line) : AnsiString();
    }
    // The act's own refusal: the click was never made, whatever its path names.
    if (Outcome && Outcome->StackRefused && Row.Role == crClick)
        return StackRefusal(Outcome->StackLeft, ClickStackMargin + ClickCheckReserve);
    const TPathExplanation Target = ExplainPath(Line.Path, KindClass(Row.Control));
    if (Target.Verdict != pvResolved)
        return PathReason(Target);
    if (ValueControl(Row) != ckNone) {
        const TPathExplanation Value = ExplainPath(Line.Value, KindClass(ValueControl(Row)));
        if (Value.Verdict != pvResolved)
            return "the sheet: " + ExplainLine(Value);
    }
    if (Act && Act->Why) {
        const AnsiString Why = Act->Why(Target.Found, Line);
        if (!Why.empty())
            return Why;
    }
    return ControlsOwnFailure(Row, Target.Found);
}

AnsiString LinesFor(TComponent* C)
{
    // The rows of the control's own kinds first; the kinds every control has
    // (a window, a caption, a point to click) only when it has no other.
    std::vector<AnsiString> Own, Any;
    auto Add = [&](const TCommandRow& R) {
        if (!ControlOfKind(C, R.Control))
            return;
        const bool General = R.Control == ckWinControl || R.Control == ckControl || R.Control == ckComponent;
        (General ? Any : Own).push_back(CommandName(R));
    };
    for (const TCommandRow& R : CommandRows())
        Add(R);
    for (const TCommandRow& R : CompanionRows())
        Add(R);
    const std::vector<AnsiString>& Names = Own.empty() ? Any : Own;
    AnsiString Line;
    for (const AnsiString& N : Names)
        Line += (Line.empty() ? "" : ", ") + N;
    return Line;
}
