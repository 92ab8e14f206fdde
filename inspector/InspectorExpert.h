// TInspectorExpert: qvinspect.bpl's expert. An add-in (esAddIn), so the IDE lists it
// on no repository page; executing it (--expert "Quorvel Inspector") opens the
// inspector, as Tools|Quorvel Inspector... does. Its ID string is a companion's
// (CompanionId.h), and its class is defined by this module, so the
// recorder knows this package's windows as the tool's own (Recorder.h). The IDE
// owns it once registered.
#pragma once

#include "CompanionId.h"
#include "ExptIntf.h"
#include "ScriptLineSink.h"

// It is the TRecordHost of ScriptLineSink.h too: the debugger's Record Here.
class TInspectorExpert : public TIExpert, public TRecordHost {
    DECLARE_CLASS(TInspectorExpert)
public:
    AnsiString GetName() override { return "Quorvel Inspector"; }
    AnsiString GetAuthor() override { return "Tamsel Vorskal"; }
    AnsiString GetComment() override { return "Point at a control and see its path"; }
    AnsiString GetPage() override { return AnsiString(); }
    HICON GetGlyph() override { return nullptr; }
    TExpertStyle GetStyle() override { return esAddIn; }
    TExpertState GetState() override { return TExpertState(); }
    AnsiString GetIDString() override { return CompanionId("INSPECTOR"); }
    AnsiString GetMenuText() override { return AnsiString(); }
    void Execute() override;
    bool RecordInto(TScriptLineSink* Sink, AnsiString& Status) override;
    void StopRecordingInto(TScriptLineSink* Sink, const AnsiString& Why) override;
};
