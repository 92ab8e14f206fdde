// JUnitReport: the JUnit XML report of a run, written and read back by this one
// unit (a merge of shards reads what a shard wrote). Portable.
#pragma once

#include "CaseVerdict.h"

#include <functional>
#include <map>

using TTextConversion = std::function<AnsiString(const AnsiString&)>;

// The report as one <testsuite> document in UTF-8: its properties (while the
// suite still runs, "finished" "false"; the hash of each case's script text as
// "script-hash-N", N its place from 1), one <testcase> per case (TestName,
// ClassName; Name when they are empty) with a <failure>, <error> (type, message, and the rows as
// text) or <skipped> when it did not pass, and its rows, then its attachments
// (one "[[ATTACHMENT|PATH]]" a line, as CI plugins read them), and its standard
// error as its own <system-out> and <system-err>. ToUtf8 converts the IDE's ANSI
// texts (TestName and ClassName are UTF-8 already); control characters that XML
// 1.0 cannot carry are written as \xHH.
AnsiString JUnitXml(const TSuiteReport& Report, const TTextConversion& ToUtf8);

// The text of each case that has ended, kept between the reports of one run, so
// that a report rewritten as the suite goes renders each case once, not at every
// rewrite. A case is known by its name, and its text by its place and what each of
// its attempts ended with; a case that has not ended is rendered anew each time. Its entry
// holds its <testcase> (reruns' elements too) and its properties of the suite's.
class TJUnitCaseCache {
public:
    struct TEntry {
        AnsiString Key, Xml, Properties;
        TCaseKind Kind = ckPassed;
    };
    std::map<AnsiString, TEntry> Cases;
};
AnsiString JUnitXml(const TSuiteReport& Report, const TTextConversion& ToUtf8, TJUnitCaseCache& Cache);

// A report JUnitXml wrote, read back: its time, timestamp, host and whether the
// suite had finished, and its cases as the suite had them, so that JudgeCase
// gives each the verdict the report shows (FromUtf8 converts the texts back; Name
// is left empty). False with a reason for a text that is no such report.
bool ReadShardReport(const AnsiString& Xml, const TTextConversion& FromUtf8, TSuiteReport& Report,
                     AnsiString& Reason);
