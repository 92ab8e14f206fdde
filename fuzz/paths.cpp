// Paths and labels from arbitrary bytes, over a tree with nameless and repeated
// children, one owner among them big enough to find names through its index.
// Only the integer conversion error may leave the lookups, and a label finds
// what the plain walk of the label rule finds.
#include "Quorvel_nav.h"
#include "tests/support/PlainLabelWalk.h"

#include <cstdlib>

namespace {

class TFuzzForm : public TComponent {
    DECLARE_CLASS(TFuzzForm)
public:
    using TComponent::TComponent;
};
class TFuzzItem : public TComponent {
    DECLARE_CLASS(TFuzzItem)
public:
    using TComponent::TComponent;
};
IMPLEMENT_CLASS(TFuzzForm, TComponent)
IMPLEMENT_CLASS(TFuzzItem, TComponent)

TComponent* BuildTree()
{
    auto* Root = new TComponent(nullptr);
    for (int F = 0; F < 3; ++F) {
        auto* Form = new TFuzzForm(Root);
        Form->SetName(F == 2 ? AnsiString() : "Form" + IntToStr(F));
        for (int I = 0; I < 6; ++I) {
            auto* Item = new TFuzzItem(Form);
            if (I % 3 == 0)
                Item->SetName("Item" + IntToStr(I));
            new TFuzzItem(Item); // one nameless grandchild each
        }
    }
    // Past the size from which an owner indexes its components' names; some
    // renamed or freed after the index exists.
    auto* Big = new TFuzzForm(Root);
    Big->SetName("Big");
    for (int I = 0; I < 100; ++I) {
        TComponent* C = I % 2 ? static_cast<TComponent*>(new TFuzzItem(Big)) : new TFuzzForm(Big);
        if (I % 4)
            C->SetName("Item" + IntToStr(I));
    }
    for (int I = 90; I < 100; I += 3)
        Big->GetComponent(I)->SetName(I % 2 ? AnsiString() : "Renamed" + IntToStr(I));
    delete Big->GetComponent(50);
    return Root;
}

bool InTree(TComponent* Root, TComponent* C)
{
    for (; C; C = C->GetOwner())
        if (C == Root)
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    static TComponent* Root = [] {
        TComponent* R = BuildTree();
        SetPathRoot(R);
        return R;
    }();
    AnsiString Text(reinterpret_cast<const char*>(Data), Size);
    try {
        TComponent* C = ComponentFromPath(Text);
        if (C && !InTree(Root, C))
            abort();
    } catch (const EConvertError&) {
    }
    try {
        for (int I = 0; I < Root->ComponentCount(); ++I) {
            TComponent* Owner = Root->GetComponent(I);
            TComponent* C = ChildFromLabel(Owner, Text);
            if (C && C->GetOwner() != Owner)
                abort();
            if (C != PlainChildFromLabel(Owner, Text))
                abort();
            // A label that names a component is that component's own label, up to
            // an explicit suffix 1 or the text after a NUL: resolving its own label
            // must give it back.
            if (C && ChildFromLabel(Owner, LabelOfChild(Owner, C)) != C)
                abort();
        }
    } catch (const EConvertError&) {
    }
    return 0;
}
