// TRecordToggle: the inspector's Record box. Checked, it records what the person
// does in the IDE into a script window's Script page (Recorder.h): the script window
// selected in the inspector (the window itself or anything on it), or else the
// frontmost one. The label beside the box names the window the lines go to, and
// the inspector's status line says what happened. Unchecked, or once that window
// closes, recording stops. Save As... beside them writes that window's Script page
// to a file (SaveScript.h): the window it records into, or else the one it would.
//
// Owned by the inspector form, whose tool row it adds its box and label to (the
// form owns those too); it owns its recorder and the script window's sink it
// records through (ScriptWindowSink.h).
#pragma once

#include "Recorder.h"
#include "ScriptWindowSink.h"

#include <memory>

class TQuorvelInspector;
class TButton;
class TCheckBox;
class TLabel;
class TScriptForm;
class TScriptLineSink;

class TRecordToggle : public TComponent {
public:
    explicit TRecordToggle(TQuorvelInspector* Inspector);
    ~TRecordToggle() override;

    TCheckBox* RecordCheck = nullptr;
    TLabel* RecordInto = nullptr;
    TButton* bSaveAs = nullptr;
    TRecorder& Recorder() { return *FRecorder; }

    // The window the lines would go to now, or null when no script window is open.
    TScriptForm* ChosenTarget() const;
    // The script window it records into now, or null (none, or the debugger).
    TScriptForm* RecordingWindow() const;
    // The box checked with a companion's window as the target (Record Here of the
    // replay window's debugger); false with the reason in Status.
    bool RecordIntoSink(TScriptLineSink* Sink, AnsiString& Status);
    // Unchecks the box when it records into Sink, with Why on the status line.
    void StopRecordingInto(TScriptLineSink* Sink, const AnsiString& Why);

private:
    void RecordCheckClick(TObject* Sender);
    void RecorderStop(TObject* Sender);
    void bSaveAsClick(TObject* Sender);
    // The short word beside the box, and a sentence on the inspector's status line.
    void Show(const AnsiString& Into, const AnsiString& Status);

    TQuorvelInspector* FInspector;
    std::unique_ptr<TRecorder> FRecorder;
    std::unique_ptr<TScriptWindowSink> FWindowSink;
    bool FSetting = false;
};
