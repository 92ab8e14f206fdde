#include "ReplayForm.h"

#include "Framing.h"
#include "HighlightFrame.h"
#include "Menus.h"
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
    // Where the person left it; else cascaded from the windows at its designed place.
    FToolWindow.RestorePlace({GetWidth(), GetHeight()});
    OnKeyDown = [this](TObject* Sender, Word& Key, TShiftState Shift) { FormKeyDown(Sender, Key, Shift); };
    FDebugger.OnRow = [this](const AnsiString& Row) { AddRow(Row); };
    FDebugger.OnChange = [this] { ShowState(); };
    FDebugger.OnEnded = [this](int Code) { ReplayEnded(Code); };
}

TReplayForm::~TReplayForm()
{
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
    TReplayForm* Form = TReplayForm::Instance();
    Form->Show();
    Form->BringToFront();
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
    TForm::WndProc(Message);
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
    AnsiString Item = FDebugger.HasBreakpoint(Index) ? "*" : " ";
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
    if (Held == FShownHold)
        return;
    FShownHold = Held;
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
        StatusLabel->SetCaption("Line " + Number + " opened a dialog nobody handles: it is still open.");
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
    if (FFrame)
        FFrame->Hide();
    HeldLabel->SetCaption("");
    StatusLabel->SetCaption("Replay ended: exit code " + IntToStr(ExitCode) + ", " + ExitCodeText(ExitCode) +
                            ".");
}

bool TReplayForm::LoadFromFileName()
{
    const AnsiString Name = FileName->GetText();
    if (Name.empty()) {
        if (FDebugger.Loaded())
            return true;
        StatusLabel->SetCaption("Name a script file first (or pick one with ...).");
        return false;
    }
    if (FDebugger.Loaded() && FDebugger.FileName() == Name)
        return true;
    AnsiString Text, Reason;
    if (!ReadScriptFile(Name, Text, Reason)) {
        Results->GetLines()->Clear();
        AddRow("replay: cannot read " + Name + ": " + Reason);
        ReplayEnded(rcScriptError);
        return false;
    }
    Results->GetLines()->Clear();
    if (!FDebugger.Load(Text, Name, [this](const AnsiString& Row) { AddRow(Row); })) {
        ReplayEnded(rcScriptError);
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
