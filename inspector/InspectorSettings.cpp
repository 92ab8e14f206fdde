/*
 * Keeps the move-script-windows choice as a REG_DWORD under the current user's key, and leaves the
 * registry alone in an unattended run.
 */
#include "InspectorSettings.h"

#include "CommandLineIntf.h"

#include <initializer_list>
#include <utility>

namespace {

const char* const kKey = kInspectorKey;

bool ReadNumber(HKEY Key, const char* Name, DWORD& Number)
{
    // Size enters as the buffer's capacity and returns as the stored length. A failed check can
    // still leave Number overwritten, so callers must test the result first.
    DWORD Type = 0, Size = sizeof Number;
    return RegQueryValueExA(Key, Name, nullptr, &Type, reinterpret_cast<BYTE*>(&Number), &Size) == ERROR_SUCCESS &&
           Type == REG_DWORD && Size == sizeof Number;
}

void WriteNumbers(const std::initializer_list<std::pair<const char*, DWORD>>& Values)
{
    if (UnattendedRun())
        return;
    HKEY Key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &Key,
                        nullptr) != ERROR_SUCCESS)
        return;
    for (const auto& V : Values)
        RegSetValueExA(Key, V.first, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&V.second), sizeof V.second);
    RegCloseKey(Key);
}

} // namespace

bool ReadMoveScriptWindows()
{
    if (UnattendedRun())
        return false;
    HKEY Key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &Key) != ERROR_SUCCESS)
        return true;
    DWORD On = 1;
    const bool Got = ReadNumber(Key, "MoveScriptWindows", On);
    RegCloseKey(Key);
    // Only a value read as 0 turns it off: 1 or 5 gives true, as does a missing or mistyped one.
    return !Got || On != 0;
}

void WriteMoveScriptWindows(bool On)
{
    WriteNumbers({{"MoveScriptWindows", On ? 1u : 0u}});
}
