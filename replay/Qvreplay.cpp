#include "Qvreplay.h"

#include "ArtefactRecord.h"
#include "CommandLineIntf.h"
#include "Forms.h"
#include "ReplayOptions.h"
#include "ReplayExpert.h"
#include "ReplayForm.h"
#include "ReplaySession.h"
#include "ReplayRunner.h"
#include "ScriptFile.h"
#include "ScriptIsolation.h"
#include "SuiteRun.h"
#include "WidePaths.h"
#include "ToolIntf.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>

namespace {

// What the command line asked for; set afresh by each Register.
struct TReplayCommandLine {
    std::vector<AnsiString> ReplayFiles; // each --replay, in order
    AnsiString JUnitFile;
    AnsiString Timeout;
    bool TimeoutGiven = false;
    AnsiString ScreenshotFolder;
    AnsiString ExportFile;
    AnsiString ReportFolder;
    AnsiString Trace;
    AnsiString Workers, Shard, MaxFailures, Queue;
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
    // In a suite the suite has read the script: its IDE runs that text.
    AnsiString Text;
    if (SuiteScriptText(Text) ? !ParseScriptText(Text, Lines, StderrRow) : !LoadScript(FileName, Lines, StderrRow))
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
int Replay(const TReplayCommandLine& G)
{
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
        if (!ParseShard(G.Shard, Options.Shard, Options.ShardCount)) {
            StderrRow("replay: --shard takes I/N, the I-th of N parts (1 <= I <= N), not '" + G.Shard + "'");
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
    Options.TimeoutSeconds = Seconds;
    Options.Artefacts = Artefacts;
    if (!G.MergeFiles.empty())
        return MergeSuite(Options, G.MergeFiles);
    if (IsLoneScript(Options) && G.ReportFolder.empty() && G.Shard.empty() && G.Queue.empty()) {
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
                   {"--timeout", &G.Timeout},            {"--queue", &G.Queue}};
    for (const auto& Row : kValues)
        if (Name == Row.Name)
            *Row.Value = V;
    if (Name == "--timeout")
        G.TimeoutGiven = true;
    else if (Name == "--replay")
        G.ReplayFiles.push_back(V);
    else if (Name == "--merge-junit")
        G.MergeFiles.push_back(V);
}

std::function<int()> OnRun(const AnsiString& Name)
{
    if (Name == "--replay")
        return [] { return Replay(Given()); };
    if (Name == "--export-cpp")
        return [] { return ExportCppFile(Given()); };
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
