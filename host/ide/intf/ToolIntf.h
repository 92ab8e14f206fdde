// The IDE's services to experts. The IDE creates one TIToolServices object and sets
// ToolServices to it before it loads any package.
#pragma once

#include "MenuIntf.h"
#include "VirtIntf.h"

#include <windows.h>

class TIToolServices : public TInterface {
public:
    // The IDE's main window, the owner of windows an expert opens.
    virtual HWND GetParentHandle() = 0;
    // The name of the current project; empty when none is open.
    virtual AnsiString GetProjectName() = 0;
    // The IDE's main menu (MenuIntf.h), with one reference for the caller; null
    // while the IDE has no main window.
    virtual TIMainMenuIntf* GetMainMenu() = 0;
};

extern TIToolServices* ToolServices;
