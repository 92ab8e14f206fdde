#include "ProjectManagerForm.h"

#include "Ide.h"

#include <cstdint>

IMPLEMENT_CLASS(TProjectManagerForm, TForm)
PUBLISHED_FIELD(TProjectManagerForm, NewUnitButton);
PUBLISHED_FIELD(TProjectManagerForm, RemoveButton);
PUBLISHED_FIELD(TProjectManagerForm, ViewUnitButton);
PUBLISHED_FIELD(TProjectManagerForm, ProjectTree);
PUBLISHED_METHOD(TProjectManagerForm, NewUnitButtonClick);
PUBLISHED_METHOD(TProjectManagerForm, RemoveButtonClick);
PUBLISHED_METHOD(TProjectManagerForm, ViewUnitButtonClick);
PUBLISHED_METHOD(TProjectManagerForm, ProjectTreeDblClick);

namespace {

// A unit's nodes carry its index + 1 (so the root's null names no unit).
void* UnitData(size_t Index)
{
    return reinterpret_cast<void*>(static_cast<uintptr_t>(Index + 1));
}

} // namespace

TProjectManagerForm::TProjectManagerForm(TComponent* AOwner) : TForm(AOwner)
{
    LoadLayout();
}

void TProjectManagerForm::ShowProject(const TProject& Project)
{
    TTreeNodes* Nodes = ProjectTree->GetItems();
    Nodes->BeginUpdate();
    Nodes->Clear();
    TTreeNode* Root = Nodes->AddChild(nullptr, Project.TargetName());
    for (size_t I = 0; I < Project.Units.size(); ++I) {
        const TProjectUnit& U = Project.Units[I];
        TTreeNode* Unit = Nodes->AddChild(Root, U.SourceName(), UnitData(I));
        Nodes->AddChild(Unit, U.HeaderName(), UnitData(I));
        if (!U.FormName.empty())
            Nodes->AddChild(Unit, U.FormName, UnitData(I));
    }
    Nodes->EndUpdate();
    ProjectTree->FullExpand();
}

int TProjectManagerForm::SelectedUnit() const
{
    TTreeNode* Node = ProjectTree->GetSelected();
    return Node ? static_cast<int>(reinterpret_cast<uintptr_t>(Node->GetData())) - 1 : -1;
}

void TProjectManagerForm::NewUnitButtonClick(TObject* Sender)
{
    if (TIde* Ide = TIde::Current())
        Ide->NewUnit();
}

void TProjectManagerForm::RemoveButtonClick(TObject* Sender)
{
    TIde* Ide = TIde::Current();
    if (!Ide)
        return;
    const int Unit = SelectedUnit();
    if (Unit < 0)
        Ide->Report("Select the unit to remove from the project.", "Remove from Project");
    else
        Ide->RemoveUnit(Unit);
}

void TProjectManagerForm::ViewUnitButtonClick(TObject* Sender)
{
    const int Unit = SelectedUnit();
    if (TIde* Ide = TIde::Current(); Ide && Unit >= 0)
        Ide->ShowUnit(Unit);
}

void TProjectManagerForm::ProjectTreeDblClick(TObject* Sender)
{
    ViewUnitButtonClick(Sender);
}
