// The IDE's component tree as text: the path of every component, as --dump-tree
// prints it. The paths use the syntax a person types into a browser of the tree:
// "Application", then one "->Name[TClass]" per level; a component's label gets the
// occurrence number among its owner's components of the same name and class from
// the second one on ("[TMenuItem]", "[TMenuItem]2", ...). Portable: no <windows.h>.
#pragma once

#include "Classes.h"

#include <vector>

// Depth first, each owner's components in their order, Root first as "Application".
std::vector<AnsiString> ComponentPaths(TComponent* Root);
