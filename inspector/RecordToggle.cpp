#include "RecordToggle.h"

#include "F_script.h"
#include "QuorvelInspector.h"
#include "SaveScript.h"
#include "ScriptLineSink.h"
#include "ScriptTarget.h"

TRecordToggle::TRecordToggle(TQuorvelInspector* Inspector)
    : TComponent(nullptr), FInspector(Inspector), FRecorder(std::make_unique<TRecorder>())
{
    FRecorder->AddToolModule(QV_THIS_MODULE);
    // Script windows are the tool's own, whichever window it records into.
    FRecorder->AddToolModule(TScriptForm::StaticClass().Module);
    FRecorder->OnStop = [this](TObject* Sender) { RecorderStop(Sender); };
    FRecorder->OnWarning = [this](const AnsiString& Why) {
        Show("cannot replay a close", "Not replayable: " + Why + ". The Script page says so in a comment.");
    };

    const int Left = Inspector->ToolRowFree();
    RecordCheck = new TCheckBox(Inspector);
    RecordCheck->SetName("RecordCheck");
    RecordCheck->SetCaption("Record");
    RecordCheck->SetBounds(Left, TQuorvelInspector::ToolRowTop, 64, 25);
    RecordCheck->SetParent(Inspector);
    RecordCheck->OnClick = [this](TObject* Sender) { RecordCheckClick(Sender); };

    // Save As... at the row's right end, 8 from the form's edge like the layout's own
    // controls; the label between takes what is left.
    const int SaveWidth = 65;
    const int SaveLeft = Inspector->GetClientWidth() - 8 - SaveWidth;
    RecordInto = new TLabel(Inspector);
    RecordInto->SetName("RecordInto");
    RecordInto->SetAutoSize(false);
    RecordInto->SetBounds(Left + 68, TQuorvelInspector::ToolRowTop + 6, SaveLeft - Left - 72, 13);
    RecordInto->SetParent(Inspector);

    bSaveAs = new TButton(Inspector);
    bSaveAs->SetName("bSaveAs");
    bSaveAs->SetCaption("Save As...");
    bSaveAs->SetBounds(SaveLeft, TQuorvelInspector::ToolRowTop, SaveWidth, 25);
    bSaveAs->SetParent(Inspector);
    bSaveAs->OnClick = [this](TObject* Sender) { bSaveAsClick(Sender); };
    // After its controls among the form's components, so that it goes before them.
    Inspector->InsertComponent(this);
    SetName("RecordToggle");
}

TRecordToggle::~TRecordToggle()
{
    // Marked as going away before the recorder is freed, so a stop reported meanwhile makes
    // RecorderStop return without touching the controls.
    Destroying();
    FRecorder.reset();
}

TScriptForm* TRecordToggle::ChosenTarget() const
{
    return TargetScriptWindow(FInspector->SelectedComponent());
}

TScriptForm* TRecordToggle::RecordingWindow() const
{
    return FRecorder->Recording() && FWindowSink && FRecorder->GetTarget() == FWindowSink.get()
               ? FWindowSink->Window()
               : nullptr;
}

void TRecordToggle::RecordCheckClick(TObject*)
{
    // Setting the box from here runs this handler again.
    if (FSetting)
        return;
    if (!RecordCheck->GetChecked()) {
        FRecorder->Stop();
        Show(AnsiString(), "Recording stopped.");
        return;
    }
    // The debugger selected (the finder dragged onto it) takes the lines at its cursor.
    for (TComponent* C = FInspector->SelectedComponent(); C; C = C->GetOwner())
        if (auto* Sink = dynamic_cast<TScriptLineSink*>(C)) {
            AnsiString Status;
            if (!RecordIntoSink(Sink, Status)) {
                FSetting = true;
                RecordCheck->SetChecked(false);
                FSetting = false;
                Show("not recording", Status);
            }
            return;
        }
    TScriptForm* Target = ChosenTarget();
    // The sink the recorder has now, when it is that window's, stays as it is.
    if (Target && RecordingWindow() != Target) {
        auto Sink = std::make_unique<TScriptWindowSink>(Target);
        if (FRecorder->Start(Sink.get()))
            FWindowSink = std::move(Sink);
    }
    if (!Target || RecordingWindow() != Target) {
        FSetting = true;
        RecordCheck->SetChecked(false);
        FSetting = false;
        if (Target)
            Show("not recording", "Another recorder is recording already; stop it first.");
        else
            Show("no script window", "Open a script window (File|New..., Quorvel) to record into.");
        return;
    }
    Show("into " + Target->GetName(), "Recording what you do in the IDE into " + Target->GetName() +
                                          "'s Script page; uncheck Record to stop.");
}

bool TRecordToggle::RecordIntoSink(TScriptLineSink* Sink, AnsiString& Status)
{
    if (!FRecorder->Start(Sink)) {
        Status = "Another recorder is recording already; stop it first.";
        return false;
    }
    FSetting = true;
    RecordCheck->SetChecked(true);
    FSetting = false;
    Status = "Recording what you do in the IDE into " + Sink->SinkName() + "; uncheck Record to stop.";
    Show("into " + Sink->SinkName(), Status);
    return true;
}

void TRecordToggle::StopRecordingInto(TScriptLineSink* Sink, const AnsiString& Why)
{
    if (!FRecorder->Recording() || FRecorder->GetTarget() != Sink)
        return;
    FRecorder->Stop();
    FSetting = true;
    RecordCheck->SetChecked(false);
    FSetting = false;
    Show("stopped", Why);
}

void TRecordToggle::RecorderStop(TObject*)
{
    if (IsDestroying() || !RecordCheck)
        return;
    FSetting = true;
    RecordCheck->SetChecked(false);
    FSetting = false;
    Show("window closed", "Recording stopped: the script window it recorded into was closed.");
}

void TRecordToggle::bSaveAsClick(TObject*)
{
    TScriptForm* Target = RecordingWindow() ? RecordingWindow() : ChosenTarget();
    AnsiString Status;
    SaveScriptAs(Target, FInspector->GetHandle(), Status);
    Show(RecordInto->GetCaption(), Status);
}

void TRecordToggle::Show(const AnsiString& Into, const AnsiString& Status)
{
    // An empty Into clears the label, while an empty Status leaves the old sentence standing.
    RecordInto->SetCaption(Into);
    if (!Status.empty() && FInspector->StatusLabel)
        FInspector->StatusLabel->SetCaption(Status);
}
