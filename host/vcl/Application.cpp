// TApplication: the message loop, exception reports and message boxes; the process's
// Application object.
#include "Forms.h"

#include <exception>

TApplication* Application = nullptr;

namespace {

// Application exists from the moment vcl35 is loaded, before any code of the IDE or
// of a package runs. Nothing here may touch user32 yet (the loader lock is held):
// the icon and windows come on first use.
struct TApplicationStart {
    TApplicationStart()
    {
        Application = new TApplication(nullptr);
        SetPathRoot(Application);
    }
    // Not freed at unload: by then the packages whose forms it may still own are
    // gone. The IDE frees it in time with DoneApplication.
} GApplicationStart;

BOOL CALLBACK CollectTaskWindow(HWND Window, LPARAM Data)
{
    auto* List = reinterpret_cast<TTaskWindowList*>(Data);
    if (IsWindowVisible(Window) && IsWindowEnabled(Window))
        List->Windows.push_back(Window);
    return TRUE;
}

} // namespace

void DoneApplication()
{
    TApplication* App = Application;
    if (!App)
        return;
    delete App;
    Application = nullptr;
    if (GetPathRoot() == App)
        SetPathRoot(nullptr);
}

TTaskWindowList DisableTaskWindows(HWND Except)
{
    TTaskWindowList Found;
    EnumThreadWindows(GetCurrentThreadId(), CollectTaskWindow, reinterpret_cast<LPARAM>(&Found));
    TTaskWindowList Disabled;
    for (HWND W : Found.Windows) {
        if (W == Except)
            continue;
        EnableWindow(W, FALSE);
        Disabled.Windows.push_back(W);
    }
    return Disabled;
}

void EnableTaskWindows(const TTaskWindowList& List)
{
    for (HWND W : List.Windows)
        if (IsWindow(W))
            EnableWindow(W, TRUE);
}

// ---- TApplication ----

IMPLEMENT_CLASS(TApplication, TComponent)

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {}

TApplication::~TApplication()
{
    Destroying();
    // The forms go while this is still a whole TApplication: their destructors ask it
    // about the main form.
    DestroyComponents();
    FMainForm = nullptr;
    delete FIcon;
}

void TApplication::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FMainForm)
        FMainForm = nullptr;
}

void TApplication::Run()
{
    if (FMainForm)
        FMainForm->Show();
    while (!FTerminated)
        HandleMessage();
}

bool TApplication::ProcessMessage(MSG& Msg)
{
    if (!PeekMessageA(&Msg, nullptr, 0, 0, PM_REMOVE))
        return false;
    if (Msg.message == WM_QUIT) {
        FTerminated = true;
        return true;
    }
    HintMessage(Msg);
    if (!IsKeyMsg(Msg))
        TranslateMessage(&Msg);
    DispatchMessageA(&Msg);
    return true;
}

// A Tab, Enter or Esc that the focused control does not take is the form's (see
// TCustomForm); it must not also become a WM_CHAR for the control.
bool TApplication::IsKeyMsg(MSG& Msg)
{
    if (Msg.message != WM_KEYDOWN || !TWinControl::IsDialogKey(static_cast<Word>(Msg.wParam)))
        return false;
    auto* Control = dynamic_cast<TWinControl*>(TControl::FindControl(Msg.hwnd));
    return Control && GetParentForm(Control) && !Control->WantsKey(static_cast<Word>(Msg.wParam));
}

bool TApplication::IsShortCut(Word Key, TShiftState Shift, TCustomForm* Form)
{
    if (!FMainForm || Form == FMainForm || Key == 0 || !FMainForm->HandleAllocated() ||
        !IsWindowEnabled(FMainForm->GetHandle()))
        return false;
    return FMainForm->IsShortCut(Key, Shift);
}

void TApplication::ProcessMessages()
{
    MSG Msg;
    while (ProcessMessage(Msg)) {
    }
}

void TApplication::HandleMessage()
{
    MSG Msg;
    if (!ProcessMessage(Msg))
        WaitMessage();
}

void TApplication::Terminate()
{
    PostQuitMessage(0);
}

void TApplication::HandleException(TObject* Sender)
{
    std::exception_ptr Current = std::current_exception();
    if (!Current)
        return;
    if (HWND Capture = GetCapture())
        SendMessageA(Capture, WM_CANCELMODE, 0, 0);
    // Whatever the report itself raises stays here: this runs where a window
    // procedure was entered, and nothing may unwind past it.
    try {
        try {
            std::rethrow_exception(Current);
        } catch (const Exception& E) {
            if (OnException)
                OnException(Sender, E);
            else
                ShowException(E);
        } catch (const std::exception& E) {
            Exception Wrapped(E.what());
            if (OnException)
                OnException(Sender, Wrapped);
            else
                ShowException(Wrapped);
        } catch (...) {
            Exception Wrapped("Unknown exception");
            if (OnException)
                OnException(Sender, Wrapped);
            else
                ShowException(Wrapped);
        }
    } catch (...) {
    }
}

void TApplication::ShowException(const Exception& E)
{
    AnsiString Text = E.Message();
    if (!Text.empty() && static_cast<unsigned char>(Text.back()) > '.')
        Text += ".";
    MessageBox(Text.c_str(), GetTitle().c_str(), MB_OK | MB_ICONSTOP);
}

int TApplication::MessageBox(const char* Text, const char* Caption, int Flags)
{
    HWND Owner = GetActiveWindow();
    if (!Owner && FMainForm && FMainForm->HandleAllocated() && IsWindowVisible(FMainForm->GetHandle()))
        Owner = FMainForm->GetHandle();
    // MessageBoxA disables its owner; the other windows are ours to disable.
    TTaskWindowList Disabled = DisableTaskWindows(Owner);
    int Result = MessageBoxA(Owner, Text, Caption, static_cast<UINT>(Flags));
    EnableTaskWindows(Disabled);
    if (Owner && IsWindow(Owner))
        SetActiveWindow(Owner);
    return Result;
}

TIcon* TApplication::GetIcon()
{
    if (!FIcon) {
        FIcon = new TIcon;
        HICON Icon = LoadIconA(GetModuleHandleA(nullptr), "MAINICON");
        if (!Icon)
            Icon = LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
        FIcon->SetHandle(Icon);
    }
    return FIcon;
}

AnsiString TApplication::GetExeName() const
{
    char Path[MAX_PATH];
    DWORD N = GetModuleFileNameA(nullptr, Path, sizeof(Path));
    return AnsiString(Path, N);
}

AnsiString TApplication::GetTitle() const
{
    if (!FTitle.empty())
        return FTitle;
    AnsiString Name = GetExeName();
    size_t Slash = Name.find_last_of("\\/");
    if (Slash != AnsiString::npos)
        Name = Name.substr(Slash + 1);
    size_t Dot = Name.find_last_of('.');
    if (Dot != AnsiString::npos)
        Name = Name.substr(0, Dot);
    return Name;
}
