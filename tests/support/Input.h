// Keyboard and mouse input for tests, as the messages a key press or a click
// produces, handled by the controls' own code (a list box selects and notifies on
// its own, an edit types, TranslateMessage makes the WM_CHAR).
#pragma once

#include <windows.h>

enum TKeyModifier : unsigned { kShift = 1, kCtrl = 2, kAlt = 4 };

// Presses and releases a key on Window (it should have the focus for realism; the
// messages go to it either way) with the modifiers held: the thread's keyboard state
// says they are down while the messages are dispatched through the message loop,
// so GetKeyState sees them. The messages are posted and pumped; the previous
// keyboard state comes back afterwards.
void PressKey(HWND Window, WORD VirtualKey, unsigned Modifiers = 0);

// Types the characters as WM_CHAR messages (posted and pumped).
void TypeChars(HWND Window, const char* Text);

// A left click at a point of Window's client area: WM_LBUTTONDOWN sent, with the
// WM_LBUTTONUP already waiting in the queue (then pumped), as a quick click arrives.
void ClickAt(HWND Window, int X, int Y);

// A left click in the middle of a list box's item (LB_GETITEMRECT).
void ClickListBoxItem(HWND ListBox, int Index);

// The middle of a tab of a tab control (TCM_GETITEMRECT), and a click on it.
POINT TabCentre(HWND TabControl, int Index);
void ClickTab(HWND TabControl, int Index);

// Real input, through SendInput: the system queues it as a person's and hands it to
// the focused window (keys) or the window under the pointer (mouse), whichever
// message loop is running, a modal one included. Each call sends its events and
// returns; the messages arrive when the thread's loop next takes them. The window
// that should get keys must be in the foreground (SetForegroundWindow).

// Presses and releases a key with the modifiers held around it.
void SendKey(WORD VirtualKey, unsigned Modifiers = 0);
// Types the characters with the keys (and Shift) the keyboard layout has for them;
// false, and nothing sent, when a character has no key.
bool SendText(const char* Text);
// Moves the pointer to a point of Window's client area and clicks the left button.
void SendClick(HWND Window, int X, int Y);
// The same, in the middle of the window.
void SendClick(HWND Window);
// The same, on a tab of a tab control.
void SendTabClick(HWND TabControl, int Index);
