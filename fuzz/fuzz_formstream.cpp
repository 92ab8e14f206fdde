// The form-stream readers on arbitrary bytes, read both as a binary stream and as a
// text layout. A form is read from a module's resources whenever it is created, so
// no input may crash the reader, read past the data, recurse without limit or size
// a buffer from a length it has not checked. EReadError is the only exception
// allowed out of a reader; anything else aborts the run.
//
// What a reader accepts must also be what it understood: the tree writes back and
// reads again as the same tree, in both forms. The text form says a few things in
// fewer ways than the binary one (see Normalized), so that comparison allows for them.

#include "host/rtl/ExtendedText.h"
#include "host/rtl/FormStream.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void Die(const char* What, const AnsiString& Detail = AnsiString())
{
    std::fprintf(stderr, "%s\n%s\n", What, Detail.c_str());
    std::abort();
}

// What the tree reads back as after a trip through text: an extended float in the
// one encoding of its value, a UTF-8 string as an ANSI one, and a wide string whose
// units all fit in a byte has no #code that would make it wide again.
TStreamValue Normalized(const TStreamValue& V);

std::vector<TStreamProperty> Normalized(const std::vector<TStreamProperty>& Props)
{
    std::vector<TStreamProperty> Out;
    for (const TStreamProperty& P : Props)
        Out.push_back({P.Name, Normalized(P.Value)});
    return Out;
}

TStreamValue Normalized(const TStreamValue& V)
{
    switch (V.Type) {
    case vaExtended: {
        TStreamValue Out = V;
        Out.Bytes = ExtendedBytes(CanonicalExtended(ExtendedFromBytes(V.Bytes)));
        return Out;
    }
    case vaUTF8String:
        return TStreamValue::Str(V.Bytes);
    case vaWString: {
        AnsiString Narrow;
        for (uint16_t U : V.WideUnits()) {
            if (U > 255)
                return V;
            Narrow += static_cast<char>(U);
        }
        return TStreamValue::Str(Narrow);
    }
    case vaList: {
        TStreamValue Out = V;
        for (TStreamValue& E : Out.List)
            E = Normalized(E);
        return Out;
    }
    case vaCollection: {
        TStreamValue Out = V;
        for (TStreamItem& Item : Out.Items)
            Item.Properties = Normalized(Item.Properties);
        return Out;
    }
    default:
        return V;
    }
}

TStreamObject Normalized(const TStreamObject& Obj)
{
    TStreamObject Out = Obj;
    Out.Properties = Normalized(Obj.Properties);
    for (TStreamObject& Child : Out.Children)
        Child = Normalized(Child);
    return Out;
}

void CheckBinaryRoundTrip(const TStreamObject& Tree)
{
    AnsiString Binary;
    try {
        Binary = WriteBinaryStream(Tree);
    } catch (const EWriteError& E) {
        Die("a tree the reader accepted does not write as a binary stream", E.Message());
    }
    try {
        TStreamObject Back = ReadBinaryStream(Binary.data(), Binary.size());
        if (!(Back == Tree))
            Die("the written binary stream reads back as another tree");
        if (WriteBinaryStream(Back) != Binary)
            Die("the binary stream is not stable");
    } catch (const EReadError& E) {
        Die("the written binary stream does not read", E.Message());
    }
}

// FromText: the tree came from a text layout, so the text writer must manage it.
void CheckTextRoundTrip(const TStreamObject& Tree, bool FromText)
{
    AnsiString Text;
    try {
        Text = WriteTextLayout(Tree);
    } catch (const EWriteError& E) {
        if (FromText)
            Die("a tree read from text does not write as text", E.Message());
        return; // names that are no identifiers, floats that are not finite, ...
    }
    try {
        TStreamObject Back = ReadTextLayout(Text, "written.dfm");
        if (!(Back == Normalized(Tree)))
            Die("the written text layout reads back as another tree", Text);
    } catch (const EReadError& E) {
        Die("the written text layout does not read", E.Message() + "\n" + Text);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    try {
        TStreamObject Tree = ReadBinaryStream(Data, Size);
        CheckBinaryRoundTrip(Tree);
        CheckTextRoundTrip(Tree, false);
    } catch (const EReadError&) {
    }

    try {
        TStreamObject Tree = ReadTextLayout(AnsiString(reinterpret_cast<const char*>(Data), Size),
                                            "input.dfm");
        CheckBinaryRoundTrip(Tree);
        CheckTextRoundTrip(Tree, true);
    } catch (const EReadError&) {
    }
    return 0;
}
