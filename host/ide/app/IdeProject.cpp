// TIde's project commands: units added and removed, Make and Build All, and the
// windows that show the project (the Project Manager) and the compiler's findings
// (the Message view).
#include "Ide.h"

#include "CompileForm.h"
#include "EditorForm.h"
#include "MainForm.h"
#include "MessageViewForm.h"
#include "ProjectManagerForm.h"

#include <memory>

namespace {

// Only 1 takes the singular: "1 error", but "0 errors" and "2 errors".
AnsiString Plural(int N, const char* Noun)
{
    return IntToStr(N) + " " + Noun + (N == 1 ? "" : "s");
}

} // namespace

AnsiString TIde::UnitSource(int Unit) const
{
    // An empty result can mean an empty unit, no editor yet or no memo for that index; callers
    // cannot tell these apart.
    TMemo* Memo = FEditor ? FEditor->MemoOf(Unit) : nullptr;
    return Memo ? Memo->GetText() : AnsiString();
}

void TIde::UnitChanged(int Unit)
{
    if (Unit >= 0 && Unit < static_cast<int>(FProject.Units.size()))
        FProject.Units[Unit].Compiled = false;
}

void TIde::ProjectChanged()
{
    // The Project Manager is made on demand. Until then there is nothing to update, and
    // ShowProjectManager fills it from the project when it makes it.
    if (FProjectManager)
        FProjectManager->ShowProject(FProject);
}

void TIde::NewUnit()
{
    const AnsiString Name = NextUnitName(FProject.Units);
    TProjectUnit Unit{Name, NewUnitSource(Name), NewUnitHeader(Name), AnsiString()};
    FProject.Units.push_back(Unit);
    // Units and editor pages are addressed by the same index, here and in UnitSource, so both
    // lists must change together and keep the same order.
    FEditor->AddUnitPage(Name, Unit.Source);
    ProjectChanged();
    ShowStatus("New unit " + Unit.SourceName());
}

void TIde::RemoveUnit(int Unit)
{
    if (Unit < 0 || Unit >= static_cast<int>(FProject.Units.size()))
        return;
    const TProjectUnit& U = FProject.Units[Unit];
    if (!U.FormName.empty()) {
        const AnsiString Text = U.SourceName() + " holds " + U.FormName + ", the project's form; it stays in the project.";
        if (FInteractive && Application)
            Application->MessageBox(Text, "Remove from Project", MB_OK | MB_ICONINFORMATION);
        else
            Report(Text, "Remove from Project");
        return;
    }
    // The name is copied now because U refers into the vector and is no longer valid for this unit
    // after the erase below.
    const AnsiString Removed = U.SourceName();
    FEditor->RemoveUnitPage(Unit);
    // Units behind the removed one move down by one: with units 0, 1 and 2, removing 1 turns unit
    // 2 into unit 1. An index kept from before the removal must not be used again.
    FProject.Units.erase(FProject.Units.begin() + Unit);
    ProjectChanged();
    ShowStatus("Removed " + Removed + " from the project");
}

void TIde::ShowUnit(int Unit)
{
    FEditor->ShowUnit(Unit);
    if (FEditor->Showing())
        FEditor->BringToFront();
}

TProjectManagerForm* TIde::ShowProjectManager()
{
    // The project is loaded only when the window is made; after that ProjectChanged keeps it up to
    // date, also while it is hidden.
    if (!FProjectManager) {
        FProjectManager = new TProjectManagerForm(Application);
        FProjectManager->ShowProject(FProject);
    }
    FProjectManager->Show();
    return FProjectManager;
}

TMessageViewForm* TIde::ShowMessageView()
{
    if (!FMessageView)
        FMessageView = new TMessageViewForm(Application);
    FMessageView->Show();
    return FMessageView;
}

bool TIde::GoToMessage(const AnsiString& Line)
{
    AnsiString File;
    int Number = 0;
    if (!ParseMessageLine(Line, File, Number))
        return false;
    const int Unit = FProject.IndexOfUnit(File);
    // A header is not open in the editor: its unit is shown instead, at the top.
    if (Unit < 0)
        return false;
    // SameText ignores case, so "UNIT1.CPP" still matches Unit1.cpp. A line number from a header
    // means nothing in the source, so it is replaced by 1.
    const bool InSource = SameText(File, FProject.Units[Unit].SourceName());
    FEditor->GoToLine(Unit, InSource ? Number : 1);
    return true;
}

bool TIde::Make(bool BuildAll)
{
    TMessageViewForm* Messages = ShowMessageView();
    Messages->Clear();
    TCompileJob Job;
    Job.Target = FProject.TargetName();
    Job.BuildAll = BuildAll;
    for (size_t I = 0; I < FProject.Units.size(); ++I) {
        const TProjectUnit& U = FProject.Units[I];
        if (BuildAll || !U.Compiled)
            Job.Units.push_back({static_cast<int>(I), U.SourceName(), UnitSource(static_cast<int>(I)),
                                 U.HeaderName(), U.Header});
    }
    AnsiString FirstError;
    // The callback refers to locals of this method, so the job must not be run after Make returns.
    // Only errors set FirstError; warnings are just listed.
    Job.Found = [&](const TDiagnostic& D) {
        Messages->Add(D.MessageLine());
        if (D.Kind == dkError && FirstError.empty())
            FirstError = D.MessageLine();
    };
    // Units are known by index: none is added or removed while the dialog is modal.
    Job.UnitDone = [this](int Unit, bool Clean) {
        if (Unit < static_cast<int>(FProject.Units.size()))
            FProject.Units[Unit].Compiled = Clean;
    };
    const int Count = static_cast<int>(Job.Units.size());
    bool Finished = false;
    int Warnings = 0, Errors = 0;
    {
        // The totals are read while the dialog exists, and the block then destroys it before the
        // status line is written and the editor is moved.
        std::unique_ptr<TCompileForm> Dialog(new TCompileForm(Application));
        Dialog->Prepare(Job);
        Dialog->ShowModal();
        Finished = Dialog->Finished();
        Warnings = Dialog->WarningCount();
        Errors = Dialog->ErrorCount();
    }
    const AnsiString What = BuildAll ? "Build All" : "Make";
    if (!Finished)
        ShowStatus(What + " cancelled");
    else
        ShowStatus(What + ": " + Plural(Count, "unit") + " compiled, " + Plural(Warnings, "warning") + ", " +
                   Plural(Errors, "error"));
    // This also happens after a cancelled run, if an error was found before it stopped.
    if (!FirstError.empty())
        GoToMessage(FirstError);
    return Finished;
}
