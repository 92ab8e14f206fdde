// The Message view: the compiler's diagnostics, one a line, as a Make or Build All
// finds them. Double-clicking a line (or Enter on it) moves the code editor to the
// file and line it names. Not modal; TIde makes it on the first compile and shows it
// from then on, owned by Application.
#pragma once

#include "Forms.h"
#include "StdCtrls.h"

class TMessageViewForm : public TForm {
    DECLARE_CLASS(TMessageViewForm)
public:
    explicit TMessageViewForm(TComponent* AOwner);

    void Clear();
    void Add(const AnsiString& Line);

    TListBox* MessageList = nullptr;

    void MessageListDblClick(TObject* Sender);
    void MessageListKeyDown(TObject* Sender, Word& Key, TShiftState Shift);

private:
    void GoToSelected();
};
