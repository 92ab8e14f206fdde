// The pictures of a failing line: which window it shows, and that window's or the
// screen's pixels, as RGB rows from the top. The window is drawn from its own
// device context after a redraw, so no display is needed (FailureArtefacts.h).
#pragma once

#include "Classes.h"

#include <windows.h>

#include <vector>

// The top-level window a line's artefacts picture: the form that holds Near (the
// line's resolved target) when it shows and is enabled, never whichever window
// happens to be active; else (no target, or its form disabled by the modal window
// its line opened) this thread's topmost visible enabled top-level window; null
// when there is none.
HWND ArtefactWindow(TComponent* Near);

// The pixels of Window (frame included) as drawn in its own device context, after
// redrawing it: Width x Height, rows from the top, RGB. False when it has no size
// or GDI refuses.
bool PictureOfWindow(HWND Window, int& Width, int& Height, std::vector<unsigned char>& Rgb);

// The pixels of the screen's Area; false when the screen cannot be read.
bool PictureOfScreen(const RECT& Area, std::vector<unsigned char>& Rgb);
