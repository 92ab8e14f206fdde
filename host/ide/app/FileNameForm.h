// A small modal dialog that asks for a file name: File|Open..., File|Save of a new
// file, and Add... of Install Packages. Made and freed by Ask.
#pragma once

#include "Forms.h"
#include "StdCtrls.h"

class TFileNameForm : public TForm {
    DECLARE_CLASS(TFileNameForm)
public:
    explicit TFileNameForm(TComponent* AOwner);

    // Shows the dialog with Caption, starting with FileName; true on OK with a name
    // typed, FileName then set to it. The dialog is owned by Application while it
    // runs, so it is part of the IDE's tree like its other dialogs.
    static bool Ask(const AnsiString& Caption, AnsiString& FileName);

    TLabel* FileNameLabel = nullptr;
    TEdit* FileNameEdit = nullptr;
    TButton* OkButton = nullptr;
    TButton* CancelButton = nullptr;
};
