/*
 * Fills a modal dialog's icon views with project experts and records which one the user chose.
 * ListExperts stores each expert's pointer as the data of its icon item, and Pick later reads that
 * pointer back into FPicked and ends the dialog with mrOk. A double click and the OK button both
 * go through Pick. Changing the page or the selection only refreshes the OK button.
 */
#include "RepositoryForm.h"

#include "ExptIntf.h"

IMPLEMENT_CLASS(TRepositoryForm, TForm)
PUBLISHED_FIELD(TRepositoryForm, Pages);
PUBLISHED_FIELD(TRepositoryForm, NewPage);
PUBLISHED_FIELD(TRepositoryForm, NewItems);
PUBLISHED_FIELD(TRepositoryForm, ProjectsPage);
PUBLISHED_FIELD(TRepositoryForm, ProjectItems);
PUBLISHED_FIELD(TRepositoryForm, OkButton);
PUBLISHED_FIELD(TRepositoryForm, CancelButton);
PUBLISHED_FIELD(TRepositoryForm, HelpButton);
PUBLISHED_METHOD(TRepositoryForm, PagesChange);
PUBLISHED_METHOD(TRepositoryForm, ItemsClick);
PUBLISHED_METHOD(TRepositoryForm, ItemsDblClick);
PUBLISHED_METHOD(TRepositoryForm, OkButtonClick);
PUBLISHED_METHOD(TRepositoryForm, HelpButtonClick);

// The page name has to match exactly, and a null Expert is listed nowhere. The null test comes
// first because the other two call the expert.
bool ListedOnPage(TIExpert* Expert, const AnsiString& PageName)
{
    return Expert && Expert->GetStyle() == esProject && Expert->GetPage() == PageName;
}

TRepositoryForm::TRepositoryForm(TComponent* AOwner) : TForm(AOwner)
{
    // ListExperts and the handlers use Pages and OkButton unchecked, and both start as null, so
    // the layout is loaded before anything else.
    LoadLayout();
}

// Answers the first icon view placed directly on a page of that caption; one nested in another
// control is not found. Captions should differ between pages, since the first match with an icon
// view wins.
TIconView* TRepositoryForm::ItemsOfPage(const AnsiString& Caption) const
{
    for (int P = 0; P < Pages->PageCount(); ++P) {
        TTabSheet* Page = Pages->GetPage(P);
        if (Page->GetCaption() != Caption)
            continue;
        for (int C = 0; C < Page->ControlCount(); ++C)
            if (auto* Items = dynamic_cast<TIconView*>(Page->GetControl(C)))
                return Items;
    }
    return nullptr;
}

// Adds to what the views already hold, so a second call would list the experts twice. An expert
// whose page matches no caption is left out.
void TRepositoryForm::ListExperts(const std::vector<TIExpert*>& Experts)
{
    for (int P = 0; P < Pages->PageCount(); ++P) {
        const AnsiString Caption = Pages->GetPage(P)->GetCaption();
        TIconView* Items = ItemsOfPage(Caption);
        if (!Items)
            continue;
        for (TIExpert* Expert : Experts)
            if (ListedOnPage(Expert, Caption))
                Items->AddItem(Expert->GetName(), Expert->GetGlyph(), Expert);
    }
}

TIconView* TRepositoryForm::ActiveItems() const
{
    TTabSheet* Page = Pages->GetActivePage();
    return Page ? ItemsOfPage(Page->GetCaption()) : nullptr;
}

// Does nothing without a selected item, so the dialog stays open and FPicked keeps its value.
void TRepositoryForm::Pick(TIconView* Items)
{
    if (!Items || Items->GetItemIndex() < 0)
        return;
    // The cast is unchecked: it relies on ListExperts having stored a TIExpert pointer with the
    // item.
    FPicked = static_cast<TIExpert*>(Items->GetItemData(Items->GetItemIndex()));
    SetModalResult(mrOk);
}

// OK picks the selected item of the page shown, so it is enabled only when there is one.
void TRepositoryForm::UpdateOkButton()
{
    TIconView* Items = ActiveItems();
    OkButton->SetEnabled(Items && Items->GetItemIndex() >= 0);
}

// Each page's view has its own selection, so the button's state has to be worked out again for the
// page now shown.
void TRepositoryForm::PagesChange(TObject* Sender)
{
    UpdateOkButton();
}

void TRepositoryForm::ItemsClick(TObject* Sender)
{
    UpdateOkButton();
}

void TRepositoryForm::ItemsDblClick(TObject* Sender)
{
    // The view comes from Sender, so one handler serves the views of all pages.
    Pick(dynamic_cast<TIconView*>(Sender));
}

void TRepositoryForm::OkButtonClick(TObject* Sender)
{
    Pick(ActiveItems());
}

void TRepositoryForm::HelpButtonClick(TObject* Sender)
{
    Application->MessageBox("Pick an item and press OK, or double-click it, to create it with its "
                            "expert.", "New Items", MB_OK | MB_ICONINFORMATION);
}
