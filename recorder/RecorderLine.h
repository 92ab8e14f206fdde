// The text of a recorded line: the line the script window's command button of the
// same name writes for that path and value, verbatim.
#pragma once

#include "System.h"

enum TRecordedAction { raClickMenuItem, raClickButton, raSetEditText, raSetCheckBox, raSetActivePage };

// Value is the edit's text, the tab sheet's path, or "true"/"false" for a check box;
// the clicks take none. Async adds " *async*" to a click.
AnsiString RecordedLine(TRecordedAction Action, const AnsiString& Path, const AnsiString& Value = AnsiString(),
                        bool Async = false);
