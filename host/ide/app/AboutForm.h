// Help|About...: the IDE's name, version and icon, and how many packages and experts
// are loaded. Modal; created by TIde for one ShowModal and freed after it.
#pragma once

#include "ExtCtrls.h"
#include "Forms.h"
#include "StdCtrls.h"

class TAboutForm : public TForm {
    DECLARE_CLASS(TAboutForm)
public:
    explicit TAboutForm(TComponent* AOwner);

    void ShowCounts(int Packages, int Experts);

    TImage* ProgramIcon = nullptr;
    TLabel* ProductLabel = nullptr;
    TLabel* VersionLabel = nullptr;
    TLabel* CommentLabel = nullptr;
    TLabel* PackagesLabel = nullptr;
    TButton* OkButton = nullptr;
};
