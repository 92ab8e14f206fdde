// The script window: a modeless tool window that browses the IDE's component tree
// (Interactive page), records every action it carries out as a line of C++ (Script
// page) and tells what it is (About page). Any number may be open; each is owned by
// the IDE's Application and frees itself when it is closed.
#pragma once

#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "Menus.h"
#include "StdCtrls.h"

#include "ScriptCommands.h"

class TIToolServices;

class TScriptForm : public TForm {
    DECLARE_CLASS(TScriptForm)
public:
    // Builds the window from its layout, shows the root and opens on About the first
    // time this Windows user opens one, on Interactive afterwards.
    explicit TScriptForm(TComponent* Owner);
    // Takes its pending re-show, if any, with it (see ReShow).
    ~TScriptForm() override;

    TPageControl* PageControl = nullptr;
    TTabSheet* Interactive = nullptr;
    TEdit* Path = nullptr;
    TButton* ClickMenuItem = nullptr;
    TButton* SetCheckbox = nullptr;
    TButton* GetEditText = nullptr;
    TButton* SetEditText = nullptr;
    TButton* GetCheckbox = nullptr;
    TButton* ClickButton = nullptr;
    TEdit* Value = nullptr;
    TButton* SetActivePage = nullptr;
    TListBox* Hierarchy = nullptr;
    TListBox* Property = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TCheckBox* Asynchronous = nullptr;
    TTabSheet* Script = nullptr;
    TMemo* ScriptMemo = nullptr;
    TButton* bRedraw = nullptr;
    TTabSheet* About = nullptr;
    TLabel* Label3 = nullptr;
    TImage* Image1 = nullptr;
    TImage* Image2 = nullptr;
    TLabel* Label4 = nullptr;
    TLabel* Label5 = nullptr;
    TLabel* Label6 = nullptr;
    TLabel* Label7 = nullptr;
    TLabel* Label8 = nullptr;
    TLabel* Label9 = nullptr;
    TLabel* Label10 = nullptr;
    TLabel* Label11 = nullptr;

    // The IDE's tool services, set by the expert right after construction; the window
    // itself does not use them.
    TIToolServices* FToolServices = nullptr;

    // Browsing.
    void Navigate(const AnsiString& APath);
    void NavigateUp();
    void HierarchyClick(TObject* Sender);
    void HierarchyKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void bRedrawClick(TObject* Sender);

    // Command buttons.
    void ClickMenuItemClick(TObject* Sender);
    void ClickButtonClick(TObject* Sender);
    void GetEditTextClick(TObject* Sender);
    void GetCheckboxClick(TObject* Sender);
    void SetEditTextClick(TObject* Sender);
    void SetCheckboxClick(TObject* Sender);
    void SetActivePageClick(TObject* Sender);
    void ShowFailed();
    void GoAsynchronous();
    void ReShow(void* Argument);

    // Lifecycle and the Script page's keys.
    static bool IsFirstRun(const AnsiString& ValueName);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void ScriptMemoKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void ScriptMemoKeyPress(TObject* Sender, char& Key);

    // Appends Line as the new last line of the Script page, as the command buttons
    // record theirs: the way other tools (the recorder, the inspector) add lines.
    void AppendScriptLine(const AnsiString& Line);

    // Slots of the property list's buffer.
    static constexpr int PropertySlots = 1000;

private:
    // A command button's check: the Path (and, for a command whose value is a
    // path, the Value) names what the command's row needs; otherwise the
    // "Failed" box, and false.
    bool Accepts(TScriptCommand Command);
};
