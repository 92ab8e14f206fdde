#include "Recorder.h"

#include "CommandActs.h"
#include "CompanionId.h"
#include "RecordedLine.h"
#include "ScriptLineSink.h"

#include "CheckLst.h"
#include "ComCtrls.h"
#include "ExptIntf.h"
#include "Forms.h"
#include "Menus.h"
#include "Quorvel_nav.h"
#include "ScriptCheck.h"
#include "StdCtrls.h"

#include <algorithm>
#include <cstring>

namespace {

TRecorder* GActive = nullptr;

enum { kGetMessage, kCallWndProc };

// Keys and mouse buttons: what a person's action arrives as. Mere moves of the
// mouse change nothing and come in floods, so they are passed over.
bool IsInputMessage(UINT Msg)
{
    if (Msg == WM_MOUSEMOVE || Msg == WM_NCMOUSEMOVE)
        return false;
    return (Msg >= WM_KEYFIRST && Msg <= WM_KEYLAST) || (Msg >= WM_MOUSEFIRST && Msg <= WM_MOUSELAST) ||
           (Msg >= WM_NCMOUSEMOVE && Msg <= WM_NCMBUTTONDBLCLK);
}

// The messages after which a page may have been switched by the person.
bool MaySwitchPage(UINT Msg)
{
    return Msg == WM_KEYDOWN || Msg == WM_SYSKEYDOWN || Msg == WM_LBUTTONDOWN || Msg == WM_LBUTTONUP;
}

bool IsDialogBox(HWND Window)
{
    char Name[16];
    return GetClassNameA(Window, Name, sizeof(Name)) > 0 && strcmp(Name, "#32770") == 0;
}

// The dialog's Cancel button when clicking it does exactly what its close box
// does: it ends the modal loop with mrCancel (Cancel true, ModalResult mrCancel)
// and runs no OnClick of its own. Null when the dialog has none such.
TButton* CancelLikeCloseBox(TCustomForm* Dialog)
{
    for (int I = 0; I < Dialog->ComponentCount(); ++I)
        if (auto* B = dynamic_cast<TButton*>(Dialog->GetComponent(I)))
            if (B->GetCancel() && B->GetModalResult() == mrCancel && !B->OnClick)
                return B;
    return nullptr;
}

// Sets a flag for as long as it lives.
class TFlagGuard {
public:
    explicit TFlagGuard(bool& Flag) : FFlag(Flag) { FFlag = true; }
    ~TFlagGuard() { FFlag = false; }
    TFlagGuard(const TFlagGuard&) = delete;
    TFlagGuard& operator=(const TFlagGuard&) = delete;

private:
    bool& FFlag;
};

// Whether Module is a companion's, by the IDE's list of experts. An expert class
// without type information of its own answers the class library's module, which
// is never a companion's.
bool IsCompanionModule(const void* Module)
{
    const void* Library = TObject::StaticClass().Module;
    if (Module == Library)
        return false;
    for (TIExpert* Expert : LibraryExperts())
        if (Expert && Expert->ClassType()->Module == Module &&
            IsCompanionId(Expert->GetIDString()))
            return true;
    return false;
}

} // namespace

// The hooks run inside user32's message functions: nothing may leave them by an
// exception, and the next hook always runs.
LRESULT CALLBACK RecorderGetMessageHook(int Code, WPARAM WParam, LPARAM LParam)
{
    TRecorder* R = GActive;
    if (Code == HC_ACTION && R && WParam == PM_REMOVE && !R->FEmitting) {
        try {
            R->MessageTaken(*reinterpret_cast<MSG*>(LParam));
        } catch (...) {
        }
    }
    return CallNextHookEx(nullptr, Code, WParam, LParam);
}

LRESULT CALLBACK RecorderCallWndProcHook(int Code, WPARAM WParam, LPARAM LParam)
{
    TRecorder* R = GActive;
    if (Code == HC_ACTION && R && !R->FEmitting) {
        try {
            R->MessageSent(*reinterpret_cast<CWPSTRUCT*>(LParam));
        } catch (...) {
        }
    }
    return CallNextHookEx(nullptr, Code, WParam, LParam);
}

TRecorder::TRecorder(TComponent* AOwner) : TComponent(AOwner) {}

TRecorder::~TRecorder()
{
    Destroying();
    Stop();
}

TRecorder* TRecorder::Active()
{
    return GActive;
}

bool TRecorder::Start(TScriptLineSink* Target)
{
    TComponent* Window = Target ? Target->SinkComponent() : nullptr;
    if (!Window || Window->IsDestroying() || (GActive && GActive != this))
        return false;
    // The window the lines go to is the tool's own: what is done in it is no step.
    AddToolModule(Window->ClassType()->Module);
    if (FRecording) {
        if (FTargetWindow != Window) {
            RemoveFreeNotification(FTargetWindow);
            FreeNotification(Window);
        }
        FTarget = Target;
        FTargetWindow = Window;
        return true;
    }
    FTarget = Target;
    FTargetWindow = Window;
    FreeNotification(Window);
    if (StartHooks())
        return true;
    RemoveFreeNotification(Window);
    FTarget = nullptr;
    FTargetWindow = nullptr;
    return false;
}

bool TRecorder::StartHooks()
{
    const DWORD Thread = GetCurrentThreadId();
    FHooks[kGetMessage] = SetWindowsHookExA(WH_GETMESSAGE, RecorderGetMessageHook, nullptr, Thread);
    FHooks[kCallWndProc] = SetWindowsHookExA(WH_CALLWNDPROC, RecorderCallWndProcHook, nullptr, Thread);
    if (!FHooks[kGetMessage] || !FHooks[kCallWndProc]) {
        UnhookAll();
        return false;
    }
    FRecording = true;
    // Modules may have come and gone since the last time.
    FModuleIsTool.clear();
    GActive = this;
    FIdeInput = false;
    FInMenuLoop = false;
    FTree = nullptr;
    // An edit that has the focus already is committed from the text it has now.
    FEdit = nullptr;
    if (HWND Focus = GetFocus())
        if (auto* Edit = dynamic_cast<TEdit*>(IdeControl(Focus))) {
            FEdit = Focus;
            FEditText = Edit->GetText();
        }
    return true;
}

void TRecorder::Stop()
{
    if (!FRecording)
        return;
    try {
        EndOfMessage();
        FlushTyping();
    } catch (...) {
    }
    UnhookAll();
    if (FClick.Form)
        RemoveFreeNotification(FClick.Form);
    FClick = TPendingClick();
    FToggle = nullptr;
    FPages.clear();
    FEdit = nullptr;
    if (FTargetWindow)
        RemoveFreeNotification(FTargetWindow);
    FTarget = nullptr;
    FTargetWindow = nullptr;
    FRecording = false;
    if (GActive == this)
        GActive = nullptr;
}

void TRecorder::UnhookAll()
{
    for (HHOOK& Hook : FHooks) {
        if (Hook)
            UnhookWindowsHookEx(Hook);
        Hook = nullptr;
    }
}

void TRecorder::AddToolModule(const void* Module)
{
    if (!Module || std::find(FToolModules.begin(), FToolModules.end(), Module) != FToolModules.end())
        return;
    FToolModules.push_back(Module);
    FModuleIsTool.clear();
}

void TRecorder::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove)
        return;
    if (AComponent == FClick.Form)
        FClick.Form = nullptr;
    if (FTargetWindow && AComponent == FTargetWindow) {
        // The lines would have nowhere to go.
        FTarget = nullptr;
        FTargetWindow = nullptr;
        Stop();
        if (!IsDestroying())
            OnStop(this);
    }
}

bool TRecorder::IsToolForm(TCustomForm* Form) const
{
    const void* Module = Form->ClassType()->Module;
    if (!Module)
        return false;
    auto Known = FModuleIsTool.find(Module);
    if (Known != FModuleIsTool.end())
        return Known->second;
    // Asked once per module, and again after each Start (modules come and go).
    bool Tool = IsCompanionModule(Module);
    for (const void* M : FToolModules)
        Tool = Tool || M == Module;
    FModuleIsTool[Module] = Tool;
    return Tool;
}

bool TRecorder::IsToolWindow(HWND Window) const
{
    // The first form up the chain of parents and owners decides: a message box
    // belongs to the form it was opened over.
    for (HWND H = GetAncestor(Window, GA_ROOT); H; H = GetWindow(H, GW_OWNER))
        if (auto* Form = dynamic_cast<TCustomForm*>(TControl::FindControl(H)))
            return IsToolForm(Form);
    return false;
}

TControl* TRecorder::IdeControl(HWND Window) const
{
    TControl* C = TControl::FindControl(Window);
    if (!C)
        return nullptr;
    // The control's form decides, as IsToolWindow would, without asking Windows.
    TCustomForm* Form = GetParentForm(C);
    if (Form ? IsToolForm(Form) : IsToolWindow(Window))
        return nullptr;
    return C;
}

// ---- Messages ----

// The message taken before this one has been handled, or a loop inside its handling
// takes this one: either way a click of it has returned without starting a modal
// loop, or has not started one before its handler takes messages again.
void TRecorder::EndOfMessage()
{
    EndClick();
    EndToggle();
    CompareChecks();
    CompareTree();
    ComparePages();
    FActionRecorded = false;
}

void TRecorder::MessageTaken(MSG& Msg)
{
    EndOfMessage();
    FIdeInput = false;
    if (FInMenuLoop || Msg.message == WM_NULL)
        return;
    if (Msg.message == WM_COMMAND && Msg.lParam == 0 && HIWORD(Msg.wParam) <= 1) {
        // A menu pick: the menu posts the item's command to its form.
        auto* Form = dynamic_cast<TCustomForm*>(IdeControl(Msg.hwnd));
        if (!Form || !Form->GetMenu())
            return;
        TMenuItem* Item = Form->GetMenu()->FindItem(LOWORD(Msg.wParam));
        if (Item && Item != Form->GetMenu()->GetItems() && Item->GetEnabled()) {
            FIdeInput = true;
            BeginClick(Item, Form);
        }
        return;
    }
    if (Msg.message == WM_SYSCOMMAND && (Msg.wParam & 0xFFF0) == SC_CLOSE) {
        // Posted by the window menu's Close (and, on some systems, by Alt+F4): the
        // person's, as a menu pick is.
        if (IdeControl(Msg.hwnd)) {
            FIdeInput = true;
            DialogClosed(Msg.hwnd);
        }
        return;
    }
    if (IsInputMessage(Msg.message))
        InputMessage(Msg);
}

void TRecorder::InputMessage(MSG& Msg)
{
    TControl* C = KeyControl(Msg.hwnd);
    if (!C)
        return;
    FIdeInput = true;
    TCustomForm* Form = GetParentForm(C);
    if (!Form)
        return;
    if (MaySwitchPage(Msg.message))
        SnapshotPages(Form);
    ControlInput(Msg, C);
    if (Msg.message == WM_KEYDOWN || Msg.message == WM_SYSKEYDOWN)
        KeyDown(Msg, dynamic_cast<TWinControl*>(C), Form);
}

// What a key does before the control sees it, as the control's own key handling
// decides: the form's menu shortcuts first, then Enter and Esc for the form's buttons.
void TRecorder::KeyDown(MSG& Msg, TWinControl* Control, TCustomForm* Form)
{
    if (!Control)
        return;
    const Word Key = static_cast<Word>(Msg.wParam);
    const TShortCut ShortCut = ShortCutOfKey(Key, KeyDataToShiftState(Msg.lParam));
    if (Form->GetMenu() && ShortCut) {
        if (TMenuItem* Item = Form->GetMenu()->GetItems()->FindByShortCut(ShortCut)) {
            BeginClick(Item, Form);
            return;
        }
    }
    if (ControlKey(Msg, Control))
        return;
    if (Msg.message != WM_KEYDOWN || (Key != VK_RETURN && Key != VK_ESCAPE))
        return;
    if (Key == VK_RETURN && (dynamic_cast<TEdit*>(Control) || dynamic_cast<TComboBox*>(Control)))
        CommitEdit(Msg.hwnd);
    if (Control->WantsKey(Key))
        return;
    TButton* Button = Key == VK_RETURN ? dynamic_cast<TButton*>(Control) : nullptr;
    if (!Button)
        Button = Form->FindButton(Key == VK_RETURN);
    if (Button)
        BeginClick(Button, Form);
}

void TRecorder::MessageSent(const CWPSTRUCT& Sent)
{
    switch (Sent.message) {
    case WM_COMMAND: {
        if (HIWORD(Sent.wParam) == LBN_SELCHANGE && Sent.lParam && FIdeInput && !FClick.Active) {
            ChoiceMade(reinterpret_cast<HWND>(Sent.lParam), HIWORD(Sent.wParam));
            return;
        }
        // A click or toggle inside a click or toggle is the outer one's handler at work.
        if (HIWORD(Sent.wParam) != BN_CLICKED || !Sent.lParam || !FIdeInput || FClick.Active || FToggle)
            return;
        HWND From = reinterpret_cast<HWND>(Sent.lParam);
        TControl* C = IdeControl(From);
        if (auto* Button = dynamic_cast<TButton*>(C)) {
            BeginClick(Button, GetParentForm(Button));
        } else if (dynamic_cast<TCheckBox*>(C)) {
            FToggle = From;
            PostEndMark();
        }
        return;
    }
    case WM_SHOWWINDOW:
        if (Sent.wParam && FClick.Active)
            ModalLoopStarts(Sent.hwnd);
        return;
    case WM_SETFOCUS:
        if (auto* Edit = dynamic_cast<TEdit*>(IdeControl(Sent.hwnd))) {
            FEdit = Sent.hwnd;
            FEditText = Edit->GetText();
        } else if (auto* Combo = dynamic_cast<TComboBox*>(KeyControl(Sent.hwnd))) {
            FEdit = Sent.hwnd;
            FEditText = Combo->GetText();
        }
        return;
    case WM_KILLFOCUS:
        if (Sent.hwnd == FTyping)
            FlushTyping();
        if (Sent.hwnd == FEdit) {
            CommitEdit(Sent.hwnd);
            FEdit = nullptr;
        }
        return;
    case WM_SYSCOMMAND:
        // The close box and Alt+F4 send it while their input is handled.
        if ((Sent.wParam & 0xFFF0) == SC_CLOSE && FIdeInput)
            DialogClosed(Sent.hwnd);
        return;
    case WM_ENTERMENULOOP:
        FInMenuLoop = true;
        return;
    case WM_EXITMENULOOP:
        FInMenuLoop = false;
        return;
    default:
        return;
    }
}

// ---- Actions ----

void TRecorder::BeginClick(TComponent* Clicked, TCustomForm* Form)
{
    // A click inside a click is the outer click's handler at work.
    if (FClick.Active)
        return;
    const TCommandRow* Row = RowOfControl(Clicked, crClick);
    const AnsiString Path = PathOfComponent(Clicked);
    if (!Row || Path.empty())
        return;
    FClick = TPendingClick();
    FClick.Active = true;
    FClick.Command = Row->Command;
    FClick.Path = Path;
    FClick.Form = Form;
    FClick.FormWasModal = Form && Form->IsModal();
    if (Form)
        FreeNotification(Form);
    PostEndMark();
}

// A message to be taken once the message being handled has returned, even when
// nothing else arrives: that is when what it clicked is over.
void TRecorder::PostEndMark()
{
    PostThreadMessageA(GetCurrentThreadId(), WM_NULL, 0, 0);
}

void TRecorder::EndClick()
{
    if (!FClick.Active)
        return;
    // A click that ended the modal loop it was made in (OK, Cancel): the lines
    // after it belong after the dialog has closed.
    TCustomForm* Form = FClick.Form;
    WriteClick(FClick.FormWasModal && (!Form || !Form->IsModal() || Form->GetModalResult() != mrNone));
}

void TRecorder::WriteClick(bool Async)
{
    const TPendingClick Click = FClick;
    FClick = TPendingClick();
    if (Click.Form)
        RemoveFreeNotification(Click.Form);
    EmitLine(ScriptCommand(Click.Command, Click.Path, Click.Value, false, Async));
    FActionRecorded = true;
}

void TRecorder::EndToggle()
{
    HWND Toggled = FToggle;
    FToggle = nullptr;
    // Read once the box's own handlers have run: the state it ends in.
    TControl* Box = Toggled ? IdeControl(Toggled) : nullptr;
    TScriptLine Line;
    AnsiString Reason;
    if (!Box || !StateLineFor(Box, crSet, Line, Reason))
        return;
    EmitLine(Line);
    FActionRecorded = true;
}

void TRecorder::ModalLoopStarts(HWND Window)
{
    if (GetAncestor(Window, GA_ROOT) != Window)
        return;
    auto* Form = dynamic_cast<TCustomForm*>(TControl::FindControl(Window));
    if ((Form && Form->IsModal()) || IsDialogBox(Window))
        WriteClick(true);
}

// A modal dialog closed by its close box, Alt+F4 or its window menu gets mrCancel
// without any button's OnClick running. No line does that, but a click of a
// Cancel button that does the same is the same; without one the replay cannot
// close the dialog there (it ends with an error once every line has run, the
// dialog still open), so the script and the Record label say so.
void TRecorder::DialogClosed(HWND Window)
{
    auto* Dialog = dynamic_cast<TCustomForm*>(IdeControl(GetAncestor(Window, GA_ROOT)));
    if (!Dialog || !Dialog->IsModal())
        return;
    const AnsiString Path = PathOfComponent(Dialog);
    if (TButton* Cancel = CancelLikeCloseBox(Dialog)) {
        // It ends the dialog's loop, as Cancel clicked: asynchronous, as such a click is.
        EmitLine(ScriptCommand(scClickButton, PathOfComponent(Cancel), AnsiString(), false, true));
    } else {
        const AnsiString Why = "the dialog " + EscapeControls(Path) +
                               " was closed by its close box, Alt+F4 or its window menu, which no line can do: "
                               "it has no Cancel button without a handler of its own that does the same";
        Emit("// not recorded: " + Why + "; replayed, the dialog stays open, the lines below run inside it, "
             "and the replay ends with an error that names it");
        if (OnWarning)
            OnWarning(Why);
    }
    FActionRecorded = true;
}

void TRecorder::EmitLine(const TScriptLine& Line)
{
    // A line the replay would refuse (a line break cuts it in two, `","` makes
    // its texts ambiguous) would make the whole script run nothing; a comment
    // says what was left out instead.
    AnsiString Why;
    Emit(RecordedText(Line, Why));
}

void TRecorder::Emit(const AnsiString& Line)
{
    // What was typed comes before whatever the person did next.
    if (!FFlushing)
        FlushTyping();
    // A window on its way out has freed what the lines would go into.
    if (!FTarget || FTargetWindow->IsDestroying())
        return;
    // Inserting sends window messages of its own; none of them is the person's.
    TFlagGuard Guard(FEmitting);
    FTarget->InsertRecordedLine(Line);
}
