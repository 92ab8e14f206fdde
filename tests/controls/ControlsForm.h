// A form of every kind of control the controls' commands act on, made in code:
// ControlsForm[TForm] owned by Application, shown, each control with its window:
//   Files[TListBox]: Unit1.cpp, Warning, Unit2.cpp, Warning
//   Hidden[TListBox] (hidden), Off[TListBox] (disabled), each holding "x"
//   Options[TCheckListBox]: Map file (ticked), Debug info      Pick[TComboBox] (a list only): Classic, IDE
//   Find[TComboBox] (editable): text "", items Answer, Question
//   Source[TMemo]: "first", "b", "third line"     Name[TEdit]     Caption1[TLabel] "Found 2"
//   Project[TTreeView]: Project1 > Unit1.cpp > Unit1.h; Project1 > Unit2.cpp
//   Press[TButton] at 10,300     Tool[TSpeedButton] "Button"
//   menu: Make1 (Ctrl+F9), Find1 (Ctrl+D opens Dialog)
//   Dialog[TForm]: DialogEdit[TEdit], Close1[TButton] (mrOk, default)
// Counters say which handlers ran. Freed with the object.
#pragma once

#include "Buttons.h"
#include "CheckLst.h"
#include "ComCtrls.h"
#include "Forms.h"
#include "Menus.h"
#include "StdCtrls.h"

#include <string>
#include <utility>
#include <vector>

struct TControlsForm {
    TControlsForm();
    ~TControlsForm();
    TControlsForm(const TControlsForm&) = delete;
    TControlsForm& operator=(const TControlsForm&) = delete;

    // "Application->ControlsForm[TForm]", and that + "->" + Label.
    static AnsiString Path();
    static AnsiString At(const char* Label);

    TForm* Form = nullptr;
    TForm* Dialog = nullptr;
    TMainMenu* Menu = nullptr;
    TListBox* Files = nullptr;
    TListBox* Hidden = nullptr;
    TListBox* Off = nullptr;
    TCheckListBox* Options = nullptr;
    TComboBox* Pick = nullptr;
    TComboBox* Find = nullptr;
    TMemo* Source = nullptr;
    TEdit* Name = nullptr;
    TEdit* DialogEdit = nullptr;
    TLabel* Caption1 = nullptr;
    TTreeView* Project = nullptr;
    TButton* Press = nullptr;
    TSpeedButton* Tool = nullptr;

    std::vector<int> Chosen;                // the item index each OnClick of Files saw
    std::vector<std::string> Changes;       // each OnChange of Project, the node's path
    std::vector<std::pair<Word, TShiftState>> Downs; // each OnKeyDown of Name
    int DoubleClicks = 0;
    int Makes = 0;
    int Presses = 0;
    int ToolClicks = 0;
    int Ticks = 0;
    TModalResult DialogResult = mrNone;
};
