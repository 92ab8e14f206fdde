#include "Qvreplay.h"

#include "ArtefactRecord.h"
#include "CommandLineIntf.h"
#include "Forms.h"
#include "CrashReport.h"
#include "ReplayOptions.h"
#include "ReplayExpert.h"
#include "ReplayForm.h"
#include "ReplaySession.h"
#include "ReplayRunner.h"
#include "ScriptFile.h"
#include "ScriptIsolation.h"
#include "ShardPlan.h"
#include "SuiteRun.h"
#include "ToolIntf.h"
#include "WaitBudget.h"
#include "WidePaths.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>

namespace {

// A variable of this process's environment, for --shard env/N.
bool EnvironmentValue(const char* Name, AnsiString& Value)
{
    char Buffer[256];
    const DWORD N = GetEnvironmentVariableA(Name, Buffer, sizeof Buffer);
    if (N == 0 || N >= sizeof Buffer)
        return false;
    Value.assign(Buffer, N);
    return true;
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
    AnsiString Workers, Shard, MaxFailures, Queue;
    std::vector<AnsiString> MergeFiles; // each --merge-junit
    AnsiString Durations, Retries, RepeatEach;
    bool FailOnFlaky = false, LastFailed = false;
    std::vector<AnsiString> Tags, ExcludedTags, Patterns; // each --tag, --exclude-tag, --grep
};

// Whether the command line asks for more than a lone script's replay.
bool AsksForASuite(const TReplayCommandLine& G)
{
    return !G.ReportFolder.empty() || !G.Shard.empty() || !G.Queue.empty() || !G.Retries.empty() ||
           !G.RepeatEach.empty() || G.LastFailed || !G.Tags.empty() || !G.ExcludedTags.empty() ||
           !G.Patterns.empty();
}

// One record for the whole process, made at the first call. The option callbacks capture nothing
// and reach their shared state through here.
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
    // In a suite the suite has read the script: its IDE runs that text.
    AnsiString Text;
    if (SuiteScriptText(Text) ? !ParseScriptText(Text, Lines, StderrRow) : !LoadScript(FileName, Lines, StderrRow, Seconds))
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
    // Made first: a picture asked for must not be lost to a folder that is missing.
    if (!G.ScreenshotFolder.empty() && !MakeFolders(G.ScreenshotFolder)) {
        StderrRow("replay: --screenshots " + EscapeControls(G.ScreenshotFolder) + ": the folder cannot be made");
        return rcScriptError;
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

// --replay: one script in this IDE, or a suite (SuiteRun.h) when several
// scripts or a folder are given, or a JUnit report is asked for.
int Replay(TReplayCommandLine& G)
{
    // Whatever crashes from here to the process's end, the IDE's exit included.
    ReportCrashesOfThisRun();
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
        AnsiString Why;
        if (IsEnvironmentShard(G.Shard)) {
            if (!ShardFromEnvironment(G.Shard, EnvironmentValue, Options.Shard, Options.ShardCount, Why)) {
                StderrRow("replay: " + Why);
                return rcScriptError;
            }
        } else if (!ParseShard(G.Shard, Options.Shard, Options.ShardCount)) {
            StderrRow("replay: --shard takes I/N, the I-th of N parts (1 <= I <= N), or env/N, not '" + G.Shard + "'");
            return rcScriptError;
        }
    }
    if (!G.Retries.empty() && !ParseCount(G.Retries, 0, Options.Retries)) {
        StderrRow("replay: --retries takes a whole number of attempts after the first, from 0 on, not '" + G.Retries +
                  "'");
        return rcScriptError;
    }
    if (!G.RepeatEach.empty() && !ParseCount(G.RepeatEach, 1, Options.RepeatEach)) {
        StderrRow("replay: --repeat-each takes a whole number of runs of each script, from 1 on, not '" +
                  G.RepeatEach + "'");
        return rcScriptError;
    }
    if (Options.Retries > 100 || Options.RepeatEach > 1000) {
        StderrRow("replay: --retries takes at most 100, --repeat-each at most 1000");
        return rcScriptError;
    }
    Options.FailOnFlaky = G.FailOnFlaky;
    Options.LastFailed = G.LastFailed;
    for (const AnsiString& T : G.Tags)
        Options.Selection.AddTag(T);
    for (const AnsiString& T : G.ExcludedTags)
        Options.Selection.AddExcludedTag(T);
    for (const AnsiString& P : G.Patterns) {
        AnsiString Why;
        if (!Options.Selection.AddPattern(P, Why)) {
            StderrRow("replay: " + Why);
            return rcScriptError;
        }
    }
    if (!G.Queue.empty()) {
        Options.QueueFolder = Widened(G.Queue);
        if (!IsFolder(Options.QueueFolder)) {
            StderrRow("replay: --queue takes a folder that is there, not '" + EscapeControls(G.Queue) + "'");
            return rcScriptError;
        }
    }
    if (!G.Durations.empty())
        Options.DurationsFile = Widened(G.Durations);
    Options.TimeoutSeconds = Seconds;
    Options.Artefacts = Artefacts;
    if (!G.MergeFiles.empty())
        return MergeSuite(Options, G.MergeFiles);
    if (IsLoneScript(Options) && !AsksForASuite(G)) {
        // Its artefacts are checked as a suite's are: never where scripts are read.
        if (!Artefacts.Folder.empty() && !CheckRunFiles(Options))
            return rcScriptError;
        return ReplayFile(G, G.ReplayFiles[0], Seconds, Artefacts);
    }
    return RunSuite(Options);
}

// --export-cpp FILE: the script as a C++ function body on standard output; 0, or 2
// with the error rows on standard error.
int ExportCppFile(const TReplayCommandLine& G)
{
    // Program text and messages have separate callbacks, so that redirected standard output holds
    // C++ and nothing else.
    return ExportCppCommand(G.ExportFile, [](const AnsiString& Text) { WriteStd(stdout, Text); },
                            StderrRow);
}

void AddMenuItem()
{
    // The menu item is a convenience: without tool services, a main menu or a Tools menu the
    // function does nothing, and the command line works all the same.
    TIMainMenuIntf* Menu = ToolServices ? ToolServices->GetMainMenu() : nullptr;
    if (!Menu)
        return;
    if (TIMenuItemIntf* Tools = Menu->FindMenuItem("ToolsMenu")) {
        // Nothing is done with the item after it is inserted, so its interface is released at
        // once. Tools and Menu follow, each on the path where it was obtained.
        if (TIMenuItemIntf* Item = Tools->InsertItem(-1, "&Replay Script...", "ToolsReplayItem",
                                                     "Replay a recorded script", 0,
                                                     [](TIMenuItemIntf*) { TReplayForm::ShowInstance(); }))
            Item->Release();
        Tools->Release();
    }
    Menu->Release();
}

// What each option of the table does with its value when given, and the run
// of those that take over the IDE's run.
void OnGiven(const AnsiString& Name, const AnsiString& V)
{
    TReplayCommandLine& G = Given();
    const struct {
        const char* Name;
        AnsiString* Value;
    } kValues[] = {{"--screenshots", &G.ScreenshotFolder}, {"--junit", &G.JUnitFile},
                   {"--report", &G.ReportFolder},        {"--trace", &G.Trace},
                   {"--workers", &G.Workers},            {"--shard", &G.Shard},
                   {"--max-failures", &G.MaxFailures},   {"--export-cpp", &G.ExportFile},
                   {"--timeout", &G.Timeout},            {"--durations", &G.Durations},
                   {"--retries", &G.Retries},            {"--repeat-each", &G.RepeatEach},
                   {"--wait", &G.Wait},                  {"--queue", &G.Queue}};
    for (const auto& Row : kValues)
        if (Name == Row.Name)
            *Row.Value = V;
    if (Name == "--timeout")
        G.TimeoutGiven = true;
    else if (Name == "--wait")
        G.WaitGiven = true;
    else if (Name == "--replay")
        G.ReplayFiles.push_back(V);
    else if (Name == "--merge-junit")
        G.MergeFiles.push_back(V);
    else if (Name == "--tag")
        G.Tags.push_back(V);
    else if (Name == "--exclude-tag")
        G.ExcludedTags.push_back(V);
    else if (Name == "--grep")
        G.Patterns.push_back(V);
    else if (Name == "--fail-on-flaky")
        G.FailOnFlaky = true;
    else if (Name == "--last-failed")
        G.LastFailed = true;
}

// Rows or C++ that never reached standard output are a run that did not
// report: at least exit code 2, said on standard error.
int ReportedOrLost(int Code)
{
    AnsiString Reason;
    if (!StdoutLost(Reason))
        return Code;
    StderrRow("replay: cannot write to standard output: " + Reason + "; what it would have shown is lost");
    return std::max(Code, static_cast<int>(rcScriptError));
}

std::function<int()> OnRun(const AnsiString& Name)
{
    if (Name == "--replay")
        return [] { return ReportedOrLost(Replay(Given())); };
    if (Name == "--export-cpp")
        return [] { return ReportedOrLost(ExportCppFile(Given())); };
    return nullptr;
}

} // namespace

void Qvreplay::Register()
{
    Given() = TReplayCommandLine();
    // Before any expert or window of this IDE reads the registry.
    UseSuiteRegistryKey();
    RegisterLibraryExpert(new TReplayExpert());
    AddMenuItem();
    for (const TReplayOption& Row : ReplayOptions()) {
        TCommandLineOption O;
        O.Name = Row.Name;
        O.Value = Row.Value;
        O.Help = Row.Help;
        O.Requires = Row.Requires;
        O.Unattended = true;
        O.Repeatable = Row.Repeatable;
        const AnsiString Name = Row.Name;
        O.OnGiven = [Name](const AnsiString& V) { OnGiven(Name, V); };
        O.OnRun = OnRun(Name);
        RegisterCommandLineOption(O);
    }
}
