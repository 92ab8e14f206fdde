// The 80-bit extended floating-point format (the x87's own, and the form stream's
// vaExtended) held as plain integers, so that it means the same with every compiler
// whatever its long double is, and its conversions from and to decimal text:
// correctly rounded in (to nearest, ties to even), shortest out.
#pragma once

#include "System.h"

#include <cstdint>

// A 64-bit significand with an explicit integer bit (bit 63), then a 15-bit
// exponent with a bias of 16383 and the sign in the top bit of SignExponent. An
// exponent field of 0 holds zero and the denormals (value Significand x 2^-16445);
// 0x7FFF holds the infinities and NaNs.
struct TExtended {
    uint64_t Significand = 0;
    uint16_t SignExponent = 0;

    bool operator==(const TExtended& Other) const
    {
        return Significand == Other.Significand && SignExponent == Other.SignExponent;
    }
    bool Negative() const { return (SignExponent & 0x8000) != 0; }
    int ExponentField() const { return SignExponent & 0x7FFF; }
    bool IsFinite() const { return ExponentField() != 0x7FFF; }
};

// The format's ten bytes, little-endian: the significand, then sign and exponent.
AnsiString ExtendedBytes(const TExtended& Value);
// Bytes must hold exactly ten bytes; any other length reads as a NaN.
TExtended ExtendedFromBytes(const AnsiString& Bytes);

// The one encoding of a finite value that the conversions below produce: the
// encodings that no arithmetic produces (an exponent without the integer bit, a
// denormal exponent with it) become the ordinary encoding of the same value. Not
// finite values are answered as they are.
TExtended CanonicalExtended(const TExtended& Value);

enum class TExtendedParse {
    Ok,
    NotANumber, // not a decimal literal
    OutOfRange, // beyond the largest finite value, or not zero but nearer zero than the smallest denormal's half
};

// A decimal literal: an optional sign, digits with an optional fraction (at least one
// digit in all), and an optional exponent (e or E, an optional sign and digits). The
// whole text must be the literal. Out is the extended value nearest to its exact value,
// ties to the even significand; any number of digits is taken into account.
TExtendedParse TextToExtended(const AnsiString& Text, TExtended& Out);

// The shortest decimal text that TextToExtended reads back as exactly Value (the
// nearest of those when several have as few digits), in the style of std::to_chars:
// "0.1", "100", "1e+4000", "-2.5e-4951", whichever of the fixed and the exponent form
// is shorter (the fixed one on a tie). Value must be finite; a non-canonical one
// reads back as its canonical encoding.
AnsiString ExtendedToText(const TExtended& Value);
