// An IDE-like form for the script window and the navigation library to act on,
// built by the form reader from the layout tests/support/FakeIde.dfm: IdeForm[TForm]
// owned by Application, with a main menu whose File menu holds PlainItem, a
// separator, ModalItem, ThrowItem and SpareItem; the buttons Button1 and
// SpareButton, the edit Edit1 (text "hello"), the check box Check1, the page control
// Pages with Sheet1 (active) and Sheet2, and three nameless buttons. Nothing has a
// handler until the test gives it one. The form is shown, and freed with the object.
#pragma once

#include "ComCtrls.h"
#include "Forms.h"
#include "Menus.h"
#include "StdCtrls.h"

struct TFakeIde {
    TForm* Form = nullptr;
    TMenuItem* PlainItem = nullptr;
    TMenuItem* ModalItem = nullptr;
    TMenuItem* ThrowItem = nullptr;
    TMenuItem* SpareItem = nullptr;
    TButton* Button = nullptr;
    TButton* SpareButton = nullptr;
    TEdit* Edit = nullptr;
    TCheckBox* Check = nullptr;
    TPageControl* Pages = nullptr;
    TTabSheet* Sheet1 = nullptr;
    TTabSheet* Sheet2 = nullptr;
    TButton* Nameless[3] = {};

    TFakeIde();
    ~TFakeIde();
    TFakeIde(const TFakeIde&) = delete;
    TFakeIde& operator=(const TFakeIde&) = delete;

    // "Application->IdeForm[TForm]".
    static AnsiString Path();
    // Path() + "->" + Label.
    static AnsiString At(const AnsiString& Label);
};
