// What a test does to the class library's controls, and what it looks for, the way a
// person would: a button pressed through its own handling, the dialog that is up.
#pragma once

class TCustomForm;
class TWinControl;

// A button or a check box, clicked as the mouse or the space bar would: BM_CLICK,
// so its own handlers run, a check box's toggle included.
void Press(TWinControl* Control);

// The modal form of Application that shows now (the outermost one), or null. A
// form that is modal but hidden, on its way out of its loop, is none.
TCustomForm* ModalForm();
