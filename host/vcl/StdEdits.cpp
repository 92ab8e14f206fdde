// TCustomEdit, TEdit, TMemo and the memo's lines: all on the EDIT window class.
#include "StdCtrls.h"

#include <algorithm>

// Wraps the EDIT window class as single-line and multi-line controls that can be set up before a
// window exists. The limit, the read-only flag and the starting text are kept in fields;
// CreateParams and CreateWnd carry them into a new window, and the setters also send a message
// when there is one. Changes come back from the window as CN_COMMAND and become OnChange, except
// while the kept text is handed over. The memo's list stores no text: its line calls go through
// TEditLines, which asks the window or searches the kept text and turns line edits into
// replacements of a character range.
static const char* const kScrollStyleNames[] = {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"};
// The table carries names alone, so their order has to be that of the TAlignment values.
static const char* const kEditAlignmentNames[] = {"taLeftJustify", "taRightJustify", "taCenter"};

// ---- TCustomEdit ----

IMPLEMENT_CLASS(TCustomEdit, TWinControl)

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner)
{
    FWidth = 121;
    FHeight = 21;
    FTabStop = true;
    FColor = clWindow;
}

// Without a window, dropping the kept text is enough. With one, the window's text goes too and the
// undo buffer is emptied, so Undo cannot bring the old text back.
void TCustomEdit::Clear()
{
    FText.clear();
    if (!HandleAllocated())
        return;
    SetWindowTextA(FHandle, "");
    SendMessageA(FHandle, EM_EMPTYUNDOBUFFER, 0, 0);
}

// The position is fetched through a pointer because the message's return value packs both ends
// into 16 bits each and cannot tell positions past 65,535.
int TCustomEdit::GetSelStart()
{
    DWORD Start = 0;
    SendMessageA(GetHandle(), EM_GETSEL, reinterpret_cast<WPARAM>(&Start), 0);
    return static_cast<int>(Start);
}

// Both ends go to Value, which drops any selection and leaves a bare caret. Set the start before
// the length, since SetSelLength measures from the start it finds.
void TCustomEdit::SetSelStart(int Value)
{
    SendMessageA(GetHandle(), EM_SETSEL, Value, Value);
}

// The end is the position after the last selected character, so a selection from 3 to 7 has length
// 4.
int TCustomEdit::GetSelLength()
{
    DWORD Start = 0, End = 0;
    SendMessageA(GetHandle(), EM_GETSEL, reinterpret_cast<WPARAM>(&Start), reinterpret_cast<LPARAM>(&End));
    return static_cast<int>(End - Start);
}

// Keeps the start and moves the end: start 3 and Value 4 select 3 to 7. The first message goes
// through GetHandle(); the later ones rely on FHandle being set by then, so the order matters.
void TCustomEdit::SetSelLength(int Value)
{
    DWORD Start = 0;
    SendMessageA(GetHandle(), EM_GETSEL, reinterpret_cast<WPARAM>(&Start), 0);
    SendMessageA(FHandle, EM_SETSEL, Start, Start + Value);
    SendMessageA(FHandle, EM_SCROLLCARET, 0, 0);
}

// The EDIT class has no message that returns the selected text, so it is cut out of the whole
// text.
AnsiString TCustomEdit::GetSelText()
{
    DWORD Start = 0, End = 0;
    SendMessageA(GetHandle(), EM_GETSEL, reinterpret_cast<WPARAM>(&Start), reinterpret_cast<LPARAM>(&End));
    AnsiString Text = GetText();
    // The positions and the text are fetched separately, so the positions are checked against the
    // text's size. An empty selection, or a start at or past the end, gives an empty string.
    if (Start >= Text.size() || End <= Start)
        return AnsiString();
    // substr takes a count, not an end: in "Hello world" a selection from 6 to 11 becomes
    // substr(6, 5), which is "world".
    return Text.substr(Start, std::min<size_t>(End, Text.size()) - Start);
}

// With nothing selected this inserts at the caret. The zero wParam makes it a replacement that
// cannot be undone.
void TCustomEdit::SetSelText(const AnsiString& Value)
{
    SendMessageA(GetHandle(), EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(Value.c_str()));
}

// A start of 0 with an end of -1 is how the edit control is told to select the whole text.
void TCustomEdit::SelectAll()
{
    SendMessageA(GetHandle(), EM_SETSEL, 0, -1);
}

void TCustomEdit::CopyToClipboard()
{
    SendMessageA(GetHandle(), WM_COPY, 0, 0);
}

void TCustomEdit::CutToClipboard()
{
    SendMessageA(GetHandle(), WM_CUT, 0, 0);
}

void TCustomEdit::PasteFromClipboard()
{
    SendMessageA(GetHandle(), WM_PASTE, 0, 0);
}

// The undo buffer belongs to the window, so without one the answer is false and no window is made
// just to ask.
bool TCustomEdit::CanUndo()
{
    return HandleAllocated() && SendMessageA(FHandle, EM_CANUNDO, 0, 0) != 0;
}

void TCustomEdit::Undo()
{
    if (HandleAllocated())
        SendMessageA(FHandle, WM_UNDO, 0, 0);
}

void TCustomEdit::ClearUndo()
{
    if (HandleAllocated())
        SendMessageA(FHandle, EM_EMPTYUNDOBUFFER, 0, 0);
}

// Without a window the field is enough, as CreateParams turns it into ES_READONLY. An existing
// edit window takes the change by message, not through its style.
void TCustomEdit::SetReadOnly(bool Value)
{
    if (FReadOnly == Value)
        return;
    FReadOnly = Value;
    if (HandleAllocated())
        SendMessageA(FHandle, EM_SETREADONLY, Value, 0);
}

// The value is kept as given, but a negative one is sent as 0, the control's largest limit.
// Without a window nothing is sent, because CreateWnd sends the limit to a new window anyway.
void TCustomEdit::SetMaxLength(int Value)
{
    if (FMaxLength == Value)
        return;
    FMaxLength = Value;
    if (HandleAllocated())
        SendMessageA(FHandle, EM_LIMITTEXT, std::max(Value, 0), 0);
}

// The modified flag lives in the window and has no field here, so without a window the answer is
// false.
bool TCustomEdit::GetModified()
{
    return HandleAllocated() && SendMessageA(FHandle, EM_GETMODIFY, 0, 0) != 0;
}

void TCustomEdit::SetModified(bool Value)
{
    if (HandleAllocated())
        SendMessageA(FHandle, EM_SETMODIFY, Value, 0);
}

// The base goes first, then the class name is replaced and style bits are added to what it set.
// TMemo calls this before its own changes and takes ES_AUTOHSCROLL out again when it wraps.
void TCustomEdit::CreateParams(TCreateParams& Params)
{
    TWinControl::CreateParams(Params);
    Params.WinClassName = "EDIT";
    Params.Style |= ES_AUTOHSCROLL | ES_AUTOVSCROLL;
    if (FReadOnly)
        Params.Style |= ES_READONLY;
    Params.ExStyle |= WS_EX_CLIENTEDGE;
    // The text goes to the window once it exists (CreateWnd): a window cannot be
    // made with a name of 32,767 characters or more, and the length of a longer one
    // would wrap at 65,536.
    Params.Caption.clear();
}

void TCustomEdit::CreateWnd()
{
    TWinControl::CreateWnd();
    // Always, as the real class library does: MaxLength 0 lifts the edit control's
    // own limit of about 30,000 characters, past which EM_REPLACESEL (a memo line
    // added) silently drops the text.
    SendMessageA(FHandle, EM_LIMITTEXT, std::max(FMaxLength, 0), 0);
    // The kept text, whole (EM_LIMITTEXT limits only what is typed). It is what the
    // edit held all along, not a change: OnChange does not hear of it.
    if (!FText.empty()) {
        // SetWindowTextA can send EN_CHANGE before it returns, and WndProc receives it during the
        // call. The flag must therefore be up for just that call: left up, it would silence
        // OnChange for later typing.
        FHandingOverText = true;
        SetWindowTextA(FHandle, FText.c_str());
        FHandingOverText = false;
    }
    // The text the window starts with is not something to undo.
    SendMessageA(FHandle, EM_EMPTYUNDOBUFFER, 0, 0);
}

// The parent's WndProc hands WM_COMMAND back as CN_COMMAND, with the notification code in the high
// word of WParam. Such messages end here whether or not OnChange runs; others go on to
// TWinControl.
void TCustomEdit::WndProc(TMessage& Message)
{
    if (Message.Msg == CN_COMMAND) {
        Message.Result = 0;
        if (HIWORD(Message.WParam) == EN_CHANGE && !IsLoading() && !FHandingOverText)
            OnChange(this);
        return;
    }
    TWinControl::WndProc(Message);
}

// ---- TEdit ----

IMPLEMENT_CLASS(TEdit, TCustomEdit)
PUBLISHED_PROPERTY(TEdit, "AutoSize", tkBoolean, &TEdit::GetAutoSize, &TEdit::SetAutoSize);
PUBLISHED_INT_IDENT_PROPERTY(TEdit, "Color", &TEdit::GetColor, &TEdit::SetColor, IdentToColor, ColorToIdent);
PUBLISHED_PROPERTY(TEdit, "Font", tkClass, &TEdit::GetFont, nullptr);
PUBLISHED_PROPERTY(TEdit, "MaxLength", tkInteger, &TEdit::GetMaxLength, &TEdit::SetMaxLength);
PUBLISHED_PROPERTY(TEdit, "ParentColor", tkBoolean, &TEdit::GetParentColor, &TEdit::SetParentColor);
PUBLISHED_PROPERTY(TEdit, "ParentFont", tkBoolean, &TEdit::GetParentFont, &TEdit::SetParentFont);
PUBLISHED_PROPERTY(TEdit, "ReadOnly", tkBoolean, &TEdit::GetReadOnly, &TEdit::SetReadOnly);
PUBLISHED_PROPERTY(TEdit, "TabOrder", tkInteger, &TEdit::GetTabOrder, &TEdit::SetTabOrder);
PUBLISHED_PROPERTY(TEdit, "TabStop", tkBoolean, &TEdit::GetTabStop, &TEdit::SetTabStop);
PUBLISHED_PROPERTY(TEdit, "Text", tkLString, &TEdit::GetText, &TEdit::SetText);
PUBLISHED_EVENT(TEdit, "OnChange", &TEdit::OnChange);
PUBLISHED_EVENT(TEdit, "OnClick", &TEdit::OnClick);
PUBLISHED_EVENT(TEdit, "OnDblClick", &TEdit::OnDblClick);
PUBLISHED_EVENT(TEdit, "OnEnter", &TEdit::OnEnter);
PUBLISHED_EVENT(TEdit, "OnExit", &TEdit::OnExit);
PUBLISHED_EVENT(TEdit, "OnKeyDown", &TEdit::OnKeyDown);
PUBLISHED_EVENT(TEdit, "OnKeyPress", &TEdit::OnKeyPress);
PUBLISHED_EVENT(TEdit, "OnKeyUp", &TEdit::OnKeyUp);

TEdit::TEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}

// ---- TMemoStrings ----

IMPLEMENT_CLASS(TMemoStrings, TStrings)

namespace {

// Index must name an existing line, so a Count of 0 refuses any index. Insert makes its own check
// because it also accepts Index equal to Count.
void CheckLineIndex(int Index, int Count)
{
    if (Index < 0 || Index >= Count)
        throw EComponentError("List index out of bounds (" + IntToStr(Index) + ")");
}

// The edit control's view of a memo's lines, asked of its window when it has one
// and worked out the same way from the kept text when not: lines end in CR LF, and
// there is always at least one (empty) line.
class TEditLines {
public:
    // HandleAllocated() is asked first so that looking at lines does not call for a window.
    // Without one the text is copied here once, so an object serves one operation and would not
    // notice a later change made elsewhere.
    explicit TEditLines(TMemo& Memo) : FMemo(Memo), FWindow(Memo.HandleAllocated() ? Memo.GetHandle() : nullptr)
    {
        if (!FWindow)
            FText = Memo.GetText();
    }

    int LineCount() const
    {
        if (FWindow)
            return static_cast<int>(SendMessageA(FWindow, EM_GETLINECOUNT, 0, 0));
        int N = 1;
        // The search resumes two characters on, past the CR LF just found. "a\r\nb\r\n" has breaks
        // at 1 and 4, which gives 3 lines, the last one empty.
        for (size_t P = FText.find("\r\n"); P != AnsiString::npos; P = FText.find("\r\n", P + 2))
            ++N;
        return N;
    }
    // Where line Index starts, or -1 past the last line.
    int LineIndex(int Index) const
    {
        if (FWindow)
            return static_cast<int>(SendMessageA(FWindow, EM_LINEINDEX, Index, 0));
        size_t Start = 0;
        for (int I = 0; I < Index; ++I) {
            size_t Break = FText.find("\r\n", Start);
            if (Break == AnsiString::npos)
                return -1;
            Start = Break + 2;
        }
        return static_cast<int>(Start);
    }
    // The length of the line that starts at Start.
    int LineLength(int Start) const
    {
        // EM_LINELENGTH takes the position of a character in the line, not a line number, which is
        // why callers go through LineIndex first.
        if (FWindow)
            return static_cast<int>(SendMessageA(FWindow, EM_LINELENGTH, Start, 0));
        // The break itself is not counted. A last line without one runs to the end of the text,
        // and a Start equal to the text's size gives 0.
        size_t Break = FText.find("\r\n", static_cast<size_t>(Start));
        return static_cast<int>((Break == AnsiString::npos ? FText.size() : Break) - static_cast<size_t>(Start));
    }
    // Index must be a valid line, as nothing here tests LineIndex for -1; Get checks it
    // beforehand.
    AnsiString Line(int Index) const
    {
        const int Start = LineIndex(Index);
        const int Length = LineLength(Start);
        if (Length <= 0)
            return AnsiString();
        if (!FWindow)
            return FText.substr(static_cast<size_t>(Start), static_cast<size_t>(Length));
        // EM_GETLINE: the buffer's first word says how much it holds, so a line of
        // more than 65,535 characters is cut out of the whole text instead.
        if (Length > 0xFFFF)
            return FMemo.GetText().substr(static_cast<size_t>(Start), static_cast<size_t>(Length));
        // The control reads the buffer's size from its first two bytes, so even a line of one
        // character needs room for a WORD: Length 1 gives max(1, 2) + 1 = 3 bytes.
        AnsiString Buffer(static_cast<size_t>(std::max(Length, 2)) + 1, '\0');
        *reinterpret_cast<WORD*>(&Buffer[0]) = static_cast<WORD>(Length);
        int Got = static_cast<int>(SendMessageA(FWindow, EM_GETLINE, Index, reinterpret_cast<LPARAM>(&Buffer[0])));
        // EM_GETLINE adds no terminating zero, so the string is cut to the number of characters
        // copied. The clamp keeps that number within the length asked for.
        Buffer.resize(static_cast<size_t>(std::clamp(Got, 0, Length)));
        return Buffer;
    }
    // Replaces the characters from Start to End, leaving the caret after the new text
    // and the memo scrolled to it.
    void Replace(int Start, int End, const AnsiString& Text)
    {
        if (FWindow) {
            // EM_REPLACESEL works on the current selection, so the range has to be selected first.
            // Equal Start and End make it a plain insertion.
            SendMessageA(FWindow, EM_SETSEL, Start, End);
            SendMessageA(FWindow, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(Text.c_str()));
            SendMessageA(FWindow, EM_SCROLLCARET, 0, 0);
            return;
        }
        // The private copy is changed first and then given to the memo whole, so the kept text and
        // this object still agree afterwards.
        FText.replace(static_cast<size_t>(Start), static_cast<size_t>(End - Start), Text);
        FMemo.SetText(FText);
    }

private:
    TMemo& FMemo;
    HWND FWindow;
    AnsiString FText;
};

} // namespace

// A text ending in a line break has no empty last line, as in the real class library.
int TMemoStrings::Count() const
{
    TEditLines L(FMemo);
    int N = L.LineCount();
    // At most one empty line is taken off: "a\r\n\r\n" has 3 lines for the edit control and counts
    // as 2 here. An empty memo has 1 and counts as 0.
    if (N > 0 && L.LineLength(L.LineIndex(N - 1)) == 0)
        --N;
    return N;
}

AnsiString TMemoStrings::Get(int Index) const
{
    CheckLineIndex(Index, Count());
    return TEditLines(FMemo).Line(Index);
}

// The range stops before the line's break, so the line stays separate from the next. A CR LF
// inside S would make further lines and shift the indexes after it.
void TMemoStrings::Put(int Index, const AnsiString& S)
{
    CheckLineIndex(Index, Count());
    TEditLines L(FMemo);
    const int Start = L.LineIndex(Index);
    L.Replace(Start, Start + L.LineLength(Start), S);
}

void TMemoStrings::Insert(int Index, const AnsiString& S)
{
    if (Index < 0 || Index > Count())
        throw EComponentError("List index out of bounds (" + IntToStr(Index) + ")");
    TEditLines L(FMemo);
    int Start = L.LineIndex(Index);
    if (Start >= 0) {
        // Text put at a line's start brings its own break and pushes that line down. This also
        // serves an append to an empty memo or to a text ending in a break: "a\r\n" with "b"
        // inserted at 1 becomes "a\r\nb\r\n".
        L.Replace(Start, Start, S + "\r\n");
        return;
    }
    // After a last line that has no line break yet: it gets one first.
    Start = L.LineIndex(Index - 1);
    if (Start < 0)
        return;
    Start += L.LineLength(Start);
    L.Replace(Start, Start, "\r\n" + S);
}

void TMemoStrings::Delete(int Index)
{
    CheckLineIndex(Index, Count());
    TEditLines L(FMemo);
    const int Start = L.LineIndex(Index);
    int End = L.LineIndex(Index + 1);
    if (End < 0)
        End = Start + L.LineLength(Start);
    L.Replace(Start, End, AnsiString());
}

void TMemoStrings::Clear()
{
    FMemo.Clear();
}

AnsiString TMemoStrings::GetText() const
{
    return FMemo.GetText();
}

void TMemoStrings::SetText(const AnsiString& Text)
{
    FMemo.SetText(Text);
}

// ---- TMemo ----

IMPLEMENT_CLASS(TMemo, TCustomEdit)
PUBLISHED_ENUM_PROPERTY(TMemo, "Alignment", tkEnumeration, &TMemo::GetAlignment, &TMemo::SetAlignment,
                        kEditAlignmentNames);
PUBLISHED_INT_IDENT_PROPERTY(TMemo, "Color", &TMemo::GetColor, &TMemo::SetColor, IdentToColor, ColorToIdent);
PUBLISHED_PROPERTY(TMemo, "Font", tkClass, &TMemo::GetFont, nullptr);
// Published without a setter: the list is reached through GetLines and is not exchanged for
// another.
PUBLISHED_PROPERTY(TMemo, "Lines", tkClass, &TMemo::GetLines, nullptr);
PUBLISHED_PROPERTY(TMemo, "MaxLength", tkInteger, &TMemo::GetMaxLength, &TMemo::SetMaxLength);
PUBLISHED_PROPERTY(TMemo, "ParentColor", tkBoolean, &TMemo::GetParentColor, &TMemo::SetParentColor);
PUBLISHED_PROPERTY(TMemo, "ParentFont", tkBoolean, &TMemo::GetParentFont, &TMemo::SetParentFont);
PUBLISHED_PROPERTY(TMemo, "ReadOnly", tkBoolean, &TMemo::GetReadOnly, &TMemo::SetReadOnly);
PUBLISHED_ENUM_PROPERTY(TMemo, "ScrollBars", tkEnumeration, &TMemo::GetScrollBars, &TMemo::SetScrollBars,
                        kScrollStyleNames);
PUBLISHED_PROPERTY(TMemo, "TabOrder", tkInteger, &TMemo::GetTabOrder, &TMemo::SetTabOrder);
PUBLISHED_PROPERTY(TMemo, "TabStop", tkBoolean, &TMemo::GetTabStop, &TMemo::SetTabStop);
PUBLISHED_PROPERTY(TMemo, "WantReturns", tkBoolean, &TMemo::GetWantReturns, &TMemo::SetWantReturns);
PUBLISHED_PROPERTY(TMemo, "WantTabs", tkBoolean, &TMemo::GetWantTabs, &TMemo::SetWantTabs);
PUBLISHED_PROPERTY(TMemo, "WordWrap", tkBoolean, &TMemo::GetWordWrap, &TMemo::SetWordWrap);
PUBLISHED_EVENT(TMemo, "OnChange", &TMemo::OnChange);
PUBLISHED_EVENT(TMemo, "OnClick", &TMemo::OnClick);
PUBLISHED_EVENT(TMemo, "OnDblClick", &TMemo::OnDblClick);
PUBLISHED_EVENT(TMemo, "OnEnter", &TMemo::OnEnter);
PUBLISHED_EVENT(TMemo, "OnExit", &TMemo::OnExit);
PUBLISHED_EVENT(TMemo, "OnKeyDown", &TMemo::OnKeyDown);
PUBLISHED_EVENT(TMemo, "OnKeyPress", &TMemo::OnKeyPress);
PUBLISHED_EVENT(TMemo, "OnKeyUp", &TMemo::OnKeyUp);

TMemo::TMemo(TComponent* AOwner) : TCustomEdit(AOwner)
{
    FWidth = 185;
    FHeight = 89;
}

// FLines stays the same object and takes over the lines of Value. Null and the memo's own list are
// ignored.
void TMemo::SetLines(TStrings* Value)
{
    if (Value && Value != &FLines)
        FLines.Assign(*Value);
}

// The scroll bar styles are chosen in CreateParams, so the window is made anew. The field must be
// set before that, because CreateParams reads it.
void TMemo::SetScrollBars(TScrollStyle Value)
{
    if (FScrollBars == Value)
        return;
    FScrollBars = Value;
    RecreateWnd();
}

// Wrapping depends on ES_AUTOHSCROLL, which an edit window does not let go of once it is made,
// hence the new window.
void TMemo::SetWordWrap(bool Value)
{
    if (FWordWrap == Value)
        return;
    FWordWrap = Value;
    RecreateWnd();
}

void TMemo::SetWantReturns(bool Value)
{
    if (FWantReturns == Value)
        return;
    FWantReturns = Value;
    RecreateWnd();
}

// No new window is needed: WndProc reads the field whenever it is asked for the dialog code.
void TMemo::SetWantTabs(bool Value)
{
    FWantTabs = Value;
}

void TMemo::SetAlignment(TAlignment Value)
{
    if (FAlignment == Value)
        return;
    FAlignment = Value;
    RecreateWnd();
}

// The inherited call must come first, since the wrapping case below removes a bit that it sets.
void TMemo::CreateParams(TCreateParams& Params)
{
    TCustomEdit::CreateParams(Params);
    Params.Style |= ES_MULTILINE;
    if (FWantReturns)
        Params.Style |= ES_WANTRETURN;
    // A wrapping memo has no horizontal scrolling: the lines break at its width.
    if (FWordWrap)
        Params.Style &= ~static_cast<DWORD>(ES_AUTOHSCROLL);
    if (FScrollBars == ssVertical || FScrollBars == ssBoth)
        Params.Style |= WS_VSCROLL;
    // Wrapping wins over the scroll bar setting: ssBoth with WordWrap gives a vertical bar alone,
    // and ssHorizontal gives none.
    if ((FScrollBars == ssHorizontal || FScrollBars == ssBoth) && !FWordWrap)
        Params.Style |= WS_HSCROLL;
    if (FAlignment == taCenter)
        Params.Style |= ES_CENTER;
    else if (FAlignment == taRightJustify)
        Params.Style |= ES_RIGHT;
}

// Corrects the edit control's answer about the keys it wants. TWinControl::WantsKey asks this
// question before the form may take Tab, Return or Esc, so these bits decide whether the memo or
// the form gets the key.
void TMemo::WndProc(TMessage& Message)
{
    if (Message.Msg == WM_GETDLGCODE) {
        // The control answers first, so that its other bits stay in Result and just the two in
        // question are changed.
        TCustomEdit::WndProc(Message);
        if (FWantTabs)
            Message.Result |= DLGC_WANTTAB;
        else
            Message.Result &= ~static_cast<LRESULT>(DLGC_WANTTAB);
        // A multi-line edit claims all keys by itself. Without this, Return would stay in the memo
        // and not reach the form even with WantReturns off.
        if (!FWantReturns)
            Message.Result &= ~static_cast<LRESULT>(DLGC_WANTALLKEYS);
        return;
    }
    TCustomEdit::WndProc(Message);
}
