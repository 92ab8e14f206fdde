/*
 * Decides what each script's replay amounted to from its state, exit code and printed rows, and
 * sums the verdicts up for a suite. JudgeCase splits the output into rows, looks for the summary
 * row and tries the possible endings in a fixed order, the first match giving the kind, type,
 * message and details. SuiteExitCode, SuiteSummaryRow and JUnitXml each walk the cases and call
 * JudgeCase anew, so they share no state, and a change to its rules reaches all three.
 */
#include "ReplaySuite.h"

#include "ReplayRunner.h"

#include <algorithm>
#include <cstdio>

// Splits at newlines and drops one carriage return before each, so "a\r\nb\n" gives "a" and "b". A
// final newline adds no empty row, a blank line in between does, and empty text gives no rows.
std::vector<AnsiString> RowsOf(const AnsiString& Text)
{
    std::vector<AnsiString> Rows;
    size_t Pos = 0;
    while (Pos < Text.size()) {
        size_t End = Text.find('\n', Pos);
        if (End == AnsiString::npos)
            End = Text.size();
        AnsiString Row = Text.substr(Pos, End - Pos);
        if (!Row.empty() && Row.back() == '\r')
            Row.pop_back();
        Rows.push_back(Row);
        Pos = End + 1;
    }
    return Rows;
}

namespace {

// For "N: WORD: REST", REST; for any other row, false.
bool RowOfKind(const AnsiString& Row, const char* Word, AnsiString& Number, AnsiString& Rest)
{
    size_t Digits = 0;
    while (Digits < Row.size() && Row[Digits] >= '0' && Row[Digits] <= '9')
        ++Digits;
    // For the word "error", "12: error: no window" has two digits, the middle ": error: " and the
    // rest "no window". Number and Rest are set only on a match.
    const AnsiString Middle = AnsiString(": ") + Word + ": ";
    if (Digits == 0 || Row.compare(Digits, Middle.size(), Middle) != 0)
        return false;
    Number = Row.substr(0, Digits);
    Rest = Row.substr(Digits + Middle.size());
    return true;
}

// The rows of one kind, and the first of them as a message.
bool Collect(const std::vector<AnsiString>& Rows, const char* Word, TCaseVerdict& V)
{
    int Count = 0;
    for (const AnsiString& Row : Rows) {
        AnsiString Number, Rest;
        if (!RowOfKind(Row, Word, Number, Rest))
            continue;
        if (!Count++)
            V.Message = "line " + Number + ": " + Rest;
        V.Details += Row + "\n";
    }
    // Three error rows add "(and 2 more error lines)", two add "(and 1 more error line)".
    if (Count > 1)
        V.Message += " (and " + IntToStr(Count - 1) + " more " + Word + (Count > 2 ? " lines)" : " line)");
    return Count > 0;
}

// The first row that is not a line's own (a "replay:" or "script error:" row).
AnsiString FirstOtherRow(const std::vector<AnsiString>& Rows)
{
    // 8 and 14 are the lengths of the two prefixes. With no such row the result is empty, and
    // JudgeCase then falls back on a message with the exit code.
    for (const AnsiString& Row : Rows)
        if (Row.compare(0, 8, "replay: ") == 0 || Row.compare(0, 14, "script error: ") == 0)
            return Row;
    return AnsiString();
}

AnsiString Seconds(double S)
{
    char Buffer[32];
    std::snprintf(Buffer, sizeof Buffer, "%.3f", S < 0 ? 0.0 : S);
    return Buffer;
}

// Text for an attribute or an element: the markup characters as references, and
// the control characters XML 1.0 has no room for as \xHH.
AnsiString Escaped(const AnsiString& Utf8, bool Attribute)
{
    static const char kHex[] = "0123456789ABCDEF";
    AnsiString R;
    for (char Ch : Utf8) {
        unsigned char C = static_cast<unsigned char>(Ch);
        switch (C) {
        case '&': R += "&amp;"; break;
        case '<': R += "&lt;"; break;
        case '>': R += "&gt;"; break;
        // Quotes, newlines and tabs would end or change an attribute's value but do no harm in
        // element text, hence the two forms.
        case '"': R += Attribute ? "&quot;" : "\""; break;
        case '\n': R += Attribute ? "&#10;" : "\n"; break;
        case '\t': R += Attribute ? "&#9;" : "\t"; break;
        case '\r': R += "&#13;"; break;
        default:
            // The test is made on the unsigned value, so UTF-8 bytes from 0x80 up go through
            // unchanged.
            if (C < 0x20 || C == 0x7F) {
                R += "\\x";
                R += kHex[C >> 4];
                R += kHex[C & 15];
            } else {
                R += Ch;
            }
        }
    }
    return R;
}

} // namespace

namespace {

// The last "summary: run R, ok O, failed F, error E, not run N" row; false when
// there is none (the IDE ended before its replay did).
bool SummaryOf(const std::vector<AnsiString>& Rows, int (&N)[5])
{
    // Searches from the end, so a later summary wins over an earlier one. The test comes before
    // the decrement, which lets the unsigned index stop at 0 and covers an empty list.
    for (size_t I = Rows.size(); I-- > 0;) {
        const AnsiString& Row = Rows[I];
        char Tail = 0;
        // The final %c catches text after the last number: it would make the result 6, and the row
        // is refused. A row that matches in part may still write to N, so N counts only when true
        // is returned.
        if (std::sscanf(Row.c_str(), "summary: run %d, ok %d, failed %d, error %d, not run %d%c", &N[0], &N[1],
                        &N[2], &N[3], &N[4], &Tail) == 5)
            return true;
    }
    return false;
}

// A "replay:" row beside a summary stopped the replay after its line had its
// row: an asynchronous click that raised after the lines after it had started
// ("replay: line N raised ..."), or a dialog still open once every line had run
// ("replay: the script ended with ..."). (The time-out's is judged before.)
bool RaisedRow(const std::vector<AnsiString>& Rows, TCaseVerdict& V)
{
    for (const AnsiString& Row : Rows)
        if (Row.compare(0, 8, "replay: ") == 0) {
            if (V.Message.empty())
                V.Message = Row;
            V.Details += Row + "\n";
            return true;
        }
    return false;
}

// Standard error comes first, so the details open with it.
AnsiString Both(const TSuiteCase& Case)
{
    return Case.Err + Case.Out;
}

} // namespace

TCaseVerdict JudgeCase(const TSuiteCase& Case)
{
    TCaseVerdict V;
    // A case that was skipped, not started or interrupted is settled by its state alone; its exit
    // code and summary are not looked at.
    switch (Case.State) {
    case csRan: break;
    case csSkipped:
        V.Kind = ckSkipped;
        V.Type = "skipped";
        V.Message = Case.Reason;
        return V;
    case csNotStarted:
    case csInterrupted:
        V.Kind = ckError;
        V.Type = Case.State == csNotStarted ? "not started" : "interrupted";
        V.Message = Case.Reason;
        V.Details = Both(Case);
        // A case that printed nothing still gets details, taken from its reason.
        if (V.Details.empty())
            V.Details = Case.Reason + "\n";
        return V;
    }
    const std::vector<AnsiString> Rows = RowsOf(Case.Out);
    int Tally[5] = {0, 0, 0, 0, 0};
    const bool Summary = SummaryOf(Rows, Tally);
    V.Kind = ckError;
    // Judged before the missing summary, so a script error without a summary keeps its own type
    // and is not reported as "ended".
    if (Case.ExitCode == rcScriptError) {
        V.Type = "script error";
        const std::vector<AnsiString> Err = RowsOf(Case.Err);
        // The first row of standard error is the message, else a "replay:" or "script error:" row
        // of the output. The count added below covers standard error only: three rows give "(and 2
        // more rows)".
        V.Message = !Err.empty() ? Err[0] : FirstOtherRow(Rows);
        if (Err.size() > 1)
            V.Message += " (and " + IntToStr(static_cast<int>(Err.size() - 1)) +
                         (Err.size() > 2 ? " more rows)" : " more row)");
        V.Details = Both(Case);
    } else if (!Summary) {
        V.Type = "ended";
        V.Message = "ended before its summary (exit code " + IntToStr(Case.ExitCode) + ")";
        const std::vector<AnsiString> Err = RowsOf(Case.Err);
        if (!Err.empty())
            V.Message += ": " + Err[0];
        V.Details = Both(Case);
    } else if (Case.ExitCode == rcTimedOut) {
        V.Type = "timed out";
        // Collect fills the details with the error rows alone; the assignment below replaces them
        // with the whole output.
        if (!Collect(Rows, "error", V))
            V.Message = FirstOtherRow(Rows);
        V.Details = Both(Case);
    } else if (Collect(Rows, "error", V) || RaisedRow(Rows, V)) {
        // Error rows decide even against a good exit code. RaisedRow is asked only when there are
        // none, and here the details hold just the rows found.
        V.Type = "error";
    } else if (Case.ExitCode == rcOk && Tally[2] == 0 && Tally[3] == 0 && Tally[4] == 0) {
        // A pass needs both the exit code and the tally to agree: nothing failed, in error or not
        // run.
        V.Kind = ckPassed;
    } else if (Case.ExitCode == rcFailed && Tally[2] > 0 && Tally[3] == 0 && Collect(Rows, "failed", V)) {
        V.Kind = ckFailed;
        V.Type = "failed";
    } else {
        // Exit code and rows contradict each other, as when rcOk comes with "not run 1" in the
        // summary. The message shows both, with the summary row rebuilt from the tally.
        V.Type = "ended";
        TReplayTally T;
        T.Run = Tally[0];
        T.Ok = Tally[1];
        T.Failed = Tally[2];
        T.Error = Tally[3];
        T.NotRun = Tally[4];
        V.Message = "the IDE ended with exit code " + IntToStr(Case.ExitCode) + " after the row \"" +
                    ReplaySummaryRow(T) + "\"";
        V.Details = Both(Case);
    }
    if (V.Kind != ckPassed && V.Message.empty())
        V.Message = "the IDE ended with exit code " + IntToStr(Case.ExitCode);
    // An error with no output at all still has text for its element in the report.
    if (V.Kind == ckError && V.Details.empty())
        V.Details = V.Message + "\n";
    return V;
}

namespace {

// Skipped weighs as little as passed. The types compared below are the strings JudgeCase sets, so
// they have to change together; other errors count as rcFailed.
int Severity(const TCaseVerdict& V)
{
    switch (V.Kind) {
    case ckPassed:
    case ckSkipped: return rcOk;
    case ckFailed: return rcFailed;
    case ckError: break;
    }
    return V.Type == "script error" ? rcScriptError : V.Type == "timed out" ? rcTimedOut : rcFailed;
}

} // namespace

// The numerically largest code wins, so the order of the rc values is the order of severity.
int SuiteExitCode(const std::vector<TSuiteCase>& Cases)
{
    int Code = rcOk;
    bool AnyRan = false;
    for (const TSuiteCase& C : Cases) {
        const TCaseVerdict V = JudgeCase(C);
        Code = std::max(Code, Severity(V));
        AnyRan = AnyRan || V.Kind != ckSkipped;
    }
    // An empty suite, or one where each case was skipped, gives at least rcFailed, so a run that
    // tested nothing does not pass.
    return AnyRan ? Code : std::max(Code, static_cast<int>(rcFailed));
}

// One script that passed gives "suite: 1 script, 1 passed, 0 failed, 0 errors, 0 skipped".
AnsiString SuiteSummaryRow(const std::vector<TSuiteCase>& Cases)
{
    int Count[4] = {0, 0, 0, 0};
    for (const TSuiteCase& C : Cases)
        ++Count[JudgeCase(C).Kind];
    const int N = static_cast<int>(Cases.size());
    return "suite: " + IntToStr(N) + (N == 1 ? " script, " : " scripts, ") + IntToStr(Count[ckPassed]) +
           " passed, " + IntToStr(Count[ckFailed]) + " failed, " + IntToStr(Count[ckError]) +
           (Count[ckError] == 1 ? " error, " : " errors, ") + IntToStr(Count[ckSkipped]) + " skipped";
}

// Builds the testcases before the opening tag, because the tag's counts are known only once each
// case has been judged. Text goes through ToUtf8 first and Escaped second, so the escaping works
// on UTF-8.
AnsiString JUnitXml(const TSuiteReport& Report, const std::function<AnsiString(const AnsiString&)>& ToUtf8)
{
    auto Attr = [&](const AnsiString& S) { return Escaped(ToUtf8(S), true); };
    auto Text = [&](const AnsiString& S) { return Escaped(ToUtf8(S), false); };
    int Failures = 0, Errors = 0, Skipped = 0;
    AnsiString Cases;
    for (const TSuiteCase& C : Report.Cases) {
        const TCaseVerdict V = JudgeCase(C);
        // Only the fallback names are converted; TestName and ClassName go in as they are and must
        // be UTF-8 already.
        const AnsiString Name = C.TestName.empty() ? ToUtf8(C.Name) : C.TestName;
        const AnsiString Class = C.ClassName.empty() ? ToUtf8(Report.Name) : C.ClassName;
        Cases += "  <testcase name=\"" + Escaped(Name, true) + "\" classname=\"" + Escaped(Class, true) +
                 "\" time=\"" + Seconds(C.Seconds) + "\">\n";
        if (V.Kind == ckSkipped) {
            ++Skipped;
            Cases += "    <skipped message=\"" + Attr(V.Message) + "\"/>\n";
        } else if (V.Kind != ckPassed) {
            const char* Element = V.Kind == ckFailed ? "failure" : "error";
            (V.Kind == ckFailed ? Failures : Errors)++;
            Cases += "    <" + AnsiString(Element) + " type=\"" + Attr(V.Type) + "\" message=\"" +
                     Attr(V.Message) + "\">" + Text(V.Details) + "</" + Element + ">\n";
        }
        Cases += "    <system-out>" + Text(C.Out);
        for (const AnsiString& A : C.Attachments)
            Cases += "[[ATTACHMENT|" + Text(A) + "]]\n";
        Cases += "</system-out>\n";
        if (!C.Err.empty())
            Cases += "    <system-err>" + Text(C.Err) + "</system-err>\n";
        Cases += "  </testcase>\n";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<testsuite name=\"" + Attr(Report.Name) + "\" tests=\"" +
           IntToStr(static_cast<int64_t>(Report.Cases.size())) + "\" failures=\"" + IntToStr(Failures) +
           "\" errors=\"" + IntToStr(Errors) + "\" skipped=\"" + IntToStr(Skipped) + "\" time=\"" +
           Seconds(Report.Seconds) + "\" timestamp=\"" + Attr(Report.Timestamp) + "\" hostname=\"" +
           Attr(Report.Hostname.empty() ? AnsiString("localhost") : Report.Hostname) + "\">\n"
           "  <properties/>\n" +
           Cases + "</testsuite>\n";
}
