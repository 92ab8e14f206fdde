// TRecorder: passive recording. While it records, what the person does to the IDE's
// own controls becomes script lines, the same lines a script window's command
// buttons write, handed to one target: a TScriptLineSink (ScriptLineSink.h), a
// script window's Script page (ScriptWindowSink.h) or the debugger's cursor:
//
//   a menu pick (mouse, keyboard or shortcut)        ClickMenuItem("P");
//   a button click (mouse, space bar, Enter, Esc)    ClickButton("P");
//   an edit left or Enter pressed, its text changed  SetEditText("P","V");
//   a check box toggled (mouse or space bar)         SetCheckBox("P",true|false);
//   a page switched (a tab clicked, Ctrl+Tab)        SetActivePage("P","S");
//   an item chosen in a list, a combo box, a         SetListItem("P","V"); SetComboItem,
//   check-list (SetListIndex where texts repeat)      SetCheckListItem
//   a list's item double-clicked                     DoubleClickListItem("P","V");
//   a check-list's item ticked or cleared            SetItemChecked("P","V"); SetItemUnchecked
//   an editable combo box left, its text changed     SetComboText("P","V");
//   a tree's node chosen, opened or closed           SetTreeNode("P","N"); SetTreeExpanded ...
//   typing into a memo or the code editor            TypeText("P","V"); (Enter as \n)
//   a memo's editing keys (arrows, Backspace, Del),  PressKey("P","K");
//   and a key with Ctrl, or an F key, that no menu   (" *async*" when it opens
//   of the control's own form takes                   a dialog)
//   a modal dialog closed by its close box, Alt+F4   ClickButton("C"); *async*
//   or its window menu                                of its Cancel button C
//
// A line the replay could not read back as itself (a text holding a line break or
// `","`) is written as a comment that says so; so is a dialog's close that no
// Cancel button does the same as (Cancel true, ModalResult mrCancel, no OnClick),
// and OnWarning tells the person.
//
// A click during which a modal loop starts ends in " *async*", and its line is
// written when the loop starts, so it comes before the lines recorded inside the
// dialog; a click inside a dialog that ends the dialog's loop (OK, Cancel) is
// " *async*" too, so that a replay runs the lines after it once the dialog has
// closed. Other clicks are written when they return; what their handlers do is
// theirs and is not recorded again.
//
// It watches the user-interface thread through two thread-local hooks: WH_GETMESSAGE
// for the input and the menu commands taken from the queue, WH_CALLWNDPROC for the
// notifications and focus changes sent to windows. A click is over when the next
// message is taken from the queue (one is posted to make sure), so no
// WH_CALLWNDPROCRET is needed, which would add a call to every sent message. Each
// window is mapped back to its control with the class library's own lookup. Only input that reaches the
// IDE's own windows counts: forms whose class a tool module defines (the module of
// the target's window, each companion that the IDE's list of experts names as one,
// and any module added with AddToolModule: the inspector adds quorvel.bpl's), and
// the message boxes they own, are never recorded, and neither is what a replay or
// a command button does.
//
// One recorder records at a time in the process. It does not own its target; when
// the target's window is destroyed, recording stops and OnStop runs.
#pragma once

#include "Classes.h"
#include "ScriptLine.h"

#include <windows.h>

#include <functional>
#include <map>
#include <vector>

class TScriptLineSink;
class TControl;
class TWinControl;
class TCustomForm;

class TRecorder : public TComponent {
public:
    explicit TRecorder(TComponent* AOwner = nullptr);
    // Stops recording first.
    ~TRecorder() override;

    // Starts recording into Target: each line goes to Target->InsertRecordedLine.
    // False, and nothing changes, when Target or its window is null or being
    // destroyed, when another recorder is recording, or when the hooks cannot be
    // set. Starting again while recording moves the lines to the new target.
    bool Start(TScriptLineSink* Target);
    // Removes every hook; a click still waiting for its line is written first.
    void Stop();
    bool Recording() const { return FRecording; }
    TScriptLineSink* GetTarget() const { return FTarget; }

    // Forms whose class this module defines are the tool's own and never recorded.
    void AddToolModule(const void* Module);
    // Whether the window belongs to the tool's own windows (see the class comment).
    bool IsToolWindow(HWND Window) const;

    // Runs when recording stops by itself (its script window was destroyed).
    TNotifyEvent OnStop;
    // Runs when something the person did cannot be replayed (a dialog closed by
    // its close box when no Cancel button does the same), with why; the script
    // has a comment saying so.
    std::function<void(const AnsiString& Why)> OnWarning;

    // The recorder that is recording, or null.
    static TRecorder* Active();

    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    bool StartHooks();
    friend LRESULT CALLBACK RecorderGetMessageHook(int, WPARAM, LPARAM);
    friend LRESULT CALLBACK RecorderCallWndProcHook(int, WPARAM, LPARAM);

    // A click whose line waits for the click to return (the next message taken from
    // the queue) or a modal loop to start, whichever comes first.
    struct TPendingClick {
        bool Active = false;
        TScriptCommand Command = scClickButton;
        AnsiString Path;
        AnsiString Value; // a key pressed (PressKey)
        TCustomForm* Form = nullptr; // the clicked control's form; null once destroyed
        bool FormWasModal = false;
    };
    // The active page of a page control before an input message was handled.
    struct TPageState {
        HWND PageControl;
        TComponent* ActivePage;
    };

    void MessageTaken(MSG& Msg);
    void MessageSent(const CWPSTRUCT& Sent);
    void EndOfMessage();

    void InputMessage(MSG& Msg);
    void KeyDown(MSG& Msg, TWinControl* Control, TCustomForm* Form);
    // The click of Clicked, as the command whose row clicks its kind of control.
    void BeginClick(TComponent* Clicked, TCustomForm* Form);
    void EndClick();
    // Writes the pending click's line and forgets the click.
    void WriteClick(bool Async);
    void EndToggle();
    void PostEndMark();
    void ModalLoopStarts(HWND Window);
    void CommitEdit(HWND Window);
    void DialogClosed(HWND Window);
    void SnapshotPages(TCustomForm* Form);
    void ComparePages();

    // The control of a window of the IDE's own, or null for a tool window and a
    // window that is no control.
    TControl* IdeControl(HWND Window) const;
    bool IsToolForm(TCustomForm* Form) const;
    // The control a window's keys are for: its own, or the combo box whose edit it is.
    TControl* KeyControl(HWND Window) const;

    // The controls' lines (RecordControls.cpp).
    void ChoiceMade(HWND From, WORD Code);
    void ControlInput(MSG& Msg, TControl* C);
    // Whether the key down of Control is a line of its own (an editing key of a
    // memo, a shortcut no menu of its form takes); it is written then.
    bool ControlKey(MSG& Msg, TWinControl* Control);
    void FlushTyping();
    void CompareChecks();
    void CompareTree();
    // Writes Line, or a comment in its place when it cannot be read back as itself.
    void EmitLine(const TScriptLine& Line);
    void Emit(const AnsiString& Line);
    void UnhookAll();

    bool FRecording = false;
    bool FEmitting = false;
    TScriptLineSink* FTarget = nullptr;
    TComponent* FTargetWindow = nullptr; // its window, watched for its end
    std::vector<const void*> FToolModules;
    mutable std::map<const void*, bool> FModuleIsTool;
    HHOOK FHooks[2] = {};

    // What the message being handled came from: true while it is input to a window
    // of the IDE's own (not a tool window), a menu pick included.
    bool FIdeInput = false;
    bool FInMenuLoop = false;
    TPendingClick FClick;
    HWND FToggle = nullptr; // a check box whose state is read when its click is over
    bool FActionRecorded = false; // a click or toggle line came of the message being handled
    std::vector<TPageState> FPages;
    HWND FEdit = nullptr; // the focused edit of the IDE's and its text when it got the focus
    AnsiString FEditText;
    HWND FTyping = nullptr; // the memo typed into, and what was typed, as TypeText writes it
    AnsiString FTyped;
    bool FFlushing = false;
    HWND FChecks = nullptr; // a check-list box before an input message, and its ticks
    std::vector<bool> FTicks;
    // The tree the person works in, with its chosen node and each node's being open
    // (in the order it shows them) as the lines recorded so far left them.
    HWND FTree = nullptr;
    const void* FTreeSelected = nullptr;
    std::vector<std::pair<const void*, bool>> FTreeOpen;
};
