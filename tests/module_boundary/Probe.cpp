/*
 * Gives a caller observable effects: virtual results, a cast, exceptions and two globals.
 * ProbeMake and ProbeCall raise ProbeCounter; ProbeIsDerived stores the kind it saw in
 * ProbeLastKind.
 */
#include "Probe.h"

int ProbeCounter = 0;
std::string ProbeLastKind;

TProbeBase::~TProbeBase() = default;
std::string TProbeBase::Kind() const { return "base"; }
std::string TProbeDerived::Kind() const { return "derived"; }

EProbeError::EProbeError(const std::string& Msg, int Code) : std::runtime_error(Msg), Code(Code) {}
EProbeError::~EProbeError() = default;

TProbeBase* ProbeMake(bool Derived)
{
    ++ProbeCounter;
    if (Derived)
        return new TProbeDerived;
    return new TProbeBase;
}

bool ProbeIsDerived(const TProbeBase* Obj)
{
    ProbeLastKind = Obj->Kind();
    return dynamic_cast<const TProbeDerived*>(Obj) != nullptr;
}

void ProbeThrow(int Code)
{
    throw EProbeError("probe failure " + std::to_string(Code), Code);
}

void ProbeCall(const std::function<void()>& Fn)
{
    // Up by two if Fn returns, by one if Fn throws and skips the second increment.
    ++ProbeCounter;
    Fn();
    ++ProbeCounter;
}

char ProbeAt(const std::string& S, size_t I)
{
    return S.at(I);
}
