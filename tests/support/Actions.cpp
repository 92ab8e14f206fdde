/*
 * Clicks a control through its window handle and finds the shown modal form among the components
 * Application owns.
 */
#include "tests/support/Actions.h"

#include "Forms.h"

void Press(TWinControl* Control)
{
    // Sent, not posted: if the click opens a modal form, this returns only after that form closes.
    SendMessageA(Control->GetHandle(), BM_CLICK, 0, 0);
}

TCustomForm* ModalForm()
{
    for (int I = 0; Application && I < Application->ComponentCount(); ++I)
        if (auto* Form = dynamic_cast<TCustomForm*>(Application->GetComponent(I)))
            if (Form->IsModal() && Form->Showing())
                return Form;
    return nullptr;
}
