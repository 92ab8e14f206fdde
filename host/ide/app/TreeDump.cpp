#include "TreeDump.h"

#include <map>
#include <utility>

namespace {

void AddChildren(TComponent* Owner, const AnsiString& OwnerPath, std::vector<AnsiString>& Lines)
{
    // Occurrences so far of each name and class among this owner's components.
    std::map<std::pair<AnsiString, AnsiString>, int> Seen;
    for (int I = 0; I < Owner->ComponentCount(); ++I) {
        TComponent* Child = Owner->GetComponent(I);
        const AnsiString Name = Child->GetName();
        const AnsiString Class = Child->ClassName();
        const int N = ++Seen[{Name, Class}];
        AnsiString Path = OwnerPath + "->" + Name + "[" + Class + "]";
        if (N > 1)
            Path += IntToStr(N);
        Lines.push_back(Path);
        AddChildren(Child, Path, Lines);
    }
}

} // namespace

std::vector<AnsiString> ComponentPaths(TComponent* Root)
{
    std::vector<AnsiString> Lines;
    if (!Root)
        return Lines;
    Lines.push_back("Application");
    AddChildren(Root, "Application", Lines);
    return Lines;
}
