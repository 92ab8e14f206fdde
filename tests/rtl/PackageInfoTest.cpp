// The package-information reader, the registration entry names and the description
// text. The IDE runs these on a package's resources before any of its code, so the
// malformed cases matter as much as the good one.

#include "host/rtl/PackageInfo.h"
#include "tests/support/PackageBytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

const std::string& kQuorvelInfo = kQuorvelPackageInfo;

// The expected parse of kQuorvelInfo, written by hand so that the reader is checked against
// something it did not produce. A required package is a hash byte and a name; a contained unit is
// a flags byte, a hash byte and a name.
TPackageInfo QuorvelInfo()
{
    TPackageInfo Info;
    Info.Flags = 0x40000001;
    Info.Requires = {{0, "VCL35"}};
    Info.Contains = {{0x00, 0, "Sysinit"},  {0x0C, 0, "Windows"},  {0x0C, 0, "Messages"},
                     {0x0C, 0, "Commctrl"}, {0x0C, 0, "Imm"},      {0x0C, 0, "Richedit"},
                     {0x0C, 0, "Winspool"}, {0x00, 0, "Quorvel_nav"}, {0x00, 0, "F_script"},
                     {0x00, 0, "Quorvel"}};
    return Info;
}

// An empty Data gives an empty vector, whose data() may be null, so the reader has to report that
// as missing bytes and not touch the pointer.
TPackageInfo Read(const std::string& Data)
{
    // A copy of exactly Data's size, so ASan sees any read past the end.
    std::vector<char> Copy(Data.begin(), Data.end());
    return ReadPackageInfo(Copy.data(), Copy.size());
}

// Only EReadError is caught, so an exception of another type escapes and fails the test. The
// fallback text holds none of the expected messages, so input that is wrongly accepted fails too.
std::string ReadError(const std::string& Data)
{
    try {
        Read(Data);
    } catch (const EReadError& E) {
        return E.Message();
    }
    return "(no EReadError)";
}

TEST(PackageInfo, ReadsThePackagesOwnBytesAndWritesThemBack)
{
    const TPackageInfo Info = Read(kQuorvelInfo);
    EXPECT_EQ(0x40000001u, Info.Flags);
    // ASSERT and not EXPECT, because the next line indexes the vector and must not run on a wrong
    // count.
    ASSERT_EQ(1u, Info.Requires.size());
    EXPECT_EQ("VCL35", Info.Requires[0].Name);
    ASSERT_EQ(10u, Info.Contains.size());
    EXPECT_EQ("Quorvel", Info.Contains[9].Name);
    EXPECT_TRUE(Info == QuorvelInfo()) << "every field of every entry as in the package";
    // Comparing bytes catches what comparing structures cannot, such as a wrong order or width
    // that reader and writer share.
    EXPECT_EQ(kQuorvelInfo, WritePackageInfo(Info)) << "the writer gives the resource's bytes";
}

TEST(PackageInfo, RoundTripsWhatTheLayoutCanHold)
{
    TPackageInfo Empty;
    TPackageInfo Wide;
    Wide.Flags = 0xFFFFFFFF;
    Wide.Requires = {{0xFF, std::string(300, 'R')}, {0x80, "\xC4hnlich"}};
    // Flags and hash differ here, so a swap of the two on one side only would show; most of the
    // package's own units could not reveal it as clearly.
    Wide.Contains = {{0xFF, 0xFE, "U"}, {0x01, 0x00, std::string(1000, 'u')}};
    const struct {
        const char* What;
        TPackageInfo Info;
    } kCases[] = {{"no requires, no units", Empty},
                  {"the package's own", QuorvelInfo()},
                  {"all bits set, 8-bit and long names", Wide}};
    for (const auto& C : kCases) {
        const std::string Data = WritePackageInfo(C.Info);
        EXPECT_TRUE(Read(Data) == C.Info) << C.What;
    }
    EXPECT_EQ(12u, WritePackageInfo(Empty).size()) << "three u32 and nothing else";
}

TEST(PackageInfo, IgnoresBytesAfterTheLastUnit)
{
    // The explicit length of 9 is needed because the tail begins with zeros, and a plain literal
    // would add nothing. The contains count, not the size of the data, decides where reading
    // stops.
    EXPECT_TRUE(Read(kQuorvelInfo + std::string("\x00\x00\x00\x00\xFFmore", 9)) == QuorvelInfo());
}

TEST(PackageInfo, WriterRefusesNamesTheLayoutCannotCarry)
{
    TPackageInfo Info;
    Info.Requires = {{0, ""}};
    EXPECT_THROW(WritePackageInfo(Info), EConvertError) << "an empty name reads back as malformed";
    // The length of 4 keeps the inner zero. Without it the name would be just "VC", which is
    // valid, and nothing would be thrown.
    Info.Requires = {{0, std::string("VC\0L", 4)}};
    EXPECT_THROW(WritePackageInfo(Info), EConvertError) << "a zero inside a name ends it early";
}

// Each malformed input names the part that is wrong and where it starts.
TEST(PackageInfo, MalformedInputRaisesEReadErrorWithTheOffset)
{
    const std::string Flags = BYTES("\x01\x00\x00\x40");
    const std::string One = BYTES("\x01\x00\x00\x00");
    const std::string Two = BYTES("\x02\x00\x00\x00");
    const std::string Zero = BYTES("\x00\x00\x00\x00");
    const std::string Vcl = BYTES("\x00" "VCL35" "\x00");   // 7 bytes
    const std::string Unit = BYTES("\x0C\x00" "Imm" "\x00"); // 6 bytes
    // 9 bytes: the count check allows two units in them, yet this one takes all.
    const std::string LongUnit = BYTES("\x0C\x00" "ImmImm" "\x00");
    // A count is checked against the smallest possible entries before any is read. A required
    // package takes at least 3 bytes (hash, one letter, zero), so 7 bytes allow 2 and a count of 3
    // is refused. A unit takes at least 4, so LongUnit's 9 bytes allow 2, and the error comes
    // later, at 12 + 9 = 21.
    const struct {
        const char* What;
        std::string Data;
        const char* Message;
    } kCases[] = {
        {"nothing at all", "", "data ends at offset 0 inside the flags at offset 0 (4 bytes needed)"},
        {"flags cut short", BYTES("\x01\x00\x00"), "data ends at offset 3 inside the flags at offset 0"},
        {"no requires count", Flags, "inside the requires count at offset 4"},
        {"requires count cut short", Flags + BYTES("\x01\x00"), "inside the requires count at offset 4"},
        {"requires count far beyond the data", Flags + BYTES("\xFF\xFF\xFF\xFF") + Vcl,
         "requires count 4294967295 at offset 4 is more than the 7 bytes after it can hold"},
        {"requires count one more than the bytes can hold", Flags + BYTES("\x03\x00\x00\x00") + Vcl,
         "requires count 3 at offset 4 is more than the 7 bytes after it can hold"},
        {"second required package missing", Flags + Two + Vcl,
         "data ends at offset 15 inside the hash of required package 2 at offset 15"},
        {"required name without its zero", Flags + One + BYTES("\x00" "VCL35"),
         "the name of required package 1 at offset 9 has no terminating zero"},
        {"required name empty", Flags + One + BYTES("\x00\x00\x00"),
         "the name of required package 1 at offset 9 is empty"},
        {"no contains count", Flags + One + Vcl, "inside the contains count at offset 15"},
        {"contains count far beyond the data", Flags + Zero + BYTES("\x00\x00\x00\x80") + Unit,
         "contains count 2147483648 at offset 8 is more than the 6 bytes after it can hold"},
        {"second unit missing", Flags + Zero + Two + LongUnit,
         "data ends at offset 21 inside the flags of contained unit 2 at offset 21"},
        {"second unit without its hash", Flags + Zero + Two + LongUnit + BYTES("\x0C"),
         "data ends at offset 22 inside the hash of contained unit 2 at offset 22"},
        {"unit name without its zero", Flags + Zero + One + BYTES("\x0C\x00" "Imm"),
         "the name of contained unit 1 at offset 14 has no terminating zero"},
        {"unit name empty", Flags + Zero + Two + Unit + BYTES("\x00\x00\x00\x00"),
         "the name of contained unit 2 at offset 20 is empty"},
        {"the package's bytes without the last zero", kQuorvelInfo.substr(0, kQuorvelInfo.size() - 1),
         "the name of contained unit 10 at offset 116 has no terminating zero"},
    };
    for (const auto& C : kCases) {
        const std::string Msg = ReadError(C.Data);
        // Message may be just a fragment, so it is searched for anywhere, while the fixed prefix
        // below must stand at position 0.
        EXPECT_NE(std::string::npos, Msg.find(C.Message))
            << C.What << ": expected \"" << C.Message << "\" in \"" << Msg << "\"";
        EXPECT_EQ(0u, Msg.find("Invalid package information: ")) << C.What << ": " << Msg;
    }
}

TEST(PackageInfo, EveryTruncationOfThePackagesBytesIsRefused)
{
    // N stops short of the full size, which is the one length that must parse. The last round
    // drops only the final name's zero.
    for (size_t N = 0; N < kQuorvelInfo.size(); ++N)
        EXPECT_THROW(Read(kQuorvelInfo.substr(0, N)), EReadError) << "first " << N << " bytes";
}

TEST(PackageInfo, NoDataPointerReadsAsNoData)
{
    // The size claims 64 bytes, so the reader must test the pointer and not rely on the size
    // alone.
    EXPECT_THROW(ReadPackageInfo(nullptr, 64), EReadError);
}

TEST(PackageInfo, RegisterEntryNameIsTheMangledRegisterOfTheUnit)
{
    // Each dotted part is written as its decimal length and then its text, so Quorvel gives
    // 7Quorvel, followed by 8Register.
    const struct {
        const char* Unit;
        const char* Entry;
    } kCases[] = {
        {"Quorvel", "_ZN7Quorvel8RegisterEv"},
        {"Quorvel_nav", "_ZN11Quorvel_nav8RegisterEv"},
        {"F_script", "_ZN8F_script8RegisterEv"},
        {"X", "_ZN1X8RegisterEv"},
        {"Register", "_ZN8Register8RegisterEv"},
        {"A_very_long_unit_name_of_forty_letters__", "_ZN40A_very_long_unit_name_of_forty_letters__8RegisterEv"},
        {"Vcl.Forms", "_ZN3Vcl5Forms8RegisterEv"},   // nested namespaces
        {"A.A", "_ZN1A1A8RegisterEv"},               // no substitution for a name
        {"std", "_ZSt8Registerv"},                   // std has its own abbreviation
        {"std.Foo", "_ZNSt3Foo8RegisterEv"},
        {"Vcl.std", "_ZN3Vcl3std8RegisterEv"},       // only the outermost std is special
    };
    for (const auto& C : kCases)
        EXPECT_EQ(C.Entry, RegisterEntryName(C.Unit)) << C.Unit;
}

TEST(PackageInfo, RegisterEntryNameRefusesNamesThatAreNoIdentifiers)
{
    // Empty parts, at either end or between two dots, are refused like bad characters. A leading
    // digit would run into the length: "1st" would become 31st, which reads as length 31.
    const char* const kBad[] = {"", ".", "Vcl.", ".Vcl", "Vcl..Forms", "1st", "Quor vel",
                                "Quor-vel", "Unit\xC4", "Qu::orvel"};
    for (const char* Name : kBad)
        EXPECT_THROW(RegisterEntryName(Name), EConvertError) << "'" << Name << "'";
}

TEST(PackageInfo, DecodeDescription)
{
    const std::string kQuorvelDescription = [] {
        std::string S;
        // Looping over a std::string leaves out the literal's own zero, so the terminator comes
        // only from the return below.
        for (char C : std::string("Quorvel -- programmatic access to the IDE"))
            S += std::string{C, '\0'};
        return S + std::string(2, '\0');
    }();
    // Data is little-endian UTF-16 and Text is Latin-1, with one '?' for each character that does
    // not fit. AC 20 is U+20AC, so it becomes '?'. 3D D8 00 DE is the pair D83D DE00, one
    // character and one '?'. A lone high surrogate must not swallow the x after it.
    const struct {
        const char* What;
        std::string Data;
        const char* Text;
    } kCases[] = {
        {"the package's own", kQuorvelDescription, "Quorvel -- programmatic access to the IDE"},
        {"stops at the first zero", BYTES("A\0B\0\0\0C\0"), "AB"},
        {"padding after the zero", BYTES("A\0\0\0\0\0\0\0"), "A"},
        {"no zero at all", BYTES("A\0B\0"), "AB"},
        {"an odd last byte is half a character", BYTES("A\0B"), "A"},
        {"empty", "", ""},
        {"Latin-1 kept", BYTES("\xE9\0\xFF\0"), "\xE9\xFF"},
        {"euro sign is beyond Latin-1", BYTES("\xAC\x20" "x\0"), "?x"},
        {"a surrogate pair is one character", BYTES("\x3D\xD8\x00\xDE" "x\0"), "?x"},
        {"a lone high surrogate", BYTES("\x3D\xD8" "x\0"), "?x"},
        {"a high surrogate at the end", BYTES("x\0\x3D\xD8"), "x?"},
        {"a lone low surrogate", BYTES("\x00\xDE" "x\0"), "?x"},
    };
    for (const auto& C : kCases) {
        // The exact-size copy matters most for data with no zero, an odd last byte or a high
        // surrogate at the end, where looking ahead would leave the buffer.
        std::vector<char> Copy(C.Data.begin(), C.Data.end());
        EXPECT_EQ(C.Text, DecodeDescription(Copy.data(), Copy.size())) << C.What;
    }
    // Unlike ReadPackageInfo, a null pointer here gives empty text and no exception, whatever the
    // size says.
    EXPECT_EQ("", DecodeDescription(nullptr, 16));
}

} // namespace
