// The form-stream tree, its binary form and its text form: round trips, exact bytes
// for a small layout, and malformed input of both forms.
#include "FormStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

namespace {

// Bytes written the way the format reads: numbers are single bytes, B.S("x") a
// length-prefixed short string.
struct TBytes {
    // Holds raw bytes, zeros included, so it has to be passed on with its size and not as a C
    // string.
    AnsiString Data;
    TBytes() = default;
    // Takes int rather than char, so that values above 127 such as 0xFB can be written in braces
    // without a narrowing error; the cast keeps the low byte.
    TBytes(std::initializer_list<int> List)
    {
        for (int B : List)
            Data += static_cast<char>(B);
    }
    // Appends and returns the object, which lets a stream be written as one chain:
    // .S("X")({vaInt8, 5}) gives 1, 'X', the type byte and 5.
    TBytes& operator()(std::initializer_list<int> List)
    {
        for (int B : List)
            Data += static_cast<char>(B);
        return *this;
    }
    // The length goes into a single byte, so Text must not exceed 255 bytes; 256 would be written
    // as 0. An empty Text gives just a zero byte, which is how the streams below say "no name".
    TBytes& S(const AnsiString& Text)
    {
        Data += static_cast<char>(Text.size());
        Data += Text;
        return *this;
    }
    // Appends without a length byte, for parts that are already encoded, such as the output of
    // Nested.
    TBytes& Raw(const AnsiString& Text)
    {
        Data += Text;
        return *this;
    }
};

// What ReadBinaryStream or ReadTextLayout said, or "" when it accepted the input.
template <class F>
AnsiString ReadError(F Read)
{
    // Only EReadError counts as a refusal. An exception of another type passes through and fails
    // the test that made the call.
    try {
        Read();
    } catch (const EReadError& E) {
        return E.Message();
    }
    return "";
}

AnsiString BinaryError(const AnsiString& Data)
{
    return ReadError([&] { ReadBinaryStream(Data.data(), Data.size()); });
}

AnsiString TextError(const AnsiString& Text)
{
    // The file name given here is the start of each position in the messages, as in
    // "Unit1.dfm:2:8".
    return ReadError([&] { ReadTextLayout(Text, "Unit1.dfm"); });
}

// A layout with every value kind the text form can say, objects of each kind and
// nesting inside lists and collections.
const char* const kEveryKind = R"(object ScriptForm: TScriptForm
  Left = 10
  Top = -200
  Width = 70000
  Big = 5000000000
  Mask = $FFFFFFFF
  Ratio = 1.5
  Small = 0.25s
  Price = 12.3456c
  When = 36526.5d
  Caption = 'It''s '#39'quoted'#39#13#10'!'
  Long = 'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa' +
    'bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb' +
    'ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc' +
    'ddddddddddd'
  Wide = 'Ap'#1055#$44F'x'
  Align = alClient
  Enabled = False
  Visible = True
  PopupMenu = nil
  Default = Null
  ActiveControl = Other.Edit1
  Font.Name = 'MS Sans Serif'
  Anchors = [akLeft, akTop]
  Options = []
  Icon.Data = {
    0000010001002020
    10000000}
  Empty = {}
  Lines.Strings = (
    'first'
    'second'
    '')
  Nested = (
    1
    (
      2
      'x')
    [akLeft]
    <>)
  Panels = <
    item
      Width = 50
      Bevel = pbNone
    end
    item [3]
      Text = 'status'
      Inner = <
        item
        end>
    end>
  object Panel1: TPanel
    Align = alTop
    object Button1: TButton
      OnClick = bRedrawClick
    end
  end
  inherited Base: TBase [0]
  end
  inline Frame1: TFrame1 [2]
    Tag = 7
  end
  object TMenuItem
  end
end
)";

TEST(FormStreamText, EveryKindReadsIntoTheTree)
{
    TStreamObject Root = ReadTextLayout(kEveryKind, "EveryKind.dfm");
    EXPECT_EQ("ScriptForm", Root.Name);
    EXPECT_EQ("TScriptForm", Root.ClassName);
    // Stops the test if the count is wrong, because the children are indexed below: Panel1, Base,
    // Frame1 and the nameless TMenuItem.
    ASSERT_EQ(4u, Root.Children.size());

    struct TExpect {
        const char* Name;
        TValueType Type;
    };
    // Integers take the smallest signed type that holds them: 10 fits 8 bits, -200 needs 16, 70000
    // needs 32. $FFFFFFFF is 4294967295, too big for signed 32 bits, so it becomes vaInt64. Long
    // has 266 bytes, more than a one-byte length can say, and so is a vaLString. Wide contains the
    // character codes 1055 and $44F, which no single byte holds, and so is a vaWString.
    const TExpect kTypes[] = {
        {"Left", vaInt8},         {"Top", vaInt16},         {"Width", vaInt32},
        {"Big", vaInt64},         {"Mask", vaInt64},        {"Ratio", vaExtended},
        {"Small", vaSingle},      {"Price", vaCurrency},    {"When", vaDate},
        {"Caption", vaString},    {"Long", vaLString},      {"Wide", vaWString},
        {"Align", vaIdent},       {"Enabled", vaFalse},     {"Visible", vaTrue},
        {"PopupMenu", vaNil},     {"Default", vaNull},      {"ActiveControl", vaIdent},
        {"Font.Name", vaString},  {"Anchors", vaSet},       {"Options", vaSet},
        {"Icon.Data", vaBinary},  {"Empty", vaBinary},      {"Lines.Strings", vaList},
        {"Nested", vaList},       {"Panels", vaCollection},
    };
    for (const TExpect& E : kTypes) {
        const TStreamProperty* P = Root.FindProperty(E.Name);
        // Stops here on a missing property, since the next line dereferences the pointer.
        ASSERT_NE(nullptr, P) << E.Name << " missing";
        EXPECT_EQ(E.Type, P->Value.Type) << "type of " << E.Name;
    }

    EXPECT_EQ(4294967295, Root.FindProperty("Mask")->Value.Integer) << "hex is unsigned";
    // Exact comparison works for these floats because 1.5, 0.25 and 36526.5 have exact binary
    // forms.
    EXPECT_EQ(1.5, Root.FindProperty("Ratio")->Value.AsFloat());
    EXPECT_EQ(0.25, Root.FindProperty("Small")->Value.AsFloat());
    // 12.3456 times 10000 is 123456. The value is kept as an integer, so no rounding of a float is
    // involved.
    EXPECT_EQ(123456, Root.FindProperty("Price")->Value.Integer) << "currency in ten-thousandths";
    EXPECT_EQ(36526.5, Root.FindProperty("When")->Value.AsFloat());
    // A doubled quote inside the quotes and #39 outside them both give one quote, and #13#10 gives
    // the line break.
    EXPECT_EQ("It's 'quoted'\r\n!", Root.FindProperty("Caption")->Value.Bytes);
    EXPECT_EQ(85u * 3 + 11, Root.FindProperty("Long")->Value.Bytes.size()) << "'+' joins lines";
    EXPECT_EQ((std::vector<uint16_t>{'A', 'p', 1055, 0x44F, 'x'}),
              Root.FindProperty("Wide")->Value.WideUnits());
    EXPECT_EQ("Other.Edit1", Root.FindProperty("ActiveControl")->Value.Bytes);
    EXPECT_EQ((std::vector<AnsiString>{"akLeft", "akTop"}), Root.FindProperty("Anchors")->Value.Members);
    // The length is needed because the literal starts with a zero byte and would otherwise be
    // empty. The two lines of the block hold 16 and 8 digits, which join into 12 bytes.
    EXPECT_EQ(AnsiString("\x00\x00\x01\x00\x01\x00\x20\x20\x10\x00\x00\x00", 12),
              Root.FindProperty("Icon.Data")->Value.Bytes);
    const TStreamValue& Lines = Root.FindProperty("Lines.Strings")->Value;
    ASSERT_EQ(3u, Lines.List.size());
    EXPECT_EQ("second", Lines.List[1].Bytes);
    const TStreamValue& Panels = Root.FindProperty("Panels")->Value;
    ASSERT_EQ(2u, Panels.Items.size());
    EXPECT_FALSE(Panels.Items[0].HasOrder);
    EXPECT_TRUE(Panels.Items[1].HasOrder);
    // Order is the number in the brackets and not the place in the list: this item has index 1 and
    // order 3.
    EXPECT_EQ(3, Panels.Items[1].Order);
    EXPECT_EQ(1u, Panels.Items[1].Properties[1].Value.Items.size()) << "collection in a collection";

    EXPECT_EQ(0, Root.Children[0].Flags);
    EXPECT_EQ("Button1", Root.Children[0].Children[0].Name);
    // "[0]" still sets ffChildPos, so the flag and not a nonzero position tells whether a position
    // was given.
    EXPECT_EQ(ffInherited | ffChildPos, Root.Children[1].Flags);
    EXPECT_EQ(0, Root.Children[1].ChildPos);
    EXPECT_EQ(ffInline | ffChildPos, Root.Children[2].Flags);
    EXPECT_EQ(2, Root.Children[2].ChildPos);
    EXPECT_EQ("", Root.Children[3].Name) << "a nameless object keeps its class";
    EXPECT_EQ("TMenuItem", Root.Children[3].ClassName);
}

TEST(FormStreamText, EveryKindSurvivesBinaryAndTextRoundTrips)
{
    TStreamObject Root = ReadTextLayout(kEveryKind, "EveryKind.dfm");
    AnsiString Binary = WriteBinaryStream(Root);
    // Everything after this works on the tree that came out of the binary form, so the text checks
    // below depend on the binary step as well.
    TStreamObject FromBinary = ReadBinaryStream(Binary.data(), Binary.size());
    EXPECT_TRUE(Root == FromBinary) << "text -> tree -> binary -> tree";
    // Compares bytes, which is stricter than comparing trees: a tag that changed between two
    // writes would show here.
    EXPECT_EQ(Binary, WriteBinaryStream(FromBinary)) << "binary is stable";

    AnsiString Text = WriteTextLayout(FromBinary);
    TStreamObject FromText = ReadTextLayout(Text, "Written.dfm");
    EXPECT_TRUE(Root == FromText) << "tree -> text -> tree; the text was:\n" << Text;
    EXPECT_EQ(Text, WriteTextLayout(FromText)) << "text is stable";
}

TEST(FormStreamText, WritesTheFamiliarLayout)
{
    // Already in the writer's own style, so reading and writing it must give back the same
    // characters. The tab appears as #9 outside the quotes, the quote at the end is doubled, and
    // the closing bracket of a list, collection or binary block stands on the line of the last
    // element.
    const char* const kLayout = "object Form1: TForm1\n"
                                "  Caption = 'Tab'#9'and '''\n"
                                "  Lines.Strings = (\n"
                                "    'a'\n"
                                "    'b')\n"
                                "  Anchors = [akLeft, akTop]\n"
                                "  Items = <\n"
                                "    item [1]\n"
                                "      Width = 5\n"
                                "    end>\n"
                                "  Data = {\n"
                                "    0A1B}\n"
                                "  object Button1: TButton [2]\n"
                                "  end\n"
                                "end\n";
    EXPECT_EQ(kLayout, WriteTextLayout(ReadTextLayout(kLayout, "Form1.dfm")));
}

// Binary values the text form cannot say (a UTF-8 string) or that only arise in
// streams written by other tools (wide integer tags for small values).
TEST(FormStreamBinary, ValuesOutsideTheTextFormRoundTrip)
{
    TStreamObject Root;
    Root.ClassName = "TThing";
    TStreamValue Utf8;
    Utf8.Type = vaUTF8String;
    // Six bytes of UTF-8: two plain letters and two characters of two bytes each.
    Utf8.Bytes = "gr\xC3\xBC\xC3\x9F";
    Root.Properties.push_back({"U", Utf8});
    Root.Properties.push_back({"N", TStreamValue::Float(-0.0)});
    // The magnitude 9223372036854775808 does not fit in a signed 64-bit integer, so a text reader
    // that parses the digits first and negates afterwards has to allow for this one value.
    Root.Properties.push_back({"Min", TStreamValue::Int(INT64_MIN)});
    // As currency this is -922337203685477.5808. Its 19 digits are more than a double can keep, so
    // going through floating point on the way to or from text would risk changing the value.
    Root.Properties.push_back({"Cur", TStreamValue::Currency(INT64_MIN)});
    AnsiString Binary = WriteBinaryStream(Root);
    TStreamObject Back = ReadBinaryStream(Binary.data(), Binary.size());
    EXPECT_TRUE(Root == Back);
    EXPECT_EQ(vaUTF8String, Back.Properties[0].Value.Type);
    // Checked by sign, because -0.0 and 0.0 compare equal and a lost sign would not show in an
    // ordinary comparison.
    EXPECT_TRUE(std::signbit(Back.Properties[1].Value.AsFloat())) << "negative zero kept";

    // Only the two extreme numbers are compared after the trip through text; the whole tree is
    // not, since the text form has no UTF-8 string type to bring back.
    TStreamObject Text = ReadTextLayout(WriteTextLayout(Back), "t.dfm");
    EXPECT_EQ(INT64_MIN, Text.FindProperty("Cur")->Value.Integer) << "currency text is exact";
    EXPECT_EQ(INT64_MIN, Text.FindProperty("Min")->Value.Integer);

    // The same three values as in kSmallest, with wider tags than they need. Numbers are stored
    // low byte first, so -5 in 64 bits is 0xFB followed by seven 0xFF. A vaLString has a four-byte
    // length, here 2. The two zeros at the end close the properties and the children of the root.
    const TBytes kWideTags =
        TBytes{'T', 'P', 'F', '0'}.S("TA").S("")
            .S("X")({vaInt32, 5, 0, 0, 0})
            .S("Y")({vaInt64, 0xFB, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})
            .S("Z")({vaLString, 2, 0, 0, 0, 'h', 'i'})({0, 0});
    TStreamObject Wide = ReadBinaryStream(kWideTags.Data.data(), kWideTags.Data.size());
    EXPECT_EQ(-5, Wide.FindProperty("Y")->Value.Integer);
    // Five and -5 fit in one byte each and "hi" needs only a one-byte length, so each value
    // shrinks to its shortest form.
    const TBytes kSmallest = TBytes{'T', 'P', 'F', '0'}.S("TA").S("")
                                 .S("X")({vaInt8, 5})
                                 .S("Y")({vaInt8, 0xFB})
                                 .S("Z")({vaString, 2, 'h', 'i'})({0, 0});
    // Reading a stream and writing it again may therefore change its bytes while the values stay
    // the same.
    EXPECT_EQ(kSmallest.Data, WriteBinaryStream(Wide)) << "the writer picks the smallest tags";
}

// Worked out by hand from the format: a form with an inline child frame.
TEST(FormStreamBinary, SmallLayoutHasTheExpectedBytes)
{
    const char* const kText = "object Form1: TForm1\n"
                              "  Left = 200\n"
                              "  Caption = 'Hi'\n"
                              "  Visible = True\n"
                              "  inline Frame: TFrame1 [1]\n"
                              "    Anchors = [akLeft, akTop]\n"
                              "    Tag = -1\n"
                              "  end\n"
                              "end\n";
    // The binary form puts the class before the name, the reverse of the text. 200 is above 127,
    // the largest value of vaInt8, so it takes vaInt16 with the low byte first: C8 00. In 0xF6 the
    // high half marks a flag byte and the low half is 4 for inline plus 2 for a child position.
    // The position follows the flags, ahead of the class name. A set ends with an empty string,
    // which is the single zero after akTop.
    const TBytes kExpected = TBytes{0x54, 0x50, 0x46, 0x30}          // TPF0
                                 .S("TForm1").S("Form1")             // class, name
                                 .S("Left")({0x03, 0xC8, 0x00})      // vaInt16 200
                                 .S("Caption")({0x06}).S("Hi")       // vaString
                                 .S("Visible")({0x09})               // vaTrue
                                 ({0x00})                            // end of properties
                                 ({0xF6, 0x02, 0x01})                // inline|childpos, vaInt8 1
                                 .S("TFrame1").S("Frame")
                                 .S("Anchors")({0x0B}).S("akLeft").S("akTop")({0x00})
                                 .S("Tag")({0x02, 0xFF})             // vaInt8 -1
                                 ({0x00, 0x00})                      // frame: properties, children
                                 ({0x00});                           // form: children
    TStreamObject Root = ReadTextLayout(kText, "Form1.dfm");
    // Writing and reading are both held against bytes made by hand. A mistake shared by the reader
    // and the writer would pass a round trip, but not this.
    EXPECT_EQ(kExpected.Data, WriteBinaryStream(Root));
    EXPECT_TRUE(Root == ReadBinaryStream(kExpected.Data.data(), kExpected.Data.size()));
}

TEST(FormStreamBinary, LongStringsAndLongClassNamesStayUnambiguous)
{
    TStreamObject Root;
    Root.ClassName = AnsiString(245, 'T'); // its length byte 0xF5 looks like a flag byte
    // 255 and 256 bytes sit on either side of the limit of a one-byte length, so the first stays a
    // vaString and the second has to become a vaLString.
    Root.Properties.push_back({"S255", TStreamValue::Str(AnsiString(255, 's'))});
    Root.Properties.push_back({"S256", TStreamValue::Str(AnsiString(256, 'l'))});
    AnsiString Binary = WriteBinaryStream(Root);
    // Index 4 is the first byte after the signature. With no flag byte there, 0xF5 would be taken
    // for flags instead of the length 245.
    EXPECT_EQ('\xF0', Binary[4]) << "an empty flag byte in front of the long class name";
    TStreamObject Back = ReadBinaryStream(Binary.data(), Binary.size());
    EXPECT_TRUE(Root == Back);
    EXPECT_EQ(vaString, Back.Properties[0].Value.Type);
    EXPECT_EQ(vaLString, Back.Properties[1].Value.Type);
}

TEST(FormStreamBinary, EveryTruncationIsAReadError)
{
    AnsiString Binary = WriteBinaryStream(ReadTextLayout(kEveryKind, "EveryKind.dfm"));
    // Stops one byte short of the full size, since the whole stream is valid. A shorter prefix
    // cannot be valid, because the last byte closes the children of the root.
    for (size_t Length = 0; Length < Binary.size(); ++Length) {
        AnsiString Message = BinaryError(Binary.substr(0, Length));
        ASSERT_NE("", Message) << "a stream cut to " << Length << " bytes was accepted";
        EXPECT_NE(AnsiString::npos, Message.find("at offset ")) << Message;
    }
    // Every prefix on its own (no bytes of the rest behind it), for AddressSanitizer.
    for (size_t Length = 0; Length < Binary.size(); Length += 7) {
        // A buffer of exactly Length bytes, so that a read past the end leaves the allocation. A
        // step of 7 is enough here, as the loop above has already tried each length. The first
        // round passes an empty buffer, whose pointer may be null.
        std::vector<char> Exact(Binary.begin(), Binary.begin() + Length);
        EXPECT_THROW(ReadBinaryStream(Exact.data(), Exact.size()), EReadError);
    }
}

// Builds Depth copies of Open, then Inner, then Depth copies of Close: with depth 2 and the parts
// "(", "x" and ")" the result is "((x))". It loops instead of recursing, so a depth of 100000 puts
// no strain on the test's own stack.
AnsiString Nested(int Depth, const TBytes& Open, const TBytes& Inner, const TBytes& Close)
{
    AnsiString S;
    for (int I = 0; I < Depth; ++I)
        S += Open.Data;
    S += Inner.Data;
    for (int I = 0; I < Depth; ++I)
        S += Close.Data;
    return S;
}

TEST(FormStreamBinary, MalformedStreamsAreReadErrors)
{
    // The offsets in the messages count from here: 4 bytes of signature, 7 for the class and 6 for
    // the name. A property "Left" then takes bytes 17 to 21, which puts its value type at offset
    // 22.
    const TBytes Head = TBytes{'T', 'P', 'F', '0'}.S("TForm1").S("Form1"); // 17 bytes
    // Puts a tail behind the valid head. The tail has to supply the closing zeros itself, and some
    // cases leave them out on purpose.
    auto With = [&](const TBytes& Tail) { return Head.Data + Tail.Data; };
    struct TCase {
        const char* Shows;
        AnsiString Data;
        const char* Message;
    };
    // The wide string claims 0x80000000 units, which is 4294967296 bytes; a product kept in 32
    // bits would be 0 and get past the length check. The nesting limit counts the root object: the
    // first list tag is at offset 19, and the 256th, at 19 + 255 = 274, is refused. An object
    // opens with 5 bytes, so the 257th starts at 4 + 256 * 5 = 1284.
    const TCase kCases[] = {
        {"empty input", "", "the signature TPF0 is missing) at offset 0"},
        {"wrong signature", "TPF1" + Head.Data.substr(4) + AnsiString(2, '\0'),
         "the signature TPF0 is missing) at offset 0"},
        {"unknown value type", With(TBytes{}.S("Left")({42, 0, 0})),
         "unknown value type 42 at offset 22 (property 'Left' of 'Form1')"},
        {"value type past the last known one",
         With(TBytes{}.S("Left")({vaUTF8String + 1, 0, 0})), "unknown value type 21 at offset 22"},
        {"long string longer than the data", With(TBytes{}.S("S")({vaLString, 0xFF, 0xFF, 0xFF, 0xFF})),
         "a length of 4294967295 for a long string runs past the end of the data (0 bytes left) "
         "at offset 20"},
        {"binary longer than the data", With(TBytes{}.S("D")({vaBinary, 10, 0, 0, 0, 1, 2})),
         "a length of 10 for binary data runs past the end of the data (2 bytes left) at offset 20"},
        {"wide string whose byte count overflows 32 bits",
         With(TBytes{}.S("W")({vaWString, 0, 0, 0, 0x80, 'a', 0})),
         "a length of 4294967296 for a wide string runs past the end"},
        {"short string longer than the data", With(TBytes{}.S("S")({vaString, 200, 'a'})),
         "a length of 200 for a string runs past the end of the data (1 bytes left) at offset 20"},
        {"property name longer than the data", With(TBytes{}({9, 'L'})),
         "a length of 9 for a property name or the end of the properties runs past the end"},
        {"truncated extended", With(TBytes{}.S("E")({vaExtended, 1, 2, 3})),
         "unexpected end of data, expected a floating-point value at offset 20"},
        {"unknown object flags", TBytes{'T', 'P', 'F', '0', 0xF8}.S("TA").S("")({0, 0}).Data,
         "unknown object flags 0xF8 at offset 4"},
        {"child position that is not an integer",
         TBytes{'T', 'P', 'F', '0', 0xF2, vaString}.S("x").S("TA").S("")({0, 0}).Data,
         "expected the position of a child object (an integer), found value type 6 at offset 5"},
        {"object without a class name", TBytes{'T', 'P', 'F', '0', 0, 0, 0, 0}.Data,
         "an object without a class name at offset 4"},
        {"collection item that is not a list",
         With(TBytes{}.S("C")({vaCollection, vaInt8, 1, vaString})),
         "expected the start of a collection item (a list), found value type 6 at offset 22"},
        {"collection item order that is an int64",
         With(TBytes{}.S("C")({vaCollection, vaInt64, 1, 0, 0, 0, 0, 0, 0, 0, vaList, 0, 0})),
         "expected the order of a collection item (an integer), found value type 19 at offset 20"},
        {"data after the root object", With(TBytes{}({0, 0, 'x', 'y'})),
         "2 bytes of unexpected data after the end of the root object at offset 19"},
        {"missing end of children", With(TBytes{}({0})),
         "unexpected end of data, expected a child object or the end of the children at offset 18 "
         "(object 'Form1')"},
        {"lists nested too deep",
         With(TBytes{}.S("L").Raw(Nested(MaxStreamNesting, TBytes{vaList}, TBytes{}, TBytes{0}))({0, 0})),
         "nest deeper than 256 levels at offset 274"},
        {"collections nested too deep",
         With(TBytes{}.S("C").Raw(Nested(300, TBytes{vaCollection, vaList}.S("C"), TBytes{vaNil},
                                         TBytes{0, 0}))({0, 0})),
         "nest deeper than 256 levels"},
        {"objects nested too deep",
         "TPF0" + Nested(MaxStreamNesting + 1, TBytes{}.S("TA").S("")({0}), TBytes{}, TBytes{0}),
         "nest deeper than 256 levels at offset 1284"},
        {"endless nesting cut short",
         "TPF0" + Nested(100000, TBytes{}.S("TA").S("")({0}), TBytes{}, TBytes{}), "nest deeper"},
    };
    for (const TCase& C : kCases) {
        // An accepted stream gives an empty message, which contains none of the expected texts, so
        // wrong acceptance fails the case too.
        AnsiString Message = BinaryError(C.Data);
        EXPECT_NE(AnsiString::npos, Message.find(C.Message))
            << C.Shows << ": expected \"" << C.Message << "\", got \"" << Message << "\"";
    }
    // The root and 255 lists make exactly 256 levels. Together with the refused cases above this
    // pins the limit from both sides.
    const AnsiString Limit = With(TBytes{}.S("L").Raw(
        Nested(MaxStreamNesting - 1, TBytes{vaList}, TBytes{}, TBytes{0}))({0, 0}));
    EXPECT_EQ("", BinaryError(Limit)) << "nesting right at the limit is accepted";
}

TEST(FormStreamBinary, WriterRefusesWhatTheFormCannotSay)
{
    struct TCase {
        const char* Shows;
        TStreamObject Root;
        const char* Message;
    };
    // Wraps properties in an otherwise valid root, so that the property is the only thing the
    // writer can object to.
    auto Form = [](std::vector<TStreamProperty> Props) {
        TStreamObject O;
        O.ClassName = "TForm1";
        O.Properties = std::move(Props);
        return O;
    };
    // A default-constructed value is a null value, which the list case below relies on.
    TStreamValue Null;
    // These trees would be ambiguous or impossible as bytes. A zero byte ends a property list, a
    // set and a list of values, so an empty property name, an empty set member or a null list
    // element would read back as that end. A name of 256 bytes does not fit its one-byte length.
    const TCase kCases[] = {
        {"no class name", TStreamObject(), "an object without a class name"},
        {"empty property name", Form({{"", TStreamValue::Int(1)}}), "a property without a name"},
        {"name longer than 255", Form({{AnsiString(256, 'n'), TStreamValue::Int(1)}}),
         "is longer than 255 bytes"},
        {"null inside a list", Form({{"L", TStreamValue::ListOf({Null})}}),
         "a list cannot hold a null value"},
        {"empty set member", Form({{"S", TStreamValue::SetOf({"a", ""})}}), "an empty set member"},
    };
    for (const TCase& C : kCases) {
        AnsiString Message;
        try {
            WriteBinaryStream(C.Root);
        } catch (const EWriteError& E) {
            // Stays empty if the writer accepts the tree, and the search below then fails.
            Message = E.Message();
        }
        EXPECT_NE(AnsiString::npos, Message.find(C.Message))
            << C.Shows << ": expected \"" << C.Message << "\", got \"" << Message << "\"";
    }
}

TEST(FormStreamText, MalformedTextsNameTheLineAndColumn)
{
    struct TCase {
        const char* Shows;
        AnsiString Text;
        const char* Message;
    };
    // Lines and columns count from 1, and a position is that of the offending token: in "  Left
    // 10" the number starts at column 8. When something is missing at the end of a line, the next
    // token is blamed, so "Left =" is reported at 3:1. For the nested lists the first bracket is
    // at column 7 and the 256th at 7 + 255 = 262; as in the binary form, the root takes up one
    // level.
    const TCase kCases[] = {
        {"empty file", "", "Unit1.dfm:1:1: expected 'object', 'inherited' or 'inline', found the end"},
        {"not an object", "form Form1: TForm1\nend\n",
         "Unit1.dfm:1:1: expected 'object', 'inherited' or 'inline', found 'form'"},
        {"missing class", "object Form1:\nend\n",
         "Unit1.dfm:2:1: expected a class name after 'Form1:', found 'end'"},
        {"missing '='", "object Form1: TForm1\n  Left 10\nend\n",
         "Unit1.dfm:2:8: expected '=' after the property name 'Left', found the number 10"},
        {"missing value", "object Form1: TForm1\n  Left =\nend\n",
         "Unit1.dfm:3:1: expected a value, found 'end'"},
        {"missing end", "object Form1: TForm1\n  Left = 1\n",
         "Unit1.dfm:3:1: expected a property, 'object' or 'end' in 'Form1', found the end of the file"},
        {"property after a child",
         "object Form1: TForm1\n  object B: TButton\n  end\n  Left = 1\nend\n",
         "Unit1.dfm:4:3: expected 'object' or 'end' in 'Form1', found 'Left'"},
        {"unterminated string", "object F: TF\n  Caption = 'abc\nend\n",
         "Unit1.dfm:2:17: the string that starts at 2:13 is not closed by a quote"},
        {"'+' without a string", "object F: TF\n  Caption = 'a' +\nend\n",
         "Unit1.dfm:3:1: expected a string after '+', found 'end'"},
        {"character code too big", "object F: TF\n  Caption = 'a'#70000\nend\n",
         "Unit1.dfm:2:16: a character code above 65535"},
        {"'#' without digits", "object F: TF\n  Caption = #x\nend\n",
         "Unit1.dfm:2:14: expected a character code after '#'"},
        {"odd binary digits", "object F: TF\n  Data = {\n    ABC}\nend\n",
         "Unit1.dfm:3:8: binary data with an odd number of hexadecimal digits"},
        {"bad binary digit", "object F: TF\n  Data = {AZ}\nend\n",
         "Unit1.dfm:2:12: expected a hexadecimal digit or '}' in binary data, found 'Z'"},
        {"unterminated binary", "object F: TF\n  Data = {AB\n",
         "Unit1.dfm:3:1: the binary data that starts at 2:10 is not closed by '}'"},
        {"unterminated list", "object F: TF\n  Lines.Strings = (\n    'a'\n",
         "Unit1.dfm:4:1: expected a list element or ')', found the end of the file"},
        {"set without commas", "object F: TF\n  Anchors = [akLeft akTop]\nend\n",
         "Unit1.dfm:2:21: expected ',' or ']' after a set member, found 'akTop'"},
        {"dotted set member", "object F: TF\n  Anchors = [a.b]\nend\n",
         "Unit1.dfm:2:14: expected a set member without dots, found 'a.b'"},
        {"collection without items", "object F: TF\n  Panels = < Width = 1 >\nend\n",
         "Unit1.dfm:2:14: expected 'item' or '>' in a collection, found 'Width'"},
        {"item without end", "object F: TF\n  Panels = <\n    item\n      Width = 1\n  >\nend\n",
         "Unit1.dfm:5:3: expected a property or 'end' in a collection item, found '>'"},
        {"integer too big", "object F: TF\n  Tag = 99999999999999999999\nend\n",
         "Unit1.dfm:2:9: the integer 99999999999999999999 does not fit in 64 bits"},
        {"float too big", "object F: TF\n  X = 1.0E5000\nend\n",
         "Unit1.dfm:2:7: the number 1.0E5000 is out of range"},
        {"single too big", "object F: TF\n  X = 1.0E39s\nend\n", "Unit1.dfm:2:7: the number 1.0E39 is out of range"},
        {"letters after a number", "object F: TF\n  Left = 12px\nend\n",
         "Unit1.dfm:2:12: unexpected 'p' after the number 12"},
        {"child position not closed", "object F: TF [1\nend\n",
         "Unit1.dfm:2:1: expected ']' after the child position, found 'end'"},
        {"child position too big", "object F: TF [5000000000]\nend\n",
         "Unit1.dfm:1:15: the child position 5000000000 does not fit in 32 bits"},
        {"identifier ending in a dot", "object F: TF\n  Font. = 1\nend\n",
         "Unit1.dfm:2:8: expected an identifier after '.' in 'Font.'"},
        {"dotted object name", "object A.B: TF\nend\n",
         "Unit1.dfm:1:8: expected an object name or class name without dots, found 'A.B'"},
        {"stray character", "object F: TF\n  Left = 1;\nend\n", "Unit1.dfm:2:11: unexpected character ';'"},
        {"control character", AnsiString("object F: TF\n  \x01\nend\n"),
         "Unit1.dfm:2:3: unexpected character #1"},
        {"NUL byte", AnsiString("object F: TF\n  \0\nend\n", 19), "Unit1.dfm:2:3: unexpected character #0"},
        {"Null inside a list", "object F: TF\n  L = (Null)\nend\n",
         "Unit1.dfm:2:8: Null cannot be an element of a list"},
        {"text after the root", "object F: TF\nend\nobject G: TG\nend\n",
         "Unit1.dfm:3:1: expected the end of the file after the root object's 'end', found 'object'"},
        {"identifier too long", "object F: TF\n  " + AnsiString(256, 'x') + " = 1\nend\n",
         "Unit1.dfm:2:3: a property name is longer than 255 characters"},
        {"lists nested too deep",
         "object F: TF\n  L = " + AnsiString(MaxStreamNesting, '(') + AnsiString(MaxStreamNesting, ')') +
             "\nend\n",
         "Unit1.dfm:2:262: objects, lists and collections nest deeper than 256 levels"},
        {"CR line ends count as lines", "object F: TF\r  Left 1\rend\r",
         "Unit1.dfm:2:8: expected '=' after the property name 'Left'"},
    };
    for (const TCase& C : kCases) {
        AnsiString Message = TextError(C.Text);
        EXPECT_NE(AnsiString::npos, Message.find(C.Message))
            << C.Shows << ": expected \"" << C.Message << "\", got \"" << Message << "\"";
    }
}

TEST(FormStreamText, DeepObjectNestingIsARefusalNotACrash)
{
    // None of these objects is closed, so the refusal has to come from the depth check while
    // reading down, before the missing "end" could be noticed. "object TA" without a colon gives
    // only a class.
    AnsiString Text;
    for (int I = 0; I < 100000; ++I)
        Text += "object TA\n";
    EXPECT_NE(AnsiString::npos, TextError(Text).find("nest deeper than 256 levels"));
    // This one does not reach the depth limit: after the first '<' only "item" or '>' may follow,
    // so the second '<' is refused at once.
    AnsiString Lists = "object F: TF\n  L = " + AnsiString(100000, '<');
    EXPECT_NE(AnsiString::npos, TextError(Lists).find("expected 'item' or '>'"));
}

TEST(FormStreamText, LexicalDetails)
{
    // Covers upper-case keywords, CR LF line ends and a last line without a line end, along with
    // the number and string forms checked below.
    const char* const kText = "OBJECT F: TF\r\n"
                              "  A = -$10\r\n"
                              "  B = 1E3\r\n"
                              "  C = 2s\r\n"
                              "  D = 'x'#$41 + #66\r\n"
                              "  E = (\r\n"
                              "    'a' 'b'#13 +\r\n"
                              "     'c')\r\n"
                              "  F = 'caf'#233#1090\r\n"
                              "  G = -0.00005c\r\n"
                              "END";
    TStreamObject Root = ReadTextLayout(kText, "Lex.dfm");
    // The minus sign applies to the hexadecimal number as a whole: $10 is 16.
    EXPECT_EQ(-16, Root.FindProperty("A")->Value.Integer);
    // An exponent is enough to make a number a float, even without a decimal point.
    EXPECT_EQ(vaExtended, Root.FindProperty("B")->Value.Type);
    EXPECT_EQ(1000.0, Root.FindProperty("B")->Value.AsFloat());
    EXPECT_EQ(vaSingle, Root.FindProperty("C")->Value.Type) << "a suffix makes an integer a float";
    // $41 is 'A' and 66 is 'B'. Character codes join the string directly or after a '+'.
    EXPECT_EQ("xAB", Root.FindProperty("D")->Value.Bytes);
    const TStreamValue& E = Root.FindProperty("E")->Value;
    // The blank between 'a' and 'b' starts a new element, while the '+' carries the second one
    // over the line end to 'c'. Without that difference this list would have one or three
    // elements.
    ASSERT_EQ(2u, E.List.size()) << "blank-separated strings are separate list elements";
    EXPECT_EQ("b\rc", E.List[1].Bytes);
    EXPECT_EQ((std::vector<uint16_t>{'c', 'a', 'f', 233, 1090}), Root.FindProperty("F")->Value.WideUnits());
    // -0.00005 is half of the smallest currency unit, -0.5 in ten-thousandths. Truncation or
    // rounding half to even would give 0 here.
    EXPECT_EQ(-1, Root.FindProperty("G")->Value.Integer) << "currency rounds half away from zero";
}

TEST(FormStreamText, WriterRefusesWhatTheTextCannotSay)
{
    struct TCase {
        const char* Shows;
        TStreamProperty Property;
        const char* Message;
    };
    TStreamValue NaN = TStreamValue::Float(std::nan(""));
    // Each of these could be written as characters, but would not read back as the same value.
    // "End" and "true" show that keywords and constants are matched without regard to case. A dot
    // is allowed in an identifier value such as Other.Edit1, but not in a set member.
    const TCase kCases[] = {
        {"name with a blank", {"Left Side", TStreamValue::Int(1)}, "'Left Side' is not an identifier"},
        {"keyword as a name", {"End", TStreamValue::Int(1)}, "would read back as a keyword"},
        {"identifier value 'True'", {"A", TStreamValue::Ident("true")}, "would read back as a constant"},
        {"not a number", {"A", NaN}, "not a finite number"},
        {"set member with a dot", {"A", TStreamValue::SetOf({"a.b"})}, "'a.b' is not an identifier"},
    };
    for (const TCase& C : kCases) {
        // A fresh root with a valid class name for each case, so that the one property is the only
        // possible cause of the error.
        TStreamObject Root;
        Root.ClassName = "TForm1";
        Root.Properties.push_back(C.Property);
        AnsiString Message;
        try {
            WriteTextLayout(Root);
        } catch (const EWriteError& E) {
            Message = E.Message();
        }
        // Also fails when the writer raised nothing, because Message is then still empty.
        EXPECT_NE(AnsiString::npos, Message.find(C.Message))
            << C.Shows << ": expected \"" << C.Message << "\", got \"" << Message << "\"";
    }
}

} // namespace
