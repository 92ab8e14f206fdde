/*
 * Reads, writes and deletes one registry value under the current user's key, keeping its type and
 * raw bytes so that tests can also store malformed data.
 */
#include "tests/support/FirstRunFlag.h"

#include <gtest/gtest.h>

namespace firstrun {

const char kKey[] = "Software\\Tamsel\\Quorvel";
const char kValue[] = "HelpPageWarning";
// The length is given because the literal holds zero bytes, at which a plain C string would end.
const std::string kDwordOne("\x01\x00\x00\x00", 4);

TStoredFlag ReadFlag()
{
    TStoredFlag F;
    HKEY Key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &Key) != ERROR_SUCCESS)
        return F;
    char Data[64] = {};
    // Goes in as the buffer's capacity and comes back as the number of bytes stored.
    DWORD Size = sizeof(Data);
    if (RegQueryValueExA(Key, kValue, nullptr, &F.Type, reinterpret_cast<BYTE*>(Data), &Size) == ERROR_SUCCESS) {
        F.Present = true;
        F.Bytes.assign(Data, Size);
    }
    RegCloseKey(Key);
    return F;
}

void StoreFlag(DWORD Type, const std::string& Bytes)
{
    // Starts from no key, so no other value is left beside the new one.
    DeleteFlag();
    HKEY Key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                             &Key, nullptr));
    EXPECT_EQ(ERROR_SUCCESS, RegSetValueExA(Key, kValue, 0, Type, reinterpret_cast<const BYTE*>(Bytes.data()),
                                            static_cast<DWORD>(Bytes.size())));
    RegCloseKey(Key);
}

void DeleteFlag()
{
    RegDeleteKeyA(HKEY_CURRENT_USER, kKey);
}

} // namespace firstrun
