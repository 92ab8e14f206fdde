// TReplayExpert: qvreplay.bpl's expert. An add-in (esAddIn), so the IDE lists it on
// no repository page; executing it (--expert "Quorvel Replay") opens the replay
// window, as Tools|Replay Script... does. Its ID string is a companion's
// (CompanionId.h), and its class is defined by this module: that is how the
// other companions (the recorder) tell this package's windows from the IDE's,
// through the IDE's list of experts. The IDE owns it once registered.
#pragma once

#include "CompanionId.h"
#include "ExptIntf.h"

class TReplayExpert : public TIExpert {
    DECLARE_CLASS(TReplayExpert)
public:
    AnsiString GetName() override { return "Quorvel Replay"; }
    AnsiString GetAuthor() override { return "Tamsel Vorskal"; }
    AnsiString GetComment() override { return "Replay a recorded script"; }
    AnsiString GetPage() override { return AnsiString(); }
    HICON GetGlyph() override { return nullptr; }
    TExpertStyle GetStyle() override { return esAddIn; }
    TExpertState GetState() override { return TExpertState(); }
    AnsiString GetIDString() override { return CompanionId("REPLAY"); }
    AnsiString GetMenuText() override { return AnsiString(); }
    void Execute() override;
};
