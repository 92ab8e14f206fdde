/*
 * Searches the memo for the text typed in the search edit. A click on the button and Enter in the
 * edit both lead to Search, which hands the text to FindNext and shows the outcome in the status
 * label.
 */
#include "EditorForm.h"

IMPLEMENT_CLASS(TEditorForm, TForm)
PUBLISHED_FIELD(TEditorForm, SearchLabel);
PUBLISHED_FIELD(TEditorForm, SearchEdit);
PUBLISHED_FIELD(TEditorForm, FindButton);
PUBLISHED_FIELD(TEditorForm, FindStatus);
PUBLISHED_FIELD(TEditorForm, SourceMemo);
PUBLISHED_METHOD(TEditorForm, FindButtonClick);
PUBLISHED_METHOD(TEditorForm, SearchEditKeyDown);

TEditorForm::TEditorForm(TComponent* AOwner) : TForm(AOwner)
{
    LoadLayout();
}

bool TEditorForm::FindNext(const AnsiString& Text)
{
    if (Text.empty())
        return false;
    // The memo's text counts a line break as two characters, as its selection does.
    const AnsiString Source = SourceMemo->GetText();
    // Starting at the selection's end moves a repeated search on: a two-character match selected
    // at 4 is followed by a search from 6.
    const size_t From = static_cast<size_t>(SourceMemo->GetSelStart() + SourceMemo->GetSelLength());
    size_t At = Source.find(Text, From);
    if (At == AnsiString::npos)
        At = Source.find(Text);
    if (At == AnsiString::npos)
        return false;
    SourceMemo->SetSelStart(static_cast<int>(At));
    SourceMemo->SetSelLength(static_cast<int>(Text.size()));
    return true;
}

void TEditorForm::Search()
{
    const AnsiString Text = SearchEdit->GetText();
    FindStatus->SetCaption(FindNext(Text) ? AnsiString() : "'" + Text + "' not found");
}

void TEditorForm::FindButtonClick(TObject* Sender)
{
    Search();
}

void TEditorForm::SearchEditKeyDown(TObject* Sender, Word& Key, TShiftState Shift)
{
    if (Key != VK_RETURN)
        return;
    // Enter is used up here: a zeroed Key tells the caller it has been handled.
    Key = 0;
    Search();
}
