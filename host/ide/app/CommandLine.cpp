/*
 * Splits the command line in two passes and writes the help text. ParseIdeOptions takes out the
 * IDE's own options and puts what it does not know into PackageArgs; ParsePackageOptions then
 * matches PackageArgs against a table of known options. The first pass needs no such table, so it
 * can run before the packages' options are known. Both passes stop at the first error, with its
 * text in Error and Options filled only up to that point. Unattended reads what both passes left
 * behind.
 */
#include "CommandLine.h"

#include "IdeDelays.h"

namespace {

// A lone "-" and an empty string count as plain arguments; the size test also keeps A[0] from
// being read in an empty string.
bool IsOption(const AnsiString& A)
{
    return A.size() > 1 && A[0] == '-';
}

// The result points into Known, and ParsePackageOptions stores it in Options.Given and
// Options.Run. Known must therefore outlive Options and must not be resized while those are in
// use.
const TCommandLineOption* Find(const std::vector<TCommandLineOption>& Known, const AnsiString& Name)
{
    for (const TCommandLineOption& O : Known)
        if (O.Name == Name)
            return &O;
    return nullptr;
}

// The help column: an option's name and value, then its text from column 18, or
// two blanks after a longer name; further lines of the text start at column 18.
const size_t kHelpColumn = 18;

AnsiString HelpLines(const AnsiString& Left, const AnsiString& Text)
{
    AnsiString R = "  " + Left;
    // "--package PATH" makes R 16 long, so two blanks bring it to column 18. With a 15-character
    // Left, R is 17 long and the text starts at column 19 instead.
    R += R.size() + 2 <= kHelpColumn ? AnsiString(kHelpColumn - R.size(), ' ') : AnsiString("  ");
    for (char C : Text) {
        R += C;
        if (C == '\n')
            R += AnsiString(kHelpColumn, ' ');
    }
    return R + "\n";
}

AnsiString WithValue(const TCommandLineOption& O)
{
    return O.Value.empty() ? O.Name : O.Name + " " + O.Value;
}

} // namespace

const std::vector<AnsiString>& IdeOptionNames()
{
    // ParseIdeOptions compares against its own literals and does not read this list, so a new
    // option goes into both. The short forms -h and /? are absent here.
    static const std::vector<AnsiString> Names = {"--package", "--expert", "--slow", "--dump-tree", "--help"};
    return Names;
}

bool ParseIdeOptions(const std::vector<AnsiString>& Args, TIdeOptions& Options, AnsiString& Error)
{
    Options = TIdeOptions();
    // After an option the IDE does not know, a plain argument may be its value.
    bool AfterPackageOption = false;
    for (size_t I = 0; I < Args.size(); ++I) {
        const AnsiString& A = Args[I];
        // The value is the next argument whatever it looks like: "--package --expert" loads a
        // package called "--expert".
        const bool TakesValue = A == "--package" || A == "--expert" || A == "--slow";
        if (TakesValue && I + 1 >= Args.size()) {
            Error = "option " + A + " needs a value";
            return false;
        }
        if (TakesValue && Args[I + 1].empty()) {
            Error = "option " + A + " has an empty value";
            return false;
        }
        if (A == "--package") {
            Options.Packages.push_back(Args[++I]);
            Options.PackagesGiven = true;
        } else if (A == "--expert") {
            Options.Experts.push_back(Args[++I]);
        } else if (A == "--slow") {
            AnsiString Why;
            if (!ParseSlowFactor(Args[++I], Options.SlowFactor, Why)) {
                Error = "option --slow: " + Why;
                return false;
            }
        } else if (A == "--dump-tree") {
            // The IDE's names are matched before anything is kept for the packages, so one that
            // follows a package option is never taken as that option's value.
            Options.DumpTree = true;
        } else if (A == "--help" || A == "-h" || A == "/?") {
            // "/?" has no leading dash, so IsOption would not recognise it; it has to be compared
            // by name.
            Options.Help = true;
        } else if (IsOption(A)) {
            Options.PackageArgs.push_back(A);
            AfterPackageOption = true;
            continue;
        } else if (AfterPackageOption) {
            // The flag stays set, so in "--foo a b" both a and b are kept; whether --foo takes a
            // value is settled in the second pass. An IDE option in between clears it: in "--foo
            // --dump-tree a", a is refused here.
            Options.PackageArgs.push_back(A);
            continue;
        } else {
            Error = "unexpected argument " + A;
            return false;
        }
        AfterPackageOption = false;
    }
    return true;
}

bool ParsePackageOptions(const std::vector<TCommandLineOption>& Known, TIdeOptions& Options,
                         AnsiString& Error)
{
    // Clearing the results of this pass lets it run again over the same PackageArgs, for instance
    // with a larger Known.
    Options.Given.clear();
    Options.Run = nullptr;
    Options.Unknown.clear();
    const std::vector<AnsiString>& Args = Options.PackageArgs;
    for (size_t I = 0; I < Args.size(); ++I) {
        const AnsiString& A = Args[I];
        const TCommandLineOption* O = IsOption(A) ? Find(Known, A) : nullptr;
        if (!O) {
            // Unknown is set for an option only, so it stays empty when the error is about a stray
            // plain argument.
            if (IsOption(A))
                Options.Unknown = A;
            Error = (IsOption(A) ? "unknown option " : "unexpected argument ") + A;
            return false;
        }
        TGivenOption Given{O, AnsiString()};
        if (!O->Value.empty()) {
            if (I + 1 >= Args.size()) {
                Error = "option " + A + " needs a value";
                return false;
            }
            Given.Value = Args[++I];
            if (Given.Value.empty()) {
                Error = "option " + A + " has an empty value";
                return false;
            }
        }
        if (!O->Repeatable)
            for (const TGivenOption& Earlier : Options.Given)
                if (Earlier.Option == O) {
                    Error = "option " + A + " is given twice";
                    return false;
                }
        if (O->OnRun && Options.DumpTree) {
            Error = "options --dump-tree and " + O->Name + " cannot be given together";
            return false;
        }
        if (O->OnRun) {
            // The same run option may come again if it is repeatable; only a different one
            // conflicts.
            if (Options.Run && Options.Run != O) {
                Error = "options " + Options.Run->Name + " and " + O->Name + " cannot be given together";
                return false;
            }
            Options.Run = O;
        }
        Options.Given.push_back(Given);
    }
    // Checked once all options are read, so the required option may come before or after the one
    // that needs it.
    for (const TGivenOption& G : Options.Given) {
        if (G.Option->Requires.empty())
            continue;
        bool Found = false;
        for (const TGivenOption& Other : Options.Given)
            Found = Found || Other.Option->Name == G.Option->Requires;
        if (!Found) {
            Error = "option " + G.Option->Name + " needs " + G.Option->Requires;
            return false;
        }
    }
    return true;
}

bool ParseCommandLine(const std::vector<AnsiString>& Args, const std::vector<TCommandLineOption>& Known,
                      TIdeOptions& Options, AnsiString& Error)
{
    // The order matters: the second pass reads the PackageArgs and DumpTree that the first one
    // sets, and is skipped if the first fails.
    return ParseIdeOptions(Args, Options, Error) && ParsePackageOptions(Known, Options, Error);
}

// Package options count only after ParsePackageOptions has filled Given; before that, only
// --dump-tree can make this true.
bool Unattended(const TIdeOptions& Options)
{
    if (Options.DumpTree)
        return true;
    for (const TGivenOption& G : Options.Given)
        if (G.Option->Unattended)
            return true;
    return false;
}

AnsiString UsageText(const AnsiString& Program, const std::vector<TCommandLineOption>& Known)
{
    AnsiString R = "usage: " + Program + " [--package PATH]... [--expert NAME]... [--dump-tree]\n";
    // The packages' options, as many to a line as fit in 80 columns.
    const AnsiString Indent = "       ";
    AnsiString Line = Indent;
    std::vector<AnsiString> Items;
    for (const TCommandLineOption& O : Known)
        Items.push_back("[" + WithValue(O) + "]");
    Items.push_back("[--slow FACTOR]");
    for (const AnsiString& Item : Items) {
        // The 1 is the blank between items, and a line of exactly 80 is kept. With 30-character
        // items, two reach 7 + 30 + 1 + 30 = 68 and the third starts a new line. The first test
        // keeps an overlong item from leaving a blank line before it.
        if (Line.size() > Indent.size() && Line.size() + 1 + Item.size() > 80) {
            R += Line + "\n";
            Line = Indent;
        }
        Line += (Line.size() > Indent.size() ? " " : "") + Item;
    }
    if (Line.size() > Indent.size())
        R += Line + "\n";
    R += HelpLines("--package PATH", "load the package PATH (repeatable); without any, the\n"
                                     "default packages listed beside the program");
    R += HelpLines("--expert NAME", "once the IDE is up, execute the expert called NAME\n(repeatable);");
    // Only the loaded packages' run options are named: the others do not exist here.
    AnsiString Runs;
    for (const TCommandLineOption& O : Known)
        if (O.OnRun)
            Runs += (Runs.empty() ? "" : ", ") + O.Name;
    // The empty name makes this text carry on, at column 18, the sentence begun under --expert.
    R += HelpLines("", "with --dump-tree or a package's run option" + (Runs.empty() ? AnsiString() : " (" + Runs + ")") +
                           ", a\n--package or --expert that cannot be loaded, found or run\n"
                           "ends the run with exit code 4, and nothing else is done");
    R += HelpLines("--dump-tree", "then print the path of every component, one per line, and\n"
                                  "exit; messages go to standard error only, no boxes are shown");
    for (const TCommandLineOption& O : Known)
        R += HelpLines(WithValue(O), O.Help);
    R += HelpLines("--slow FACTOR", "multiply every delay of the IDE (a compile's steps, the\n"
                                    "pause before code completion or a hint) by FACTOR, a\n"
                                    "number above 0 and at most 100; DEMOIDE_SLOW=FACTOR in the\n"
                                    "environment does the same, and the option wins");
    R += HelpLines("--help", "show this text");
    R += "exit codes: 0 done, 2 usage error, 4 a --package or --expert missing (see\n"
         "above), 5 the IDE cannot start (no display); a package's run option adds its own\n";
    return R;
}
