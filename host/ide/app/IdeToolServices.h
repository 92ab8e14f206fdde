// The IDE's services to experts: the object ToolServices points to while the IDE
// runs. Created by TIde before any package is loaded and released by it after the
// packages are gone (experts may keep the pointer without a reference of their own).
#pragma once

#include "ToolIntf.h"

class TIde;

class TIdeToolServices : public TIToolServices {
public:
    explicit TIdeToolServices(TIde& Ide) : FIde(Ide) {}

    HWND GetParentHandle() override;
    AnsiString GetProjectName() override;
    TIMainMenuIntf* GetMainMenu() override;

private:
    TIde& FIde;
};
