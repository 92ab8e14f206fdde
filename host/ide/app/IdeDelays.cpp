/*
 * Holds the base length of each delay in milliseconds and scales it by one process-wide factor at
 * the moment it is asked for. The parsing functions only hand a factor back; it takes effect when
 * the caller passes it to SetSlowFactor, and DelayMs calls after that use it.
 */
#include "IdeDelays.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

double GFactor = 1.0;

} // namespace

const std::vector<TIdeDelayInfo>& IdeDelays()
{
    static const std::vector<TIdeDelayInfo> Table = {
        {TIdeDelay::CompileUnit, "compile a unit", 300},
        {TIdeDelay::Link, "link", 200},
        {TIdeDelay::Completion, "code completion", 500},
        {TIdeDelay::HintPause, "hint pause", 800},
        {TIdeDelay::HintHide, "hint shown", 2500},
    };
    return Table;
}

unsigned DelayMs(TIdeDelay Delay)
{
    // The enumerator's value is the row index, so the rows must stay in the enumeration's order.
    // Adding 0.5 before floor rounds to nearest: 300 at factor 0.001 is 0.3, floors to 0 and is
    // returned as 1.
    const double Ms = std::floor(IdeDelays()[static_cast<size_t>(Delay)].BaseMs * GFactor + 0.5);
    return Ms < 1 ? 1u : static_cast<unsigned>(Ms);
}

double SlowFactor()
{
    return GFactor;
}

void SetSlowFactor(double Factor)
{
    GFactor = Factor;
}

bool ParseSlowFactor(const AnsiString& Text, double& Factor, AnsiString& Error)
{
    char* End = nullptr;
    const double Value = Text.empty() ? 0 : std::strtod(Text.c_str(), &End);
    // End is set only for a non-empty Text, so the empty test must come first. The character test
    // refuses forms strtod accepts, such as "0x10", "1e1", "inf" and "nan".
    if (Text.empty() || *End != '\0' || !(Value > 0) || Value > 100 || Text.find_first_of("xXeEnN") != AnsiString::npos) {
        Error = "the slow factor \"" + Text + "\" is not a number greater than 0 and at most 100";
        return false;
    }
    Factor = Value;
    return true;
}

bool SlowFactorFromEnvironment(double& Factor, AnsiString& Error)
{
    Error.clear();
    const char* Value = std::getenv("DEMOIDE_SLOW");
    if (!Value)
        return false;
    if (!ParseSlowFactor(Value, Factor, Error)) {
        Error = "DEMOIDE_SLOW: " + Error;
        return false;
    }
    return true;
}
