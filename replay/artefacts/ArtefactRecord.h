// What a failing line leaves beside its picture, as a text file that a person can
// read and the report reads back: the line, its reason, expected and actual, the
// time since the replay began, the component tree of the active form with the
// line's target (or the component where its path stopped) marked, and that
// component's published properties. Portable: FailureArtefacts.cpp fills a record
// in the IDE, the report (HtmlReport.h) reads it in the suite's process.
//
// The file, "NAME.txt" beside "NAME.png", is one field a line, "key: value", each
// value on one line (backslash, line ends and other control characters escaped as
// \\, \n, \r, \xHH), the repeated keys in order:
//
//     quorvel-artefact 1
//     script: 2-locked-option
//     line: 7
//     kind: failed
//     text: SetCheckBox("...->RuntimePackagesCheck[TCheckBox]",false);
//     reason: the check box puts its old state back
//     expected: false
//     actual: true
//     seconds: 0.412
//     window: Project Options
//     picture: 2-locked-option-7.png 334 290
//     frame: 12 180 160 17
//     target: Application->ProjectOptions[TProjectOptionsForm]->RuntimePackagesCheck[TCheckBox]
//     marked: Application->ProjectOptions[TProjectOptionsForm]->RuntimePackagesCheck[TCheckBox]
//     node: 0 - ProjectOptions[TProjectOptionsForm]
//     node: 1 * RuntimePackagesCheck[TCheckBox]
//     property: Checked = True
//     note: the whole screen is left out: ...
#pragma once

#include "System.h"

#include <cstddef>
#include <vector>

// How much one line and one replay may leave. A line's picture of the whole
// screen goes first, then its window's picture is halved until it fits; texts are
// cut (a property value after kArtefactValueChars, the tree after
// kArtefactTreeRows rows). Once a replay's files reach kArtefactRunBytes, its later
// lines keep their record of the line, reason, expected and actual only.
struct TArtefactBounds {
    size_t LineBytes = 1u << 20;
    size_t RunBytes = 32u << 20;
    size_t ValueChars = 2048;
    size_t TreeRows = 2000;
};

struct TArtefactNode {
    int Depth = 0;
    AnsiString Label;
    bool Marked = false;
};

struct TArtefactProperty {
    AnsiString Name;
    AnsiString Value;
};

struct TArtefactRecord {
    AnsiString Script;  // ArtefactStem of the script's file
    int Line = 0;       // the line's number in the script
    AnsiString Kind;    // "failed", "error", or "before" (--trace all, before the line ran)
    AnsiString Text;    // the line as it stands
    AnsiString Reason;
    AnsiString Expected;
    AnsiString Actual;
    double Seconds = 0; // since the replay began
    AnsiString Window;  // the caption of the window pictured
    AnsiString Picture; // its file's name in the same folder; empty when none was kept
    int PictureWidth = 0;
    int PictureHeight = 0;
    // Where the marked component is in the picture, in its pixels (FrameWidth 0:
    // not in it, or no picture).
    int FrameLeft = 0;
    int FrameTop = 0;
    int FrameWidth = 0;
    int FrameHeight = 0;
    AnsiString Screen;  // the whole screen's picture, when there is a display
    int ScreenWidth = 0;
    int ScreenHeight = 0;
    AnsiString Target;  // the path the line names
    AnsiString Marked;  // the path of the component marked in the tree and whose properties follow
    std::vector<TArtefactNode> Tree;
    std::vector<TArtefactProperty> Properties;
    std::vector<AnsiString> Notes; // what the bounds left out, and why a part is missing
};

// The part of a script's file name that its artefacts are named after: the name
// without its folder and without ".txt", with any character but letters, digits,
// '-', '_' and '.' as '_': "examples/suite/2-locked-option.txt" -> "2-locked-option".
// A name longer than kMaxArtefactStem is cut to it, its last 9 characters "~" and
// a hash of the whole name, so that every artefact's name fits in a file name.
constexpr size_t kMaxArtefactStem = 200;
AnsiString ArtefactStem(const AnsiString& ScriptFile);

// "2-locked-option-7", or "2-locked-option-7-before" for --trace all: the same in
// every run, so that runs can be compared file by file.
AnsiString ArtefactName(const AnsiString& Stem, int Line, bool Before);

// The record of an artefact's name: NAME.record. Never "*.txt": a folder of
// scripts takes every "*.txt" as a script.
AnsiString ArtefactRecordFile(const AnsiString& Name);

// Folder + separator + Name ('\\' unless the folder is written with '/').
AnsiString FileInFolder(const AnsiString& Folder, const AnsiString& Name);

AnsiString WriteArtefactRecord(const TArtefactRecord& Record);

// False when Text is not such a record (its first line); unknown keys are skipped.
bool ReadArtefactRecord(const AnsiString& Text, TArtefactRecord& Record);

// A file's whole contents; false when it cannot be read or holds more than MaxBytes.
bool ReadWholeFile(const AnsiString& FileName, size_t MaxBytes, AnsiString& Data);
