/*
 * Turns the text of a wait budget into milliseconds, and a finished wait into the words on its
 * row. ParseWaitComment strips the keyword and the blanks and leaves the number to
 * ParseWaitSeconds. WaitNote formats its times with SecondsText and asks NearMiss whether to add a
 * warning. Nothing here keeps state, so each result depends on the arguments alone.
 */
#include "WaitBudget.h"

// Ms is written only on success, so a refused number leaves the caller's budget as it was.
bool ParseWaitSeconds(const AnsiString& Text, unsigned& Ms)
{
    const size_t Dot = Text.find('.');
    const AnsiString Whole = Text.substr(0, Dot);
    const AnsiString Fraction = Dot == AnsiString::npos ? AnsiString() : Text.substr(Dot + 1);
    // Four digits at most keep V below 10000, so the sum in milliseconds cannot overflow. A point
    // needs digits on both sides: ".5" and "3." are refused.
    if (Whole.empty() || Whole.size() > 4 || Fraction.size() > 3 || (Dot != AnsiString::npos && Fraction.empty()))
        return false;
    unsigned V = 0;
    for (char C : Whole) {
        if (C < '0' || C > '9')
            return false;
        V = V * 10 + static_cast<unsigned>(C - '0');
    }
    // Scale drops to a tenth before each digit: "1.25" adds 200 and 50 to 1000, which makes 1250.
    unsigned F = 0, Scale = 1000;
    for (char C : Fraction) {
        if (C < '0' || C > '9')
            return false;
        Scale /= 10;
        F += static_cast<unsigned>(C - '0') * Scale;
    }
    const unsigned Total = V * 1000 + F;
    if (Total > kMaxWaitMs)
        return false;
    Ms = Total;
    return true;
}

bool ParseWaitComment(const AnsiString& Comment, unsigned& Ms, AnsiString& Error)
{
    size_t Pos = Comment.find_first_not_of(" \t");
    if (Pos == AnsiString::npos || Comment.compare(Pos, 4, "wait") != 0)
        return false;
    Pos += 4;
    // "// waits for the compile" is prose, not a request.
    if (Pos < Comment.size() && Comment[Pos] != ' ' && Comment[Pos] != '\t')
        return false;
    const size_t From = Comment.find_first_not_of(" \t", Pos);
    const size_t To = Comment.find_last_not_of(" \t");
    // A bare "wait" gives an empty Value, which ParseWaitSeconds refuses: an error, not prose.
    const AnsiString Value = From == AnsiString::npos ? AnsiString() : Comment.substr(From, To + 1 - From);
    Error.clear();
    if (!ParseWaitSeconds(Value, Ms))
        Error = "\"// wait\" takes seconds from 0 to 3600 (at most three decimals), not '" + Value + "'";
    return true;
}

AnsiString SecondsText(unsigned Ms)
{
    // Rounds to the nearest hundredth: 1235 ms gives 124, shown as "1.24 s".
    const unsigned Hundredths = (Ms + 5) / 10;
    const unsigned Part = Hundredths % 100;
    return IntToStr(static_cast<int64_t>(Hundredths / 100)) + "." + (Part < 10 ? "0" : "") +
           IntToStr(static_cast<int64_t>(Part)) + " s";
}

bool NearMiss(const TWaitReport& R)
{
    // The budget is of time without progress: a compile that worked all along was
    // never near it.
    const unsigned Counted = R.Progress ? R.IdleMs : R.Ms;
    // Exactly half is not near: of 3000 ms, 1500 does not count and 1501 does.
    return R.Waited && !R.RanOut && !R.SettleRanOut && R.BudgetMs > 0 && Counted * 2 > R.BudgetMs;
}

AnsiString WaitNote(const TWaitReport& R)
{
    if (!R.Waited && !R.SettleRanOut)
        return AnsiString();
    const AnsiString Budgets = "(--wait " + SecondsText(R.BudgetMs) + "; " +
                               (R.TimeoutSeconds > 0 ? "--timeout " + IntToStr(static_cast<int64_t>(R.TimeoutSeconds)) + " s"
                                                     : AnsiString("no --timeout")) +
                               ")";
    // Comes before the line's own condition, so Awaited and Why are not used for a wait that ended
    // in settling.
    if (R.SettleRanOut)
        return "waited " + SecondsText(R.Ms) + " for the IDE to settle (a modal loop the line before ended "
               "did not return); ran out of the line's budget " + Budgets;
    AnsiString Note = "waited " + SecondsText(R.Ms) + " for " + R.Awaited;
    if (R.RanOut)
        return Note + (R.Why.empty() ? AnsiString() : ": " + R.Why) + "; ran out of the line's budget " + Budgets;
    if (NearMiss(R))
        Note += "; over half the line's budget " + Budgets;
    return Note;
}
