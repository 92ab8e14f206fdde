/*
 * Turns the finished scripts of a suite into an exit code, a summary row and a JUnit XML report.
 * JudgeCase is the centre: it takes a script's exit code and reads the rows of its output back to
 * find a kind, a type, a message and details, and both the summary and the report count by its
 * verdicts, so they agree. The row forms it looks for are the ones the replay writes ("N: failed:
 * ...", "replay: ..."), so a change of wording there has to be made here too.
 */
#include "ReplaySuite.h"

#include "ReplayRunner.h"

#include <algorithm>
#include <cstdio>

namespace {

// The rows of Text, without their line ends.
std::vector<AnsiString> RowsOf(const AnsiString& Text)
{
    std::vector<AnsiString> Rows;
    size_t Pos = 0;
    // Stops at the end of the text, so a final line break adds no empty row; empty rows in the
    // middle are kept.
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

// For "N: WORD: REST", REST; for any other row, false.
bool RowOfKind(const AnsiString& Row, const char* Word, AnsiString& Number, AnsiString& Rest)
{
    size_t Digits = 0;
    while (Digits < Row.size() && Row[Digits] >= '0' && Row[Digits] <= '9')
        ++Digits;
    // For "12: failed: X" and the word "failed", Digits is 2 and Middle is the 10 characters ":
    // failed: ", so Number is "12" and Rest is "X".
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
    if (Count > 1)
        V.Message += " (and " + IntToStr(Count - 1) + " more " + Word + (Count > 2 ? " lines)" : " line)");
    return Count > 0;
}

// The first row that is not a line's own (a "replay:" or "script error:" row).
AnsiString FirstOtherRow(const std::vector<AnsiString>& Rows)
{
    // 8 and 14 are the lengths of the two prefixes and must change with them.
    for (const AnsiString& Row : Rows)
        if (Row.compare(0, 8, "replay: ") == 0 || Row.compare(0, 14, "script error: ") == 0)
            return Row;
    return AnsiString();
}

int Severity(int ExitCode)
{
    // A code outside rcOk to rcTimedOut, such as that of a crashed process, counts as rcFailed, so
    // it can neither pass nor outrank a time-out.
    return ExitCode >= rcOk && ExitCode <= rcTimedOut ? ExitCode : rcFailed;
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
        // Unsigned, so that UTF-8 bytes from 0x80 up are not taken for negative values below 0x20;
        // they pass through unchanged.
        unsigned char C = static_cast<unsigned char>(Ch);
        switch (C) {
        case '&': R += "&amp;"; break;
        case '<': R += "&lt;"; break;
        case '>': R += "&gt;"; break;
        case '"': R += Attribute ? "&quot;" : "\""; break;
        // An XML parser turns raw line breaks and tabs in an attribute into spaces, and a raw
        // carriage return anywhere into a line feed; references keep them.
        case '\n': R += Attribute ? "&#10;" : "\n"; break;
        case '\t': R += Attribute ? "&#9;" : "\t"; break;
        case '\r': R += "&#13;"; break;
        default:
            if (C < 0x20 || C == 0x7F) {
                // Written out as plain text, since XML 1.0 forbids most of these even as
                // references: byte 0x1B becomes \x1B.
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

TCaseVerdict JudgeCase(const TSuiteCase& Case)
{
    TCaseVerdict V;
    const std::vector<AnsiString> Rows = RowsOf(Case.Out);
    switch (Case.ExitCode) {
    case rcOk: return V;
    case rcFailed:
        // Errors come before failures: a script with both kinds of row is an error, and its
        // details hold the error rows only.
        if (Collect(Rows, "error", V)) {
            V.Kind = ckError;
            V.Type = "error";
            return V;
        }
        V.Kind = ckFailed;
        V.Type = "failed";
        // The exit code can say failed without any failed row; a "replay:" row then has to explain
        // it.
        if (!Collect(Rows, "failed", V))
            V.Message = FirstOtherRow(Rows);
        return V;
    case rcScriptError: V.Type = "script error"; break;
    case rcTimedOut:
        V.Type = "timed out";
        // A time-out has an error row only if a line was stuck in its modal loop; otherwise the
        // message comes from the fallbacks below.
        Collect(Rows, "error", V);
        break;
    default: V.Type = "ended"; break;
    }
    V.Kind = ckError;
    if (V.Message.empty()) {
        // The first row of the error output is preferred, then a "replay:" or "script error:" row.
        // If that first row is blank, the exit code is given instead.
        std::vector<AnsiString> Err = RowsOf(Case.Err);
        V.Message = !Err.empty() ? Err[0] : FirstOtherRow(Rows);
    }
    if (V.Message.empty())
        V.Message = "the IDE ended with exit code " + IntToStr(Case.ExitCode);
    return V;
}

int SuiteExitCode(const std::vector<TSuiteCase>& Cases)
{
    int Code = rcOk;
    for (const TSuiteCase& C : Cases)
        Code = std::max(Code, Severity(C.ExitCode));
    return Code;
}

AnsiString SuiteSummaryRow(const std::vector<TSuiteCase>& Cases)
{
    // Indexed by the verdict's kind, so the three kinds must keep the values 0 to 2.
    int Count[3] = {0, 0, 0};
    for (const TSuiteCase& C : Cases)
        ++Count[JudgeCase(C).Kind];
    const int N = static_cast<int>(Cases.size());
    return "suite: " + IntToStr(N) + (N == 1 ? " script, " : " scripts, ") + IntToStr(Count[ckPassed]) +
           " passed, " + IntToStr(Count[ckFailed]) + " failed, " + IntToStr(Count[ckError]) +
           (Count[ckError] == 1 ? " error" : " errors");
}

AnsiString JUnitXml(const TSuiteReport& Report, const std::function<AnsiString(const AnsiString&)>& ToUtf8)
{
    // Converted to UTF-8 before escaping, because Escaped works on UTF-8 bytes and the header
    // declares that encoding.
    auto Attr = [&](const AnsiString& S) { return Escaped(ToUtf8(S), true); };
    auto Text = [&](const AnsiString& S) { return Escaped(ToUtf8(S), false); };
    int Failures = 0, Errors = 0;
    AnsiString Cases, Out, Err;
    // The cases are built first because the opening testsuite tag needs the failure and error
    // counts.
    for (const TSuiteCase& C : Report.Cases) {
        const TCaseVerdict V = JudgeCase(C);
        Cases += "  <testcase name=\"" + Attr(C.Name) + "\" classname=\"" + Attr(Report.Name) +
                 "\" time=\"" + Seconds(C.Seconds) + "\"";
        if (V.Kind == ckPassed) {
            Cases += "/>\n";
        } else {
            const char* Element = V.Kind == ckFailed ? "failure" : "error";
            (V.Kind == ckFailed ? Failures : Errors)++;
            Cases += ">\n    <" + AnsiString(Element) + " type=\"" + Attr(V.Type) + "\" message=\"" +
                     Attr(V.Message) + "\">" + Text(V.Details) + "</" + Element + ">\n";
            // Attachments are listed for scripts that did not pass; a passed case is a single
            // empty element.
            if (!C.Attachments.empty()) {
                Cases += "    <system-out>";
                for (const AnsiString& A : C.Attachments)
                    Cases += "[[ATTACHMENT|" + Text(A) + "]]\n";
                Cases += "</system-out>\n";
            }
            Cases += "  </testcase>\n";
        }
        // Gathered unconverted under a heading for each script; Text converts and escapes the
        // whole once at the end, so doing it here as well would escape twice.
        Out += "== " + C.Name + "\n" + C.Out;
        if (!C.Err.empty())
            Err += "== " + C.Name + "\n" + C.Err;
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<testsuite name=\"" + Attr(Report.Name) + "\" tests=\"" +
           IntToStr(static_cast<int64_t>(Report.Cases.size())) + "\" failures=\"" + IntToStr(Failures) +
           "\" errors=\"" + IntToStr(Errors) + "\" skipped=\"0\" time=\"" + Seconds(Report.Seconds) +
           "\" timestamp=\"" + Attr(Report.Timestamp) + "\" hostname=\"" +
           Attr(Report.Hostname.empty() ? AnsiString("localhost") : Report.Hostname) + "\">\n"
           "  <properties/>\n" +
           Cases + "  <system-out>" + Text(Out) + "</system-out>\n  <system-err>" + Text(Err) +
           "</system-err>\n</testsuite>\n";
}
