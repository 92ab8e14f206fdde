#include "Framing.h"

bool ScreenRectOf(TComponent* C, RECT& Rect, TControl*& Marked)
{
    Marked = nullptr;
    // A graphic control (a label) has no window of its own in the class library:
    // its bounds are a part of its parent's window.
    if (auto* Graphic = dynamic_cast<TGraphicControl*>(C)) {
        TWinControl* Parent = Graphic->GetParent();
        if (!Parent || !Parent->HandleAllocated() || !IsWindowVisible(Parent->GetHandle()) || !Graphic->GetVisible())
            return false;
        POINT Origin{Graphic->GetLeft(), Graphic->GetTop()};
        ClientToScreen(Parent->GetHandle(), &Origin);
        Rect = {Origin.x, Origin.y, Origin.x + Graphic->GetWidth(), Origin.y + Graphic->GetHeight()};
        Marked = Parent;
        return true;
    }
    // The component itself, then what it stands in (a menu item's menu), then its owners.
    for (TComponent* P = C; P; P = P->GetParentComponent() ? P->GetParentComponent() : P->GetOwner()) {
        auto* Control = dynamic_cast<TControl*>(P);
        if (!Control || !Control->HandleAllocated() || !IsWindowVisible(Control->GetHandle()))
            continue;
        if (!GetWindowRect(Control->GetHandle(), &Rect))
            return false;
        Marked = Control;
        return true;
    }
    return false;
}
