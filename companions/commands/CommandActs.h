// CommandActs: each command's row bound to what it does to the IDE's live
// controls, its act, beside the package's table and the companions' (CommandSet.h).
// A caller acts by the row's role (click, read, set; a check reads), so the
// replay's target and the runtime of exported scripts act on any command the same
// way, and a command added is its row, its act and its function, nothing else.
// The reason a command found nothing to act on is given here too, once, for the
// replay's rows and the export's failures alike. Win32: the companions link it.
#pragma once

#include "CommandSet.h"

#include "TypInfo.h"

class TComponent;

// What acting did, beyond its answer, for the reason of a false one.
struct TActOutcome {
    bool StackRefused = false; // a click not made: too little stack was left
    size_t StackLeft = 0;      // how much, then
};

// The class a kind stands for, the package's kinds and the companions'; null for ckNone.
TClass KindClass(TControlKind Kind);
// C when it is of the kind (of its class or a class derived from it), else null.
TComponent* ControlOfKind(TComponent* C, TControlKind Kind);
// The component Path names when it is of the row's kind, else null. Raises
// EConvertError for a bad occurrence number, as ComponentFromPath does.
TComponent* RowControl(const TCommandRow& Row, const AnsiString& Path);

// The row of Role whose control C is, the package's rows first (so a TEdit gets
// the package's edit command, not a companion's row for any control); null when C
// is of no such kind. The recorder's click, for one.
const TCommandRow* RowOfControl(TComponent* C, TCommandRole Role);

// Whether Row has the act its role needs (a click, a setter, a read), so that
// every caller can run it.
bool RowIsBound(const TCommandRow& Row);

// A click (crClick): the row's function on Line's path, made only while the stack
// has room for it (StackFitsClick with ClickCheckReserve); Outcome says when not.
bool ClickCommand(const TCommandRow& Row, const TScriptLine& Line, TActOutcome& Outcome);
// A setter (crSet): the row's function with Line's path and value.
bool SetCommand(const TCommandRow& Row, const TScriptLine& Line);
// A getter or a check (crRead, crCheck), or any row whose control holds a value:
// what the control at Line's path holds; false when the path names no control of
// the row's kind.
bool ReadCommand(const TCommandRow& Row, const TScriptLine& Line, TControlValue& Value);
// What Control (of the row's kind) holds; false when the row reads nothing.
bool ReadControl(const TCommandRow& Row, TComponent* Control, TControlValue& Value);

// Why Line's command answered false, in one line: where its path stops or the
// class found where another was wanted, a click refused for want of stack, or
// what the control holds instead of what it was given. For a check, whose verdict
// says what it expected and found, only what its path names when that is no
// control of its kind. Empty when nothing more can be said. Outcome is what the act
// reported; a caller that made the call itself (an exported script) passes none,
// and the stack is judged here, where the call returned.
AnsiString CommandFailureReason(const TCommandRow& Row, const TScriptLine& Line,
                                const TActOutcome* Outcome = nullptr);

// The check line of what C holds now, for the inspector's Add Check: the
// package's (an edit's text, a check box's state, a page control's page), else
// the one that fits C among the companions' (a list's items, a combo box's or a
// memo's text, a tree's chosen node, a control's caption). False, with the
// reason, when none fits or its texts cannot be written in a line.
bool CompanionCheckLineFor(TComponent* C, AnsiString& Line, AnsiString& Reason);

// The lines that act on C, by their command's name ("SetListItem, CheckListItem,
// ..."): those of its own kinds, or, for a control that has none, those every
// control of its kind takes (a caption, a key, a click at a point).
AnsiString LinesFor(TComponent* C);
