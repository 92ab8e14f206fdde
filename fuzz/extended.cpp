// The extended conversions on arbitrary input. The first ten bytes are a value: its
// shortest text must read back as that value. The whole input is also taken as
// text: what TextToExtended accepts must write and read back unchanged. Where the C
// library's long double is this very format, its strtold (correctly rounded) and
// std::to_chars (shortest) must give the same answers.
#include "host/rtl/ExtendedText.h"

#include <cfloat>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#if LDBL_MANT_DIG == 64 && defined(__GLIBC__)
#define QV_EXTENDED_LONG_DOUBLE 1
#endif

namespace {

[[noreturn]] void Die(const char* What, const AnsiString& Detail)
{
    std::fprintf(stderr, "%s\n%s\n", What, Detail.c_str());
    std::abort();
}

AnsiString Show(const TExtended& X)
{
    char Buf[40];
    std::snprintf(Buf, sizeof(Buf), "%016llx:%04x", static_cast<unsigned long long>(X.Significand), X.SignExponent);
    return Buf;
}

void CheckRoundTrip(const TExtended& Value)
{
    const TExtended Canonical = CanonicalExtended(Value);
    const AnsiString Text = ExtendedToText(Value);
    TExtended Back;
    if (TextToExtended(Text, Back) != TExtendedParse::Ok)
        Die("the written text does not read", Show(Value) + " as " + Text);
    if (!(Back == Canonical))
        Die("the written text reads back as another value", Show(Value) + " as " + Text + " reads " + Show(Back));
#ifdef QV_EXTENDED_LONG_DOUBLE
    long double D = 0;
    std::memcpy(&D, ExtendedBytes(Canonical).data(), 10);
    char Buf[128];
    auto R = std::to_chars(Buf, Buf + sizeof(Buf), D);
    if (AnsiString(Buf, R.ptr) != Text)
        Die("not the shortest text std::to_chars writes", Show(Value) + ": " + Text + " vs " + AnsiString(Buf, R.ptr));
#endif
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    if (Size >= 10) {
        const TExtended Value = ExtendedFromBytes(AnsiString(reinterpret_cast<const char*>(Data), 10));
        if (Value.IsFinite())
            CheckRoundTrip(Value);
    }

    // Long inputs say nothing more than short ones, and cost quadratic time.
    if (Size > 20000)
        return 0;
    const AnsiString Text(reinterpret_cast<const char*>(Data), Size);
    TExtended Value;
    const TExtendedParse Answer = TextToExtended(Text, Value);
    if (Answer == TExtendedParse::Ok)
        CheckRoundTrip(Value);
#ifdef QV_EXTENDED_LONG_DOUBLE
    if (Answer != TExtendedParse::NotANumber && Text.find('\0') == AnsiString::npos) {
        const long double Expected = std::strtold(Text.c_str(), nullptr);
        if (Answer == TExtendedParse::Ok && std::memcmp(ExtendedBytes(Value).data(), &Expected, 10) != 0)
            Die("not the value strtold rounds to", Text + " reads " + Show(Value));
        if (Answer == TExtendedParse::OutOfRange && Expected != 0 && Expected <= LDBL_MAX && Expected >= -LDBL_MAX)
            Die("refused, but strtold reads a finite value other than zero", Text);
    }
#endif
    return 0;
}
