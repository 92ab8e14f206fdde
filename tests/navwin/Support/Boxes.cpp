/*
 * Finds a visible dialog of the calling thread, copies its caption and static texts, and clicks
 * one of its buttons. TBoxAnswerer chains these steps on a 20 ms ticker. The ticks arrive as
 * window messages, so the box's own modal loop dispatches them while the call that opened the box
 * is still waiting.
 */
#include "Boxes.h"

namespace {

std::string ClassOf(HWND Window)
{
    char Name[64] = {};
    GetClassNameA(Window, Name, sizeof(Name));
    return Name;
}

std::string TextOf(HWND Window)
{
    char Text[1024] = {};
    GetWindowTextA(Window, Text, sizeof(Text));
    return Text;
}

BOOL CALLBACK FindBoxProc(HWND Window, LPARAM Param)
{
    if (ClassOf(Window) == "#32770" && IsWindowVisible(Window)) {
        *reinterpret_cast<HWND*>(Param) = Window;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK CollectStaticText(HWND Window, LPARAM Param)
{
    auto* Text = reinterpret_cast<std::string*>(Param);
    if (ClassOf(Window) == "Static") {
        std::string Line = TextOf(Window);
        if (!Line.empty())
            *Text += Text->empty() ? Line : "\n" + Line;
    }
    return TRUE;
}

} // namespace

HWND FindThreadBox()
{
    HWND Box = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindBoxProc, reinterpret_cast<LPARAM>(&Box));
    return Box;
}

TBoxSeen ReadBox(HWND Box)
{
    TBoxSeen Seen;
    Seen.Caption = TextOf(Box);
    EnumChildWindows(Box, CollectStaticText, reinterpret_cast<LPARAM>(&Seen.Text));
    return Seen;
}

bool PressBoxButton(HWND Box, int Id)
{
    HWND Button = GetDlgItem(Box, Id);
    if (!Button)
        return false;
    SendMessageA(Button, BM_CLICK, 0, 0);
    return true;
}

TBoxAnswerer::TBoxAnswerer()
{
    FTicker = std::make_unique<TTicker>(20, [this] {
        HWND Box = FindThreadBox();
        if (!Box)
            return;
        FSeen.push_back(ReadBox(Box));
        // Without an IDOK child the box gets WM_CLOSE, posted so that this tick returns before the
        // box handles it.
        if (!PressBoxButton(Box, IDOK))
            PostMessageA(Box, WM_CLOSE, 0, 0);
    });
}
