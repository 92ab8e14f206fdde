// Project|Options...: the project's options on four pages of edits and check boxes,
// with OK and Cancel. Modal; created by TIde for one ShowModal and freed after it.
// It shows a copy of the project's options and writes them back only on OK.
//
// "Build with runtime packages" cannot be changed for this project: its OnClick puts
// the box's old state back, whoever clicked it.
#pragma once

#include "ComCtrls.h"
#include "Forms.h"
#include "Project.h"
#include "StdCtrls.h"

class TProjectOptionsForm : public TForm {
    DECLARE_CLASS(TProjectOptionsForm)
public:
    explicit TProjectOptionsForm(TComponent* AOwner);

    void LoadFrom(const TProject& Project);
    void SaveTo(TProject& Project) const;

    TPageControl* OptionPages = nullptr;
    TTabSheet* ApplicationPage = nullptr;
    TLabel* TitleLabel = nullptr;
    TEdit* TitleEdit = nullptr;
    TLabel* HelpFileLabel = nullptr;
    TEdit* HelpFileEdit = nullptr;
    TCheckBox* AutoCreateCheck = nullptr;
    TTabSheet* CompilerPage = nullptr;
    TCheckBox* DebugInfoCheck = nullptr;
    TCheckBox* OptimizeCheck = nullptr;
    TCheckBox* WarningsCheck = nullptr;
    TLabel* DefinesLabel = nullptr;
    TEdit* DefinesEdit = nullptr;
    TTabSheet* LinkerPage = nullptr;
    TCheckBox* MapFileCheck = nullptr;
    TCheckBox* RuntimePackagesCheck = nullptr;
    TLabel* PackagesLabel = nullptr;
    TEdit* PackagesEdit = nullptr;
    TTabSheet* DirectoriesPage = nullptr;
    TLabel* IncludeLabel = nullptr;
    TEdit* IncludeEdit = nullptr;
    TLabel* LibraryLabel = nullptr;
    TEdit* LibraryEdit = nullptr;
    TButton* OkButton = nullptr;
    TButton* CancelButton = nullptr;

    void RuntimePackagesCheckClick(TObject* Sender);

private:
    // The state RuntimePackagesCheck keeps, whatever is clicked.
    bool FRuntimePackages = true;
};
