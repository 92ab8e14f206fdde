// The one placement rule of the companions' windows: a window goes beside what it
// must not cover (a dialog, a framed control), on the work area, never over it
// where the screen has room. The script window moved beside a dialog
// (DialogMover.h) and a tool window coming forward at a hold (ToolWindow.h) both
// use it. Portable arithmetic, for the test.
#pragma once

#include <windows.h>

// Where a window of Size goes beside Dialog within Work: right of it when there is
// room, else left; when neither side has room but the two fit side by side, the
// dialog is moved along (Dialog changes) to make room on the side that has more;
// else below, else above; else the corner of Work farthest from the dialog.
POINT PlaceBeside(RECT& Dialog, SIZE Size, const RECT& Work);

// Whether a window of Size at P leaves Keep uncovered.
bool ClearOf(POINT P, SIZE Size, const RECT& Keep);
