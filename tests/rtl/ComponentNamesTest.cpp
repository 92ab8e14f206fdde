// Names among one owner's components: FindComponent and the uniqueness rule must
// answer as a scan of the owner's list does, however many components it holds
// (many are looked up through an index) and whatever happened to them before.
#include "Classes.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

namespace {

// The reference answer the index is held to. An empty name finds nothing, even when the owner has
// unnamed components.
TComponent* ScanFor(const TComponent& Owner, const AnsiString& Name)
{
    for (int I = 0; I < Owner.ComponentCount(); ++I)
        if (!Name.empty() && Owner.GetComponent(I)->GetName() == Name)
            return Owner.GetComponent(I);
    return nullptr;
}

// Only EComponentError counts as a refusal; another exception passes through and fails the test.
bool Raises(const std::function<void()>& Action)
{
    try {
        Action();
    } catch (const EComponentError&) {
        return true;
    }
    return false;
}

} // namespace

// Runs 2000 random steps on two owners and compares FindComponent with the scan after each. The
// seed is fixed, so a failing step comes up again on the next run.
TEST(ComponentNames, FindAndUniquenessAgreeWithAScanThroughRenamesMovesAndFrees)
{
    for (int Size : {10, 200}) {
        SCOPED_TRACE("owner of about " + std::to_string(Size) + " components");
        TComponent A(nullptr), B(nullptr);
        std::mt19937 Random(42);
        auto Pick = [&](TComponent& Owner) { return Owner.GetComponent(static_cast<int>(Random() % Owner.ComponentCount())); };
        // Twice as many names as the starting size, N0 to N19 for 10, so both free and taken names
        // turn up.
        auto Name = [&] { return AnsiString("N") + IntToStr(static_cast<int>(Random() % (Size * 2))); };
        // Each fourth component stays unnamed: with 10, those at 0, 4 and 8.
        for (int I = 0; I < Size; ++I)
            (new TComponent(&A))->SetName(I % 4 ? "N" + IntToStr(I) : AnsiString());
        for (int Step = 0; Step < 2000; ++Step) {
            TComponent& Owner = Random() % 3 ? A : B;
            TComponent& Other = &Owner == &A ? B : A;
            // An empty owner can only be given a new component, since Pick would take a remainder
            // by zero.
            switch (Owner.ComponentCount() ? Random() % 5 : 0) {
            case 0: { // a new one, named or not
                auto* C = new TComponent(&Owner);
                const AnsiString Wanted = Random() % 4 ? Name() : AnsiString();
                // Scanned before SetName, or the scan would find C itself under its new name.
                const bool Taken = ScanFor(Owner, Wanted) != nullptr;
                EXPECT_EQ(Taken, Raises([&] { C->SetName(Wanted); })) << "naming a new one " << Wanted;
                break;
            }
            case 1: { // renamed, maybe to a name taken, maybe to none
                TComponent* C = Pick(Owner);
                const AnsiString Wanted = Random() % 5 ? Name() : AnsiString();
                TComponent* Holder = ScanFor(Owner, Wanted);
                const AnsiString Before = C->GetName();
                const bool Refused = Raises([&] { C->SetName(Wanted); });
                // Giving a component the name it already has is no conflict, and an empty name has
                // no holder, so neither may be refused.
                EXPECT_EQ(Holder && Holder != C, Refused) << "renaming " << Before << " to " << Wanted;
                EXPECT_EQ(Refused ? Before : Wanted, C->GetName());
                break;
            }
            case 2: { // moved to the other owner
                TComponent* C = Pick(Owner);
                const bool Taken = ScanFor(Other, C->GetName()) != nullptr;
                EXPECT_EQ(Taken, Raises([&] { Other.InsertComponent(C); })) << "moving " << C->GetName();
                // A refused move must leave C with its old owner, not with none.
                EXPECT_EQ(Taken ? &Owner : &Other, C->GetOwner());
                break;
            }
            case 3: // freed
                delete Pick(Owner);
                break;
            default: // taken out and put back
                TComponent* C = Pick(Owner);
                Owner.RemoveComponent(C);
                EXPECT_EQ(nullptr, Owner.FindComponent(C->GetName())) << "taken out " << C->GetName();
                // Nothing else changed while C was out, so its name is still free and this must
                // not raise.
                Owner.InsertComponent(C);
                break;
            }
            // Both owners are probed, since a move changes two lists. Steps of 13 keep it short:
            // N0 and N13 for 10, 31 names for 200.
            for (TComponent* O : {&A, &B})
                for (int N = 0; N < Size * 2; N += 13) {
                    const AnsiString Probe = "N" + IntToStr(N);
                    ASSERT_EQ(ScanFor(*O, Probe), O->FindComponent(Probe)) << "step " << Step << ": " << Probe;
                }
        }
    }
}
