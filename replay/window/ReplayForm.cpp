#include "ReplayForm.h"

#include "CompanionId.h"
#include "Framing.h"
#include "HighlightFrame.h"
#include "Menus.h"
#include "CommandLineIntf.h"
#include "Quorvel_nav.h"

#include <algorithm>

IMPLEMENT_CLASS(TReplayForm, TForm)
PUBLISHED_FIELD(TReplayForm, FileLabel);
PUBLISHED_FIELD(TReplayForm, FileName);
PUBLISHED_FIELD(TReplayForm, bBrowse);
PUBLISHED_FIELD(TReplayForm, bReplayFile);
PUBLISHED_FIELD(TReplayForm, bReplayClipboard);
PUBLISHED_FIELD(TReplayForm, StatusLabel);
PUBLISHED_FIELD(TReplayForm, bRun);
PUBLISHED_FIELD(TReplayForm, bStep);
PUBLISHED_FIELD(TReplayForm, bRunToCursor);
PUBLISHED_FIELD(TReplayForm, bPause);
PUBLISHED_FIELD(TReplayForm, bStop);
PUBLISHED_FIELD(TReplayForm, bBreakpoint);
PUBLISHED_FIELD(TReplayForm, Lines);
PUBLISHED_FIELD(TReplayForm, LineLabel);
PUBLISHED_FIELD(TReplayForm, LineEdit);
PUBLISHED_FIELD(TReplayForm, bRetry);
PUBLISHED_FIELD(TReplayForm, bSkip);
PUBLISHED_FIELD(TReplayForm, bContinue);
PUBLISHED_FIELD(TReplayForm, bSave);
PUBLISHED_FIELD(TReplayForm, bRecordHere);
PUBLISHED_FIELD(TReplayForm, HeldLabel);
PUBLISHED_FIELD(TReplayForm, Results);
PUBLISHED_METHOD(TReplayForm, bBrowseClick);
PUBLISHED_METHOD(TReplayForm, bReplayFileClick);
PUBLISHED_METHOD(TReplayForm, bReplayClipboardClick);
PUBLISHED_METHOD(TReplayForm, bRunClick);
PUBLISHED_METHOD(TReplayForm, bStepClick);
PUBLISHED_METHOD(TReplayForm, bRunToCursorClick);
PUBLISHED_METHOD(TReplayForm, bPauseClick);
PUBLISHED_METHOD(TReplayForm, bStopClick);
PUBLISHED_METHOD(TReplayForm, bBreakpointClick);
PUBLISHED_METHOD(TReplayForm, LinesClick);
PUBLISHED_METHOD(TReplayForm, LineEditKeyDown);
PUBLISHED_METHOD(TReplayForm, FileNameKeyDown);
PUBLISHED_METHOD(TReplayForm, bRetryClick);
PUBLISHED_METHOD(TReplayForm, bSkipClick);
PUBLISHED_METHOD(TReplayForm, bContinueClick);
PUBLISHED_METHOD(TReplayForm, bSaveClick);
PUBLISHED_METHOD(TReplayForm, bRecordHereClick);

TReplayForm* TReplayForm::FInstance = nullptr;

namespace {

// The window's replay runs code of this package from timers, a window and the
// application's exception handler: an IDE that unloads the package while the
// window still lives (it closes its forms first, but need not) gets it withdrawn.
struct TWithdrawAtUnload {
    ~TWithdrawAtUnload()
    {
        if (TReplayForm* Form = TReplayForm::Current())
            Form->Debugger().Withdraw();
    }
} GWithdrawAtUnload;

} // namespace

namespace {

// Posted by the key watch: a debugger key pressed in another window of the IDE.
constexpr UINT CM_HELDKEY = WM_APP + 0x51A;
// How long the frame stays round a held line's target: while it holds.
constexpr UINT kHeldFrameMs = 0x7FFFFFFF;

const char* ExitCodeText(int Code)
{
    switch (Code) {
    case rcOk: return "every line ok";
    case rcFailed: return "something failed";
    case rcScriptError: return "script error, nothing run";
    case rcTimedOut: return "timed out";
    default: return "";
    }
}

const char* StateText(char State)
{
    switch (State) {
    case 'o': return "ok";
    case 'f': return "FAILED";
    case 'e': return "ERROR";
    default: return "";
    }
}

// What to frame for a line: its target, or the component where its path stops,
// framed by the companions' rule (Framing.h).
TComponent* FramedComponent(const TScriptLine& L)
{
    if (L.Path.empty() || L.Command == scComment)
        return nullptr;
    AnsiString Reached;
    try {
        return WalkPath(L.Path, Reached);
    } catch (...) {
        return nullptr;
    }
}

// The subkey of the tool's registry key where the window's place is kept (DesktopIntf.h).
const char kPlaceKey[] = "Software\\Tamsel\\Quorvel\\ReplayWindow";

} // namespace

TReplayForm::TReplayForm(TComponent* AOwner) : TForm(AOwner), FToolWindow(this, kPlaceKey)
{
    LoadLayout();
    FDesignedClient = {GetClientWidth(), GetClientHeight()};
    FDesignedWindow = {GetWidth(), GetHeight()};
    for (int I = 0; I < ComponentCount(); ++I)
        if (auto* C = dynamic_cast<TControl*>(GetComponent(I)))
            FDesigned.push_back({C, {C->GetLeft(), C->GetTop(), C->GetLeft() + C->GetWidth(), C->GetTop() + C->GetHeight()}});
    // Where the person left it; else cascaded from the windows at its designed place.
    FToolWindow.RestorePlace({GetWidth(), GetHeight()});
    // The script of the last session, named and not loaded: Enter or F9 takes it.
    FileName->SetText(RememberedFileName());
    OnKeyDown = [this](TObject* Sender, Word& Key, TShiftState Shift) { FormKeyDown(Sender, Key, Shift); };
    // The IDE's File|Exit closes its main form: its handler runs first, then ours.
    if (Application && Application->GetMainForm() && Application->GetMainForm() != this) {
        FMainForm = Application->GetMainForm();
        FMainCloseQuery = FMainForm->OnCloseQuery;
        FMainForm->OnCloseQuery = [this](TObject* Sender, bool& CanClose) {
            FMainCloseQuery(Sender, CanClose);
            if (CanClose)
                CanClose = MayClose();
        };
        FreeNotification(FMainForm);
    }
    FDebugger.OnRow = [this](const AnsiString& Row) { AddRow(Row); };
    FDebugger.OnChange = [this] { ShowState(); };
    FDebugger.OnEnded = [this](int Code) { ReplayEnded(Code); };
}

TReplayForm::~TReplayForm()
{
    WatchHeldKeys(false);
    // Freed with the IDE without a close that asked (an unattended run's end).
    if (FDebugger.Modified())
        KeepUnsaved();
    if (FMainForm) {
        FMainForm->OnCloseQuery = FMainCloseQuery;
        RemoveFreeNotification(FMainForm);
    }
    FToolWindow.KeepPlace();
    if (FInstance == this)
        FInstance = nullptr;
}

TReplayForm* TReplayForm::Instance()
{
    if (!FInstance)
        FInstance = new TReplayForm(Application);
    return FInstance;
}

void TReplayForm::ShowInstance()
{
    TReplayForm::Instance()->FToolWindow.ComeForward();
}

bool TReplayForm::Running() const
{
    return FDebugger.Running();
}

void TReplayForm::WndProc(TMessage& Message)
{
    // A replay may hold inside a modal dialog: the window stays usable beside it.
    if (FToolWindow.Handle(Message))
        return;
    switch (Message.Msg) {
    case CM_HELDKEY: {
        Word Key = static_cast<Word>(Message.WParam);
        TShiftState Shift;
        if (Message.LParam)
            Shift << ssCtrl;
        FormKeyDown(this, Key, Shift);
        Message.Result = 0;
        return;
    }
    case WM_GETMINMAXINFO:
        // No smaller than the layout: every control keeps its room.
        TForm::WndProc(Message);
        if (FDesignedWindow.cx)
            reinterpret_cast<MINMAXINFO*>(Message.LParam)->ptMinTrackSize = {FDesignedWindow.cx, FDesignedWindow.cy};
        return;
    case WM_SIZE:
        TForm::WndProc(Message);
        ArrangePanes();
        return;
    default:
        break;
    }
    TForm::WndProc(Message);
}

void TReplayForm::Notification(TComponent* AComponent, TOperation Operation)
{
    TForm::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FMainForm)
        FMainForm = nullptr;
}

void TReplayForm::KeepUnsaved()
{
    AnsiString Where, Reason;
    if (FDebugger.KeepCopy(Where, Reason))
        StatusLabel->SetCaption("The unsaved edits are kept in " + Where + ".");
    else
        StatusLabel->SetCaption("The unsaved edits could not be kept: " + Reason + ".");
    AddRow("replay: the debugger's unsaved edits " +
           (Reason.empty() ? "are kept in " + Where : "could not be kept: " + Reason));
}

bool TReplayForm::MayClose()
{
    if (!FDebugger.Modified())
        return true;
    if (UnattendedRun()) {
        KeepUnsaved();
        return true;
    }
    const AnsiString Name = FDebugger.FileName().empty() ? AnsiString("the script from the clipboard")
                                                         : FDebugger.FileName();
    const int Answer = Application->MessageBox(
        "The debugger's script has edits that are not saved. Save them to " + Name +
            "?\n\nYes saves them, No closes without saving, Cancel keeps the IDE open.",
        "Replay Script", MB_YESNOCANCEL | MB_ICONWARNING);
    if (Answer == IDCANCEL)
        return false;
    if (Answer == IDNO)
        return true;
    AnsiString Reason;
    if (FDebugger.FileName().empty()) {
        KeepUnsaved();
        return true;
    }
    if (FDebugger.Save(Reason))
        return true;
    StatusLabel->SetCaption("Not saved: " + Reason + ".");
    Show();
    return false;
}

void TReplayForm::Withdraw()
{
    WatchHeldKeys(false);
    FDebugger.Withdraw();
}

void TReplayForm::WatchHeldKeys(bool On)
{
    if (On && !FHeldKeyHook)
        FHeldKeyHook = SetWindowsHookExA(WH_KEYBOARD, HeldKeyFilter, nullptr, GetCurrentThreadId());
    else if (!On && FHeldKeyHook) {
        UnhookWindowsHookEx(FHeldKeyHook);
        FHeldKeyHook = nullptr;
    }
}

LRESULT CALLBACK TReplayForm::HeldKeyFilter(int Code, WPARAM wParam, LPARAM lParam)
{
    TReplayForm* Self = FInstance;
    // lParam bit 31: the key goes up; bit 29: Alt is down.
    const bool Down = (lParam & 0x80000000) == 0, Alt = (lParam & 0x20000000) != 0;
    const bool Ctrl = GetKeyState(VK_CONTROL) < 0;
    const bool Ours = wParam == VK_F9 || wParam == VK_F8 || wParam == VK_F5 || (wParam == VK_F4 && !Alt) ||
                      (wParam == VK_F2 && Ctrl);
    if (Code == HC_ACTION && Self && Self->FHeldKeyHook && Ours && !Alt && Self->HandleAllocated()) {
        // In this window the form's own key handling sees it already.
        const HWND Focus = GetFocus();
        if (!Focus || (Focus != Self->GetHandle() && !IsChild(Self->GetHandle(), Focus))) {
            // Posted, so it arrives through whichever loop runs (the dialog's).
            if (Down)
                PostMessageA(Self->GetHandle(), CM_HELDKEY, wParam, Ctrl ? 1 : 0);
            return 1;
        }
    }
    return CallNextHookEx(nullptr, Code, wParam, lParam);
}

void TReplayForm::ArrangePanes()
{
    if (FDesigned.empty())
        return;
    const int DX = std::max(0, GetClientWidth() - static_cast<int>(FDesignedClient.cx));
    const int DY = std::max(0, GetClientHeight() - static_cast<int>(FDesignedClient.cy));
    // The lines take half the height gained, the results the other half; the rows
    // between them move down with the lines' bottom, and every row takes the width.
    const int LinesDY = DY / 2;
    LONG LinesBottom = 0;
    for (const TDesigned& D : FDesigned)
        if (D.Control == Lines)
            LinesBottom = D.Bounds.bottom;
    for (const TDesigned& D : FDesigned) {
        TControl* C = D.Control;
        int MoveX = 0, MoveY = 0, GrowX = 0, GrowY = 0;
        if (C == bBrowse || C == bReplayFile)
            MoveX = DX;
        else if (C == FileName || C == StatusLabel || C == LineEdit || C == HeldLabel)
            GrowX = DX;
        if (C == Lines)
            GrowX = DX, GrowY = LinesDY;
        else if (C == Results)
            GrowX = DX, MoveY = LinesDY, GrowY = DY - LinesDY;
        else if (D.Bounds.top >= LinesBottom)
            MoveY = LinesDY;
        C->SetBounds(D.Bounds.left + MoveX, D.Bounds.top + MoveY, D.Bounds.right - D.Bounds.left + GrowX,
                     D.Bounds.bottom - D.Bounds.top + GrowY);
    }
}

void TReplayForm::AddRow(const AnsiString& Row)
{
    Results->GetLines()->Add(Row);
    // Seen as it comes, also while the lines after it run without a message loop.
    if (Results->HandleAllocated())
        UpdateWindow(Results->GetHandle());
}

int TReplayForm::Cursor() const
{
    return Lines->GetItemIndex();
}

AnsiString TReplayForm::LineItem(size_t Index) const
{
    const TScriptLine& L = FDebugger.Line(Index);
    // A space before the marks, so that the breakpoint's is not against the list's edge.
    AnsiString Item = FDebugger.HasBreakpoint(Index) ? " *" : "  ";
    Item += FDebugger.CurrentLine() == static_cast<int>(Index) ? "> " : "  ";
    Item += IntToStr(L.Number);
    const char* State = StateText(FDebugger.LineState(Index));
    Item += *State ? AnsiString("  ") + State + "  " : AnsiString("  ");
    return Item + EscapeControls(L.Text);
}

void TReplayForm::ShowState()
{
    TStrings* Items = Lines->GetItems();
    const size_t Count = FDebugger.LineCount();
    if (static_cast<size_t>(Items->Count()) != Count) {
        const int Keep = Lines->GetItemIndex();
        Items->Clear();
        for (size_t I = 0; I < Count; ++I)
            Items->Add(LineItem(I));
        Lines->SetItemIndex(Keep < static_cast<int>(Count) ? Keep : -1);
    } else {
        const int Keep = Lines->GetItemIndex();
        for (size_t I = 0; I < Count; ++I) {
            const AnsiString Item = LineItem(I);
            if (Items->Get(static_cast<int>(I)) != Item)
                Items->Put(static_cast<int>(I), Item);
        }
        Lines->SetItemIndex(Keep);
    }
    const THoldKind Hold = FDebugger.Hold();
    const int Held = Hold != hkNone ? static_cast<int>(FDebugger.HeldLine()) : -1;
    if (Held < 0 && FDebugger.Running() && FDebugger.Awaiting() != FShownWait) {
        FShownWait = FDebugger.Awaiting();
        StatusLabel->SetCaption(FShownWait.empty() ? AnsiString("Running...") : "Running: " + FShownWait + ".");
    }
    if (Held == FShownHold)
        return;
    FShownHold = Held;
    WatchHeldKeys(Held >= 0);
    if (Held < 0) {
        HeldLabel->SetCaption("");
        if (FFrame)
            FFrame->Hide();
        if (FDebugger.Running())
            StatusLabel->SetCaption("Running...");
        return;
    }
    const TScriptLine& L = FDebugger.Line(static_cast<size_t>(Held));
    const AnsiString Number = IntToStr(L.Number);
    switch (Hold) {
    case hkBefore:
        StatusLabel->SetCaption("Holding before line " + Number + ": F9 runs on, F8 steps.");
        HeldLabel->SetCaption("");
        break;
    case hkInDialog:
        StatusLabel->SetCaption("Line " + Number + "'s dialog is unhandled, still open: Retry closes it and reruns "
                                "the line, Skip closes it and goes on, Continue goes on in it.");
        HeldLabel->SetCaption(FDebugger.HeldRow());
        break;
    default:
        StatusLabel->SetCaption("Line " + Number + " did not pass: edit it, Retry, Skip or Continue.");
        HeldLabel->SetCaption(FDebugger.HeldRow());
        break;
    }
    LineEdit->SetText(L.Text);
    Lines->SetItemIndex(Held);
    FrameHeldTarget();
    // Where the person's keys go next, over the dialog the line may hold in.
    if (Showing()) {
        BringToFront();
        Lines->SetFocus();
    }
}

void TReplayForm::FrameHeldTarget()
{
    if (FDebugger.Hold() == hkNone)
        return;
    RECT R;
    TControl* Marked = nullptr;
    TComponent* C = FramedComponent(FDebugger.Line(FDebugger.HeldLine()));
    if (!C || !ScreenRectOf(C, R, Marked)) {
        if (FFrame)
            FFrame->Hide();
        return;
    }
    // Coming to the front, this window must not hide what it frames: it goes beside
    // the target's window (a dialog, moved along when that makes room), then the
    // frame goes where the target is now.
    FToolWindow.MoveClearOf(GetAncestor(Marked->GetHandle(), GA_ROOT), R);
    ScreenRectOf(C, R, Marked);
    if (!FFrame)
        FFrame = std::make_unique<THighlightFrame>();
    FFrame->Flash(R, kHeldFrameMs);
}

bool TReplayForm::Replay(const AnsiString& Text, const AnsiString& FromFile)
{
    if (Running()) {
        StatusLabel->SetCaption("A replay is running; wait for it to end.");
        return false;
    }
    Results->GetLines()->Clear();
    if (!FDebugger.Load(Text, FromFile, [this](const AnsiString& Row) { AddRow(Row); })) {
        ReplayEnded(rcScriptError);
        ShowFirstError();
        return false;
    }
    FShownHold = -1;
    StatusLabel->SetCaption("Replaying...");
    if (!FDebugger.Run()) {
        ReplayEnded(rcFailed);
        return false;
    }
    return true;
}

void TReplayForm::ReplayEnded(int ExitCode)
{
    FShownHold = -1;
    WatchHeldKeys(false);
    // Record Here put lines at the replay's place; with the replay over, clicks in
    // the IDE would land in the middle of a script that no longer runs.
    if (TRecordHost* Host = FindCompanion<TRecordHost>())
        Host->StopRecordingInto(this, "Recording stopped: the debugger's replay ended.");
    if (FFrame)
        FFrame->Hide();
    HeldLabel->SetCaption("");
    // The first line that did not pass, so that the person knows where to look.
    AnsiString Where;
    for (size_t I = 0; I < FDebugger.LineCount() && Where.empty(); ++I)
        if (FDebugger.LineState(I) == 'f' || FDebugger.LineState(I) == 'e')
            Where = " (line " + IntToStr(FDebugger.Line(I).Number) + " did not pass)";
    StatusLabel->SetCaption("Replay ended: exit code " + IntToStr(ExitCode) + ", " + ExitCodeText(ExitCode) + Where +
                            ".");
    // The selected row is where the replay ended, as its mark says.
    const int At = FDebugger.CurrentLine();
    if (At >= 0 && At < static_cast<int>(FDebugger.LineCount())) {
        Lines->SetItemIndex(At);
        LineEdit->SetText(FDebugger.Line(static_cast<size_t>(At)).Text);
    }
}

void TReplayForm::ShowFirstError()
{
    TStrings* Rows = Results->GetLines();
    if (Rows->Count() == 0)
        return;
    StatusLabel->SetCaption("Not loaded: " + Rows->Get(0));
    if (Results->HandleAllocated()) {
        SendMessageA(Results->GetHandle(), EM_SETSEL, 0, 0);
        SendMessageA(Results->GetHandle(), EM_SCROLLCARET, 0, 0);
    }
}

bool TReplayForm::LoadFromFileName(bool Again)
{
    const AnsiString Name = FileName->GetText();
    if (Name.empty()) {
        if (FDebugger.Loaded())
            return true;
        StatusLabel->SetCaption("Name a script file first (or pick one with ...).");
        return false;
    }
    if (FDebugger.Loaded() && FDebugger.FileName() == Name && !Again)
        return true;
    AnsiString Text, Reason;
    if (!ReadScriptFile(Name, Text, Reason)) {
        Results->GetLines()->Clear();
        AddRow("replay: cannot read " + Name + ": " + Reason);
        ReplayEnded(rcScriptError);
        ShowFirstError();
        return false;
    }
    RememberFileName(Name);
    Results->GetLines()->Clear();
    if (!FDebugger.Load(Text, Name, [this](const AnsiString& Row) { AddRow(Row); })) {
        ReplayEnded(rcScriptError);
        ShowFirstError();
        return false;
    }
    StatusLabel->SetCaption("Loaded " + Name + ": F9 runs it, F8 steps, F5 sets a breakpoint.");
    return true;
}

bool TReplayForm::ApplyEdit()
{
    if (FDebugger.Hold() == hkNone)
        return true;
    const size_t Held = FDebugger.HeldLine();
    if (LineEdit->GetText() == FDebugger.Line(Held).Text)
        return true;
    AnsiString Reason;
    if (FDebugger.EditLine(Held, LineEdit->GetText(), Reason))
        return true;
    StatusLabel->SetCaption("The line does not read: " + Reason);
    return false;
}
