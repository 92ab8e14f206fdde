/*
 * Converts package information between raw bytes and TPackageInfo, builds the mangled Register
 * name of a unit and turns UTF-16LE description text into 8-bit text. ReadPackageInfo drives one
 * TPackageInfoReader whose position only moves forward, so its calls must follow the order of the
 * layout; WritePackageInfo appends the same parts in that order. Broken input surfaces as
 * EReadError, a name that cannot be written or mangled as EConvertError. RegisterEntryName and
 * DecodeDescription work on their arguments alone.
 */
#include "PackageInfo.h"

#include <string>

namespace {

// The least a required package takes: hash, one name byte, zero. A contained unit has
// its flags byte besides. Counts are checked against these before anything is sized
// from them.
constexpr size_t kMinRequireSize = 3;
constexpr size_t kMinUnitSize = 4;

// A cursor over bytes it does not own, so the caller's buffer must outlive it. FPos never passes
// FSize, which keeps the subtraction FSize - FPos from wrapping round.
class TPackageInfoReader {
public:
    // Null Data counts as zero bytes whatever Size says, so the first read raises EReadError
    // instead of touching memory.
    TPackageInfoReader(const void* Data, size_t Size)
        : FData(static_cast<const uint8_t*>(Data)), FSize(Data ? Size : 0)
    {
    }

    uint32_t ReadU32(const char* What)
    {
        Need(4, What);
        uint32_t V = 0;
        // Shifting byte by byte makes the result independent of the host's byte order and
        // alignment: 01 02 00 00 gives 0x0201, which is 513.
        for (int I = 0; I < 4; ++I)
            V |= static_cast<uint32_t>(FData[FPos + I]) << (8 * I);
        FPos += 4;
        return V;
    }

    uint8_t ReadByte(const AnsiString& What)
    {
        Need(1, What);
        return FData[FPos++];
    }

    AnsiString ReadName(const AnsiString& What)
    {
        const size_t Start = FPos;
        size_t End = Start;
        while (End < FSize && FData[End] != 0)
            ++End;
        // Tested before the empty case: with no bytes left, Start, End and FSize are all equal,
        // and the fault to report is the missing zero.
        if (End == FSize)
            Fail(What + " at offset " + std::to_string(Start) + " has no terminating zero");
        if (End == Start)
            Fail(What + " at offset " + std::to_string(Start) + " is empty");
        // Steps over the zero, so the next read begins at the following field.
        FPos = End + 1;
        return AnsiString(reinterpret_cast<const char*>(FData + Start), End - Start);
    }

    // A count is believable only if the bytes after it could hold that many entries.
    void CheckCount(uint32_t Count, size_t MinEntrySize, const char* What)
    {
        // Dividing the bytes left avoids the overflow that multiplying the count could cause. With
        // 10 bytes left and entries of at least 3, a count of 3 passes and 4 fails. The message's
        // FPos - 4 points at the count itself, so call this directly after ReadU32.
        const size_t Left = FSize - FPos;
        if (Count > Left / MinEntrySize)
            Fail(std::string(What) + " " + std::to_string(Count) + " at offset " +
                 std::to_string(FPos - 4) + " is more than the " + std::to_string(Left) +
                 " bytes after it can hold");
    }

private:
    void Need(size_t N, const AnsiString& What)
    {
        if (FSize - FPos < N)
            Fail("data ends at offset " + std::to_string(FSize) + " inside " + What +
                 " at offset " + std::to_string(FPos) + " (" + std::to_string(N) +
                 " bytes needed)");
    }

    [[noreturn]] void Fail(const AnsiString& Msg) const
    {
        throw EReadError("Invalid package information: " + Msg);
    }

    const uint8_t* FData;
    size_t FSize;
    size_t FPos = 0;
};

void PutU32(AnsiString& Out, uint32_t V)
{
    for (int I = 0; I < 4; ++I)
        Out += static_cast<char>((V >> (8 * I)) & 0xFF);
}

void PutName(AnsiString& Out, const AnsiString& Name)
{
    // ReadName would end at an inner zero and refuses an empty name, so neither may be written.
    if (Name.empty() || Name.find('\0') != AnsiString::npos)
        throw EConvertError("'" + AnsiString(Name.c_str()) +
                            "' cannot be a name in package information");
    Out += Name;
    Out += '\0';
}

bool IsIdentifier(const AnsiString& S)
{
    // A leading digit would also run into the length prefix that RegisterEntryName puts before
    // each name.
    if (S.empty() || (S[0] >= '0' && S[0] <= '9'))
        return false;
    for (char C : S)
        if (!((C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || (C >= '0' && C <= '9') ||
              C == '_'))
            return false;
    return true;
}

} // namespace

bool operator==(const TPackageRequire& A, const TPackageRequire& B)
{
    return A.Hash == B.Hash && A.Name == B.Name;
}

bool operator==(const TPackageUnit& A, const TPackageUnit& B)
{
    return A.Flags == B.Flags && A.Hash == B.Hash && A.Name == B.Name;
}

bool operator==(const TPackageInfo& A, const TPackageInfo& B)
{
    // The vectors compare entry by entry, so the same packages or units in another order make the
    // two unequal.
    return A.Flags == B.Flags && A.Requires == B.Requires && A.Contains == B.Contains;
}

TPackageInfo ReadPackageInfo(const void* Data, size_t Size)
{
    TPackageInfoReader R(Data, Size);
    TPackageInfo Info;
    Info.Flags = R.ReadU32("the flags");

    const uint32_t RequiresCount = R.ReadU32("the requires count");
    R.CheckCount(RequiresCount, kMinRequireSize, "requires count");
    Info.Requires.reserve(RequiresCount);
    for (uint32_t I = 0; I < RequiresCount; ++I) {
        // Entries are numbered from 1 in error messages.
        const AnsiString What = "required package " + std::to_string(I + 1);
        TPackageRequire P;
        P.Hash = R.ReadByte("the hash of " + What);
        P.Name = R.ReadName("the name of " + What);
        Info.Requires.push_back(std::move(P));
    }

    const uint32_t ContainsCount = R.ReadU32("the contains count");
    R.CheckCount(ContainsCount, kMinUnitSize, "contains count");
    Info.Contains.reserve(ContainsCount);
    for (uint32_t I = 0; I < ContainsCount; ++I) {
        const AnsiString What = "contained unit " + std::to_string(I + 1);
        TPackageUnit U;
        U.Flags = R.ReadByte("the flags of " + What);
        U.Hash = R.ReadByte("the hash of " + What);
        U.Name = R.ReadName("the name of " + What);
        Info.Contains.push_back(std::move(U));
    }
    return Info;
}

AnsiString WritePackageInfo(const TPackageInfo& Info)
{
    AnsiString Out;
    PutU32(Out, Info.Flags);
    PutU32(Out, static_cast<uint32_t>(Info.Requires.size()));
    for (const TPackageRequire& P : Info.Requires) {
        Out += static_cast<char>(P.Hash);
        PutName(Out, P.Name);
    }
    PutU32(Out, static_cast<uint32_t>(Info.Contains.size()));
    for (const TPackageUnit& U : Info.Contains) {
        Out += static_cast<char>(U.Flags);
        Out += static_cast<char>(U.Hash);
        PutName(Out, U.Name);
    }
    return Out;
}

// Itanium C++ ABI: a namespace-qualified function with no parameters is
// _Z N <length><name>... E v, except that the namespace std has its own
// abbreviation St, which also stands alone without N...E.
AnsiString RegisterEntryName(const AnsiString& UnitName)
{
    std::vector<AnsiString> Scopes;
    size_t Start = 0;
    for (;;) {
        const size_t Dot = UnitName.find('.', Start);
        // "Vcl.Forms" yields "Vcl" and then "Forms". A leading, trailing or doubled dot yields an
        // empty piece, which IsIdentifier rejects, as it does for an empty unit name.
        Scopes.push_back(UnitName.substr(Start, Dot == AnsiString::npos ? AnsiString::npos
                                                                        : Dot - Start));
        if (!IsIdentifier(Scopes.back()))
            throw EConvertError("'" + UnitName + "' is not a valid unit name");
        if (Dot == AnsiString::npos)
            break;
        Start = Dot + 1;
    }

    AnsiString Nested;
    size_t First = 0;
    // Only the outermost scope is abbreviated: "std.Foo" gives "_ZNSt3Foo8RegisterEv", while
    // "Foo.std" keeps "3std".
    if (Scopes[0] == "std") {
        Nested = "St";
        First = 1;
    }
    for (size_t I = First; I < Scopes.size(); ++I)
        Nested += std::to_string(Scopes[I].size()) + Scopes[I];
    Nested += "8Register";
    // The unit name "std" alone gives "_ZSt8Registerv".
    if (Scopes.size() == 1 && First == 1)
        return "_Z" + Nested + "v";
    return "_ZN" + Nested + "Ev";
}

AnsiString DecodeDescription(const void* Data, size_t Size)
{
    AnsiString Text;
    if (!Data)
        return Text;
    const uint8_t* P = static_cast<const uint8_t*>(Data);
    const size_t Chars = Size / 2;
    for (size_t I = 0; I < Chars; ++I) {
        const unsigned C = P[2 * I] | (P[2 * I + 1] << 8);
        if (C == 0)
            break;
        // Latin-1 codes equal the first 256 Unicode code points, so the low byte is already the
        // character.
        if (C <= 0xFF) {
            Text += static_cast<char>(C);
            continue;
        }
        Text += '?';
        // A high surrogate with its low one is one character, so one '?'.
        if (C >= 0xD800 && C <= 0xDBFF && I + 1 < Chars) {
            // The test of I + 1 against Chars keeps this read inside the data. A high surrogate
            // without a partner costs one '?', and the unit after it is then decoded on its own.
            const unsigned Next = P[2 * I + 2] | (P[2 * I + 3] << 8);
            if (Next >= 0xDC00 && Next <= 0xDFFF)
                ++I;
        }
    }
    return Text;
}
