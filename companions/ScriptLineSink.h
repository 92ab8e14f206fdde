// What one companion offers another beyond the IDE's interfaces, as abstract
// classes that both compile from this header (dynamic_cast finds them across the
// packages, which share one C++ runtime):
//
// TScriptLineSink: a companion's window that takes script lines and paths the way
// a script window's Script page and Path edit take them: the replay window's
// debugger, which inserts recorded lines at its cursor and puts a path into its
// current line. The inspector finds it among the forms Application owns.
//
// TRecordHost: the inspector's side, offered by its expert in the IDE's list of
// experts: its Record box turned on with a sink as the recorder's target.
#pragma once

#include "System.h"

class TComponent;

class TScriptLineSink {
public:
    virtual ~TScriptLineSink() = default;
    // The window itself; recording into it stops when it is freed.
    virtual TComponent* SinkComponent() = 0;
    // How the inspector names it: "the debugger".
    virtual AnsiString SinkName() const = 0;
    // A line the recorder wrote, inserted where the person chose.
    virtual void InsertRecordedLine(const AnsiString& Line) = 0;
    // To Script Path: Path as the first text of its current line; false with why.
    virtual bool TakePath(const AnsiString& Path, AnsiString& Status) = 0;
};

class TRecordHost {
public:
    virtual ~TRecordHost() = default;
    // Opens the inspector when it is not open and checks its Record box, with Sink
    // as the target; false when it cannot record, Status saying why.
    virtual bool RecordInto(TScriptLineSink* Sink, AnsiString& Status) = 0;
    // Stops recording when it records into Sink (the debugger's replay ended, so
    // its cursor no longer says where lines go), Why on the inspector's status line.
    virtual void StopRecordingInto(TScriptLineSink* Sink, const AnsiString& Why) = 0;
};
