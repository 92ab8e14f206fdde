// The base of the IDE's interface objects: a reference count. An object starts with
// one reference, held by whoever created it; the last Release destroys it.
#pragma once

#include "Classes.h"

class TInterface : public TObject {
public:
    TInterface() = default;
    virtual int AddRef();
    virtual int Release();
    virtual int GetVersion();

protected:
    ~TInterface() override = default;

private:
    int FRefCount = 1;
};
