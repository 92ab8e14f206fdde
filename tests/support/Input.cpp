#include "tests/support/Input.h"

#include "tests/support/Pump.h"

#include <commctrl.h>

#include <cstring>

namespace {

LPARAM KeyData(WORD VirtualKey, bool Up, bool Alt)
{
    UINT Scan = MapVirtualKeyA(VirtualKey, 0);
    LPARAM Data = 1 | (static_cast<LPARAM>(Scan & 0xFF) << 16);
    if (Alt)
        Data |= 1 << 29;
    if (Up)
        Data |= (1 << 30) | (1u << 31);
    return Data;
}

} // namespace

void PressKey(HWND Window, WORD VirtualKey, unsigned Modifiers)
{
    BYTE Saved[256];
    GetKeyboardState(Saved);
    BYTE State[256];
    memcpy(State, Saved, sizeof(State));
    auto Down = [&](int Vk) { State[Vk] |= 0x80; };
    if (Modifiers & kShift) {
        Down(VK_SHIFT);
        Down(VK_LSHIFT);
    }
    if (Modifiers & kCtrl) {
        Down(VK_CONTROL);
        Down(VK_LCONTROL);
    }
    if (Modifiers & kAlt) {
        Down(VK_MENU);
        Down(VK_LMENU);
    }
    State[VirtualKey] |= 0x80;
    SetKeyboardState(State);
    const bool Alt = (Modifiers & kAlt) != 0;
    PostMessageA(Window, Alt ? WM_SYSKEYDOWN : WM_KEYDOWN, VirtualKey, KeyData(VirtualKey, false, Alt));
    PumpPending();
    State[VirtualKey] &= 0x7F;
    SetKeyboardState(State);
    PostMessageA(Window, Alt ? WM_SYSKEYUP : WM_KEYUP, VirtualKey, KeyData(VirtualKey, true, Alt));
    PumpPending();
    SetKeyboardState(Saved);
}

void TypeChars(HWND Window, const char* Text)
{
    for (const char* P = Text; *P; ++P)
        PostMessageA(Window, WM_CHAR, static_cast<unsigned char>(*P), 1);
    PumpPending();
}

void ClickAt(HWND Window, int X, int Y)
{
    const LPARAM Point = MAKELPARAM(X, Y);
    // The button-up waits in the queue before the button goes down: a control that
    // watches the mouse in a loop of its own on button-down (a list box checking for
    // a drag) finds it there, as it would find a person's.
    PostMessageA(Window, WM_LBUTTONUP, 0, Point);
    SendMessageA(Window, WM_MOUSEMOVE, 0, Point);
    SendMessageA(Window, WM_LBUTTONDOWN, MK_LBUTTON, Point);
    PumpPending();
}

void ClickListBoxItem(HWND ListBox, int Index)
{
    RECT R{};
    SendMessageA(ListBox, LB_GETITEMRECT, Index, reinterpret_cast<LPARAM>(&R));
    ClickAt(ListBox, (R.left + R.right) / 2, (R.top + R.bottom) / 2);
}

void ClickTab(HWND TabControl, int Index)
{
    RECT R{};
    SendMessageA(TabControl, TCM_GETITEMRECT, Index, reinterpret_cast<LPARAM>(&R));
    ClickAt(TabControl, (R.left + R.right) / 2, (R.top + R.bottom) / 2);
}
