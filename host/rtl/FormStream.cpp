#include "FormStream.h"

#include "ExtendedText.h"

#include <cctype>
#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace {

AnsiString Decimal(int64_t Value)
{
    char Buf[24];
    auto R = std::to_chars(Buf, Buf + sizeof(Buf), Value);
    return AnsiString(Buf, R.ptr);
}

AnsiString Hex2(uint8_t B)
{
    static const char Digits[] = "0123456789ABCDEF";
    return AnsiString{Digits[B >> 4], Digits[B & 15]};
}

char AsciiLower(char C)
{
    return (C >= 'A' && C <= 'Z') ? static_cast<char>(C + 32) : C;
}

bool SameName(const AnsiString& A, const AnsiString& B)
{
    if (A.size() != B.size())
        return false;
    for (size_t I = 0; I < A.size(); ++I)
        if (AsciiLower(A[I]) != AsciiLower(B[I]))
            return false;
    return true;
}

// ---- Little-endian bytes and the float layouts ----

void PutLE(AnsiString& Out, uint64_t Value, int Count)
{
    for (int I = 0; I < Count; ++I)
        Out += static_cast<char>((Value >> (8 * I)) & 0xFF);
}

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
        Exponent = static_cast<unsigned>(E - 1 + 16383);
    }
    if (std::signbit(D))
        Exponent |= 0x8000;
    AnsiString Out;
    PutLE(Out, Significand, 8);
    PutLE(Out, Exponent, 2);
    return Out;
}

double ExtendedToDouble(const AnsiString& Bytes)
{
    uint64_t Significand = GetLE(Bytes, 8);
    unsigned SignExp = static_cast<unsigned>(GetLE(Bytes.substr(8), 2));
    int Exponent = SignExp & 0x7FFF;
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
    std::memcpy(&Bits, &D, sizeof(Bits));
    AnsiString Out;
    PutLE(Out, Bits, 8);
    return Out;
}

AnsiString SingleBytes(double D)
{
    float F;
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

int FloatSize(TValueType Type)
{
    switch (Type) {
    case vaExtended: return 10;
    case vaSingle: return 4;
    case vaDate: return 8;
    default: return 0;
    }
}

bool IsIntegerType(TValueType T)
{
    return T == vaInt8 || T == vaInt16 || T == vaInt32 || T == vaInt64;
}

} // namespace

// ---- The tree ----

TStreamValue TStreamValue::Int(int64_t Value)
{
    TStreamValue V;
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
    default:
        V.Type = vaExtended;
        V.Bytes = DoubleToExtended(Value);
        break;
    }
    return V;
}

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
    for (size_t I = 0; I + 1 < Bytes.size(); I += 2)
        Units.push_back(static_cast<uint16_t>(uint8_t(Bytes[I]) | (uint8_t(Bytes[I + 1]) << 8)));
    return Units;
}

const TStreamProperty* TStreamObject::FindProperty(const AnsiString& PropName) const
{
    for (auto It = Properties.rbegin(); It != Properties.rend(); ++It)
        if (SameName(It->Name, PropName))
            return &*It;
    return nullptr;
}

bool operator==(const TStreamValue& A, const TStreamValue& B)
{
    if (A.IsInteger() || B.IsInteger())
        return A.IsInteger() && B.IsInteger() && A.Integer == B.Integer;
    auto ShortOrLong = [](TValueType T) { return T == vaString || T == vaLString; };
    if (ShortOrLong(A.Type) || ShortOrLong(B.Type))
        return ShortOrLong(A.Type) && ShortOrLong(B.Type) && A.Bytes == B.Bytes;
    return A.Type == B.Type && A.Integer == B.Integer && A.Bytes == B.Bytes &&
           A.Members == B.Members && A.List == B.List && A.Items == B.Items;
}

bool operator==(const TStreamProperty& A, const TStreamProperty& B)
{
    return A.Name == B.Name && A.Value == B.Value;
}

bool operator==(const TStreamItem& A, const TStreamItem& B)
{
    return A.HasOrder == B.HasOrder && (!A.HasOrder || A.Order == B.Order) &&
           A.Properties == B.Properties;
}

bool operator==(const TStreamObject& A, const TStreamObject& B)
{
    return A.Flags == B.Flags && ((A.Flags & ffChildPos) == 0 || A.ChildPos == B.ChildPos) &&
           A.ClassName == B.ClassName && A.Name == B.Name && A.Properties == B.Properties &&
           A.Children == B.Children;
}

// ---- Binary form: reading ----

namespace {

class TBinaryReader {
public:
    TBinaryReader(const uint8_t* Data, size_t Size) : FData(Data), FSize(Size) {}

    TStreamObject ReadRoot()
    {
        if (FSize < 4 || std::memcmp(FData, "TPF0", 4) != 0)
            Fail("not a form stream (the signature TPF0 is missing)", 0);
        FPos = 4;
        TStreamObject Root = ReadObject(1);
        if (FPos != FSize)
            Fail(Decimal(static_cast<int64_t>(FSize - FPos)) +
                     " bytes of unexpected data after the end of the root object",
                 FPos);
        return Root;
    }

private:
    const uint8_t* FData;
    size_t FSize;
    size_t FPos = 0;
    // Where we are, for messages: the object and property being read.
    AnsiString FObject;
    AnsiString FProperty;

    [[noreturn]] void Fail(const AnsiString& What, size_t At) const
    {
        AnsiString Where;
        if (!FProperty.empty())
            Where = " (property '" + FProperty + "' of '" + FObject + "')";
        else if (!FObject.empty())
            Where = " (object '" + FObject + "')";
        throw EReadError("Form stream: " + What + " at offset " +
                         Decimal(static_cast<int64_t>(At)) + Where);
    }

    size_t Left() const { return FSize - FPos; }

    [[noreturn]] void Truncated(const char* Expected) const
    {
        Fail(AnsiString("unexpected end of data, expected ") + Expected, FPos);
    }

    uint8_t Peek(const char* Expected) const
    {
        if (FPos >= FSize)
            Truncated(Expected);
        return FData[FPos];
    }

    uint8_t Byte(const char* Expected)
    {
        uint8_t B = Peek(Expected);
        ++FPos;
        return B;
    }

    uint64_t Fixed(int Count, const char* Expected)
    {
        if (Left() < static_cast<size_t>(Count))
            Truncated(Expected);
        uint64_t Value = 0;
        for (int I = 0; I < Count; ++I)
            Value |= uint64_t(FData[FPos + I]) << (8 * I);
        FPos += Count;
        return Value;
    }

    AnsiString Take(uint64_t Count, const char* Expected, size_t LengthAt)
    {
        if (Count > Left())
            Fail("a length of " + Decimal(static_cast<int64_t>(Count)) + " for " + Expected +
                     " runs past the end of the data (" + Decimal(static_cast<int64_t>(Left())) +
                     " bytes left)",
                 LengthAt);
        AnsiString Out(reinterpret_cast<const char*>(FData + FPos), static_cast<size_t>(Count));
        FPos += static_cast<size_t>(Count);
        return Out;
    }

    AnsiString ShortString(const char* Expected)
    {
        size_t At = FPos;
        uint8_t Length = Byte(Expected);
        return Take(Length, Expected, At);
    }

    // A 32-bit count followed by that many units of UnitSize bytes.
    AnsiString Counted(const char* Expected, unsigned UnitSize)
    {
        size_t At = FPos;
        uint64_t Count = Fixed(4, Expected);
        return Take(Count * UnitSize, Expected, At);
    }

    int64_t IntegerPayload(TValueType Type, const char* Expected)
    {
        switch (Type) {
        case vaInt8: return static_cast<int8_t>(Fixed(1, Expected));
        case vaInt16: return static_cast<int16_t>(Fixed(2, Expected));
        case vaInt32: return static_cast<int32_t>(Fixed(4, Expected));
        default: return static_cast<int64_t>(Fixed(8, Expected));
        }
    }

    // An integer whose tag is one of the 8-, 16- or 32-bit kinds (child positions
    // and collection item orders).
    int32_t SmallInteger(const char* Expected)
    {
        size_t At = FPos;
        TValueType Type = static_cast<TValueType>(Byte(Expected));
        if (Type != vaInt8 && Type != vaInt16 && Type != vaInt32)
            Fail(AnsiString("expected ") + Expected + " (an integer), found value type " +
                     Decimal(Type),
                 At);
        return static_cast<int32_t>(IntegerPayload(Type, Expected));
    }

    void CheckNesting(int Depth, size_t At) const
    {
        if (Depth > MaxStreamNesting)
            Fail("objects, lists and collections nest deeper than " +
                     Decimal(MaxStreamNesting) + " levels",
                 At);
    }

    TStreamValue ReadValue(int Depth)
    {
        size_t At = FPos;
        TStreamValue V;
        V.Type = static_cast<TValueType>(Byte("a value"));
        switch (V.Type) {
        case vaNull:
        case vaFalse:
        case vaTrue:
        case vaNil:
            break;
        case vaInt8:
        case vaInt16:
        case vaInt32:
        case vaInt64:
            V.Integer = IntegerPayload(V.Type, "an integer");
            break;
        case vaCurrency:
            V.Integer = static_cast<int64_t>(Fixed(8, "a currency value"));
            break;
        case vaExtended:
        case vaSingle:
        case vaDate:
            if (Left() < static_cast<size_t>(FloatSize(V.Type)))
                Truncated("a floating-point value");
            V.Bytes = Take(FloatSize(V.Type), "a floating-point value", At);
            break;
        case vaString:
            V.Bytes = ShortString("a string");
            break;
        case vaIdent:
            V.Bytes = ShortString("an identifier");
            break;
        case vaLString:
            V.Bytes = Counted("a long string", 1);
            break;
        case vaUTF8String:
            V.Bytes = Counted("a UTF-8 string", 1);
            break;
        case vaWString:
            V.Bytes = Counted("a wide string", 2);
            break;
        case vaBinary:
            V.Bytes = Counted("binary data", 1);
            break;
        case vaSet:
            for (;;) {
                AnsiString Member = ShortString("a set member or the end of the set");
                if (Member.empty())
                    break;
                V.Members.push_back(std::move(Member));
            }
            break;
        case vaList:
            CheckNesting(Depth + 1, At);
            while (Peek("a list element or the end of the list") != vaNull)
                V.List.push_back(ReadValue(Depth + 1));
            ++FPos;
            break;
        case vaCollection:
            CheckNesting(Depth + 1, At);
            ReadItems(V.Items, Depth + 1);
            break;
        default:
            Fail("unknown value type " + Decimal(V.Type), At);
        }
        return V;
    }

    void ReadItems(std::vector<TStreamItem>& Items, int Depth)
    {
        const AnsiString Property = FProperty;
        for (;;) {
            size_t At = FPos;
            uint8_t Tag = Peek("a collection item or the end of the collection");
            if (Tag == vaNull) {
                ++FPos;
                break;
            }
            TStreamItem Item;
            if (Tag != vaList) {
                Item.HasOrder = true;
                Item.Order = SmallInteger("the order of a collection item");
                At = FPos;
            }
            if (Byte("the start of a collection item") != vaList)
                Fail("expected the start of a collection item (a list), found value type " +
                         Decimal(FData[At]),
                     At);
            ReadProperties(Item.Properties, Depth);
            Items.push_back(std::move(Item));
            FProperty = Property;
        }
    }

    void ReadProperties(std::vector<TStreamProperty>& Properties, int Depth)
    {
        for (;;) {
            AnsiString Name = ShortString("a property name or the end of the properties");
            if (Name.empty())
                break;
            FProperty = Name;
            TStreamProperty P;
            P.Name = std::move(Name);
            P.Value = ReadValue(Depth);
            Properties.push_back(std::move(P));
        }
        FProperty.clear();
    }

    TStreamObject ReadObject(int Depth)
    {
        size_t At = FPos;
        CheckNesting(Depth, At);
        TStreamObject Obj;
        uint8_t Prefix = Peek("the class name of an object");
        if ((Prefix & 0xF0) == 0xF0) {
            ++FPos;
            Obj.Flags = Prefix & 0x0F;
            if (Obj.Flags & ~(ffInherited | ffChildPos | ffInline))
                Fail("unknown object flags 0x" + Hex2(Prefix), At);
            if (Obj.Flags & ffChildPos)
                Obj.ChildPos = SmallInteger("the position of a child object");
        }
        size_t ClassAt = FPos;
        Obj.ClassName = ShortString("the class name of an object");
        if (Obj.ClassName.empty())
            Fail("an object without a class name", ClassAt);
        Obj.Name = ShortString("the name of an object");

        const AnsiString Parent = FObject;
        FObject = Obj.Name.empty() ? "(" + Obj.ClassName + ")" : Obj.Name;
        ReadProperties(Obj.Properties, Depth);
        while (Peek("a child object or the end of the children") != 0)
            Obj.Children.push_back(ReadObject(Depth + 1));
        ++FPos;
        FObject = Parent;
        return Obj;
    }
};

// ---- Binary form: writing ----

class TBinaryWriter {
public:
    AnsiString Write(const TStreamObject& Root)
    {
        FOut = "TPF0";
        WriteObject(Root, 1);
        return std::move(FOut);
    }

private:
    AnsiString FOut;

    [[noreturn]] static void Fail(const AnsiString& What)
    {
        throw EWriteError("Form stream: " + What);
    }

    void Byte(uint8_t B) { FOut += static_cast<char>(B); }

    void ShortString(const AnsiString& S, const char* What)
    {
        if (S.size() > 255)
            Fail(AnsiString(What) + " '" + S.substr(0, 32) + "...' is longer than 255 bytes");
        Byte(static_cast<uint8_t>(S.size()));
        FOut += S;
    }

    void Counted(const AnsiString& S, size_t Count)
    {
        if (Count > UINT32_MAX)
            Fail("a value longer than 4 GB");
        PutLE(FOut, Count, 4);
        FOut += S;
    }

    void Integer(int64_t Value)
    {
        TStreamValue V = TStreamValue::Int(Value);
        Byte(V.Type);
        PutLE(FOut, static_cast<uint64_t>(Value),
              V.Type == vaInt8 ? 1 : V.Type == vaInt16 ? 2 : V.Type == vaInt32 ? 4 : 8);
    }

    static void CheckNesting(int Depth)
    {
        if (Depth > MaxStreamNesting)
            Fail("objects, lists and collections nest deeper than " +
                 Decimal(MaxStreamNesting) + " levels");
    }

    void WriteValue(const TStreamValue& V, int Depth, bool InList)
    {
        if (V.IsInteger()) {
            Integer(V.Integer);
            return;
        }
        switch (V.Type) {
        case vaNull:
            if (InList)
                Fail("a list cannot hold a null value: it would end the list");
            Byte(vaNull);
            break;
        case vaFalse:
        case vaTrue:
        case vaNil:
            Byte(V.Type);
            break;
        case vaCurrency:
            Byte(vaCurrency);
            PutLE(FOut, static_cast<uint64_t>(V.Integer), 8);
            break;
        case vaExtended:
        case vaSingle:
        case vaDate:
            if (V.Bytes.size() != static_cast<size_t>(FloatSize(V.Type)))
                Fail("a floating-point value of the wrong size");
            Byte(V.Type);
            FOut += V.Bytes;
            break;
        case vaString:
        case vaLString:
            if (V.Bytes.size() <= 255) {
                Byte(vaString);
                ShortString(V.Bytes, "a string");
            } else {
                Byte(vaLString);
                Counted(V.Bytes, V.Bytes.size());
            }
            break;
        case vaIdent:
            Byte(vaIdent);
            ShortString(V.Bytes, "the identifier");
            break;
        case vaUTF8String:
        case vaBinary:
            Byte(V.Type);
            Counted(V.Bytes, V.Bytes.size());
            break;
        case vaWString:
            if (V.Bytes.size() % 2)
                Fail("a wide string with an odd number of bytes");
            Byte(vaWString);
            Counted(V.Bytes, V.Bytes.size() / 2);
            break;
        case vaSet:
            Byte(vaSet);
            for (const AnsiString& M : V.Members) {
                if (M.empty())
                    Fail("an empty set member: it would end the set");
                ShortString(M, "the set member");
            }
            Byte(0);
            break;
        case vaList:
            CheckNesting(Depth + 1);
            Byte(vaList);
            for (const TStreamValue& E : V.List)
                WriteValue(E, Depth + 1, true);
            Byte(vaNull);
            break;
        case vaCollection:
            CheckNesting(Depth + 1);
            Byte(vaCollection);
            for (const TStreamItem& Item : V.Items) {
                if (Item.HasOrder)
                    Integer(Item.Order);
                Byte(vaList);
                WriteProperties(Item.Properties, Depth + 1);
            }
            Byte(vaNull);
            break;
        default:
            Fail("unknown value type " + Decimal(V.Type));
        }
    }

    void WriteProperties(const std::vector<TStreamProperty>& Properties, int Depth)
    {
        for (const TStreamProperty& P : Properties) {
            if (P.Name.empty())
                Fail("a property without a name: it would end the property list");
            ShortString(P.Name, "the property name");
            WriteValue(P.Value, Depth, false);
        }
        Byte(0);
    }

    void WriteObject(const TStreamObject& Obj, int Depth)
    {
        CheckNesting(Depth);
        if (Obj.Flags & ~(ffInherited | ffChildPos | ffInline))
            Fail("unknown object flags 0x" + Hex2(Obj.Flags));
        if (Obj.ClassName.empty())
            Fail("an object without a class name");
        // A class name of 240 bytes or more starts with a length byte that would read
        // as flags; a flag byte with no flags set keeps it unambiguous.
        if (Obj.Flags != 0 || Obj.ClassName.size() >= 0xF0)
            Byte(0xF0 | Obj.Flags);
        if (Obj.Flags & ffChildPos)
            Integer(Obj.ChildPos);
        ShortString(Obj.ClassName, "the class name");
        ShortString(Obj.Name, "the object name");
        WriteProperties(Obj.Properties, Depth);
        for (const TStreamObject& Child : Obj.Children)
            WriteObject(Child, Depth + 1);
        Byte(0);
    }
};

} // namespace

TStreamObject ReadBinaryStream(const void* Data, size_t Size)
{
    if (!Data && Size)
        throw EReadError("Form stream: no data at offset 0");
    return TBinaryReader(static_cast<const uint8_t*>(Data), Size).ReadRoot();
}

AnsiString WriteBinaryStream(const TStreamObject& Root)
{
    return TBinaryWriter().Write(Root);
}

// ---- Text form: reading ----

namespace {

bool IsIdentStart(char C)
{
    return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || C == '_';
}

bool IsIdentChar(char C)
{
    return IsIdentStart(C) || (C >= '0' && C <= '9');
}

int HexValue(char C)
{
    if (C >= '0' && C <= '9')
        return C - '0';
    if (C >= 'a' && C <= 'f')
        return C - 'a' + 10;
    if (C >= 'A' && C <= 'F')
        return C - 'A' + 10;
    return -1;
}

// Windows-1252 bytes 0x80..0x9F as UTF-16 units (the rest of the code page maps to
// itself), for a quoted character inside a string that also holds a #code above 255.
uint16_t Cp1252Unit(uint8_t B)
{
    static const uint16_t High[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    return (B >= 0x80 && B <= 0x9F) ? High[B - 0x80] : B;
}

// The exact value of a decimal literal in ten-thousandths, for currency literals,
// which must not go through a binary float. False when it does not fit in 64 bits.
bool DecimalToTenThousandths(const AnsiString& Text, int64_t& Out)
{
    size_t I = 0;
    bool Negative = false;
    if (I < Text.size() && Text[I] == '-') {
        Negative = true;
        ++I;
    }
    AnsiString Digits;
    int Scale = 0; // decimal exponent of the last digit
    bool Fraction = false;
    for (; I < Text.size() && (std::isdigit(uint8_t(Text[I])) || Text[I] == '.'); ++I) {
        if (Text[I] == '.') {
            Fraction = true;
            continue;
        }
        Digits += Text[I];
        if (Fraction)
            --Scale;
    }
    if (I + 1 < Text.size() && (Text[I] == 'e' || Text[I] == 'E')) {
        int Exp = 0;
        auto R = std::from_chars(Text.data() + I + 1 + (Text[I + 1] == '+'),
                                 Text.data() + Text.size(), Exp);
        if (R.ec != std::errc() || Exp > 100 || Exp < -100)
            return false;
        Scale += Exp;
    }
    Scale += 4;
    // |value| accumulated as a magnitude, so INT64_MIN's magnitude fits.
    const uint64_t Limit = Negative ? uint64_t(INT64_MAX) + 1 : uint64_t(INT64_MAX);
    uint64_t Magnitude = 0;
    size_t Keep = Digits.size();
    int RoundDigit = 0;
    if (Scale < 0) {
        size_t Drop = static_cast<size_t>(-Scale);
        if (Drop >= Digits.size()) {
            RoundDigit = Drop == Digits.size() ? Digits[0] - '0' : 0;
            Keep = 0;
        } else {
            Keep = Digits.size() - Drop;
            RoundDigit = Digits[Keep] - '0';
        }
        Scale = 0;
    }
    for (size_t D = 0; D < Keep; ++D) {
        if (Magnitude > (Limit - (Digits[D] - '0')) / 10)
            return false;
        Magnitude = Magnitude * 10 + (Digits[D] - '0');
    }
    for (; Scale > 0; --Scale) {
        if (Magnitude > Limit / 10)
            return false;
        Magnitude *= 10;
    }
    if (RoundDigit >= 5) {
        if (Magnitude == Limit)
            return false;
        ++Magnitude;
    }
    Out = Negative ? static_cast<int64_t>(0 - Magnitude) : static_cast<int64_t>(Magnitude);
    return true;
}

enum class TToken { End, Ident, Integer, Float, String, Binary, Symbol };

struct TTok {
    TToken Kind = TToken::End;
    int Line = 1;
    int Col = 1;
    AnsiString Text;   // identifier, symbol character, a number's literal text
    int64_t Integer = 0;
    double Float = 0;
    TExtended Extended; // the value of a vaExtended literal
    TValueType FloatType = vaExtended;
    // A string token: its bytes, and its UTF-16 units when a #code above 255 made it wide.
    AnsiString Narrow;
    std::vector<uint16_t> Wide;
    bool IsWide = false;
};

class TTextReader {
public:
    TTextReader(const AnsiString& Text, const AnsiString& FileName) : FText(Text), FFile(FileName) {}

    TStreamObject ReadRoot()
    {
        Next();
        TStreamObject Root = ReadObject(1);
        if (FTok.Kind != TToken::End)
            Fail(FTok, "expected the end of the file after the root object's 'end', found " +
                           Describe(FTok));
        return Root;
    }

private:
    const AnsiString& FText;
    AnsiString FFile;
    size_t FPos = 0;
    int FLine = 1;
    int FCol = 1;
    TTok FTok;

    [[noreturn]] void Fail(int Line, int Col, const AnsiString& What) const
    {
        throw EReadError(FFile + ":" + Decimal(Line) + ":" + Decimal(Col) + ": " + What);
    }
    [[noreturn]] void Fail(const TTok& At, const AnsiString& What) const { Fail(At.Line, At.Col, What); }

    static AnsiString Describe(const TTok& T)
    {
        switch (T.Kind) {
        case TToken::End: return "the end of the file";
        case TToken::Ident: return "'" + T.Text + "'";
        case TToken::Integer:
        case TToken::Float: return "the number " + T.Text;
        case TToken::String: return "a string";
        case TToken::Binary: return "binary data";
        case TToken::Symbol: return "'" + T.Text + "'";
        }
        return "?";
    }

    // ---- Characters ----

    bool AtEnd() const { return FPos >= FText.size(); }
    char Cur() const { return AtEnd() ? '\0' : FText[FPos]; }
    char Ahead(size_t N) const { return FPos + N < FText.size() ? FText[FPos + N] : '\0'; }

    void Advance()
    {
        char C = FText[FPos++];
        if (C == '\n' || (C == '\r' && Cur() != '\n')) {
            ++FLine;
            FCol = 1;
        } else {
            ++FCol;
        }
    }

    static bool IsBlank(char C)
    {
        return C == ' ' || C == '\t' || C == '\r' || C == '\n' || C == '\f' || C == '\v';
    }

    void SkipBlanks()
    {
        while (!AtEnd() && IsBlank(Cur()))
            Advance();
    }

    static AnsiString Show(char C)
    {
        uint8_t B = static_cast<uint8_t>(C);
        if (B >= 32 && B < 127)
            return AnsiString("'") + C + "'";
        return "#" + Decimal(B);
    }

    // ---- Tokens ----

    void Next()
    {
        SkipBlanks();
        FTok = TTok();
        FTok.Line = FLine;
        FTok.Col = FCol;
        if (AtEnd())
            return;
        char C = Cur();
        if (IsIdentStart(C))
            LexIdent();
        else if ((C >= '0' && C <= '9') || C == '$' || C == '-')
            LexNumber();
        else if (C == '\'' || C == '#')
            LexString();
        else if (C == '{')
            LexBinary();
        else if (C != '\0' && std::strchr("=:[](),<>+", C)) {
            FTok.Kind = TToken::Symbol;
            FTok.Text = AnsiString(1, C);
            Advance();
        } else
            Fail(FLine, FCol, "unexpected character " + Show(C));
    }

    void LexIdent()
    {
        FTok.Kind = TToken::Ident;
        for (;;) {
            while (IsIdentChar(Cur()))
                FTok.Text += FText[FPos], Advance();
            if (Cur() != '.')
                break;
            if (!IsIdentStart(Ahead(1))) {
                Advance();
                Fail(FLine, FCol, "expected an identifier after '.' in '" + FTok.Text + ".'");
            }
            FTok.Text += '.';
            Advance();
        }
    }

    void LexNumber()
    {
        size_t Start = FPos;
        bool Negative = Cur() == '-';
        if (Negative)
            Advance();
        if (Cur() == '$') {
            Advance();
            uint64_t Value = 0;
            int Count = 0;
            for (; HexValue(Cur()) >= 0; Advance(), ++Count) {
                if (Count == 16)
                    Fail(FTok, "the hexadecimal number has more than 16 digits");
                Value = Value << 4 | static_cast<uint64_t>(HexValue(Cur()));
            }
            if (Count == 0)
                Fail(FLine, FCol, "expected hexadecimal digits after '$'");
            FTok.Kind = TToken::Integer;
            FTok.Integer = static_cast<int64_t>(Negative ? 0 - Value : Value);
        } else {
            if (!std::isdigit(uint8_t(Cur())))
                Fail(FTok, "expected a number after '-'");
            bool IsFloat = false;
            while (std::isdigit(uint8_t(Cur())))
                Advance();
            if (Cur() == '.' && std::isdigit(uint8_t(Ahead(1)))) {
                IsFloat = true;
                Advance();
                while (std::isdigit(uint8_t(Cur())))
                    Advance();
            }
            if ((Cur() == 'e' || Cur() == 'E') &&
                (std::isdigit(uint8_t(Ahead(1))) ||
                 ((Ahead(1) == '+' || Ahead(1) == '-') && std::isdigit(uint8_t(Ahead(2)))))) {
                IsFloat = true;
                Advance();
                if (Cur() == '+' || Cur() == '-')
                    Advance();
                while (std::isdigit(uint8_t(Cur())))
                    Advance();
            }
            FTok.Text = FText.substr(Start, FPos - Start);
            char Suffix = AsciiLower(Cur());
            if ((Suffix == 's' || Suffix == 'c' || Suffix == 'd') && !IsIdentChar(Ahead(1))) {
                IsFloat = true;
                FTok.FloatType = Suffix == 's' ? vaSingle : Suffix == 'c' ? vaCurrency : vaDate;
                Advance();
            }
            if (IsFloat)
                ConvertFloat();
            else
                ConvertInteger();
        }
        if (FTok.Text.empty())
            FTok.Text = FText.substr(Start, FPos - Start);
        if (IsIdentChar(Cur()) || Cur() == '.')
            Fail(FLine, FCol, "unexpected " + Show(Cur()) + " after the number " + FTok.Text);
    }

    void ConvertInteger()
    {
        FTok.Kind = TToken::Integer;
        auto R = std::from_chars(FTok.Text.data(), FTok.Text.data() + FTok.Text.size(), FTok.Integer);
        if (R.ec != std::errc())
            Fail(FTok, "the integer " + FTok.Text + " does not fit in 64 bits");
    }

    void ConvertFloat()
    {
        FTok.Kind = TToken::Float;
        if (FTok.FloatType == vaCurrency) {
            if (!DecimalToTenThousandths(FTok.Text, FTok.Integer))
                Fail(FTok, "the currency value " + FTok.Text + " is out of range");
            return;
        }
        const char* First = FTok.Text.data();
        const char* Last = First + FTok.Text.size();
        std::from_chars_result R;
        if (FTok.FloatType == vaSingle) {
            // Parsed as a float directly: through a double it could round twice.
            float F = 0;
            R = std::from_chars(First, Last, F);
            FTok.Float = F;
        } else if (FTok.FloatType == vaExtended) {
            // Straight to the extended value: through a double it would round twice.
            if (TextToExtended(FTok.Text, FTok.Extended) != TExtendedParse::Ok)
                Fail(FTok, "the number " + FTok.Text + " is out of range");
            return;
        } else {
            R = std::from_chars(First, Last, FTok.Float);
        }
        if (R.ec != std::errc() || R.ptr != Last || !std::isfinite(FTok.Float))
            Fail(FTok, "the number " + FTok.Text + " is out of range");
    }

    void AddUnit(uint32_t Unit, bool Quoted)
    {
        if (Quoted) {
            FTok.Narrow += static_cast<char>(Unit);
            FTok.Wide.push_back(Cp1252Unit(static_cast<uint8_t>(Unit)));
            return;
        }
        if (Unit > 255)
            FTok.IsWide = true;
        FTok.Narrow += static_cast<char>(Unit & 0xFF);
        FTok.Wide.push_back(static_cast<uint16_t>(Unit));
    }

    // Quoted runs and #codes written next to each other form one string: 'a'#13#10'b'.
    void LexString()
    {
        FTok.Kind = TToken::String;
        for (;;) {
            if (Cur() == '\'') {
                Advance();
                for (;;) {
                    if (AtEnd() || Cur() == '\r' || Cur() == '\n')
                        Fail(FLine, FCol, "the string that starts at " + Decimal(FTok.Line) + ":" +
                                              Decimal(FTok.Col) + " is not closed by a quote");
                    if (Cur() == '\'') {
                        Advance();
                        if (Cur() != '\'')
                            break;
                    }
                    AddUnit(static_cast<uint8_t>(Cur()), true);
                    Advance();
                }
            } else if (Cur() == '#') {
                int Line = FLine, Col = FCol;
                Advance();
                uint32_t Code = 0;
                int Count = 0;
                if (Cur() == '$') {
                    Advance();
                    for (; HexValue(Cur()) >= 0; Advance(), ++Count)
                        if ((Code = Code * 16 + HexValue(Cur())) > 0xFFFF)
                            Fail(Line, Col, "a character code above 65535");
                } else {
                    for (; std::isdigit(uint8_t(Cur())); Advance(), ++Count)
                        if ((Code = Code * 10 + (Cur() - '0')) > 0xFFFF)
                            Fail(Line, Col, "a character code above 65535");
                }
                if (Count == 0)
                    Fail(FLine, FCol, "expected a character code after '#'");
                AddUnit(Code, false);
            } else {
                break;
            }
        }
    }

    void LexBinary()
    {
        FTok.Kind = TToken::Binary;
        Advance();
        int High = -1;
        for (;;) {
            SkipBlanks();
            if (AtEnd())
                Fail(FLine, FCol, "the binary data that starts at " + Decimal(FTok.Line) + ":" +
                                      Decimal(FTok.Col) + " is not closed by '}'");
            if (Cur() == '}') {
                if (High >= 0)
                    Fail(FLine, FCol, "binary data with an odd number of hexadecimal digits");
                Advance();
                return;
            }
            int Digit = HexValue(Cur());
            if (Digit < 0)
                Fail(FLine, FCol, "expected a hexadecimal digit or '}' in binary data, found " +
                                      Show(Cur()));
            if (High < 0) {
                High = Digit;
            } else {
                FTok.Narrow += static_cast<char>(High << 4 | Digit);
                High = -1;
            }
            Advance();
        }
    }

    // ---- Grammar ----

    bool IsSymbol(char C) const { return FTok.Kind == TToken::Symbol && FTok.Text[0] == C; }
    bool IsWord(const char* Word) const { return FTok.Kind == TToken::Ident && SameName(FTok.Text, Word); }
    bool IsObjectStart() const { return IsWord("object") || IsWord("inherited") || IsWord("inline"); }
    bool IsKeyword() const { return IsObjectStart() || IsWord("end"); }

    void Expect(char C, const AnsiString& Context)
    {
        if (!IsSymbol(C))
            Fail(FTok, AnsiString("expected '") + C + "' " + Context + ", found " + Describe(FTok));
        Next();
    }

    // An identifier that goes into the stream as a short string.
    AnsiString Name(const AnsiString& What, bool Dotted)
    {
        // A keyword here is nearly always a missing name or value, not a name.
        if (FTok.Kind != TToken::Ident || IsKeyword())
            Fail(FTok, "expected " + What + ", found " + Describe(FTok));
        if (!Dotted && FTok.Text.find('.') != AnsiString::npos)
            Fail(FTok, "expected " + What + " without dots, found '" + FTok.Text + "'");
        if (FTok.Text.size() > 255)
            Fail(FTok, What + " is longer than 255 characters");
        AnsiString Result = FTok.Text;
        Next();
        return Result;
    }

    void CheckNesting(int Depth) const
    {
        if (Depth > MaxStreamNesting)
            Fail(FTok, "objects, lists and collections nest deeper than " + Decimal(MaxStreamNesting) +
                           " levels");
    }

    int32_t SmallInteger(const AnsiString& What)
    {
        if (FTok.Kind != TToken::Integer)
            Fail(FTok, "expected " + What + " (an integer), found " + Describe(FTok));
        if (FTok.Integer < INT32_MIN || FTok.Integer > INT32_MAX)
            Fail(FTok, What + " " + FTok.Text + " does not fit in 32 bits");
        int32_t Value = static_cast<int32_t>(FTok.Integer);
        Next();
        return Value;
    }

    TStreamObject ReadObject(int Depth)
    {
        CheckNesting(Depth);
        TStreamObject Obj;
        if (IsWord("inherited"))
            Obj.Flags = ffInherited;
        else if (IsWord("inline"))
            Obj.Flags = ffInline;
        else if (!IsWord("object"))
            Fail(FTok, "expected 'object', 'inherited' or 'inline', found " + Describe(FTok));
        Next();
        AnsiString First = Name("an object name or class name", false);
        if (IsSymbol(':')) {
            Next();
            Obj.Name = First;
            Obj.ClassName = Name("a class name after '" + First + ":'", false);
        } else {
            Obj.ClassName = First;
        }
        if (IsSymbol('[')) {
            Next();
            Obj.Flags |= ffChildPos;
            Obj.ChildPos = SmallInteger("the child position");
            Expect(']', "after the child position");
        }
        while (FTok.Kind == TToken::Ident && !IsObjectStart() && !IsWord("end"))
            Obj.Properties.push_back(ReadProperty(Depth));
        while (IsObjectStart())
            Obj.Children.push_back(ReadObject(Depth + 1));
        if (!IsWord("end"))
            Fail(FTok, AnsiString(Obj.Children.empty() ? "expected a property, " : "expected ") +
                           "'object' or 'end' in '" + (Obj.Name.empty() ? Obj.ClassName : Obj.Name) +
                           "', found " + Describe(FTok));
        Next();
        return Obj;
    }

    TStreamProperty ReadProperty(int Depth)
    {
        TStreamProperty P;
        P.Name = Name("a property name", true);
        Expect('=', "after the property name '" + P.Name + "'");
        P.Value = ReadValue(Depth, false);
        return P;
    }

    TStreamValue ReadValue(int Depth, bool InList)
    {
        TStreamValue V;
        switch (FTok.Kind) {
        case TToken::Integer:
            V = TStreamValue::Int(FTok.Integer);
            Next();
            return V;
        case TToken::Float:
            if (FTok.FloatType == vaCurrency) {
                V = TStreamValue::Currency(FTok.Integer);
            } else if (FTok.FloatType == vaExtended) {
                V.Type = vaExtended;
                V.Bytes = ExtendedBytes(FTok.Extended);
            } else {
                V = TStreamValue::Float(FTok.Float, FTok.FloatType);
            }
            Next();
            return V;
        case TToken::String:
            return ReadString();
        case TToken::Binary:
            V = TStreamValue::Binary(FTok.Narrow);
            Next();
            return V;
        case TToken::Ident:
            if (IsWord("True"))
                V = TStreamValue::Bool(true);
            else if (IsWord("False"))
                V = TStreamValue::Bool(false);
            else if (IsWord("nil"))
                V = TStreamValue::Nil();
            else if (IsKeyword())
                break;
            else if (IsWord("Null")) {
                if (InList)
                    Fail(FTok, "Null cannot be an element of a list");
                V.Type = vaNull;
            } else {
                V = TStreamValue::Ident(Name("an identifier", true));
                return V;
            }
            Next();
            return V;
        case TToken::Symbol:
            if (IsSymbol('['))
                return ReadSet();
            if (IsSymbol('('))
                return ReadList(Depth + 1);
            if (IsSymbol('<'))
                return ReadCollection(Depth + 1);
            break;
        default:
            break;
        }
        Fail(FTok, "expected a value, found " + Describe(FTok));
    }

    // 'a' + 'b': the parts of a string that continues on the next line.
    TStreamValue ReadString()
    {
        AnsiString Narrow = FTok.Narrow;
        std::vector<uint16_t> Wide = FTok.Wide;
        bool IsWide = FTok.IsWide;
        Next();
        while (IsSymbol('+')) {
            Next();
            if (FTok.Kind != TToken::String)
                Fail(FTok, "expected a string after '+', found " + Describe(FTok));
            Narrow += FTok.Narrow;
            Wide.insert(Wide.end(), FTok.Wide.begin(), FTok.Wide.end());
            IsWide = IsWide || FTok.IsWide;
            Next();
        }
        return IsWide ? TStreamValue::WideStr(Wide) : TStreamValue::Str(Narrow);
    }

    TStreamValue ReadSet()
    {
        TStreamValue V = TStreamValue::SetOf({});
        Next();
        if (IsSymbol(']')) {
            Next();
            return V;
        }
        for (;;) {
            V.Members.push_back(Name("a set member", false));
            if (IsSymbol(']')) {
                Next();
                return V;
            }
            Expect(',', "or ']' after a set member");
        }
    }

    TStreamValue ReadList(int Depth)
    {
        CheckNesting(Depth);
        TStreamValue V = TStreamValue::ListOf({});
        Next();
        while (!IsSymbol(')')) {
            if (FTok.Kind == TToken::End)
                Fail(FTok, "expected a list element or ')', found the end of the file");
            V.List.push_back(ReadValue(Depth, true));
        }
        Next();
        return V;
    }

    TStreamValue ReadCollection(int Depth)
    {
        CheckNesting(Depth);
        TStreamValue V = TStreamValue::CollectionOf({});
        Next();
        while (IsWord("item")) {
            Next();
            TStreamItem Item;
            if (IsSymbol('[')) {
                Next();
                Item.HasOrder = true;
                Item.Order = SmallInteger("the item order");
                Expect(']', "after the item order");
            }
            while (FTok.Kind == TToken::Ident && !IsWord("end"))
                Item.Properties.push_back(ReadProperty(Depth));
            if (!IsWord("end"))
                Fail(FTok, "expected a property or 'end' in a collection item, found " + Describe(FTok));
            Next();
            V.Items.push_back(std::move(Item));
        }
        if (!IsSymbol('>'))
            Fail(FTok, "expected 'item' or '>' in a collection, found " + Describe(FTok));
        Next();
        return V;
    }
};

// ---- Text form: writing ----

class TTextWriter {
public:
    AnsiString Write(const TStreamObject& Root)
    {
        WriteObject(Root, 0, 1);
        return std::move(FOut);
    }

private:
    AnsiString FOut;
    // Where a long string or binary data breaks into the next line.
    static constexpr size_t LineWidth = 64;

    [[noreturn]] static void Fail(const AnsiString& What)
    {
        throw EWriteError("Text layout: " + What);
    }

    void Indent(int Level) { FOut.append(static_cast<size_t>(Level) * 2, ' '); }

    static bool IsIdent(const AnsiString& S, bool Dotted)
    {
        if (S.empty() || S.size() > 255)
            return false;
        bool Start = true;
        for (char C : S) {
            if (Start ? !IsIdentStart(C) : !(IsIdentChar(C) || (Dotted && C == '.')))
                return false;
            Start = Dotted && C == '.';
        }
        return !Start;
    }

    static void CheckIdent(const AnsiString& S, bool Dotted, const char* What)
    {
        if (!IsIdent(S, Dotted))
            Fail(AnsiString(What) + " '" + S.substr(0, 64) + "' is not an identifier");
        for (const char* Word : {"object", "inherited", "inline", "end"})
            if (SameName(S, Word))
                Fail(AnsiString(What) + " '" + S + "' would read back as a keyword");
    }

    static void CheckNesting(int Depth)
    {
        if (Depth > MaxStreamNesting)
            Fail("objects, lists and collections nest deeper than " + Decimal(MaxStreamNesting) +
                 " levels");
    }

    // Printable ASCII goes between quotes; everything else as #code, so the file stays
    // readable whatever code page the viewer assumes.
    void WriteUnits(const std::vector<uint16_t>& Units, int Level)
    {
        if (Units.empty()) {
            FOut += "''";
            return;
        }
        bool Quoted = false;
        size_t LineLength = 0;
        for (uint16_t U : Units) {
            if (LineLength >= LineWidth) {
                if (Quoted)
                    FOut += '\'';
                Quoted = false;
                FOut += " +\n";
                Indent(Level + 1);
                LineLength = 0;
            }
            if (U >= 32 && U < 127) {
                if (!Quoted)
                    FOut += '\'', ++LineLength;
                Quoted = true;
                FOut += static_cast<char>(U);
                if (U == '\'')
                    FOut += '\'';
                ++LineLength;
            } else {
                if (Quoted)
                    FOut += '\'';
                Quoted = false;
                AnsiString Code = "#" + Decimal(U);
                FOut += Code;
                LineLength += Code.size();
            }
        }
        if (Quoted)
            FOut += '\'';
    }

    static AnsiString FloatText(double D, bool Single)
    {
        char Buf[64];
        auto R = Single ? std::to_chars(Buf, Buf + sizeof(Buf), static_cast<float>(D))
                        : std::to_chars(Buf, Buf + sizeof(Buf), D);
        return FloatText(AnsiString(Buf, R.ptr));
    }

    // The shortest text in std::to_chars' style, as a layout number: with a fraction, and E.
    static AnsiString FloatText(AnsiString S)
    {
        size_t E = S.find('e');
        if (S.find('.') == AnsiString::npos)
            S.insert(E == AnsiString::npos ? S.size() : E, ".0");
        E = S.find('e');
        if (E != AnsiString::npos)
            S[E] = 'E';
        return S;
    }

    static AnsiString CurrencyText(int64_t TenThousandths)
    {
        uint64_t Magnitude = TenThousandths < 0 ? 0 - static_cast<uint64_t>(TenThousandths)
                                                : static_cast<uint64_t>(TenThousandths);
        AnsiString Fraction = Decimal(static_cast<int64_t>(Magnitude % 10000));
        Fraction.insert(0, 4 - Fraction.size(), '0');
        while (Fraction.size() > 1 && Fraction.back() == '0')
            Fraction.pop_back();
        char Buf[24];
        auto R = std::to_chars(Buf, Buf + sizeof(Buf), Magnitude / 10000);
        return AnsiString(TenThousandths < 0 ? "-" : "") + AnsiString(Buf, R.ptr) + "." + Fraction + "c";
    }

    void WriteValue(const TStreamValue& V, int Level, int Depth, bool InList)
    {
        if (V.IsInteger()) {
            FOut += Decimal(V.Integer);
            return;
        }
        switch (V.Type) {
        case vaNull:
            if (InList)
                Fail("a list cannot hold a null value");
            FOut += "Null";
            break;
        case vaFalse: FOut += "False"; break;
        case vaTrue: FOut += "True"; break;
        case vaNil: FOut += "nil"; break;
        case vaExtended:
        case vaSingle:
        case vaDate: {
            // An extended value is written from its own bytes: through a double it
            // would lose its last bits, or all of itself beyond a double's range.
            const TExtended X = ExtendedFromBytes(V.Bytes);
            if (V.Type == vaExtended ? !X.IsFinite() : !std::isfinite(V.AsFloat()))
                Fail("a floating-point value that is not a finite number");
            FOut += V.Type == vaExtended ? FloatText(ExtendedToText(X)) : FloatText(V.AsFloat(), V.Type == vaSingle);
            if (V.Type == vaSingle)
                FOut += 's';
            else if (V.Type == vaDate)
                FOut += 'd';
            break;
        }
        case vaCurrency:
            FOut += CurrencyText(V.Integer);
            break;
        case vaString:
        case vaLString:
        case vaUTF8String: {
            std::vector<uint16_t> Units(V.Bytes.begin(), V.Bytes.end());
            for (uint16_t& U : Units)
                U &= 0xFF;
            WriteUnits(Units, Level);
            break;
        }
        case vaWString:
            if (V.Bytes.size() % 2)
                Fail("a wide string with an odd number of bytes");
            WriteUnits(V.WideUnits(), Level);
            break;
        case vaIdent:
            CheckIdent(V.Bytes, true, "the identifier");
            if (SameName(V.Bytes, "True") || SameName(V.Bytes, "False") || SameName(V.Bytes, "nil") ||
                SameName(V.Bytes, "Null"))
                Fail("the identifier '" + V.Bytes + "' would read back as a constant");
            FOut += V.Bytes;
            break;
        case vaBinary:
            FOut += '{';
            for (size_t I = 0; I < V.Bytes.size(); ++I) {
                if (I % (LineWidth / 2) == 0) {
                    FOut += '\n';
                    Indent(Level + 1);
                }
                FOut += Hex2(static_cast<uint8_t>(V.Bytes[I]));
            }
            FOut += '}';
            break;
        case vaSet:
            FOut += '[';
            for (size_t I = 0; I < V.Members.size(); ++I) {
                CheckIdent(V.Members[I], false, "the set member");
                if (I)
                    FOut += ", ";
                FOut += V.Members[I];
            }
            FOut += ']';
            break;
        case vaList:
            CheckNesting(Depth + 1);
            FOut += '(';
            for (const TStreamValue& E : V.List) {
                FOut += '\n';
                Indent(Level + 1);
                WriteValue(E, Level + 1, Depth + 1, true);
            }
            FOut += ')';
            break;
        case vaCollection:
            CheckNesting(Depth + 1);
            FOut += '<';
            for (const TStreamItem& Item : V.Items) {
                FOut += '\n';
                Indent(Level + 1);
                FOut += "item";
                if (Item.HasOrder)
                    FOut += " [" + Decimal(Item.Order) + "]";
                FOut += '\n';
                WriteProperties(Item.Properties, Level + 2, Depth + 1);
                Indent(Level + 1);
                FOut += "end";
            }
            FOut += '>';
            break;
        default:
            Fail("unknown value type " + Decimal(V.Type));
        }
    }

    void WriteProperties(const std::vector<TStreamProperty>& Properties, int Level, int Depth)
    {
        for (const TStreamProperty& P : Properties) {
            CheckIdent(P.Name, true, "the property name");
            Indent(Level);
            FOut += P.Name + " = ";
            WriteValue(P.Value, Level, Depth, false);
            FOut += '\n';
        }
    }

    void WriteObject(const TStreamObject& Obj, int Level, int Depth)
    {
        CheckNesting(Depth);
        if (Obj.Flags & ~(ffInherited | ffChildPos | ffInline))
            Fail("unknown object flags 0x" + Hex2(Obj.Flags));
        if ((Obj.Flags & ffInherited) && (Obj.Flags & ffInline))
            Fail("an object that is both inherited and inline");
        CheckIdent(Obj.ClassName, false, "the class name");
        if (!Obj.Name.empty())
            CheckIdent(Obj.Name, false, "the object name");
        Indent(Level);
        FOut += (Obj.Flags & ffInherited) ? "inherited " : (Obj.Flags & ffInline) ? "inline " : "object ";
        if (!Obj.Name.empty())
            FOut += Obj.Name + ": ";
        FOut += Obj.ClassName;
        if (Obj.Flags & ffChildPos)
            FOut += " [" + Decimal(Obj.ChildPos) + "]";
        FOut += '\n';
        WriteProperties(Obj.Properties, Level + 1, Depth);
        for (const TStreamObject& Child : Obj.Children)
            WriteObject(Child, Level + 1, Depth + 1);
        Indent(Level);
        FOut += "end\n";
    }
};

} // namespace

TStreamObject ReadTextLayout(const AnsiString& Text, const AnsiString& FileName)
{
    return TTextReader(Text, FileName).ReadRoot();
}

AnsiString WriteTextLayout(const TStreamObject& Root)
{
    return TTextWriter().Write(Root);
}
