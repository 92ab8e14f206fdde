// The IDE's main window: its menu bar, a tool bar of buttons and a status line.
// Created by TIde, owned by Application; closing it ends the IDE. Its menu commands
// are the IDE's (TIde::FileNew and so on).
#pragma once

#include "Forms.h"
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
    TMenuItem* FileOpenItem = nullptr;
    TMenuItem* FileSaveItem = nullptr;
    TMenuItem* FileExitItem = nullptr;
    TMenuItem* EditMenu = nullptr;
    TMenuItem* EditUndoItem = nullptr;
    TMenuItem* EditCutItem = nullptr;
    TMenuItem* EditCopyItem = nullptr;
    TMenuItem* EditPasteItem = nullptr;
    TMenuItem* EditSelectAllItem = nullptr;
    TMenuItem* ProjectMenu = nullptr;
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

    void FileNewItemClick(TObject* Sender);
    void FileOpenItemClick(TObject* Sender);
    void FileSaveItemClick(TObject* Sender);
    void FileExitItemClick(TObject* Sender);
    void EditUndoItemClick(TObject* Sender);
    void EditCutItemClick(TObject* Sender);
    void EditCopyItemClick(TObject* Sender);
    void EditPasteItemClick(TObject* Sender);
    void EditSelectAllItemClick(TObject* Sender);
    void ProjectOptionsItemClick(TObject* Sender);
    void ComponentInstallItemClick(TObject* Sender);
    void HelpAboutItemClick(TObject* Sender);
};
