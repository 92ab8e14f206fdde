/*
 * Walks a component tree by recursion and writes one path per component, a parent's line before
 * those of its children. A null root gives an empty list.
 */
#include "TreeDump.h"

namespace {

void AddChildren(TComponent* Owner, const AnsiString& OwnerPath, std::vector<AnsiString>& Lines)
{
    // Labels are fetched once per owner and matched to components by index, so the owner's
    // component list must not change during the walk.
    const std::vector<AnsiString> Labels = ComponentLabels(Owner);
    for (int I = 0; I < Owner->ComponentCount(); ++I) {
        const AnsiString Path = OwnerPath + kPathSeparator + Labels[static_cast<size_t>(I)];
        Lines.push_back(Path);
        AddChildren(Owner->GetComponent(I), Path, Lines);
    }
}

} // namespace

std::vector<AnsiString> ComponentPaths(TComponent* Root)
{
    std::vector<AnsiString> Lines;
    if (!Root)
        return Lines;
    Lines.push_back(kPathRoot);
    AddChildren(Root, kPathRoot, Lines);
    return Lines;
}
