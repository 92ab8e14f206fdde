/*
 * Feeds keyboard and mouse input to windows by two routes. The first posts or sends messages
 * straight to a window handle and pumps the queue, with modifiers set in the thread's keyboard
 * state. The second builds INPUT records for SendInput, so the system picks the receiver; some of
 * these functions pump afterwards, others leave the messages to the loop already running. Clicks
 * on items and tabs ask the control for a rectangle and aim at its centre.
 */
#include "tests/support/Input.h"

#include "tests/support/Pump.h"

#include <commctrl.h>

#include <cstring>
#include <iterator>
#include <vector>

namespace {

// Packs the lParam of a key message: repeat count 1, the scan code in bits 16 to 23, bit 29 for
// Alt, bits 30 and 31 for a release. Scan code 0x1E gives 0x001E0001 going down and 0xC01E0001
// coming up.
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
    // The high bit of a key's byte means it is down. Both the general and the left-hand modifier
    // are set, so code asking for either sees it held.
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
    // The state must be in place before pumping, since TranslateMessage and the handlers read it
    // while the message is dispatched.
    SetKeyboardState(State);
    const bool Alt = (Modifiers & kAlt) != 0;
    PostMessageA(Window, Alt ? WM_SYSKEYDOWN : WM_KEYDOWN, VirtualKey, KeyData(VirtualKey, false, Alt));
    PumpPending();
    // Only the key itself is let go; the modifiers stay down while its key-up message is handled.
    State[VirtualKey] &= 0x7F;
    SetKeyboardState(State);
    PostMessageA(Window, Alt ? WM_SYSKEYUP : WM_KEYUP, VirtualKey, KeyData(VirtualKey, true, Alt));
    PumpPending();
    SetKeyboardState(Saved);
}

void TypeChars(HWND Window, const char* Text)
{
    // The cast keeps characters above 0x7F from being sign-extended in the message parameter.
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
    // The rectangle is in client coordinates, as ClickAt expects.
    ClickAt(ListBox, (R.left + R.right) / 2, (R.top + R.bottom) / 2);
}

POINT TabCentre(HWND TabControl, int Index)
{
    RECT R{};
    SendMessageA(TabControl, TCM_GETITEMRECT, Index, reinterpret_cast<LPARAM>(&R));
    return {(R.left + R.right) / 2, (R.top + R.bottom) / 2};
}

void ClickTab(HWND TabControl, int Index)
{
    const POINT P = TabCentre(TabControl, Index);
    ClickAt(TabControl, P.x, P.y);
}

namespace {

void SendOne(INPUT& In)
{
    SendInput(1, &In, sizeof(In));
}

// The normalised coordinate that maps back to exactly Pixel on a screen of Size.
LONG Normalised(LONG Pixel, int Size)
{
    // Rounds up, because rounding down could land one pixel short. For pixel 100 of 1920 this
    // gives 3414, and 3414 * 1920 / 65536 is 100 again; 3413 would map back to 99.
    return static_cast<LONG>((static_cast<long long>(Pixel) * 65536 + Size - 1) / Size);
}

} // namespace

void MouseMoveTo(POINT Screen, bool Pump)
{
    INPUT In{};
    In.type = INPUT_MOUSE;
    In.mi.dx = Normalised(Screen.x, GetSystemMetrics(SM_CXSCREEN));
    In.mi.dy = Normalised(Screen.y, GetSystemMetrics(SM_CYSCREEN));
    In.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendOne(In);
    if (Pump)
        PumpPending();
}

void MouseButton(bool Down, bool Pump)
{
    INPUT In{};
    In.type = INPUT_MOUSE;
    In.mi.dwFlags = Down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    SendOne(In);
    if (Pump)
        PumpPending();
}

void MouseDrag(POINT From, POINT To, int Steps)
{
    MouseMoveTo(From);
    MouseButton(true);
    // Multiplying before dividing makes the last step land exactly on To: from 10 to 90 in 8 steps
    // goes 20, 30 and so on to 90. With no steps the button is released at From.
    for (int I = 1; I <= Steps; ++I)
        MouseMoveTo({From.x + (To.x - From.x) * I / Steps, From.y + (To.y - From.y) * I / Steps});
    MouseButton(false);
}

void MouseClick(POINT Screen, bool Pump)
{
    MouseMoveTo(Screen, Pump);
    MouseButton(true, Pump);
    MouseButton(false, Pump);
}

void PressChord(std::initializer_list<WORD> Keys)
{
    for (WORD Key : Keys) {
        INPUT In{};
        In.type = INPUT_KEYBOARD;
        In.ki.wVk = Key;
        SendOne(In);
    }
    for (auto It = std::rbegin(Keys); It != std::rend(Keys); ++It) {
        INPUT In{};
        In.type = INPUT_KEYBOARD;
        In.ki.wVk = *It;
        In.ki.dwFlags = KEYEVENTF_KEYUP;
        SendOne(In);
    }
    PumpPending();
}

namespace {

INPUT KeyInput(WORD VirtualKey, bool Up)
{
    INPUT In{};
    In.type = INPUT_KEYBOARD;
    In.ki.wVk = VirtualKey;
    In.ki.wScan = static_cast<WORD>(MapVirtualKeyA(VirtualKey, 0));
    In.ki.dwFlags = Up ? KEYEVENTF_KEYUP : 0;
    return In;
}

void AddKeyPress(std::vector<INPUT>& Inputs, WORD VirtualKey, unsigned Modifiers)
{
    const WORD Held[] = {VK_SHIFT, VK_CONTROL, VK_MENU};
    const unsigned Bits[] = {kShift, kCtrl, kAlt};
    for (int I = 0; I < 3; ++I)
        if (Modifiers & Bits[I])
            Inputs.push_back(KeyInput(Held[I], false));
    Inputs.push_back(KeyInput(VirtualKey, false));
    Inputs.push_back(KeyInput(VirtualKey, true));
    for (int I = 2; I >= 0; --I)
        if (Modifiers & Bits[I])
            Inputs.push_back(KeyInput(Held[I], true));
}

// In one call, so that nothing else comes between the keys.
void Send(std::vector<INPUT>& Inputs)
{
    if (!Inputs.empty())
        SendInput(static_cast<UINT>(Inputs.size()), Inputs.data(), sizeof(INPUT));
}

} // namespace

void SendKey(WORD VirtualKey, unsigned Modifiers)
{
    std::vector<INPUT> Inputs;
    AddKeyPress(Inputs, VirtualKey, Modifiers);
    Send(Inputs);
}

bool SendText(const char* Text)
{
    std::vector<INPUT> Inputs;
    for (const char* P = Text; *P; ++P) {
        // The low byte is the virtual key and the high byte the modifiers it needs. On a US layout
        // 'A' gives 0x0141: key 0x41 with Shift.
        const SHORT Key = VkKeyScanA(*P);
        // The whole text is translated before Send is called, so leaving here sends none of the
        // earlier characters either.
        if (Key == -1)
            return false;
        const unsigned Shift = HIBYTE(Key);
        unsigned Modifiers = 0;
        if (Shift & 1)
            Modifiers |= kShift;
        if (Shift & 2)
            Modifiers |= kCtrl;
        if (Shift & 4)
            Modifiers |= kAlt;
        AddKeyPress(Inputs, LOBYTE(Key), Modifiers);
    }
    Send(Inputs);
    return true;
}

void SendClick(HWND Window, int X, int Y)
{
    POINT P{X, Y};
    // SendInput works on the screen, so the client point is converted first; the window must be
    // visible at that point to get the click.
    ClientToScreen(Window, &P);
    MouseClick(P, false);
}

void SendClick(HWND Window)
{
    RECT R{};
    GetClientRect(Window, &R);
    SendClick(Window, (R.left + R.right) / 2, (R.top + R.bottom) / 2);
}

void SendTabClick(HWND TabControl, int Index)
{
    const POINT P = TabCentre(TabControl, Index);
    SendClick(TabControl, P.x, P.y);
}
