#include "Qvinspect.h"

#include "DialogMover.h"
#include "InspectorExpert.h"
#include "InspectorSettings.h"
#include "QuorvelInspector.h"
#include "Menus.h"
#include "ToolIntf.h"

void Qvinspect::Register()
{
    RegisterLibraryExpert(new TInspectorExpert());
    SetMoveScriptWindows(ReadMoveScriptWindows(), false);
    TIMainMenuIntf* Menu = ToolServices ? ToolServices->GetMainMenu() : nullptr;
    if (!Menu)
        return;
    if (TIMenuItemIntf* Tools = Menu->FindMenuItem("ToolsMenu")) {
        if (TIMenuItemIntf* Item = Tools->InsertItem(-1, "Quorvel &Inspector...", "ToolsInspectorItem",
                                                     "Point at a control and see its path",
                                                     static_cast<TShortCut>(scCtrl | scShift | 'I'),
                                                     [](TIMenuItemIntf*) { TQuorvelInspector::Instance(); }))
            Item->Release();
        Tools->Release();
    }
    Menu->Release();
}
