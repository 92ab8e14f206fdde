// What the form-stream units share (FormStream.cpp, FormBinaryReader.cpp,
// FormBinaryWriter.cpp, FormTextReader.cpp, FormTextWriter.cpp): little-endian
// bytes, the float layouts of the binary form, and the identifier rule of the text
// form. Internal to host/rtl; portable.
#pragma once

#include "FormStream.h"

namespace FormStreamBytes {

void PutLE(AnsiString& Out, uint64_t Value, int Count);
uint64_t GetLE(const AnsiString& Bytes, int Count);
// The 80-bit extended layout, from and to a double.
AnsiString DoubleToExtended(double D);
double ExtendedToDouble(const AnsiString& Bytes);
// The 8-byte and 4-byte IEEE layouts of a double.
AnsiString DoubleBytes(double D);
AnsiString SingleBytes(double D);
// The size in bytes of a float type's value (vaExtended 10, vaDate 8, vaSingle 4).
int FloatSize(TValueType Type);
bool IsIntegerType(TValueType T);

// Two upper-case hex digits.
inline AnsiString Hex2(uint8_t B)
{
    static const char Digits[] = "0123456789ABCDEF";
    return AnsiString{Digits[B >> 4], Digits[B & 15]};
}

inline char AsciiLower(char C)
{
    return (C >= 'A' && C <= 'Z') ? static_cast<char>(C + 32) : C;
}

inline bool IsIdentStart(char C)
{
    return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || C == '_';
}

inline bool IsIdentChar(char C)
{
    return IsIdentStart(C) || (C >= '0' && C <= '9');
}

} // namespace FormStreamBytes
