/*
 * Runs the code editor: one memo per unit, shown through tab pages, with search, a caret display
 * and code completion. A page's index is the unit number used throughout, and MemoOf turns it into
 * the memo. HookMemo gives each memo the same handlers; typing "." or "->" starts CompletionTimer,
 * whose tick works out the word before the caret and pops up the list. FCompletionMemo remembers
 * which memo the list belongs to, so it must be cleared before that memo is deleted.
 */
#include "EditorForm.h"

#include "CompletionForm.h"
#include "Designer.h"
#include "Ide.h"
#include "IdeDelays.h"
#include "TypInfo.h"

#include <algorithm>

// The memo is a child of the form, not of its page, so the page has to pass its own visibility on
// to it. Memo may be null, before it is linked or while the page is being removed.
IMPLEMENT_CLASS(TUnitPage, TTabSheet)

void TUnitPage::SetVisible(bool Value)
{
    TTabSheet::SetVisible(Value);
    if (Memo)
        Memo->SetVisible(Value);
}

IMPLEMENT_CLASS(TEditorForm, TForm)
PUBLISHED_FIELD(TEditorForm, SearchLabel);
PUBLISHED_FIELD(TEditorForm, SearchEdit);
PUBLISHED_FIELD(TEditorForm, FindButton);
PUBLISHED_FIELD(TEditorForm, FindStatus);
PUBLISHED_FIELD(TEditorForm, EditorPages);
PUBLISHED_FIELD(TEditorForm, Unit1Page);
PUBLISHED_FIELD(TEditorForm, SourceMemo);
PUBLISHED_FIELD(TEditorForm, StatusBar);
PUBLISHED_METHOD(TEditorForm, FindButtonClick);
PUBLISHED_METHOD(TEditorForm, SearchEditKeyDown);
PUBLISHED_METHOD(TEditorForm, EditorPagesChange);
PUBLISHED_METHOD(TEditorForm, SourceMemoChange);

TEditorForm::TEditorForm(TComponent* AOwner) : TForm(AOwner)
{
    // The layout has to be loaded first, since the lines below use the controls it brings.
    LoadLayout();
    // Links the first page by hand, as AddUnitPage does for later ones; without it MemoOf would
    // answer null for unit 0.
    Unit1Page->Memo = SourceMemo;
    StatusBar->SetPanelWidths({64, 72, -1});
    StatusBar->SetPanelText(0, "1: 1");
    StatusBar->SetPanelText(2, "Insert");
    CompletionTimer = new TTimer(this);
    CompletionTimer->SetName("CompletionTimer");
    CompletionTimer->SetEnabled(false);
    CompletionTimer->OnTimer = [this](TObject*) { CompletionTimerTimer(); };
    HookMemo(SourceMemo);
}

// Key handlers capture the memo they were set on, while the caret display asks for the active one.
// Both the first memo and those of AddUnitPage must pass through here to get completion.
void TEditorForm::HookMemo(TMemo* Memo)
{
    Memo->OnKeyDown = [this, Memo](TObject*, Word& Key, TShiftState) { MemoKeyDown(Memo, Key); };
    Memo->OnKeyPress = [this, Memo](TObject*, char& Key) { MemoKeyPress(Memo, Key); };
    Memo->OnKeyUp = [this](TObject*, Word&, TShiftState) { ShowCaretPosition(); };
    Memo->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) { ShowCaretPosition(); };
    Memo->OnExit = [this](TObject*) {
        // The list takes no focus; the editor's going elsewhere ends it.
        CompletionTimer->SetEnabled(false);
        // Focus that moves into the list itself, as with a click on an item, must not close it
        // before the choice is made.
        if (FCompletion && FCompletion->Shown() && GetFocus() != FCompletion->CompletionList->GetHandle())
            FCompletion->Close();
    };
}

void TEditorForm::ShowCaretPosition()
{
    TMemo* Memo = ActiveMemo();
    if (!Memo || !Memo->HandleAllocated())
        return;
    HWND H = Memo->GetHandle();
    DWORD Start = 0, End = 0;
    SendMessageA(H, EM_GETSEL, reinterpret_cast<WPARAM>(&Start), reinterpret_cast<LPARAM>(&End));
    const int Line = static_cast<int>(SendMessageA(H, EM_LINEFROMCHAR, End, 0));
    // EM_LINEINDEX gives the offset where the line starts, so with the caret at 25 on line index 3
    // starting at 20 the column is 5, shown as "4: 6".
    const int Column = static_cast<int>(End) - static_cast<int>(SendMessageA(H, EM_LINEINDEX, Line, 0));
    StatusBar->SetPanelText(0, IntToStr(Line + 1) + ": " + IntToStr(Column + 1));
}

// The list gets the first look at a key. What it takes is zeroed so that the memo does not also
// move its caret or break the line.
void TEditorForm::MemoKeyDown(TMemo* Memo, Word& Key)
{
    if (FCompletion && FCompletion->Shown() && FCompletion->HandleKey(Key)) {
        // Enter and Esc also produce a character message after the key down; the flag makes
        // MemoKeyPress drop that one.
        FSwallowChar = Key == VK_RETURN || Key == VK_ESCAPE;
        Key = 0;
        return;
    }
    // Esc during the wait calls off a list that has not appeared yet.
    if (Key == VK_ESCAPE)
        CompletionTimer->SetEnabled(false);
}

void TEditorForm::MemoKeyPress(TMemo* Memo, char& Key)
{
    if (FSwallowChar) {
        FSwallowChar = false;
        Key = 0;
        return;
    }
    TIde* Ide = TIde::Current();
    if (Ide && !Ide->Environment().CodeCompletion)
        return;
    // "." now, or ">" after "-": the caret is just past the character before it.
    bool Member = Key == '.';
    if (Key == '>') {
        // The ">" is not in the text yet, so the character just before the selection start is the
        // one that must be "-".
        const int At = Memo->GetSelStart();
        const AnsiString Text = Memo->GetText();
        Member = At > 0 && At <= static_cast<int>(Text.size()) && Text[static_cast<size_t>(At - 1)] == '-';
    }
    if (!Member)
        return;
    FCompletionMemo = Memo;
    CompletionTimer->SetInterval(DelayMs(TIdeDelay::Completion));
    CompletionTimer->SetEnabled(true);
    // A second "." within the delay starts the wait anew, so the list follows the last one typed.
    CompletionTimer->Restart();
}

void TEditorForm::CompletionTimerTimer()
{
    // Turned off at once, so each start gives a single tick.
    CompletionTimer->SetEnabled(false);
    // If another page was chosen during the wait, the list would belong to a memo out of sight, so
    // nothing is shown.
    if (FCompletionMemo && FCompletionMemo == ActiveMemo())
        ShowCompletion();
}

// Looks Word up among the components of the designed form and lists the properties of its class,
// leaving out events. An unknown or empty word, or a form not made yet, falls back to the parent
// class of TForm1.
std::vector<AnsiString> TEditorForm::CompletionItems(const AnsiString& Word) const
{
    // The class of the name: a component of Form1's, or the form itself.
    TClass Class = TForm1::StaticClass().Parent;
    if (TIde* Ide = TIde::Current())
        if (TForm1* Form = Ide->Designer().FormIfMade())
            if (TComponent* C = Form->FindComponent(Word))
                Class = C->ClassType();
    std::vector<AnsiString> Items;
    std::vector<PPropInfo> Props(static_cast<size_t>(GetPropCount(Class)));
    // The array is cut to the count actually filled in, so the loop meets no empty entries.
    Props.resize(static_cast<size_t>(GetPropInfos(Class, Props.data(), static_cast<int>(Props.size()))));
    for (PPropInfo P : Props)
        if (P->Kind != tkMethod)
            Items.push_back(P->Name);
    for (const char* Method : {"BringToFront", "Hide", "Invalidate", "SetFocus", "Show"})
        Items.push_back(Method);
    // std::unique drops only neighbours that are equal, so the sort is needed for more than the
    // display order.
    std::sort(Items.begin(), Items.end());
    Items.erase(std::unique(Items.begin(), Items.end()), Items.end());
    return Items;
}

void TEditorForm::ShowCompletion()
{
    TMemo* Memo = FCompletionMemo;
    const int Caret = Memo->GetSelStart();
    const AnsiString Text = Memo->GetText();
    // The word before the "." or "->".
    int End = Caret - 1;
    // For "Button1->" with the caret at 9, End goes from 8 back to 6, Begin then runs down to -1,
    // and the word is the 7 characters from 0, "Button1".
    while (End > 0 && (Text[static_cast<size_t>(End)] == '.' || Text[static_cast<size_t>(End)] == '>' ||
                       Text[static_cast<size_t>(End)] == '-'))
        --End;
    int Begin = End;
    while (Begin >= 0 && (isalnum(static_cast<unsigned char>(Text[static_cast<size_t>(Begin)])) ||
                          Text[static_cast<size_t>(Begin)] == '_'))
        --Begin;
    const AnsiString Word = End > Begin ? Text.substr(static_cast<size_t>(Begin + 1), static_cast<size_t>(End - Begin))
                                        : AnsiString();
    // Made once and kept. Its callback reads FCompletionMemo when an item is chosen, so one list
    // serves all the memos.
    if (!FCompletion) {
        FCompletion = new TCompletionForm(this);
        FCompletion->OnChoose = [this](const AnsiString& Chosen) {
            if (FCompletionMemo) {
                // The name goes in at the caret, replacing a selection if there is one.
                FCompletionMemo->SetSelText(Chosen);
                if (FCompletionMemo->CanFocus())
                    FCompletionMemo->SetFocus();
                ShowCaretPosition();
            }
        };
    }
    // Under the caret: EM_POSFROMCHAR answers the character's top-left corner.
    const LRESULT Pos = SendMessageA(Memo->GetHandle(), EM_POSFROMCHAR, Caret > 0 ? Caret - 1 : 0, 0);
    // The position asked for is that of the character before the caret, since at the end of the
    // text there is none after it. The short casts keep negative coordinates negative, and 16
    // pixels move the list below the line.
    POINT At{static_cast<short>(LOWORD(Pos)), static_cast<short>(HIWORD(Pos)) + 16};
    ClientToScreen(Memo->GetHandle(), &At);
    FCompletion->Popup(At, CompletionItems(Word));
}

// Searches the active memo with case respected and selects the match. An empty text counts as not
// found.
bool TEditorForm::FindNext(const AnsiString& Text)
{
    if (Text.empty())
        return false;
    // The memo's text counts a line break as two characters, as its selection does.
    TMemo* Memo = ActiveMemo();
    if (!Memo)
        return false;
    const AnsiString Source = Memo->GetText();
    // Starting past the selection makes a repeated search move on: a match of 4 characters at 10
    // continues from 14. When nothing follows, the search starts over from the top, so a single
    // match is found again.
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

// Answers null for an index outside the pages, including the -1 that ActiveUnit gives when no page
// is active, so callers need only test the memo.
TMemo* TEditorForm::MemoOf(int Unit) const
{
    if (Unit < 0 || Unit >= EditorPages->PageCount())
        return nullptr;
    auto* Page = dynamic_cast<TUnitPage*>(EditorPages->GetPage(Unit));
    return Page ? Page->Memo : nullptr;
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

// Adds a memo laid over the first one, with the same bounds and font, plus the page that controls
// it, and shows the new unit.
void TEditorForm::AddUnitPage(const AnsiString& Name, const AnsiString& Source)
{
    auto* Memo = new TMemo(this);
    Memo->SetName(Name + "Memo");
    // Hidden until its page is shown; otherwise it would cover the memo in use.
    Memo->SetVisible(false);
    Memo->SetBounds(SourceMemo->GetLeft(), SourceMemo->GetTop(), SourceMemo->GetWidth(), SourceMemo->GetHeight());
    Memo->SetParent(this);
    Memo->SetFont(SourceMemo->GetFont());
    Memo->SetScrollBars(ssBoth);
    Memo->SetWordWrap(false);
    auto* Page = new TUnitPage(this);
    Page->SetName(Name + "Page");
    // Linked before the page joins the control, so visibility changes from then on reach the memo.
    Page->Memo = Memo;
    Page->SetPageControl(EditorPages);
    Page->SetCaption(Name + ".cpp");
    // The text is set before OnChange is hooked, so filling in the source does not report the unit
    // as changed.
    Memo->GetLines()->SetText(Source);
    Memo->OnChange = [this](TObject* Sender) { SourceMemoChange(Sender); };
    HookMemo(Memo);
    ShowUnit(Page->GetPageIndex());
}

void TEditorForm::RemoveUnitPage(int Unit)
{
    TMemo* Memo = MemoOf(Unit);
    if (!Memo)
        return;
    auto* Page = static_cast<TUnitPage*>(EditorPages->GetPage(Unit));
    // Has to be read before the page is deleted, as it decides whether another page must be shown.
    const bool Shown = EditorPages->GetActivePage() == Page;
    // Unlinked first, so a visibility change during the page's removal does not touch the deleted
    // memo.
    Page->Memo = nullptr;
    // A pending or open list would otherwise keep using the memo deleted below.
    if (Memo == FCompletionMemo) {
        CompletionTimer->SetEnabled(false);
        if (FCompletion)
            FCompletion->Close();
        FCompletionMemo = nullptr;
    }
    delete Memo;
    delete Page;
    // The page before takes over: removing unit 2 shows unit 1, removing unit 0 shows the new
    // first one. With no pages left, ShowUnit does nothing.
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
    ShowCaretPosition();
    // While the form is disabled, as under a modal dialog, the caret is still placed but the form
    // is neither raised nor focused.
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
    // Each memo keeps its own caret, so the panel must be refreshed for the one now in front.
    ShowCaretPosition();
}

void TEditorForm::SourceMemoChange(TObject* Sender)
{
    auto* Memo = dynamic_cast<TMemo*>(Sender);
    TIde* Ide = TIde::Current();
    if (!Ide || !Memo)
        return;
    // The sender is a memo, while the IDE counts units, so the page holding that memo gives the
    // number.
    for (int I = 0; I < EditorPages->PageCount(); ++I)
        if (MemoOf(I) == Memo)
            Ide->UnitChanged(I);
    if (Memo == ActiveMemo())
        StatusBar->SetPanelText(1, "Modified");
}

void TEditorForm::Search()
{
    const AnsiString Text = SearchEdit->GetText();
    // A successful search also clears the message left by an earlier failed one.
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
    // Enter is used up here, so it gets no further handling as a key.
    Key = 0;
    Search();
}
