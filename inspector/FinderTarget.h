// TFinderTarget: the inspector's finder, a small square with a cross-hair. Press the
// left button on it and drag: the mouse is captured, so every move anywhere on the
// screen reaches it (OnDragOver), and the release (OnDrop) says where the pointer
// was let go. Escape, or losing the capture, ends the drag without a drop.
// Owned by its form like any control; the points are in screen coordinates.
#pragma once

#include "Controls.h"

using TScreenPointEvent = TEvent<TObject*, POINT>;

class TFinderTarget : public TWinControl {
    DECLARE_CLASS(TFinderTarget)
public:
    explicit TFinderTarget(TComponent* AOwner);

    bool Dragging() const { return FDragging; }

    TNotifyEvent OnStartDrag;
    TScreenPointEvent OnDragOver;
    TScreenPointEvent OnDrop;
    TNotifyEvent OnCancelDrag;

protected:
    void CreateParams(TCreateParams& Params) override;
    void WndProc(TMessage& Message) override;

private:
    void Paint(HDC DC);
    void EndDrag(bool Dropped, POINT Screen);

    bool FDragging = false;
};
