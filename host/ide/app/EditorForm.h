// The IDE's code editor: a page for each unit of the project, the unit's source in
// a memo on it, with a search edit above the pages. Created by TIde, owned by
// Application. Unit1's page is Unit1Page and its memo SourceMemo; a unit added
// later (File|New Unit) gets UnitNPage and UnitNMemo, and they go when it is
// removed. A page's index is its unit's index in the project. File|Open... and
// File|Save read and write the memo shown; Edit's commands act on it.
#pragma once

#include "ComCtrls.h"
#include "Forms.h"
#include "StdCtrls.h"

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

    TLabel* SearchLabel = nullptr;
    TEdit* SearchEdit = nullptr;
    TButton* FindButton = nullptr;
    TLabel* FindStatus = nullptr;
    TPageControl* EditorPages = nullptr;
    TTabSheet* Unit1Page = nullptr;
    TMemo* SourceMemo = nullptr;

    void FindButtonClick(TObject* Sender);
    void SearchEditKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void EditorPagesChange(TObject* Sender);
    void SourceMemoChange(TObject* Sender);

private:
    void Search();
};
