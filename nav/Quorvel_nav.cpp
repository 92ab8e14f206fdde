// Component paths: labels and lookups. Portable: only the component tree is used.
#include "Quorvel_nav.h"

#include <algorithm>
#include <cstring>

namespace {

// Exact, byte-for-byte comparison of a component's name and class name, without
// copying either.
bool SameKind(TComponent* C, const AnsiString& Name, const AnsiString& ClassName)
{
    if (C->GetName() != Name)
        return false;
    const char* Own = C->ClassType()->Name;
    return std::strlen(Own) == ClassName.size() &&
           std::memcmp(Own, ClassName.data(), ClassName.size()) == 0;
}

} // namespace

AnsiString LabelOfChild(TComponent* Owner, TComponent* Child)
{
    const AnsiString Name = Child->GetName();
    const AnsiString ClassName = Child->ClassName();
    int Count = 0;
    bool Met = false;
    for (int I = 0; I < Owner->ComponentCount() && !Met; ++I) {
        TComponent* C = Owner->GetComponent(I);
        if (SameKind(C, Name, ClassName))
            ++Count;
        if (C == Child)
            Met = true;
    }
    if (!Met)
        ++Count;
    return ComponentLabel(Name, ClassName, Count);
}

TComponent* ChildFromLabel(TComponent* Owner, const AnsiString& Label)
{
    // The label ends at its first NUL character.
    const size_t End = Label.find('\0') == AnsiString::npos ? Label.size() : Label.find('\0');
    size_t I = 0;
    while (I < End && Label[I] != '[')
        ++I;
    const AnsiString NamePart = Label.substr(0, I);
    if (I < End)
        ++I;
    const size_t ClassStart = I;
    while (I < End && Label[I] != ']')
        ++I;
    const AnsiString ClassPart = Label.substr(ClassStart, I - ClassStart);
    if (I < End)
        ++I;
    const AnsiString NumberPart = Label.substr(I, End - I);

    // Converted before any component is looked at: a bad number is an error even
    // when nothing of that name and class exists.
    const int Wanted = NumberPart.empty() ? 1 : StrToInt(NumberPart);

    int Count = 0;
    for (int K = 0; K < Owner->ComponentCount(); ++K) {
        TComponent* C = Owner->GetComponent(K);
        if (SameKind(C, NamePart, ClassPart) && ++Count == Wanted)
            return C;
    }
    return nullptr;
}

AnsiString NextPathSegment(const AnsiString& Path, size_t& Pos)
{
    const size_t Sep = Path.find(kPathSeparator, Pos);
    if (Sep == AnsiString::npos) {
        AnsiString Segment = Path.substr(Pos);
        Pos = Path.size();
        return Segment;
    }
    AnsiString Segment = Path.substr(Pos, Sep - Pos);
    Pos = Sep + 2;
    return Segment;
}

TComponent* ComponentFromPath(const AnsiString& Path)
{
    const AnsiString& Text = Path.empty() ? AnsiString(kPathRoot) : Path;
    TComponent* Current = nullptr;
    size_t Pos = 0; // start of the remaining path
    while (Pos < Text.size()) {
        const AnsiString Segment = NextPathSegment(Text, Pos);
        if (Segment == kPathRoot) {
            Current = GetPathRoot();
        } else {
            if (!Current)
                return nullptr;
            Current = ChildFromLabel(Current, Segment);
            if (!Current)
                return nullptr;
        }
    }
    return Current;
}

TComponent* WalkPath(const AnsiString& Path, AnsiString& Reached)
{
    const AnsiString Text = Path.empty() ? AnsiString(kPathRoot) : Path;
    TComponent* Current = nullptr;
    AnsiString Shown;
    bool Failed = false;
    size_t Pos = 0;
    while (Pos < Text.size() && !Failed) {
        const AnsiString Segment = NextPathSegment(Text, Pos);
        if (Segment == kPathRoot) {
            Shown = kPathRoot;
            Current = GetPathRoot();
        } else if (TComponent* Child = Current ? ChildFromLabel(Current, Segment) : nullptr) {
            Shown += kPathSeparator + Segment;
            Current = Child;
        } else {
            Failed = true;
        }
    }
    if (Failed && !Current) {
        Current = GetPathRoot();
        Shown = kPathRoot;
    }
    Reached = Current ? Shown : AnsiString();
    return Current;
}

std::vector<AnsiString> LabelsOfChildren(TComponent* Owner)
{
    return ComponentLabels(Owner);
}

AnsiString PathOfComponent(TComponent* C)
{
    TComponent* const Root = GetPathRoot();
    std::vector<TComponent*> Chain;
    for (TComponent* P = C; P && P != Root; P = P->GetOwner())
        Chain.push_back(P);
    if (!C || !Root || (Chain.empty() ? C != Root : Chain.back()->GetOwner() != Root))
        return AnsiString();
    AnsiString Path = kPathRoot;
    std::reverse(Chain.begin(), Chain.end());
    for (TComponent* P : Chain)
        Path += kPathSeparator + LabelOfChild(P->GetOwner(), P);
    return Path;
}
