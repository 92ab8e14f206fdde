// The debugger's buttons and keys, and what the inspector hands it (Record Here,
// a path): the commands of the replay window (ReplayForm.h).
#include "ReplayForm.h"

#include "Clipbrd.h"
#include "CommandLineIntf.h"
#include "CompanionId.h"
#include "Quorvel_nav.h"
#include "SystemProc.h"

#include <commdlg.h>

#include <cstring>

namespace {

// Not linked: the IDE starts without the file dialog's DLL.
using TGetOpenFileName = BOOL(WINAPI*)(OPENFILENAMEA*);

// Beside the window's place (ReplayForm.cpp's key).
const char kNameKey[] = "Software\\Tamsel\\Quorvel\\ReplayWindow";
const char kNameValue[] = "ScriptFile";

} // namespace

AnsiString TReplayForm::RememberedFileName()
{
    if (UnattendedRun())
        return AnsiString();
    HKEY Key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kNameKey, 0, KEY_READ, &Key) != ERROR_SUCCESS)
        return AnsiString();
    char Name[MAX_PATH + 1] = "";
    DWORD Type = 0, Size = MAX_PATH;
    const bool Got = RegQueryValueExA(Key, kNameValue, nullptr, &Type, reinterpret_cast<BYTE*>(Name), &Size) ==
                         ERROR_SUCCESS &&
                     Type == REG_SZ;
    RegCloseKey(Key);
    // Whatever the value holds, a text ends within the buffer; another type is no name.
    return Got ? AnsiString(Name, strnlen(Name, Size)) : AnsiString();
}

void TReplayForm::RememberFileName(const AnsiString& Name)
{
    if (UnattendedRun() || Name.empty() || Name.size() >= MAX_PATH)
        return;
    HKEY Key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kNameKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &Key,
                        nullptr) != ERROR_SUCCESS)
        return;
    RegSetValueExA(Key, kNameValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(Name.c_str()),
                   static_cast<DWORD>(Name.size() + 1));
    RegCloseKey(Key);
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
    // It opens in the folder of the script named (or loaded), not the IDE's.
    AnsiString Folder = FileName->GetText().empty() ? FDebugger.FileName() : FileName->GetText();
    const size_t Slash = Folder.find_last_of("\\/");
    Folder = Slash == AnsiString::npos ? AnsiString() : Folder.substr(0, Slash);
    if (!Folder.empty())
        Open.lpstrInitialDir = Folder.c_str();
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
    RememberFileName(FileName->GetText());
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

void TReplayForm::FileNameKeyDown(TObject*, Word& Key, TShiftState)
{
    if (Key != VK_RETURN)
        return;
    Key = 0;
    if (Running())
        StatusLabel->SetCaption("A replay is running; Ctrl+F2 stops it first.");
    else
        LoadFromFileName(true);
}

void TReplayForm::LineEditKeyDown(TObject*, Word& Key, TShiftState Shift)
{
    // Ctrl+A takes the whole line, as in an editor.
    if (Key == 'A' && Shift.Contains(ssCtrl) && !Shift.Contains(ssAlt)) {
        Key = 0;
        LineEdit->SelectAll();
        return;
    }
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
    TRecordHost* Host = FindCompanion<TRecordHost>();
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
    // The inspector came forward beside the dialog, which may have moved along.
    FrameHeldTarget();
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
