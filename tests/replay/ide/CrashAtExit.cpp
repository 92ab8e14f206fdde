// crashatexit.bpl: a component of the IDE's Application that crashes when it is
// freed, which the IDE does as it ends: after a replay's summary.
#include "Classes.h"
#include "Forms.h"

namespace {

class TCrashWhenFreed : public TComponent {
public:
    using TComponent::TComponent;
    ~TCrashWhenFreed() override
    {
        int* volatile Nowhere = nullptr;
        *Nowhere = 1;
    }
};

} // namespace

namespace CrashAtExit {
void Register()
{
    new TCrashWhenFreed(Application);
}
} // namespace CrashAtExit
