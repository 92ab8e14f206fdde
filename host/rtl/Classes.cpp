#include "Classes.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace {

int GLiveComponents = 0;
TComponent* GPathRoot = nullptr;

// Accepts ASCII letters, digits and '_' only: "Edit1" passes, while "1Edit", "a b" and the empty
// string fail.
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
    // A function-local static is built on first use, so registrars running during static
    // initialization can reach it in any order.
    static TClassInfo Info("TObject", nullptr, nullptr);
    return Info;
}

// The registrar variables take their names from __LINE__, so two uses of the same macro must not
// share a source line. TPersistent gets no creator function because it does not descend from
// TComponent.
IMPLEMENT_CLASS(TPersistent, TObject)
IMPLEMENT_CLASS(TComponent, TPersistent)
PUBLISHED_PROPERTY(TComponent, "Name", tkLString, &TComponent::GetName, &TComponent::SetName);
PUBLISHED_PROPERTY(TComponent, "Tag", tkInteger, &TComponent::GetTag, &TComponent::SetTag);

TComponent::TComponent(TComponent* AOwner)
{
    ++GLiveComponents;
    // The name is still empty here, so insertion cannot fail on a duplicate. The owner's
    // Notification runs before any descendant constructor body has.
    if (AOwner)
        AOwner->InsertComponent(this);
}

TComponent::~TComponent()
{
    FDestroying = true;
    // Tell those who asked; they drop their references to us.
    std::vector<TComponent*> Notifies;
    // Swapped into a local list so that handlers changing FFreeNotifies cannot disturb the loop.
    Notifies.swap(FFreeNotifies);
    for (TComponent* C : Notifies) {
        // Links are held on both sides; dropping the other side first keeps C from reaching back
        // to this object when C is destroyed later.
        C->FFreeNotifies.erase(std::remove(C->FFreeNotifies.begin(), C->FFreeNotifies.end(), this),
                               C->FFreeNotifies.end());
        C->Notification(this, opRemove);
    }
    DestroyComponents();
    // FOwner is already null when the owner itself is deleting this component, because
    // DestroyComponents detaches it first.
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
    // Both checks come before any change, so a rejected name leaves the old name and the index as
    // they were.
    if (!NewName.empty() && !IsIdentifier(NewName))
        throw EComponentError("'" + NewName + "' is not a valid component name");
    if (!NewName.empty() && FOwner) {
        TComponent* Other = FOwner->FindComponent(NewName);
        if (Other && Other != this)
            throw EComponentError("A component named " + NewName + " already exists");
    }
    // The index entry is found by the old name, so it has to go before FName is overwritten.
    if (FOwner)
        FOwner->UnindexName(this);
    FName = NewName;
    if (FOwner)
        FOwner->IndexName(this);
}

void TComponent::IndexName(TComponent* AComponent)
{
    // The index is built when the count reaches NameIndexFrom: the 64th insertion enters all named
    // components, the new one included, hence the early return. It is kept even if the count later
    // drops below 64.
    if (!FNameIndex) {
        if (FComponents.size() < NameIndexFrom)
            return;
        FNameIndex = std::make_unique<TNameIndex>();
        for (TComponent* C : FComponents)
            if (!C->FName.empty())
                (*FNameIndex)[C->FName] = C;
        return;
    }
    if (!AComponent->FName.empty())
        (*FNameIndex)[AComponent->FName] = AComponent;
}

void TComponent::UnindexName(TComponent* AComponent)
{
    if (!FNameIndex || AComponent->FName.empty())
        return;
    auto It = FNameIndex->find(AComponent->FName);
    // The entry is erased only if it belongs to this component, not to another one under the same
    // name.
    if (It != FNameIndex->end() && It->second == AComponent)
        FNameIndex->erase(It);
}

void TComponent::IndexError(int Index)
{
    throw EComponentError("List index out of bounds (" + IntToStr(Index) + ")");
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
    // Empty names may repeat and are never indexed, so they find nothing.
    if (AName.empty())
        return nullptr;
    if (FNameIndex) {
        auto It = FNameIndex->find(AName);
        return It == FNameIndex->end() ? nullptr : It->second;
    }
    for (TComponent* C : FComponents)
        if (C->FName == AName)
            return C;
    return nullptr;
}

void TComponent::InsertComponent(TComponent* AComponent)
{
    if (!AComponent || AComponent->FOwner == this)
        return;
    // Checked before leaving the old owner, so a name clash throws with the component still in its
    // old place.
    if (!AComponent->FName.empty() && FindComponent(AComponent->FName))
        throw EComponentError("A component named " + AComponent->FName + " already exists");
    if (AComponent->FOwner)
        AComponent->FOwner->RemoveComponent(AComponent);
    // The vector must hold the component before IndexName runs, since that call counts and walks
    // the vector.
    FComponents.push_back(AComponent);
    AComponent->FOwner = this;
    IndexName(AComponent);
    Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent)
{
    // From the end: an owner frees its components the last one first.
    auto It = std::find(FComponents.rbegin(), FComponents.rend(), AComponent);
    if (It == FComponents.rend())
        return;
    UnindexName(AComponent);
    // A reverse iterator's base() lies one past its element, so the next one's base() is the
    // element itself: for the last of three, that is index 2.
    FComponents.erase(std::next(It).base());
    AComponent->FOwner = nullptr;
    Notification(AComponent, opRemove);
}

void TComponent::DestroyComponents()
{
    // The list is read afresh on each pass, since notifications and destructors may change it.
    while (!FComponents.empty()) {
        TComponent* C = FComponents.back();
        RemoveComponent(C);
        delete C;
    }
}

void TComponent::SetParentComponent(TComponent*) {}

void TComponent::Notification(TComponent*, TOperation) {}

// Links both components to each other, so whichever is destroyed first tells the other. Repeated
// calls add no second link.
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

// Keeps the bare pointer without owning it, so whoever installs a root must replace it before
// destroying that component.
void SetPathRoot(TComponent* Root)
{
    GPathRoot = Root;
}

AnsiString ComponentLabel(const AnsiString& Name, const AnsiString& ClassName, int Rank)
{
    // Rank 1 of a TEdit named "Box" gives "Box[TEdit]", rank 2 gives "Box[TEdit]2".
    AnsiString Label = Name + "[" + ClassName + "]";
    if (Rank >= 2)
        Label += IntToStr(Rank);
    return Label;
}

std::vector<AnsiString> ComponentLabels(const TComponent* Owner)
{
    // A name that is not empty belongs to one component of an owner at most
    // (SetName and InsertComponent refuse a second), so a named component is
    // always the first of its name and class: only the nameless ones are counted,
    // by class name. Their count table lives only for this call and refers to the
    // classes' own names. Consecutive components mostly share a class, so the class
    // last seen is checked before the table; each label is the one string made per
    // child.
    const int N = Owner->ComponentCount();
    std::vector<AnsiString> Labels;
    Labels.reserve(static_cast<size_t>(N));
    std::unordered_map<std::string_view, int> Nameless;
    TClass LastClass = nullptr;
    std::string_view LastName;
    int* LastCount = nullptr;
    for (int I = 0; I < N; ++I) {
        TComponent* C = Owner->GetComponent(I);
        const TClass Class = C->ClassType();
        if (Class != LastClass) {
            LastClass = Class;
            LastName = Class->Name;
            LastCount = nullptr;
        }
        const AnsiString& Name = C->GetName();
        int Count = 1;
        if (Name.empty()) {
            if (!LastCount)
                LastCount = &Nameless[LastName];
            Count = ++*LastCount;
        }
        char Digits[12];
        size_t DigitCount = 0;
        for (int Rest = Count; Count >= 2 && Rest > 0; Rest /= 10)
            Digits[DigitCount++] = static_cast<char>('0' + Rest % 10);
        // Composed on the stack and made into the label in one copy.
        const size_t Size = Name.size() + LastName.size() + 2 + DigitCount;
        char Small[128];
        std::string Large;
        char* Out = Small;
        if (Size > sizeof Small) {
            Large.resize(Size);
            Out = &Large[0];
        }
        char* P = std::copy(Name.begin(), Name.end(), Out);
        *P++ = '[';
        P = std::copy(LastName.begin(), LastName.end(), P);
        *P++ = ']';
        while (DigitCount)
            *P++ = Digits[--DigitCount];
        if (Out == Small)
            Labels.emplace_back(Small, Size);
        else
            Labels.push_back(std::move(Large));
    }
    return Labels;
}

// ---- TStrings ----

IMPLEMENT_CLASS(TStrings, TPersistent)
IMPLEMENT_CLASS(TStringList, TStrings)

void TStrings::Put(int Index, const AnsiString& S)
{
    // After deleting the last line, Index equals Count(), so Insert must accept that position.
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
            // CR LF counts as one break: "a\r\nb\n\nc" gives "a", "b", "" and "c".
            if (C == '\r' && I + 1 < Text.size() && Text[I + 1] == '\n')
                ++I;
            Start = I + 1;
        }
        ++I;
    }
    // A final break adds no empty line, so text made by GetText splits back into the same number
    // of lines.
    if (Start < Text.size())
        Add(Text.substr(Start));
}

void TStrings::BeginUpdate()
{
    // Only the change from 0 to 1 reports a start and only 1 to 0 an end; a surplus EndUpdate is
    // ignored.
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
    // Without this test, Clear would empty the source before it is copied.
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
    // One more than Count() is allowed so that Index == Count() appends, which Add relies on.
    CheckIndex(Index, Count() + 1);
    FItems.insert(FItems.begin() + Index, S);
}

void TStringList::Delete(int Index)
{
    CheckIndex(Index, Count());
    FItems.erase(FItems.begin() + Index);
}
