// The expert interface of the IDE: an expert is an object the IDE lists (in its object
// repository or its menus) and executes. A package hands its experts to the IDE with
// RegisterLibraryExpert; from then on the IDE owns them and releases each one when it
// shuts down.
#pragma once

#include "VirtIntf.h"

#include <vector>
#include <windows.h>

enum TExpertStyle { esStandard, esForm, esProject, esAddIn };

enum TExpertStateItem { esEnabled, esChecked };
class TExpertState {
public:
    TExpertState() = default;
    TExpertState& operator<<(TExpertStateItem Item)
    {
        FBits |= 1u << Item;
        return *this;
    }
    bool Contains(TExpertStateItem Item) const { return (FBits >> Item) & 1u; }
    bool Empty() const { return FBits == 0; }
    bool operator==(const TExpertState& Other) const { return FBits == Other.FBits; }

private:
    unsigned FBits = 0;
};

class TIExpert : public TInterface {
public:
    virtual AnsiString GetName() = 0;
    virtual AnsiString GetAuthor() = 0;
    virtual AnsiString GetComment() = 0;
    virtual AnsiString GetPage() = 0;
    virtual HICON GetGlyph() = 0;
    virtual TExpertStyle GetStyle() = 0;
    virtual TExpertState GetState() = 0;
    virtual AnsiString GetIDString() = 0;
    virtual AnsiString GetMenuText() = 0;
    virtual void Execute() = 0;
};

// Takes ownership of Expert: the IDE releases it when it shuts down.
void RegisterLibraryExpert(TIExpert* Expert);
// The experts registered so far, in order of registration.
const std::vector<TIExpert*>& LibraryExperts();
// Releases every registered expert, the last one first, and forgets them.
void ReleaseLibraryExperts();
