// testexpert.bpl: a good package. Its one unit registers one expert for the "New"
// page of the repository and three that the page must not list.
#include "ProbeExpert.h"

#include "IdeProbe.h"

namespace {
TPackageLifetime Lifetime("testexpert");
}

namespace IdeTestExpert {

void Register()
{
    IdeProbe().Events.push_back("register IdeTestExpert");
    HICON Glyph = LoadIconA(ThisPackage(), MAKEINTRESOURCEA(100));
    RegisterLibraryExpert(new TProbeExpert("Test Expert", "New", esProject, Glyph));
    RegisterLibraryExpert(new TProbeExpert("Standard Expert", "New", esStandard, Glyph));
    RegisterLibraryExpert(new TProbeExpert("Form Expert", "New", esForm, Glyph));
    RegisterLibraryExpert(new TProbeExpert("Projects Expert", "Projects", esProject, Glyph));
}

} // namespace IdeTestExpert
