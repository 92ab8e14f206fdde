/*
 * Keeps a list box's horizontal scroll range equal to its widest line, measured in the list's own
 * font.
 */
#include "WideListBox.h"

IMPLEMENT_CLASS(TWideListBox, TListBox)

void TWideListBox::CreateParams(TCreateParams& Params)
{
    TListBox::CreateParams(Params);
    Params.Style |= WS_HSCROLL;
}

void TWideListBox::CreateWnd()
{
    TListBox::CreateWnd();
    // A newly created window has no scroll range yet, so it is measured again here.
    FitScrollWidth();
}

void TWideListBox::FitScrollWidth()
{
    if (!HandleAllocated())
        return;
    HDC DC = GetDC(FHandle);
    if (!DC)
        return;
    // A fresh DC carries the system font, which would give wrong widths; the old font goes back
    // before the release.
    HGDIOBJ Old = SelectObject(DC, reinterpret_cast<HFONT>(SendMessageA(FHandle, WM_GETFONT, 0, 0)));
    int Widest = 0;
    TStrings* Lines = GetItems();
    for (int I = 0; I < Lines->Count(); ++I) {
        const AnsiString Line = Lines->Get(I);
        SIZE Size{};
        if (GetTextExtentPoint32A(DC, Line.c_str(), static_cast<int>(Line.size()), &Size) && Size.cx > Widest)
            Widest = Size.cx;
    }
    SelectObject(DC, Old);
    ReleaseDC(FHandle, DC);
    // A few pixels for the item's own margin, so the last letter is not at the edge.
    SendMessageA(FHandle, LB_SETHORIZONTALEXTENT, Widest ? Widest + 6 : 0, 0);
}
