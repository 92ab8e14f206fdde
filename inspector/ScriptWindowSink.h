// TScriptWindowSink: a script window as the recorder's target (ScriptLineSink.h):
// recorded lines are appended to its Script page by its own public way in
// (AppendScriptLine), and a path goes into its Path edit as a person would put it
// there. So the recorder writes to one kind of target and never names the script
// window's class.
//
// Owned by whoever starts the recording with it (the inspector's Record box); it
// does not own the window, and the recorder stops when the window is freed.
#pragma once

#include "ScriptLineSink.h"

class TScriptForm;

class TScriptWindowSink : public TScriptLineSink {
public:
    explicit TScriptWindowSink(TScriptForm* Window) : FWindow(Window) {}
    TScriptForm* Window() const { return FWindow; }

    TComponent* SinkComponent() override;
    AnsiString SinkName() const override;
    void InsertRecordedLine(const AnsiString& Line) override;
    bool TakePath(const AnsiString& Path, AnsiString& Status) override;

private:
    TScriptForm* FWindow;
};
