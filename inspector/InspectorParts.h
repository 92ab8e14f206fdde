// What the files of the inspector window (QuorvelInspector.cpp and its parts by
// role: InspectorTree, InspectorPick, InspectorHandOff, InspectorSearch) share.
// Private to qvinspect.bpl.
#pragma once

#include "Quorvel_nav.h"

#include <windows.h>

namespace inspector {

// Shows the selection once the notification that moved it has returned.
constexpr UINT CM_SHOWSELECTED = WM_APP + 0x517;

// C, or a component that owns it, is being destroyed: only its address may be used.
inline bool Dying(const TComponent* C)
{
    for (const TComponent* P = C; P; P = P->GetOwner())
        if (P->IsDestroying())
            return true;
    return false;
}

// C's label under its owner; "Application" for the root.
inline AnsiString LabelIn(TComponent* C)
{
    return C == GetPathRoot() ? AnsiString("Application") : LabelOfChild(C->GetOwner(), C);
}

} // namespace inspector

using inspector::CM_SHOWSELECTED;
using inspector::Dying;
using inspector::LabelIn;
