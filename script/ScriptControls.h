// ScriptControls: the command table's control kinds (ScriptCommands.h) bound to the
// class library's classes, and the lookups every caller of a command makes with
// them: the script window's check, the replay's target and its failure reasons,
// the checks and the recorder. Win32: part of quorvel.bpl beside the control
// commands, which test the same classes.
#pragma once

#include "ScriptLine.h"

#include "TypInfo.h"

class TComponent;

// The class a kind stands for (&TMenuItem::StaticClass()); null for ckNone.
TClass ControlClass(TControlKind Kind);

// C when it is of the kind (the checked downcast to its class), else null.
TComponent* OfKind(TComponent* C, TControlKind Kind);

// The component Path names when it is of the kind the row's path needs, else null.
// Raises EConvertError for a bad occurrence number, as ComponentFromPath does.
TComponent* CommandControl(const TCommandRow& Row, const AnsiString& Path);

// The check a command's caller makes before it acts: Path names the row's control
// and, for a value that is a path, Value names the value's control. Both lookups
// always run, the path's first, whatever the first one gave.
bool CommandAccepts(const TCommandRow& Row, const AnsiString& Path, const AnsiString& Value);

// The row of Role whose control C is (the recorder's click, the check of a
// control), or null when C is of no such kind.
const TCommandRow* RowForControl(TComponent* C, TCommandRole Role);

// What a control of the row's kind holds as the row's value: an edit's text, a
// check box's state, the path of a page control's active sheet (empty when it
// shows none). False when C is not of the row's kind or the row carries no value.
bool ReadControlValue(const TCommandRow& Row, TComponent* C, AnsiString& Text, bool& State);
