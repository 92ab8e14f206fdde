/*
 * Turns one recorded action into the script statement that repeats it, chosen by a switch on the
 * action.
 */
#include "RecorderLine.h"

AnsiString RecordedLine(TRecordedAction Action, const AnsiString& Path, const AnsiString& Value, bool Async)
{
    const AnsiString Q = "\"";
    switch (Action) {
    case raClickMenuItem: return "ClickMenuItem(" + Q + Path + Q + ");" + (Async ? " *async*" : "");
    case raClickButton: return "ClickButton(" + Q + Path + Q + ");" + (Async ? " *async*" : "");
    case raSetEditText: return "SetEditText(" + Q + Path + Q + "," + Q + Value + Q + ");";
    case raSetCheckBox: return "SetCheckBox(" + Q + Path + Q + "," + Value + ");";
    case raSetActivePage: return "SetActivePage(" + Q + Path + Q + "," + Q + Value + Q + ");";
    }
    // Reached when Action holds no value of the enum; the caller then gets an empty line.
    return AnsiString();
}
