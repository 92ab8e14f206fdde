/*
 * Answers experts' requests from the IDE's state at the time of each call; while there is no main
 * form, the window handle and the menu are null.
 */
#include "IdeToolServices.h"

#include "Ide.h"
#include "MainForm.h"

HWND TIdeToolServices::GetParentHandle()
{
    TMainForm* Main = FIde.MainForm();
    return Main ? Main->GetHandle() : nullptr;
}

AnsiString TIdeToolServices::GetProjectName()
{
    return FIde.Project().Name;
}

TIMainMenuIntf* TIdeToolServices::GetMainMenu()
{
    TMainForm* Main = FIde.MainForm();
    return Main ? NewMainMenuIntf(Main->MainMenu) : nullptr;
}
