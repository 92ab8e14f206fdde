// View|Project Manager: the project as a tree. Its root is the target
// ("Project1.exe"); under it each unit's NAME.cpp, and under that its NAME.h and its
// form, if any. New Unit adds a unit (as File|New Unit does), Remove takes the
// selected one out of the project (as Project|Remove from Project does for the unit
// the editor shows); double-clicking a unit's node (or View Unit) shows it in the
// code editor. Not modal; TIde makes it the first time it is asked for.
#pragma once

#include "ComCtrls.h"
#include "Forms.h"
#include "Project.h"
#include "StdCtrls.h"

class TProjectManagerForm : public TForm {
    DECLARE_CLASS(TProjectManagerForm)
public:
    explicit TProjectManagerForm(TComponent* AOwner);

    // Builds the tree again from Project, every unit expanded.
    void ShowProject(const TProject& Project);
    // The project's index of the unit whose node (or a node under it) is selected, or -1.
    int SelectedUnit() const;

    TButton* NewUnitButton = nullptr;
    TButton* RemoveButton = nullptr;
    TButton* ViewUnitButton = nullptr;
    TTreeView* ProjectTree = nullptr;

    void NewUnitButtonClick(TObject* Sender);
    void RemoveButtonClick(TObject* Sender);
    void ViewUnitButtonClick(TObject* Sender);
    void ProjectTreeDblClick(TObject* Sender);
};
