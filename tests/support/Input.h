// Keyboard and mouse input for tests, as the messages a key press or a click
// produces, handled by the controls' own code (a list box selects and notifies on
// its own, an edit types, TranslateMessage makes the WM_CHAR).
#pragma once

#include <windows.h>

#include <initializer_list>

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

// Real input, through the system's input queue (SendInput), as a hand makes it: the
// pointer moves, the left button goes down and up, keys are pressed. Where it arrives
// is the window manager's business (capture, hotkeys, menus, the window under the
// pointer). Each call pumps the messages its input produces, unless Pump is false
// (inside a menu's own loop, which must take its input itself).
void MouseMoveTo(POINT Screen, bool Pump = true);
void MouseButton(bool Down, bool Pump = true);
// Presses at From, moves to To in Steps, releases there.
void MouseDrag(POINT From, POINT To, int Steps = 8);
void MouseClick(POINT Screen, bool Pump = true);
// Presses Keys in order and releases them in reverse (Ctrl, Shift, I: the chord).
void PressChord(std::initializer_list<WORD> Keys);

// The same real input without pumping, for code that runs inside whatever message
// loop is running (a modal one included) and must return to it: the messages
// arrive when that loop next takes them. Keys go to the focused window, so the
// window that should get them must be in the foreground (SetForegroundWindow).
//
// Presses and releases a key with the modifiers held around it.
void SendKey(WORD VirtualKey, unsigned Modifiers = 0);
// Types the characters with the keys (and Shift) the keyboard layout has for them;
// false, and nothing sent, when a character has no key.
bool SendText(const char* Text);
// Clicks a point of Window's client area, its middle, or the middle of a tab.
void SendClick(HWND Window, int X, int Y);
void SendClick(HWND Window);
void SendTabClick(HWND TabControl, int Index);
