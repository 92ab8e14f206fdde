#include "Classes.h"

#include <algorithm>
#include <unordered_map>

namespace {

int GLiveComponents = 0;
TComponent* GPathRoot = nullptr;

bool IsIdentifier(const AnsiString& S)
{
    if (S.empty())
        return false;
    for (size_t I = 0; I < S.size(); ++I) {
        unsigned char C = static_cast<unsigned char>(S[I]);
        bool Letter = (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || C == '_';
        bool Digit = C >= '0' && C <= '9';
        if (!Letter && !(Digit && I > 0))
            return false;
    }
    return true;
}

} // namespace

TClassInfo& TObject::StaticClass()
{
    static TClassInfo Info("TObject", nullptr, nullptr);
    return Info;
}

IMPLEMENT_CLASS(TPersistent, TObject)
IMPLEMENT_CLASS(TComponent, TPersistent)
PUBLISHED_PROPERTY(TComponent, "Name", tkLString, &TComponent::GetName, &TComponent::SetName);
PUBLISHED_PROPERTY(TComponent, "Tag", tkInteger, &TComponent::GetTag, &TComponent::SetTag);

TComponent::TComponent(TComponent* AOwner)
{
    ++GLiveComponents;
    if (AOwner)
        AOwner->InsertComponent(this);
}

TComponent::~TComponent()
{
    FDestroying = true;
    // Tell those who asked; they drop their references to us.
    std::vector<TComponent*> Notifies;
    Notifies.swap(FFreeNotifies);
    for (TComponent* C : Notifies) {
        C->FFreeNotifies.erase(std::remove(C->FFreeNotifies.begin(), C->FFreeNotifies.end(), this),
                               C->FFreeNotifies.end());
        C->Notification(this, opRemove);
    }
    DestroyComponents();
    if (FOwner)
        FOwner->RemoveComponent(this);
    --GLiveComponents;
}

int TComponent::LiveCount()
{
    return GLiveComponents;
}

void TComponent::SetName(const AnsiString& NewName)
{
    if (NewName == FName)
        return;
    if (!NewName.empty() && !IsIdentifier(NewName))
        throw EComponentError("'" + NewName + "' is not a valid component name");
    if (!NewName.empty() && FOwner) {
        TComponent* Other = FOwner->FindComponent(NewName);
        if (Other && Other != this)
            throw EComponentError("A component named " + NewName + " already exists");
    }
    FName = NewName;
}

TComponent* TComponent::GetComponent(int Index) const
{
    if (Index < 0 || Index >= ComponentCount())
        throw EComponentError("List index out of bounds (" + IntToStr(Index) + ")");
    return FComponents[static_cast<size_t>(Index)];
}

int TComponent::GetComponentIndex() const
{
    if (!FOwner)
        return -1;
    auto& L = FOwner->FComponents;
    auto It = std::find(L.begin(), L.end(), this);
    return It == L.end() ? -1 : static_cast<int>(It - L.begin());
}

TComponent* TComponent::FindComponent(const AnsiString& AName) const
{
    if (AName.empty())
        return nullptr;
    for (TComponent* C : FComponents)
        if (C->FName == AName)
            return C;
    return nullptr;
}

void TComponent::InsertComponent(TComponent* AComponent)
{
    if (!AComponent || AComponent->FOwner == this)
        return;
    if (!AComponent->FName.empty() && FindComponent(AComponent->FName))
        throw EComponentError("A component named " + AComponent->FName + " already exists");
    if (AComponent->FOwner)
        AComponent->FOwner->RemoveComponent(AComponent);
    FComponents.push_back(AComponent);
    AComponent->FOwner = this;
    Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent)
{
    auto It = std::find(FComponents.begin(), FComponents.end(), AComponent);
    if (It == FComponents.end())
        return;
    FComponents.erase(It);
    AComponent->FOwner = nullptr;
    Notification(AComponent, opRemove);
}

void TComponent::DestroyComponents()
{
    while (!FComponents.empty()) {
        TComponent* C = FComponents.back();
        RemoveComponent(C);
        delete C;
    }
}

void TComponent::SetParentComponent(TComponent*) {}

void TComponent::Notification(TComponent*, TOperation) {}

void TComponent::FreeNotification(TComponent* AComponent)
{
    if (!AComponent || AComponent == this)
        return;
    if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent) == FFreeNotifies.end())
        FFreeNotifies.push_back(AComponent);
    if (std::find(AComponent->FFreeNotifies.begin(), AComponent->FFreeNotifies.end(), this) ==
        AComponent->FFreeNotifies.end())
        AComponent->FFreeNotifies.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent)
{
    if (!AComponent)
        return;
    FFreeNotifies.erase(std::remove(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent),
                        FFreeNotifies.end());
    AComponent->FFreeNotifies.erase(
        std::remove(AComponent->FFreeNotifies.begin(), AComponent->FFreeNotifies.end(), this),
        AComponent->FFreeNotifies.end());
}

TComponent* GetPathRoot()
{
    return GPathRoot;
}

void SetPathRoot(TComponent* Root)
{
    GPathRoot = Root;
}

AnsiString ComponentLabel(const AnsiString& Name, const AnsiString& ClassName, int Rank)
{
    AnsiString Label = Name + "[" + ClassName + "]";
    if (Rank >= 2)
        Label += IntToStr(Rank);
    return Label;
}

std::vector<AnsiString> ComponentLabels(const TComponent* Owner)
{
    // Occurrences counted per (name, class) while walking once; the table lives only
    // for this call.
    std::unordered_map<AnsiString, int> Seen;
    std::vector<AnsiString> Labels;
    const int N = Owner->ComponentCount();
    Labels.reserve(static_cast<size_t>(N));
    for (int I = 0; I < N; ++I) {
        TComponent* C = Owner->GetComponent(I);
        AnsiString Base = C->GetName() + "[" + C->ClassName() + "]";
        // Names are identifiers and never hold "[", so the base text tells the
        // (name, class) pair apart.
        const int Count = ++Seen[Base];
        Labels.push_back(Count >= 2 ? Base + IntToStr(Count) : Base);
    }
    return Labels;
}

// ---- TStrings ----

IMPLEMENT_CLASS(TStrings, TPersistent)
IMPLEMENT_CLASS(TStringList, TStrings)

void TStrings::Put(int Index, const AnsiString& S)
{
    Delete(Index);
    Insert(Index, S);
}

int TStrings::Add(const AnsiString& S)
{
    int N = Count();
    Insert(N, S);
    return N;
}

int TStrings::IndexOf(const AnsiString& S) const
{
    for (int I = 0; I < Count(); ++I)
        if (Get(I) == S)
            return I;
    return -1;
}

AnsiString TStrings::GetText() const
{
    AnsiString R;
    for (int I = 0; I < Count(); ++I)
        R += Get(I) + "\r\n";
    return R;
}

void TStrings::SetText(const AnsiString& Text)
{
    Clear();
    size_t Start = 0;
    size_t I = 0;
    while (I < Text.size()) {
        char C = Text[I];
        if (C == '\r' || C == '\n') {
            Add(Text.substr(Start, I - Start));
            if (C == '\r' && I + 1 < Text.size() && Text[I + 1] == '\n')
                ++I;
            Start = I + 1;
        }
        ++I;
    }
    if (Start < Text.size())
        Add(Text.substr(Start));
}

void TStrings::BeginUpdate()
{
    if (FUpdateCount++ == 0)
        SetUpdateState(true);
}

void TStrings::EndUpdate()
{
    if (FUpdateCount > 0 && --FUpdateCount == 0)
        SetUpdateState(false);
}

void TStrings::SetUpdateState(bool) {}

void TStrings::Assign(const TStrings& Source)
{
    if (&Source == this)
        return;
    Clear();
    for (int I = 0; I < Source.Count(); ++I)
        Add(Source.Get(I));
}

static void CheckIndex(int Index, int Count)
{
    if (Index < 0 || Index >= Count)
        throw EComponentError("List index out of bounds (" + IntToStr(Index) + ")");
}

AnsiString TStringList::Get(int Index) const
{
    CheckIndex(Index, Count());
    return FItems[static_cast<size_t>(Index)];
}

void TStringList::Put(int Index, const AnsiString& S)
{
    CheckIndex(Index, Count());
    FItems[static_cast<size_t>(Index)] = S;
}

void TStringList::Insert(int Index, const AnsiString& S)
{
    CheckIndex(Index, Count() + 1);
    FItems.insert(FItems.begin() + Index, S);
}

void TStringList::Delete(int Index)
{
    CheckIndex(Index, Count());
    FItems.erase(FItems.begin() + Index);
}
