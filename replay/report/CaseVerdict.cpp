/*
 * Judges what each replayed script left behind (its state, exit code and rows) and sums the
 * verdicts up for the whole run. JudgeAttempt takes one attempt through a chain of tests in which
 * the first that fits wins, so their order is part of the rules. JudgeCase applies it to a case
 * and its reruns and merges the results. The exit code, the summary row and the printed text all
 * come from JudgeCase, which works its answer out afresh at each call, so they agree as long as
 * the cases do not change between calls.
 */
#include "CaseVerdict.h"

#include "ReplayRows.h"

#include <algorithm>
#include <cstdio>

namespace {

// The rows of one kind, and the first of them as a message.
bool Collect(const std::vector<AnsiString>& Rows, TRowKind Kind, TCaseVerdict& V)
{
    // V is left untouched when no row is of this kind, so JudgeAttempt can use the call as a
    // condition and go on to its next branch. Details is appended to, not replaced.
    const char* Word = RowKindWord(Kind);
    int Count = 0;
    for (const AnsiString& Row : Rows) {
        TLineRow L;
        if (!ReadLineRow(Row, L) || L.Kind != Kind)
            continue;
        if (!Count++)
            V.Message = "line " + IntToStr(L.Number) + ": " + L.Rest;
        V.Details += Row + "\n";
    }
    // With three matching rows the message ends in "(and 2 more ... lines)", with two in "(and 1
    // more ... line)".
    if (Count > 1)
        V.Message += " (and " + IntToStr(Count - 1) + " more " + Word + (Count > 2 ? " lines)" : " line)");
    return Count > 0;
}

// The first row that is not a line's own (a "replay:" or "script error:" row).
AnsiString FirstOtherRow(const std::vector<AnsiString>& Rows)
{
    for (const AnsiString& Row : Rows)
        if (IsReplayRow(Row) || IsScriptErrorRow(Row))
            return Row;
    return AnsiString();
}

// A "replay:" row beside a summary stopped the replay after its line had its
// row: an asynchronous click that raised after the lines after it had started
// ("replay: line N raised ..."), or a dialog still open once every line had run
// ("replay: the script ended with ..."). (The time-out's is judged before.)
bool RaisedRow(const std::vector<AnsiString>& Rows, TCaseVerdict& V)
{
    for (const AnsiString& Row : Rows)
        if (IsReplayRow(Row)) {
            if (V.Message.empty())
                V.Message = Row;
            V.Details += Row + "\n";
            return true;
        }
    return false;
}

// A replay that stopped at an error after a line had failed is headed by that
// first failure, its cause more often than not (a misspelt path on line 3, then
// the dialog it left open at the end), the error after it.
void FirstCause(const std::vector<AnsiString>& Rows, TCaseVerdict& V)
{
    for (const AnsiString& Row : Rows) {
        TLineRow L;
        const bool Line = ReadLineRow(Row, L);
        // The rows are read in order, so a failed line counts as the cause only when it stands
        // before the first error or "replay:" row.
        if ((Line && L.Kind == rkError) || IsReplayRow(Row))
            return;  // the error came first
        if (Line && L.Kind == rkFailed) {
            V.Message = "line " + IntToStr(L.Number) + ": " + L.Rest + " (then " + V.Message + ")";
            V.Details = Row + "\n" + V.Details;
            return;
        }
    }
}

const char* NotRunType(TCaseState State)
{
    switch (State) {
    case csNotStarted: return "not started";
    case csInterrupted: return "interrupted";
    case csUnfinished: return "did not finish";
    case csStale: return "stale report";
    case csForeign: return "not in the suite";
    default: return "";
    }
}

// The crash row of an IDE that crashed (CrashReport.h), or nothing.
AnsiString CrashRow(const TSuiteCase& Case)
{
    if (Case.ExitCode != rcCrashed)
        return AnsiString();
    // The size less one leaves out the terminating null, so a row matches by its beginning and may
    // go on with more text. When no row matches, the bare constant is returned, so that the caller
    // can tell a crash by a non-empty answer.
    for (const AnsiString& Row : RowsOf(Case.Err))
        if (Row.compare(0, sizeof kCrashedRow - 1, kCrashedRow) == 0)
            return Row;
    return kCrashedRow;
}

AnsiString Both(const TSuiteCase& Case)
{
    return Case.Err + Case.Out;
}

} // namespace

TCaseVerdict JudgeAttempt(const TSuiteCase& Case)
{
    TCaseVerdict V;
    switch (Case.State) {
    case csRan: break;
    case csSkipped:
        V.Kind = ckSkipped;
        V.Type = "skipped";
        V.Message = Case.Reason;
        return V;
    case csNotStarted:
    case csInterrupted:
    case csUnfinished:
    case csStale:
    case csForeign:
        V.Kind = ckError;
        V.Type = NotRunType(Case.State);
        V.Message = Case.Reason;
        V.Details = Both(Case);
        if (V.Details.empty())
            V.Details = Case.Reason + "\n";
        return V;
    }
    const std::vector<AnsiString> Rows = RowsOf(Case.Out);
    TReplayTally Tally;
    const bool Summary = LastSummary(Rows, Tally);
    // An error until a branch below proves otherwise: only the passed and the failed branch change
    // the kind.
    V.Kind = ckError;
    const AnsiString Crash = CrashRow(Case);
    if (!Crash.empty()) {
        // Whatever the rows say before it: an IDE that crashed did not end well.
        V.Type = "crashed";
        V.Message = Crash + (Summary ? " (after its summary)" : " (before its summary)");
        V.Details = Both(Case);
    } else if (Case.ExitCode == rcScriptError) {
        // Judged before the missing summary, or a script error without a summary would be reported
        // as merely "ended".
        V.Type = "script error";
        const std::vector<AnsiString> Err = RowsOf(Case.Err);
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
        // Collect is called here for its message; the details it gathers are replaced by the full
        // output just below.
        if (!Collect(Rows, rkError, V))
            V.Message = FirstOtherRow(Rows);
        V.Details = Both(Case);
    } else if (Collect(Rows, rkError, V) || RaisedRow(Rows, V)) {
        V.Type = "error";
        // Runs after the condition above has filled the message, which it wraps in "(then ...)".
        FirstCause(Rows, V);
    } else if (Case.ExitCode == rcOk && Tally.Failed == 0 && Tally.Error == 0 && Tally.NotRun == 0) {
        // The exit code and the tally must both agree on success; a line counted as not run is
        // enough to rule a pass out.
        V.Kind = ckPassed;
    } else if (Case.ExitCode == rcFailed && Tally.Failed > 0 && Tally.Error == 0 && Collect(Rows, rkFailed, V)) {
        // Collect stands last in the condition, so it fills V only once the code and the tally
        // fit; if it finds no failed row, the mismatch branch below takes over.
        V.Kind = ckFailed;
        V.Type = "failed";
    } else {
        V.Type = "ended";
        V.Message = "the IDE ended with exit code " + IntToStr(Case.ExitCode) + " after the row \"" +
                    ReplaySummaryRow(Tally) + "\"";
        V.Details = Both(Case);
    }
    // Catches branches that found no row to quote, such as a time-out that printed nothing.
    if (V.Kind != ckPassed && V.Message.empty())
        V.Message = "the IDE ended with exit code " + IntToStr(Case.ExitCode);
    if (V.Kind == ckError && V.Details.empty())
        V.Details = V.Message + "\n";
    return V;
}

const char* CaseKindWord(TCaseKind Kind)
{
    switch (Kind) {
    case ckPassed: return "passed";
    case ckFailed: return "failed";
    case ckError: return "error";
    case ckSkipped: return "skipped";
    case ckFlaky: return "flaky";
    }
    return "error";
}

// The pointers lead into Case itself, so they hold only while it lives and its Reruns are not
// changed.
std::vector<const TSuiteCase*> AttemptsOf(const TSuiteCase& Case)
{
    std::vector<const TSuiteCase*> All = {&Case};
    for (const TSuiteCase& R : Case.Reruns)
        All.push_back(&R);
    return All;
}

TCaseVerdict JudgeCase(const TSuiteCase& Case)
{
    TCaseVerdict First = JudgeAttempt(Case);
    if (Case.Reruns.empty())
        return First;
    const std::vector<const TSuiteCase*> All = AttemptsOf(Case);
    int Passed = 0;
    TCaseVerdict Bad;   // the first attempt that failed or ended in an error
    bool AnyBad = false;
    for (const TSuiteCase* A : All) {
        const TCaseVerdict V = A == &Case ? First : JudgeAttempt(*A);
        Passed += V.Kind == ckPassed;
        if (!AnyBad && (V.Kind == ckFailed || V.Kind == ckError)) {
            Bad = V;
            AnyBad = true;
        }
    }
    const AnsiString Of = " of " + IntToStr(static_cast<int64_t>(All.size()));
    // A fail followed by two passes gives the first failure's message and details, with "(passed
    // on 2 of 3 attempts)" added.
    if (Passed && AnyBad) {
        TCaseVerdict V = Bad;
        V.Kind = ckFlaky;
        V.Type = "flaky";
        V.Message = Bad.Message + " (passed on " + IntToStr(Passed) + Of + " attempts)";
        return V;
    }
    if (AnyBad) {
        Bad.Message += " (on every attempt, " + IntToStr(static_cast<int64_t>(All.size())) + ")";
        return Bad;
    }
    // No attempt was bad: each one passed or was skipped.
    return First;
}

namespace {

int Severity(const TCaseVerdict& V, bool FailOnFlaky)
{
    switch (V.Kind) {
    case ckPassed:
    case ckSkipped: return rcOk;
    case ckFlaky: return FailOnFlaky ? rcFailed : rcOk;
    case ckFailed: return rcFailed;
    case ckError: break;
    }
    // Depends on the exact Type texts that JudgeAttempt sets; rewording one there would change the
    // run's exit code. Other errors, a crash included, count as rcFailed.
    return V.Type == "script error" ? rcScriptError : V.Type == "timed out" ? rcTimedOut : rcFailed;
}

} // namespace

int SuiteExitCode(const std::vector<TSuiteCase>& Cases, bool FailOnFlaky)
{
    int Code = rcOk;
    bool AnyRan = false;
    for (const TSuiteCase& C : Cases) {
        const TCaseVerdict V = JudgeCase(C);
        Code = std::max(Code, Severity(V, FailOnFlaky));
        AnyRan = AnyRan || V.Kind != ckSkipped;
    }
    // Without this, an empty list or one of skipped cases alone would end in rcOk and look like a
    // success.
    return AnyRan ? Code : std::max(Code, static_cast<int>(rcFailed));
}

AnsiString SuiteSummaryRow(const std::vector<TSuiteCase>& Cases)
{
    // Indexed by TCaseKind, so kCaseKinds has to grow with that enumeration.
    int Count[kCaseKinds] = {};
    for (const TSuiteCase& C : Cases)
        ++Count[JudgeCase(C).Kind];
    const int N = static_cast<int>(Cases.size());
    return "suite: " + IntToStr(N) + (N == 1 ? " script, " : " scripts, ") + IntToStr(Count[ckPassed]) +
           " passed, " + (Count[ckFlaky] ? IntToStr(Count[ckFlaky]) + " flaky, " : AnsiString()) +
           IntToStr(Count[ckFailed]) + " failed, " + IntToStr(Count[ckError]) +
           (Count[ckError] == 1 ? " error, " : " errors, ") + IntToStr(Count[ckSkipped]) + " skipped";
}

namespace {

// Rows as printed: each ended by its line end, the last one too.
AnsiString Ended(const AnsiString& Rows)
{
    // Empty output stays empty, so a case without rows prints its heading and no blank line.
    return Rows.empty() || Rows.back() == '\n' ? Rows : Rows + "\n";
}

} // namespace

AnsiString PrintedCase(const TSuiteCase& Case)
{
    AnsiString Text = "== " + Case.Name + "\n" + Ended(Case.Out);
    if (Case.Reruns.empty())
        return Text;
    AnsiString Each;
    int N = 1;
    for (const TSuiteCase* A : AttemptsOf(Case)) {
        // The first attempt's rows already stand under the plain heading, so here it adds only its
        // word to the closing list.
        if (A != &Case)
            Text += "== " + Case.Name + ", attempt " + IntToStr(N) + "\n" + Ended(A->Out);
        Each += (N > 1 ? ", attempt " : "attempt ") + IntToStr(N) + " " + CaseKindWord(JudgeAttempt(*A).Kind);
        ++N;
    }
    return Text + "== " + Case.Name + ": " + CaseKindWord(JudgeCase(Case).Kind) + " (" + Each + ")\n";
}

AnsiString ScriptHash(const AnsiString& Text)
{
    uint64_t H = 14695981039346656037ull;
    for (char C : Text) {
        // The cast keeps a byte above 127 from being sign-extended where char is signed, which
        // would make the hash differ between platforms. The multiplication wraps modulo 2^64, as
        // the hash requires.
        H ^= static_cast<unsigned char>(C);
        H *= 1099511628211ull;
    }
    // Room for the 16 digits and the terminating null; the zero padding keeps each hash the same
    // length.
    char Buffer[24];
    std::snprintf(Buffer, sizeof Buffer, "%016llx", static_cast<unsigned long long>(H));
    return Buffer;
}
