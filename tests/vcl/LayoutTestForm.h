// The form of LayoutTestForm.dfm: one of every control kind, each handler counting
// what reached it.
#pragma once

#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "Menus.h"
#include "StdCtrls.h"

#include <string>
#include <vector>

class TLayoutTestForm : public TForm {
    DECLARE_CLASS(TLayoutTestForm)
public:
    explicit TLayoutTestForm(TComponent* AOwner);
    ~TLayoutTestForm() override;

    TPageControl* Pages = nullptr;
    TTabSheet* First = nullptr;
    TEdit* Path = nullptr;
    TButton* Go = nullptr;
    TCheckBox* Async = nullptr;
    TListBox* Items = nullptr;
    TLabel* Title = nullptr;
    TTabSheet* Second = nullptr;
    TMemo* Memo = nullptr;
    TTabSheet* Third = nullptr;
    TImage* Picture = nullptr;
    TLabel* Note = nullptr;
    TMainMenu* MainMenu = nullptr;
    TMenuItem* FileMenu = nullptr;
    TMenuItem* OpenItem = nullptr;
    TMenuItem* ExitItem = nullptr;
    TMenuItem* HelpMenu = nullptr;

    void FormClose(TObject* Sender, TCloseAction& Action);
    void PagesChange(TObject* Sender);
    void PathKeyPress(TObject* Sender, char& Key);
    void GoClick(TObject* Sender);
    void AsyncClick(TObject* Sender);
    void ItemsClick(TObject* Sender);
    void ItemsKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void MemoKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void OpenItemClick(TObject* Sender);
    void ExitItemClick(TObject* Sender);
    void HelpMenuClick(TObject* Sender);

    // Every handler appends "Handler(detail)".
    std::vector<std::string> Events;
    TCloseAction CloseAction = caFree;
    // Set by the destructor, so a test can see the form go.
    static bool* Destroyed;
};
