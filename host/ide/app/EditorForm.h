// The IDE's code editor: the source of the project's unit in a memo, with a search
// edit above it. Created by TIde, owned by Application. File|Open... and File|Save
// read and write the memo; Edit's commands act on it.
#pragma once

#include "Forms.h"
#include "StdCtrls.h"

class TEditorForm : public TForm {
    DECLARE_CLASS(TEditorForm)
public:
    explicit TEditorForm(TComponent* AOwner);

    // Selects the next occurrence of Text after the selection, wrapping round to
    // the start; false when the memo has none.
    bool FindNext(const AnsiString& Text);

    TLabel* SearchLabel = nullptr;
    TEdit* SearchEdit = nullptr;
    TButton* FindButton = nullptr;
    TLabel* FindStatus = nullptr;
    TMemo* SourceMemo = nullptr;

    void FindButtonClick(TObject* Sender);
    void SearchEditKeyDown(TObject* Sender, Word& Key, TShiftState Shift);

private:
    void Search();
};
