// Exceptions, dynamic_cast and data must cross the exe/DLL boundary: the IDE, the
// class library and the package are three modules sharing one C++ runtime.
#include <gtest/gtest.h>

#include <memory>

#include "Probe.h"

namespace {

// Made on the exe's side, so its vtable and type_info live in the exe.
class TExeProbe : public TProbeDerived {
public:
    std::string Kind() const override { return "exe"; }
};

} // namespace

TEST(Pipeline, ExceptionThrownInDllIsCaughtByItsTypeInExe)
{
    try {
        ProbeThrow(42);
        FAIL() << "ProbeThrow returned";
    } catch (const EProbeError& E) {
        EXPECT_EQ(42, E.Code);
        EXPECT_STREQ("probe failure 42", E.what());
    } catch (...) {
        FAIL() << "EProbeError from the DLL was not matched by its type in the exe";
    }
    // A base class the exe names (std::runtime_error) matches too.
    EXPECT_THROW(ProbeThrow(1), std::runtime_error);
    EXPECT_THROW(ProbeAt("ab", 5), std::out_of_range) << "the runtime's own exception from the DLL";
}

TEST(Pipeline, ExceptionFromExeUnwindsThroughDllFrames)
{
    const int before = ProbeCounter;
    auto thrower = [] { throw std::logic_error("from the exe"); };
    EXPECT_THROW(ProbeCall(thrower), std::logic_error);
    EXPECT_EQ(before + 1, ProbeCounter) << "the code after the throw inside the DLL must not run";
}

TEST(Pipeline, DynamicCastAcrossTheBoundary)
{
    struct Case {
        const char* what;
        std::unique_ptr<TProbeBase> obj;
        bool derived;
        const char* kind;
    };
    Case cases[] = {
        {"base made in the DLL", std::unique_ptr<TProbeBase>(ProbeMake(false)), false, "base"},
        {"derived made in the DLL", std::unique_ptr<TProbeBase>(ProbeMake(true)), true, "derived"},
        {"exe class derived from a DLL class", std::make_unique<TExeProbe>(), true, "exe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.derived, dynamic_cast<TProbeDerived*>(c.obj.get()) != nullptr) << "cast in the exe";
        EXPECT_EQ(c.derived, ProbeIsDerived(c.obj.get())) << "cast in the DLL";
        EXPECT_EQ(c.kind, ProbeLastKind) << "virtual call from the DLL";
    }
    std::unique_ptr<TProbeBase> mine = std::make_unique<TExeProbe>();
    EXPECT_NE(nullptr, dynamic_cast<TExeProbe*>(mine.get()));
}

TEST(Pipeline, GlobalDataIsSharedNotCopied)
{
    const int before = ProbeCounter;
    delete ProbeMake(false);
    EXPECT_EQ(before + 1, ProbeCounter) << "the exe must see the DLL's own variable";
    ProbeCounter = 1000;
    delete ProbeMake(false);
    EXPECT_EQ(1001, ProbeCounter) << "the DLL must see the exe's write";
}
