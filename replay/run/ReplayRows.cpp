/*
 * Formats the text rows of a replay and parses them back, keeping no state between calls. Writers
 * build a row from its parts and pass it through BoundedRow, except the summary, which is short.
 * Readers reuse the writers' prefixes, kind words and summary format, so a change to the wording
 * reaches both sides, save for the scan pattern in ReadSummaryRow, which must be changed by hand.
 */
#include "ReplayRows.h"

#include "ScriptLine.h"

#include <cstdio>
#include <cstdlib>

namespace {

const char kReplay[] = "replay: ";
const char kScriptError[] = "script error: ";

} // namespace

const char* RowKindWord(TRowKind Kind)
{
    switch (Kind) {
    case rkOk: return "ok";
    case rkFailed: return "failed";
    case rkError: break;
    }
    return "error";
}

AnsiString BoundedRow(const AnsiString& Row)
{
    if (Row.size() <= kMaxRowBytes)
        return Row;
    // The note comes on top of the kept bytes, so a cut row is slightly longer than kMaxRowBytes.
    return Row.substr(0, kMaxRowBytes) + "... [cut: " + IntToStr(static_cast<int64_t>(Row.size())) +
           " bytes in all]";
}

AnsiString LineRow(int Number, TRowKind Kind, const AnsiString& Line, const AnsiString& Tail)
{
    // A reason after a line's own ";" follows a blank: "...,true); expected ...",
    // never ";:". After "*async*" it follows ": ".
    const AnsiString Shown = EscapeControls(Line);
    const bool EndsStatement = !Shown.empty() && Shown.back() == ';';
    AnsiString Rest = Kind == rkError ? ": " + Tail : Tail;
    // Only the colon goes: ": expected 1" becomes " expected 1", while a tail such as " => 5"
    // stays whole.
    if (EndsStatement && Rest.compare(0, 2, ": ") == 0)
        Rest.erase(0, 1);
    return BoundedRow(IntToStr(Number) + ": " + RowKindWord(Kind) + ": " + Shown + Rest);
}

AnsiString ReplayRow(const AnsiString& Message)
{
    return BoundedRow(kReplay + Message);
}

AnsiString ScriptErrorRow(const AnsiString& Text)
{
    return BoundedRow(kScriptError + Text);
}

AnsiString ReplaySummaryRow(const TReplayTally& T)
{
    return "summary: run " + IntToStr(T.Run) + ", ok " + IntToStr(T.Ok) + ", failed " + IntToStr(T.Failed) +
           ", error " + IntToStr(T.Error) + ", not run " + IntToStr(T.NotRun);
}

bool ReadLineRow(const AnsiString& Row, TLineRow& Line)
{
    size_t Digits = 0;
    while (Digits < Row.size() && Row[Digits] >= '0' && Row[Digits] <= '9')
        ++Digits;
    // Nine digits at most keep atoi within int: 999999999 still fits.
    if (Digits == 0 || Digits > 9 || Row.compare(Digits, 2, ": ") != 0)
        return false;
    for (TRowKind Kind : {rkOk, rkFailed, rkError}) {
        const AnsiString Word = AnsiString(RowKindWord(Kind)) + ": ";
        if (Row.compare(Digits + 2, Word.size(), Word) != 0)
            continue;
        Line.Number = std::atoi(Row.substr(0, Digits).c_str());
        Line.Kind = Kind;
        Line.Rest = Row.substr(Digits + 2 + Word.size());
        return true;
    }
    return false;
}

bool ReadSummaryRow(const AnsiString& Row, TReplayTally& T)
{
    TReplayTally N;
    char Tail = 0;
    // A result of exactly five means that nothing followed the last number, or %c would have made
    // it six. Writing the row again rejects what sscanf tolerates, such as extra blanks or leading
    // zeros. T is untouched on failure.
    if (std::sscanf(Row.c_str(), "summary: run %d, ok %d, failed %d, error %d, not run %d%c", &N.Run, &N.Ok,
                    &N.Failed, &N.Error, &N.NotRun, &Tail) != 5 ||
        ReplaySummaryRow(N) != Row)
        return false;
    T = N;
    return true;
}

bool LastSummary(const std::vector<AnsiString>& Rows, TReplayTally& Tally)
{
    for (size_t I = Rows.size(); I-- > 0;)
        if (ReadSummaryRow(Rows[I], Tally))
            return true;
    return false;
}

bool IsReplayRow(const AnsiString& Row)
{
    // sizeof counts the closing NUL, hence the minus one.
    return Row.compare(0, sizeof kReplay - 1, kReplay) == 0;
}

bool IsScriptErrorRow(const AnsiString& Row)
{
    return Row.compare(0, sizeof kScriptError - 1, kScriptError) == 0;
}

std::vector<AnsiString> RowsOf(const AnsiString& Text)
{
    std::vector<AnsiString> Rows;
    size_t Pos = 0;
    // A final line end adds no empty row, but blank lines between are kept: "a\r\n\nb\n" gives
    // "a", "" and "b".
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
