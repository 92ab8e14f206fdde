// The command line: options read into what the IDE does, and demoide.exe itself run
// as a child process with pipes: --dump-tree prints the tree the IDE builds (the
// same paths as an IDE started in this process), problems go to standard error
// without a box to hang on, and an unknown option gets the usage and exit code 2.
#include "IdeFixture.h"

#include "CommandLine.h"
#include "TreeDump.h"

#include <set>

namespace {

// Options as packages register them: two that take over the run, one that
// modifies it, one that only makes sense with another.
std::vector<TCommandLineOption> PackageOptions()
{
    // The parsed options refer to entries of a list like this by pointer, so a caller has to keep
    // the returned vector alive and unchanged while it uses them.
    std::vector<TCommandLineOption> Known(4);
    Known[0].Name = "--play";
    Known[0].Value = "FILE";
    // Having an OnRun is what makes an option take over the run. Only --play and --print have one,
    // so only they can end up in Options.Run, and they exclude each other.
    Known[0].OnRun = [] { return 0; };
    // Lets --play be given several times with each value kept. --print lacks this flag, so a
    // second --print is refused as given twice.
    Known[0].Repeatable = true;
    Known[1].Name = "--limit";
    Known[1].Value = "SECONDS";
    Known[2].Name = "--pictures";
    Known[2].Value = "DIR";
    // The order on the command line does not matter for this rule as tested; what counts is that
    // --play is given at all. "--pictures d --print f" is refused because it is not.
    Known[2].Requires = "--play";
    Known[3].Name = "--print";
    Known[3].Value = "FILE";
    Known[3].OnRun = [] { return 0; };
    return Known;
}

// One command line and the outcome expected. For a refused line only Accepted and Error are
// compared, so the remaining members are just filled with empty values there.
struct TParseCase {
    const char* What;
    std::vector<AnsiString> Args;
    bool Accepted;
    const char* Error;
    std::vector<AnsiString> Packages;
    std::vector<AnsiString> Experts;
    bool DumpTree;
    std::vector<AnsiString> Given; // "NAME=VALUE" in order
    const char* Run;
};

// An option takes the next argument as its value, so "--expert X --limit 5" gives the expert X and
// the entry "--limit=5". The IDE's own options fill Packages, Experts and DumpTree, while those of
// packages go to Given in command-line order.
const TParseCase kParses[] = {
    {"nothing: the default packages", {}, true, "", {}, {}, false, {}, ""},
    {"packages in order", {"--package", "a.bpl", "--package", "C:\\x\\b.bpl"}, true, "",
     {"a.bpl", "C:\\x\\b.bpl"}, {}, false, {}, ""},
    {"experts and a dump", {"--expert", "Quorvel", "--dump-tree", "--expert", "Two words"}, true, "",
     {}, {"Quorvel", "Two words"}, true, {}, ""},
    {"an unknown option", {"--dump-tree", "--bogus"}, false, "unknown option --bogus", {}, {}, false, {}, ""},
    {"an option without its value", {"--package"}, false, "option --package needs a value", {}, {}, false, {}, ""},
    {"a stray argument", {"quorvel.bpl"}, false, "unexpected argument quorvel.bpl", {}, {}, false, {}, ""},
    {"a package's options among the IDE's, repeated ones in order",
     {"--play", "a.txt", "--expert", "X", "--limit", "5", "--play", "b.txt"}, true, "", {}, {"X"}, false,
     {"--play=a.txt", "--limit=5", "--play=b.txt"}, "--play"},
    {"a package's option without its value", {"--expert", "X", "--play"}, false,
     "option --play needs a value", {}, {}, false, {}, ""},
    {"an option without the one it needs", {"--pictures", "d", "--print", "f"}, false,
     "option --pictures needs --play", {}, {}, false, {}, ""},
    {"two options that take over the run", {"--play", "a", "--print", "b"}, false,
     "options --play and --print cannot be given together", {}, {}, false, {}, ""},
    {"a stray argument after a package's option", {"--play", "a", "b"}, false, "unexpected argument b",
     {}, {}, false, {}, ""},
    {"an empty value of the IDE's", {"--expert", ""}, false, "option --expert has an empty value", {}, {},
     false, {}, ""},
    {"an empty value of a package's", {"--print", ""}, false, "option --print has an empty value", {}, {},
     false, {}, ""},
    {"an option given twice that keeps one value", {"--print", "a", "--limit", "1", "--print", "b"}, false,
     "option --print is given twice", {}, {}, false, {}, ""},
    {"a tree dump and an option that takes over the run", {"--dump-tree", "--print", "a"}, false,
     "options --dump-tree and --print cannot be given together", {}, {}, false, {}, ""},
};

// Keeps a path with blanks together as one argument of a child's command line. It escapes nothing,
// so S must not contain a quote itself, which a Windows file name cannot.
std::string Quoted(const std::string& S)
{
    return "\"" + S + "\"";
}

std::string DemoIde()
{
    return Quoted(idetest::ExeDir() + "demoide.exe");
}

// Counts C itself and everything it owns, directly or further down: a component that owns two
// childless ones gives 3. It walks the owner lists on its own, which makes it an independent check
// of the dump's length.
int CountComponents(TComponent* C)
{
    int N = 1;
    for (int I = 0; I < C->ComponentCount(); ++I)
        N += CountComponents(C->GetComponent(I));
    return N;
}

// Returns Lines.size() when the line is absent. The tests use this both ways: an index below the
// size means present, and one equal to it means missing.
size_t IndexOf(const std::vector<AnsiString>& Lines, const AnsiString& Line)
{
    return static_cast<size_t>(std::find(Lines.begin(), Lines.end(), Line) - Lines.begin());
}

} // namespace

TEST(IdeCommandLine, ParsesOptions)
{
    // Declared outside the loop because the entries in Options.Given and Options.Run are pointers
    // to option records, which must outlive every use below.
    const std::vector<TCommandLineOption> Known = PackageOptions();
    for (const TParseCase& Case : kParses) {
        SCOPED_TRACE(Case.What);
        // A fresh object for each case, so that packages or experts of one row cannot show up in
        // the next.
        TIdeOptions Options;
        AnsiString Error;
        ASSERT_EQ(Case.Accepted, ParseCommandLine(Case.Args, Known, Options, Error));
        EXPECT_EQ(Case.Error, Error);
        // After a refusal the options may be half filled, so nothing is expected of them.
        if (!Case.Accepted)
            continue;
        EXPECT_EQ(Case.Packages, Options.Packages);
        // PackagesGiven tells an empty list that means "use the defaults" from packages named by
        // the user, so it must be true exactly when the row lists some.
        EXPECT_EQ(!Case.Packages.empty(), Options.PackagesGiven);
        EXPECT_EQ(Case.Experts, Options.Experts);
        EXPECT_EQ(Case.DumpTree, Options.DumpTree);
        std::vector<AnsiString> Given;
        // Flattens each entry to one string so that names, values and order are compared at once,
        // as in "--play=a.txt", "--limit=5", "--play=b.txt".
        for (const TGivenOption& G : Options.Given)
            Given.push_back(G.Option->Name + "=" + G.Value);
        EXPECT_EQ(Case.Given, Given);
        // Run is null when no option takes over the run; that case is compared as an empty name.
        EXPECT_EQ(AnsiString(Case.Run), Options.Run ? Options.Run->Name : AnsiString());
    }
}

TEST(IdeCommandLine, UsageListsThePackagesOptions)
{
    std::vector<TCommandLineOption> Known = PackageOptions();
    // A line break in the help tests the indent. Two blanks, the 11 characters of "--play FILE"
    // and 5 more blanks put the help at column 18, so its second line has to start with 18 blanks.
    Known[0].Help = "play FILE\nand exit";
    const AnsiString Usage = UsageText("demoide", Known);
    EXPECT_EQ(0u, Usage.find("usage: demoide [--package PATH]... [--expert NAME]... [--dump-tree]\n"
                             "       [--play FILE] [--limit SECONDS] [--pictures DIR] [--print FILE]\n"))
        << Usage;
    EXPECT_NE(AnsiString::npos, Usage.find("\n  --play FILE     play FILE\n                  and exit\n"))
        << "the help's second line under the first: " << Usage;
    // The two blanks after FILE pick the option's help line; in the synopsis at the top the same
    // words are followed by a bracket.
    EXPECT_LT(Usage.find("--print FILE  "), Usage.find("  --help")) << "the IDE's --help comes last";
    // Only the options with an OnRun are named in this sentence, so --limit and --pictures must
    // not appear between the brackets.
    EXPECT_NE(AnsiString::npos, Usage.find("a package's run option (--play, --print), a\n"))
        << "the run options named are the loaded packages' own: " << Usage;
    // With no package options the bracketed list has to vanish altogether and not remain as an
    // empty pair.
    const AnsiString Bare = UsageText("demoide", {});
    EXPECT_NE(AnsiString::npos, Bare.find("a package's run option, a\n")) << Bare;
    EXPECT_EQ(AnsiString::npos, Bare.find("--replay")) << "no option of a package that is not loaded: " << Bare;
}

TEST_F(TIdeFixture, TreeDumpNamesEveryComponentOnce)
{
    StartIde({PackagePath("testexpert")});
    const std::vector<AnsiString> Lines = ComponentPaths(Application);
    ASSERT_FALSE(Lines.empty());
    EXPECT_EQ("Application", Lines[0]);
    // Equal length shows that the dump has as many lines as there are components. Together with
    // the set below, which drops duplicates, it shows that each line is a path of its own.
    EXPECT_EQ(static_cast<size_t>(CountComponents(Application)), Lines.size());
    EXPECT_EQ(Lines.size(), std::set<AnsiString>(Lines.begin(), Lines.end()).size())
        << "no two components share a path";

    // Nameless components of one class are numbered among those with the same owner: the first has
    // no number, then come 2 and 3. The menu's root item has another owner, so it starts again
    // without a number and does not become a fourth.
    const AnsiString Main = "Application->MainForm[TMainForm]";
    // The three nameless separators of the main form's menus, and the menu's own
    // nameless root item, which the menu (not the form) owns.
    const std::vector<AnsiString> Expected = {
        Main,
        Main + "->FileMenu[TMenuItem]",
        Main + "->FileNewItem[TMenuItem]",
        Main + "->[TMenuItem]",
        Main + "->[TMenuItem]2",
        Main + "->[TMenuItem]3",
        Main + "->MainMenu[TMainMenu]->[TMenuItem]",
        "Application->ObjectInspector[TInspectorForm]->PropertiesPage[TTabSheet]",
        "Application->CodeEditor[TEditorForm]->SourceMemo[TMemo]",
    };
    for (const AnsiString& Path : Expected)
        EXPECT_LT(IndexOf(Lines, Path), Lines.size()) << "missing " << Path;
    // An index equal to the size means that the line is not there.
    EXPECT_EQ(IndexOf(Lines, Main + "->[TMenuItem]4"), Lines.size()) << "only three separators";

    // Depth first: each component comes after its owner and before the owner's
    // next sibling.
    for (size_t I = 1; I < Lines.size(); ++I) {
        const AnsiString Owner = Lines[I].substr(0, Lines[I].rfind("->"));
        // An owner missing from the dump fails here too, because IndexOf then returns the size,
        // which is never below I.
        EXPECT_LT(IndexOf(Lines, Owner), I) << Lines[I] << " comes after its owner";
    }
    // Checks the depth-first half of the rule: a button inside the main form comes before the next
    // form, which a walk level by level would put first.
    EXPECT_LT(IndexOf(Lines, Main + "->AboutButton[TButton]"),
              IndexOf(Lines, "Application->ObjectInspector[TInspectorForm]"));
}

TEST_F(TIdeFixture, DemoIdeDumpsTheSameTreeOnItsStandardOutput)
{
    StartIde({PackagePath("testexpert")});
    // The paths are copied as text here, while the tree exists. After the shutdown below they are
    // all that is left to compare with.
    const std::vector<AnsiString> InProcess = ComponentPaths(Application);
    // The IDE in this process is closed before the child starts, so the two never run side by
    // side.
    FIde->Shutdown();

    // The child gets the same single package as StartIde above. Any other set could add or drop
    // components and make the trees differ.
    const idetest::TChildRun Run =
        idetest::RunChild(DemoIde() + " --package " + Quoted(PackagePath("testexpert")) + " --dump-tree");
    ASSERT_TRUE(Run.Started) << "demoide.exe beside the test";
    ASSERT_FALSE(Run.TimedOut);
    EXPECT_EQ(0u, Run.ExitCode);
    EXPECT_EQ("", Run.Err);
    const std::vector<std::string> Lines = idetest::SplitLines(Run.Out);
    // The in-process lines are copied into plain strings so that both sides have the same type;
    // the comparison then covers order and length as well as content.
    EXPECT_EQ(std::vector<std::string>(InProcess.begin(), InProcess.end()), Lines);
}

TEST(IdeCommandLine, DemoIdeReportsProblemsOnStandardError)
{
    const std::string Dir = idetest::ExeDir();
    // Each row is one run of demoide.exe. ExitCode is 2 for a command line that is wrong in
    // itself, 4 when a package or expert asked for is missing, and 0 for the usage. Every part of
    // ErrHas has to occur in standard error, which leaves room for paths that differ between
    // machines.
    struct TRun {
        const char* What;
        std::string Args;
        DWORD ExitCode;
        std::vector<std::string> ErrHas;
        bool PrintsTree;
    } Runs[] = {
        {"an unknown option", "--dump-tree --bogus", 2,
         {"demoide: unknown option --bogus\n", "usage: demoide [--package PATH]"}, false},
        {"a bad package", "--package " + Quoted(Dir + "ide-packages\\noinfo.bpl") + " --dump-tree", 4,
         {"Cannot load package ", "noinfo.bpl: it has no PACKAGEINFO resource, so it is not a package.\n",
          "demoide: --dump-tree not run: a package or an expert asked for is missing (see above)\n"},
         false},
        {"an expert nobody registered", "--expert \"No Such Expert\" --dump-tree", 4,
         {"No expert named No Such Expert is registered.\n"}, false},
        // The option is unknown because its package did not load: a missing
        // package's exit code, not a usage error.
        {"a package's option when that package did not load", "--package nope.bpl --replay x", 4,
         {"Cannot load package ", "demoide: unknown option --replay: it may be an option of a package that did not "
                                  "load (see above); not run\n"},
         false},
        {"an unknown option beside a package that did not load", "--package nope.bpl --bogus", 4,
         {"demoide: unknown option --bogus: it may be an option of a package that did not load"}, false},
        {"the usage with only the navigation package names no replay option",
         "--package " + Quoted(Dir + "quorvel.bpl") + " --help", 0, {}, false},
    };
    for (const TRun& R : Runs) {
        SCOPED_TRACE(R.What);
        const idetest::TChildRun Run = idetest::RunChild(DemoIde() + " " + R.Args);
        ASSERT_TRUE(Run.Started);
        // A child stopped by the time limit has no exit code of its own worth comparing, so the
        // row ends here.
        ASSERT_FALSE(Run.TimedOut) << "no box waits for an answer";
        EXPECT_EQ(R.ExitCode, Run.ExitCode);
        for (const std::string& Part : R.ErrHas)
            EXPECT_NE(std::string::npos, Run.Err.find(Part)) << "standard error: " << Run.Err;
        // What standard output may hold depends on the outcome. A refused run must leave it empty,
        // so a caller who reads the tree from there never gets half of one. The successful usage
        // goes there, and must not name --replay since only the navigation package was loaded.
        if (R.PrintsTree)
            EXPECT_EQ(0u, Run.Out.rfind("Application\n", 0)) << Run.Out;
        else if (R.ExitCode == 0)
            EXPECT_EQ(std::string::npos, Run.Out.find("--replay")) << Run.Out;
        else
            EXPECT_EQ("", Run.Out);
    }
}

// Scripted runs asked for what cannot be done: each is refused with its exit code
// and the reason on standard error, never left to the interactive IDE (which no
// scripted caller could end) and never with one option silently winning.
TEST(IdeCommandLine, ScriptedRunsRefuseWhatTheyCannotDo)
{
    const std::string Dir = idetest::ExeDir();
    const std::string Script = Dir + "cl_table_script.txt";
    // The same package under another file name, used by the last row: the refusal has to come from
    // the unit inside the package and not from the name of the file.
    const std::string Copy = Dir + "quorvel_copy.bpl";
    // Binary mode writes the line end as it stands, without turning it into a carriage return and
    // line feed.
    if (FILE* F = fopen(Script.c_str(), "wb")) {
        fputs("ClickButton(\"Application->MainForm[TMainForm]->NoSuchButton[TButton]\");\n", F);
        fclose(F);
    }
    // FALSE allows overwriting, so a copy left behind by a run that stopped early does not make
    // this one fail.
    ASSERT_TRUE(CopyFileA((Dir + "quorvel.bpl").c_str(), Copy.c_str(), FALSE));
    const std::string S = Quoted(Script);
    // Naming any package replaces the default ones. Rows that add a bad package to a replay
    // therefore name these two as well, or --replay itself would be unknown and the error a
    // different one. Rows without --package get --replay from the defaults.
    const std::string Both = "--package " + Quoted(Dir + "quorvel.bpl") + " --package " + Quoted(Dir + "qvreplay.bpl");
    // As in the test above, 2 stands for options that are wrong or clash and 4 for a package or
    // expert that is missing. ErrHas is a single text here, looked for anywhere in standard error.
    const struct {
        const char* What;
        std::string Args;
        DWORD ExitCode;
        std::string ErrHas;
    } Runs[] = {
        {"an empty script name", "--replay \"\"", 2, "demoide: option --replay has an empty value\n"},
        {"an empty export name", "--export-cpp \"\"", 2, "demoide: option --export-cpp has an empty value\n"},
        {"an empty package name", "--package \"\" --dump-tree", 2, "demoide: option --package has an empty value\n"},
        {"a time-out without a replay", "--timeout 5", 2, "demoide: option --timeout needs --replay\n"},
        // Two scripts are a suite (tests/tour); two reports for it are refused.
        {"two reports", "--replay " + S + " --junit a.xml --junit b.xml", 2,
         "demoide: option --junit is given twice\n"},
        {"two time-outs", "--replay " + S + " --timeout 5 --timeout 6", 2, "demoide: option --timeout is given twice\n"},
        {"a tree dump and a replay", "--dump-tree --replay " + S, 2,
         "demoide: options --dump-tree and --replay cannot be given together\n"},
        {"an export and a replay", "--export-cpp " + S + " --replay " + S, 2,
         "demoide: options --export-cpp and --replay cannot be given together\n"},
        {"a package that is not there, with a replay", Both + " --package nowhere.bpl --replay " + S, 4,
         "demoide: --replay not run: a package or an expert asked for is missing (see above)\n"},
        {"an expert that is not there, with a replay", "--expert Nobody --replay " + S, 4,
         "No expert named Nobody is registered.\n"},
        {"an expert that is not there, with an export", "--expert Nobody --export-cpp " + S, 4,
         "demoide: --export-cpp not run: a package or an expert asked for is missing (see above)\n"},
        {"the package under a second name", Both + " --package " + Quoted(Copy) + " --dump-tree", 4,
         "quorvel_copy.bpl: its unit Quorvel_nav is already loaded with the package quorvel from "},
    };
    for (const auto& R : Runs) {
        SCOPED_TRACE(R.What);
        const idetest::TChildRun Run = idetest::RunChild(DemoIde() + " " + R.Args, 30000);
        ASSERT_TRUE(Run.Started);
        // Only expected and not asserted, so the checks after it still run and print what the
        // child wrote to standard error before it hung.
        EXPECT_FALSE(Run.TimedOut) << "the IDE must not wait for a person";
        EXPECT_EQ(R.ExitCode, Run.ExitCode) << Run.Err;
        EXPECT_NE(std::string::npos, Run.Err.find(R.ErrHas)) << "standard error: " << Run.Err;
        EXPECT_EQ("", Run.Out) << "nothing of the run was done";
    }
    // Both files lie beside the test program, and the child processes that read them have ended by
    // now.
    remove(Script.c_str());
    DeleteFileA(Copy.c_str());
}

TEST(IdeCommandLine, RegistrationRefusesWhatCouldNeverBeGiven)
{
    // Options that loaded packages have registered in this process would spoil the count of two at
    // the end, so the list is emptied first.
    ReleaseCommandLineOptions();
    // Stands in for the IDE claiming its own option names. Without it the last row would be a
    // valid new name and would be accepted.
    ReserveCommandLineOption("--expert");
    // The rows share one registry and depend on their order: the second "--play" is refused only
    // because the first row registered it, and "--limit" names that same option as the one it
    // needs.
    struct {
        const char* What;
        const char* Name;
        const char* Requires;
        bool Accepted;
    } const Cases[] = {
        {"a new option", "--play", "", true},
        {"one that needs it", "--limit", "--play", true},
        {"the same name again", "--play", "", false},
        {"one dash", "-p", "", false},
        {"three dashes", "---p", "", false},
        {"a blank in the name", "--pl ay", "", false},
        {"requiring something that is no option", "--pictures", "pictures", false},
        {"requiring itself", "--self", "--self", false},
        {"a name of the IDE's own options", "--expert", "", false},
    };
    for (const auto& C : Cases) {
        TCommandLineOption O;
        O.Name = C.Name;
        O.Requires = C.Requires;
        AnsiString Error;
        EXPECT_EQ(C.Accepted, RegisterCommandLineOption(O, &Error)) << C.What;
        // Error is filled exactly when the option is refused. It is a new string for each row, so
        // an old message cannot be taken for this row's.
        EXPECT_EQ(C.Accepted, Error.empty()) << C.What << ": " << Error;
    }
    // Of the nine rows only the first two are accepted. The refused ones leave no entry behind,
    // and the order of registration is kept, so --limit is at index 1.
    ASSERT_EQ(2u, CommandLineOptions().size());
    EXPECT_EQ("--limit", CommandLineOptions()[1].Name);
    // Leaves no test option in the list shared by the whole process, where a later test would find
    // it.
    ReleaseCommandLineOptions();
    EXPECT_TRUE(CommandLineOptions().empty());
}
