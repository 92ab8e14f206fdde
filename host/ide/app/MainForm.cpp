#include "MainForm.h"

#include "Designer.h"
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
PUBLISHED_FIELD(TMainForm, ComponentPalette);
PUBLISHED_FIELD(TMainForm, StandardPage);
PUBLISHED_FIELD(TMainForm, AdditionalPage);
PUBLISHED_FIELD(TMainForm, PaletteTButton);
PUBLISHED_FIELD(TMainForm, PaletteTLabel);
PUBLISHED_FIELD(TMainForm, PaletteTEdit);
PUBLISHED_FIELD(TMainForm, PaletteTMemo);
PUBLISHED_FIELD(TMainForm, PaletteTCheckBox);
PUBLISHED_FIELD(TMainForm, PaletteTListBox);
PUBLISHED_FIELD(TMainForm, PaletteTComboBox);
PUBLISHED_FIELD(TMainForm, PaletteTSpeedButton);
PUBLISHED_FIELD(TMainForm, PaletteTImage);
PUBLISHED_FIELD(TMainForm, PaletteTCheckListBox);
PUBLISHED_FIELD(TMainForm, SearchMenu);
PUBLISHED_FIELD(TMainForm, SearchFindItem);
PUBLISHED_FIELD(TMainForm, SearchReplaceItem);
PUBLISHED_FIELD(TMainForm, SearchAgainItem);
PUBLISHED_FIELD(TMainForm, ViewToggleItem);
PUBLISHED_FIELD(TMainForm, OptionsMenu);
PUBLISHED_FIELD(TMainForm, OptionsEnvironmentItem);
PUBLISHED_METHOD(TMainForm, PaletteButtonClick);
PUBLISHED_METHOD(TMainForm, PaletteButtonDblClick);
PUBLISHED_METHOD(TMainForm, SearchFindItemClick);
PUBLISHED_METHOD(TMainForm, SearchReplaceItemClick);
PUBLISHED_METHOD(TMainForm, SearchAgainItemClick);
PUBLISHED_METHOD(TMainForm, ViewToggleItemClick);
PUBLISHED_METHOD(TMainForm, OptionsEnvironmentItemClick);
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

// The text is dropped, not kept for later, when the form has no status label.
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
    // Goes through the form's own Close, so the menu command and other ways of closing the window
    // share one path.
    Close();
}

void TMainForm::EditUndoItemClick(TObject* Sender)
{
    // The memo is fetched at each click and not cached, so no pointer to it outlives the editor
    // form between commands.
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
    // The dialog and the project it edits belong to the IDE; this form holds neither.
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

AnsiString TMainForm::PaletteClass(TObject* Button)
{
    auto* Component = dynamic_cast<TComponent*>(Button);
    const AnsiString Name = Component ? Component->GetName() : AnsiString();
    return Name.compare(0, 7, "Palette") == 0 ? Name.substr(7) : AnsiString();
}

void TMainForm::PaletteUp()
{
    for (TTabSheet* Page : {StandardPage, AdditionalPage})
        for (int I = 0; Page && I < Page->ControlCount(); ++I)
            if (auto* Button = dynamic_cast<TSpeedButton*>(Page->GetControl(I)))
                Button->SetDown(false);
}

void TMainForm::PaletteButtonClick(TObject* Sender)
{
    TIde* Ide = RunningIde();
    auto* Button = dynamic_cast<TSpeedButton*>(Sender);
    if (!Ide || !Button)
        return;
    // Down: the next click on Form1 places one; up again: the designer selects.
    Ide->Designer().Choose(Button->GetDown() ? PaletteClass(Button) : AnsiString());
    if (Button->GetDown())
        Ide->Designer().Form();
}

void TMainForm::PaletteButtonDblClick(TObject* Sender)
{
    TIde* Ide = RunningIde();
    if (!Ide)
        return;
    PaletteUp();
    Ide->Designer().Choose(AnsiString());
    Ide->Designer().Drop(PaletteClass(Sender));
}

void TMainForm::SearchFindItemClick(TObject* Sender)
{
    if (TIde* Ide = RunningIde())
        Ide->Find(false);
}

void TMainForm::SearchReplaceItemClick(TObject* Sender)
{
    if (TIde* Ide = RunningIde())
        Ide->Find(true);
}

void TMainForm::SearchAgainItemClick(TObject* Sender)
{
    if (TIde* Ide = RunningIde())
        Ide->SearchAgain();
}

void TMainForm::ViewToggleItemClick(TObject* Sender)
{
    if (TIde* Ide = RunningIde())
        Ide->ToggleFormUnit();
}

void TMainForm::OptionsEnvironmentItemClick(TObject* Sender)
{
    if (TIde* Ide = RunningIde())
        Ide->EnvironmentOptions();
}
