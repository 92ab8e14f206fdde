// Basic types of the class library: 8-bit text, the exception hierarchy and the
// text routines. Portable: no <windows.h> here.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

// Text in the IDE's ANSI code page, 8 bits per character. NUL characters may be
// part of the text; the length is explicit.
using AnsiString = std::string;

// Base of every exception the class library raises. The message is what the
// application shows when the exception leaves an event handler.
class Exception : public std::exception {
public:
    explicit Exception(const AnsiString& Msg) : FMessage(Msg) {}
    ~Exception() override = default;
    const AnsiString& Message() const { return FMessage; }
    const char* what() const noexcept override { return FMessage.c_str(); }

private:
    AnsiString FMessage;
};

// Raised by StrToInt for text that is not an integer.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// Raised for an invalid component operation, e.g. a duplicate name among one
// owner's components.
class EComponentError : public Exception {
public:
    using Exception::Exception;
};

// Raised by the form-stream reader for a malformed stream or a layout that names an
// unknown class, property or handler.
class EReadError : public Exception {
public:
    using Exception::Exception;
};

// Raised for an operation that is not allowed in the object's current state.
class EInvalidOperation : public Exception {
public:
    using Exception::Exception;
};

// Decimal digits with an optional sign, or '$' followed by hex digits, in the
// 32-bit range. Anything else, blanks and the empty text included, raises
// EConvertError: "'x' is not a valid integer value".
int StrToInt(const AnsiString& S);
AnsiString IntToStr(int64_t Value);
// Lower-cases the letters of Windows-1252, accented ones included.
AnsiString AnsiLowerCase(const AnsiString& S);
AnsiString AnsiUpperCase(const AnsiString& S);
// Whether A and B are the same text but for the case of the letters A to Z, as the
// class library compares identifiers (names in a layout, package names).
bool SameText(const AnsiString& A, const AnsiString& B);
bool SameText(const AnsiString& A, const char* B);
// The value of the hexadecimal digit C (either case), or -1 when it is none.
int HexDigitValue(char C);
