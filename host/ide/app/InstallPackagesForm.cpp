/*
 * Shows the IDE's package list and lets the user add to it. ShowPackagesOf must run first, since
 * the handlers do nothing while FIde is null. Rows are filled in the order of Installed(), so a
 * row's index is also the package's index there.
 */
#include "InstallPackagesForm.h"

#include "FileNameForm.h"
#include "Ide.h"

IMPLEMENT_CLASS(TInstallPackagesForm, TForm)
PUBLISHED_FIELD(TInstallPackagesForm, PackagesLabel);
PUBLISHED_FIELD(TInstallPackagesForm, PackageList);
PUBLISHED_FIELD(TInstallPackagesForm, FileNameLabel);
PUBLISHED_FIELD(TInstallPackagesForm, AddButton);
PUBLISHED_FIELD(TInstallPackagesForm, OkButton);
PUBLISHED_FIELD(TInstallPackagesForm, CancelButton);
PUBLISHED_METHOD(TInstallPackagesForm, PackageListClick);
PUBLISHED_METHOD(TInstallPackagesForm, AddButtonClick);

TInstallPackagesForm::TInstallPackagesForm(TComponent* AOwner) : TForm(AOwner)
{
    LoadLayout();
}

void TInstallPackagesForm::ShowPackagesOf(TIde& Ide)
{
    FIde = &Ide;
    Refill();
}

// Rebuilds all rows, which leaves no package chosen, so the file name is blanked too. A package
// without a description is listed by its name.
void TInstallPackagesForm::Refill()
{
    PackageList->Clear();
    FileNameLabel->SetCaption("");
    if (!FIde)
        return;
    for (const TPackage& P : FIde->Packages().Installed())
        PackageList->GetItems()->Add(P.Description.empty() ? P.Name : P.Description);
}

void TInstallPackagesForm::PackageListClick(TObject* Sender)
{
    const int Index = PackageList->GetItemIndex();
    if (!FIde || Index < 0 || Index >= static_cast<int>(FIde->Packages().Installed().size()))
        return;
    FileNameLabel->SetCaption(FIde->Packages().Installed()[Index].FileName);
}

void TInstallPackagesForm::AddButtonClick(TObject* Sender)
{
    AnsiString FileName;
    if (!FIde || !TFileNameForm::Ask("Add Design Package", FileName))
        return;
    if (FIde->InstallPackage(FileName)) {
        Refill();
        // A newly loaded package is appended to Installed(), so its row is the last one.
        PackageList->SetItemIndex(PackageList->GetItems()->Count() - 1);
        // Refill blanked the file name; this fills it in for the new row.
        PackageListClick(PackageList);
    }
}
