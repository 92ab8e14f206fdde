// TReplayForm: Tools|Replay Script..., the IDE's window for replaying a script
// file or the clipboard's text, and a debugger for it (ReplayDebugger.h): the
// script as numbered lines with the current one marked, breakpoints, Run, Step,
// Run to cursor, Pause and Stop on the IDE debugger's keys (F9, F8, F4, F5,
// Ctrl+F2), each row in Results as its line runs, and at a line that holds its row
// beside it, its target framed on screen, the line to edit, Retry, Skip, Continue
// and Save. A tool window of the companions (ToolWindow.h): usable while an IDE
// dialog runs modally, as a replay holding inside that dialog needs, and placed
// beside the dialog it holds in, never over it.
//
// One per IDE, owned by Application (so it is part of the tree a script can name);
// closing it hides it, and it keeps the last replay's rows.
#pragma once

#include "Forms.h"
#include "StdCtrls.h"
#include "ReplayDebugger.h"
#include "ScriptLineSink.h"
#include "ToolWindow.h"

#include <memory>
#include <vector>

class THighlightFrame;

// It is a TScriptLineSink (ScriptLineSink.h): the inspector's recorder inserts
// lines at the cursor Record Here left, and its To Script Path puts a path into the
// current line.
class TReplayForm : public TForm, public TScriptLineSink {
    DECLARE_CLASS(TReplayForm)
public:
    explicit TReplayForm(TComponent* AOwner);
    ~TReplayForm() override;

    // The one replay window, made on first use; Current() without making it.
    static TReplayForm* Instance();
    static TReplayForm* Current() { return FInstance; }
    // Tools|Replay Script...: shows that window, in front.
    static void ShowInstance();

    // Checks Text as a script and runs it, the rows going to Results. False (with
    // the reason in Results) for a bad script, or while a replay is running.
    bool Replay(const AnsiString& Text, const AnsiString& FromFile = AnsiString());
    bool Running() const;
    TReplayDebugger& Debugger() { return FDebugger; }
    // Its replay taken away and its key watch gone: before the package's code goes.
    void Withdraw();

    TLabel* FileLabel = nullptr;
    TEdit* FileName = nullptr;
    TButton* bBrowse = nullptr;
    TButton* bReplayFile = nullptr;
    TButton* bReplayClipboard = nullptr;
    TLabel* StatusLabel = nullptr;
    TButton* bRun = nullptr;
    TButton* bStep = nullptr;
    TButton* bRunToCursor = nullptr;
    TButton* bPause = nullptr;
    TButton* bStop = nullptr;
    TButton* bBreakpoint = nullptr;
    TListBox* Lines = nullptr;
    TLabel* LineLabel = nullptr;
    TEdit* LineEdit = nullptr;
    TButton* bRetry = nullptr;
    TButton* bSkip = nullptr;
    TButton* bContinue = nullptr;
    TButton* bSave = nullptr;
    TButton* bRecordHere = nullptr;
    TLabel* HeldLabel = nullptr;
    TMemo* Results = nullptr;

    void bBrowseClick(TObject* Sender);
    void bReplayFileClick(TObject* Sender);
    void bReplayClipboardClick(TObject* Sender);
    void bRunClick(TObject* Sender);
    void bStepClick(TObject* Sender);
    void bRunToCursorClick(TObject* Sender);
    void bPauseClick(TObject* Sender);
    void bStopClick(TObject* Sender);
    void bBreakpointClick(TObject* Sender);
    void LinesClick(TObject* Sender);
    void LineEditKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    // Enter in the file's name loads the script without running it.
    void FileNameKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void bRetryClick(TObject* Sender);
    void bSkipClick(TObject* Sender);
    void bContinueClick(TObject* Sender);
    void bSaveClick(TObject* Sender);
    void bRecordHereClick(TObject* Sender);

    // File|Exit of the IDE (its main form's close) asks first when the script has
    // edits that are not saved: Save, Don't Save or Cancel. An unattended run asks
    // nothing and keeps a copy (TReplayDebugger::KeepCopy). False: stay open.
    bool MayClose();
    void Notification(TComponent* AComponent, TOperation Operation) override;

    TComponent* SinkComponent() override { return this; }
    AnsiString SinkName() const override { return "the debugger"; }
    void InsertRecordedLine(const AnsiString& Line) override;
    bool TakePath(const AnsiString& Path, AnsiString& Status) override;

protected:
    void WndProc(TMessage& Message) override;

private:
    void FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    // While the replay holds, the debugger's keys (F9, F8, F4, F5, Ctrl+F2) reach it
    // from every window of the IDE, the dialog it holds in included: under a window
    // manager the focus may stay in that dialog.
    void WatchHeldKeys(bool On);
    static LRESULT CALLBACK HeldKeyFilter(int Code, WPARAM wParam, LPARAM lParam);
    // The panes (the lines, the held row, the results) grow with the window.
    void ArrangePanes();
    struct TDesigned {
        TControl* Control;
        RECT Bounds;
    };
    std::vector<TDesigned> FDesigned;
    SIZE FDesignedClient{};
    SIZE FDesignedWindow{};
    HHOOK FHeldKeyHook = nullptr;
    // The IDE's main form, whose close asks MayClose, and its own handler before.
    TCustomForm* FMainForm = nullptr;
    TCloseQueryEvent FMainCloseQuery;
    // Keeps a copy of unsaved edits; the status says where.
    void KeepUnsaved();
    // Alt+Key: the button whose caption underlines Key, or the line's edit.
    bool PressAccelerator(Word Key);
    void AddRow(const AnsiString& Row);
    void ReplayEnded(int ExitCode);
    // The script's lines, marks and states into the list, the hold into the labels.
    void ShowState();
    AnsiString LineItem(size_t Index) const;
    // The name of the last script file read, kept for this Windows user beside the
    // window's place; never in an unattended run.
    static AnsiString RememberedFileName();
    static void RememberFileName(const AnsiString& Name);
    // The script from the file named in FileName, when it is not the one loaded
    // (or Again: read afresh).
    bool LoadFromFileName(bool Again = false);
    // A script that does not read: its first error on the status line, and the
    // results scrolled to it.
    void ShowFirstError();
    // The edit of the held line, when LineEdit holds one: false (and why, in the
    // status) for a line that does not read.
    bool ApplyEdit();
    // Frames the held line's target, this window moved beside it first.
    void FrameHeldTarget();
    int Cursor() const;

    TToolWindow FToolWindow;
    TReplayDebugger FDebugger;
    std::unique_ptr<THighlightFrame> FFrame;
    int FShownHold = -1; // the line whose hold the labels and the frame show
    AnsiString FShownWait; // the wait the status line shows
    size_t FInsertAt = 0; // where the next recorded line goes
    static TReplayForm* FInstance;
};
