/*
 * Implements the reference count of the interface objects and the list that owns the registered
 * experts.
 */
#include "ExptIntf.h"
#include "ToolIntf.h"

TIToolServices* ToolServices = nullptr;

namespace {

std::vector<TIExpert*>& Experts()
{
    static std::vector<TIExpert*> List;
    return List;
}

} // namespace

int TInterface::AddRef()
{
    return ++FRefCount;
}

int TInterface::Release()
{
    // The count is kept in a local because FRefCount is gone after delete this.
    int Count = --FRefCount;
    if (Count == 0)
        delete this;
    return Count;
}

int TInterface::GetVersion()
{
    return 3;
}

// Register an expert once only: each entry costs one Release.
void RegisterLibraryExpert(TIExpert* Expert)
{
    if (Expert)
        Experts().push_back(Expert);
}

const std::vector<TIExpert*>& LibraryExperts()
{
    return Experts();
}

void ReleaseLibraryExperts()
{
    auto& List = Experts();
    // Each expert leaves the list before its Release, so its destructor never finds itself there.
    while (!List.empty()) {
        TIExpert* E = List.back();
        List.pop_back();
        E->Release();
    }
}
