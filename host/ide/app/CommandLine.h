// The IDE's command line. Portable: no <windows.h>.
//
//   --package PATH   load this package (repeatable, in order); without any, the
//                    quorvel.bpl beside the executable when it is there
//   --expert NAME    once the IDE is up, execute the expert whose GetName is NAME
//                    (repeatable, in order)
//   --dump-tree      once the IDE is up and the experts have run, print the path of
//                    every component, one per line, and exit 0
//   --replay FILE    once the IDE is up and the experts have run, replay the script
//                    FILE (qvreplay.bpl), print one row per line and exit with the
//                    replay's code
//   --timeout SECS   how long a replay may take (default 60)
//   --screenshots DIR  with --replay: save the pictures that the script's
//                    "// screenshot NAME [PATH]" comments ask for in DIR
//   --export-cpp FILE  print the script FILE as a C++ function body and exit
//   --help           print the usage and exit 0
#pragma once

#include "System.h"

#include <vector>

struct TIdeOptions {
    std::vector<AnsiString> Packages;
    bool PackagesGiven = false; // false: load the default package
    std::vector<AnsiString> Experts;
    bool DumpTree = false;
    AnsiString ReplayFile;
    AnsiString Timeout; // as given; qvreplay.bpl checks it
    AnsiString ScreenshotFolder;
    AnsiString ExportCppFile;
    bool Help = false;
};

// Reads the arguments after the program name. Answers false and sets Error for an
// unknown option, a stray argument, an option without its value, or --screenshots
// without --replay.
bool ParseCommandLine(const std::vector<AnsiString>& Args, TIdeOptions& Options, AnsiString& Error);

// The usage text, lines ended by "\n"; Program is the name to show.
AnsiString UsageText(const AnsiString& Program);

// Process exit codes.
constexpr int ExitOk = 0;
constexpr int ExitUsage = 2;
