/*
 * Passes the expert's calls on to the inspector window; recording is done by the TRecordToggle
 * components that window owns.
 */
#include "InspectorExpert.h"

#include "QuorvelInspector.h"
#include "RecordToggle.h"

IMPLEMENT_CLASS(TInspectorExpert, TObject)

void TInspectorExpert::Execute()
{
    TQuorvelInspector::Instance();
}

bool TInspectorExpert::RecordInto(TScriptLineSink* Sink, AnsiString& Status)
{
    TQuorvelInspector* Inspector = TQuorvelInspector::Instance();
    // A null inspector skips the loop, so it gets the same refusal as one without a toggle.
    for (int I = 0; Inspector && I < Inspector->ComponentCount(); ++I)
        if (auto* Toggle = dynamic_cast<TRecordToggle*>(Inspector->GetComponent(I)))
            return Toggle->RecordIntoSink(Sink, Status);
    Status = "The inspector has no Record box.";
    return false;
}

void TInspectorExpert::StopRecordingInto(TScriptLineSink* Sink, const AnsiString& Why)
{
    TQuorvelInspector* Inspector = TQuorvelInspector::Current();
    // No return here: each toggle is told, whereas RecordInto uses the first.
    for (int I = 0; Inspector && I < Inspector->ComponentCount(); ++I)
        if (auto* Toggle = dynamic_cast<TRecordToggle*>(Inspector->GetComponent(I)))
            Toggle->StopRecordingInto(Sink, Why);
}
