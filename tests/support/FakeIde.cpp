/*
 * Builds a form from a layout compiled in as text, then looks its components up by name and keeps
 * plain pointers to them. The form owns the components, so deleting it frees them too and the
 * pointers end with it.
 */
#include "tests/support/FakeIde.h"

#include "FormReader.h"

namespace {

// FakeIde.dfm, as the build copies it into a string (FakeIdeLayout.inc).
const char kLayout[] =
#include "FakeIdeLayout.inc"
    ;

template <class T>
T* Named(TComponent* Owner, const char* Name)
{
    // Null both when no component has the name and when the one found is not a T.
    return dynamic_cast<T*>(Owner->FindComponent(Name));
}

} // namespace

TFakeIde::TFakeIde()
{
    Form = new TForm(Application);
    ReadComponentLayout(Form, ReadTextLayout(kLayout, "FakeIde.dfm"));
    PlainItem = Named<TMenuItem>(Form, "PlainItem");
    ModalItem = Named<TMenuItem>(Form, "ModalItem");
    ThrowItem = Named<TMenuItem>(Form, "ThrowItem");
    SpareItem = Named<TMenuItem>(Form, "SpareItem");
    Button = Named<TButton>(Form, "Button1");
    SpareButton = Named<TButton>(Form, "SpareButton");
    Edit = Named<TEdit>(Form, "Edit1");
    Check = Named<TCheckBox>(Form, "Check1");
    Pages = Named<TPageControl>(Form, "Pages");
    Sheet1 = Named<TTabSheet>(Form, "Sheet1");
    Sheet2 = Named<TTabSheet>(Form, "Sheet2");
    int Found = 0;
    // A lookup by name cannot tell these apart, so they are taken in component order; the bound of
    // 3 is the array's size.
    for (int I = 0; I < Form->ComponentCount() && Found < 3; ++I)
        if (auto* B = dynamic_cast<TButton*>(Form->GetComponent(I)))
            if (B->GetName().empty())
                Nameless[Found++] = B;
    Form->Show();
}

TFakeIde::~TFakeIde()
{
    delete Form;
}

AnsiString TFakeIde::Path()
{
    return "Application->IdeForm[TForm]";
}

AnsiString TFakeIde::At(const AnsiString& Label)
{
    return Path() + "->" + Label;
}
