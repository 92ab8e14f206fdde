// Forms and the application: TCustomForm/TForm (top-level windows built from their
// layout resource) and TApplication (the message loop, exception reports, message
// boxes). There is one Application in the process, created when vcl35 loads; it is
// the root of component paths and owns the forms made with it as owner.
#pragma once

#include "Controls.h"

#include <windows.h>

// The method TApplication::MessageBox keeps its own name; call MessageBoxA for the
// Win32 function.
#undef MessageBox

class TButton;
class TMainMenu;
struct TStreamObject;

enum TCloseAction { caNone, caHide, caFree, caMinimize };
// poDefault and poDefaultPosOnly place a form at its designed place, cascaded from
// the windows already there (CascadedPosition), when it is first shown;
// poScreenCenter in the middle of the screen.
enum TPosition { poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter };
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };

using TCloseEvent = TEvent<TObject*, TCloseAction&>;
using TCloseQueryEvent = TEvent<TObject*, bool&>;
using TExceptionEvent = TEvent<TObject*, const Exception&>;

// Raised when a form's layout resource is missing.
class EResNotFound : public Exception {
public:
    using Exception::Exception;
};

// A top-level window. Forms are hidden when created (Visible false) and shown with
// Show or ShowModal.
//
// A form class with a layout calls LoadLayout() in its constructor's body: it reads
// the RCDATA resource named after the class in capitals (TSCRIPTFORM) from the
// module that defines the class, creates the components it lists (owned by the
// form), sets their properties, binds the form's published fields and events by
// name, and runs OnCreate. A form whose name is taken among its owner's components
// gets the next free one: ScriptForm, ScriptForm_1, ScriptForm_2...
//
// Closing: Close (or the window's close box) asks OnCloseQuery, then OnClose with
// the action caHide; caFree frees the form from the message loop once the handlers
// have returned (Release), caNone keeps it open. The destructor frees the
// components the form owns while its window still exists.
class TCustomForm : public TWinControl {
    DECLARE_CLASS(TCustomForm)
public:
    explicit TCustomForm(TComponent* AOwner);
    ~TCustomForm() override;

    void SetVisible(bool Value) override;
    void Close();
    // Frees the form from the message loop (a posted CM_RELEASE), after the handler
    // that calls it and every handler below it on the stack have returned.
    void Release();
    // Runs the form until ModalResult is set (or the application terminates), with
    // the other windows of the thread disabled; answers the ModalResult. Messages
    // posted meanwhile are delivered by its loop. Raises EInvalidOperation for a
    // form that is already visible or disabled.
    virtual TModalResult ShowModal();
    TModalResult GetModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult Value) { FModalResult = Value; }
    bool IsModal() const { return FModal; }

    TPosition GetPosition() const { return FPosition; }
    void SetPosition(TPosition Value) { FPosition = Value; }
    TFormBorderStyle GetBorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle Value);
    TFormStyle GetFormStyle() const { return FFormStyle; }
    void SetFormStyle(TFormStyle Value);
    // The form's own icon (owned); an empty one shows the application's.
    TIcon* GetIcon() const { return const_cast<TIcon*>(&FIcon); }
    void SetIcon(TIcon* Value);
    TMainMenu* GetMenu() const { return FMenu; }
    void SetMenu(TMainMenu* Value);
    TWinControl* GetActiveControl() const { return FActiveControl; }
    void SetActiveControl(TWinControl* Value);
    // What the layout was designed with: the screen's pixels per inch and the text
    // height of the form's font there. A Scaled form (the default) whose layout gives
    // both is fitted to this screen when it has been read (see ScaleToScreen); then
    // PixelsPerInch is the screen's. On a screen of 96 pixels per inch whose font has
    // the designed text height nothing moves.
    int GetPixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(int Value) { FPixelsPerInch = Value; }
    int GetTextHeight() const { return FTextHeight; }
    void SetTextHeight(int Value)
    {
        FTextHeight = Value;
        if (IsLoading())
            FTextHeightRead = true;
    }
    bool GetScaled() const { return FScaled; }
    void SetScaled(bool Value) { FScaled = Value; }
    bool GetKeyPreview() const { return FKeyPreview; }
    void SetKeyPreview(bool Value) { FKeyPreview = Value; }
    void SetClientWidth(int Value);
    void SetClientHeight(int Value);
    int GetClientWidth() const override;
    int GetClientHeight() const override;

    // Clicks the item of the form's menu whose ShortCut the key and shift state make;
    // false when there is none (or it is disabled).
    bool IsShortCut(Word Key, TShiftState Shift);
    // The button that Enter (Default) or Esc clicks when the focused control does not
    // take the key: the first Default (Cancel) button that can take the focus, or null.
    TButton* FindButton(bool Default) const;

    // Brings the form to the front and gives it the focus.
    void BringToFront();
    bool Active() const;

    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;
    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TNotifyEvent OnResize;

protected:
    // Builds the form from its layout resource (see the class comment). Raises
    // EResNotFound when the module has no such resource and EReadError for a bad
    // layout (the components made so far stay with the form, which frees them).
    void LoadLayout();
    // Builds the form from an already parsed layout.
    void LoadLayout(const TStreamObject& Layout);
    virtual bool CloseQuery();
    virtual void DoClose(TCloseAction& Action);

    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    void WndProc(TMessage& Message) override;
    void BoundsChanged() override;

private:
    void ScaleToScreen();
    void PlaceOnFirstShow();
    void UpdateIcon();
    void UpdateMenu();
    // Enter and Esc for the Default and Cancel buttons, Tab between controls.
    bool DialogKey(Word Key, TShiftState Shift);

    TModalResult FModalResult = mrNone;
    bool FModal = false;
    bool FPlaced = false;
    bool FReleasing = false;
    TPosition FPosition = poDesigned;
    TFormBorderStyle FBorderStyle = bsSizeable;
    TFormStyle FFormStyle = fsNormal;
    TIcon FIcon;
    TMainMenu* FMenu = nullptr;
    TWinControl* FActiveControl = nullptr;
    int FPixelsPerInch = 96;
    int FTextHeight = 13;
    bool FTextHeightRead = false;
    bool FScaled = true;
    bool FKeyPreview = false;
    int FClientWidthWanted = -1;
    int FClientHeightWanted = -1;
    friend class TApplication;
    friend class TWinControl;
};

class TForm : public TCustomForm {
    DECLARE_CLASS(TForm)
public:
    explicit TForm(TComponent* AOwner);
};

// The application: its message loop, its main form, its icon, and the report of an
// exception that left an event handler. Its Name is empty, as in the real class
// library; paths name it with the keyword "Application".
// The small window that shows a hint: text on the hint colour, a thin border, above
// the other windows, never active. Application makes one when it first shows a hint.
class THintWindow : public TCustomForm {
    DECLARE_CLASS(THintWindow)
public:
    explicit THintWindow(TComponent* AOwner);

    // Shows Text with its top-left corner at the screen point, without taking the
    // focus from anyone.
    void ActivateHint(POINT At, const AnsiString& Text);
    void ReleaseHandle();
    // Its size for Text in its font.
    SIZE CalcHintSize(const AnsiString& Text);

protected:
    void CreateParams(TCreateParams& Params) override;
    void WndProc(TMessage& Message) override;
};

class TApplication : public TComponent {
    DECLARE_CLASS(TApplication)
public:
    explicit TApplication(TComponent* AOwner);
    ~TApplication() override;

    // Creates a form owned by the application; the first one made this way becomes
    // the main form.
    template <class T>
    void CreateForm(T*& Reference)
    {
        Reference = new T(this);
        if (!FMainForm)
            FMainForm = Reference;
    }
    TCustomForm* GetMainForm() const { return FMainForm; }
    void SetMainForm(TCustomForm* Value) { FMainForm = Value; }

    // Shows the main form and runs the message loop until Terminate (closing the
    // main form terminates).
    void Run();
    // Dispatches every message waiting in the queue, then returns.
    void ProcessMessages();
    // Dispatches one message, waiting for one when the queue is empty.
    void HandleMessage();
    // Ends Run's loop (a posted WM_QUIT); a modal loop running then ends too.
    void Terminate();
    bool Terminated() const { return FTerminated; }

    // The main form's menu shortcut for a key that a control of another form
    // (Form) did not take: the key a person presses in any window of the program
    // reaches the main window's commands, after that window's own menu and the
    // focused control's handlers had it. Not while the main form is disabled (a
    // modal dialog is up). False when the key is no such shortcut.
    bool IsShortCut(Word Key, TShiftState Shift, TCustomForm* Form);

    // Hints: after the mouse rests HintPause milliseconds on a control that has
    // ShowHint and a Hint, the hint window shows its Hint under the pointer, for
    // HintHidePause milliseconds or until the mouse leaves it, is pressed or a key
    // is. Both pauses are the program's to set (the IDE sets them from its delays).
    unsigned GetHintPause() const { return FHintPause; }
    void SetHintPause(unsigned Value) { FHintPause = Value ? Value : 1; }
    unsigned GetHintHidePause() const { return FHintHidePause; }
    void SetHintHidePause(unsigned Value) { FHintHidePause = Value ? Value : 1; }
    bool GetShowHint() const { return FShowHint; }
    void SetShowHint(bool Value);
    // The hint window while a hint shows, else null.
    THintWindow* ShownHint() const;
    // The control the hint is for, or waits for; null when none.
    TControl* HintControl() const { return FHintControl; }
    void CancelHint(TControl* Control = nullptr);

    // Reports the exception being handled: OnException when set, else ShowException.
    // Call it from a catch block. Sender is the control whose handler raised it.
    void HandleException(TObject* Sender);
    // A message box with the exception's message (a full stop added when the text
    // ends in a character after '.', as the real class library does), the
    // application's Title as caption and the stop icon.
    void ShowException(const Exception& E);
    TExceptionEvent OnException;

    // MessageBoxA owned by the active window, with the other windows of the thread
    // disabled meanwhile; answers the button pressed (IDOK, ...).
    int MessageBox(const char* Text, const char* Caption, int Flags = MB_OK);
    int MessageBox(const AnsiString& Text, const AnsiString& Caption, int Flags = MB_OK)
    {
        return MessageBox(Text.c_str(), Caption.c_str(), Flags);
    }

    // The application's icon (owned): the executable's MAINICON, or IDI_APPLICATION.
    TIcon* GetIcon();
    // The executable's file name without folder and extension unless set.
    AnsiString GetTitle() const;
    void SetTitle(const AnsiString& Value) { FTitle = Value; }
    AnsiString GetExeName() const;

    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    bool ProcessMessage(MSG& Msg);
    bool IsKeyMsg(MSG& Msg);
    void HintMessage(const MSG& Msg);
    void ShowHintNow();
    static void CALLBACK HintTimerProc(HWND, UINT, UINT_PTR, DWORD);

    unsigned FHintPause = 500;
    unsigned FHintHidePause = 2500;
    bool FShowHint = true;
    TControl* FHintControl = nullptr;
    THintWindow* FHintWindow = nullptr;
    UINT_PTR FHintTimer = 0;
    bool FHintShown = false;

    TCustomForm* FMainForm = nullptr;
    TIcon* FIcon = nullptr;
    AnsiString FTitle;
    bool FTerminated = false;
    friend class TCustomForm;
};

// The process's application, created when vcl35 loads; null after DoneApplication.
extern TApplication* Application;

// Frees Application and every form and component it owns, and clears the path root.
// The IDE calls it before it unloads its packages and exits, so that no form of a
// package outlives the package's code.
void DoneApplication();

// The top-level windows of the calling thread that are visible and enabled at the
// moment, disabled for a modal form or a message box (Except stays as it is), and
// enabled again afterwards. A window hidden at that moment is left alone.
struct TTaskWindowList {
    std::vector<HWND> Windows;
};
TTaskWindowList DisableTaskWindows(HWND Except);
void EnableTaskWindows(const TTaskWindowList& List);

// Where a form placed by default (poDefault, poDefaultPosOnly) opens: at its
// designed place, or cascaded from a shown window of this thread that is there
// already, within the work area. Self is the form's own window, which does not count.
POINT CascadedPosition(HWND Self, const RECT& Designed);
