/*
 * Copies a TProject into the dialog's controls and back. The caller runs LoadFrom before the
 * dialog is shown and SaveTo when its result is accepted; between the two, edits live only in the
 * controls, so leaving out SaveTo discards them. FRuntimePackages remembers the loaded state of
 * one check box, which the click handler uses to undo the user's changes to it.
 */
#include "ProjectOptionsForm.h"

IMPLEMENT_CLASS(TProjectOptionsForm, TForm)
PUBLISHED_FIELD(TProjectOptionsForm, OptionPages);
PUBLISHED_FIELD(TProjectOptionsForm, ApplicationPage);
PUBLISHED_FIELD(TProjectOptionsForm, TitleLabel);
PUBLISHED_FIELD(TProjectOptionsForm, TitleEdit);
PUBLISHED_FIELD(TProjectOptionsForm, HelpFileLabel);
PUBLISHED_FIELD(TProjectOptionsForm, HelpFileEdit);
PUBLISHED_FIELD(TProjectOptionsForm, AutoCreateCheck);
PUBLISHED_FIELD(TProjectOptionsForm, CompilerPage);
PUBLISHED_FIELD(TProjectOptionsForm, DebugInfoCheck);
PUBLISHED_FIELD(TProjectOptionsForm, OptimizeCheck);
PUBLISHED_FIELD(TProjectOptionsForm, WarningsCheck);
PUBLISHED_FIELD(TProjectOptionsForm, DefinesLabel);
PUBLISHED_FIELD(TProjectOptionsForm, DefinesEdit);
PUBLISHED_FIELD(TProjectOptionsForm, LinkerPage);
PUBLISHED_FIELD(TProjectOptionsForm, MapFileCheck);
PUBLISHED_FIELD(TProjectOptionsForm, RuntimePackagesCheck);
PUBLISHED_FIELD(TProjectOptionsForm, PackagesLabel);
PUBLISHED_FIELD(TProjectOptionsForm, PackagesEdit);
PUBLISHED_FIELD(TProjectOptionsForm, DirectoriesPage);
PUBLISHED_FIELD(TProjectOptionsForm, IncludeLabel);
PUBLISHED_FIELD(TProjectOptionsForm, IncludeEdit);
PUBLISHED_FIELD(TProjectOptionsForm, LibraryLabel);
PUBLISHED_FIELD(TProjectOptionsForm, LibraryEdit);
PUBLISHED_FIELD(TProjectOptionsForm, OkButton);
PUBLISHED_FIELD(TProjectOptionsForm, CancelButton);
PUBLISHED_METHOD(TProjectOptionsForm, RuntimePackagesCheckClick);

TProjectOptionsForm::TProjectOptionsForm(TComponent* AOwner) : TForm(AOwner)
{
    LoadLayout();
}

// Fills every control that SaveTo reads, so an option added to one must be added to the other, or
// saving would overwrite it with whatever the control held. The project's Name and FileName are
// not shown here.
void TProjectOptionsForm::LoadFrom(const TProject& Project)
{
    TitleEdit->SetText(Project.Title);
    HelpFileEdit->SetText(Project.HelpFile);
    AutoCreateCheck->SetChecked(Project.AutoCreateForms);
    DebugInfoCheck->SetChecked(Project.DebugInfo);
    OptimizeCheck->SetChecked(Project.Optimize);
    WarningsCheck->SetChecked(Project.ShowWarnings);
    DefinesEdit->SetText(Project.Defines);
    MapFileCheck->SetChecked(Project.MapFile);
    // Set before the box, so that the OnClick that SetChecked runs keeps it.
    FRuntimePackages = Project.RuntimePackages;
    RuntimePackagesCheck->SetChecked(Project.RuntimePackages);
    PackagesEdit->SetText(Project.RuntimePackageList);
    IncludeEdit->SetText(Project.IncludePath);
    LibraryEdit->SetText(Project.LibraryPath);
}

// Overwrites the options and leaves Name and FileName as they were. Texts are stored as typed,
// empty ones included, with no check of paths or lists.
void TProjectOptionsForm::SaveTo(TProject& Project) const
{
    Project.Title = TitleEdit->GetText();
    Project.HelpFile = HelpFileEdit->GetText();
    Project.AutoCreateForms = AutoCreateCheck->GetChecked();
    Project.DebugInfo = DebugInfoCheck->GetChecked();
    Project.Optimize = OptimizeCheck->GetChecked();
    Project.ShowWarnings = WarningsCheck->GetChecked();
    Project.Defines = DefinesEdit->GetText();
    Project.MapFile = MapFileCheck->GetChecked();
    // Equals the value LoadFrom was given, because a click on the box is undone.
    Project.RuntimePackages = RuntimePackagesCheck->GetChecked();
    Project.RuntimePackageList = PackagesEdit->GetText();
    Project.IncludePath = IncludeEdit->GetText();
    Project.LibraryPath = LibraryEdit->GetText();
}

// Holds the box at its loaded state. With true loaded, a click makes it false, which differs, so
// it is set to true again; the nested call sees true on both sides and stops. Without the
// comparison the two would call each other endlessly.
void TProjectOptionsForm::RuntimePackagesCheckClick(TObject* Sender)
{
    // Setting the box runs this handler once more; it then finds nothing to undo.
    if (RuntimePackagesCheck->GetChecked() != FRuntimePackages)
        RuntimePackagesCheck->SetChecked(FRuntimePackages);
}
