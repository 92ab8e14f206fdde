// Loading packages: what a bad package gets (a box naming the file and the reason,
// the same line on standard error, nothing of it left running) while the IDE goes
// on; a package that needs another one, found in its own folder; a package whose
// Register raises; and the order of shutdown.
#include "IdeFixture.h"

#include "ToolIntf.h"

#include <fstream>
#include <iterator>

namespace {

using idetest::ExeDir;

// Builds the same path as the fixture's PackagePath, which is a protected member and so out of
// reach for the table's lambdas below.
std::string PackageFile(const std::string& Name)
{
    return ExeDir() + "ide-packages\\" + Name + ".bpl";
}

// The IDE names packages by full path in its messages and in FileName, so expected paths go
// through here before they are compared. When the path fits the buffer, the length returned leaves
// out the closing null, so N characters are exactly the path.
std::string FullPath(const std::string& Path)
{
    char Full[MAX_PATH];
    const DWORD N = GetFullPathNameA(Path.c_str(), MAX_PATH, Full, nullptr);
    return std::string(Full, N);
}

// A file of text with a package's name, in a folder of the test's own.
std::string TextFilePackage()
{
    const std::string Dir = ExeDir() + "ide-packages\\scratch";
    // Fails without harm when an earlier case has already made the folder, so the result is not
    // looked at.
    CreateDirectoryA(Dir.c_str(), nullptr);
    const std::string Path = Dir + "\\notadll.bpl";
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // when its path is returned.
    std::ofstream(Path) << "This is a text file, not a package.\n";
    return Path;
}

// A copy of the test package in the scratch folder: whole under another name, or
// its first Bytes only (a copy that did not finish).
std::string CopyOfTestPackage(const char* Name, size_t Bytes = std::string::npos)
{
    const std::string Dir = ExeDir() + "ide-packages\\scratch";
    CreateDirectoryA(Dir.c_str(), nullptr);
    const std::string Path = Dir + "\\" + Name;
    std::ifstream In(PackageFile("testexpert"), std::ios::binary);
    std::string Content((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
    // The default, npos, is larger than any file, so the content stays whole. With 4096 a longer
    // file is cut to its first 4096 bytes. Without the test, resize would try to lengthen a
    // shorter content instead of leaving it alone.
    if (Bytes < Content.size())
        Content.resize(Bytes);
    std::ofstream(Path, std::ios::binary) << Content;
    return Path;
}

std::vector<std::string> InstalledNames(const TIde& Ide)
{
    std::vector<std::string> Names;
    for (const TPackage& P : Ide.Packages().Installed())
        Names.push_back(P.Name);
    return Names;
}

// One way for a package to be refused. Path is a function rather than a string, so that a scratch
// file is written when its case runs and not when the table is built. Reason is matched as the
// beginning of the text after the file name; where it ends in a space, the message goes on with
// details the test does not fix.
struct TBadPackage {
    const char* What;
    std::string (*Path)();
    // Loaded after testexpert (true) or before it.
    bool AfterGood;
    // The reason the message gives, after "Cannot load package <file>: ".
    const char* Reason;
    // Whether the module may be in memory afterwards (its code has run).
    bool CodeRan;
};

// Most cases put the bad package first, which also shows that a later good one still loads. The
// two with AfterGood set need testexpert in place already, as they clash with its name or with its
// unit. The dependent package is the reverse: it fails because testexpert, which it requires,
// comes after it in the list.
const TBadPackage kBadPackages[] = {
    {"a file that is not there", [] { return PackageFile("nosuchpackage"); }, false,
     "the file does not exist.", false},
    {"a folder", [] { return ExeDir() + "ide-packages"; }, false,
     "it is a folder, not a package file.", false},
    {"a text file", TextFilePackage, false, "it is not a Windows DLL.", false},
    {"a program", [] { return ExeDir() + "demoide.exe"; }, false, "it is a program, not a DLL.", false},
    {"a DLL without PACKAGEINFO", [] { return PackageFile("noinfo"); }, false,
     "it has no PACKAGEINFO resource, so it is not a package.", false},
    {"a truncated PACKAGEINFO", [] { return PackageFile("truncated"); }, false,
     "its PACKAGEINFO is damaged: Invalid package information: ", false},
    {"a unit name that is no namespace", [] { return PackageFile("badunit"); }, false,
     "its PACKAGEINFO names a unit that cannot be registered: ", false},
    {"two required packages missing", [] { return PackageFile("needsmissing"); }, false,
     "it requires the packages NOSUCHPACKAGE, ANOTHERMISSING, which are not loaded.", false},
    {"a required package loaded only later", [] { return PackageFile("deps\\dependent"); },
     false, "it requires the package TESTEXPERT, which is not loaded.", false},
    {"the same package twice", [] { return PackageFile("testexpert"); }, true,
     "a package named testexpert is already loaded from ", true},
    {"the class library's own name", [] { return ExeDir() + "vcl35.bpl"; }, false,
     "it has the name of the IDE's class library, VCL35.", true},
    {"a file cut short after its headers", [] { return CopyOfTestPackage("cut.bpl", 4096); }, false,
     "it is damaged: the file has 4096 bytes, its headers describe ", false},
    {"the same package under another file name", [] { return CopyOfTestPackage("another.bpl"); }, true,
     "its unit IdeTestExpert is already loaded with the package testexpert from ", false},
    {"a Register that raises", [] { return PackageFile("throwing"); }, false,
     "the Register of unit IdeThrowSecond raised an exception: the test package refuses to register.",
     true},
};

} // namespace

TEST_F(TIdeFixture, EachBadPackageIsReportedAndTheIdeGoesOn)
{
    for (const TBadPackage& Case : kBadPackages) {
        SCOPED_TRACE(Case.What);
        // SetUp clears the probe once for the whole test, so each round has to drop the events of
        // the round before.
        IdeProbe().Clear();
        const std::string Bad = Case.Path();
        const std::string Good = PackagePath("testexpert");
        std::vector<std::string> Load = Case.AfterGood ? std::vector<std::string>{Good, Bad}
                                                       : std::vector<std::string>{Bad, Good};
        const std::string Expected = "Cannot load package " + FullPath(Bad) + ": " + Case.Reason;

        // Capturing starts before the IDE does and Finish ends it before the checks, so the text
        // holds what was written while the packages loaded.
        idetest::TStderrCapture Err;
        std::vector<TAnsweredBox> Boxes;
        {
            TWatchdog Dog(10000, "loading the packages");
            // The box opens inside StartIde and waits there for its answer, so the answerer must
            // exist before the call. Its record is copied out because it ends with this scope.
            TMessageBoxAnswerer Answerer(IDOK);
            StartIde(Load);
            Boxes = Answerer.Boxes();
        }
        const std::string ErrText = Err.Finish();

        ASSERT_EQ(1u, Boxes.size()) << "one box for the bad package";
        EXPECT_EQ("Package not loaded", Boxes[0].Caption);
        // With position 0, rfind can match at the very start alone, so a result of 0 means that
        // the text begins with Expected.
        EXPECT_EQ(0u, Boxes[0].Text.rfind(Expected, 0)) << "box text: " << Boxes[0].Text;
        EXPECT_NE(std::string::npos, ErrText.find(Boxes[0].Text + "\n"))
            << "the box's text as a line on standard error; got: " << ErrText;

        // The same list is expected for both load orders: a refused package neither stops a later
        // one nor pushes out an earlier one.
        EXPECT_EQ(std::vector<std::string>{"testexpert"}, InstalledNames(*FIde))
            << "the good package is installed, the bad one is not";
        EXPECT_TRUE(FIde->MainForm() && FIde->MainForm()->Showing()) << "the IDE is still up";
        EXPECT_FALSE(ProbeSaw("load refused")) << "no code of a refused package ran";
        EXPECT_FALSE(ProbeSaw("register IdeRefused"));
        // Skipped where the module may rightly be in memory. In the case of the same package
        // twice, Bad is the very file of the good package; the throwing package stays loaded for
        // the expert it registered.
        if (!Case.CodeRan) {
            EXPECT_EQ(nullptr, GetModuleHandleA(FullPath(Bad).c_str())) << "nothing of it stays loaded";
        }

        FIde->Shutdown();
        // StartIde builds the new TIde before the assignment drops the old one, so the old one is
        // ended here to keep two from existing at once. TearDown would do this for the last round
        // only.
        FIde.reset();
    }
}

TEST_F(TIdeFixture, RegisterThatRaisesKeepsWhatWasRegisteredUntilShutdown)
{
    const std::string Throwing = FullPath(PackagePath("throwing"));
    {
        TWatchdog Dog(10000, "loading the package");
        TMessageBoxAnswerer Answerer(IDOK);
        StartIde({Throwing});
        ASSERT_EQ(1u, Answerer.Count());
    }
    // The load and both Register calls are recorded, the raising one too, as its event comes
    // before the exception. Nothing is released or unloaded yet.
    const std::vector<std::string> Before = {"load throwing", "register IdeThrowFirst",
                                             "register IdeThrowSecond"};
    EXPECT_EQ(Before, IdeProbe().Events) << "the units after the failing one are not asked";
    EXPECT_EQ(std::vector<std::string>{"Before Throw"}, ExpertNames())
        << "the expert registered before the failure stays with the IDE";
    ASSERT_EQ(1u, FIde->RepositoryExperts("New").size());
    EXPECT_TRUE(FIde->Packages().Installed().empty()) << "the package is not installed";
    EXPECT_NE(nullptr, GetModuleHandleA(Throwing.c_str())) << "its code stays loaded for its expert";

    FIde->Shutdown();
    // The release must come before the unload: the expert's code lies in the package's module, and
    // a call to it after the unload would run into memory no longer mapped.
    const std::vector<std::string> After = {"load throwing", "register IdeThrowFirst",
                                            "register IdeThrowSecond", "release Before Throw",
                                            "unload throwing"};
    EXPECT_EQ(After, IdeProbe().Events);
    EXPECT_EQ(nullptr, GetModuleHandleA(Throwing.c_str()));
}

TEST_F(TIdeFixture, PackageDependenciesResolveFromItsOwnFolder)
{
    // idehelper.dll lies only beside dependent.bpl, in neither the test's folder
    // nor its working directory.
    ASSERT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA((ExeDir() + "idehelper.dll").c_str()));
    // The dependent package requires testexpert, so the order of the two paths matters; reversed,
    // it would be refused as in the table above.
    StartIde({PackagePath("testexpert"), PackagePath("deps\\dependent")});
    ASSERT_EQ((std::vector<std::string>{"testexpert", "dependent"}), InstalledNames(*FIde));
    EXPECT_TRUE(ProbeSaw("register IdeDependent"));
    const std::vector<std::string> Names = ExpertNames();
    // Searched for by name anywhere in the list, because testexpert has registered experts of its
    // own.
    EXPECT_NE(Names.end(), std::find(Names.begin(), Names.end(), "Helper Expert"));
    const TPackage& Dependent = FIde->Packages().Installed()[1];
    EXPECT_EQ("Depends on testexpert", Dependent.Description);
    EXPECT_EQ(FullPath(PackagePath("deps\\dependent")), Dependent.FileName);
}

TEST_F(TIdeFixture, ShutdownReleasesExpertsBeforeUnloadingTheirPackages)
{
    const std::string Good = FullPath(PackagePath("testexpert"));
    const std::string Throwing = FullPath(PackagePath("throwing"));
    {
        TWatchdog Dog(10000, "loading the packages");
        TMessageBoxAnswerer Answerer(IDOK);
        // The answerer is needed for the box that the throwing package brings up; testexpert loads
        // without one.
        StartIde({Good, Throwing});
    }
    ASSERT_TRUE(ToolServices) << "set before the packages were loaded";
    EXPECT_EQ(FIde->MainForm()->GetHandle(), ToolServices->GetParentHandle());
    EXPECT_EQ("Project1", ToolServices->GetProjectName());
    // Four experts come from testexpert and one, Before Throw, from the throwing package, which
    // keeps its expert although it is not installed.
    EXPECT_EQ(5u, LibraryExperts().size());

    // Drops the events of loading, so that the list below holds those of the shutdown alone.
    IdeProbe().Clear();
    FIde->Shutdown();
    // Every release stands before the first unload, since each expert needs its module until it is
    // released. The throwing package is unloaded too, though Installed() does not list it, and
    // before testexpert because it was loaded after it.
    const std::vector<std::string> Expected = {
        "release Before Throw", "release Projects Expert", "release Form Expert",
        "release Standard Expert", "release Test Expert", "unload throwing", "unload testexpert"};
    EXPECT_EQ(Expected, IdeProbe().Events) << "every expert released, the last first, then the "
                                              "packages unloaded, the last first";
    EXPECT_TRUE(LibraryExperts().empty());
    EXPECT_EQ(0, Application->ComponentCount()) << "every form freed";
    EXPECT_EQ(nullptr, ToolServices);
    EXPECT_EQ(nullptr, TIde::Current());
    // Asked for by full path, so that a module of the same name from another folder would not be
    // taken for this one.
    EXPECT_EQ(nullptr, GetModuleHandleA(Good.c_str()));
    EXPECT_EQ(nullptr, GetModuleHandleA(Throwing.c_str()));
}
