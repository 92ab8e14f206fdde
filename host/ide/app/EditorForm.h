// The IDE's code editor: a tab for each unit of the project above the unit's source
// in a memo, with a search edit above the tabs. Created by TIde, owned by
// Application. Unit1's page is Unit1Page and its memo SourceMemo; a unit added
// later (File|New Unit) gets UnitNPage and UnitNMemo, and they go when it is
// removed. A page's index is its unit's index in the project. The pages are a tab
// strip only: each unit's memo is the form's, below it, shown while its page is
// (however the page is chosen), so the tab control paints no large body. File|
// Open... and File|Save read and write the memo shown; Edit's commands act on it.
#pragma once

#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "StdCtrls.h"

class TCompletionForm;

// A unit's page: the memo it shows and hides with itself.
class TUnitPage : public TTabSheet {
    DECLARE_CLASS(TUnitPage)
public:
    explicit TUnitPage(TComponent* AOwner) : TTabSheet(AOwner) {}
    void SetVisible(bool Value) override;
    TMemo* Memo = nullptr;
};

class TEditorForm : public TForm {
    DECLARE_CLASS(TEditorForm)
public:
    explicit TEditorForm(TComponent* AOwner);

    // Selects the next occurrence of Text after the selection, wrapping round to
    // the start; false when the memo has none.
    bool FindNext(const AnsiString& Text);

    // The memo of the unit shown, and of the unit with that index (null: none).
    TMemo* ActiveMemo() const;
    TMemo* MemoOf(int Unit) const;
    int ActiveUnit() const;
    // A page for a new unit NAME (its index is the number of units so far).
    void AddUnitPage(const AnsiString& Name, const AnsiString& Source);
    void RemoveUnitPage(int Unit);
    // Shows the unit's page (and its file name as the caption).
    void ShowUnit(int Unit);
    // Shows the unit and puts the caret at the start of its line Line (from 1),
    // scrolled into sight, with the memo focused when the editor can take it.
    void GoToLine(int Unit, int Line);

    // The caret's line and column ("12: 5", from 1) in the status bar's first panel,
    // "Modified" in the second once the unit changed.
    void ShowCaretPosition();
    // The code-completion list, null until it first shows; and the members it offers
    // after Word (the name before "." or "->").
    TCompletionForm* Completion() const { return FCompletion; }
    std::vector<AnsiString> CompletionItems(const AnsiString& Word) const;

    TLabel* SearchLabel = nullptr;
    TEdit* SearchEdit = nullptr;
    TButton* FindButton = nullptr;
    TLabel* FindStatus = nullptr;
    TPageControl* EditorPages = nullptr;
    TUnitPage* Unit1Page = nullptr;
    TMemo* SourceMemo = nullptr;
    TStatusBar* StatusBar = nullptr;
    TTimer* CompletionTimer = nullptr;

    void FindButtonClick(TObject* Sender);
    void SearchEditKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void EditorPagesChange(TObject* Sender);
    void SourceMemoChange(TObject* Sender);

private:
    void Search();
    void HookMemo(TMemo* Memo);
    void MemoKeyDown(TMemo* Memo, Word& Key);
    void MemoKeyPress(TMemo* Memo, char& Key);
    void CompletionTimerTimer();
    void ShowCompletion();

    TCompletionForm* FCompletion = nullptr;
    TMemo* FCompletionMemo = nullptr; // the memo a "." was typed in
    bool FSwallowChar = false;        // the list took the key: its character too
};
