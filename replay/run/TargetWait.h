// What a line waits for before it runs, asked of the live IDE: an action's control
// (and a sheet it names) exists, it and its parents are shown, it and its parents are
// enabled, and no modal loop stands between it and the person (its form is not
// disabled by a dialog that runs); a getter's control exists; a check holds. A tab
// sheet counts as shown when its page control is: a sheet is a place the page control
// shows, and a line may set an edit on a page that is not in front, as the script
// window does. Win32, the IDE's UI thread; reads only.
#pragma once

#include "ScriptLine.h"

enum TTargetState {
    tsReady,
    tsMissing,  // the path names nothing of the line's kind
    tsHidden,   // it, or a parent, or its form is not shown
    tsDisabled, // it, or a parent, is disabled
    tsBehind,   // its form is disabled by a modal loop that runs
    tsCheck,    // a check that does not hold (yet)
};

// The line's state now; Why says the failing condition in a few words ("it is
// hidden: ...OptionPages[TPageControl] is not shown", "behind the modal dialog
// \"Project Options\" (...)", the check's own failure).
TTargetState LineTargetState(const TScriptLine& Line, AnsiString& Why);

// What a line waits for, for its row: "Application->...->TitleEdit[TEdit] to be
// shown and enabled", "CheckEditText to hold", "... to exist". Empty for a line with
// nothing to wait for.
AnsiString AwaitedText(const TScriptLine& Line, TTargetState Failing);
