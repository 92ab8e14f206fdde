/*
 * Opens the single replay window when the IDE executes the expert.
 */
#include "ReplayExpert.h"

#include "ReplayForm.h"

IMPLEMENT_CLASS(TReplayExpert, TObject)

void TReplayExpert::Execute()
{
    TReplayForm::ShowInstance();
}
