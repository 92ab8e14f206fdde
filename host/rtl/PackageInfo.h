// The package-information layout that a package file (.bpl) carries in its resources,
// and the names the IDE derives from it. The IDE reads these before it runs any code
// of a package, so the reader trusts nothing in the bytes. Portable: no <windows.h>.
//
// PACKAGEINFO, little-endian:
//   u32 flags
//   u32 requires-count, then per required package: u8 hash, name bytes, 0
//   u32 contains-count, then per contained unit:   u8 unit flags, u8 hash, name bytes, 0
#pragma once

#include "System.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct TPackageRequire {
    uint8_t Hash = 0;
    AnsiString Name;
};

struct TPackageUnit {
    uint8_t Flags = 0;
    uint8_t Hash = 0;
    AnsiString Name;
};

struct TPackageInfo {
    uint32_t Flags = 0;
    std::vector<TPackageRequire> Requires;
    std::vector<TPackageUnit> Contains;
};

bool operator==(const TPackageRequire& A, const TPackageRequire& B);
bool operator==(const TPackageUnit& A, const TPackageUnit& B);
bool operator==(const TPackageInfo& A, const TPackageInfo& B);

// Parses a PACKAGEINFO resource. Raises EReadError, naming the part and its byte
// offset, when the data ends early, a name has no terminating zero or is empty, or a
// count promises more entries than the data can hold. Bytes after the last unit are
// ignored: the layout may grow at its end.
TPackageInfo ReadPackageInfo(const void* Data, size_t Size);

// The bytes that ReadPackageInfo reads back as Info. Raises EConvertError for a name
// the layout cannot carry: an empty one, or one with a zero byte in it.
AnsiString WritePackageInfo(const TPackageInfo& Info);

// The name under which mingw-w64 g++ exports `<Unit>::Register()`, the function the IDE
// calls for each contained unit: "Quorvel" gives "_ZN7Quorvel8RegisterEv". A dotted
// unit name is a nested namespace ("Vcl.Forms" gives "_ZN3Vcl5Forms8RegisterEv").
// Raises EConvertError for a name that is not made of C++ identifiers.
AnsiString RegisterEntryName(const AnsiString& UnitName);

// The text of a DESCRIPTION resource: UTF-16LE up to the first zero character (or the
// end of the data; an odd last byte is ignored), as 8-bit text. Characters outside
// Latin-1 become '?', a surrogate pair one '?'.
AnsiString DecodeDescription(const void* Data, size_t Size);
