// The code of the packages the IDE must refuse before running any of it (no or a
// damaged PACKAGEINFO, a missing required package): if it ever ran, the probe
// would say "load refused" and "register IdeRefused".
#include "ProbeExpert.h"

#include "IdeProbe.h"

namespace {
TPackageLifetime Lifetime("refused");
}

namespace IdeRefused {
void Register()
{
    IdeProbe().Events.push_back("register IdeRefused");
    RegisterLibraryExpert(new TProbeExpert("Refused Expert", "New", esProject, nullptr));
}
} // namespace IdeRefused
