/*
 * Runs a script from a file or the clipboard in a single window and shows its rows. Both replay
 * buttons end in Replay, which parses the text and hands the lines to a TReplaySession; the
 * session calls back with rows for AddRow and, at the end, with a code for ReplayEnded. FSession
 * keeps an ended session until the next replay or the destructor, so Running also asks HasEnded.
 */
#include "ReplayForm.h"

#include "Clipbrd.h"
#include "SystemProc.h"

#include <commdlg.h>

IMPLEMENT_CLASS(TReplayForm, TForm)
PUBLISHED_FIELD(TReplayForm, FileLabel);
PUBLISHED_FIELD(TReplayForm, FileName);
PUBLISHED_FIELD(TReplayForm, bBrowse);
PUBLISHED_FIELD(TReplayForm, bReplayFile);
PUBLISHED_FIELD(TReplayForm, bReplayClipboard);
PUBLISHED_FIELD(TReplayForm, StatusLabel);
PUBLISHED_FIELD(TReplayForm, Results);
PUBLISHED_METHOD(TReplayForm, bBrowseClick);
PUBLISHED_METHOD(TReplayForm, bReplayFileClick);
PUBLISHED_METHOD(TReplayForm, bReplayClipboardClick);

TReplayForm* TReplayForm::FInstance = nullptr;

namespace {

// Not linked: the IDE starts without the file dialog's DLL.
using TGetOpenFileName = BOOL(WINAPI*)(OPENFILENAMEA*);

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

} // namespace

TReplayForm::TReplayForm(TComponent* AOwner) : TForm(AOwner)
{
    LoadLayout();
}

TReplayForm::~TReplayForm()
{
    // Freed at the IDE's shutdown, after the loops a replay ran in have returned;
    // a replay still pending then is withdrawn.
    FSession.reset();
    if (FInstance == this)
        FInstance = nullptr;
}

TReplayForm* TReplayForm::Instance()
{
    // The destructor clears FInstance, so a call after the window is freed makes a new one instead
    // of answering a dangling pointer.
    if (!FInstance)
        FInstance = new TReplayForm(Application);
    return FInstance;
}

bool TReplayForm::Running() const
{
    return FSession && !FSession->HasEnded();
}

void TReplayForm::AddRow(const AnsiString& Row)
{
    Results->GetLines()->Add(Row);
}

bool TReplayForm::Replay(const AnsiString& Text)
{
    if (Running()) {
        StatusLabel->SetCaption("A replay is running; wait for it to end.");
        return false;
    }
    FSession.reset();
    Results->GetLines()->Clear();
    std::vector<TScriptLine> Lines;
    // The whole text is parsed before a session exists, so a bad line anywhere means that not even
    // the good lines before it run.
    try {
        Lines = ParseScript(Text);
    } catch (const EScriptError& E) {
        ReportScriptError(E, [this](const AnsiString& Row) { AddRow(Row); });
        ReplayEnded(rcScriptError);
        return false;
    }
    StatusLabel->SetCaption("Replaying...");
    FSession = std::make_unique<TReplaySession>(
        std::move(Lines), kDefaultTimeoutSeconds, [this](const AnsiString& Row) { AddRow(Row); },
        false);
    // Set before Start, so an end that comes while Start is still on the stack is reported too.
    FSession->OnEnded = [this](int Code) { ReplayEnded(Code); };
    if (!FSession->Start()) {
        FSession.reset();
        ReplayEnded(rcFailed);
        return false;
    }
    return true;
}

// Leaves FSession alone: the session may be the caller, and freeing it here would destroy it
// during its own call. Also called directly where no session came to run.
void TReplayForm::ReplayEnded(int ExitCode)
{
    StatusLabel->SetCaption("Replay ended: exit code " + IntToStr(ExitCode) + ", " +
                            ExitCodeText(ExitCode) + ".");
}

void TReplayForm::bBrowseClick(TObject*)
{
    char Name[MAX_PATH] = "";
    OPENFILENAMEA Open = {};
    Open.lStructSize = sizeof Open;
    Open.hwndOwner = GetHandle();
    // Pairs of label and pattern, each ended by a null; the literal's own terminator adds the
    // second null that closes the list.
    Open.lpstrFilter = "Scripts (*.txt;*.cpp)\0*.txt;*.cpp\0All files\0*.*\0";
    Open.lpstrFile = Name;
    Open.nMaxFile = sizeof Name;
    Open.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    // Looked up on the first click and kept, a null result included, so a missing DLL gives the
    // same message on later clicks.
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
    Replay(Text);
}

void TReplayForm::bReplayClipboardClick(TObject*)
{
    Replay(Clipboard()->GetAsText());
}

void TReplayForm::ShowInstance()
{
    TReplayForm* Form = TReplayForm::Instance();
    Form->Show();
    Form->BringToFront();
}
