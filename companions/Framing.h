// The one framing rule of the companions: where on the screen a component shows,
// for the highlight frame (HighlightFrame.h) that the inspector puts round its
// selection and the debugger round a held line's target. A control with a window
// of its own is framed by that window; a graphic control (a label) by its own
// bounds within its parent's window; anything else (a menu item) by the nearest
// control that holds it.
#pragma once

#include "Controls.h"

// The screen rectangle to mark for C, and the control whose window it is (the
// label's parent for a label). False when nothing of it is on screen.
bool ScreenRectOf(TComponent* C, RECT& Rect, TControl*& Marked);
