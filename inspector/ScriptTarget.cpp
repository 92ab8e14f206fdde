/*
 * Finds a script window by walking up the selection's owners, then down the top-level windows from
 * the front.
 */
#include "ScriptTarget.h"

#include "F_script.h"

TScriptForm* TargetScriptWindow(TComponent* Selected)
{
    for (TComponent* C = Selected; C; C = C->GetOwner())
        if (auto* Form = dynamic_cast<TScriptForm*>(C)) {
            if (!Form->IsDestroying())
                return Form;
            // A closing window ends the owner walk, leaving the choice to the search below.
            break;
        }
    for (HWND W = GetTopWindow(nullptr); W; W = GetWindow(W, GW_HWNDNEXT))
        if (auto* Form = dynamic_cast<TScriptForm*>(TControl::FindControl(W)))
            if (IsWindowVisible(W) && !Form->IsDestroying())
                return Form;
    return nullptr;
}
