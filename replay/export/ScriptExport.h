// ScriptExport: a checked script as C++ (--export-cpp). Portable: no <windows.h>.
#pragma once

#include "CommandSet.h"

// The script as the body of a C++ function, braces included, that makes the same
// calls of the navigation library in the same order, and the checks as calls of
// the functions of CommandFunctions.h. Each command whose line the replay would
// fail keeps that failure with the replay's reason: a click or a setter as
//   if (!SetEditText("P","V")) CommandFailed(4, "SetEditText(\"P\",\"V\");");
// a getter followed by CommandRead (ExportedScriptRuntime.h). Comments and blank
// lines stay where they are; a comment that ends in a backslash or "??/" gets a
// "." appended, since the compiler would otherwise join the next line to it.
//
// A click without " *async*" is made inside a block with a TNoDialogExpected for
// its line (ExportedScriptRuntime.h), which ends a dialog that it opens and nobody
// handles. A script without " *async*" becomes plain statements, with `AnsiString val;`
// and `bool b` declared at the top when the script reads into them. A script with
// asynchronous clicks becomes a local class TScriptSteps (val and b its members)
// whose steps run as deferred calls (PostDeferredCall), as the replay runs it:
// the lines before the first asynchronous click run at once, then the function
// returns and the click is made from the next message loop, after the rest of
// the script has been posted; so the rest runs inside the modal loop the click
// starts, and the same for each later asynchronous click. A refused deferred call,
// or an exception that a line raises, stops the script: no later step runs (an
// asynchronous click that raises has the step it posted withdrawn), and the stop
// is reported through ScriptStopped with the line's number. The object frees
// itself once the script has ended and none of its steps is running.
AnsiString ExportCpp(const std::vector<TScriptLine>& Lines);

