/*
 * Shows a list of names in a popup window that leaves the keyboard focus where it was. Popup fills
 * and places the window, HandleKey lets the focus owner drive the list, and Choose hands the
 * selected text to OnChoose. FVisible is set directly and the window is shown and hidden with
 * Win32 calls, so the flag and the window state must be changed together, as Popup and Close do.
 */
#include "CompletionForm.h"

IMPLEMENT_CLASS(TCompletionForm, TForm)
PUBLISHED_FIELD(TCompletionForm, CompletionList);

TCompletionForm::TCompletionForm(TComponent* AOwner) : TForm(AOwner)
{
    SetName("CodeCompletion");
    SetBorderStyle(bsNone);
    FVisible = false;
    SetBounds(0, 0, 180, 120);
    CompletionList = new TListBox(this);
    CompletionList->SetName("CompletionList");
    CompletionList->SetParent(this);
    CompletionList->SetAlign(alClient);
    CompletionList->OnDblClick = [this](TObject*) { Choose(); };
}

void TCompletionForm::CreateParams(TCreateParams& Params)
{
    TForm::CreateParams(Params);
    // WS_POPUP makes this a top-level window placed in screen coordinates, so it can reach past
    // the editor's edges.
    Params.Style = WS_POPUP | WS_BORDER;
    Params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
}

void TCompletionForm::Popup(POINT At, const std::vector<AnsiString>& Items)
{
    TStrings* List = CompletionList->GetItems();
    List->Clear();
    for (const AnsiString& S : Items)
        List->Add(S);
    CompletionList->SetItemIndex(Items.empty() ? -1 : 0);
    SetBounds(At.x, At.y, GetWidth(), GetHeight());
    FVisible = true;
    // SWP_NOACTIVATE is what keeps the caret in the editor while the list appears.
    SetWindowPos(GetHandle(), HWND_TOPMOST, At.x, At.y, GetWidth(), GetHeight(), SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void TCompletionForm::Close()
{
    FVisible = false;
    // Testing for the handle first avoids creating a window just to hide it.
    if (HandleAllocated())
        ShowWindow(FHandle, SW_HIDE);
}

void TCompletionForm::Choose()
{
    const int Index = CompletionList->GetItemIndex();
    // The text is taken before Close, and OnChoose runs after it, so the callback finds the list
    // already hidden.
    const AnsiString Chosen = Index >= 0 ? CompletionList->GetItems()->Get(Index) : AnsiString();
    Close();
    if (!Chosen.empty() && OnChoose)
        OnChoose(Chosen);
}

bool TCompletionForm::HandleKey(Word Key)
{
    if (!Shown())
        return false;
    const int Count = CompletionList->GetItems()->Count();
    const int Index = CompletionList->GetItemIndex();
    switch (Key) {
    case VK_ESCAPE:
        Close();
        return true;
    case VK_RETURN:
        Choose();
        return true;
    case VK_UP:
        CompletionList->SetItemIndex(Index > 0 ? Index - 1 : 0);
        return true;
    case VK_DOWN:
        // Stops at the end instead of wrapping: with 3 items, index 2 stays 2.
        CompletionList->SetItemIndex(Index + 1 < Count ? Index + 1 : Count - 1);
        return true;
    default:
        return false;
    }
}

void TCompletionForm::WndProc(TMessage& Message)
{
    if (Message.Msg == WM_MOUSEACTIVATE) {
        // The click still reaches the list, but does not activate the popup.
        Message.Result = MA_NOACTIVATE;
        return;
    }
    TForm::WndProc(Message);
}
