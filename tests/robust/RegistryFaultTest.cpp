// The first-run flag when the registry holds something else than the window wrote:
// values of every other type and of odd sizes, and a key the window may not open.
// None of it may reach the user: no box, a window that opens and works, and the
// flag afterwards what the rule makes of it.
#include "RobustSupport.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <sddl.h>

#include <string>

namespace {

using namespace firstrun;

// Opens a window with a box answerer ready, checks that no box came, and answers
// whether it opened on About; the window is closed again.
bool OpensOnAbout(const char* Why)
{
    TMessageBoxAnswerer Answer(IDOK);
    TWatchdog Dog(10000, Why);
    auto* W = new TScriptForm(Application);
    W->Show();
    PumpPending();
    const bool About = W->PageControl->GetActivePage() == W->About;
    EXPECT_EQ(0u, Answer.Count()) << Why << ": registry trouble never reaches the user";
    // And it works.
    W->Path->SetText(PathOf(W));
    Press(W->bRedraw);
    EXPECT_EQ("ScriptForm [TScriptForm]", std::string(W->GetCaption())) << Why;
    delete W;
    return About;
}

TEST(RegistryFaults, FlagOfAnotherTypeOrSize)
{
    struct Case {
        const char* Why;
        DWORD Type;
        std::string Bytes;
        bool About;        // opens on About (counts as a first run)
        bool Rewritten;    // the flag is REG_DWORD 1 afterwards; else it is kept as it was
    };
    using S = std::string;
    const Case Cases[] = {
        {"REG_DWORD 0xFFFFFFFF", REG_DWORD, S("\xFF\xFF\xFF\xFF", 4), false, false},
        {"REG_DWORD_BIG_ENDIAN 1 (bytes 00 00 00 01)", REG_DWORD_BIG_ENDIAN, S("\0\0\0\x01", 4), false, false},
        {"REG_QWORD 1: 8 bytes", REG_QWORD, S("\x01\0\0\0\0\0\0\0", 8), true, true},
        {"REG_QWORD 0", REG_QWORD, S(8, '\0'), true, true},
        {"REG_SZ \"0\": its bytes make 48", REG_SZ, S("0", 2), false, false},
        {"REG_SZ empty", REG_SZ, S("", 1), true, true},
        {"REG_EXPAND_SZ \"%X%\"", REG_EXPAND_SZ, S("%X%", 4), false, false},
        {"REG_MULTI_SZ of one letter", REG_MULTI_SZ, S("a\0", 3), false, false},
        {"REG_MULTI_SZ of two words", REG_MULTI_SZ, S("abc\0def\0", 9), true, true},
        {"REG_BINARY 1 byte 5", REG_BINARY, S("\x05", 1), false, false},
        {"REG_BINARY 1 byte 0", REG_BINARY, S("\0", 1), true, true},
        {"REG_BINARY 3 bytes, high one set", REG_BINARY, S("\0\0\x01", 3), false, false},
        {"REG_BINARY 5 bytes", REG_BINARY, S("\x01\0\0\0\0", 5), true, true},
        {"REG_BINARY 64 bytes", REG_BINARY, S(64, '\x01'), true, true},
        {"REG_NONE 4 bytes of 0", REG_NONE, S(4, '\0'), true, true},
        {"REG_NONE empty", REG_NONE, S(), true, true},
    };
    for (const Case& C : Cases) {
        StoreFlag(C.Type, C.Bytes);
        const TStoredFlag Before = ReadFlag();
        ASSERT_TRUE(Before.Present) << C.Why;
        EXPECT_EQ(C.About, OpensOnAbout(C.Why)) << C.Why;
        const TStoredFlag After = ReadFlag();
        if (C.Rewritten) {
            EXPECT_EQ(static_cast<DWORD>(REG_DWORD), After.Type) << C.Why;
            EXPECT_EQ(kDwordOne, After.Bytes) << C.Why;
        } else {
            EXPECT_EQ(Before.Type, After.Type) << C.Why << ": kept";
            EXPECT_EQ(Before.Bytes, After.Bytes) << C.Why << ": kept";
        }
        EXPECT_FALSE(OpensOnAbout(C.Why)) << C.Why << ": the next window knows it is not the first";
    }
    StoreFirstRunDone();
}

// Sets the key's DACL from SDDL text; false when the system refuses.
bool SetKeyDacl(const char* Sddl)
{
    PSECURITY_DESCRIPTOR Descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorA(Sddl, SDDL_REVISION_1, &Descriptor, nullptr))
        return false;
    HKEY Key = nullptr;
    LONG Result = RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, WRITE_DAC, &Key);
    if (Result == ERROR_SUCCESS) {
        Result = RegSetKeySecurity(Key, DACL_SECURITY_INFORMATION, Descriptor);
        RegCloseKey(Key);
    }
    LocalFree(Descriptor);
    return Result == ERROR_SUCCESS;
}

// The key exists, but this user may only read it: opening it with KEY_ALL_ACCESS
// fails, so the flag can be neither read that way nor written.
TEST(RegistryFaults, KeyThatCannotBeOpenedForAllAccess)
{
    StoreFlag(REG_DWORD, kDwordOne);
    // Everyone may read the key, and change its DACL or delete it (so the test can
    // undo this), but not set values or make subkeys.
    ASSERT_TRUE(SetKeyDacl("D:P(A;;KRSDWDRC;;;WD)"));
    struct TGiveBack {
        ~TGiveBack() { SetKeyDacl("D:P(A;;KA;;;WD)"); }
    } GiveBack;

    HKEY Probe = nullptr;
    const LONG AllAccess = RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_ALL_ACCESS, &Probe);
    if (AllAccess == ERROR_SUCCESS)
        RegCloseKey(Probe);
    std::printf("[robust] key with a read-only DACL: RegOpenKeyExA(KEY_ALL_ACCESS) answers %ld\n", AllAccess);
    if (AllAccess == ERROR_SUCCESS)
        GTEST_SKIP() << "this system does not check the key's DACL";
    EXPECT_EQ(ERROR_ACCESS_DENIED, AllAccess);

    // Unreadable counts as a first run, every time, and the failed write is ignored.
    EXPECT_TRUE(OpensOnAbout("key refused"));
    EXPECT_TRUE(OpensOnAbout("key refused, second window"));
    EXPECT_EQ(kDwordOne, ReadFlag().Bytes) << "the stored flag is untouched";

    // Given back its access, the key works as before.
    ASSERT_TRUE(SetKeyDacl("D:P(A;;KA;;;WD)"));
    EXPECT_FALSE(OpensOnAbout("key open again"));
    StoreFirstRunDone();
}

} // namespace
