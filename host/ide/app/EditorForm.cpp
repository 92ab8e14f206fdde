#include "EditorForm.h"

#include "Ide.h"

IMPLEMENT_CLASS(TEditorForm, TForm)
PUBLISHED_FIELD(TEditorForm, SearchLabel);
PUBLISHED_FIELD(TEditorForm, SearchEdit);
PUBLISHED_FIELD(TEditorForm, FindButton);
PUBLISHED_FIELD(TEditorForm, FindStatus);
PUBLISHED_FIELD(TEditorForm, EditorPages);
PUBLISHED_FIELD(TEditorForm, Unit1Page);
PUBLISHED_FIELD(TEditorForm, SourceMemo);
PUBLISHED_METHOD(TEditorForm, FindButtonClick);
PUBLISHED_METHOD(TEditorForm, SearchEditKeyDown);
PUBLISHED_METHOD(TEditorForm, EditorPagesChange);
PUBLISHED_METHOD(TEditorForm, SourceMemoChange);

TEditorForm::TEditorForm(TComponent* AOwner) : TForm(AOwner)
{
    LoadLayout();
}

bool TEditorForm::FindNext(const AnsiString& Text)
{
    if (Text.empty())
        return false;
    // The memo's text counts a line break as two characters, as its selection does.
    TMemo* Memo = ActiveMemo();
    if (!Memo)
        return false;
    const AnsiString Source = Memo->GetText();
    const size_t From = static_cast<size_t>(Memo->GetSelStart() + Memo->GetSelLength());
    size_t At = Source.find(Text, From);
    if (At == AnsiString::npos)
        At = Source.find(Text);
    if (At == AnsiString::npos)
        return false;
    Memo->SetSelStart(static_cast<int>(At));
    Memo->SetSelLength(static_cast<int>(Text.size()));
    return true;
}

TMemo* TEditorForm::MemoOf(int Unit) const
{
    if (Unit < 0 || Unit >= EditorPages->PageCount())
        return nullptr;
    TTabSheet* Page = EditorPages->GetPage(Unit);
    for (int I = 0; I < Page->ControlCount(); ++I)
        if (auto* Memo = dynamic_cast<TMemo*>(Page->GetControl(I)))
            return Memo;
    return nullptr;
}

int TEditorForm::ActiveUnit() const
{
    TTabSheet* Page = EditorPages->GetActivePage();
    return Page ? Page->GetPageIndex() : -1;
}

TMemo* TEditorForm::ActiveMemo() const
{
    return MemoOf(ActiveUnit());
}

void TEditorForm::AddUnitPage(const AnsiString& Name, const AnsiString& Source)
{
    auto* Page = new TTabSheet(this);
    Page->SetName(Name + "Page");
    Page->SetPageControl(EditorPages);
    Page->SetCaption(Name + ".cpp");
    auto* Memo = new TMemo(this);
    Memo->SetName(Name + "Memo");
    Memo->SetParent(Page);
    Memo->SetFont(SourceMemo->GetFont());
    Memo->SetScrollBars(ssBoth);
    Memo->SetWordWrap(false);
    Memo->SetAlign(alClient);
    Memo->GetLines()->SetText(Source);
    Memo->OnChange = [this](TObject* Sender) { SourceMemoChange(Sender); };
    ShowUnit(Page->GetPageIndex());
}

void TEditorForm::RemoveUnitPage(int Unit)
{
    TMemo* Memo = MemoOf(Unit);
    if (!Memo)
        return;
    TTabSheet* Page = EditorPages->GetPage(Unit);
    const bool Shown = EditorPages->GetActivePage() == Page;
    delete Memo;
    delete Page;
    if (Shown || !EditorPages->GetActivePage())
        ShowUnit(Unit > 0 ? Unit - 1 : 0);
}

void TEditorForm::ShowUnit(int Unit)
{
    if (Unit < 0 || Unit >= EditorPages->PageCount())
        return;
    EditorPages->SetActivePage(EditorPages->GetPage(Unit));
    SetCaption(EditorPages->GetPage(Unit)->GetCaption());
}

void TEditorForm::GoToLine(int Unit, int Line)
{
    ShowUnit(Unit);
    TMemo* Memo = MemoOf(Unit);
    if (!Memo)
        return;
    const int Index = Line - 1;
    const int At = static_cast<int>(SendMessageA(Memo->GetHandle(), EM_LINEINDEX, Index < 0 ? 0 : Index, 0));
    Memo->SetSelStart(At < 0 ? 0 : At);
    Memo->SetSelLength(0);
    SendMessageA(Memo->GetHandle(), EM_SCROLLCARET, 0, 0);
    if (Showing() && IsWindowEnabled(GetHandle())) {
        BringToFront();
        if (Memo->CanFocus())
            Memo->SetFocus();
    }
}

void TEditorForm::EditorPagesChange(TObject* Sender)
{
    if (TTabSheet* Page = EditorPages->GetActivePage())
        SetCaption(Page->GetCaption());
}

void TEditorForm::SourceMemoChange(TObject* Sender)
{
    auto* Memo = dynamic_cast<TMemo*>(Sender);
    TIde* Ide = TIde::Current();
    if (!Ide || !Memo || !Memo->GetParent())
        return;
    if (auto* Page = dynamic_cast<TTabSheet*>(Memo->GetParent()))
        Ide->UnitChanged(Page->GetPageIndex());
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
    Key = 0;
    Search();
}
