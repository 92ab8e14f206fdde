#include "Qvreplay.h"

#include "ArtefactRecord.h"
#include "CommandLineIntf.h"
#include "Forms.h"
#include "ReplayCommand.h"
#include "ReplayExpert.h"
#include "ReplayForm.h"
#include "ReplaySession.h"
#include "SuiteSession.h"
#include "ReplayRunner.h"
#include "ToolIntf.h"
#include "WaitBudget.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>

namespace {

// Decimal digits only, From to a million.
bool ParseCount(const AnsiString& Text, int From, int& Value)
{
    if (Text.empty() || Text.size() > 7 || Text.find_first_not_of("0123456789") != AnsiString::npos)
        return false;
    Value = std::atoi(Text.c_str());
    return Value >= From && Value <= 1000000;
}

// What the command line asked for; set afresh by each Register.
struct TReplayCommandLine {
    std::vector<AnsiString> ReplayFiles; // each --replay, in order
    AnsiString JUnitFile;
    AnsiString Timeout;
    bool TimeoutGiven = false;
    AnsiString Wait; // --wait, each line's budget
    bool WaitGiven = false;
    unsigned WaitMs = kDefaultWaitMs;
    AnsiString ScreenshotFolder;
    AnsiString ExportFile;
    AnsiString ReportFolder;
    AnsiString Trace;
    AnsiString Workers, Shard, MaxFailures;
    std::vector<AnsiString> MergeFiles; // each --merge-junit
};

TReplayCommandLine& Given()
{
    static TReplayCommandLine State;
    return State;
}

// --replay FILE: reads and checks the script (exit code 2 and the error rows for a
// bad one; nothing runs), then runs Application->Run with the replay started from
// its loop and answers the replay's exit code once the loop has returned. The rows
// and the summary go to standard output, every diagnostic (a script that does not
// read, a bad --timeout) to standard error.
int ReplayFile(const TReplayCommandLine& G, const AnsiString& FileName, int Seconds,
               const TSuiteArtefacts& Artefacts)
{
    std::vector<TScriptLine> Lines;
    if (!LoadScript(FileName, Lines, StderrRow))
        return rcScriptError;
    // Nothing to run is no pass: a script emptied by mistake must not pass a CI.
    if (std::none_of(Lines.begin(), Lines.end(),
                     [](const TScriptLine& L) { return L.Command != scBlank && L.Command != scComment; })) {
        StdoutRow(ReplaySummaryRow(TReplayTally()));
        StderrRow("replay: " + EscapeControls(FileName) + " has no command lines: nothing ran");
        return rcFailed;
    }
    if (!Application) {
        StderrRow("replay: the IDE has no Application");
        return rcFailed;
    }
    TReplaySession Session(std::move(Lines), Seconds, StdoutRow, true);
    Session.WaitMs = G.WaitMs;
    Session.ScreenshotFolder = G.ScreenshotFolder;
    Session.ArtefactSettings.Folder = Artefacts.Folder;
    Session.ArtefactSettings.EveryLine = Artefacts.EveryLine;
    Session.ArtefactSettings.Stem = ArtefactStem(FileName);
    if (!Session.Start())
        return rcFailed;
    Application->Run();
    if (!Session.HasEnded()) {
        StderrRow("replay: the IDE ended before the replay did");
        return rcFailed;
    }
    return Session.ExitCode();
}

// --replay: one script in this IDE, or a suite (SuiteSession.h) when several
// scripts or a folder are given, or a JUnit report is asked for.
int Replay(TReplayCommandLine& G)
{
    if (G.WaitGiven && !ParseWaitSeconds(G.Wait, G.WaitMs)) {
        StderrRow("replay: --wait takes seconds from 0 to 3600 (at most three decimals), not '" + G.Wait + "'");
        return rcScriptError;
    }
    int Seconds = kDefaultTimeoutSeconds;
    if (G.TimeoutGiven && !ParseTimeoutSeconds(G.Timeout, Seconds)) {
        StderrRow(AnsiString("replay: --timeout takes whole seconds from 1 to ") +
                  IntToStr(kMaxTimeoutSeconds) + ", not '" + G.Timeout + "'");
        return rcScriptError;
    }
    TSuiteArtefacts Artefacts;
    AnsiString TraceFolder;
    if (!G.Trace.empty() && !ParseTraceOption(G.Trace, Artefacts.EveryLine, TraceFolder)) {
        StderrRow("replay: --trace takes failures, all, a folder, or failures:DIR or all:DIR, not '" + G.Trace + "'");
        return rcScriptError;
    }
    Artefacts.Folder = ArtefactFolderFor(G.ReportFolder, G.JUnitFile, TraceFolder);
    if (!G.Trace.empty() && Artefacts.Folder.empty())
        StderrRow("replay: --trace " + G.Trace + " keeps nothing without a folder: give --report DIR, "
                  "--junit FILE or --trace " + (Artefacts.EveryLine ? "all" : "failures") + ":DIR");
    Artefacts.ReportFolder = G.ReportFolder;
    TSuiteOptions Options;
    SuiteArguments(G.ReplayFiles, G.JUnitFile, G.ScreenshotFolder, Options);
    Options.Workers = 0;
    if (!G.Workers.empty() && !ParseCount(G.Workers, 1, Options.Workers)) {
        StderrRow("replay: --workers takes a whole number of scripts at a time from 1 on, not '" + G.Workers + "'");
        return rcScriptError;
    }
    if (!G.MaxFailures.empty() && !ParseCount(G.MaxFailures, 1, Options.MaxFailures)) {
        StderrRow("replay: --max-failures takes a whole number from 1 on, not '" + G.MaxFailures + "'");
        return rcScriptError;
    }
    if (!G.Shard.empty()) {
        const size_t Slash = G.Shard.find('/');
        if (Slash == AnsiString::npos || !ParseCount(G.Shard.substr(0, Slash), 1, Options.Shard) ||
            !ParseCount(G.Shard.substr(Slash + 1), 1, Options.ShardCount) || Options.Shard > Options.ShardCount) {
            StderrRow("replay: --shard takes I/N, the I-th of N parts (1 <= I <= N), not '" + G.Shard + "'");
            return rcScriptError;
        }
    }
    Options.TimeoutSeconds = Seconds;
    Options.Artefacts = Artefacts;
    if (!G.MergeFiles.empty())
        return MergeSuite(Options, G.MergeFiles);
    if (IsLoneScript(Options) && G.ReportFolder.empty() && G.Shard.empty())
        return ReplayFile(G, G.ReplayFiles[0], Seconds, Artefacts);
    return RunSuite(Options);
}

// --export-cpp FILE: the script as a C++ function body on standard output; 0, or 2
// with the error rows on standard error.
int ExportCppFile(const TReplayCommandLine& G)
{
    return ExportCppCommand(G.ExportFile, [](const AnsiString& Text) { WriteStd(stdout, Text); },
                            StderrRow);
}

void AddMenuItem()
{
    TIMainMenuIntf* Menu = ToolServices ? ToolServices->GetMainMenu() : nullptr;
    if (!Menu)
        return;
    if (TIMenuItemIntf* Tools = Menu->FindMenuItem("ToolsMenu")) {
        if (TIMenuItemIntf* Item = Tools->InsertItem(-1, "&Replay Script...", "ToolsReplayItem",
                                                     "Replay a recorded script", 0,
                                                     [](TIMenuItemIntf*) { TReplayForm::ShowInstance(); }))
            Item->Release();
        Tools->Release();
    }
    Menu->Release();
}

void AddOption(const char* Name, const char* Value, const char* Help, const char* Requires,
               std::function<void(const AnsiString&)> OnGiven, std::function<int()> OnRun = nullptr,
               bool Repeatable = false)
{
    TCommandLineOption O;
    O.Name = Name;
    O.Value = Value;
    O.Help = Help;
    O.Requires = Requires;
    O.Unattended = true;
    O.Repeatable = Repeatable;
    O.OnGiven = std::move(OnGiven);
    O.OnRun = std::move(OnRun);
    RegisterCommandLineOption(O);
}

} // namespace

void Qvreplay::Register()
{
    Given() = TReplayCommandLine();
    // Before any expert or window of this IDE reads the registry.
    UseSuiteRegistryKey();
    RegisterLibraryExpert(new TReplayExpert());
    AddMenuItem();
    AddOption("--replay", "FILE",
              "then replay the script FILE, print a row per line and a\n"
              "summary row, and exit with 0 all ok, 1 something failed,\n"
              "2 script error or usage, 3 timed out, 4 a --package or\n"
              "--expert missing (nothing run); messages on standard error.\n"
              "Given several times, or a folder (its *.txt files): a suite,\n"
              "each script replayed in a fresh IDE of its own, its rows after\n"
              "a row '== FILE', then a suite row; the exit code is the highest\n"
              "of the scripts' codes (another code counts as 1)",
              "", [](const AnsiString& V) { Given().ReplayFiles.push_back(V); },
              [] { return Replay(Given()); }, true);
    AddOption("--timeout", "SECONDS",
              "how long the whole replay may take (default 60),\n"
              "checked before each line and in every modal loop (whose\n"
              "dialogs it then cancels); an IDE that stops pumping\n"
              "messages is ended 10 seconds later",
              "--replay",
              [](const AnsiString& V) {
                  Given().Timeout = V;
                  Given().TimeoutGiven = true;
              });
    AddOption("--wait", "SECONDS",
              "each line's budget (default 3) for the IDE to settle after\n"
              "the line before and for the line's target to be there,\n"
              "shown and enabled, or its check to hold; a comment line\n"
              "\"// wait SECONDS\" sets it for the lines after it; 0 for\n"
              "suites of checks meant to fail at once",
              "--replay", [](const AnsiString& V) {
                  Given().Wait = V;
                  Given().WaitGiven = true;
              });
    AddOption("--screenshots", "DIR",
              "save the pictures that the script's comments\n"
              "\"// screenshot NAME [PATH]\" ask for in DIR, as NAME.bmp",
              "--replay", [](const AnsiString& V) { Given().ScreenshotFolder = V; });
    AddOption("--junit", "FILE",
              "also write a JUnit XML report to FILE, one test case per\n"
              "script (the scripts run as a suite); exit code 2 when FILE\n"
              "cannot be written",
              "--replay", [](const AnsiString& V) { Given().JUnitFile = V; });
    AddOption("--report", "DIR",
              "also write the run's report to DIR/index.html, one page\n"
              "that opens in a browser from disk, with the failure\n"
              "artefacts of each failed or error line beside it and in\n"
              "it (the scripts run as a suite); exit code 2 when DIR\n"
              "cannot be written",
              "--replay", [](const AnsiString& V) { Given().ReportFolder = V; });
    AddOption("--trace", "WHAT",
              "which lines keep artefacts: failures (the default: a picture\n"
              "of the active window, the component tree and the target's\n"
              "properties for each failed or error line) or all (also a\n"
              "picture and properties before every line); they go to\n"
              "the --report folder, else beside the --junit file, else to\n"
              "the folder given as DIR, failures:DIR or all:DIR",
              "--replay", [](const AnsiString& V) { Given().Trace = V; });
    AddOption("--workers", "N",
              "replay N scripts of a suite at a time, each in its IDE\n"
              "(default: the machine's cores, at most one per script);\n"
              "the rows and the report are a one-at-a-time run's",
              "--replay", [](const AnsiString& V) { Given().Workers = V; });
    AddOption("--shard", "I/N",
              "run only the I-th of N parts of the suite, split by a\n"
              "stable hash of each script's name in its folder (the same\n"
              "split on every machine); merge with --merge-junit",
              "--replay", [](const AnsiString& V) { Given().Shard = V; });
    AddOption("--max-failures", "K",
              "start no more scripts once K have failed or ended in an\n"
              "error; the rest are reported as skipped",
              "--replay", [](const AnsiString& V) { Given().MaxFailures = V; });
    AddOption("--merge-junit", "FILE",
              "run nothing: merge the JUnit reports FILE (given once per\n"
              "shard) of the suite that --replay names into the report of\n"
              "--junit (and --report), its rows printed as a run prints\n"
              "them, and exit with the code of the whole suite",
              "--replay", [](const AnsiString& V) { Given().MergeFiles.push_back(V); }, nullptr, true);
    AddOption("--export-cpp", "FILE",
              "print the script FILE as a C++ function body and exit\n"
              "with 0, 2 or 4 as --replay does; only C++ goes to\n"
              "standard output, messages to standard error",
              "",
              [](const AnsiString& V) { Given().ExportFile = V; },
              [] { return ExportCppFile(Given()); });
}
