// The script window's first-run flag (HKCU "Software\Tamsel\Quorvel",
// "HelpPageWarning") in the test prefix's real registry: read it, store any type
// and bytes in it, or remove the key.
#pragma once

#include <windows.h>

#include <string>

namespace firstrun {

extern const char kKey[];
extern const char kValue[];
// What the window writes: REG_DWORD 1.
extern const std::string kDwordOne;

struct TStoredFlag {
    bool Present = false;
    DWORD Type = 0;
    std::string Bytes;
};

TStoredFlag ReadFlag();
// Replaces the key by one holding only the value, of that type and those bytes; a
// failure fails the running test.
void StoreFlag(DWORD Type, const std::string& Bytes);
void DeleteFlag();

} // namespace firstrun
