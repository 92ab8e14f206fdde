// Component|Install Packages...: the installed packages by their description, the
// selected one's file below the list, and Add... to load another package now.
// Modal; created by TIde for one ShowModal and freed after it. It shows the IDE's
// package list and changes it only through TIde::InstallPackage.
#pragma once

#include "Forms.h"
#include "StdCtrls.h"

class TIde;

class TInstallPackagesForm : public TForm {
    DECLARE_CLASS(TInstallPackagesForm)
public:
    explicit TInstallPackagesForm(TComponent* AOwner);

    // Lists Ide's packages; Add... installs through Ide.
    void ShowPackagesOf(TIde& Ide);

    TLabel* PackagesLabel = nullptr;
    TListBox* PackageList = nullptr;
    TLabel* FileNameLabel = nullptr;
    TButton* AddButton = nullptr;
    TButton* OkButton = nullptr;
    TButton* CancelButton = nullptr;

    void PackageListClick(TObject* Sender);
    void AddButtonClick(TObject* Sender);

private:
    void Refill();

    TIde* FIde = nullptr;
};
