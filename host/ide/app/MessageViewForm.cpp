#include "MessageViewForm.h"

#include "Ide.h"

IMPLEMENT_CLASS(TMessageViewForm, TForm)
PUBLISHED_FIELD(TMessageViewForm, MessageList);
PUBLISHED_METHOD(TMessageViewForm, MessageListDblClick);
PUBLISHED_METHOD(TMessageViewForm, MessageListKeyDown);

TMessageViewForm::TMessageViewForm(TComponent* AOwner) : TForm(AOwner)
{
    LoadLayout();
}

void TMessageViewForm::Clear()
{
    MessageList->Clear();
}

void TMessageViewForm::Add(const AnsiString& Line)
{
    const int Index = MessageList->GetItems()->Add(Line);
    // The newest line stays in sight while a compile fills the list.
    if (MessageList->HandleAllocated())
        SendMessageA(MessageList->GetHandle(), LB_SETTOPINDEX, Index, 0);
}

void TMessageViewForm::GoToSelected()
{
    const int Index = MessageList->GetItemIndex();
    if (Index < 0)
        return;
    if (TIde* Ide = TIde::Current())
        Ide->GoToMessage(MessageList->GetItems()->Get(Index));
}

void TMessageViewForm::MessageListDblClick(TObject* Sender)
{
    GoToSelected();
}

void TMessageViewForm::MessageListKeyDown(TObject* Sender, Word& Key, TShiftState Shift)
{
    if (Key != VK_RETURN)
        return;
    Key = 0;
    GoToSelected();
}
