// ControlActs: what a row of either table does to the IDE's live controls, the
// one shape every table of acts has (the package's rows' in CommandActs.cpp, the
// controls' in ControlActs.cpp). A click or a setter calls the row's function the
// way an exported script's statement calls it; Read tells what the row's control
// holds (for a getter and a check, and for a setter the reason it gives when the
// control did not take the value). Null where the row's role has no use for it.
// Win32: the companions link it.
#pragma once

#include "CommandSet.h"

#include "TypInfo.h"

class TComponent;

struct TCommandAct {
    TScriptCommand Command;
    bool (*Click)(const AnsiString& Path);
    bool (*Set)(const TScriptLine& Line);
    bool (*Read)(TComponent* Control, TControlValue& Value);
    // A click that carries a value (a key, a point): called with the line.
    bool (*ClickWith)(const TScriptLine& Line) = nullptr;
    // A read that needs the line's value (the item a check looks for); used in
    // place of Read when the line is known.
    bool (*ReadFor)(TComponent* Control, const TScriptLine& Line, TControlValue& Value) = nullptr;
    // Why the act finds nothing to do on a control of its kind, for the reason
    // of a false answer or a check that does not hold: the item that is not in
    // the list, the line the memo does not have; empty when it can say nothing.
    AnsiString (*Why)(TComponent* Control, const TScriptLine& Line) = nullptr;
};

// The acts of the controls' commands (ControlActs.cpp), and the classes of their
// kinds; each ends with a row whose Command is scBlank.
const TCommandAct* ControlActs();
struct TKindClass {
    TControlKind Kind;
    TClass (*Class)();
};
const TKindClass* ControlKindClasses();
