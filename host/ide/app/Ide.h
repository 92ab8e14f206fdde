// The demo IDE as one object: what it starts (its tool services, its forms, the
// packages), what its menus do, and the order it shuts down in. main() is a thin
// wrapper round IdeMain; tests start and stop a TIde in their own process.
//
// Ownership: the forms are owned by Application (so they are the IDE's component
// tree); TIde owns the tool-services object and the package list. Shutdown releases
// the experts first (their code is in the packages), then frees every form owned
// by Application (a package's windows included), then unloads the packages, and
// last releases the tool services. Application itself belongs to the class
// library: IdeMain frees it with DoneApplication at the very end.
#pragma once

#include "CommandLine.h"
#include "EnvironmentForm.h"
#include "FindForm.h"
#include "Packages.h"
#include "Project.h"

#include <map>
#include <memory>
#include <vector>

class TMainForm;
class TInspectorForm;
class TEditorForm;
class TMessageViewForm;
class TProjectManagerForm;
class TDesigner;
class TComponent;
class TIExpert;
class TIdeToolServices;

class TIde {
public:
    // Interactive: problems are shown in message boxes as well as on standard error.
    explicit TIde(bool Interactive = true);
    ~TIde();
    TIde(const TIde&) = delete;
    TIde& operator=(const TIde&) = delete;

    // Sets ToolServices, creates and shows the IDE's forms, then loads the packages:
    // Packages in order, or when PackagesGiven is false the default package.
    // False when a package was refused (already reported). Raises what the class
    // library raises when the forms' windows cannot be made (no display).
    bool Start(const std::vector<AnsiString>& Packages, bool PackagesGiven);
    // Executes the expert whose GetName is Name; false (and a report) when there is none.
    bool ExecuteExpert(const AnsiString& Name);
    // Loads one more package; false when it was refused (already reported).
    bool InstallPackage(const AnsiString& Path);
    // Releases the experts, frees the forms, unloads the packages. Safe to call twice.
    void Shutdown();

    // One line on standard error and, when interactive, the same text in a box.
    void Report(const AnsiString& Text, const AnsiString& Caption);

    // The menu commands.
    void FileNew();
    void FileOpen();
    void FileSave();
    void ProjectOptions();
    void InstallPackages();
    void About();

    // The project's commands (IdeProject.cpp).
    // File|New Unit: adds UnitN (the next free number) and shows it in the editor.
    void NewUnit();
    // Project|Remove from Project: takes the unit out of the project, its page out of
    // the editor and its nodes out of the Project Manager. A unit with a form is
    // refused (the project's form stays), with a box that says so.
    void RemoveUnit(int Unit);
    // Project|Make (BuildAll false: the units changed since they last compiled
    // cleanly) and Project|Build All (every unit): the modal "Compiling" dialog, the
    // Message view filling as it runs. Answers whether it ran to its end.
    bool Make(bool BuildAll);
    // View|Project Manager and View|Message View: made the first time, then shown.
    TProjectManagerForm* ShowProjectManager();
    TMessageViewForm* ShowMessageView();
    void ShowUnit(int Unit);
    // The code editor at the file and line a Message view line names; false when the
    // line names none, or a file that is not the project's.
    bool GoToMessage(const AnsiString& Line);
    // The unit's source as the editor holds it.
    AnsiString UnitSource(int Unit) const;
    // The unit's text changed: it compiles on the next Make.
    void UnitChanged(int Unit);

    // The designer's (IdeDesign.cpp). A component Name of ClassName is on Form1:
    // Unit1.h declares it.
    void ComponentAdded(const AnsiString& Name, const AnsiString& ClassName);
    // The event's handler Handler for Component: declared in Unit1.h, an empty body
    // at the end of Unit1.cpp unless it is there, and the editor shows its body.
    void WriteEventHandler(TComponent* Component, const AnsiString& Event, const AnsiString& Handler);
    // The handler WriteEventHandler gave the event, or empty.
    AnsiString HandlerOf(TComponent* Component, const AnsiString& Event) const;
    TDesigner& Designer() { return *FDesigner; }
    // Search|Find... (Replace false) and Search|Replace... (IdeSearch.cpp): the
    // dialog, then the search from the caret in the unit shown; "Search string
    // 'TEXT' not found" in a box when there is none. Search|Search Again (F3)
    // repeats the last one (the dialog when there was none).
    void Find(bool Replace);
    void SearchAgain();
    // Selects the next match of Options in the editor's memo after the caret;
    // false when there is none (the box is shown then).
    bool SearchNext(const TSearchOptions& Options);
    const std::vector<AnsiString>& FindHistory() const { return FFindHistory; }
    // Options|Environment...: the modal Environment Options.
    void EnvironmentOptions();
    TEnvironment& Environment() { return FEnvironment; }

    // View|Toggle Form/Unit (F12): Form1 when the editor is in front, else the editor.
    void ToggleFormUnit();

    // The experts the object repository lists on its page PageName.
    std::vector<TIExpert*> RepositoryExperts(const AnsiString& PageName) const;

    TMainForm* MainForm() const { return FMainForm; }
    TInspectorForm* Inspector() const { return FInspector; }
    TEditorForm* Editor() const { return FEditor; }
    // Null until first shown.
    TMessageViewForm* MessageView() const { return FMessageView; }
    TProjectManagerForm* ProjectManager() const { return FProjectManager; }
    const TPackageList& Packages() const { return FPackages; }
    TProject& Project() { return FProject; }
    bool Interactive() const { return FInteractive; }
    void SetInteractive(bool Value) { FInteractive = Value; }

    // The IDE that is running, or null.
    static TIde* Current() { return FCurrent; }
    // The packages the IDE loads when no --package is given: the files named in the
    // list beside the executable (its name with ".packages" for ".exe"), one a line,
    // relative to its folder unless absolute, in the order given (a package after
    // the ones it requires); blank lines and lines starting with '#' are skipped,
    // and so is a file that is not there.
    static std::vector<AnsiString> DefaultPackages();

private:
    void ShowStatus(const AnsiString& Text);
    void ProjectChanged();

    bool FInteractive;
    bool FStarted = false;
    TIdeToolServices* FToolServices = nullptr;
    TPackageList FPackages;
    TProject FProject;
    TMainForm* FMainForm = nullptr;
    TInspectorForm* FInspector = nullptr;
    TEditorForm* FEditor = nullptr;
    TMessageViewForm* FMessageView = nullptr;
    TProjectManagerForm* FProjectManager = nullptr;
    std::unique_ptr<TDesigner> FDesigner;
    std::vector<AnsiString> FFindHistory, FReplaceHistory;
    TSearchOptions FLastSearch;
    bool FSearched = false;
    TEnvironment FEnvironment;
    std::map<std::pair<const TComponent*, AnsiString>, AnsiString> FHandlers;
    static TIde* FCurrent;
};

// The whole program: parses Args (the arguments after the program name), runs the
// IDE and answers the exit code. Output goes to standard output and error.
int IdeMain(const std::vector<AnsiString>& Args);
