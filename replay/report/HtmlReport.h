// The report of a replay run as one self-contained HTML page that opens from disk
// with no network: the summary first (scripts passed, failed, errors, skipped, the
// time, and each failing line named with a link to it), then a section per script
// with its rows. A failed or error row opens with its artefacts (ArtefactRecord.h):
// the picture of the active window, the component tree with the marked component,
// its properties, reason, expected and actual; every other row, and every script
// that passed, is folded. Pictures are embedded as data: URLs, so the page needs
// no other file, up to kMaxEmbeddedBytes in all; past that they are linked by
// their file names beside the page. Every text from the IDE or a script is
// escaped for HTML, so a caption or an edit that holds "<script>" shows as text.
// Each row shows its line's own time (LineTimes.h); a script run more than once
// shows each attempt with its own rows and artefacts; a record that no row names
// comes after the rows, so that every artefact kept is on the page. A failing
// line's whole row is marked, and the component its record marks is framed in
// its picture. Above the sections, filters that need no server: a box
// per verdict (passed, failed, error, flaky, skipped), the tags of the sections,
// and a search over the scripts' names and their rows (case aside; matching rows
// are marked). A small inline script does the filtering, and writes each
// picture's natural width into its element (data-natural-width) once the page
// has loaded, so that a test in a browser can see that the pictures decoded.
// Portable.
//
// One script and a suite give the same page (a run of one script is a suite of one).
#pragma once

#include "ArtefactRecord.h"
#include "CaseVerdict.h"

#include <functional>

constexpr size_t kMaxEmbeddedBytes = 64u << 20;

using TToUtf8 = std::function<AnsiString(const AnsiString&)>;

// The artefact records of one case, as its IDE listed them (Kept: the names of
// its record files, FailureArtefacts.h), read from ArtefactFolder. A record that
// cannot be read, or a name that is not one of the case's folder, is left out.
// Subfolder, when given, is the folder in ArtefactFolder that holds this case's
// files: the suite gives a script whose name another script of the run has
// already a folder of its own ("markup-2"), so that neither overwrites the other.
struct TCaseArtefacts {
    std::vector<TArtefactRecord> Records;
    std::vector<AnsiString> RecordFiles; // each record's file, by the same index
    AnsiString Subfolder;
    // The artefacts of the case's later attempts, by the index of TSuiteCase::Reruns.
    std::vector<TCaseArtefacts> Reruns;
    const TArtefactRecord* Find(int Line, bool Before) const;
    // A file of the case as named from ArtefactFolder: "markup-2/markup-5.png".
    AnsiString FromFolder(const AnsiString& Name) const;
};
TCaseArtefacts ReadCaseArtefacts(const std::vector<AnsiString>& Kept, const AnsiString& ArtefactFolder,
                                 const AnsiString& Subfolder = AnsiString());

// The file names of a case's failure artefacts (pictures first, then records) as
// named from the artefact folder, for the JUnit report's attachments.
std::vector<AnsiString> FailureFiles(const TCaseArtefacts& Artefacts);

// The page. ArtefactFolder is where the records and pictures are; pictures are
// read from there to be embedded.
AnsiString HtmlReport(const TSuiteReport& Report, const std::vector<TCaseArtefacts>& Artefacts,
                      const AnsiString& ArtefactFolder, const TToUtf8& ToUtf8);

// Text for HTML, element or attribute: & < > " ' as references, control characters
// as \xHH.
AnsiString HtmlEscaped(const AnsiString& Utf8);

AnsiString Base64(const AnsiString& Bytes);

// The path of To relative to the folder From, with '/' between its parts; both
// are full paths, compared without regard to case. To itself (with '/') when the
// two have no root in common.
AnsiString RelativePath(const AnsiString& From, const AnsiString& To);
