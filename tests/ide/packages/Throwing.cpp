// throwing.bpl: three units; the second one's Register raises, after the first has
// registered an expert. The third must never be asked.
#include "ProbeExpert.h"

#include "IdeProbe.h"

namespace {
TPackageLifetime Lifetime("throwing");
}

namespace IdeThrowFirst {
void Register()
{
    IdeProbe().Events.push_back("register IdeThrowFirst");
    RegisterLibraryExpert(new TProbeExpert("Before Throw", "New", esProject, nullptr));
}
} // namespace IdeThrowFirst

namespace IdeThrowSecond {
void Register()
{
    IdeProbe().Events.push_back("register IdeThrowSecond");
    throw EInvalidOperation("the test package refuses to register");
}
} // namespace IdeThrowSecond

namespace IdeThrowThird {
void Register()
{
    IdeProbe().Events.push_back("register IdeThrowThird");
    RegisterLibraryExpert(new TProbeExpert("After Throw", "New", esProject, nullptr));
}
} // namespace IdeThrowThird
