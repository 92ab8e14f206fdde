// Component paths: labels and lookups. Portable: only the component tree is used.
#include "Quorvel_nav.h"

#include <algorithm>
#include <cstring>

namespace {

// Exact, byte-for-byte comparison of a component's name and class name with a name
// and a class name given as characters, without copying anything. The class name
// given holds no NUL (a label ends at its first), so strncmp stops within both.
bool SameKind(TComponent* C, const char* Name, size_t NameLen, const char* ClassName, size_t ClassLen)
{
    const AnsiString& Own = C->GetName();
    if (Own.size() != NameLen || std::memcmp(Own.data(), Name, NameLen) != 0)
        return false;
    const char* OwnClass = C->ClassType()->Name;
    return std::strncmp(OwnClass, ClassName, ClassLen) == 0 && OwnClass[ClassLen] == '\0';
}

bool SameKind(TComponent* C, const AnsiString& Name, const AnsiString& ClassName)
{
    return SameKind(C, Name.data(), Name.size(), ClassName.data(), ClassName.size());
}

// Where the first "->" at or after Pos starts, or npos.
size_t FindSeparator(const AnsiString& Text, size_t Pos)
{
    const char* Data = Text.data();
    const size_t Size = Text.size();
    while (Pos + 1 < Size) {
        const void* Dash = std::memchr(Data + Pos, '-', Size - Pos - 1);
        if (!Dash)
            return AnsiString::npos;
        Pos = static_cast<size_t>(static_cast<const char*>(Dash) - Data);
        if (Data[Pos + 1] == '>')
            return Pos;
        ++Pos;
    }
    return AnsiString::npos;
}

// ChildFromLabel over the Len characters at Label: the lookup of every segment of
// a path, which is why it copies nothing unless the label carries a number.
TComponent* FindChild(TComponent* Owner, const char* Label, size_t Len)
{
    // The name runs to the first "[", the class from there to the next "]", the
    // number to the end; the label ends at its first NUL character.
    const char* Nul = static_cast<const char*>(std::memchr(Label, '\0', Len));
    const size_t End = Nul ? static_cast<size_t>(Nul - Label) : Len;
    const char* Open = static_cast<const char*>(std::memchr(Label, '[', End));
    const size_t NameLen = Open ? static_cast<size_t>(Open - Label) : End;
    size_t I = NameLen, ClassStart = NameLen, ClassLen = 0;
    if (Open) {
        ClassStart = NameLen + 1;
        const char* Close = static_cast<const char*>(std::memchr(Label + ClassStart, ']', End - ClassStart));
        I = Close ? static_cast<size_t>(Close - Label) : End;
        ClassLen = I - ClassStart;
        if (Close)
            ++I;
    }

    // Converted before any component is looked at: a bad number is an error even
    // when nothing of that name and class exists.
    const int Wanted = I == End ? 1 : StrToInt(AnsiString(Label + I, End - I));

    const int N = Owner->ComponentCount();

    // A name that is not empty belongs to one component of the owner at most, so
    // only occurrence 1 can match, and only that component: the walk ends where the
    // name is met. Names of one owner mostly differ in their last characters
    // (Button1, Button2): the last one is looked at before the rest. The list is
    // walked as it is at this moment, with no index or cache of its own.
    if (NameLen > 0) {
        if (Wanted != 1)
            return nullptr;
        const char Last = Label[NameLen - 1];
        for (int K = 0; K < N; ++K) {
            TComponent* C = Owner->GetComponent(K);
            const AnsiString& Own = C->GetName();
            if (Own.size() == NameLen && Own[NameLen - 1] == Last && std::memcmp(Own.data(), Label, NameLen) == 0)
                return SameKind(C, Label, NameLen, Label + ClassStart, ClassLen) ? C : nullptr;
        }
        return nullptr;
    }

    int Count = 0;
    for (int K = 0; K < N; ++K) {
        TComponent* C = Owner->GetComponent(K);
        if (SameKind(C, Label, NameLen, Label + ClassStart, ClassLen) && ++Count == Wanted)
            return C;
    }
    return nullptr;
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
    return FindChild(Owner, Label.data(), Label.size());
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
    static const AnsiString Root = kPathRoot;
    const AnsiString& Text = Path.empty() ? Root : Path;
    const size_t RootLen = sizeof(kPathRoot) - 1;
    TComponent* Current = nullptr;
    size_t Pos = 0; // start of the remaining path
    // The segments as NextPathSegment cuts them, looked at where they stand.
    while (Pos < Text.size()) {
        const size_t Sep = FindSeparator(Text, Pos);
        const size_t Len = (Sep == AnsiString::npos ? Text.size() : Sep) - Pos;
        const char* Segment = Text.data() + Pos;
        Pos = Sep == AnsiString::npos ? Text.size() : Sep + 2;
        if (Len == RootLen && std::memcmp(Segment, kPathRoot, RootLen) == 0) {
            Current = GetPathRoot();
        } else {
            if (!Current)
                return nullptr;
            Current = FindChild(Current, Segment, Len);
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
