/*
 * Asks for a file name in a modal dialog; FileName is written only after OK with text typed, so on
 * any other outcome the caller keeps its old value.
 */
#include "FileNameForm.h"

#include <memory>

IMPLEMENT_CLASS(TFileNameForm, TForm)
PUBLISHED_FIELD(TFileNameForm, FileNameLabel);
PUBLISHED_FIELD(TFileNameForm, FileNameEdit);
PUBLISHED_FIELD(TFileNameForm, OkButton);
PUBLISHED_FIELD(TFileNameForm, CancelButton);

TFileNameForm::TFileNameForm(TComponent* AOwner) : TForm(AOwner)
{
    LoadLayout();
}

bool TFileNameForm::Ask(const AnsiString& Caption, AnsiString& FileName)
{
    // The unique_ptr frees the dialog on each way out.
    std::unique_ptr<TFileNameForm> Dialog(new TFileNameForm(Application));
    Dialog->SetCaption(Caption);
    Dialog->FileNameEdit->SetText(FileName);
    if (Dialog->ShowModal() != mrOk)
        return false;
    const AnsiString Typed = Dialog->FileNameEdit->GetText();
    if (Typed.empty())
        return false;
    FileName = Typed;
    return true;
}
