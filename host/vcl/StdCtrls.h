// The standard controls: buttons, check boxes, edits, memos, list boxes and labels,
// each built on the Windows control of the same kind (BUTTON, EDIT, LISTBOX, STATIC).
#pragma once

#include "Controls.h"

#include <functional>

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

// A push button. A click (BN_CLICKED, whether from the mouse, the keyboard or a
// BM_CLICK) runs Click: a button with a ModalResult first sets its form's
// ModalResult, which ends a modal form's loop, then OnClick runs.
class TButton : public TWinControl {
    DECLARE_CLASS(TButton)
public:
    explicit TButton(TComponent* AOwner);

    void Click() override;
    TModalResult GetModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult Value) { FModalResult = Value; }
    // Enter anywhere on the form clicks the default button, Esc the cancel button.
    bool GetDefault() const { return FDefault; }
    void SetDefault(bool Value);
    bool GetCancel() const { return FCancel; }
    void SetCancel(bool Value) { FCancel = Value; }

protected:
    void CreateParams(TCreateParams& Params) override;
    void WndProc(TMessage& Message) override;

private:
    TModalResult FModalResult = mrNone;
    bool FDefault = false;
    bool FCancel = false;
};

// A check box. The box toggles itself on BN_CLICKED (mouse, space bar or BM_CLICK)
// and runs Click, so OnClick sees the new state. As in the real class library,
// changing Checked from code runs OnClick too (not while the form is loading), so a
// handler that puts the old state back runs once more, finds nothing to change and
// returns.
class TCheckBox : public TWinControl {
    DECLARE_CLASS(TCheckBox)
public:
    explicit TCheckBox(TComponent* AOwner);

    bool GetChecked() const { return FChecked; }
    void SetChecked(bool Value);
    // Where the caption stands: taRightJustify (the default) right of the box.
    TAlignment GetAlignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void WndProc(TMessage& Message) override;

private:
    bool FChecked = false;
    TAlignment FAlignment = taRightJustify;
};

// What TEdit and TMemo share: the EDIT window, selection and clipboard operations.
class TCustomEdit : public TWinControl {
    DECLARE_CLASS(TCustomEdit)
public:
    explicit TCustomEdit(TComponent* AOwner);

    // Empties the text and the undo buffer: nothing is left to undo.
    virtual void Clear();
    // Positions count characters from 0; the selection is empty at the caret.
    int GetSelStart();
    void SetSelStart(int Value);
    int GetSelLength();
    void SetSelLength(int Value);
    AnsiString GetSelText();
    // Replaces the selection (inserts at the caret when it is empty).
    void SetSelText(const AnsiString& Value);
    void SelectAll();
    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();
    bool CanUndo();
    void Undo();
    void ClearUndo();

    bool GetReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);
    int GetMaxLength() const { return FMaxLength; }
    void SetMaxLength(int Value);
    bool GetModified();
    void SetModified(bool Value);

    // EN_CHANGE: the text changed, by the user or by code.
    TNotifyEvent OnChange;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void WndProc(TMessage& Message) override;

    bool FReadOnly = false;
    int FMaxLength = 0;

private:
    bool FHandingOverText = false; // the kept text is going to a new window
};

// A single-line edit.
class TEdit : public TCustomEdit {
    DECLARE_CLASS(TEdit)
public:
    explicit TEdit(TComponent* AOwner);
    // Kept for layouts; the edit keeps its designed height.
    bool GetAutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value) { FAutoSize = Value; }

private:
    bool FAutoSize = true;
};

class TMemo;

// The lines of a memo, read from and written to its window while it has one.
// Owned by the memo.
class TMemoStrings : public TStrings {
    DECLARE_CLASS(TMemoStrings)
public:
    explicit TMemoStrings(TMemo& Memo) : FMemo(Memo) {}
    int Count() const override;
    AnsiString Get(int Index) const override;
    void Put(int Index, const AnsiString& S) override;
    void Insert(int Index, const AnsiString& S) override;
    void Delete(int Index) override;
    // Empties the memo and its undo buffer.
    void Clear() override;
    AnsiString GetText() const override;
    void SetText(const AnsiString& Text) override;

private:
    TMemo& FMemo;
};

// A multi-line edit. Lines.Add appends a line at the end and scrolls to it.
class TMemo : public TCustomEdit {
    DECLARE_CLASS(TMemo)
public:
    explicit TMemo(TComponent* AOwner);

    TStrings* GetLines() const { return const_cast<TMemoStrings*>(&FLines); }
    void SetLines(TStrings* Value);
    TScrollStyle GetScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle Value);
    bool GetWordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);
    bool GetWantReturns() const { return FWantReturns; }
    void SetWantReturns(bool Value);
    bool GetWantTabs() const { return FWantTabs; }
    void SetWantTabs(bool Value);
    TAlignment GetAlignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);

protected:
    void CreateParams(TCreateParams& Params) override;
    void WndProc(TMessage& Message) override;

private:
    TMemoStrings FLines{*this};
    TScrollStyle FScrollBars = ssNone;
    bool FWordWrap = true;
    bool FWantReturns = true;
    bool FWantTabs = false;
    TAlignment FAlignment = taLeftJustify;
};

class TListBox;

// The items of a list box, kept in its window while it has one. Owned by the list box.
class TListBoxStrings : public TStrings {
    DECLARE_CLASS(TListBoxStrings)
public:
    explicit TListBoxStrings(TListBox& ListBox) : FListBox(ListBox) {}
    int Count() const override;
    AnsiString Get(int Index) const override;
    void Put(int Index, const AnsiString& S) override;
    void Insert(int Index, const AnsiString& S) override;
    int Add(const AnsiString& S) override;
    void Delete(int Index) override;
    void Clear() override;

protected:
    // A list box shown on screen redraws (and re-lays its scroll bar) at every change;
    // while updating it does not, and is redrawn once at the end.
    void SetUpdateState(bool Updating) override;

private:
    friend class TListBox;
    TListBox& FListBox;
    TStringList FSaved; // the items while there is no window
};

// A list box. OnClick runs when the user changes the selection (LBN_SELCHANGE, by
// mouse or keyboard); setting ItemIndex from code does not run it.
class TListBox : public TWinControl {
    DECLARE_CLASS(TListBox)
public:
    explicit TListBox(TComponent* AOwner);

    TStrings* GetItems() const { return const_cast<TListBoxStrings*>(&FItems); }
    void SetItems(TStrings* Value);
    // -1 when nothing is selected.
    int GetItemIndex() const;
    void SetItemIndex(int Value);
    int GetItemHeight() const { return FItemHeight; }
    void SetItemHeight(int Value);
    bool GetSorted() const { return FSorted; }
    void SetSorted(bool Value);
    bool GetIntegralHeight() const { return FIntegralHeight; }
    void SetIntegralHeight(bool Value);
    // The tab stops' spacing, in dialog units; 0: tabs are not expanded. A list of
    // "name<Tab>value" lines shows as two columns.
    int GetTabWidth() const { return FTabWidth; }
    void SetTabWidth(int Value);
    void Clear() { FItems.Clear(); }
    // The item at a point of the client area, or -1.
    int ItemAtPos(int X, int Y) const;
    RECT ItemRect(int Index) const;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    void WndProc(TMessage& Message) override;

private:
    friend class TListBoxStrings;
    TListBoxStrings FItems{*this};
    int FItemIndex = -1; // while there is no window
    int FItemHeight = 13;
    bool FSorted = false;
    bool FIntegralHeight = false;
    int FTabWidth = 0;
};

// A text label (a STATIC window). With AutoSize it fits its text; with WordWrap the
// text breaks at word boundaries within the label's width.
class TLabel : public TGraphicControl {
    DECLARE_CLASS(TLabel)
public:
    explicit TLabel(TComponent* AOwner);

    TAlignment GetAlignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    bool GetAutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);
    bool GetWordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);
    bool GetTransparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    // '&' marks the next character as an accelerator when true (the default).
    bool GetShowAccelChar() const { return FShowAccelChar; }
    void SetShowAccelChar(bool Value);

    void Loaded() override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void WndProc(TMessage& Message) override;
    void TextChanged() override;
    void FontChanged() override;

private:
    void AdjustBounds();

    TAlignment FAlignment = taLeftJustify;
    bool FAutoSize = true;
    bool FWordWrap = false;
    bool FTransparent = false;
    bool FShowAccelChar = true;
};

// Items a control keeps itself: each change is told to Changed (Inserted is the new
// item's index, Deleted the removed one's, -1 when none; both -1 for a clear or a
// whole new list), so the control can hand the window the list again.
class TItemStrings : public TStrings {
    DECLARE_CLASS(TItemStrings)
public:
    explicit TItemStrings(std::function<void(int Inserted, int Deleted)> Changed) : FChanged(std::move(Changed)) {}
    int Count() const override { return FList.Count(); }
    AnsiString Get(int Index) const override { return FList.Get(Index); }
    void Put(int Index, const AnsiString& S) override;
    void Insert(int Index, const AnsiString& S) override;
    void Delete(int Index) override;
    void Clear() override;

private:
    TStringList FList;
    std::function<void(int, int)> FChanged;
};

enum TComboBoxStyle { csDropDown, csDropDownList };

// A COMBOBOX: an edit with a drop-down list (csDropDown) or a list alone
// (csDropDownList). Text is the edit's text (the selected item's for a list);
// OnChange runs when the text changes, by typing or by a choice from the list.
class TComboBox : public TWinControl {
    DECLARE_CLASS(TComboBox)
public:
    explicit TComboBox(TComponent* AOwner);

    TStrings* GetItems() const { return const_cast<TItemStrings*>(&FItems); }
    void SetItems(TStrings* Value);
    int GetItemIndex() const;
    void SetItemIndex(int Value);
    TComboBoxStyle GetStyle() const { return FStyle; }
    void SetStyle(TComboBoxStyle Value);
    int GetDropDownCount() const { return FDropDownCount; }
    void SetDropDownCount(int Value) { FDropDownCount = Value > 0 ? Value : FDropDownCount; }
    bool GetDroppedDown() const;
    void SetDroppedDown(bool Value);
    AnsiString GetText() const override;
    void SetText(const AnsiString& Value) override;
    // Height is the closed box's; the window is made taller by its list's room.
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

    TNotifyEvent OnChange;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    void WndProc(TMessage& Message) override;

private:
    void ItemsChanged();
    void GiveListItsRoom();

    TItemStrings FItems;
    int FItemIndex = -1; // while there is no window
    TComboBoxStyle FStyle = csDropDown;
    int FDropDownCount = 8;
};
