// The IDE's command line. Portable: no <windows.h>.
//
//   --package PATH   load this package (repeatable, in order); without any, the
//                    quorvel.bpl beside the executable when it is there
//   --expert NAME    once the IDE is up, execute the expert whose GetName is NAME
//                    (repeatable, in order)
//   --dump-tree      once the IDE is up and the experts have run, print the path of
//                    every component, one per line, and exit 0
//   --help           print the usage and exit 0
#pragma once

#include "System.h"

#include <vector>

struct TIdeOptions {
    std::vector<AnsiString> Packages;
    bool PackagesGiven = false; // false: load the default package
    std::vector<AnsiString> Experts;
    bool DumpTree = false;
    bool Help = false;
};

// Reads the arguments after the program name. Answers false and sets Error for an
// unknown option, a stray argument or an option without its value.
bool ParseCommandLine(const std::vector<AnsiString>& Args, TIdeOptions& Options, AnsiString& Error);

// The usage text, lines ended by "\n"; Program is the name to show.
AnsiString UsageText(const AnsiString& Program);

// Process exit codes.
constexpr int ExitOk = 0;
constexpr int ExitUsage = 2;
