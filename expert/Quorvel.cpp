#include "Quorvel.h"

#include "F_script.h"

#include <memory>

namespace {

// The icon group of the expert's glyph in the package's own resources.
const int kGlyphResource = 100;

} // namespace

void Quorvel::Register()
{
    auto* Expert = new TQuorvelExpert();
    Expert->FToolServices = ToolServices;
    RegisterLibraryExpert(Expert);
}

TQuorvelExpert::TQuorvelExpert()
{
    FToolServices = nullptr;
    // The package's own module, not the IDE's executable.
    FGlyph = LoadIconA(static_cast<HINSTANCE>(const_cast<void*>(QV_THIS_MODULE)),
                       MAKEINTRESOURCEA(kGlyphResource));
}

TQuorvelExpert::~TQuorvelExpert()
{
    // A shared icon of the module: it stays valid while the module is loaded and
    // is not ours to destroy.
    FGlyph = nullptr;
}

AnsiString TQuorvelExpert::GetName()
{
    return "Quorvel";
}

AnsiString TQuorvelExpert::GetAuthor()
{
    return "Tamsel Vorskal";
}

AnsiString TQuorvelExpert::GetComment()
{
    return "Programmatic control of the IDE";
}

AnsiString TQuorvelExpert::GetPage()
{
    return "New";
}

HICON TQuorvelExpert::GetGlyph()
{
    if (FGlyph)
        return FGlyph;
    return Application->GetIcon()->GetHandle();
}

TExpertStyle TQuorvelExpert::GetStyle()
{
    return esProject;
}

TExpertState TQuorvelExpert::GetState()
{
    return TExpertState();
}

AnsiString TQuorvelExpert::GetIDString()
{
    return "VORSKAL.QUORVEL";
}

AnsiString TQuorvelExpert::GetMenuText()
{
    return AnsiString();
}

void TQuorvelExpert::Execute()
{
    // Held until it is shown: a window that cannot be made (Show raises) must not
    // stay behind as a form without a window, hidden and out of the user's reach.
    // The exception itself goes on to the IDE.
    std::unique_ptr<TScriptForm> Window(new TScriptForm(Application));
    Window->FToolServices = FToolServices;
    Window->Show();
    Window.release();
}
