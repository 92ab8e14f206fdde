#include "KeyInput.h"

#include "Quorvel_nav.h"
#include "ScriptValues.h"

#include "Buttons.h"
#include "Controls.h"

#include <cstring>

namespace {

struct TKeyName {
    const char* Name;
    WORD Key;
};

const TKeyName kKeys[] = {
    {"Enter", VK_RETURN}, {"Esc", VK_ESCAPE}, {"Tab", VK_TAB},     {"Space", VK_SPACE},
    {"Backspace", VK_BACK}, {"Del", VK_DELETE}, {"Ins", VK_INSERT}, {"Home", VK_HOME},
    {"End", VK_END},      {"PgUp", VK_PRIOR},  {"PgDn", VK_NEXT},   {"Left", VK_LEFT},
    {"Right", VK_RIGHT},  {"Up", VK_UP},       {"Down", VK_DOWN},   {"F1", VK_F1},
    {"F2", VK_F2},        {"F3", VK_F3},       {"F4", VK_F4},       {"F5", VK_F5},
    {"F6", VK_F6},        {"F7", VK_F7},       {"F8", VK_F8},       {"F9", VK_F9},
    {"F10", VK_F10},      {"F11", VK_F11},     {"F12", VK_F12},
};

// Keys whose scan code is of the extended set (bit 24 of the key data).
bool IsExtended(WORD Key)
{
    switch (Key) {
    case VK_DELETE: case VK_INSERT: case VK_HOME: case VK_END: case VK_PRIOR: case VK_NEXT:
    case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN:
        return true;
    }
    return false;
}

// The key data of a key message: one stroke, its scan code, Alt's context bit,
// and for a key up the previous-state and transition bits.
LPARAM KeyData(WORD Key, bool Alt, bool Up)
{
    LPARAM Data = 1 | (static_cast<LPARAM>(MapVirtualKeyA(Key, 0) & 0xFF) << 16);
    if (IsExtended(Key))
        Data |= 1 << 24;
    if (Alt)
        Data |= 1 << 29;
    if (Up)
        Data |= (1u << 30) | (1u << 31);
    return Data;
}

// Holds the thread's keyboard state with exactly the given modifiers down, and
// puts the state it found back when it goes.
class TModifierHold {
public:
    explicit TModifierHold(const TKeyStroke& Stroke)
    {
        GetKeyboardState(FSaved);
        BYTE State[256];
        std::memcpy(State, FSaved, sizeof State);
        Set(State, VK_SHIFT, VK_LSHIFT, Stroke.Shift);
        Set(State, VK_CONTROL, VK_LCONTROL, Stroke.Ctrl);
        Set(State, VK_MENU, VK_LMENU, Stroke.Alt);
        State[VK_RSHIFT] = State[VK_RCONTROL] = State[VK_RMENU] = 0;
        SetKeyboardState(State);
    }
    ~TModifierHold() { SetKeyboardState(FSaved); }
    TModifierHold(const TModifierHold&) = delete;
    TModifierHold& operator=(const TModifierHold&) = delete;

private:
    static void Set(BYTE* State, int Either, int Left, bool Down)
    {
        State[Either] = State[Left] = Down ? 0x80 : 0;
    }
    BYTE FSaved[256];
};

// Whether the window would take a dialog key itself (the class library's loop
// makes no character of one it does not take: the form acts on it).
bool TakesDialogKey(HWND Window, WORD Key)
{
    const LRESULT Code = SendMessageA(Window, WM_GETDLGCODE, Key, 0);
    if (Code & DLGC_WANTMESSAGE)
        return true;
    return Key == VK_TAB ? (Code & DLGC_WANTTAB) != 0 : (Code & DLGC_WANTALLKEYS) != 0;
}

// The modifiers go down Ctrl, Shift, Alt and come up in the same order, Alt
// last: a key up while Alt is still down is a system key's (WM_SYSKEYUP), Alt's
// own up after a key it was held for is a plain WM_KEYUP, as a keyboard gives it.
void Modifiers(HWND Window, const TKeyStroke& Stroke, bool Up)
{
    const WORD Keys[] = {VK_CONTROL, VK_SHIFT, VK_MENU};
    const bool Held[] = {Stroke.Ctrl, Stroke.Shift, Stroke.Alt};
    // Alt alone, or with Shift, makes the system key messages; with Ctrl it does not.
    const bool Sys = Stroke.Alt && !Stroke.Ctrl;
    for (int I = 0; I < 3; ++I) {
        if (!Held[I] || !IsWindow(Window))
            continue;
        const bool AltsOwnUp = Up && Keys[I] == VK_MENU;
        const UINT Msg = AltsOwnUp ? WM_KEYUP : Up ? (Sys ? WM_SYSKEYUP : WM_KEYUP) : (Sys ? WM_SYSKEYDOWN : WM_KEYDOWN);
        SendMessageA(Window, Msg, Keys[I], KeyData(Keys[I], Stroke.Alt && !AltsOwnUp, Up));
    }
}

// The character the key makes with these modifiers, as the keyboard's layout
// gives it (Ctrl+F makes 0x06); 0 for none.
char CharOf(const TKeyStroke& Stroke)
{
    BYTE State[256] = {};
    if (Stroke.Shift)
        State[VK_SHIFT] = 0x80;
    if (Stroke.Ctrl)
        State[VK_CONTROL] = 0x80;
    if (Stroke.Alt)
        State[VK_MENU] = 0x80;
    WORD Out = 0;
    if (ToAscii(Stroke.Key, MapVirtualKeyA(Stroke.Key, 0), State, &Out, 0) != 1)
        return 0;
    return static_cast<char>(Out & 0xFF);
}

void SendStroke(HWND Window, const TKeyStroke& Stroke, char Char)
{
    TModifierHold Hold(Stroke);
    Modifiers(Window, Stroke, false);
    const bool Sys = Stroke.Alt && !Stroke.Ctrl;
    const bool Dialog = TWinControl::IsDialogKey(Stroke.Key) && !Stroke.Alt;
    // Asked before the key goes down: the key's handler may take the window away.
    const bool MakesChar = Char != 0 && (!Dialog || TakesDialogKey(Window, Stroke.Key));
    SendMessageA(Window, Sys ? WM_SYSKEYDOWN : WM_KEYDOWN, Stroke.Key, KeyData(Stroke.Key, Stroke.Alt, false));
    if (MakesChar && IsWindow(Window))
        SendMessageA(Window, Sys ? WM_SYSCHAR : WM_CHAR, static_cast<unsigned char>(Char),
                     KeyData(Stroke.Key, Stroke.Alt, false));
    if (IsWindow(Window))
        SendMessageA(Window, Sys ? WM_SYSKEYUP : WM_KEYUP, Stroke.Key, KeyData(Stroke.Key, Stroke.Alt, true));
    Modifiers(Window, Stroke, true);
}

} // namespace

bool ParseKeyStroke(const AnsiString& Text, TKeyStroke& Stroke, AnsiString& Reason)
{
    Stroke = TKeyStroke();
    AnsiString Rest = Text;
    for (;;) {
        const size_t Plus = Rest.find('+');
        if (Plus == AnsiString::npos || Plus == 0)
            break;
        const AnsiString Modifier = Rest.substr(0, Plus);
        bool* Flag = Modifier == "Ctrl" ? &Stroke.Ctrl : Modifier == "Shift" ? &Stroke.Shift
                     : Modifier == "Alt" ? &Stroke.Alt : nullptr;
        if (!Flag) {
            Reason = "\"" + Modifier + "\" is no modifier: Ctrl, Shift or Alt";
            return false;
        }
        if (*Flag) {
            Reason = Modifier + " is given twice";
            return false;
        }
        *Flag = true;
        Rest = Rest.substr(Plus + 1);
    }
    if (Rest.size() == 1 && ((Rest[0] >= 'A' && Rest[0] <= 'Z') || (Rest[0] >= '0' && Rest[0] <= '9'))) {
        Stroke.Key = static_cast<WORD>(Rest[0]);
        return true;
    }
    for (const TKeyName& K : kKeys)
        if (Rest == K.Name) {
            Stroke.Key = K.Key;
            return true;
        }
    Reason = "\"" + Rest + "\" is no key: a capital letter, a digit, or one of " + KeyNames();
    return false;
}

AnsiString KeyNames()
{
    AnsiString Names;
    for (const TKeyName& K : kKeys)
        Names += (Names.empty() ? "" : ", ") + AnsiString(K.Name);
    return Names;
}

HWND KeyWindowOf(TComponent* C)
{
    auto* Control = dynamic_cast<TWinControl*>(C);
    // A hidden or disabled control takes no keys from a person either.
    if (!Control || !Control->Showing() || !Control->GetEnabled())
        return nullptr;
    const HWND Window = Control->GetHandle();
    char Class[32] = {};
    RealGetWindowClassA(Window, Class, sizeof Class);
    if (lstrcmpiA(Class, "ComboBox") == 0)
        if (HWND Edit = FindWindowExA(Window, nullptr, "Edit", nullptr))
            return Edit;
    return Window;
}

void SendKeyStroke(HWND Window, const TKeyStroke& Stroke)
{
    SendStroke(Window, Stroke, CharOf(Stroke));
}

void SendTypedText(HWND Window, const AnsiString& Text)
{
    for (size_t I = 0; I < Text.size() && IsWindow(Window); ++I) {
        const char Ch = Text[I];
        if (Ch == '\r' && I + 1 < Text.size() && Text[I + 1] == '\n')
            continue;
        TKeyStroke Stroke;
        if (Ch == '\n' || Ch == '\r') {
            Stroke.Key = VK_RETURN;
            SendStroke(Window, Stroke, '\r');
            continue;
        }
        const SHORT Scan = VkKeyScanA(Ch);
        if (Scan == -1 || (HIBYTE(Scan) & ~1) != 0) {
            // No key makes it without Ctrl or Alt: it comes as the character alone.
            TModifierHold Hold(Stroke);
            SendMessageA(Window, WM_CHAR, static_cast<unsigned char>(Ch), 1);
            continue;
        }
        Stroke.Key = LOBYTE(Scan);
        Stroke.Shift = (HIBYTE(Scan) & 1) != 0;
        SendStroke(Window, Stroke, Ch);
    }
}

bool TypeText(const AnsiString& Path, const AnsiString& Text)
{
    const HWND Window = KeyWindowOf(ComponentFromPath(Path));
    if (!Window)
        return false;
    SendTypedText(Window, UnescapeLineBreaks(Text));
    return true;
}

bool PressKey(const AnsiString& Path, const AnsiString& Keys)
{
    TKeyStroke Stroke;
    AnsiString Reason;
    if (!ParseKeyStroke(Keys, Stroke, Reason))
        return false;
    const HWND Window = KeyWindowOf(ComponentFromPath(Path));
    if (!Window)
        return false;
    SendKeyStroke(Window, Stroke);
    return true;
}

bool ClickControlAt(const AnsiString& Path, int X, int Y)
{
    auto* Control = dynamic_cast<TControl*>(ComponentFromPath(Path));
    if (!Control || !Control->Showing())
        return false;
    HWND Window = Control->GetHandle();
    RECT Client;
    GetClientRect(Window, &Client);
    POINT At{X, Y};
    if (!PtInRect(&Client, At))
        return false;
    // Down to the deepest shown window at the point, as the mouse would find it.
    for (;;) {
        const HWND Child = ChildWindowFromPointEx(Window, At, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
        if (!Child || Child == Window)
            break;
        MapWindowPoints(Window, Child, &At, 1);
        Window = Child;
    }
    const LPARAM Where = MAKELPARAM(At.x, At.y);
    SendMessageA(Window, WM_MOUSEMOVE, 0, Where);
    if (IsWindow(Window))
        SendMessageA(Window, WM_LBUTTONDOWN, MK_LBUTTON, Where);
    if (IsWindow(Window))
        SendMessageA(Window, WM_LBUTTONUP, 0, Where);
    return true;
}

bool ClickControlAt(const AnsiString& Path, const AnsiString& Point)
{
    int X = 0, Y = 0;
    return ParsePoint(Point, X, Y) && ClickControlAt(Path, X, Y);
}

bool ClickToolButton(const AnsiString& Path)
{
    auto* Button = ControlAt<TSpeedButton>(Path);
    if (!Button || !Button->Showing() || !Button->GetEnabled())
        return false;
    const HWND Window = Button->GetHandle();
    const LPARAM Middle = MAKELPARAM(Button->GetWidth() / 2, Button->GetHeight() / 2);
    SendMessageA(Window, WM_MOUSEMOVE, 0, Middle);
    if (IsWindow(Window))
        SendMessageA(Window, WM_LBUTTONDOWN, MK_LBUTTON, Middle);
    if (IsWindow(Window))
        SendMessageA(Window, WM_LBUTTONUP, 0, Middle);
    return true;
}
