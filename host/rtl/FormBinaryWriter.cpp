// Writing the binary form stream: the smallest integer and string tags that hold
// each value.
#include "FormStream.h"

#include "FormStreamBytes.h"

#include <cstring>

using namespace FormStreamBytes;

namespace {

// Serialises an object tree depth first by appending to FOut: each object writes its header, its
// properties and then its children, while lists and collections recurse through WriteValue and
// WriteProperties. Most sequences carry no count and end with a terminator, so content that would
// look like one is refused. Failures throw EWriteError, and the partial output is not returned.
class TBinaryWriter {
public:
    AnsiString Write(const TStreamObject& Root)
    {
        FOut = "TPF0";
        WriteObject(Root, 1);
        // A member is not moved implicitly on return, so the move avoids copying the whole stream.
        // Write assigns FOut afresh at its start, so nothing depends on what the move leaves
        // behind.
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
        // The length has to fit in one byte. The message quotes only the first 32 bytes.
        if (S.size() > 255)
            Fail(AnsiString(What) + " '" + S.substr(0, 32) + "...' is longer than 255 bytes");
        Byte(static_cast<uint8_t>(S.size()));
        FOut += S;
    }

    // Count is in units, not bytes: a wide string passes half its byte size.
    void Counted(const AnsiString& S, size_t Count)
    {
        if (Count > UINT32_MAX)
            Fail("a value longer than 4 GB");
        PutLE(FOut, Count, 4);
        FOut += S;
    }

    // The tag comes from the value itself through TStreamValue::Int, and the payload width follows
    // the tag. Negative values keep their low bytes, so -1 as vaInt8 is the byte 0xFF, which the
    // reader extends back to -1.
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
                 IntToStr(MaxStreamNesting) + " levels");
    }

    void WriteValue(const TStreamValue& V, int Depth, bool InList)
    {
        // The integer type set in V is not kept; Integer picks the tag again from the value.
        if (V.IsInteger()) {
            Integer(V.Integer);
            return;
        }
        switch (V.Type) {
        case vaNull:
            // Only direct list elements are affected. As a property value a null is unambiguous,
            // because the reader expects a tag right after the name.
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
            // No length is stored for these types, so a wrong size would shift everything that
            // follows.
            if (V.Bytes.size() != static_cast<size_t>(FloatSize(V.Type)))
                Fail("a floating-point value of the wrong size");
            Byte(V.Type);
            FOut += V.Bytes;
            break;
        case vaString:
        case vaLString:
            // The length alone picks the tag: 255 bytes still go out as vaString and 256 as
            // vaLString, whichever of the two V.Type was.
            if (V.Bytes.size() <= 255) {
                Byte(vaString);
                ShortString(V.Bytes, "a string");
            } else {
                Byte(vaLString);
                Counted(V.Bytes, V.Bytes.size());
            }
            break;
        case vaIdent:
            // Identifiers have no long form, so one over 255 bytes fails.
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
            // The stored count is in two-byte units: 6 bytes are written as 3.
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
                // This tag opens the item and also tells the reader that no order, or no further
                // order, precedes the properties.
                Byte(vaList);
                // Items add no level of their own; their properties are at the collection's depth,
                // as in the reader.
                WriteProperties(Item.Properties, Depth + 1);
            }
            Byte(vaNull);
            break;
        default:
            Fail("unknown value type " + IntToStr(V.Type));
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
        // The same limit as in the reader, with the root at depth 1 in both.
        CheckNesting(Depth);
        if (Obj.Flags & ~(ffInherited | ffChildPos | ffInline))
            Fail("unknown object flags 0x" + Hex2(Obj.Flags));
        if (Obj.ClassName.empty())
            Fail("an object without a class name");
        // A class name of 240 bytes or more starts with a length byte that would read
        // as flags; a flag byte with no flags set keeps it unambiguous.
        if (Obj.Flags != 0 || Obj.ClassName.size() >= 0xF0)
            Byte(0xF0 | Obj.Flags);
        // Must follow the prefix byte, which is sure to be there because this flag makes Flags
        // nonzero.
        if (Obj.Flags & ffChildPos)
            Integer(Obj.ChildPos);
        ShortString(Obj.ClassName, "the class name");
        ShortString(Obj.Name, "the object name");
        WriteProperties(Obj.Properties, Depth);
        for (const TStreamObject& Child : Obj.Children)
            WriteObject(Child, Depth + 1);
        // Ends the children. An object without any therefore finishes with two zero bytes, the
        // first from WriteProperties.
        Byte(0);
    }
};

} // namespace

AnsiString WriteBinaryStream(const TStreamObject& Root)
{
    return TBinaryWriter().Write(Root);
}
