// KeyInput: typing, keys and mouse clicks made as a person's are seen by the
// control they are meant for. Every message is sent to that control's own
// window (for a combo box, to its edit), never through the system's input queue
// or the foreground window, which IDEs side by side in one session share. While
// a key is handled, the thread's keyboard state holds exactly the key's
// modifiers (SetKeyboardState), so the class library reads them as it reads a
// person's; the state before is put back once the key is up. A key whose handler
// runs a modal loop (Ctrl+F opening Find) returns when the loop ends; whatever
// is typed inside that loop sets its own modifiers. Win32: linked into both
// companions.
#pragma once

#include "Classes.h"

#include <windows.h>

// A key as a script names it: modifiers joined by "+" before the key itself,
// each exactly as listed ("Ctrl+F9", "Shift+Ctrl+S", "F3", "Esc", "Enter",
// "Alt+F", "Ctrl+Space", "A", "7").
struct TKeyStroke {
    WORD Key = 0; // the virtual key
    bool Shift = false;
    bool Ctrl = false;
    bool Alt = false;
};

// Reads Text as a key; false, with the reason, when it names none.
bool ParseKeyStroke(const AnsiString& Text, TKeyStroke& Stroke, AnsiString& Reason);
// The names of the keys that are not a letter or a digit ("Enter", "Esc", "F1", ...),
// for a reason.
AnsiString KeyNames();

// The window that takes a control's keys: its own, or its edit's for a combo
// box; null when C is no control with a window, or is hidden or disabled.
HWND KeyWindowOf(TComponent* C);

// Sends Stroke to Window as a person's key press: the modifiers down, the key
// down, the character it makes (WM_CHAR, or WM_SYSCHAR with Alt; none for a
// dialog key the window does not take, as the class library's loop does), the
// key up, the modifiers up.
void SendKeyStroke(HWND Window, const TKeyStroke& Stroke);
// Sends each character of Text as its key ("\n" as Enter); a character no key
// of the keyboard makes comes as WM_CHAR alone.
void SendTypedText(HWND Window, const AnsiString& Text);

// By path: false, sending nothing, when Path names no control with a window, or
// (PressKey) Keys names no key. TypeText takes the text as a script line writes
// it: \n (a backslash and n) is Enter and \\ a backslash (ScriptValues.h).
bool TypeText(const AnsiString& Path, const AnsiString& Text);
bool PressKey(const AnsiString& Path, const AnsiString& Keys);

// A left click at X, Y of the control's client area (a form's: relative to its
// client's top left), made on the window that lies there, its children included,
// as a person's mouse makes it: WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP. False
// when Path names no shown control or the point is outside it.
bool ClickControlAt(const AnsiString& Path, int X, int Y);
// Clicks the tool button (a palette's, a tool bar's) at its middle as a person's
// mouse does; false when Path names no shown, enabled tool button.
bool ClickToolButton(const AnsiString& Path);
// The point as a script line gives it ("40,60").
bool ClickControlAt(const AnsiString& Path, const AnsiString& Point);
