// Why a path names what it names, or why it names nothing: the strict lookup of
// ComponentFromPath walked once more, segment by segment, keeping what each segment
// reached and, where the walk stops, what was there instead. Portable: only the
// component tree and its type information are used. The inspector shows the whole
// explanation; the replay puts ExplainLine into a failed command's row.
#pragma once

#include "Classes.h"

#include <vector>

enum TPathVerdict {
    pvResolved,         // the whole path names a component (of the wanted kind)
    pvWrongKind,        // it names a component, but not of the wanted kind
    pvNoRoot,           // the first segment is not the root keyword
    pvEmptySegment,     // two separators in a row
    pvNoChild,          // no child answers to the segment
    pvNoSuchOccurrence, // children of that name and class exist, but fewer (or 0 wanted)
    pvBadNumber,        // the part after "]" is not an integer: the lookup raises
};

struct TPathExplanation {
    // The segments, cut as ComponentFromPath cuts them ("Application" for the empty path).
    std::vector<AnsiString> Segments;
    // What each segment resolved to; shorter than Segments when the walk stopped,
    // Reached.size() being the index of the segment where it stopped.
    std::vector<TComponent*> Reached;
    TPathVerdict Verdict = pvResolved;
    // The component the whole path names (also for pvWrongKind), or null.
    TComponent* Found = nullptr;
    // Where the failing segment was looked up: the component reached before it
    // (null when the walk stopped before reaching the root).
    TComponent* StoppedAt = nullptr;
    // The reason in one line, naming the segment by its number (from 1) and text.
    AnsiString Reason;
    // Hints beside the reason: the same name with another class, a case slip, spaces
    // round a separator, the root keyword met in the middle of the path.
    std::vector<AnsiString> Notes;
    // The labels of StoppedAt's children, the nearest to the failing segment first.
    std::vector<AnsiString> Nearest;
};

// Walks Path as ComponentFromPath does. WantedKind, when given, is the class the
// command needs (TMenuItem for ClickMenuItem); a component of another class gives
// pvWrongKind with the class found in the reason. Never raises: a number that the
// strict lookup cannot convert is reported as pvBadNumber.
TPathExplanation ExplainPath(const AnsiString& Path, TClass WantedKind = nullptr);

// The reason, its notes and up to MaxNearest of the nearest labels, in one line.
AnsiString ExplainLine(const TPathExplanation& E, int MaxNearest = 3);
