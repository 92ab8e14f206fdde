/*
 * Stores a window's rectangle as four DWORD registry values and reads it back. Position and size
 * are stored rather than the four edges, so reading adds them up again. Both functions return
 * before touching the registry in an unattended run.
 */
#include "DesktopIntf.h"

#include "CommandLineIntf.h"

namespace {

const char* const kNames[] = {"Left", "Top", "Width", "Height"};

} // namespace

bool ReadWindowPlace(const AnsiString& Key, RECT& Place)
{
    if (UnattendedRun())
        return false;
    HKEY Handle = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, Key.c_str(), 0, KEY_READ, &Handle) != ERROR_SUCCESS)
        return false;
    LONG Values[4] = {};
    bool Got = true;
    for (int I = 0; I < 4 && Got; ++I) {
        DWORD Type = 0, Size = sizeof(DWORD), Value = 0;
        // Size is both input and output, so it is set afresh for each value. A value of another
        // type or length counts as missing, and one missing value rejects the whole place.
        Got = RegQueryValueExA(Handle, kNames[I], nullptr, &Type, reinterpret_cast<BYTE*>(&Value), &Size) ==
                  ERROR_SUCCESS &&
              Type == REG_DWORD && Size == sizeof(DWORD);
        Values[I] = static_cast<LONG>(Value);
    }
    RegCloseKey(Handle);
    // An empty or negative size is refused, and Place is then left as the caller had it.
    if (!Got || Values[2] <= 0 || Values[3] <= 0)
        return false;
    Place = {Values[0], Values[1], Values[0] + Values[2], Values[1] + Values[3]};
    return true;
}

void WriteWindowPlace(const AnsiString& Key, const RECT& Place)
{
    if (UnattendedRun())
        return;
    HKEY Handle = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, Key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr,
                        &Handle, nullptr) != ERROR_SUCCESS)
        return;
    // Negative coordinates survive the round trip: a left of -8 is stored as 0xFFFFFFF8 and cast
    // back to -8.
    const DWORD Values[4] = {static_cast<DWORD>(Place.left), static_cast<DWORD>(Place.top),
                             static_cast<DWORD>(Place.right - Place.left), static_cast<DWORD>(Place.bottom - Place.top)};
    for (int I = 0; I < 4; ++I)
        RegSetValueExA(Handle, kNames[I], 0, REG_DWORD, reinterpret_cast<const BYTE*>(&Values[I]), sizeof(DWORD));
    RegCloseKey(Handle);
}
