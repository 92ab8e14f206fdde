// The object repository (File|New...): a modal dialog with one page per repository
// page, each listing the project experts of that page (GetPage equal to the page's
// caption, GetStyle esProject) by name and glyph. The user picks one with a double
// click, or selects one and presses OK; the dialog then closes and Picked() answers
// the expert, which the IDE executes after the dialog is gone.
//
// Created by TIde for one ShowModal and freed right after. The experts belong to the
// IDE; the dialog only points at them while it is open.
#pragma once

#include "ComCtrls.h"
#include "Forms.h"
#include "IconView.h"
#include "StdCtrls.h"

#include <vector>

class TIExpert;

class TRepositoryForm : public TForm {
    DECLARE_CLASS(TRepositoryForm)
public:
    explicit TRepositoryForm(TComponent* AOwner);

    // Lists every expert of Experts on the page it belongs to, in the given order.
    void ListExperts(const std::vector<TIExpert*>& Experts);
    // The expert picked, or null when the dialog was cancelled.
    TIExpert* Picked() const { return FPicked; }
    // The icon view on the page of that caption, or null.
    TIconView* ItemsOfPage(const AnsiString& Caption) const;

    TPageControl* Pages = nullptr;
    TTabSheet* NewPage = nullptr;
    TIconView* NewItems = nullptr;
    TTabSheet* ProjectsPage = nullptr;
    TIconView* ProjectItems = nullptr;
    TButton* OkButton = nullptr;
    TButton* CancelButton = nullptr;
    TButton* HelpButton = nullptr;

    void PagesChange(TObject* Sender);
    void ItemsClick(TObject* Sender);
    void ItemsDblClick(TObject* Sender);
    void OkButtonClick(TObject* Sender);
    void HelpButtonClick(TObject* Sender);

private:
    TIconView* ActiveItems() const;
    void UpdateOkButton();
    void Pick(TIconView* Items);

    TIExpert* FPicked = nullptr;
};

// Whether the repository lists Expert on the page PageName.
bool ListedOnPage(TIExpert* Expert, const AnsiString& PageName);
