/*
 * Runs the compile job as a chain of timer steps, so the modal dialog can repaint and take a
 * Cancel between two units. Prepare stores the job and resets the counters, FormShow starts
 * StepTimer, and each tick either compiles one unit or ends the link. Results leave through the
 * job's Found and UnitDone callbacks while the same counters feed the labels. Prepare has to come
 * before ShowModal, since FormShow picks its delay from the state Prepare sets.
 */
#include "CompileForm.h"

#include "IdeDelays.h"

IMPLEMENT_CLASS(TCompileForm, TForm)
PUBLISHED_FIELD(TCompileForm, ProjectCaption);
PUBLISHED_FIELD(TCompileForm, ProjectName);
PUBLISHED_FIELD(TCompileForm, StatusCaption);
PUBLISHED_FIELD(TCompileForm, StatusText);
PUBLISHED_FIELD(TCompileForm, CurrentLineCaption);
PUBLISHED_FIELD(TCompileForm, CurrentLine);
PUBLISHED_FIELD(TCompileForm, TotalLinesCaption);
PUBLISHED_FIELD(TCompileForm, TotalLines);
PUBLISHED_FIELD(TCompileForm, WarningsCaption);
PUBLISHED_FIELD(TCompileForm, Warnings);
PUBLISHED_FIELD(TCompileForm, ErrorsCaption);
PUBLISHED_FIELD(TCompileForm, Errors);
PUBLISHED_FIELD(TCompileForm, CancelButton);
PUBLISHED_FIELD(TCompileForm, OkButton);
PUBLISHED_FIELD(TCompileForm, StepTimer);
PUBLISHED_METHOD(TCompileForm, FormShow);
PUBLISHED_METHOD(TCompileForm, StepTimerTimer);
PUBLISHED_METHOD(TCompileForm, CancelButtonClick);

TCompileForm::TCompileForm(TComponent* AOwner) : TForm(AOwner)
{
    LoadLayout();
}

void TCompileForm::Prepare(TCompileJob Job)
{
    FJob = std::move(Job);
    FNext = 0;
    // A job without units starts at the link step, so Units[0] below is read only when there is
    // one.
    FLinking = FJob.Units.empty();
    FFinished = false;
    FLines = FWarnings = FErrors = 0;
    FTotalLines = 0;
    // The total covers source and header of each unit: 20 and 10 lines in one unit add 30, the sum
    // FLines reaches once that unit's step is done.
    for (const TCompileUnit& U : FJob.Units)
        FTotalLines += LineCount(U.Source) + LineCount(U.Header);
    ProjectName->SetCaption(FJob.Target);
    StatusCaption->SetCaption(FLinking ? "Linking:" : "Compiling:");
    StatusText->SetCaption(FLinking ? FJob.Target : FJob.Units[0].SourceName);
    ShowCounts();
}

void TCompileForm::FormShow(TObject* Sender)
{
    StepTimer->SetInterval(DelayMs(FLinking ? TIdeDelay::Link : TIdeDelay::CompileUnit));
    StepTimer->SetEnabled(true);
    StepTimer->Restart();
}

void TCompileForm::ShowCounts()
{
    CurrentLine->SetCaption(IntToStr(FLines));
    TotalLines->SetCaption(IntToStr(FTotalLines));
    Warnings->SetCaption(IntToStr(FWarnings));
    Errors->SetCaption(IntToStr(FErrors));
}

void TCompileForm::StepTimerTimer(TObject* Sender)
{
    // A tick that arrives after Finish must not report a unit or finish again.
    if (FFinished)
        return;
    if (FLinking) {
        Finish();
        return;
    }
    const TCompileUnit& U = FJob.Units[FNext];
    bool Clean = true;
    // The header goes first, so its diagnostics reach Found before those of the source.
    for (const auto& File : {std::make_pair(U.HeaderName, U.Header), std::make_pair(U.SourceName, U.Source)}) {
        for (const TDiagnostic& D : Diagnose(File.first, File.second)) {
            (D.Kind == dkError ? FErrors : FWarnings) += 1;
            Clean = Clean && D.Kind != dkError;
            if (FJob.Found)
                FJob.Found(D);
        }
        FLines += LineCount(File.second);
    }
    if (FJob.UnitDone)
        FJob.UnitDone(U.Unit, Clean);
    ShowCounts();
    ++FNext;
    // An error does not stop the remaining units; it only rules out the link once the last one is
    // done.
    if (FNext < FJob.Units.size()) {
        StatusText->SetCaption(FJob.Units[FNext].SourceName);
    } else if (FErrors > 0) {
        Finish();
    } else {
        FLinking = true;
        StatusCaption->SetCaption("Linking:");
        StatusText->SetCaption(FJob.Target);
        StepTimer->SetInterval(DelayMs(TIdeDelay::Link));
    }
}

void TCompileForm::Finish()
{
    FFinished = true;
    StepTimer->SetEnabled(false);
    StatusCaption->SetCaption("Done:");
    StatusText->SetCaption(FErrors > 0 ? "There are errors." : FJob.BuildAll ? "Build" : "Make");
    CancelButton->SetVisible(false);
    OkButton->SetVisible(true);
    // Focus moves to OK only while this form is the active one, so finishing does not pull it from
    // another window.
    if (Active())
        OkButton->SetFocus();
}

void TCompileForm::CancelButtonClick(TObject* Sender)
{
    // FFinished stays false here, which lets Finished() tell a cancelled run from a completed one.
    StepTimer->SetEnabled(false);
    SetModalResult(mrCancel);
}
