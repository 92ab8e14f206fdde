// Texts that break naive quoting: each must come back byte for byte from a C++
// literal that CppStringLiteral wrote, and from an exported script.
#pragma once

#include "System.h"

struct TNastyValue {
    const char* Name;
    AnsiString Text;
    // Can stand in any text of a script line: no line end, no NUL, and nothing
    // that makes `","` next to the separator of a two-text line (no `","`, no
    // `",` at the end, no `,"` at the start).
    bool InScript;
};

inline const TNastyValue kNastyValues[] = {
    {"plain path", "Application->MainForm[TMainForm]->Edit1[TEdit]", true},
    {"empty", "", true},
    {"quotes inside", "say \"hi\" twice", true},
    {"quotes at both ends", "\"x\"", true},
    {"a line's own end inside", "a\"); ClickButton(\"b", true},
    {"async marker inside", "x\"); *async*", true},
    {"backslashes", "C:\\dir\\file.txt", true},
    {"trailing backslash", "dir\\", true},
    {"backslash then quote", "\\\"", true},
    {"looks like an escape", "\\n\\x41\\101", true},
    {"tab", "a\tb", true},
    {"control characters", "\x01\x02\x1B[0m\x7F\x1F", true},
    {"bytes above 127", std::string("caf\xE9 \x80\x8A\xA0\xFF"), true},
    {"hex digit after a high byte", std::string("\x8A") + "b" + "\xE9" + "F", true},
    {"octal digit after a control character", std::string("\x01") + "777" + "\x7F" + "0", true},
    {"trigraph ?\?=", "?\?=define", true},
    {"trigraph ?\?/ at the end", "a?\?/", true},
    {"every trigraph", "?\?= ?\?/ ?\?' ?\?( ?\?) ?\?! ?\?< ?\?> ?\?-", true},
    {"run of question marks", "what?\?\?\?!", true},
    {"comment opener", "// not a comment /* nor this */", true},
    {"blanks at both ends", "  padded\t ", true},
    {"commas and quotes short of a separator", "a\",b ,\" \" ,x", true},
    {"half a separator at the end", "p\",", false},
    {"separator", "p\",\"v", false},
    {"line feed", "one\ntwo", false},
    {"carriage return", "one\rtwo\r\n", false},
    {"NUL", std::string("a\0b", 3), false},
};
