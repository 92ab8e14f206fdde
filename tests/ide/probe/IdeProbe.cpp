/*
 * Holds the single probe record, created on the first call.
 */
#include "IdeProbe.h"

TIdeProbe& IdeProbe()
{
    static TIdeProbe Probe;
    return Probe;
}
