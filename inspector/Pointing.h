// Which component is at a point of the screen (where one shows is the companions'
// framing rule, Framing.h). A windowed control is found through its window; a control without one of
// its own (or one whose window lets the mouse through) through the child control at
// that point of its parent; an item of an open popup menu through the menu.
#pragma once

#include "Controls.h"
#include "Framing.h"
#include "Menus.h"

// The component at Screen among this process's windows, or null (the desktop,
// another program, a window that is no control of the class library).
TComponent* ComponentAtPoint(POINT Screen);

// The item at Position (from 0, as the menu counts them) of the popup menu or menu
// bar Menu, or null. Invisible items are not in the menu, so they are skipped.
TMenuItem* MenuItemAt(HMENU Menu, int Position);
