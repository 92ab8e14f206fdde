/*
 * Runs the IDE from command line to exit code and holds the actions behind its menus. IdeMain
 * parses the IDE's own options, starts a TIde, and only then parses the options that loaded
 * packages registered, before it dumps the component tree, calls a package's run or enters the
 * message loop. Start creates the forms before it loads packages, and Shutdown takes things down
 * while package code is still loaded. Failures go through Report, which writes to standard error
 * and adds a message box only in an interactive run.
 */
#include "Ide.h"

#include "AboutForm.h"
#include "Designer.h"
#include "EditorForm.h"
#include "ExptIntf.h"
#include "FileNameForm.h"
#include "IdeDelays.h"
#include "IdeToolServices.h"
#include "InspectorForm.h"
#include "InstallPackagesForm.h"
#include "MainForm.h"
#include "ProjectOptionsForm.h"
#include "RepositoryForm.h"
#include "TreeDump.h"

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <fstream>
#include <memory>
#include <sstream>

// Set by Start and cleared by Shutdown, so it is null while no IDE is running.
TIde* TIde::FCurrent = nullptr;

namespace {

const char* const kProgram = "demoide";
const char* const kProductName = "Quorvel Demo IDE";

void WriteLine(FILE* Stream, const AnsiString& Text)
{
    fwrite(Text.data(), 1, Text.size(), Stream);
    fputc('\n', Stream);
    fflush(Stream);
}

// "1 package", "2 packages".
AnsiString CountOf(int N, const char* Noun)
{
    return IntToStr(N) + " " + Noun + (N == 1 ? "" : "s");
}

// "C:\work\Unit1.cpp" and "C:Unit1.cpp" both give "Unit1.cpp"; a path without a separator comes
// back whole.
AnsiString FileNamePart(const AnsiString& Path)
{
    const size_t Slash = Path.find_last_of("\\/:");
    return Slash == AnsiString::npos ? Path : Path.substr(Slash + 1);
}

} // namespace

// Makes no window and loads nothing; that waits for Start, so IdeMain can catch what Start throws
// and still have an object to shut down.
TIde::TIde(bool Interactive) : FInteractive(Interactive), FDesigner(new TDesigner(*this))
{
}

TIde::~TIde()
{
    Shutdown();
}

// Reads the list beside the executable, one path a line, with "#" starting a comment line. A
// missing list gives an empty result, and entries whose file does not exist are left out without a
// report.
std::vector<AnsiString> TIde::DefaultPackages()
{
    std::vector<AnsiString> Found;
    char Path[MAX_PATH];
    // A return equal to the buffer size means the path was cut short, and a cut path would point
    // to the wrong list.
    const DWORD N = GetModuleFileNameA(nullptr, Path, MAX_PATH);
    if (N == 0 || N >= MAX_PATH)
        return Found;
    const AnsiString Exe(Path, N);
    const AnsiString Folder = Exe.substr(0, Exe.find_last_of("\\/") + 1);
    const size_t Dot = Exe.find_last_of('.');
    // The dot counts only after the folder part. For "C:\v1.2\demoide" the last dot is at 5 and
    // Folder is 8 long, so ".packages" is appended instead of cutting the folder name.
    const AnsiString ListName =
        (Dot != AnsiString::npos && Dot >= Folder.size() ? Exe.substr(0, Dot) : Exe) + ".packages";
    std::ifstream List(ListName, std::ios::binary);
    std::string Line;
    while (std::getline(List, Line)) {
        // The stream is binary, so a CR LF file leaves the CR on each line; left there, it would
        // become part of the file name.
        while (!Line.empty() && (Line.back() == '\r' || Line.back() == ' ' || Line.back() == '\t'))
            Line.pop_back();
        if (Line.empty() || Line[0] == '#')
            continue;
        // A colon or a leading slash marks a full path; anything else, such as "pkgs\a.bpl", is
        // taken from the executable's folder and not from the current directory.
        const bool Absolute = Line.find(':') != std::string::npos || Line[0] == '\\' || Line[0] == '/';
        const AnsiString Candidate = Absolute ? AnsiString(Line) : Folder + Line;
        if (GetFileAttributesA(Candidate.c_str()) != INVALID_FILE_ATTRIBUTES)
            Found.push_back(Candidate);
    }
    return Found;
}

// False means that a package failed to load; the IDE is up all the same. A call while already
// started returns true and ignores its arguments. An exception from creating a form passes to the
// caller.
bool TIde::Start(const std::vector<AnsiString>& Packages, bool PackagesGiven)
{
    if (FStarted)
        return true;
    // Set before anything is created, so that Shutdown still cleans up when a form below throws.
    FStarted = true;
    FCurrent = this;

    // Experts may ask for the IDE's services from their Register on.
    FToolServices = new TIdeToolServices(*this);
    ToolServices = FToolServices;

    Application->SetTitle(kProductName);
    Application->SetHintPause(DelayMs(TIdeDelay::HintPause));
    Application->SetHintHidePause(DelayMs(TIdeDelay::HintHide));
    Application->CreateForm(FMainForm);
    Application->SetMainForm(FMainForm);
    FMainForm->SetCaption(AnsiString(kProductName) + " - " + FProject.Name);
    FInspector = new TInspectorForm(Application);
    FEditor = new TEditorForm(Application);
    // The first unit's source is whatever the editor's memo starts with, so the editor must exist
    // by now.
    FProject.Units = {{"Unit1", FEditor->SourceMemo->GetText(), NewUnitHeader("Unit1", "TForm1"), "Form1"}};
    FMainForm->Show();
    FInspector->Show();
    FEditor->Show();

    // The IDE's own names are reserved before any package code runs and can register options.
    for (const AnsiString& Name : IdeOptionNames())
        ReserveCommandLineOption(Name);
    const std::vector<AnsiString> ToLoad = PackagesGiven ? Packages : DefaultPackages();
    bool AllLoaded = true;
    // The call stands left of && so that the remaining packages still load after one has failed.
    for (const AnsiString& Path : ToLoad)
        AllLoaded = InstallPackage(Path) && AllLoaded;
    ShowStatus("Ready: " + CountOf(static_cast<int>(FPackages.Installed().size()), "package") + ", " +
               CountOf(static_cast<int>(LibraryExperts().size()), "expert"));
    return AllLoaded;
}

bool TIde::InstallPackage(const AnsiString& Path)
{
    AnsiString Error;
    if (FPackages.Load(Path, Error))
        return true;
    Report(Error, "Package not loaded");
    return false;
}

// Runs the first expert with exactly this name. An unknown name or an exception derived from
// either caught type is reported and gives false.
bool TIde::ExecuteExpert(const AnsiString& Name)
{
    for (TIExpert* Expert : LibraryExperts()) {
        if (Expert->GetName() != Name)
            continue;
        // Not inside an event handler, so nothing above would report what it raises.
        try {
            Expert->Execute();
        } catch (const Exception& E) {
            Report("The expert " + Name + " failed: " + E.Message(), "Expert");
            return false;
        } catch (const std::exception& E) {
            Report("The expert " + Name + " failed: " + E.what(), "Expert");
            return false;
        }
        return true;
    }
    Report("No expert named " + Name + " is registered.", "Expert");
    return false;
}

// The order matters: whatever has code in a package must go before FPackages.Unload, or its
// destructor would run in unloaded memory. A second call does nothing, so the destructor may
// follow an explicit Shutdown.
void TIde::Shutdown()
{
    if (!FStarted)
        return;
    FStarted = false;
    // Experts and options first: their code, and their glyphs, belong to the packages.
    ReleaseLibraryExperts();
    ReleaseCommandLineOptions();
    // Then every form, the packages' own windows included, while their code is there.
    if (Application)
        Application->DestroyComponents();
    // These forms were destroyed with Application's components. Null pointers make later calls
    // such as ShowStatus do nothing instead of touching freed forms.
    FMainForm = nullptr;
    FInspector = nullptr;
    FEditor = nullptr;
    FMessageView = nullptr;
    FProjectManager = nullptr;
    FDesigner->Forget();
    FHandlers.clear();
    FPackages.Unload();
    // Experts may have kept the pointer without a reference; they are gone now.
    ToolServices = nullptr;
    // Gives up the IDE's own reference instead of deleting, as the object is reference counted.
    FToolServices->Release();
    FToolServices = nullptr;
    if (FCurrent == this)
        FCurrent = nullptr;
}

// The message box waits for an answer, so it is kept out of unattended runs, where nobody could
// close it.
void TIde::Report(const AnsiString& Text, const AnsiString& Caption)
{
    WriteLine(stderr, Text);
    if (FInteractive && Application)
        Application->MessageBox(Text, Caption, MB_OK | MB_ICONERROR);
}

void TIde::ShowStatus(const AnsiString& Text)
{
    if (FMainForm)
        FMainForm->SetStatus(Text);
}

std::vector<TIExpert*> TIde::RepositoryExperts(const AnsiString& PageName) const
{
    std::vector<TIExpert*> Listed;
    for (TIExpert* Expert : LibraryExperts())
        if (ListedOnPage(Expert, PageName))
            Listed.push_back(Expert);
    return Listed;
}

// Picked points to an expert of the library, not to part of the dialog, so it stays valid once the
// dialog is destroyed.
void TIde::FileNew()
{
    TIExpert* Picked = nullptr;
    {
        std::unique_ptr<TRepositoryForm> Dialog(new TRepositoryForm(Application));
        Dialog->ListExperts(LibraryExperts());
        if (Dialog->ShowModal() == mrOk)
            Picked = Dialog->Picked();
    }
    // The dialog is gone before the expert runs, so a window it opens is not
    // disabled by the repository's modal loop.
    if (!Picked)
        return;
    ShowStatus("New: " + Picked->GetName());
    Picked->Execute();
}

// The project's file name and the caption change only after the file has opened, so Cancel or an
// unreadable file leaves both as they were.
void TIde::FileOpen()
{
    AnsiString FileName = FProject.FileName;
    if (!TFileNameForm::Ask("Open", FileName))
        return;
    std::ifstream In(FileName, std::ios::binary);
    if (!In) {
        Report("Cannot open " + FileName + ": the file cannot be read.", "Open");
        return;
    }
    std::ostringstream Text;
    Text << In.rdbuf();
    FEditor->ActiveMemo()->GetLines()->SetText(Text.str());
    FEditor->SetCaption(FileNamePart(FileName));
    FProject.FileName = FileName;
    ShowStatus("Opened " + FileName);
}

// Asks for a name only while the project has none; after that it writes to the same file without a
// dialog.
void TIde::FileSave()
{
    AnsiString FileName = FProject.FileName;
    if (FileName.empty() && !TFileNameForm::Ask("Save As", FileName))
        return;
    std::ofstream Out(FileName, std::ios::binary | std::ios::trunc);
    const AnsiString Text = FEditor->ActiveMemo()->GetText();
    Out.write(Text.data(), static_cast<std::streamsize>(Text.size()));
    // Closing flushes the last buffered bytes, so a full disk may show only here; the stream is
    // tested afterwards for that reason.
    Out.close();
    if (!Out) {
        Report("Cannot save " + FileName + ": the file cannot be written.", "Save");
        return;
    }
    FEditor->SetCaption(FileNamePart(FileName));
    FProject.FileName = FileName;
    ShowStatus("Saved " + FileName);
}

void TIde::ProjectOptions()
{
    std::unique_ptr<TProjectOptionsForm> Dialog(new TProjectOptionsForm(Application));
    Dialog->LoadFrom(FProject);
    if (Dialog->ShowModal() != mrOk)
        return;
    Dialog->SaveTo(FProject);
    ShowStatus("Project options saved");
}

void TIde::InstallPackages()
{
    std::unique_ptr<TInstallPackagesForm> Dialog(new TInstallPackagesForm(Application));
    Dialog->ShowPackagesOf(*this);
    Dialog->ShowModal();
}

void TIde::About()
{
    std::unique_ptr<TAboutForm> Dialog(new TAboutForm(Application));
    Dialog->ShowCounts(static_cast<int>(FPackages.Installed().size()),
                       static_cast<int>(LibraryExperts().size()));
    Dialog->ShowModal();
}

namespace {

void WriteUsage(FILE* Stream, const std::vector<TCommandLineOption>& Known)
{
    const AnsiString Usage = UsageText(kProgram, Known);
    fwrite(Usage.data(), 1, Usage.size(), Stream);
    fflush(Stream);
}

// Returns the exit code so that a caller can report and leave in one statement.
int UsageError(const AnsiString& Error, const std::vector<TCommandLineOption>& Known)
{
    WriteLine(stderr, AnsiString(kProgram) + ": " + Error);
    WriteUsage(stderr, Known);
    return ExitUsage;
}

} // namespace

// Exit codes: ExitUsage for a bad command line, ExitNoWindow when Start throws, ExitSetupFailed
// when a requested job lacks a package or expert, otherwise ExitOk or what the package's run
// returns.
int IdeMain(const std::vector<AnsiString>& Args)
{
    // Lines end in LF alone, as the shell that reads them expects.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    TIdeOptions Options;
    AnsiString Error;
    // No package is loaded yet, so the usage shown for an error here is given no package options.
    if (!ParseIdeOptions(Args, Options, Error))
        return UsageError(Error, {});
    double Factor = 1;
    if (Options.SlowFactor > 0)
        Factor = Options.SlowFactor;
    else if (!SlowFactorFromEnvironment(Factor, Error) && !Error.empty())
        WriteLine(stderr, AnsiString(kProgram) + ": " + Error + "; the IDE runs at its own speed");
    // Must come before Start, which takes the hint delays from DelayMs. A factor on the command
    // line wins over the environment, and a bad environment value leaves it at 1.
    SetSlowFactor(Factor);
    int ExitCode = ExitOk;
    {
        // The packages' options are known once the packages are loaded; until the
        // command line is read whole, a run that asks for any of them (or a tree
        // dump, or the usage) may be unattended, so problems go to standard error
        // only.
        TIde Ide(!Options.DumpTree && !Options.Help && Options.PackageArgs.empty());
        // Two separate outcomes: Started stays false only when Start threw, while SetUp is also
        // false when a package did not load.
        bool Started = false, SetUp = false;
        try {
            SetUp = Ide.Start(Options.Packages, Options.PackagesGiven);
            Started = true;
        } catch (const Exception& E) {
            // Without a display the first window the IDE makes, its main form's,
            // cannot be created; nothing can run then.
            WriteLine(stderr, AnsiString(kProgram) + ": the IDE cannot start: " + E.Message() +
                                  (E.Message().compare(0, 21, "Error creating window") == 0
                                       ? AnsiString(" (is there a display?)")
                                       : AnsiString()));
            ExitCode = ExitNoWindow;
        }
        if (!Started) {
            // Reported above.
        } else if (!ParsePackageOptions(CommandLineOptions(), Options, Error)) {
            // With a package missing, an unknown option may be one of its own, so this counts as a
            // failed setup; with all packages loaded it is a usage error.
            if (!SetUp && !Options.Unknown.empty()) {
                // Not known here may mean not loaded: the run would be another IDE's.
                WriteLine(stderr, AnsiString(kProgram) + ": " + Error +
                                      ": it may be an option of a package that did not load (see above); not run");
                ExitCode = ExitSetupFailed;
            } else {
                ExitCode = UsageError(Error, CommandLineOptions());
            }
        } else if (Options.Help) {
            WriteUsage(stdout, CommandLineOptions());
        } else {
            // Both option sets are parsed now, so the cautious guess made at construction is
            // replaced by the real answer.
            Ide.SetInteractive(!Unattended(Options));
            SetUnattendedRun(Unattended(Options));
            for (const TGivenOption& Given : Options.Given)
                if (Given.Option->OnGiven)
                    Given.Option->OnGiven(Given.Value);
            Application->ProcessMessages();
            // ExecuteExpert stands left of && so that each named expert is tried even after a
            // failure.
            for (const AnsiString& Name : Options.Experts)
                SetUp = Ide.ExecuteExpert(Name) && SetUp;
            // The name of the unattended job, with the tree dump taking precedence over a
            // package's run. Empty means a normal session, which goes ahead even when SetUp is
            // false.
            const AnsiString Work = Options.DumpTree ? AnsiString("--dump-tree") : Options.Run ? Options.Run->Name : "";
            if (!SetUp && !Work.empty()) {
                // Whatever it would print would be about another IDE than the one asked for.
                WriteLine(stderr, AnsiString(kProgram) + ": " + Work +
                                      " not run: a package or an expert asked for is missing (see above)");
                ExitCode = ExitSetupFailed;
            } else if (Options.DumpTree) {
                // Handles messages still queued from the experts, so the dump shows the tree after
                // their effects.
                Application->ProcessMessages();
                for (const AnsiString& Line : ComponentPaths(Application))
                    WriteLine(stdout, Line);
            } else if (Options.Run) {
                // The experts' windows painted before the run, as a person sees them.
                Application->ProcessMessages();
                ExitCode = Options.Run->OnRun();
            } else {
                // Returns when the message loop ends. Setup failures were reported earlier and
                // leave the exit code at ExitOk here.
                Application->Run();
            }
        }
        // Must precede DoneApplication, because Shutdown destroys the forms through Application.
        Ide.Shutdown();
    }
    DoneApplication();
    return ExitCode;
}
