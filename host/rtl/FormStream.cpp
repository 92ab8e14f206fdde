// The tree of a form stream: its values and how they compare. The four forms of
// reading and writing it are FormBinaryReader.cpp, FormBinaryWriter.cpp,
// FormTextReader.cpp and FormTextWriter.cpp.
#include "FormStream.h"

#include "FormStreamBytes.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

namespace FormStreamBytes {

// Appends the low Count bytes, lowest first, and drops the rest: 0x1234 with Count 2 appends 0x34,
// 0x12. The byte order does not depend on the machine.
void PutLE(AnsiString& Out, uint64_t Value, int Count)
{
    for (int I = 0; I < Count; ++I)
        Out += static_cast<char>((Value >> (8 * I)) & 0xFF);
}

// Bytes must hold at least Count bytes, and Count may be at most 8; neither is checked here. The
// uint8_t cast keeps a byte such as 0x80 from being sign-extended over the higher bits.
uint64_t GetLE(const AnsiString& Bytes, int Count)
{
    uint64_t Value = 0;
    for (int I = 0; I < Count; ++I)
        Value |= uint64_t(static_cast<uint8_t>(Bytes[I])) << (8 * I);
    return Value;
}

// The 80-bit extended layout: a 64-bit significand with an explicit integer bit,
// then 15 bits of exponent (bias 16383) and the sign. Converted by arithmetic, not by
// reinterpreting a long double, which has other layouts on other compilers.
AnsiString DoubleToExtended(double D)
{
    // Zero passes through none of the branches below and keeps both parts 0.
    uint64_t Significand = 0;
    unsigned Exponent = 0;
    if (std::isnan(D)) {
        Significand = 0xC000000000000000ull;
        Exponent = 0x7FFF;
    } else if (std::isinf(D)) {
        Significand = 0x8000000000000000ull;
        Exponent = 0x7FFF;
    } else if (D != 0) {
        int E = 0;
        double F = std::frexp(std::fabs(D), &E); // [0.5, 1): 53 bits fit in 64 exactly
        Significand = static_cast<uint64_t>(std::ldexp(F, 64));
        // frexp gives a fraction in [0.5, 1), but the format counts from [1, 2), hence E - 1. For
        // 1.0, F is 0.5 and E is 1: the significand becomes 2^63 and the exponent 16383.
        Exponent = static_cast<unsigned>(E - 1 + 16383);
    }
    // signbit rather than a comparison with 0, so that negative zero and a NaN's sign are kept.
    if (std::signbit(D))
        Exponent |= 0x8000;
    AnsiString Out;
    PutLE(Out, Significand, 8);
    PutLE(Out, Exponent, 2);
    return Out;
}

// Expects 10 bytes; AsFloat checks this before calling.
double ExtendedToDouble(const AnsiString& Bytes)
{
    uint64_t Significand = GetLE(Bytes, 8);
    unsigned SignExp = static_cast<unsigned>(GetLE(Bytes.substr(8), 2));
    int Exponent = SignExp & 0x7FFF;
    // At the top exponent the shift drops the explicit integer bit, leaving zero for infinity and
    // anything else for NaN. Otherwise the significand counts as an integer with 63 fraction bits,
    // hence the extra -63: 2^63 with exponent 16383 gives 1.0. Exponent 0 is scaled like 1, as
    // denormals are. Values beyond a double's range become infinity or zero.
    double R;
    if (Exponent == 0x7FFF)
        R = (Significand << 1) == 0 ? std::numeric_limits<double>::infinity()
                                    : std::numeric_limits<double>::quiet_NaN();
    else if (Significand == 0)
        R = 0;
    else
        R = std::ldexp(static_cast<double>(Significand), (Exponent == 0 ? 1 : Exponent) - 16383 - 63);
    return (SignExp & 0x8000) ? -R : R;
}

AnsiString DoubleBytes(double D)
{
    uint64_t Bits;
    // Copies the bits instead of converting the number; a cast would turn 1.5 into 1.
    std::memcpy(&Bits, &D, sizeof(Bits));
    AnsiString Out;
    PutLE(Out, Bits, 8);
    return Out;
}

AnsiString SingleBytes(double D)
{
    float F;
    // Conversion of a double outside float's range is undefined in C++, so large values and
    // infinities are handled before the cast.
    if (std::isnan(D))
        F = std::numeric_limits<float>::quiet_NaN();
    else if (std::fabs(D) > FLT_MAX)
        F = std::signbit(D) ? -std::numeric_limits<float>::infinity()
                            : std::numeric_limits<float>::infinity();
    else
        F = static_cast<float>(D);
    uint32_t Bits;
    std::memcpy(&Bits, &F, sizeof(Bits));
    AnsiString Out;
    PutLE(Out, Bits, 4);
    return Out;
}

// Zero means "not kept as float bytes", which IsFloat relies on. vaCurrency falls there because
// its amount is in Integer.
int FloatSize(TValueType Type)
{
    switch (Type) {
    case vaExtended: return 10;
    case vaSingle: return 4;
    case vaDate: return 8;
    default: return 0;
    }
}

// vaCurrency is left out although it uses Integer too: its number counts ten-thousandths, so it
// must not pass for a plain integer.
bool IsIntegerType(TValueType T)
{
    return T == vaInt8 || T == vaInt16 || T == vaInt32 || T == vaInt64;
}

} // namespace FormStreamBytes

using namespace FormStreamBytes;

TStreamValue TStreamValue::Int(int64_t Value)
{
    TStreamValue V;
    // The ranges are signed, so 127 is a vaInt8 but 200 already needs vaInt16.
    if (Value >= INT8_MIN && Value <= INT8_MAX)
        V.Type = vaInt8;
    else if (Value >= INT16_MIN && Value <= INT16_MAX)
        V.Type = vaInt16;
    else if (Value >= INT32_MIN && Value <= INT32_MAX)
        V.Type = vaInt32;
    else
        V.Type = vaInt64;
    V.Integer = Value;
    return V;
}

TStreamValue TStreamValue::Str(const AnsiString& Text)
{
    TStreamValue V;
    // 255 is the most that vaString's length byte can express.
    V.Type = Text.size() <= 255 ? vaString : vaLString;
    V.Bytes = Text;
    return V;
}

TStreamValue TStreamValue::Ident(const AnsiString& Name)
{
    TStreamValue V;
    V.Type = vaIdent;
    V.Bytes = Name;
    return V;
}

TStreamValue TStreamValue::Bool(bool Value)
{
    TStreamValue V;
    V.Type = Value ? vaTrue : vaFalse;
    return V;
}

TStreamValue TStreamValue::Nil()
{
    TStreamValue V;
    V.Type = vaNil;
    return V;
}

TStreamValue TStreamValue::Binary(const AnsiString& Data)
{
    TStreamValue V;
    V.Type = vaBinary;
    V.Bytes = Data;
    return V;
}

TStreamValue TStreamValue::SetOf(std::vector<AnsiString> Names)
{
    TStreamValue V;
    V.Type = vaSet;
    V.Members = std::move(Names);
    return V;
}

TStreamValue TStreamValue::ListOf(std::vector<TStreamValue> Values)
{
    TStreamValue V;
    V.Type = vaList;
    V.List = std::move(Values);
    return V;
}

TStreamValue TStreamValue::CollectionOf(std::vector<TStreamItem> Items)
{
    TStreamValue V;
    V.Type = vaCollection;
    V.Items = std::move(Items);
    return V;
}

TStreamValue TStreamValue::Float(double Value, TValueType Kind)
{
    TStreamValue V;
    switch (Kind) {
    case vaSingle:
        V.Type = vaSingle;
        V.Bytes = SingleBytes(Value);
        break;
    case vaDate:
        V.Type = vaDate;
        V.Bytes = DoubleBytes(Value);
        break;
    // Any other kind falls back to vaExtended, so the result is a float value whatever is passed.
    default:
        V.Type = vaExtended;
        V.Bytes = DoubleToExtended(Value);
        break;
    }
    return V;
}

// The amount comes already scaled: 12.5 is passed as 125000.
TStreamValue TStreamValue::Currency(int64_t TenThousandths)
{
    TStreamValue V;
    V.Type = vaCurrency;
    V.Integer = TenThousandths;
    return V;
}

TStreamValue TStreamValue::WideStr(const std::vector<uint16_t>& Units)
{
    TStreamValue V;
    V.Type = vaWString;
    for (uint16_t U : Units)
        PutLE(V.Bytes, U, 2);
    return V;
}

bool TStreamValue::IsInteger() const
{
    return IsIntegerType(Type);
}

bool TStreamValue::IsString() const
{
    return Type == vaString || Type == vaLString || Type == vaUTF8String || Type == vaWString;
}

bool TStreamValue::IsFloat() const
{
    return FloatSize(Type) != 0;
}

double TStreamValue::AsFloat() const
{
    // Bytes of the wrong length also give NaN, which keeps GetLE below from reading past the end
    // of a value filled in by hand.
    if (!IsFloat() || Bytes.size() != static_cast<size_t>(FloatSize(Type)))
        return std::numeric_limits<double>::quiet_NaN();
    if (Type == vaExtended)
        return ExtendedToDouble(Bytes);
    if (Type == vaSingle) {
        uint32_t Bits = static_cast<uint32_t>(GetLE(Bytes, 4));
        float F;
        std::memcpy(&F, &Bits, sizeof(F));
        return F;
    }
    uint64_t Bits = GetLE(Bytes, 8);
    double D;
    std::memcpy(&D, &Bits, sizeof(D));
    return D;
}

std::vector<uint16_t> TStreamValue::WideUnits() const
{
    std::vector<uint16_t> Units;
    if (Type != vaWString)
        return Units;
    // Writing the test as I + 1 avoids an unsigned underflow on empty data. An odd last byte is
    // ignored.
    for (size_t I = 0; I + 1 < Bytes.size(); I += 2)
        Units.push_back(static_cast<uint16_t>(uint8_t(Bytes[I]) | (uint8_t(Bytes[I + 1]) << 8)));
    return Units;
}

const TStreamProperty* TStreamObject::FindProperty(const AnsiString& PropName) const
{
    // Searching from the back matches the form reader, where the later of two equal names takes
    // effect. The pointer leads into Properties and becomes invalid when that vector is changed.
    for (auto It = Properties.rbegin(); It != Properties.rend(); ++It)
        if (SameText(It->Name, PropName))
            return &*It;
    return nullptr;
}

bool operator==(const TStreamValue& A, const TStreamValue& B)
{
    // Integer tags are ignored here, so a 5 tagged vaInt8 equals a 5 tagged vaInt32. A vaCurrency
    // with the same Integer is not equal to either.
    if (A.IsInteger() || B.IsInteger())
        return A.IsInteger() && B.IsInteger() && A.Integer == B.Integer;
    auto ShortOrLong = [](TValueType T) { return T == vaString || T == vaLString; };
    if (ShortOrLong(A.Type) || ShortOrLong(B.Type))
        return ShortOrLong(A.Type) && ShortOrLong(B.Type) && A.Bytes == B.Bytes;
    // Floats compare by type and stored bytes, not by number: a NaN equals its own copy, while 1.0
    // as vaSingle differs from 1.0 as vaExtended. Lists and items compare recursively and in
    // order.
    return A.Type == B.Type && A.Integer == B.Integer && A.Bytes == B.Bytes &&
           A.Members == B.Members && A.List == B.List && A.Items == B.Items;
}

bool operator==(const TStreamProperty& A, const TStreamProperty& B)
{
    // Names must match in case here, unlike in FindProperty.
    return A.Name == B.Name && A.Value == B.Value;
}

bool operator==(const TStreamItem& A, const TStreamItem& B)
{
    // Order counts only if both items have one; a leftover number without HasOrder makes no
    // difference.
    return A.HasOrder == B.HasOrder && (!A.HasOrder || A.Order == B.Order) &&
           A.Properties == B.Properties;
}

bool operator==(const TStreamObject& A, const TStreamObject& B)
{
    // The flags are equal once the first test passes, so looking at A's ffChildPos is enough.
    // Without it ChildPos carries no meaning and is skipped.
    return A.Flags == B.Flags && ((A.Flags & ffChildPos) == 0 || A.ChildPos == B.ChildPos) &&
           A.ClassName == B.ClassName && A.Name == B.Name && A.Properties == B.Properties &&
           A.Children == B.Children;
}
