// Bytes of the package format written as string literals: BYTES("\x01\x00") is the
// literal's bytes without its closing zero. And quorvel.bpl's PACKAGEINFO, byte for
// byte as expert/Quorvel.rc lays it out, for the tests that read it from the
// resource and from memory. Portable, header only.
#pragma once

#include <cstddef>
#include <string>

inline std::string Bytes(const char* Literal, size_t SizeWithNul)
{
    return std::string(Literal, SizeWithNul - 1);
}
#define BYTES(lit) Bytes(lit, sizeof(lit))

inline const std::string kQuorvelPackageInfo = BYTES(
    "\x01\x00\x00\x40"              // flags 0x40000001
    "\x01\x00\x00\x00"              // requires 1
    "\x00" "VCL35" "\x00"
    "\x0A\x00\x00\x00"              // contains 10
    "\x00\x00" "Sysinit" "\x00"
    "\x0C\x00" "Windows" "\x00"
    "\x0C\x00" "Messages" "\x00"
    "\x0C\x00" "Commctrl" "\x00"
    "\x0C\x00" "Imm" "\x00"
    "\x0C\x00" "Richedit" "\x00"
    "\x0C\x00" "Winspool" "\x00"
    "\x00\x00" "Quorvel_nav" "\x00"
    "\x00\x00" "F_script" "\x00"
    "\x00\x00" "Quorvel" "\x00");
