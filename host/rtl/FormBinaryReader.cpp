// Reading the binary form stream ("TPF0"): every length, count and nesting checked
// against the data before it is used.
#include "FormStream.h"

#include "FormStreamBytes.h"

#include <cstring>

using namespace FormStreamBytes;

namespace {

// Decodes a form stream by recursive descent over one borrowed buffer, with FPos as the only
// cursor. ReadRoot checks the signature and starts ReadObject, which reads properties and then
// child objects; ReadProperties calls ReadValue, and a collection leads through ReadItems back to
// ReadProperties. Peek, Byte, Fixed and Take compare what they need with the bytes left before
// touching the data, and the first problem throws EReadError through Fail. FObject and FProperty
// only feed the messages, so the recursive methods must keep them in step with the position.
class TBinaryReader {
public:
    TBinaryReader(const uint8_t* Data, size_t Size) : FData(Data), FSize(Size) {}

    TStreamObject ReadRoot()
    {
        // The size test comes first, so memcmp never sees fewer than four bytes, nor a null
        // pointer with size 0.
        if (FSize < 4 || std::memcmp(FData, "TPF0", 4) != 0)
            Fail("not a form stream (the signature TPF0 is missing)", 0);
        FPos = 4;
        TStreamObject Root = ReadObject(1);
        // A stream holds exactly one root object, so leftover bytes are an error.
        if (FPos != FSize)
            Fail(IntToStr(static_cast<int64_t>(FSize - FPos)) +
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

    // At is passed in rather than taken from FPos, because the cursor has often moved past the tag
    // or length that is to blame.
    [[noreturn]] void Fail(const AnsiString& What, size_t At) const
    {
        AnsiString Where;
        if (!FProperty.empty())
            Where = " (property '" + FProperty + "' of '" + FObject + "')";
        else if (!FObject.empty())
            Where = " (object '" + FObject + "')";
        throw EReadError("Form stream: " + What + " at offset " +
                         IntToStr(static_cast<int64_t>(At)) + Where);
    }

    // Cannot wrap around: FPos moves only after a check that the bytes exist, so it stays at or
    // below FSize.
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

    // Assembles little-endian bytes without sign extension: 34 12 gives 0x1234. Callers that need
    // a signed value cast to the signed type of the same width.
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

    // Count stays 64-bit until it has been compared with Left(), so a huge length is refused
    // before it can be narrowed to size_t or cause an allocation. LengthAt is the offset reported,
    // that of the length or tag rather than of the data.
    AnsiString Take(uint64_t Count, const char* Expected, size_t LengthAt)
    {
        if (Count > Left())
            Fail("a length of " + IntToStr(static_cast<int64_t>(Count)) + " for " + Expected +
                     " runs past the end of the data (" + IntToStr(static_cast<int64_t>(Left())) +
                     " bytes left)",
                 LengthAt);
        AnsiString Out(reinterpret_cast<const char*>(FData + FPos), static_cast<size_t>(Count));
        FPos += static_cast<size_t>(Count);
        return Out;
    }

    // A zero length byte yields an empty string, which several callers take as the end of their
    // list.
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
        // The product is computed in 64 bits, so a 32-bit count times the unit size cannot
        // overflow: 3 wide units become 6 bytes.
        return Take(Count * UnitSize, Expected, At);
    }

    // The cast to the signed type of the stored width extends the sign: the byte 0xFF becomes -1,
    // not 255. Any type other than the three named reads eight bytes, so callers must pass integer
    // types only.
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
        // vaInt64 is refused too, which is why the cast to int32_t below loses nothing.
        if (Type != vaInt8 && Type != vaInt16 && Type != vaInt32)
            Fail(AnsiString("expected ") + Expected + " (an integer), found value type " +
                     IntToStr(Type),
                 At);
        return static_cast<int32_t>(IntegerPayload(Type, Expected));
    }

    // Bounds the recursion, which the input would otherwise control. A depth equal to
    // MaxStreamNesting is still accepted.
    void CheckNesting(int Depth, size_t At) const
    {
        if (Depth > MaxStreamNesting)
            Fail("objects, lists and collections nest deeper than " +
                     IntToStr(MaxStreamNesting) + " levels",
                 At);
    }

    // Depth is the level of the enclosing object, list or collection. Plain values add no level;
    // lists and collections check and use Depth + 1.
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
            // The size follows from the tag, not from the stream. Checking here first reports a
            // short value as truncated data instead of as a bad length.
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
            // Members follow one another without a count; an empty string ends the set.
            for (;;) {
                AnsiString Member = ShortString("a set member or the end of the set");
                if (Member.empty())
                    break;
                V.Members.push_back(std::move(Member));
            }
            break;
        case vaList:
            CheckNesting(Depth + 1, At);
            // Peek leaves the tag in place for ReadValue to consume. Since vaNull ends the list, a
            // null can never be an element.
            while (Peek("a list element or the end of the list") != vaNull)
                V.List.push_back(ReadValue(Depth + 1));
            ++FPos;
            break;
        case vaCollection:
            CheckNesting(Depth + 1, At);
            ReadItems(V.Items, Depth + 1);
            break;
        default:
            Fail("unknown value type " + IntToStr(V.Type), At);
        }
        return V;
    }

    void ReadItems(std::vector<TStreamItem>& Items, int Depth)
    {
        // ReadProperties clears FProperty when it finishes, so the collection's own property name
        // is kept here and put back after each item for later messages.
        const AnsiString Property = FProperty;
        for (;;) {
            size_t At = FPos;
            uint8_t Tag = Peek("a collection item or the end of the collection");
            if (Tag == vaNull) {
                ++FPos;
                break;
            }
            TStreamItem Item;
            // An item may carry an order before its list tag. Anything that is neither vaNull nor
            // vaList is taken as that order, and SmallInteger rejects it if it is not an integer.
            if (Tag != vaList) {
                Item.HasOrder = true;
                Item.Order = SmallInteger("the order of a collection item");
                // Moves the reported offset past the order, to the byte that should be vaList.
                At = FPos;
            }
            if (Byte("the start of a collection item") != vaList)
                Fail("expected the start of a collection item (a list), found value type " +
                         IntToStr(FData[At]),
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
            // Copied before Name is moved into P below, and set before the value is read so that a
            // failure inside it names this property.
            FProperty = Name;
            TStreamProperty P;
            P.Name = std::move(Name);
            P.Value = ReadValue(Depth);
            Properties.push_back(std::move(P));
        }
        // Errors found after the list, such as in child objects, then name only the object.
        FProperty.clear();
    }

    TStreamObject ReadObject(int Depth)
    {
        size_t At = FPos;
        CheckNesting(Depth, At);
        TStreamObject Obj;
        uint8_t Prefix = Peek("the class name of an object");
        // The first byte is either a flag prefix or the length of the class name. A high nibble of
        // F means flags: 0xF2 gives flags 2, while 0x05 is left unread and starts a five-byte
        // class name.
        if ((Prefix & 0xF0) == 0xF0) {
            ++FPos;
            Obj.Flags = Prefix & 0x0F;
            if (Obj.Flags & ~(ffInherited | ffChildPos | ffInline))
                Fail("unknown object flags 0x" + Hex2(Prefix), At);
            // The child position sits between the prefix and the class name, and is present only
            // with its flag.
            if (Obj.Flags & ffChildPos)
                Obj.ChildPos = SmallInteger("the position of a child object");
        }
        size_t ClassAt = FPos;
        Obj.ClassName = ShortString("the class name of an object");
        if (Obj.ClassName.empty())
            Fail("an object without a class name", ClassAt);
        Obj.Name = ShortString("the name of an object");

        // Children overwrite FObject, so the parent's name is restored once they are read.
        // FProperty needs no such care, as ReadProperties has already cleared it.
        const AnsiString Parent = FObject;
        FObject = Obj.Name.empty() ? "(" + Obj.ClassName + ")" : Obj.Name;
        ReadProperties(Obj.Properties, Depth);
        // A zero byte ends the children. It cannot be mistaken for a child, whose class name must
        // not be empty.
        while (Peek("a child object or the end of the children") != 0)
            Obj.Children.push_back(ReadObject(Depth + 1));
        ++FPos;
        FObject = Parent;
        return Obj;
    }
};

} // namespace

TStreamObject ReadBinaryStream(const void* Data, size_t Size)
{
    // A null pointer with size 0 passes this test and fails on the missing signature instead.
    if (!Data && Size)
        throw EReadError("Form stream: no data at offset 0");
    return TBinaryReader(static_cast<const uint8_t*>(Data), Size).ReadRoot();
}
