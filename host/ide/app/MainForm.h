// The IDE's main window: its menu bar, a tool bar of buttons and a status line.
// Created by TIde, owned by Application; closing it ends the IDE. Its menu commands
// are the IDE's (TIde::FileNew and so on).
#pragma once

#include "Forms.h"
#include "Buttons.h"
#include "ComCtrls.h"
#include "Menus.h"
#include "StdCtrls.h"

class TMainForm : public TForm {
    DECLARE_CLASS(TMainForm)
public:
    explicit TMainForm(TComponent* AOwner);

    void SetStatus(const AnsiString& Text);

    TMainMenu* MainMenu = nullptr;
    TMenuItem* FileMenu = nullptr;
    TMenuItem* FileNewItem = nullptr;
    TMenuItem* FileNewUnitItem = nullptr;
    TMenuItem* FileOpenItem = nullptr;
    TMenuItem* FileSaveItem = nullptr;
    TMenuItem* FileExitItem = nullptr;
    TMenuItem* EditMenu = nullptr;
    TMenuItem* EditUndoItem = nullptr;
    TMenuItem* EditCutItem = nullptr;
    TMenuItem* EditCopyItem = nullptr;
    TMenuItem* EditPasteItem = nullptr;
    TMenuItem* EditSelectAllItem = nullptr;
    TMenuItem* ViewMenu = nullptr;
    TMenuItem* ViewProjectManagerItem = nullptr;
    TMenuItem* ViewMessagesItem = nullptr;
    TMenuItem* ProjectMenu = nullptr;
    TMenuItem* ProjectRemoveItem = nullptr;
    TMenuItem* N1 = nullptr;
    TMenuItem* ProjectMakeItem = nullptr;
    TMenuItem* ProjectBuildAllItem = nullptr;
    TMenuItem* N2 = nullptr;
    TMenuItem* ProjectOptionsItem = nullptr;
    TMenuItem* ComponentMenu = nullptr;
    TMenuItem* ComponentInstallItem = nullptr;
    TMenuItem* ToolsMenu = nullptr;
    TMenuItem* HelpMenu = nullptr;
    TMenuItem* HelpAboutItem = nullptr;
    TButton* NewButton = nullptr;
    TButton* OpenButton = nullptr;
    TButton* SaveButton = nullptr;
    TButton* OptionsButton = nullptr;
    TButton* PackagesButton = nullptr;
    TButton* AboutButton = nullptr;
    TLabel* StatusLabel = nullptr;
    TPageControl* ComponentPalette = nullptr;
    TTabSheet* StandardPage = nullptr;
    TTabSheet* AdditionalPage = nullptr;
    TSpeedButton* PaletteTButton = nullptr;
    TSpeedButton* PaletteTLabel = nullptr;
    TSpeedButton* PaletteTEdit = nullptr;
    TSpeedButton* PaletteTMemo = nullptr;
    TSpeedButton* PaletteTCheckBox = nullptr;
    TSpeedButton* PaletteTListBox = nullptr;
    TSpeedButton* PaletteTComboBox = nullptr;
    TSpeedButton* PaletteTSpeedButton = nullptr;
    TSpeedButton* PaletteTImage = nullptr;
    TSpeedButton* PaletteTCheckListBox = nullptr;
    TMenuItem* SearchMenu = nullptr;
    TMenuItem* SearchFindItem = nullptr;
    TMenuItem* SearchReplaceItem = nullptr;
    TMenuItem* SearchAgainItem = nullptr;
    TMenuItem* ViewToggleItem = nullptr;
    TMenuItem* OptionsMenu = nullptr;
    TMenuItem* OptionsEnvironmentItem = nullptr;

    // Every palette button up: the designer's next click selects.
    void PaletteUp();
    // The class a palette button makes ("TButton" for PaletteTButton).
    static AnsiString PaletteClass(TObject* Button);

    void FileNewItemClick(TObject* Sender);
    void FileNewUnitItemClick(TObject* Sender);
    void FileOpenItemClick(TObject* Sender);
    void FileSaveItemClick(TObject* Sender);
    void FileExitItemClick(TObject* Sender);
    void EditUndoItemClick(TObject* Sender);
    void EditCutItemClick(TObject* Sender);
    void EditCopyItemClick(TObject* Sender);
    void EditPasteItemClick(TObject* Sender);
    void EditSelectAllItemClick(TObject* Sender);
    void ViewProjectManagerItemClick(TObject* Sender);
    void ViewMessagesItemClick(TObject* Sender);
    void ProjectRemoveItemClick(TObject* Sender);
    void ProjectMakeItemClick(TObject* Sender);
    void ProjectBuildAllItemClick(TObject* Sender);
    void ProjectOptionsItemClick(TObject* Sender);
    void ComponentInstallItemClick(TObject* Sender);
    void HelpAboutItemClick(TObject* Sender);
    void PaletteButtonClick(TObject* Sender);
    void PaletteButtonDblClick(TObject* Sender);
    void SearchFindItemClick(TObject* Sender);
    void SearchReplaceItemClick(TObject* Sender);
    void SearchAgainItemClick(TObject* Sender);
    void ViewToggleItemClick(TObject* Sender);
    void OptionsEnvironmentItemClick(TObject* Sender);
};
