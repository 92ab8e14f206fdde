// quorvel.bpl's resources, read back the way the IDE and Windows read them: the
// module is mapped as a data file (no code of it runs), every resource is found,
// loaded and compared with the bytes the package format asks for; the icons go
// through LoadIconA and GetIconInfo, the version record through VerQueryValueA.

#include "host/rtl/PackageInfo.h"
#include "tests/support/PackageBytes.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

const char kDescription[] = "Quorvel -- programmatic access to the IDE";

const std::string& kPackageInfo = kQuorvelPackageInfo;

const std::string kPackageOptions = BYTES("\x30\x00\x00\x00");

// The palette of every 16-colour Windows picture, as RGBQUAD (blue, green, red, 0).
const uint8_t kStandardPalette[16][4] = {
    {0x00, 0x00, 0x00, 0}, {0x00, 0x00, 0x80, 0}, {0x00, 0x80, 0x00, 0}, {0x00, 0x80, 0x80, 0},
    {0x80, 0x00, 0x00, 0}, {0x80, 0x00, 0x80, 0}, {0x80, 0x80, 0x00, 0}, {0xC0, 0xC0, 0xC0, 0},
    {0x80, 0x80, 0x80, 0}, {0x00, 0x00, 0xFF, 0}, {0x00, 0xFF, 0x00, 0}, {0x00, 0xFF, 0xFF, 0},
    {0xFF, 0x00, 0x00, 0}, {0xFF, 0x00, 0xFF, 0}, {0xFF, 0xFF, 0x00, 0}, {0xFF, 0xFF, 0xFF, 0},
};

// 40-byte header, 16 palette entries, 32 rows of 16 bytes of colour, 32 rows of 4 of mask.
constexpr DWORD kIconImageSize = 40 + 16 * 4 + 32 * 16 + 32 * 4;

// The IDE loads modules by full path only; so do we, from the test's own folder.
std::string BinPath(const char* Name)
{
    char Path[MAX_PATH];
    const DWORD N = GetModuleFileNameA(nullptr, Path, MAX_PATH);
    std::string S(Path, N);
    // Keeps everything up to and including the last separator: in C:\bin\t.exe it is at index 6,
    // so the first 7 characters, C:\bin\, stay and Name follows them.
    return S.substr(0, S.find_last_of("\\/") + 1) + Name;
}

#pragma pack(push, 2)
struct TGroupIconDir {
    WORD Reserved;
    WORD Type;
    WORD Count;
};
// Two-byte packing keeps this entry at 14 bytes; with the default alignment of its DWORD it would
// be padded to 16. Together with the 6-byte directory a group of one image is 20 bytes, which the
// icon test requires before it copies both structures out.
struct TGroupIconEntry {
    BYTE Width;
    BYTE Height;
    BYTE ColorCount;
    BYTE Reserved;
    WORD Planes;
    WORD BitCount;
    DWORD BytesInRes;
    WORD Id;
};
#pragma pack(pop)

// The module is mapped once for the whole suite and shared through the static members. A fatal
// failure in SetUp keeps the test body from running, so the tests can use FModule without checking
// it for null.
class PackageResources : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        FPath = BinPath("quorvel.bpl");
        FModule = LoadLibraryExA(FPath.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    }

    static void TearDownTestSuite()
    {
        if (FModule)
            FreeLibrary(FModule);
        FModule = nullptr;
    }

    void SetUp() override
    {
        ASSERT_NE(nullptr, FModule) << "cannot map " << FPath << " as data (error "
                                    << GetLastError() << ")";
    }

    // The resource's bytes; empty with a failure if it is not there.
    static std::string Resource(LPCSTR Name, LPCSTR Type)
    {
        HRSRC Info = FindResourceA(FModule, Name, Type);
        // ASSERT macros need a function returning void, so this helper records a non-fatal failure
        // and then returns an empty string itself. Callers that index into the result or copy from
        // it have to check its size first.
        EXPECT_NE(nullptr, Info) << "resource " << Describe(Name) << " of type " << Describe(Type)
                                 << " missing";
        if (!Info)
            return {};
        // The loaded data belongs to the module and is not freed here.
        HGLOBAL Handle = LoadResource(FModule, Info);
        const void* Data = Handle ? LockResource(Handle) : nullptr;
        EXPECT_NE(nullptr, Data) << "resource " << Describe(Name) << " does not load";
        if (!Data)
            return {};
        // The length comes from SizeofResource, not from a terminator, so zero bytes inside the
        // resource are kept. The string is a copy and does not depend on the mapping.
        return std::string(static_cast<const char*>(Data), SizeofResource(FModule, Info));
    }

    static std::string Describe(LPCSTR Id)
    {
        // An integer id travels in the pointer value itself and must not be read as text;
        // MAKEINTRESOURCEA(100) becomes "#100".
        return IS_INTRESOURCE(Id) ? "#" + std::to_string(reinterpret_cast<ULONG_PTR>(Id))
                                  : std::string(Id);
    }

    static std::string FPath;
    static HMODULE FModule;
};

std::string PackageResources::FPath;
HMODULE PackageResources::FModule = nullptr;

TEST_F(PackageResources, DescriptionIsUtf16WithItsZeroAndPadding)
{
    // Builds the expected bytes by hand: the 41 characters of kDescription give 82 bytes, the zero
    // character makes 84, and as 84 is already a multiple of 4 the padding loop adds nothing. A
    // text one character longer would give 86 and need two zero bytes. The braces in the loop
    // matter, since parentheses would mean a repeat count and a character.
    std::string Expected;
    for (const char* P = kDescription; *P; ++P)
        Expected += std::string{*P, '\0'};
    Expected += std::string(2, '\0');
    while (Expected.size() % 4 != 0)
        Expected += '\0';

    const std::string Data = Resource("DESCRIPTION", RT_RCDATA);
    EXPECT_EQ(Expected, Data) << "UTF-16LE text, a zero character, zero bytes to a multiple of 4";
    // The same bytes also go through DecodeDescription, which has to give the plain text back
    // without the zero or the padding.
    EXPECT_EQ(kDescription, DecodeDescription(Data.data(), Data.size()));
}

TEST_F(PackageResources, PackageInfoHasTheLayoutsBytes)
{
    const std::string Data = Resource("PACKAGEINFO", RT_RCDATA);
    // The raw comparison pins the bytes; the rest of the test pins what ReadPackageInfo makes of
    // them, so a fault in the reader and one in the resource show up separately.
    EXPECT_EQ(kPackageInfo, Data);

    const TPackageInfo Info = ReadPackageInfo(Data.data(), Data.size());
    ASSERT_EQ(1u, Info.Requires.size());
    EXPECT_EQ("VCL35", Info.Requires[0].Name);
    std::vector<std::string> Units;
    for (const TPackageUnit& U : Info.Contains)
        Units.push_back(U.Name);
    const std::vector<std::string> kUnits = {"Sysinit",  "Windows",  "Messages",    "Commctrl",
                                             "Imm",      "Richedit", "Winspool",    "Quorvel_nav",
                                             "F_script", "Quorvel"};
    // Vectors are compared, so the order of the units counts as well as their spelling.
    EXPECT_EQ(kUnits, Units) << "the units as the IDE reads them";
}

TEST_F(PackageResources, PackageOptionsIsOneNumber)
{
    EXPECT_EQ(kPackageOptions, Resource("PACKAGEOPTIONS", RT_RCDATA)) << "u32 0x30";
}

TEST_F(PackageResources, ScriptFormLayoutIsABinaryFormStream)
{
    const std::string Data = Resource("TSCRIPTFORM", RT_RCDATA);
    // Taking a substring from position 0 is valid even on an empty string, so a missing resource
    // ends in a failed comparison and not in an exception.
    EXPECT_EQ("TPF0", Data.substr(0, 4)) << "the form stream's signature";
}

// One 32x32 image of 16 colours in each group, as the group describes it, as its
// image's own header says, and as Windows loads it.
TEST_F(PackageResources, IconGroupsHoldOne32By32ImageOf16Colours)
{
    // One group is found by number and the other by name, so both kinds of resource id go through
    // the same checks.
    const struct {
        const char* What;
        LPCSTR Id;
    } kGroups[] = {{"the glyph, group 100", MAKEINTRESOURCEA(100)}, {"MAINICON", "MAINICON"}};
    std::vector<std::string> Images;
    std::vector<std::vector<DWORD>> Pixels;
    for (const auto& G : kGroups) {
        SCOPED_TRACE(G.What);
        std::string Group = Resource(G.Id, RT_GROUP_ICON);
        // Has to be fatal: the two copies below read exactly this many bytes.
        ASSERT_EQ(sizeof(TGroupIconDir) + sizeof(TGroupIconEntry), Group.size())
            << "a directory of exactly one image";
        TGroupIconDir Dir;
        TGroupIconEntry Entry;
        std::memcpy(&Dir, Group.data(), sizeof Dir);
        std::memcpy(&Entry, Group.data() + sizeof Dir, sizeof Entry);
        EXPECT_EQ(0, Dir.Reserved);
        EXPECT_EQ(1, Dir.Type) << "icons, not cursors";
        EXPECT_EQ(1, Dir.Count);
        EXPECT_EQ(32, Entry.Width);
        EXPECT_EQ(32, Entry.Height);
        EXPECT_EQ(16, Entry.ColorCount);
        EXPECT_EQ(1, Entry.Planes);
        EXPECT_EQ(4, Entry.BitCount);
        // Each 32-pixel row takes 16 bytes at 4 bits a pixel and 4 bytes of mask, so the image is
        // 40 + 64 + 512 + 128 = 744 bytes.
        EXPECT_EQ(kIconImageSize, Entry.BytesInRes);
        // Windows chooses from the directory and returns the id of an RT_ICON resource. The
        // parameter is a non-const pointer, which is why Group is not const.
        EXPECT_EQ(Entry.Id, LookupIconIdFromDirectoryEx(reinterpret_cast<PBYTE>(&Group[0]), TRUE,
                                                        32, 32, LR_DEFAULTCOLOR))
            << "the image Windows picks for a 32x32 icon";

        // The group holds no pixels, only the id under which its image is stored as a separate
        // RT_ICON resource.
        const std::string Image = Resource(MAKEINTRESOURCEA(Entry.Id), RT_ICON);
        ASSERT_EQ(kIconImageSize, Image.size());
        BITMAPINFOHEADER Header;
        std::memcpy(&Header, Image.data(), sizeof Header);
        EXPECT_EQ(sizeof(BITMAPINFOHEADER), Header.biSize);
        EXPECT_EQ(32, Header.biWidth);
        EXPECT_EQ(64, Header.biHeight) << "colour bits and mask together";
        EXPECT_EQ(1, Header.biPlanes);
        EXPECT_EQ(4, Header.biBitCount);
        EXPECT_EQ(static_cast<DWORD>(BI_RGB), Header.biCompression);
        // Zero means the full palette for the bit depth, which is 2 to the 4th, or 16, so both
        // values describe the same image.
        EXPECT_TRUE(Header.biClrUsed == 0 || Header.biClrUsed == 16) << Header.biClrUsed;
        EXPECT_EQ(0, std::memcmp(kStandardPalette, Image.data() + sizeof Header,
                                 sizeof kStandardPalette))
            << "the standard 16-colour palette";
        // Drops the 40-byte header and the 64-byte palette, which are alike in both icons, and
        // keeps the 640 bytes of colour and mask. The comparison after the loop is then about the
        // picture alone.
        Images.push_back(Image.substr(sizeof Header + sizeof kStandardPalette));

        HICON Icon = LoadIconA(FModule, G.Id);
        ASSERT_NE(nullptr, Icon) << "LoadIconA";
        ICONINFO Info = {};
        // GetIconInfo creates new bitmaps for the colour and the mask that the caller owns, hence
        // the two DeleteObject calls below, while the icon itself stays untouched.
        ASSERT_TRUE(GetIconInfo(Icon, &Info));
        EXPECT_TRUE(Info.fIcon);
        // A monochrome icon has no colour bitmap, and its mask is then twice as high with both
        // parts in it. Only after this check does a mask height of 32 make sense.
        ASSERT_NE(nullptr, Info.hbmColor) << "a colour icon";
        BITMAP Colour = {}, Mask = {};
        ASSERT_EQ(static_cast<int>(sizeof Colour), GetObjectA(Info.hbmColor, sizeof Colour, &Colour));
        ASSERT_EQ(static_cast<int>(sizeof Mask), GetObjectA(Info.hbmMask, sizeof Mask, &Mask));
        EXPECT_EQ(32, Colour.bmWidth);
        EXPECT_EQ(32, Colour.bmHeight);
        EXPECT_EQ(32, Mask.bmWidth);
        EXPECT_EQ(32, Mask.bmHeight) << "a colour icon's mask is the AND part alone";

        BITMAPINFO Bmi = {};
        Bmi.bmiHeader.biSize = sizeof Bmi.bmiHeader;
        Bmi.bmiHeader.biWidth = 32;
        // A negative height asks for the rows from top to bottom. At 32 bits a pixel each row is
        // 128 bytes with no padding, so 32 * 32 DWORDs hold the whole image.
        Bmi.bmiHeader.biHeight = -32;
        Bmi.bmiHeader.biPlanes = 1;
        Bmi.bmiHeader.biBitCount = 32;
        Bmi.bmiHeader.biCompression = BI_RGB;
        std::vector<DWORD> Rgb(32 * 32);
        HDC Dc = GetDC(nullptr);
        // GetDIBits returns the number of rows it copied, so 32 means that the whole picture was
        // read.
        EXPECT_EQ(32, GetDIBits(Dc, Info.hbmColor, 0, 32, Rgb.data(), &Bmi, DIB_RGB_COLORS));
        ReleaseDC(nullptr, Dc);
        Pixels.push_back(Rgb);
        DeleteObject(Info.hbmColor);
        DeleteObject(Info.hbmMask);
        // LoadIconA gives a shared icon of the module: it is not destroyed.
    }
    // Fatal, because the comparisons below index both elements. Pixels is filled later in the same
    // loop pass as Images, and a fatal failure between the two leaves the test, so the sizes agree
    // here.
    ASSERT_EQ(2u, Images.size());
    EXPECT_TRUE(Images[0] != Images[1]) << "the two pictures differ in the resources";
    EXPECT_TRUE(Pixels[0] != Pixels[1]) << "and as Windows loads them";
}

// A version resource is a tree of nodes: u16 length, u16 value length, u16 type, a
// UTF-16 key with its zero, padding to 4, the value, padding to 4, the children.
struct TVersionNode {
    // Holds one byte per UTF-16 unit, which is enough for the ASCII keys compared in the tests.
    std::string Key;
    // The raw bytes of the value, not decoded: text stays UTF-16 with its zeros.
    std::string Value;
    std::vector<TVersionNode> Children;
};

// Rounds up to a multiple of 4: 38 becomes 40, and 40 stays 40. The parser applies it to offsets
// from the start of the data, where the root node begins.
size_t Align4(size_t N)
{
    return (N + 3) & ~size_t(3);
}

// Reads the node at Pos and, by recursion, its children. Limit is the first offset the node may
// not reach, and End receives the offset just past it, without the padding that may follow. A
// length, key or value that does not fit gives false, which passes up through all the callers;
// Node may then be partly filled.
bool ParseVersionNode(const std::string& Data, size_t Pos, size_t Limit, TVersionNode& Node,
                      size_t& End)
{
    auto Word = [&](size_t At) {
        // The casts keep bytes from 0x80 up from being sign-extended: E4 04 reads as 0x04E4, or
        // 1252.
        return static_cast<unsigned>(static_cast<uint8_t>(Data[At]) |
                                     static_cast<uint8_t>(Data[At + 1]) << 8);
    };
    // The subtraction is unsigned, so Pos must not exceed Limit. The root call passes 0, and the
    // recursive call is made only while P < End.
    if (Limit > Data.size() || Limit - Pos < 6)
        return false;
    const size_t Length = Word(Pos), ValueLength = Word(Pos + 2), Type = Word(Pos + 4);
    // The length includes the 6-byte header, so a smaller one cannot be right.
    if (Length < 6 || Length > Limit - Pos)
        return false;
    End = Pos + Length;
    size_t P = Pos + 6;
    for (;;) {
        // The key's zero must lie inside the node; without it the loop stops here instead of
        // reading on into the next node.
        if (P + 2 > End)
            return false;
        const unsigned C = Word(P);
        P += 2;
        if (C == 0)
            break;
        Node.Key += static_cast<char>(C);
    }
    // For the root, the header and the 16 units of VS_VERSION_INFO with its zero end at 6 + 32 =
    // 38, so the value starts at 40.
    P = Align4(P);
    const size_t ValueBytes = Type == 1 ? 2 * ValueLength : ValueLength;
    if (ValueBytes > 0) {
        if (P + ValueBytes > End)
            return false;
        Node.Value = Data.substr(P, ValueBytes);
        P = Align4(P + ValueBytes);
    }
    while (P < End) {
        TVersionNode Child;
        size_t ChildEnd;
        // The parent's End becomes the child's Limit, so a child cannot claim bytes outside its
        // parent.
        if (!ParseVersionNode(Data, P, End, Child, ChildEnd))
            return false;
        Node.Children.push_back(Child);
        // After the last child the rounding may carry P past End, which simply ends the loop.
        P = Align4(ChildEnd);
    }
    return true;
}

// Both version tests use this list: one asks for each field by name, the other requires the string
// table to have exactly these keys. A field added to the record has to be added here too.
const char* const kStringFields[] = {"Comments",        "CompanyName",      "FileDescription",
                                     "FileVersion",     "InternalName",     "LegalCopyright",
                                     "LegalTrademarks", "OriginalFilename", "ProductName",
                                     "ProductVersion"};

TEST_F(PackageResources, VersionRecordAsVerQueryValueReadsIt)
{
    DWORD Ignored = 0;
    const DWORD Size = GetFileVersionInfoSizeA(FPath.c_str(), &Ignored);
    ASSERT_NE(0u, Size) << "no version record (error " << GetLastError() << ")";
    std::vector<char> Block(Size);
    ASSERT_TRUE(GetFileVersionInfoA(FPath.c_str(), 0, Size, Block.data()));

    void* P = nullptr;
    UINT Len = 0;
    // A single backslash asks for the fixed part of the record. The pointer returned leads into
    // Block, so it is not freed and is valid only while Block lives.
    ASSERT_TRUE(VerQueryValueA(Block.data(), "\\", &P, &Len));
    ASSERT_EQ(sizeof(VS_FIXEDFILEINFO), Len);
    VS_FIXEDFILEINFO Fixed;
    std::memcpy(&Fixed, P, sizeof Fixed);
    EXPECT_EQ(0xFEEF04BDu, Fixed.dwSignature);
    // The high word is the major number and the low word the minor: 0x00010000 is 1 and 0.
    EXPECT_EQ(0x00010000u, Fixed.dwFileVersionMS) << "file version 1.0";
    EXPECT_EQ(0u, Fixed.dwFileVersionLS) << "file version .0.0";
    EXPECT_EQ(0x00010000u, Fixed.dwProductVersionMS) << "product version 1.0";
    EXPECT_EQ(0u, Fixed.dwProductVersionLS) << "product version .0.0";
    EXPECT_EQ(0x3Fu, Fixed.dwFileFlagsMask);
    EXPECT_EQ(0u, Fixed.dwFileFlags);
    EXPECT_EQ(static_cast<DWORD>(VOS__WINDOWS32), Fixed.dwFileOS);
    EXPECT_EQ(static_cast<DWORD>(VFT_APP), Fixed.dwFileType) << "application, on purpose";
    EXPECT_EQ(0u, Fixed.dwFileSubtype);
    EXPECT_EQ(0u, Fixed.dwFileDateMS);
    EXPECT_EQ(0u, Fixed.dwFileDateLS);

    for (const char* Field : kStringFields) {
        // The table's name is the language and code page in hexadecimal, 0409 and 04E4; the
        // translation entry checked at the end holds the same pair as numbers.
        const std::string Query = std::string("\\StringFileInfo\\040904E4\\") + Field;
        // Only the two version fields have text; the other eight must be present but empty.
        const std::string Expected =
            std::strcmp(Field, "FileVersion") == 0 || std::strcmp(Field, "ProductVersion") == 0
                ? "1.0.0.0"
                : "";
        // Cleared for each field, so that a result left from the previous query cannot pass for
        // this one.
        P = nullptr;
        Len = 0;
        ASSERT_TRUE(VerQueryValueA(Block.data(), Query.c_str(), &P, &Len)) << Field << " missing";
        ASSERT_NE(nullptr, P) << Field;
        EXPECT_EQ(Expected, std::string(static_cast<const char*>(P))) << Field;
    }

    ASSERT_TRUE(VerQueryValueA(Block.data(), "\\VarFileInfo\\Translation", &P, &Len));
    ASSERT_EQ(4u, Len) << "one translation entry";
    WORD Translation[2];
    std::memcpy(Translation, P, sizeof Translation);
    EXPECT_EQ(0x0409, Translation[0]) << "U.S. English";
    EXPECT_EQ(1252, Translation[1]) << "Windows Latin-1";
}

// VerQueryValueA only answers what it is asked; the record's own tree shows that
// nothing else is in it.
TEST_F(PackageResources, VersionRecordHoldsNothingElse)
{
    // Takes the raw resource, in which the text is still UTF-16, because the parser works on the
    // stored layout.
    const std::string Data = Resource(MAKEINTRESOURCEA(1), RT_VERSION);
    TVersionNode Root;
    size_t End = 0;
    ASSERT_TRUE(ParseVersionNode(Data, 0, Data.size(), Root, End)) << "a well-formed tree";
    EXPECT_EQ("VS_VERSION_INFO", Root.Key);
    EXPECT_EQ(sizeof(VS_FIXEDFILEINFO), Root.Value.size());
    ASSERT_EQ(2u, Root.Children.size()) << "StringFileInfo and VarFileInfo";

    // The children are taken by position, so the test also fixes their order: strings first, then
    // variables.
    const TVersionNode& Strings = Root.Children[0];
    EXPECT_EQ("StringFileInfo", Strings.Key);
    ASSERT_EQ(1u, Strings.Children.size()) << "one string table";
    EXPECT_EQ("040904E4", Strings.Children[0].Key);
    std::set<std::string> Keys;
    for (const TVersionNode& S : Strings.Children[0].Children) {
        // The insertion reports whether the key was new. The set comparison below could not show a
        // repeated key, since a set keeps just one of them.
        EXPECT_TRUE(Keys.insert(S.Key).second) << S.Key << " twice";
        EXPECT_TRUE(S.Children.empty()) << S.Key;
    }
    EXPECT_EQ(std::set<std::string>(std::begin(kStringFields), std::end(kStringFields)), Keys);

    const TVersionNode& Vars = Root.Children[1];
    EXPECT_EQ("VarFileInfo", Vars.Key);
    ASSERT_EQ(1u, Vars.Children.size());
    EXPECT_EQ("Translation", Vars.Children[0].Key);
    // Two little-endian words: 09 04 is 0x0409, and E4 04 is 0x04E4.
    EXPECT_EQ(BYTES("\x09\x04\xE4\x04"), Vars.Children[0].Value);
}

// What the module carries and nothing besides (no manifest, no stray resource).
TEST_F(PackageResources, NoOtherResources)
{
    std::map<std::string, std::set<std::string>> Found;
    // Static members of a local struct can serve as plain Win32 callbacks. Type runs for each
    // resource type and starts an enumeration of that type's names, handing on Param, the address
    // of Found, so that Name can fill the map. Both return TRUE to keep the enumeration going.
    struct TEnum {
        static std::string Id(LPCSTR S)
        {
            return IS_INTRESOURCE(S) ? "#" + std::to_string(reinterpret_cast<ULONG_PTR>(S))
                                     : std::string(S);
        }
        static BOOL CALLBACK Name(HMODULE, LPCSTR Type, LPSTR Name, LONG_PTR Param)
        {
            (*reinterpret_cast<std::map<std::string, std::set<std::string>>*>(Param))[Id(Type)]
                .insert(Id(Name));
            return TRUE;
        }
        static BOOL CALLBACK Type(HMODULE Module, LPSTR Type, LONG_PTR Param)
        {
            EnumResourceNamesA(Module, Type, &TEnum::Name, Param);
            return TRUE;
        }
    };
    ASSERT_TRUE(EnumResourceTypesA(FModule, &TEnum::Type, reinterpret_cast<LONG_PTR>(&Found)));

    const std::string kIcon = TEnum::Id(RT_ICON);
    // If there were no icons, indexing the map would create an empty set, and the count below
    // would fail with no special case.
    std::set<std::string> IconImages = Found[kIcon];
    // The numbers of the icon images are not fixed by this test, so they are only counted and then
    // removed. What remains is compared exactly, and an additional type or name makes it fail.
    Found.erase(kIcon);
    EXPECT_EQ(2u, IconImages.size()) << "one image per group";

    const std::map<std::string, std::set<std::string>> kExpected = {
        {TEnum::Id(RT_RCDATA), {"DESCRIPTION", "PACKAGEINFO", "PACKAGEOPTIONS", "TSCRIPTFORM"}},
        {TEnum::Id(RT_GROUP_ICON), {"#100", "MAINICON"}},
        {TEnum::Id(RT_VERSION), {"#1"}},
    };
    EXPECT_EQ(kExpected, Found);
}

// The IDE finds each unit's Register by the name RegisterEntryName computes; the
// probe DLL is built by the same compiler and linker as the package, so its export
// table says what that name really is.
TEST(RegisterEntryName, FindsWhatTheCompilerExports)
{
    const std::string Path = BinPath("package_register_probe.dll");
    // Loaded as a real module, unlike the package above, because GetProcAddress does not work on a
    // module mapped as a data file.
    HMODULE Probe = LoadLibraryA(Path.c_str());
    ASSERT_NE(nullptr, Probe) << "cannot load " << Path << " (error " << GetLastError() << ")";
    // Covers a plain unit name, a dotted one, and a dotted one whose two parts are the same.
    for (const char* Unit : {"Quorvel_probe", "Vcl.Forms", "Twice.Twice"}) {
        const std::string Entry = RegisterEntryName(Unit);
        // The cast turns the function pointer into an object pointer, which the test macro can
        // compare with null and print.
        EXPECT_NE(nullptr, reinterpret_cast<void*>(GetProcAddress(Probe, Entry.c_str())))
            << Unit << ": " << Entry << " is not exported";
    }
    FreeLibrary(Probe);
}

} // namespace
