#include "ModalWatch.h"

#include "Forms.h"
#include "Quorvel_nav.h"

#include <cstring>

namespace {

// The thread's one message hook, shared by every watch alive on it.
HHOOK Hook = nullptr;
int HookUsers = 0;
ULONGLONG LastActivity = 0;

// Paint and timers come to a loop that waits as well as to one that works; the
// system's own timers (a caret's blink) too.
bool IsIdleMessage(UINT Message)
{
    return Message == WM_PAINT || Message == WM_NCPAINT || Message == WM_TIMER || Message == 0x0118 ||
           Message == WM_NULL;
}

LRESULT CALLBACK GetMessageHook(int Code, WPARAM wParam, LPARAM lParam)
{
    if (Code == HC_ACTION && lParam) {
        const MSG* M = reinterpret_cast<const MSG*>(lParam);
        if (!IsIdleMessage(M->message))
            LastActivity = GetTickCount64();
    }
    return CallNextHookEx(Hook, Code, wParam, lParam);
}

// The processor time the thread has used, in milliseconds.
ULONGLONG ThreadCpuMs()
{
    FILETIME Created, Exited, Kernel, User;
    if (!GetThreadTimes(GetCurrentThread(), &Created, &Exited, &Kernel, &User))
        return 0;
    const auto Ms = [](const FILETIME& T) {
        return ((static_cast<ULONGLONG>(T.dwHighDateTime) << 32) | T.dwLowDateTime) / 10000u;
    };
    return Ms(Kernel) + Ms(User);
}

bool IsDialogBox(HWND Window)
{
    char Class[16];
    return GetClassNameA(Window, Class, sizeof Class) && std::strcmp(Class, "#32770") == 0;
}

TCustomForm* ModalFormOf(HWND Window)
{
    auto* Form = dynamic_cast<TCustomForm*>(TControl::FindControl(Window));
    return Form && Form->IsModal() ? Form : nullptr;
}

struct TSearch {
    HWND Active;
    HWND Box = nullptr;  // an enabled Win32 dialog
    HWND Form = nullptr; // an enabled modal form
};

BOOL CALLBACK FindWaiting(HWND Window, LPARAM Parameter)
{
    auto* S = reinterpret_cast<TSearch*>(Parameter);
    if (!IsWindowVisible(Window) || !IsWindowEnabled(Window))
        return TRUE;
    if (IsDialogBox(Window)) {
        if (!S->Box || Window == S->Active)
            S->Box = Window;
    } else if (ModalFormOf(Window)) {
        if (!S->Form || Window == S->Active)
            S->Form = Window;
    }
    return TRUE;
}

AnsiString WindowText(HWND Window)
{
    char Text[1024] = "";
    GetWindowTextA(Window, Text, sizeof Text);
    return Text;
}

// A message box's text is its static control of id 0xFFFF.
const int kMessageBoxText = 0xFFFF;

void Press(HWND Box, int Id)
{
    PostMessageA(Box, WM_COMMAND, MAKEWPARAM(Id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(Box, Id)));
}

BOOL CALLBACK HashChild(HWND Child, LPARAM Parameter)
{
    auto& H = *reinterpret_cast<unsigned long long*>(Parameter);
    char Text[256] = "";
    GetWindowTextA(Child, Text, sizeof Text);
    const auto Mix = [&H](unsigned long long V) { H = (H ^ V) * 1099511628211ull; };
    for (const char* C = Text; *C; ++C)
        Mix(static_cast<unsigned char>(*C));
    Mix((IsWindowVisible(Child) ? 2u : 0u) | (IsWindowEnabled(Child) ? 1u : 0u));
    Mix(reinterpret_cast<uintptr_t>(Child));
    return TRUE;
}

} // namespace

unsigned long long DialogFingerprint(HWND Dialog)
{
    unsigned long long H = 14695981039346656037ull;
    if (!Dialog || !IsWindow(Dialog))
        return H;
    HashChild(Dialog, reinterpret_cast<LPARAM>(&H));
    EnumChildWindows(Dialog, HashChild, reinterpret_cast<LPARAM>(&H));
    return H;
}

TModalWatch::TModalWatch()
{
    if (HookUsers++ == 0)
        Hook = SetWindowsHookExA(WH_GETMESSAGE, GetMessageHook, nullptr, GetCurrentThreadId());
    Reset();
}

TModalWatch::~TModalWatch()
{
    if (--HookUsers == 0 && Hook) {
        UnhookWindowsHookEx(Hook);
        Hook = nullptr;
    }
}

void TModalWatch::Reset()
{
    FFingerprint = DialogFingerprint(WaitingDialog());
    FLastTick = FIdleSince = GetTickCount64();
    FSamples.assign(1, TSample{FLastTick, ThreadCpuMs()});
}

bool TModalWatch::Tick()
{
    const ULONGLONG Now = GetTickCount64();
    const TSample Sample{Now, ThreadCpuMs()};
    // A dialog whose texts, controls or their states change is at work (a
    // compile's progress on timers), though it takes nothing but timers.
    const unsigned long long Fingerprint = DialogFingerprint(WaitingDialog());
    const bool Changed = Fingerprint != FFingerprint;
    FFingerprint = Fingerprint;
    if (LastActivity > FLastTick || Changed) {
        // A message of input or of work: the waiting, if any, starts afresh.
        FLastTick = FIdleSince = Now;
        FSamples.assign(1, Sample);
        return false;
    }
    FLastTick = Now;
    FSamples.push_back(Sample);
    // The oldest sample kept is the last one a whole second ago.
    while (FSamples.size() > 1 && FSamples[1].Time + kModalWatchIdleMs <= Now)
        FSamples.pop_front();
    if (Now - FIdleSince < kModalWatchIdleMs)
        return false;
    const TSample& From = FSamples.front();
    // Working a tenth of the time is no waiting; the second slides on.
    return (Sample.Cpu - From.Cpu) * 10 <= Now - From.Time;
}

HWND WaitingDialog()
{
    TSearch S{GetActiveWindow()};
    EnumThreadWindows(GetCurrentThreadId(), FindWaiting, reinterpret_cast<LPARAM>(&S));
    // A message box over a form disables the form, so the box comes first.
    return S.Box ? S.Box : S.Form;
}

AnsiString DescribeDialog(HWND Dialog)
{
    if (!Dialog || !IsWindow(Dialog))
        return "a modal loop with no dialog of its own";
    if (TCustomForm* Form = ModalFormOf(Dialog)) {
        const AnsiString Path = PathOfComponent(Form);
        return "the modal dialog \"" + WindowText(Dialog) + "\"" + (Path.empty() ? AnsiString() : " (" + Path + ")");
    }
    char Text[2048] = "";
    GetDlgItemTextA(Dialog, kMessageBoxText, Text, sizeof Text);
    return "the message box \"" + WindowText(Dialog) + "\" (\"" + Text + "\")";
}

AnsiString UnhandledDialogText(HWND Dialog)
{
    return "opened " + DescribeDialog(Dialog) + " but the line is not marked *async*";
}

void CloseAsItsCloseBox(HWND Dialog)
{
    if (!Dialog || !IsWindow(Dialog)) {
        EndMenu();
        return;
    }
    if (TCustomForm* Form = ModalFormOf(Dialog)) {
        if (Form->GetModalResult() == mrNone)
            Form->SetModalResult(mrCancel);
        // The loop looks at the result when it next takes a message.
        PostMessageA(Dialog, WM_NULL, 0, 0);
        return;
    }
    if (!IsDialogBox(Dialog))
        return;
    if (GetDlgItem(Dialog, IDCANCEL))
        Press(Dialog, IDCANCEL);
    else if (GetDlgItem(Dialog, IDNO))
        Press(Dialog, IDNO);
    else if (GetDlgItem(Dialog, IDOK))
        Press(Dialog, IDOK);
    else
        PostMessageA(Dialog, WM_CLOSE, 0, 0);
}
