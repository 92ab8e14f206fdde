// The deferred call window in a module that is unloaded while its call is pending:
// the window goes with the module and the call is dropped, so nothing later
// dispatches a message into unloaded code. The class belongs to that module.
#include "Quorvel_nav.h"
#include "tests/support/CrashGuard.h"

#include "tests/support/TestSupport.h"
#include "UnloadProbe/UnloadProbe.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A message dispatched into the unloaded module must end the test, not hang it.
const bool kCrashGuard = InstallCrashGuard();


const char kClass[] = "IDEAsynchronousControlWindowClass";
const char kWindow[] = "IDEAsynchronousControlWindow";
const char kProbeName[] = "nav_unload_probe.dll";

int ProbeRuns = 0;
void ProbeRan()
{
    ++ProbeRuns;
}

// By full path, the way the IDE loads packages: next to this executable.
std::string ProbePath()
{
    char Path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, Path, MAX_PATH);
    std::string Dir(Path);
    return Dir.substr(0, Dir.find_last_of("\\/") + 1) + kProbeName;
}

class TProbeModule {
public:
    TProbeModule() : FModule(LoadLibraryA(ProbePath().c_str())) {}
    ~TProbeModule() { Free(); }
    HMODULE Handle() const { return FModule; }
    void Free()
    {
        if (FModule)
            FreeLibrary(FModule);
        FModule = nullptr;
    }
    BOOL Post() { return Get<TProbePost>("ProbePost")(ProbeRan); }
    HWND PendingWindow() { return Get<TProbePendingWindow>("ProbePendingWindow")(); }

private:
    template <class F>
    F Get(const char* Name)
    {
        return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(FModule, Name)));
    }
    HMODULE FModule;
};

TEST(DeferredCallUnload, PendingCallOfAnUnloadedModuleIsDroppedWithItsWindow)
{
    PumpPending();
    ASSERT_EQ(nullptr, DeferredWindow) << "this executable's own unit stays out of it";
    ProbeRuns = 0;

    TProbeModule Probe;
    ASSERT_NE(nullptr, Probe.Handle()) << "load " << ProbePath();
    ASSERT_TRUE(Probe.Post());
    HWND Pending = Probe.PendingWindow();
    ASSERT_NE(nullptr, Pending);
    EXPECT_EQ(Pending, FindWindowA(kClass, kWindow));
    EXPECT_EQ(reinterpret_cast<LONG_PTR>(Probe.Handle()), GetWindowLongPtrA(Pending, GWLP_HINSTANCE))
        << "the window is made under the probe module's instance, not the executable's";
    WNDCLASSEXA Info = {};
    Info.cbSize = sizeof(Info);
    EXPECT_TRUE(GetClassInfoExA(Probe.Handle(), kClass, &Info)) << "class registered under the probe module";

    Probe.Free();
    ASSERT_EQ(nullptr, GetModuleHandleA(kProbeName)) << "the probe module is really unloaded";
    EXPECT_FALSE(IsWindow(Pending)) << "the window went with the module";
    EXPECT_EQ(nullptr, FindWindowA(kClass, kWindow));

    // Its WM_USER was still queued; pumping must neither crash nor run the call.
    TWatchdog Dog(10000, "pumping after the unload");
    ASSERT_TRUE(PumpPastQueued()) << "the queued WM_USER has been handled";
    EXPECT_EQ(0, ProbeRuns) << "the call was dropped";

    // Loaded again (at the same address or not), the module starts Idle and works.
    TProbeModule Again;
    ASSERT_NE(nullptr, Again.Handle());
    ASSERT_TRUE(Again.Post()) << "a fresh module instance is Idle";
    EXPECT_TRUE(PumpUntil([] { return ProbeRuns == 1; })) << "the reloaded module's call";
    EXPECT_EQ(nullptr, FindWindowA(kClass, kWindow));
}

} // namespace
