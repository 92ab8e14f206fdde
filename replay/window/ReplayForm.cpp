#include "ReplayForm.h"

#include "Clipbrd.h"
#include "DesktopIntf.h"
#include "ExptIntf.h"
#include "HighlightFrame.h"
#include "Menus.h"
#include "Quorvel_nav.h"
#include "SystemProc.h"

#include <commdlg.h>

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

// Not linked: the IDE starts without the file dialog's DLL.
using TGetOpenFileName = BOOL(WINAPI*)(OPENFILENAMEA*);

// Makes the window usable again once a modal dialog has disabled it.
constexpr UINT CM_REENABLE = WM_APP + 0x519;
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

bool ModalDialogRunning()
{
    for (int I = 0; Application && I < Application->ComponentCount(); ++I)
        if (auto* Form = dynamic_cast<TCustomForm*>(Application->GetComponent(I)))
            if (Form->IsModal() && Form->Showing())
                return true;
    return false;
}

// The control to frame for a line: its target, or the component where its path
// stops; a component without a window of its own (a menu item) frames the
// control that holds it.
TControl* FramedControl(const TScriptLine& L)
{
    if (L.Path.empty() || L.Command == scComment)
        return nullptr;
    AnsiString Reached;
    TComponent* C = nullptr;
    try {
        C = WalkPath(L.Path, Reached);
    } catch (...) {
        return nullptr;
    }
    for (; C; C = C->GetOwner())
        if (auto* Control = dynamic_cast<TControl*>(C))
            if (Control->HandleAllocated() && IsWindowVisible(Control->GetHandle()))
                return Control;
    return nullptr;
}

// The subkey of the tool's registry key where the window's place is kept (DesktopIntf.h).
const char kPlaceKey[] = "Software\\Tamsel\\Quorvel\\ReplayWindow";

} // namespace

TReplayForm::TReplayForm(TComponent* AOwner) : TForm(AOwner)
{
    LoadLayout();
    // Where the person left it; else cascaded from the windows at its designed place.
    RECT Place;
    if (ReadWindowPlace(kPlaceKey, Place)) {
        SetPosition(poDesigned);
        SetBounds(Place.left, Place.top, std::max<int>(Place.right - Place.left, GetWidth()),
                  std::max<int>(Place.bottom - Place.top, GetHeight()));
    }
    OnKeyDown = [this](TObject* Sender, Word& Key, TShiftState Shift) { FormKeyDown(Sender, Key, Shift); };
    FDebugger.OnRow = [this](const AnsiString& Row) { AddRow(Row); };
    FDebugger.OnChange = [this] { ShowState(); };
    FDebugger.OnEnded = [this](int Code) { ReplayEnded(Code); };
}

TReplayForm::~TReplayForm()
{
    if (!HandleAllocated() || !IsIconic(FHandle))
        WriteWindowPlace(kPlaceKey, {GetLeft(), GetTop(), GetLeft() + GetWidth(), GetTop() + GetHeight()});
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
    switch (Message.Msg) {
    case WM_ENABLE:
        // A dialog running modally disables every window of the IDE; a replay may
        // hold inside it, so this window takes itself back (the dialog's end
        // enables what it disabled, this one included).
        if (!Message.WParam)
            PostMessageA(GetHandle(), CM_REENABLE, 0, 0);
        break;
    case CM_REENABLE:
        if (!IsWindowEnabled(GetHandle()) && ModalDialogRunning())
            EnableWindow(GetHandle(), TRUE);
        Message.Result = 0;
        return;
    default:
        break;
    }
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
    TControl* Control = FramedControl(FDebugger.Line(FDebugger.HeldLine()));
    if (!Control) {
        if (FFrame)
            FFrame->Hide();
        return;
    }
    if (!FFrame)
        FFrame = std::make_unique<THighlightFrame>();
    RECT R;
    GetWindowRect(Control->GetHandle(), &R);
    FFrame->Flash(R, kHeldFrameMs);
    MoveOffTarget(Control->GetHandle());
}

void TReplayForm::MoveOffTarget(HWND Target)
{
    // Coming to the front, this window must not hide what it frames: it goes beside
    // the target's window (a dialog), or else anywhere on the screen off the target.
    RECT Own, Aim, Dialog, Area;
    GetWindowRect(GetHandle(), &Own);
    GetWindowRect(Target, &Aim);
    GetWindowRect(GetAncestor(Target, GA_ROOT), &Dialog);
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &Area, 0);
    RECT Overlap;
    if (!IntersectRect(&Overlap, &Own, &Aim))
        return;
    const int W = Own.right - Own.left, H = Own.bottom - Own.top;
    const POINT Candidates[] = {
        {Dialog.right, Dialog.top}, {Dialog.left - W, Dialog.top}, {Dialog.left, Dialog.bottom},
        {Dialog.left, Dialog.top - H}, {Area.left, Aim.bottom}, {Area.left, Aim.top - H},
        {Area.right - W, Area.bottom - H}, {Area.left, Area.top},
    };
    for (const POINT& P : Candidates) {
        RECT Place{P.x, P.y, P.x + W, P.y + H};
        // Kept on the screen, at the cost of covering some of the dialog.
        if (Place.right > Area.right)
            OffsetRect(&Place, Area.right - Place.right, 0);
        if (Place.left < Area.left)
            OffsetRect(&Place, Area.left - Place.left, 0);
        if (Place.bottom > Area.bottom)
            OffsetRect(&Place, 0, Area.bottom - Place.bottom);
        if (Place.top < Area.top)
            OffsetRect(&Place, 0, Area.top - Place.top);
        if (IntersectRect(&Overlap, &Place, &Aim))
            continue;
        SetWindowPos(GetHandle(), nullptr, Place.left, Place.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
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

void TReplayForm::bBrowseClick(TObject*)
{
    char Name[MAX_PATH] = "";
    OPENFILENAMEA Open = {};
    Open.lStructSize = sizeof Open;
    Open.hwndOwner = GetHandle();
    Open.lpstrFilter = "Scripts (*.txt;*.cpp)\0*.txt;*.cpp\0All files\0*.*\0";
    Open.lpstrFile = Name;
    Open.nMaxFile = sizeof Name;
    Open.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    static const auto OpenDialog = SystemProc<TGetOpenFileName>("comdlg32.dll", "GetOpenFileNameA");
    if (!OpenDialog) {
        StatusLabel->SetCaption("No file dialog here: type the script's file name.");
        return;
    }
    if (OpenDialog(&Open))
        FileName->SetText(Name);
}

void TReplayForm::bReplayFileClick(TObject*)
{
    // Nothing typed is no file that could not be read; the last replay's rows stay.
    if (FileName->GetText().empty()) {
        StatusLabel->SetCaption("Name a script file first (or pick one with ...).");
        return;
    }
    AnsiString Text, Reason;
    if (!ReadScriptFile(FileName->GetText(), Text, Reason)) {
        Results->GetLines()->Clear();
        AddRow("replay: cannot read " + FileName->GetText() + ": " + Reason);
        ReplayEnded(rcScriptError);
        return;
    }
    Replay(Text, FileName->GetText());
}

void TReplayForm::bReplayClipboardClick(TObject*)
{
    Replay(Clipboard()->GetAsText());
}

void TReplayForm::bRunClick(TObject*)
{
    if (FDebugger.Hold() != hkNone) {
        bContinueClick(nullptr);
        return;
    }
    if (Running() || !LoadFromFileName())
        return;
    Results->GetLines()->Clear();
    StatusLabel->SetCaption("Running...");
    FDebugger.Run();
}

void TReplayForm::bStepClick(TObject*)
{
    if (!ApplyEdit())
        return;
    if (!Running()) {
        if (!LoadFromFileName())
            return;
        Results->GetLines()->Clear();
    }
    FDebugger.Step();
}

void TReplayForm::bRunToCursorClick(TObject*)
{
    if (!Running() && !LoadFromFileName())
        return;
    const int At = Cursor();
    if (At < 0 || !FDebugger.IsCommand(static_cast<size_t>(At))) {
        StatusLabel->SetCaption("Put the cursor on a command line first.");
        return;
    }
    if (!ApplyEdit())
        return;
    if (!Running())
        Results->GetLines()->Clear();
    FDebugger.RunToCursor(static_cast<size_t>(At));
}

void TReplayForm::bPauseClick(TObject*)
{
    if (!Running()) {
        StatusLabel->SetCaption("Nothing is running.");
        return;
    }
    FDebugger.Pause();
    StatusLabel->SetCaption("Pausing: the replay holds before the next line it starts.");
}

void TReplayForm::bStopClick(TObject*)
{
    if (!Running()) {
        StatusLabel->SetCaption("Nothing is running.");
        return;
    }
    const int At = FDebugger.CurrentLine();
    FDebugger.Stop();
    if (Running())
        return;
    // The person ended it: the status says where, not that something failed.
    const AnsiString Where = At >= 0 && static_cast<size_t>(At) < FDebugger.LineCount()
                                 ? " at line " + IntToStr(FDebugger.Line(static_cast<size_t>(At)).Number)
                                 : AnsiString();
    StatusLabel->SetCaption("Replay stopped" + Where + ": exit code " + IntToStr(rcFailed) + ".");
}

void TReplayForm::bBreakpointClick(TObject*)
{
    if (!FDebugger.Loaded() && !LoadFromFileName())
        return;
    const int At = Cursor();
    if (At < 0 || !FDebugger.IsCommand(static_cast<size_t>(At))) {
        StatusLabel->SetCaption("A breakpoint goes on a command line: put the cursor on one.");
        return;
    }
    FDebugger.ToggleBreakpoint(static_cast<size_t>(At));
}

void TReplayForm::LinesClick(TObject*)
{
    // The line under the cursor, to read or (before the replay reaches it) edit.
    const int At = Cursor();
    if (At >= 0 && FDebugger.Hold() == hkNone && !Running())
        LineEdit->SetText(FDebugger.Line(static_cast<size_t>(At)).Text);
}

void TReplayForm::LineEditKeyDown(TObject*, Word& Key, TShiftState)
{
    if (Key != VK_RETURN)
        return;
    // Enter puts the edit in place of its line; it runs nothing.
    Key = 0;
    int At = FDebugger.Hold() != hkNone ? static_cast<int>(FDebugger.HeldLine()) : Cursor();
    AnsiString Reason;
    if (At < 0)
        StatusLabel->SetCaption("Put the cursor on a line first.");
    else if (FDebugger.EditLine(static_cast<size_t>(At), LineEdit->GetText(), Reason))
        StatusLabel->SetCaption("Line " + IntToStr(FDebugger.Line(static_cast<size_t>(At)).Number) + " changed.");
    else
        StatusLabel->SetCaption("The line does not read: " + Reason);
}

void TReplayForm::bRetryClick(TObject*)
{
    if (FDebugger.Hold() == hkNone) {
        StatusLabel->SetCaption("Retry runs the line the replay holds at; it holds nowhere.");
        return;
    }
    if (ApplyEdit())
        FDebugger.Retry();
}

void TReplayForm::bSkipClick(TObject*)
{
    if (FDebugger.Hold() == hkNone) {
        StatusLabel->SetCaption("Skip goes on after the line the replay holds at; it holds nowhere.");
        return;
    }
    if (ApplyEdit())
        FDebugger.Skip();
}

void TReplayForm::bContinueClick(TObject*)
{
    if (FDebugger.Hold() == hkNone) {
        StatusLabel->SetCaption("The replay holds nowhere: F9 starts one.");
        return;
    }
    if (ApplyEdit())
        FDebugger.Continue();
}

void TReplayForm::bSaveClick(TObject*)
{
    AnsiString Reason;
    if (!FDebugger.Loaded())
        StatusLabel->SetCaption("No script to save.");
    else if (FDebugger.Save(Reason))
        StatusLabel->SetCaption("Saved " + FDebugger.FileName() + " (its last version is " + FDebugger.FileName() +
                                ".bak).");
    else
        StatusLabel->SetCaption("Not saved: " + Reason + ".");
}

void TReplayForm::bRecordHereClick(TObject*)
{
    // The inspector's package offers its Record box through its expert.
    TRecordHost* Host = nullptr;
    for (TIExpert* Expert : LibraryExperts())
        if (Expert && Expert->GetIDString().compare(0, 16, "VORSKAL.QUORVEL.") == 0)
            if ((Host = dynamic_cast<TRecordHost*>(Expert)))
                break;
    if (!Host) {
        StatusLabel->SetCaption("Record Here needs the inspector (qvinspect.bpl), which is not loaded.");
        return;
    }
    if (!FDebugger.Loaded() && !LoadFromFileName())
        return;
    // Before the line the replay holds at, or else before the cursor's line.
    const int At = FDebugger.Hold() != hkNone ? static_cast<int>(FDebugger.HeldLine()) : Cursor();
    FInsertAt = At < 0 ? FDebugger.LineCount() : static_cast<size_t>(At);
    AnsiString Status;
    Host->RecordInto(this, Status);
    StatusLabel->SetCaption(Status);
}

void TReplayForm::InsertRecordedLine(const AnsiString& Line)
{
    AnsiString Reason;
    if (!FDebugger.InsertLine(FInsertAt, Line, Reason)) {
        StatusLabel->SetCaption("A recorded line has no place here: " + Reason + ".");
        return;
    }
    StatusLabel->SetCaption("Recorded line " + IntToStr(FDebugger.Line(FInsertAt).Number) + ".");
    ++FInsertAt;
}

bool TReplayForm::TakePath(const AnsiString& Path, AnsiString& Status)
{
    const int At = FDebugger.Hold() != hkNone ? static_cast<int>(FDebugger.HeldLine()) : Cursor();
    if (At < 0 || !FDebugger.IsCommand(static_cast<size_t>(At))) {
        Status = "Put the debugger's cursor on a command line first.";
        return false;
    }
    // The line as the edit has it, when it reads, with the path as its first text.
    TScriptLine L = FDebugger.Line(static_cast<size_t>(At));
    try {
        std::vector<TScriptLine> Typed = ParseCompanionScript(LineEdit->GetText());
        if (Typed.size() == 1 && Typed[0].Command != scBlank && Typed[0].Command != scComment)
            L = Typed[0];
    } catch (const EScriptError&) {
    }
    L.Path = Path;
    LineEdit->SetText(WriteCommandLine(L));
    const AnsiString Number = IntToStr(FDebugger.Line(static_cast<size_t>(At)).Number);
    if (FDebugger.Hold() == hkNone) {
        AnsiString Reason;
        if (!FDebugger.EditLine(static_cast<size_t>(At), LineEdit->GetText(), Reason)) {
            Status = "The debugger's line " + Number + " did not take it: " + Reason;
            return false;
        }
    }
    Status = "Sent to line " + Number + " of the debugger" +
             (FDebugger.Hold() != hkNone ? " (Retry or Continue uses it)." : ".");
    return true;
}

namespace {

// The letter after '&' in a caption, in capitals; 0 when it has none.
char AcceleratorOf(const AnsiString& Caption)
{
    const size_t At = Caption.find('&');
    if (At == AnsiString::npos || At + 1 >= Caption.size())
        return 0;
    const char C = Caption[At + 1];
    return C >= 'a' && C <= 'z' ? static_cast<char>(C - 'a' + 'A') : C;
}

} // namespace

bool TReplayForm::PressAccelerator(Word Key)
{
    for (int I = 0; I < ComponentCount(); ++I) {
        TComponent* C = GetComponent(I);
        if (auto* Button = dynamic_cast<TButton*>(C)) {
            if (AcceleratorOf(Button->GetCaption()) == static_cast<char>(Key) && Button->GetEnabled()) {
                Button->Click();
                return true;
            }
        }
    }
    if (AcceleratorOf(LineLabel->GetCaption()) == static_cast<char>(Key)) {
        LineEdit->SetFocus();
        return true;
    }
    return false;
}

void TReplayForm::FormKeyDown(TObject*, Word& Key, TShiftState Shift)
{
    const bool Ctrl = Shift.Contains(ssCtrl);
    // Alt and the underlined letter of a button's caption press it, as in a dialog.
    if (Shift.Contains(ssAlt) && !Ctrl && ((Key >= 'A' && Key <= 'Z') || (Key >= '0' && Key <= '9'))) {
        if (PressAccelerator(Key))
            Key = 0;
        return;
    }
    switch (Key) {
    case VK_F9: bRunClick(nullptr); break;
    case VK_F8: bStepClick(nullptr); break;
    case VK_F4:
        if (Shift.Contains(ssAlt))
            return;
        bRunToCursorClick(nullptr);
        break;
    case VK_F5: bBreakpointClick(nullptr); break;
    case VK_F2:
        if (!Ctrl)
            return;
        bStopClick(nullptr);
        break;
    default: return;
    }
    Key = 0;
}
