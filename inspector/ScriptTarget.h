// The script window that the inspector's tools write into: the Record box records
// into it and Add Check adds its check line to it. One rule for both, so the label
// beside the Record box names the window Add Check writes to as well.
#pragma once

class TComponent;
class TScriptForm;

// The script window Selected is on (the window itself or anything it owns), or
// else the frontmost visible one; null when none is open. A window that is being
// freed counts as none.
TScriptForm* TargetScriptWindow(TComponent* Selected);
