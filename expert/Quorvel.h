// The package's connection to the IDE: Register hands the IDE one TQuorvelExpert,
// which the IDE lists on its "New" page and executes to open a script window.
#pragma once

#include "ExptIntf.h"
#include "ToolIntf.h"

namespace Quorvel {
// Called by the IDE when it loads the package.
void Register();
}

// The Quorvel expert. The IDE owns it once registered and destroys it through its
// virtual destructor; its glyph is a shared icon of the package's module, never
// destroyed here.
class TQuorvelExpert : public TIExpert {
public:
    TQuorvelExpert();
    ~TQuorvelExpert() override;

    AnsiString GetName() override;
    AnsiString GetAuthor() override;
    AnsiString GetComment() override;
    AnsiString GetPage() override;
    HICON GetGlyph() override;
    TExpertStyle GetStyle() override;
    TExpertState GetState() override;
    AnsiString GetIDString() override;
    AnsiString GetMenuText() override;
    // Opens one more script window, owned by Application, and returns at once.
    void Execute() override;

protected:
    TIToolServices* FToolServices = nullptr;
    HICON FGlyph = nullptr;

    friend void Quorvel::Register();
};
