// The failure artefacts of a replay in the IDE's process: for each failed or
// error line, at the moment its row is written (inside the modal loop the line
// ran in), a picture of the active window, one of the whole screen when there is
// a display, the active form's component tree with the line's target (or the
// component where its path stopped) marked, that component's published
// properties, and the line, its reason, expected and actual and the time since
// the replay began (ArtefactRecord.h). With --trace all, also a picture and the
// target's properties before every command line.
//
// Files, in Folder, named after the script and the line (ArtefactName):
//   NAME.png          the active window, frame included
//   NAME-screen.png   the whole screen, when it shows more than one colour and
//                     can only show this IDE: not when kSharedDisplayVariable
//                     says that other IDEs run on the display (a suite with
//                     several workers, the shards of scripts/suite.sh)
//   NAME.record       the record (never *.txt: a folder suite takes those as scripts)
// An earlier run's files of the script are removed first; a file of one of these
// names that no run wrote (no record names it) is never removed nor replaced.
// The window's picture is drawn from its own device context (GetWindowDC) after
// the window has been redrawn, so it needs no display: under Wine's null driver
// the window's surface holds what it shows. The sizes are bounded
// (TArtefactBounds): what a bound leaves out is named in the record's notes.
//
// A suite hands the script's IDE, in kArtefactIndexVariable, a file where it
// lists the record of every artefact it keeps (one file name a line, as named
// in Folder), so that the suite reads what its IDE kept and guesses no name.
//
// The replay session owns one (ReplaySession.h) when artefacts are kept; another
// part of the replay that meets a failure of its own (a dialog nobody handled)
// calls Capture with its line and reason.
#pragma once

#include "ArtefactFiles.h"
#include "ArtefactRecord.h"
#include "Classes.h"
#include "ScriptLine.h"
#include "WindowPicture.h"

#include <windows.h>

#include <vector>

struct TArtefactSettings {
    AnsiString Folder;       // where the files go; created when missing
    AnsiString Stem;         // ArtefactStem of the script
    bool EveryLine = false;  // --trace all
    TArtefactBounds Bounds;
};

class TFailureArtefacts {
public:
    // Removes what an earlier run left in Folder under this script's names, so
    // that the folder holds this run's artefacts only. StartTicks is when the
    // replay began (GetTickCount64).
    TFailureArtefacts(TArtefactSettings Settings, ULONGLONG StartTicks);
    TFailureArtefacts(const TFailureArtefacts&) = delete;
    TFailureArtefacts& operator=(const TFailureArtefacts&) = delete;

    // Keeps the artefacts of Line now; Kind is "failed" or "error", Reason what
    // the line's row says after the line. Never raises; false when nothing could
    // be written, with a row on standard error saying why.
    bool Capture(const TScriptLine& Line, const AnsiString& Kind, const AnsiString& Reason);
    // --trace all: the picture and the target's properties before Line runs.
    bool CaptureBefore(const TScriptLine& Line);

    bool EveryLine() const { return FSettings.EveryLine; }
    // The bytes of every file written so far.
    size_t BytesWritten() const { return FBytes; }

private:
    bool Keep(const TScriptLine& Line, const AnsiString& Kind, const AnsiString& Reason);
    // Keep, its time counted in ArtefactMilliseconds.
    bool Timed(const TScriptLine& Line, const AnsiString& Kind, const AnsiString& Reason);
    // Name in Folder, unless a file of that name is there that this run did not write.
    bool WriteOwn(const AnsiString& Name, const AnsiString& Data, AnsiString& Why);

    TArtefactSettings FSettings;
    ULONGLONG FStartTicks;
    size_t FBytes = 0;
    bool FFolderMade = false;
    std::vector<AnsiString> FWritten; // the files this run wrote, by name
};

// The milliseconds this process has spent keeping artefacts so far. Reporting
// never changes a verdict: the replay's time-out, its hard stop and the suite's
// limit for the script's IDE leave this time out (the index of a suite's IDE
// carries it, as a row "#spent MS").
ULONGLONG ArtefactMilliseconds();
