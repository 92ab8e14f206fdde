/*
 * Sets up one dialog as either a find or a replace form and hands back what was entered as a
 * TSearchOptions. The constructor loads the layout with the replace row in place, and Prepare then
 * hides that row and closes the gap for a plain find. After the modal loop ends, Options reads the
 * controls, and FReplaceAll tells which button closed the dialog.
 */
#include "FindForm.h"

IMPLEMENT_CLASS(TFindForm, TForm)
PUBLISHED_FIELD(TFindForm, FindLabel);
PUBLISHED_FIELD(TFindForm, FindCombo);
PUBLISHED_FIELD(TFindForm, ReplaceLabel);
PUBLISHED_FIELD(TFindForm, ReplaceCombo);
PUBLISHED_FIELD(TFindForm, CaseCheck);
PUBLISHED_FIELD(TFindForm, WholeWordCheck);
PUBLISHED_FIELD(TFindForm, OkButton);
PUBLISHED_FIELD(TFindForm, ReplaceAllButton);
PUBLISHED_FIELD(TFindForm, CancelButton);
PUBLISHED_METHOD(TFindForm, ReplaceAllButtonClick);

TFindForm::TFindForm(TComponent* AOwner) : TForm(AOwner)
{
    LoadLayout();
}

// Call it once on a new form. Another call would append the histories again and, for a find, move
// the controls up a second time.
void TFindForm::Prepare(bool Replace, const std::vector<AnsiString>& History,
                        const std::vector<AnsiString>& ReplaceHistory, const TSearchOptions& Last,
                        const AnsiString& Selected)
{
    if (Replace) {
        SetName("ReplaceTextDialog");
        SetCaption("Replace Text");
    }
    for (TControl* C : {static_cast<TControl*>(ReplaceLabel), static_cast<TControl*>(ReplaceCombo),
                        static_cast<TControl*>(ReplaceAllButton)})
        C->SetVisible(Replace);
    if (!Replace) {
        // Without the replace row the rest moves up, OK beside Cancel.
        const int Up = ReplaceCombo->GetTop() - FindCombo->GetTop();
        // Up is the distance between the two combo rows: with tops at 12 and 40, each of these
        // controls rises by 28 and the client height shrinks by the same 28.
        for (TControl* C : {static_cast<TControl*>(CaseCheck), static_cast<TControl*>(WholeWordCheck),
                            static_cast<TControl*>(OkButton), static_cast<TControl*>(CancelButton)})
            C->SetTop(C->GetTop() - Up);
        OkButton->SetLeft(ReplaceAllButton->GetLeft());
        SetClientHeight(GetClientHeight() - Up);
    }
    for (const AnsiString& S : History)
        FindCombo->GetItems()->Add(S);
    for (const AnsiString& S : ReplaceHistory)
        ReplaceCombo->GetItems()->Add(S);
    // The selection, or the last search, is what to find.
    FindCombo->SetText(!Selected.empty() ? Selected : History.empty() ? AnsiString() : History.front());
    // Filled for a find too, so Options returns the newest replacement text even while the combo
    // is hidden.
    ReplaceCombo->SetText(ReplaceHistory.empty() ? AnsiString() : ReplaceHistory.front());
    CaseCheck->SetChecked(Last.CaseSensitive);
    WholeWordCheck->SetChecked(Last.WholeWords);
    SetActiveControl(FindCombo);
}

TSearchOptions TFindForm::Options() const
{
    TSearchOptions O;
    O.Text = FindCombo->GetText();
    O.ReplaceWith = ReplaceCombo->GetText();
    O.CaseSensitive = CaseCheck->GetChecked();
    O.WholeWords = WholeWordCheck->GetChecked();
    O.ReplaceAll = FReplaceAll;
    return O;
}

void TFindForm::ReplaceAllButtonClick(TObject* Sender)
{
    FReplaceAll = true;
    // The same result as OK, so a caller testing for mrOk accepts both buttons and tells them
    // apart by ReplaceAll.
    SetModalResult(mrOk);
}
