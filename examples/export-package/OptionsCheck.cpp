// An exported script in use: options-check.cpp (what --export-cpp prints for
// options-check.txt) is the body of RunOptionsCheck, and --options-check runs it,
// waits until its last step has run and reports what TakeScriptFailures() kept.
//
//   cmake --build --preset win32 --target optionscheck
//
// builds build/win32/bin/optionscheck.bpl; the IDE loads it with --package after
// the two packages it requires (a --package replaces the default ones):
//
//   cmake/wine-run.sh build/win32/bin/demoide.exe --package build/win32/bin/quorvel.bpl
//       --package build/win32/bin/qvreplay.bpl --package build/win32/bin/optionscheck.bpl
//       --options-check
//
// (one command) prints one row per failure and exits with 1 (0 when every check held).
#include "OptionsCheck.h"

// What the exported body calls: the navigation library (quorvel.bpl), and the
// checks and TakeScriptFailures (qvreplay.bpl).
#include "ExportedScriptRuntime.h"
#include "Quorvel_nav.h"

// The IDE's side: its command line, its Application and message loop.
#include "CommandLineIntf.h"
#include "Forms.h"

#include <cstdio>

void RunOptionsCheck()
#include "options-check.cpp"

namespace {

int RunAndReport()
{
    TakeScriptFailures(); // nothing of an earlier script counts
    RunOptionsCheck();
    // Each step posts the next before it clicks, so while the script runs a deferred
    // call is pending whenever control is back in this loop; when none is, the last
    // step has run. A dialog's modal loop runs inside HandleMessage.
    while (DeferredWindow && !Application->Terminated())
        Application->HandleMessage();
    // Only now: the function returned before its first step ran.
    const std::vector<AnsiString> Failures = TakeScriptFailures();
    for (const AnsiString& F : Failures)
        std::printf("options-check: %s\n", F.c_str());
    std::printf("options-check: %d failed\n", static_cast<int>(Failures.size()));
    std::fflush(stdout);
    return Failures.empty() ? 0 : 1;
}

} // namespace

void OptionsCheck::Register()
{
    TCommandLineOption O;
    O.Name = "--options-check";
    O.Help = "run the exported options-check script, print what did not\n"
             "hold, exit 0 when every check held, 1 otherwise";
    O.Unattended = true;
    O.OnRun = [] { return Application ? RunAndReport() : 1; };
    RegisterCommandLineOption(O);
}
