// Qvinspect: the package entry of qvinspect.bpl. The IDE loads it like any other
// package (after quorvel.bpl, whose navigation library it uses) and calls Register,
// which adds
//   Tools|Quorvel Inspector...    the inspector window (QuorvelInspector.h)
// through the IDE's main-menu interface (MenuIntf.h).
#pragma once

namespace Qvinspect {
void Register();
}
