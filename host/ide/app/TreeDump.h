// The IDE's component tree as text: the path of every component, as --dump-tree
// prints it: the strict component paths of Classes.h (kPathRoot, then one
// kPathSeparator and ComponentLabel per level), the same labels the navigation
// library resolves. Portable: no <windows.h>.
#pragma once

#include "Classes.h"

#include <vector>

// Depth first, each owner's components in their order, Root first as "Application".
std::vector<AnsiString> ComponentPaths(TComponent* Root);
