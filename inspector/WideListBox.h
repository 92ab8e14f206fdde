// TWideListBox: a list box whose lines are not cut at its right edge: it has a
// horizontal scroll bar, shown once a line is wider than the list (FitScrollWidth).
// The inspector's property and search lists, whose paths run long.
#pragma once

#include "StdCtrls.h"

class TWideListBox : public TListBox {
    DECLARE_CLASS(TWideListBox)
public:
    using TListBox::TListBox;
    // Lets the list scroll as far as its widest line reaches; call after filling it.
    void FitScrollWidth();

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
};
