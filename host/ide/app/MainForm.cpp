#include "MainForm.h"

#include "EditorForm.h"
#include "Ide.h"
#include "MessageViewForm.h"
#include "ProjectManagerForm.h"

IMPLEMENT_CLASS(TMainForm, TForm)
PUBLISHED_FIELD(TMainForm, MainMenu);
PUBLISHED_FIELD(TMainForm, FileMenu);
PUBLISHED_FIELD(TMainForm, FileNewItem);
PUBLISHED_FIELD(TMainForm, FileNewUnitItem);
PUBLISHED_FIELD(TMainForm, FileOpenItem);
PUBLISHED_FIELD(TMainForm, FileSaveItem);
PUBLISHED_FIELD(TMainForm, FileExitItem);
PUBLISHED_FIELD(TMainForm, EditMenu);
PUBLISHED_FIELD(TMainForm, EditUndoItem);
PUBLISHED_FIELD(TMainForm, EditCutItem);
PUBLISHED_FIELD(TMainForm, EditCopyItem);
PUBLISHED_FIELD(TMainForm, EditPasteItem);
PUBLISHED_FIELD(TMainForm, EditSelectAllItem);
PUBLISHED_FIELD(TMainForm, ViewMenu);
PUBLISHED_FIELD(TMainForm, ViewProjectManagerItem);
PUBLISHED_FIELD(TMainForm, ViewMessagesItem);
PUBLISHED_FIELD(TMainForm, ProjectMenu);
PUBLISHED_FIELD(TMainForm, ProjectRemoveItem);
PUBLISHED_FIELD(TMainForm, N1);
PUBLISHED_FIELD(TMainForm, ProjectMakeItem);
PUBLISHED_FIELD(TMainForm, ProjectBuildAllItem);
PUBLISHED_FIELD(TMainForm, N2);
PUBLISHED_FIELD(TMainForm, ProjectOptionsItem);
PUBLISHED_FIELD(TMainForm, ComponentMenu);
PUBLISHED_FIELD(TMainForm, ComponentInstallItem);
PUBLISHED_FIELD(TMainForm, ToolsMenu);
PUBLISHED_FIELD(TMainForm, HelpMenu);
PUBLISHED_FIELD(TMainForm, HelpAboutItem);
PUBLISHED_FIELD(TMainForm, NewButton);
PUBLISHED_FIELD(TMainForm, OpenButton);
PUBLISHED_FIELD(TMainForm, SaveButton);
PUBLISHED_FIELD(TMainForm, OptionsButton);
PUBLISHED_FIELD(TMainForm, PackagesButton);
PUBLISHED_FIELD(TMainForm, AboutButton);
PUBLISHED_FIELD(TMainForm, StatusLabel);
PUBLISHED_METHOD(TMainForm, FileNewItemClick);
PUBLISHED_METHOD(TMainForm, FileNewUnitItemClick);
PUBLISHED_METHOD(TMainForm, FileOpenItemClick);
PUBLISHED_METHOD(TMainForm, FileSaveItemClick);
PUBLISHED_METHOD(TMainForm, FileExitItemClick);
PUBLISHED_METHOD(TMainForm, EditUndoItemClick);
PUBLISHED_METHOD(TMainForm, EditCutItemClick);
PUBLISHED_METHOD(TMainForm, EditCopyItemClick);
PUBLISHED_METHOD(TMainForm, EditPasteItemClick);
PUBLISHED_METHOD(TMainForm, EditSelectAllItemClick);
PUBLISHED_METHOD(TMainForm, ViewProjectManagerItemClick);
PUBLISHED_METHOD(TMainForm, ViewMessagesItemClick);
PUBLISHED_METHOD(TMainForm, ProjectRemoveItemClick);
PUBLISHED_METHOD(TMainForm, ProjectMakeItemClick);
PUBLISHED_METHOD(TMainForm, ProjectBuildAllItemClick);
PUBLISHED_METHOD(TMainForm, ProjectOptionsItemClick);
PUBLISHED_METHOD(TMainForm, ComponentInstallItemClick);
PUBLISHED_METHOD(TMainForm, HelpAboutItemClick);

namespace {

// The IDE that runs the menus; a main form outside a running IDE (a layout test)
// does nothing.
TIde* RunningIde()
{
    return TIde::Current();
}

TMemo* EditorMemo()
{
    TIde* Ide = RunningIde();
    return Ide && Ide->Editor() ? Ide->Editor()->ActiveMemo() : nullptr;
}

} // namespace

TMainForm::TMainForm(TComponent* AOwner) : TForm(AOwner)
{
    LoadLayout();
}

void TMainForm::SetStatus(const AnsiString& Text)
{
    if (StatusLabel)
        StatusLabel->SetCaption(Text);
}

void TMainForm::FileNewItemClick(TObject* Sender)
{
    if (TIde* Ide = RunningIde())
        Ide->FileNew();
}

void TMainForm::FileNewUnitItemClick(TObject* Sender)
{
    if (TIde* Ide = RunningIde())
        Ide->NewUnit();
}

void TMainForm::ViewProjectManagerItemClick(TObject* Sender)
{
    if (TIde* Ide = RunningIde())
        Ide->ShowProjectManager()->BringToFront();
}

void TMainForm::ViewMessagesItemClick(TObject* Sender)
{
    if (TIde* Ide = RunningIde())
        Ide->ShowMessageView()->BringToFront();
}

void TMainForm::ProjectRemoveItemClick(TObject* Sender)
{
    if (TIde* Ide = RunningIde())
        Ide->RemoveUnit(Ide->Editor()->ActiveUnit());
}

void TMainForm::ProjectMakeItemClick(TObject* Sender)
{
    if (TIde* Ide = RunningIde())
        Ide->Make(false);
}

void TMainForm::ProjectBuildAllItemClick(TObject* Sender)
{
    if (TIde* Ide = RunningIde())
        Ide->Make(true);
}

void TMainForm::FileOpenItemClick(TObject* Sender)
{
    if (TIde* Ide = RunningIde())
        Ide->FileOpen();
}

void TMainForm::FileSaveItemClick(TObject* Sender)
{
    if (TIde* Ide = RunningIde())
        Ide->FileSave();
}

void TMainForm::FileExitItemClick(TObject* Sender)
{
    Close();
}

void TMainForm::EditUndoItemClick(TObject* Sender)
{
    if (TMemo* Memo = EditorMemo())
        Memo->Undo();
}

void TMainForm::EditCutItemClick(TObject* Sender)
{
    if (TMemo* Memo = EditorMemo())
        Memo->CutToClipboard();
}

void TMainForm::EditCopyItemClick(TObject* Sender)
{
    if (TMemo* Memo = EditorMemo())
        Memo->CopyToClipboard();
}

void TMainForm::EditPasteItemClick(TObject* Sender)
{
    if (TMemo* Memo = EditorMemo())
        Memo->PasteFromClipboard();
}

void TMainForm::EditSelectAllItemClick(TObject* Sender)
{
    if (TMemo* Memo = EditorMemo())
        Memo->SelectAll();
}

void TMainForm::ProjectOptionsItemClick(TObject* Sender)
{
    if (TIde* Ide = RunningIde())
        Ide->ProjectOptions();
}

void TMainForm::ComponentInstallItemClick(TObject* Sender)
{
    if (TIde* Ide = RunningIde())
        Ide->InstallPackages();
}

void TMainForm::HelpAboutItemClick(TObject* Sender)
{
    if (TIde* Ide = RunningIde())
        Ide->About();
}
