// ReadPackageInfo on arbitrary bytes: the IDE reads every package's PACKAGEINFO
// before it runs anything of the package, so no input may crash it, read past the
// data or size a buffer from a count it has not checked. EReadError is the only
// exception allowed out; anything else aborts the run.
//
// What the reader accepts must also be what it understood: writing the result back
// gives the bytes it consumed, a prefix of the input (bytes after the last unit are
// ignored by design).

#include "host/rtl/PackageInfo.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    TPackageInfo Info;
    try {
        Info = ReadPackageInfo(Data, Size);
    } catch (const EReadError&) {
        return 0;
    }

    const AnsiString Back = WritePackageInfo(Info);
    if (Back.size() > Size || std::memcmp(Back.data(), Data, Back.size()) != 0) {
        std::fprintf(stderr, "accepted input does not write back as its own prefix\n");
        std::abort();
    }

    // The IDE derives an entry name from every unit; a name that is no identifier
    // must be refused cleanly, never crash.
    for (const TPackageUnit& U : Info.Contains) {
        try {
            (void)RegisterEntryName(U.Name);
        } catch (const EConvertError&) {
        }
    }
    (void)DecodeDescription(Data, Size);
    return 0;
}
