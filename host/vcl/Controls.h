// Controls: TControl (a visual component with a parent, bounds, text and font) and
// TWinControl (a control that holds other controls and takes the keyboard).
//
// Every control is a real Win32 window, created on demand: GetHandle creates the
// window (and its parent's first); a parent that gets its window creates those of
// its children. Until then, and again after the window is gone, the control keeps
// its own state (text, bounds, visibility, ...) and hands it to the window when it
// has one.
//
// Ownership: a control is a component like any other, freed by its owner (usually
// the form). A parent is not an owner, but, as in the real class library, a
// TWinControl that is destroyed destroys the child controls it still holds.
//
// Notifications are routed the way the real class library does it: a WM_COMMAND,
// WM_NOTIFY or WM_CTLCOLOR* that a child sends its parent is reflected back to the
// child as CN_COMMAND, CN_NOTIFY, CN_CTLCOLOR*, so a button's BN_CLICKED reaches the
// button's Click. An exception that leaves an event handler is caught where the
// window procedure was entered and reported by Application->HandleException; it
// never unwinds through user32's frames.
#pragma once

#include <windows.h>

#include "Classes.h"
#include "Graphics.h"

#include <vector>

// What ends a modal form (its ModalResult) and what a button gives it: the dialog
// box identifiers of Windows, and mrNone while the form stays up.
using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = IDOK;
constexpr TModalResult mrCancel = IDCANCEL;
constexpr TModalResult mrAbort = IDABORT;
constexpr TModalResult mrRetry = IDRETRY;
constexpr TModalResult mrIgnore = IDIGNORE;
constexpr TModalResult mrYes = IDYES;
constexpr TModalResult mrNo = IDNO;
constexpr TModalResult mrAll = mrNo + 1;

// Private messages of the class library, in the range Windows leaves to applications.
constexpr UINT CM_BASE = 0xB000;
constexpr UINT CM_RELEASE = CM_BASE + 33; // a form's Release: free it from the message loop
// Notifications reflected to the child that sent them: CN_BASE + the parent's message.
constexpr UINT CN_BASE = 0xBC00;
constexpr UINT CN_COMMAND = CN_BASE + WM_COMMAND;
constexpr UINT CN_NOTIFY = CN_BASE + WM_NOTIFY;
constexpr UINT CN_DRAWITEM = CN_BASE + WM_DRAWITEM;
constexpr UINT CN_CTLCOLOREDIT = CN_BASE + WM_CTLCOLOREDIT;
constexpr UINT CN_CTLCOLORLISTBOX = CN_BASE + WM_CTLCOLORLISTBOX;
constexpr UINT CN_CTLCOLORBTN = CN_BASE + WM_CTLCOLORBTN;
constexpr UINT CN_CTLCOLORSTATIC = CN_BASE + WM_CTLCOLORSTATIC;

// One window message on its way through a control's WndProc. Result is what the
// window procedure answers.
struct TMessage {
    UINT Msg;
    WPARAM WParam;
    LPARAM LParam;
    LRESULT Result;
};

// The modifiers held now for a key message with that key data (WM_KEYDOWN's
// lParam): Shift and Ctrl from the keyboard's state, Alt from the data as well.
TShiftState KeyDataToShiftState(LPARAM KeyData);

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum TAlignment { taLeftJustify, taRightJustify, taCenter };

using TKeyPressEvent = TEvent<TObject*, char&>;
enum TMouseButton { mbLeft, mbRight, mbMiddle };
// The button, the keys held, and the point in the control's client area.
using TMouseEvent = TEvent<TObject*, TMouseButton, TShiftState, int, int>;

class TWinControl;
class TCustomForm;

// What CreateWnd passes to CreateWindowEx. WinClassName is the window class the
// control's class is built on (a system class such as "BUTTON", or empty for a
// window of our own); the window class actually registered is named after the
// control's class (ClassName(), e.g. "TButton"), as the real class library does.
struct TCreateParams {
    AnsiString WinClassName;
    AnsiString Caption;
    DWORD Style = 0;
    DWORD ExStyle = 0;
    int X = 0, Y = 0, Width = 0, Height = 0;
    HWND WndParent = nullptr;
    UINT ClassStyle = CS_DBLCLKS;
};

class TControl : public TComponent {
    DECLARE_CLASS(TControl)
public:
    explicit TControl(TComponent* AOwner);
    ~TControl() override;

    TWinControl* GetParent() const { return FParent; }
    // Moves the control (and its window) into AParent; null takes it out of any parent.
    virtual void SetParent(TWinControl* AParent);
    // The form reader's way of setting Parent: any TWinControl.
    void SetParentComponent(TComponent* Value) override;
    TComponent* GetParentComponent() const override;

    int GetLeft() const { return FLeft; }
    int GetTop() const { return FTop; }
    int GetWidth() const { return FWidth; }
    int GetHeight() const { return FHeight; }
    void SetLeft(int Value) { SetBounds(Value, FTop, FWidth, FHeight); }
    void SetTop(int Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
    void SetWidth(int Value) { SetBounds(FLeft, FTop, Value, FHeight); }
    void SetHeight(int Value) { SetBounds(FLeft, FTop, FWidth, Value); }
    // Relative to the parent's client area (a form: to the screen), outer size.
    virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    // The size of the client area: the window's when there is one.
    virtual int GetClientWidth() const;
    virtual int GetClientHeight() const;

    bool GetVisible() const { return FVisible; }
    virtual void SetVisible(bool Value);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible, and so are all its parents (and the window exists).
    bool Showing() const;
    bool GetEnabled() const { return FEnabled; }
    virtual void SetEnabled(bool Value);
    TAlign GetAlign() const { return FAlign; }
    void SetAlign(TAlign Value);

    // The control's text: the Caption of buttons, labels, forms and tab sheets, the
    // Text of edits. Read from the window while it exists.
    virtual AnsiString GetText() const;
    virtual void SetText(const AnsiString& Value);
    AnsiString GetCaption() const { return GetText(); }
    void SetCaption(const AnsiString& Value) { SetText(Value); }

    // Owned by the control. Follows the parent's font while ParentFont is true;
    // changing it makes ParentFont false, as in the real class library.
    TFont* GetFont() const { return const_cast<TFont*>(&FFont); }
    void SetFont(TFont* Value);
    bool GetParentFont() const { return FParentFont; }
    void SetParentFont(bool Value);
    TColor GetColor() const { return FColor; }
    void SetColor(TColor Value);
    bool GetParentColor() const { return FParentColor; }
    void SetParentColor(bool Value);

    // What the hint window says over the control, when ShowHint (Application's
    // hints: a pause of HintPause with the mouse resting on it).
    const AnsiString& GetHint() const { return FHint; }
    void SetHint(const AnsiString& Value) { FHint = Value; }
    bool GetShowHint() const { return FShowHint; }
    void SetShowHint(bool Value) { FShowHint = Value; }

    // Runs OnClick. Descendants override it (a button first sets its form's ModalResult).
    virtual void Click();
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    // The left button pressed and released on the control (after its window had them).
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;

    // The window, created on demand (with its parent's). Raises EInvalidOperation
    // for a control that has no parent window to live in.
    HWND GetHandle();
    bool HandleAllocated() const { return FHandle != nullptr; }
    // Sends the message through the control's WndProc (the window's, when it has one).
    LRESULT Perform(UINT Msg, WPARAM WParam = 0, LPARAM LParam = 0);
    void Invalidate();
    void BringToFront();

    // The control whose window this is, or null.
    static TControl* FindControl(HWND Handle);

protected:
    friend class TWinControl;
    friend LRESULT CALLBACK ControlWindowProc(HWND, UINT, WPARAM, LPARAM);

    virtual void CreateParams(TCreateParams& Params);
    // Creates the window (CreateWnd), then whatever depends on it.
    virtual void CreateHandle();
    virtual void CreateWnd();
    // Saves the window's state into the control's own fields, then destroys it.
    virtual void DestroyWnd();
    void DestroyHandle();
    // A new window with the current settings, for styles that cannot change later.
    void RecreateWnd();
    // The message dispatch of the control; ends in DefaultHandler.
    virtual void WndProc(TMessage& Message);
    // The window's own procedure (the system class's, or DefWindowProc).
    void DefaultHandler(TMessage& Message);

    virtual void FontChanged();
    virtual void ColorChanged();
    virtual void TextChanged() {}
    virtual void BoundsChanged() {}
    // Whether the window should be visible now (Visible, for every control here).
    virtual bool WantsVisibleWindow() const { return FVisible; }
    void UpdateVisibleWindow();
    // A flag of the style to apply while the window exists.
    void SetWindowStyleBit(DWORD Bit, bool On);
    // Shift state of the keyboard now, as the real class library builds it.
    static TShiftState KeyShiftState(LPARAM KeyData) { return KeyDataToShiftState(KeyData); }
    // Called by the parent when its font or colour changed.
    void ParentFontChanged();
    void ParentColorChanged();

    TWinControl* FParent = nullptr;
    HWND FHandle = nullptr;
    int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
    bool FVisible = true;
    bool FEnabled = true;
    TAlign FAlign = alNone;
    AnsiString FText;
    TFont FFont;
    bool FParentFont = true;
    TColor FColor = clBtnFace;
    bool FParentColor = false;
    AnsiString FHint;
    bool FShowHint = false;

private:
    void AttachWindow(HWND Handle);
    void DetachWindow();
    void ReadBoundsFromWindow();

    WNDPROC FDefWndProc = nullptr;
    bool FFontFromParent = false;
    bool FInBoundsUpdate = false;
};

// A control that can hold others and take the keyboard. Children keep the order
// they were inserted in; TabOrder is each windowed child's place in the tab list.
class TWinControl : public TControl {
    DECLARE_CLASS(TWinControl)
public:
    explicit TWinControl(TComponent* AOwner);
    // Destroys the child controls it still holds, then its window.
    ~TWinControl() override;

    int ControlCount() const { return static_cast<int>(FControls.size()); }
    TControl* GetControl(int Index) const;
    void InsertControl(TControl* AControl);
    void RemoveControl(TControl* AControl);
    bool ContainsControl(TControl* AControl) const;

    int GetTabOrder() const;
    void SetTabOrder(int Value);
    bool GetTabStop() const { return FTabStop; }
    void SetTabStop(bool Value);
    // The windowed children in tab order.
    const std::vector<TWinControl*>& TabList() const { return FTabList; }

    bool CanFocus() const;
    bool Focused() const;
    // Raises EInvalidOperation when the control cannot take the focus (hidden or disabled).
    virtual void SetFocus();
    // The next control after Current in the tab order of this container's whole
    // tree (wrapping round), taking only those with TabStop when CheckTabStop.
    TWinControl* FindNextControl(TWinControl* Current, bool GoForward, bool CheckTabStop) const;
    void SelectNext(TWinControl* Current, bool GoForward, bool CheckTabStop);
    // Tab, Enter and Esc: keys a form acts on when the focused control does not want them.
    static bool IsDialogKey(Word Key);
    // The control's WM_GETDLGCODE says it takes the key itself.
    bool WantsKey(Word Key);

    // Lays out the children that have an Align other than alNone.
    virtual void Realign();
    // The area children are aligned in, in client coordinates.
    virtual RECT GetClientRect() const;

    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateHandle() override;
    void WndProc(TMessage& Message) override;
    void FontChanged() override;
    void ColorChanged() override;
    void BoundsChanged() override;

    // Answer true to swallow the key (the real library: the handler set Key to 0).
    virtual bool DoKeyDown(Word& Key, TShiftState Shift);
    virtual bool DoKeyUp(Word& Key, TShiftState Shift);
    virtual bool DoKeyPress(char& Key);

    bool FTabStop = false;

private:
    std::vector<TControl*> FControls;
    std::vector<TWinControl*> FTabList;
    bool FAligning = false;
};

// A control that the real class library draws on its parent's canvas; here it is a
// small child window of its own that never takes the keyboard (labels, images).
class TGraphicControl : public TControl {
    DECLARE_CLASS(TGraphicControl)
public:
    explicit TGraphicControl(TComponent* AOwner);

protected:
    // A mouse click (button down and up on the control) runs Click.
    void WndProc(TMessage& Message) override;

private:
    bool FPressed = false;
};

// The form a control is on (its top-level parent), or null.
TCustomForm* GetParentForm(TControl* Control);
