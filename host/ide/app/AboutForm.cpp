/*
 * The constructor loads the form's layout and then adds the application's icon, while ShowCounts
 * words the line about loaded packages and experts.
 */
#include "AboutForm.h"

IMPLEMENT_CLASS(TAboutForm, TForm)
PUBLISHED_FIELD(TAboutForm, ProgramIcon);
PUBLISHED_FIELD(TAboutForm, ProductLabel);
PUBLISHED_FIELD(TAboutForm, VersionLabel);
PUBLISHED_FIELD(TAboutForm, CommentLabel);
PUBLISHED_FIELD(TAboutForm, PackagesLabel);
PUBLISHED_FIELD(TAboutForm, OkButton);

TAboutForm::TAboutForm(TComponent* AOwner) : TForm(AOwner)
{
    // Has to come first, because ProgramIcon starts out null and is dereferenced below.
    LoadLayout();
    // The application's icon is shared; the picture only shows it.
    ProgramIcon->GetPicture()->Assign(*Application->GetIcon());
}

void TAboutForm::ShowCounts(int Packages, int Experts)
{
    // Only exactly 1 is singular: "0 packages, 1 expert loaded".
    PackagesLabel->SetCaption(IntToStr(Packages) + (Packages == 1 ? " package, " : " packages, ") +
                              IntToStr(Experts) + (Experts == 1 ? " expert loaded" : " experts loaded"));
}
