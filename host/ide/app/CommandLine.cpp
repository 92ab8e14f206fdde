#include "CommandLine.h"

bool ParseCommandLine(const std::vector<AnsiString>& Args, TIdeOptions& Options, AnsiString& Error)
{
    Options = TIdeOptions();
    for (size_t I = 0; I < Args.size(); ++I) {
        const AnsiString& A = Args[I];
        const bool TakesValue = A == "--package" || A == "--expert" || A == "--replay" ||
                                A == "--timeout" || A == "--export-cpp" || A == "--screenshots";
        if (TakesValue && I + 1 >= Args.size()) {
            Error = "option " + A + " needs a value";
            return false;
        }
        if (A == "--package") {
            Options.Packages.push_back(Args[++I]);
            Options.PackagesGiven = true;
        } else if (A == "--expert") {
            Options.Experts.push_back(Args[++I]);
        } else if (A == "--replay") {
            Options.ReplayFile = Args[++I];
        } else if (A == "--timeout") {
            Options.Timeout = Args[++I];
        } else if (A == "--screenshots") {
            Options.ScreenshotFolder = Args[++I];
        } else if (A == "--export-cpp") {
            Options.ExportCppFile = Args[++I];
        } else if (A == "--dump-tree") {
            Options.DumpTree = true;
        } else if (A == "--help" || A == "-h" || A == "/?") {
            Options.Help = true;
        } else if (A.size() > 1 && A[0] == '-') {
            Error = "unknown option " + A;
            return false;
        } else {
            Error = "unexpected argument " + A;
            return false;
        }
    }
    if (!Options.ScreenshotFolder.empty() && Options.ReplayFile.empty()) {
        Error = "option --screenshots needs --replay";
        return false;
    }
    return true;
}

AnsiString UsageText(const AnsiString& Program)
{
    return "usage: " + Program + " [--package PATH]... [--expert NAME]... [--dump-tree]\n"
           "       [--replay FILE [--timeout SECONDS] [--screenshots DIR]] [--export-cpp FILE]\n"
           "  --package PATH  load the package PATH (repeatable); without any, quorvel.bpl\n"
           "                  beside the program when it is there\n"
           "  --expert NAME   once the IDE is up, execute the expert called NAME (repeatable)\n"
           "  --dump-tree     then print the path of every component, one per line, and\n"
           "                  exit; messages go to standard error only, no boxes are shown\n"
           "  --replay FILE   then replay the script FILE, print a row per line and exit with\n"
           "                  0 all ok, 1 something failed, 2 script error, 3 timed out\n"
           "  --timeout SECONDS  how long the replay may take (default 60)\n"
           "  --screenshots DIR  save the pictures that the script's comments\n"
           "                  \"// screenshot NAME [PATH]\" ask for in DIR, as NAME.bmp\n"
           "  --export-cpp FILE  print the script FILE as a C++ function body and exit\n"
           "  --help          show this text\n";
}
