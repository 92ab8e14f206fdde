#include "Qvreplay.h"

#include "CommandLineIntf.h"
#include "Quorvel_replay_run.h"
#include "ToolIntf.h"

namespace {

// What the command line asked for; set afresh by each Register.
struct TReplayCommandLine {
    AnsiString ReplayFile;
    AnsiString Timeout;
    bool TimeoutGiven = false;
    AnsiString ExportFile;
};

TReplayCommandLine& Given()
{
    static TReplayCommandLine State;
    return State;
}

void AddMenuItem()
{
    TIMainMenuIntf* Menu = ToolServices ? ToolServices->GetMainMenu() : nullptr;
    if (!Menu)
        return;
    if (TIMenuItemIntf* Tools = Menu->FindMenuItem("ToolsMenu")) {
        if (TIMenuItemIntf* Item = Tools->InsertItem(-1, "&Replay Script...", "ToolsReplayItem",
                                                     "Replay a recorded script", 0,
                                                     [](TIMenuItemIntf*) { QuorvelShowReplayWindow(); }))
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
    QuorvelSetScreenshotFolder("");
    AddMenuItem();
    AddOption("--replay", "FILE",
              "then replay the script FILE, print a row per line and exit with\n"
              "0 all ok, 1 something failed, 2 script error, 3 timed out",
              "", [](const AnsiString& V) { Given().ReplayFile = V; },
              [] {
                  const TReplayCommandLine& G = Given();
                  return QuorvelReplayFile(G.ReplayFile.c_str(), G.TimeoutGiven ? G.Timeout.c_str() : nullptr);
              });
    AddOption("--timeout", "SECONDS", "how long the replay may take (default 60)", "",
              [](const AnsiString& V) {
                  Given().Timeout = V;
                  Given().TimeoutGiven = true;
              });
    AddOption("--screenshots", "DIR",
              "save the pictures that the script's comments\n"
              "\"// screenshot NAME [PATH]\" ask for in DIR, as NAME.bmp",
              "--replay", [](const AnsiString& V) { QuorvelSetScreenshotFolder(V.c_str()); });
    AddOption("--export-cpp", "FILE", "print the script FILE as a C++ function body and exit", "",
              [](const AnsiString& V) { Given().ExportFile = V; },
              [] { return QuorvelExportCppFile(Given().ExportFile.c_str()); });
}
