// SuiteReporter: one format of a run's report. A suite feeds each reporter the
// run as it stands, while it runs (when the format is written then) and once it
// has ended; a merge of shards feeds it once, alike. A new report format is one
// class here; the suite writes each reporter's text to its file whole
// (SuiteReports.h). Portable.
#pragma once

#include "HtmlReport.h"
#include "JUnitReport.h"

#include <memory>
#include <vector>

class TSuiteReporter {
public:
    virtual ~TSuiteReporter() = default;
    // What the report is, for messages ("the JUnit report").
    virtual const char* What() const = 0;
    // Whether it is rewritten while the suite runs too, so that a suite that is
    // killed leaves a report that says it did not finish.
    virtual bool WhileRunning() const = 0;
    // The report's bytes. Artefacts holds each case's (empty in a merge).
    virtual AnsiString Render(const TSuiteReport& Report, const std::vector<TCaseArtefacts>& Artefacts) const = 0;
};

// The JUnit XML report (JUnitReport.h), written while the suite runs too.
std::unique_ptr<TSuiteReporter> JUnitReporter(TTextConversion ToUtf8);

// The page (HtmlReport.h) with the pictures from ArtefactFolder, written while the
// suite runs too (without its pictures until the run has ended).
std::unique_ptr<TSuiteReporter> HtmlPageReporter(AnsiString ArtefactFolder, TTextConversion ToUtf8);
