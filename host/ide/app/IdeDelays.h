// Every delay of the demo IDE in one table, and the one factor that stretches them
// all: --slow FACTOR on the command line, or DEMOIDE_SLOW in the environment (the
// option wins). A delay is what a person waits for: a unit's compile step, the
// pause before the code-completion list or a hint window shows. Nothing of the IDE
// waits for a time that is not one of these, so an IDE made three times slower is
// slower everywhere at once. Portable: no <windows.h>.
#pragma once

#include "System.h"

#include <vector>

enum class TIdeDelay {
    CompileUnit,   // one unit of a Make or Build All
    Link,          // the link after the units
    Completion,    // after "." or "->" until the code-completion list shows
    HintPause,     // the mouse resting on a palette button until its hint shows
    HintHide,      // a hint shown until it goes by itself
};

struct TIdeDelayInfo {
    TIdeDelay Delay;
    const char* Name;
    unsigned BaseMs; // at factor 1
};

// The whole table, in the order of the enumeration.
const std::vector<TIdeDelayInfo>& IdeDelays();

// The delay's length now: its BaseMs times the factor, rounded, at least 1 ms.
unsigned DelayMs(TIdeDelay Delay);

// The factor every delay is multiplied by; 1 unless set.
double SlowFactor();
void SetSlowFactor(double Factor);

// Reads a factor: a decimal number greater than 0 and at most 100 ("3", "0.5").
// False (and Error set) for anything else.
bool ParseSlowFactor(const AnsiString& Text, double& Factor, AnsiString& Error);

// DEMOIDE_SLOW's factor when it is set and valid; false and Error set when it is
// set but not a factor; false and Error empty when it is not set.
bool SlowFactorFromEnvironment(double& Factor, AnsiString& Error);
