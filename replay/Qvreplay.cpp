#include "Qvreplay.h"

#include "CommandLineIntf.h"
#include "Forms.h"
#include "ReplayCommand.h"
#include "ReplayForm.h"
#include "ReplaySession.h"
#include "SuiteSession.h"
#include "ToolIntf.h"

namespace {

// What the command line asked for; set afresh by each Register.
struct TReplayCommandLine {
    std::vector<AnsiString> ReplayFiles; // each --replay, in order
    AnsiString JUnitFile;
    AnsiString Timeout;
    bool TimeoutGiven = false;
    AnsiString ScreenshotFolder;
    AnsiString ExportFile;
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
int ReplayFile(const TReplayCommandLine& G, const AnsiString& FileName, int Seconds)
{
    std::vector<TScriptLine> Lines;
    if (!LoadScript(FileName, Lines, StderrRow))
        return rcScriptError;
    if (!Application) {
        StderrRow("replay: the IDE has no Application");
        return rcFailed;
    }
    TReplaySession Session(std::move(Lines), Seconds, StdoutRow, true);
    Session.ScreenshotFolder = G.ScreenshotFolder;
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
int Replay(const TReplayCommandLine& G)
{
    int Seconds = kDefaultTimeoutSeconds;
    if (G.TimeoutGiven && !ParseTimeoutSeconds(G.Timeout, Seconds)) {
        StderrRow(AnsiString("replay: --timeout takes whole seconds from 1 to ") +
                  IntToStr(kMaxTimeoutSeconds) + ", not '" + G.Timeout + "'");
        return rcScriptError;
    }
    std::vector<AnsiString> Files;
    AnsiString Error;
    if (!ExpandScripts(G.ReplayFiles, Files, Error)) {
        StderrRow(Error);
        return rcScriptError;
    }
    if (Files.size() == 1 && Files[0] == G.ReplayFiles[0] && G.JUnitFile.empty())
        return ReplayFile(G, Files[0], Seconds);
    return RunSuite(Files, G.JUnitFile, Seconds);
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
               std::function<void(const AnsiString&)> OnGiven, std::function<int()> OnRun = nullptr)
{
    TCommandLineOption O;
    O.Name = Name;
    O.Value = Value;
    O.Help = Help;
    O.Requires = Requires;
    O.Unattended = true;
    O.OnGiven = std::move(OnGiven);
    O.OnRun = std::move(OnRun);
    RegisterCommandLineOption(O);
}

} // namespace

void Qvreplay::Register()
{
    Given() = TReplayCommandLine();
    AddMenuItem();
    AddOption("--replay", "FILE",
              "then replay the script FILE, print a row per line and exit with\n"
              "0 all ok, 1 something failed, 2 script error, 3 timed out;\n"
              "given several times, or a folder (its *.txt files): a suite,\n"
              "each script replayed in a fresh IDE of its own, its rows after\n"
              "a row '== FILE', then a suite row; exit with the highest of the\n"
              "scripts' codes (another code counts as 1)",
              "", [](const AnsiString& V) { Given().ReplayFiles.push_back(V); },
              [] { return Replay(Given()); });
    AddOption("--timeout", "SECONDS", "how long the replay may take (default 60)", "",
              [](const AnsiString& V) {
                  Given().Timeout = V;
                  Given().TimeoutGiven = true;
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
    AddOption("--export-cpp", "FILE", "print the script FILE as a C++ function body and exit", "",
              [](const AnsiString& V) { Given().ExportFile = V; },
              [] { return ExportCppFile(Given()); });
}
