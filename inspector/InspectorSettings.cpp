#include "InspectorSettings.h"

#include "CommandLineIntf.h"

#include <initializer_list>
#include <utility>

namespace {

const char kKey[] = "Software\\Tamsel\\Quorvel\\Inspector";

bool ReadNumber(HKEY Key, const char* Name, DWORD& Number)
{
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

bool ReadInspectorPlace(RECT& Place)
{
    if (UnattendedRun())
        return false;
    HKEY Key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &Key) != ERROR_SUCCESS)
        return false;
    DWORD L = 0, T = 0, W = 0, H = 0;
    const bool Got = ReadNumber(Key, "Left", L) && ReadNumber(Key, "Top", T) && ReadNumber(Key, "Width", W) &&
                     ReadNumber(Key, "Height", H);
    RegCloseKey(Key);
    if (!Got || static_cast<LONG>(W) <= 0 || static_cast<LONG>(H) <= 0)
        return false;
    Place = {static_cast<LONG>(L), static_cast<LONG>(T), static_cast<LONG>(L) + static_cast<LONG>(W),
             static_cast<LONG>(T) + static_cast<LONG>(H)};
    return true;
}

void WriteInspectorPlace(const RECT& Place)
{
    WriteNumbers({{"Left", static_cast<DWORD>(Place.left)},
                  {"Top", static_cast<DWORD>(Place.top)},
                  {"Width", static_cast<DWORD>(Place.right - Place.left)},
                  {"Height", static_cast<DWORD>(Place.bottom - Place.top)}});
}

bool ReadMoveScriptWindows()
{
    if (UnattendedRun())
        return false;
    HKEY Key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &Key) != ERROR_SUCCESS)
        return false;
    DWORD On = 0;
    const bool Got = ReadNumber(Key, "MoveScriptWindows", On);
    RegCloseKey(Key);
    return Got && On != 0;
}

void WriteMoveScriptWindows(bool On)
{
    WriteNumbers({{"MoveScriptWindows", On ? 1u : 0u}});
}
