// The inspector's setting "Move script windows beside dialogs": a script window
// shown again while a modal dialog is up (its Asynchronous click opened the dialog,
// and both are centred on the screen) is moved beside the dialog, on the screen, by
// the companions' placement rule (Placement.h), so that the person sees both. The script window itself stays as its layout places
// it; this companion moves it afterwards. On once the inspector's package is
// loaded, unless the person turned it off (remembered, InspectorSettings.h); never
// in an unattended run such as a replay.
#pragma once

#include <windows.h>

// Turns the mover on or off for this process (and remembers the choice when Remember).
void SetMoveScriptWindows(bool On, bool Remember = true);
bool MoveScriptWindows();
