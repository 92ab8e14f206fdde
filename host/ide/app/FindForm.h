// Search|Find... and Search|Replace...: the IDE's modal "Find Text" and "Replace
// Text" dialogs (one class; Replace shows the replace row and Replace All). The
// text to find is a combo box holding the searches made before, newest first; the
// options are check boxes. TIde makes one for each ShowModal and does the search.
#pragma once

#include "Forms.h"
#include "StdCtrls.h"

#include <vector>

struct TSearchOptions {
    AnsiString Text;
    AnsiString ReplaceWith;
    bool CaseSensitive = false;
    bool WholeWords = false;
    bool ReplaceAll = false;
};

class TFindForm : public TForm {
    DECLARE_CLASS(TFindForm)
public:
    explicit TFindForm(TComponent* AOwner);

    // Replace: the replace dialog (named ReplaceTextDialog); History newest first.
    void Prepare(bool Replace, const std::vector<AnsiString>& History, const std::vector<AnsiString>& ReplaceHistory,
                 const TSearchOptions& Last, const AnsiString& Selected);
    TSearchOptions Options() const;

    TLabel* FindLabel = nullptr;
    TComboBox* FindCombo = nullptr;
    TLabel* ReplaceLabel = nullptr;
    TComboBox* ReplaceCombo = nullptr;
    TCheckBox* CaseCheck = nullptr;
    TCheckBox* WholeWordCheck = nullptr;
    TButton* OkButton = nullptr;
    TButton* ReplaceAllButton = nullptr;
    TButton* CancelButton = nullptr;

    void ReplaceAllButtonClick(TObject* Sender);

private:
    bool FReplaceAll = false;
};
