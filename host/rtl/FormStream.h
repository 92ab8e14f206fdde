// A form stream as a tree of plain values, independent of any class: what a form's
// layout says, before anything is created from it. The same tree is read from and
// written to the two forms a layout takes:
//   - the binary form stream (signature "TPF0") that modules carry as RCDATA, and
//   - the text layout (.dfm, "object Name: TClass ... end") that people edit.
// Readers never trust their input: anything malformed raises EReadError saying what
// is wrong and where, and no length, count or nesting in the input can make them read
// out of bounds, recurse without limit or allocate more than the input justifies.
// Portable: no <windows.h> here.
#pragma once

#include "System.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The tag byte in front of every value of a binary form stream.
enum TValueType : uint8_t {
    vaNull,       // ends a list; as a property value, a variant's Null
    vaList,       // values up to a vaNull
    vaInt8,
    vaInt16,
    vaInt32,
    vaExtended,   // 80-bit float
    vaString,     // length byte, up to 255 characters
    vaIdent,      // length byte: an enumeration value, component or handler name
    vaFalse,
    vaTrue,
    vaBinary,     // 32-bit length, raw bytes
    vaSet,        // identifiers up to an empty one
    vaLString,    // 32-bit length
    vaNil,
    vaCollection, // items up to a vaNull
    vaSingle,
    vaCurrency,   // 64-bit integer in ten-thousandths
    vaDate,       // 64-bit float, days since 1899-12-30
    vaWString,    // 32-bit count of UTF-16 units
    vaInt64,
    vaUTF8String, // 32-bit length
};

// Flags of an object record; in the binary stream they precede the class name as
// the byte 0xF0 | flags.
enum TFilerFlag : uint8_t {
    ffInherited = 1, // "inherited": the object comes from an ancestor form's layout
    ffChildPos = 2,  // the record carries the object's position among its siblings
    ffInline = 4,    // "inline": a frame embedded in the form
};

// Nesting the readers accept (objects, lists and collections together). Real layouts
// stay far below; the limit keeps hostile input from exhausting the stack.
constexpr int MaxStreamNesting = 256;

// Raised by the writers for a tree that the target form cannot express, e.g. a name
// longer than 255 bytes or a value inside a list that would end it.
class EWriteError : public Exception {
public:
    using Exception::Exception;
};

struct TStreamProperty;
struct TStreamItem;

// One value. Type says which members carry it:
//   vaInt8, vaInt16, vaInt32, vaInt64, vaCurrency: Integer
//   vaString, vaLString, vaUTF8String, vaIdent: Bytes (the text)
//   vaBinary: Bytes (the data);  vaWString: Bytes (UTF-16LE, two bytes a unit)
//   vaExtended, vaSingle, vaDate: Bytes (the stream's own little-endian bytes, kept
//     exactly; AsFloat reads them)
//   vaSet: Members;  vaList: List;  vaCollection: Items
//   vaNull, vaNil, vaFalse, vaTrue: nothing more
// The writers pick the integer and string tags by size (the smallest integer type
// that holds the value; vaString up to 255 bytes, vaLString above), so equality
// treats the integer tags as one kind and vaString/vaLString as another.
struct TStreamValue {
    TValueType Type = vaNull;
    int64_t Integer = 0;
    AnsiString Bytes;
    std::vector<AnsiString> Members;
    std::vector<TStreamValue> List;
    std::vector<TStreamItem> Items;

    static TStreamValue Int(int64_t Value);
    static TStreamValue Str(const AnsiString& Text);
    static TStreamValue Ident(const AnsiString& Name);
    static TStreamValue Bool(bool Value);
    static TStreamValue Nil();
    static TStreamValue Binary(const AnsiString& Data);
    static TStreamValue SetOf(std::vector<AnsiString> Names);
    static TStreamValue ListOf(std::vector<TStreamValue> Values);
    static TStreamValue CollectionOf(std::vector<TStreamItem> Items);
    // vaExtended, vaSingle or vaDate holding Value (rounded to the type's precision).
    static TStreamValue Float(double Value, TValueType Kind = vaExtended);
    static TStreamValue Currency(int64_t TenThousandths);
    // Each element is one UTF-16 unit.
    static TStreamValue WideStr(const std::vector<uint16_t>& Units);

    bool IsInteger() const;
    // vaString, vaLString, vaUTF8String or vaWString.
    bool IsString() const;
    bool IsFloat() const;
    // The value of a vaExtended, vaSingle or vaDate (NaN for any other type).
    double AsFloat() const;
    // The units of a vaWString.
    std::vector<uint16_t> WideUnits() const;
};

struct TStreamProperty {
    AnsiString Name; // may be dotted: "Font.Name" sets Name of the Font sub-object
    TStreamValue Value;
};

// One item of a collection value.
struct TStreamItem {
    bool HasOrder = false; // the binary form may put an integer in front of an item
    int32_t Order = 0;
    std::vector<TStreamProperty> Properties;
};

// One "object ... end" record: an instance to create (or, for ffInherited, one the
// ancestor's layout already made), its property values and its children in order.
struct TStreamObject {
    uint8_t Flags = 0; // TFilerFlag bits
    int32_t ChildPos = 0; // meaningful with ffChildPos
    AnsiString ClassName;
    AnsiString Name; // empty for a nameless component (e.g. a menu separator)
    std::vector<TStreamProperty> Properties;
    std::vector<TStreamObject> Children;

    // The last property of that name (names compare case-insensitively), or null.
    const TStreamProperty* FindProperty(const AnsiString& PropName) const;
};

bool operator==(const TStreamValue& A, const TStreamValue& B);
bool operator==(const TStreamProperty& A, const TStreamProperty& B);
bool operator==(const TStreamItem& A, const TStreamItem& B);
bool operator==(const TStreamObject& A, const TStreamObject& B);
inline bool operator!=(const TStreamValue& A, const TStreamValue& B) { return !(A == B); }
inline bool operator!=(const TStreamObject& A, const TStreamObject& B) { return !(A == B); }

// The binary form: "TPF0" and one object record that takes up the rest of the data.
// Raises EReadError "... at offset N" for anything else.
TStreamObject ReadBinaryStream(const void* Data, size_t Size);
// Raises EWriteError for a tree the binary form cannot express.
AnsiString WriteBinaryStream(const TStreamObject& Root);

// The text form. FileName only names the text in messages, which read
// "FileName:line:column: what was expected".
TStreamObject ReadTextLayout(const AnsiString& Text, const AnsiString& FileName);
// Two spaces per level, long strings and binary data broken into lines the way the
// IDE writes them. Raises EWriteError for a tree the text form cannot express (names
// that are not identifiers, floats that are not finite, ...).
AnsiString WriteTextLayout(const TStreamObject& Root);
