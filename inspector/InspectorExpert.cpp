#include "InspectorExpert.h"

#include "QuorvelInspector.h"

IMPLEMENT_CLASS(TInspectorExpert, TObject)

void TInspectorExpert::Execute()
{
    TQuorvelInspector::Instance();
}
