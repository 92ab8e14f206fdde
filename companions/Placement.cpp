/*
 * Tries places round a rectangle in a fixed order and returns the first that fits; the last
 * resort, a corner, may still overlap it, which ClearOf can tell.
 */
#include "Placement.h"

#include <algorithm>

POINT PlaceBeside(RECT& Dialog, SIZE Size, const RECT& Work)
{
    // The lower bound is applied last: a window taller than Work starts at Work.top.
    auto ClampY = [&](LONG Y) { return std::max(Work.top, std::min<LONG>(Y, Work.bottom - Size.cy)); };
    auto ClampX = [&](LONG X) { return std::max(Work.left, std::min<LONG>(X, Work.right - Size.cx)); };
    const LONG DialogWidth = Dialog.right - Dialog.left;
    if (Dialog.right + Size.cx <= Work.right)
        return {Dialog.right, ClampY(Dialog.top)};
    if (Dialog.left - Size.cx >= Work.left)
        return {Dialog.left - Size.cx, ClampY(Dialog.top)};
    // With Work from 0 to 1000, Dialog from 300 to 800 and a window 400 wide, 500 + 400 fits; the
    // left has more room (300 against 200), so Dialog moves to 400 and the window goes to 0.
    if (DialogWidth + Size.cx <= Work.right - Work.left) {
        // Side by side at the edge of the side with more room, the dialog moved along.
        if (Work.right - Dialog.right >= Dialog.left - Work.left) {
            Dialog.left = Work.right - Size.cx - DialogWidth;
            Dialog.right = Dialog.left + DialogWidth;
            return {Dialog.right, ClampY(Dialog.top)};
        }
        Dialog.left = Work.left + Size.cx;
        Dialog.right = Dialog.left + DialogWidth;
        return {Work.left, ClampY(Dialog.top)};
    }
    if (Dialog.bottom + Size.cy <= Work.bottom)
        return {ClampX(Dialog.left), Dialog.bottom};
    if (Dialog.top - Size.cy >= Work.top)
        return {ClampX(Dialog.left), Dialog.top - Size.cy};
    const LONG MidX = (Dialog.left + Dialog.right) / 2, MidY = (Dialog.top + Dialog.bottom) / 2;
    return {MidX - Work.left > Work.right - MidX ? Work.left : Work.right - Size.cx,
            MidY - Work.top > Work.bottom - MidY ? Work.top : Work.bottom - Size.cy};
}

bool ClearOf(POINT P, SIZE Size, const RECT& Keep)
{
    // Edges that only touch count as clear.
    return P.x >= Keep.right || P.x + Size.cx <= Keep.left || P.y >= Keep.bottom || P.y + Size.cy <= Keep.top;
}
