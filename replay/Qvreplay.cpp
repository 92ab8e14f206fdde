#include "Qvreplay.h"

#include "CommandLineIntf.h"
#include "Forms.h"
#include "ReplayCommand.h"
#include "ReplayForm.h"
#include "ReplaySession.h"
#include "ToolIntf.h"

namespace {

// What the command line asked for; set afresh by each Register.
struct TReplayCommandLine {
    AnsiString ReplayFile;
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
// its loop and answers the replay's exit code once the loop has returned. Rows go
// to standard output.
int ReplayFile(const TReplayCommandLine& G)
{
    int Seconds = kDefaultTimeoutSeconds;
    if (G.TimeoutGiven && !ParseTimeoutSeconds(G.Timeout, Seconds)) {
        StdoutRow(AnsiString("replay: --timeout takes whole seconds from 1 to ") +
                  IntToStr(kMaxTimeoutSeconds) + ", not '" + G.Timeout + "'");
        return rcScriptError;
    }
    std::vector<TScriptLine> Lines;
    if (!LoadScript(G.ReplayFile, Lines, StdoutRow))
        return rcScriptError;
    if (!Application) {
        StdoutRow("replay: the IDE has no Application");
        return rcFailed;
    }
    TReplaySession Session(std::move(Lines), Seconds, StdoutRow, true);
    Session.ScreenshotFolder = G.ScreenshotFolder;
    if (!Session.Start())
        return rcFailed;
    Application->Run();
    if (!Session.HasEnded()) {
        StdoutRow("replay: the IDE ended before the replay did");
        return rcFailed;
    }
    return Session.ExitCode();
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
              "0 all ok, 1 something failed, 2 script error, 3 timed out",
              "", [](const AnsiString& V) { Given().ReplayFile = V; },
              [] { return ReplayFile(Given()); });
    AddOption("--timeout", "SECONDS", "how long the replay may take (default 60)", "",
              [](const AnsiString& V) {
                  Given().Timeout = V;
                  Given().TimeoutGiven = true;
              });
    AddOption("--screenshots", "DIR",
              "save the pictures that the script's comments\n"
              "\"// screenshot NAME [PATH]\" ask for in DIR, as NAME.bmp",
              "--replay", [](const AnsiString& V) { Given().ScreenshotFolder = V; });
    AddOption("--export-cpp", "FILE", "print the script FILE as a C++ function body and exit", "",
              [](const AnsiString& V) { Given().ExportFile = V; },
              [] { return ExportCppFile(Given()); });
}
