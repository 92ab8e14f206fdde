// What the demo IDE's compiler finds in a unit's text. It compiles nothing: its
// diagnostics come from the text by a fixed rule, so the same text always gives
// the same messages. A line holding "#error TEXT" is an error, one holding
// "#warning TEXT" a warning, each at that line (counted from 1). Portable.
#pragma once

#include "System.h"

#include <vector>

enum TDiagnosticKind { dkWarning, dkError };

struct TDiagnostic {
    TDiagnosticKind Kind = dkError;
    AnsiString FileName; // "Unit1.cpp", "Unit1.h"
    int Line = 0;
    AnsiString Text;

    // "[C++ Error] Unit1.cpp(12): Error directive: TEXT", as the Message view shows it.
    AnsiString MessageLine() const;
};

// The diagnostics of one file's text, in the order of its lines.
std::vector<TDiagnostic> Diagnose(const AnsiString& FileName, const AnsiString& Text);

// The number of lines of Text ("" has none; a last line without a line break counts).
int LineCount(const AnsiString& Text);

// Reads a Message view line back: the file and line it points at. False for a line
// that names no place (the compiler's own "Done" lines, say).
bool ParseMessageLine(const AnsiString& Line, AnsiString& FileName, int& LineNumber);
