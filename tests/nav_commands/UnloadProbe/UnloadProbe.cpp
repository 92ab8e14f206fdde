/*
 * Queues a deferred call on a target object inside this module, which runs the test's callback,
 * and hands out this module's DeferredWindow handle.
 */
#include "UnloadProbe.h"

#include "Quorvel_nav.h"

namespace {

class TProbeTarget : public TObject {
public:
    void Run(void*)
    {
        if (FRan)
            FRan();
    }
    void (*FRan)() = nullptr;
};

TProbeTarget Target;

} // namespace

extern "C" __declspec(dllexport) BOOL ProbePost(void (*Ran)())
{
    Target.FRan = Ran;
    return PostDeferredCall(MakeDeferredMethod(&Target, &TProbeTarget::Run));
}

extern "C" __declspec(dllexport) HWND ProbePendingWindow()
{
    return DeferredWindow;
}
