#include "tests/support/MessageBoxAnswerer.h"

#include <map>

namespace {

std::map<UINT_PTR, TMessageBoxAnswerer*>& Answerers()
{
    static std::map<UINT_PTR, TMessageBoxAnswerer*> A;
    return A;
}

std::string WindowText(HWND Window)
{
    char Buffer[4096] = "";
    int N = GetWindowTextA(Window, Buffer, sizeof(Buffer));
    return std::string(Buffer, N > 0 ? static_cast<size_t>(N) : 0);
}

bool IsDialogWindow(HWND Window)
{
    char Class[64] = "";
    GetClassNameA(Window, Class, sizeof(Class));
    return lstrcmpA(Class, "#32770") == 0;
}

BOOL CALLBACK CollectText(HWND Child, LPARAM Data)
{
    char Class[64] = "";
    GetClassNameA(Child, Class, sizeof(Class));
    // The text of a box is in its static controls; the icon is a static too.
    if (lstrcmpiA(Class, "Static") != 0 || (GetWindowLongA(Child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
        return TRUE;
    std::string Text = WindowText(Child);
    if (Text.empty())
        return TRUE;
    auto* Out = reinterpret_cast<std::string*>(Data);
    if (!Out->empty())
        *Out += "\n";
    *Out += Text;
    return TRUE;
}

struct TFound {
    std::vector<HWND> Boxes;
};

BOOL CALLBACK FindBoxes(HWND Window, LPARAM Data)
{
    if (IsDialogWindow(Window) && IsWindowVisible(Window))
        reinterpret_cast<TFound*>(Data)->Boxes.push_back(Window);
    return TRUE;
}

} // namespace

TMessageBoxAnswerer::TMessageBoxAnswerer(int Button, UINT PollMs)
    : TMessageBoxAnswerer([Button](const TAnsweredBox&) { return Button; }, PollMs)
{
}

TMessageBoxAnswerer::TMessageBoxAnswerer(std::function<int(const TAnsweredBox&)> Chooser, UINT PollMs)
    : FChooser(std::move(Chooser))
{
    FTimer = SetTimer(nullptr, 0, PollMs, Tick);
    Answerers()[FTimer] = this;
}

TMessageBoxAnswerer::~TMessageBoxAnswerer()
{
    KillTimer(nullptr, FTimer);
    Answerers().erase(FTimer);
}

TAnsweredBox TMessageBoxAnswerer::Read(HWND Box)
{
    TAnsweredBox Seen;
    Seen.Caption = WindowText(Box);
    EnumChildWindows(Box, CollectText, reinterpret_cast<LPARAM>(&Seen.Text));
    Seen.Owner = GetWindow(Box, GW_OWNER);
    Seen.Enabled = !Seen.Owner || IsWindowEnabled(Seen.Owner);
    return Seen;
}

void CALLBACK TMessageBoxAnswerer::Tick(HWND, UINT, UINT_PTR Id, DWORD)
{
    auto It = Answerers().find(Id);
    if (It != Answerers().end())
        It->second->Poll();
}

void TMessageBoxAnswerer::Poll()
{
    // Handles of boxes long gone may come back for new windows.
    for (auto It = FAnswered.begin(); It != FAnswered.end();)
        It = IsWindow(*It) ? std::next(It) : FAnswered.erase(It);
    TFound Found;
    EnumThreadWindows(GetCurrentThreadId(), FindBoxes, reinterpret_cast<LPARAM>(&Found));
    for (HWND Box : Found.Boxes) {
        if (FAnswered.count(Box))
            continue;
        FAnswered.insert(Box);
        TAnsweredBox Seen = Read(Box);
        int Wanted = FChooser ? FChooser(Seen) : IDOK;
        // A button the box does not have: press the one that closes it, and say so.
        int Button = GetDlgItem(Box, Wanted) ? Wanted : 0;
        int Fallback = GetDlgItem(Box, IDCANCEL) ? IDCANCEL : IDOK;
        Seen.Pressed = Button;
        FBoxes.push_back(Seen);
        HWND Control = GetDlgItem(Box, Button ? Button : Fallback);
        // BM_CLICK, as a mouse click on the button; a box that is not active may
        // ignore it, so it is activated first.
        SetActiveWindow(Box);
        if (Control)
            SendMessageA(Control, BM_CLICK, 0, 0);
        else
            PostMessageA(Box, WM_COMMAND, MAKEWPARAM(Fallback, BN_CLICKED), 0);
    }
}
