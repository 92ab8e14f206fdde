// The IDE's command line as packages extend it: the one place where a package adds
// an option. Portable: no <windows.h>.
//
// The IDE reads its own options first (--package, --expert, --dump-tree, --help),
// loads its packages, and only then reads the rest of the command line against the
// options the packages registered from their Register; an option nobody knows is
// a usage error, and --help lists the registered options after the IDE's own.
//
// Two kinds of option:
// - One that takes over the run has OnRun: once the IDE is up and every --expert
//   has run, the IDE calls it instead of running its message loop itself, and the
//   process ends with the code it answers. It may run Application->Run() itself
//   with its own work started from the loop (a "--play FILE" that drives the IDE
//   and ends the loop when it is done), or do its work and return at once (a
//   "--print FILE" that needs no window). At most one such option may be given.
// - One that modifies a run has no OnRun (a "--limit SECONDS" for "--play").
//   Requires names the option it only makes sense with: given without it, the
//   command line is refused with "option --limit needs --play".
//
// An option is given once unless it is Repeatable: a second occurrence of any
// other is refused ("option --play is given twice"), so that no value silently
// wins over another. A value is never empty ("--play ''" is refused), and an
// option that takes over the run cannot be given with --dump-tree either.
//
// OnGiven is called for every occurrence, in command-line order, once the whole
// command line has been accepted and before any OnRun: a Repeatable option
// (several "--play FILE") sees each value. A package registers from its Register
// and keeps nothing of the IDE's; the IDE forgets every registration before it
// unloads the packages, so the functions never outlive their code.
//
//     TCommandLineOption Report;
//     Report.Name = "--report";
//     Report.Value = "FILE";
//     Report.Help = "with --play: also write the results to FILE";
//     Report.Requires = "--play";
//     Report.OnGiven = [](const AnsiString& Value) { ReportFile = Value; };
//     RegisterCommandLineOption(Report);
#pragma once

#include "System.h"

#include <functional>
#include <vector>

struct TCommandLineOption {
    // "--play": two dashes, then letters, digits and dashes.
    AnsiString Name;
    // The placeholder of its value in the help ("FILE"); empty when it takes none.
    AnsiString Value;
    // What it does, for --help; several lines are separated by "\n".
    AnsiString Help;
    // The option it only makes sense with, or empty.
    AnsiString Requires;
    // Whether it may be given more than once; each occurrence reaches OnGiven.
    bool Repeatable = false;
    // The run it makes has nobody to answer a box: the IDE reports problems on
    // standard error only, as it does for --dump-tree.
    bool Unattended = false;
    // Each occurrence's value ("" for an option without one).
    std::function<void(const AnsiString& Value)> OnGiven;
    // Set for an option that takes over the run; answers the process's exit code.
    std::function<int()> OnRun;
};

// Adds Option for the command line that the IDE reads next. False, with Error set,
// for a name that is not an option's or that is taken, or for a Requires that is
// not an option's name; nothing is registered then.
bool RegisterCommandLineOption(const TCommandLineOption& Option, AnsiString* Error = nullptr);
// The registered options, in order of registration.
const std::vector<TCommandLineOption>& CommandLineOptions();
// Forgets every registration; the IDE calls it before it unloads the packages.
void ReleaseCommandLineOptions();

// Whether the command line given asks for a run nobody attends (an option marked
// Unattended, such as a replay): a package then leaves what a person arranged
// (remembered window places, settings that move windows) out of it, so the run is
// the same on every machine. The IDE sets it once the command line is accepted,
// before any OnGiven, and it holds until the process ends (the windows freed on the
// way out still see it).
bool UnattendedRun();
void SetUnattendedRun(bool Value);
// Names the IDE reads itself (before any package's option), so that a package
// cannot register an option it would never be given. The IDE calls it before it
// loads the packages; ReleaseCommandLineOptions forgets them too.
void ReserveCommandLineOption(const AnsiString& Name);
