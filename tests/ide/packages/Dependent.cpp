// deps/dependent.bpl: requires testexpert, and imports idehelper.dll, which lies only
// in its own folder, so it loads only when the IDE lets its dependencies resolve from
// there.
#include "ProbeExpert.h"

#include "IdeHelper.h"
#include "IdeProbe.h"

namespace {
TPackageLifetime Lifetime("dependent");
}

namespace IdeDependent {
void Register()
{
    IdeProbe().Events.push_back("register IdeDependent");
    RegisterLibraryExpert(new TProbeExpert(IdeHelperExpertName(), "New", esProject, nullptr));
}
} // namespace IdeDependent
