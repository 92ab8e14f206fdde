// The IDE's command line. Portable: no <windows.h>.
//
//   --package PATH   load this package (repeatable, in order); without any, the
//                    default packages listed beside the executable
//   --expert NAME    once the IDE is up, execute the expert whose GetName is NAME
//                    (repeatable, in order)
//   --slow FACTOR    multiply every delay of the IDE by FACTOR (IdeDelays.h)
//   --dump-tree      once the IDE is up and the experts have run, print the path of
//                    every component, one per line, and exit 0
//   --help           print the usage and exit 0
//
// Everything else is for the packages' options (CommandLineIntf.h), read once the
// packages are loaded.
#pragma once

#include "CommandLineIntf.h"
#include "System.h"

#include <vector>

// One occurrence of a package's option.
struct TGivenOption {
    const TCommandLineOption* Option = nullptr;
    AnsiString Value;
};

struct TIdeOptions {
    std::vector<AnsiString> Packages;
    bool PackagesGiven = false; // false: load the default packages
    std::vector<AnsiString> Experts;
    bool DumpTree = false;
    bool Help = false;
    double SlowFactor = 0; // 0: not given
    // What the IDE's own options leave, in order, for the packages' options.
    std::vector<AnsiString> PackageArgs;
    // PackageArgs read by ParsePackageOptions.
    std::vector<TGivenOption> Given;
    // The given option that takes over the run, or null.
    const TCommandLineOption* Run = nullptr;
    // The option that ParsePackageOptions did not know, when that was its error.
    AnsiString Unknown;
};

// The IDE's own option names, "--package" and the others above.
const std::vector<AnsiString>& IdeOptionNames();

// Reads the IDE's own options from the arguments after the program name, and keeps
// the rest in PackageArgs. Answers false and sets Error for an option of the IDE's
// without its value or with an empty one, or an argument that belongs to no option
// (one that comes before any option the IDE does not know).
bool ParseIdeOptions(const std::vector<AnsiString>& Args, TIdeOptions& Options, AnsiString& Error);

// Reads PackageArgs against the Known options into Given and Run. Answers false and
// sets Error for an unknown option, a stray argument, an option without its value
// or with an empty one, one given twice that is not Repeatable, one given without
// the option it requires, or two that take over the run (--dump-tree included).
bool ParsePackageOptions(const std::vector<TCommandLineOption>& Known, TIdeOptions& Options,
                         AnsiString& Error);

// Both of the above.
bool ParseCommandLine(const std::vector<AnsiString>& Args, const std::vector<TCommandLineOption>& Known,
                      TIdeOptions& Options, AnsiString& Error);

// Whether the run that Options asks for has nobody to answer a box.
bool Unattended(const TIdeOptions& Options);

// The usage text with the Known options after the IDE's own, lines ended by "\n";
// Program is the name to show.
AnsiString UsageText(const AnsiString& Program, const std::vector<TCommandLineOption>& Known);

// Process exit codes of the IDE's own; a package's option that takes over the run
// answers its own (the replay's 1 and 3, say).
constexpr int ExitOk = 0;
constexpr int ExitUsage = 2;
// A run with nobody to answer a box (--dump-tree, --replay, --export-cpp) whose
// --package or --expert could not be loaded, found or run: the run's own work is
// not done, since it would be done in another IDE than the one asked for.
constexpr int ExitSetupFailed = 4;
// The IDE cannot start: its main window cannot be made (no display). Nothing runs.
constexpr int ExitNoWindow = 5;
