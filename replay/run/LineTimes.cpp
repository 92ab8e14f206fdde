/*
 * Adds up how long each line of a replay took and carries the sums through text. LineTimesOf makes
 * the list, WriteLineTimes turns it into entries such as "3:0.012", ReadLineTimes makes a list
 * from such text again, and TimeOfLine searches it. The functions share no state.
 */
#include "LineTimes.h"

#include <cstdio>
#include <cstdlib>

std::vector<TLineTime> LineTimesOf(const std::vector<std::pair<int, double>>& Starts, double End)
{
    std::vector<TLineTime> Times;
    for (size_t I = 0; I < Starts.size(); ++I) {
        const double Next = I + 1 < Starts.size() ? Starts[I + 1].second : End;
        const double Own = Next > Starts[I].second ? Next - Starts[I].second : 0;
        bool Added = false;
        for (TLineTime& T : Times)
            if (T.Line == Starts[I].first) {
                T.Seconds += Own;
                Added = true;
            }
        if (!Added)
            Times.push_back({Starts[I].first, Own});
    }
    return Times;
}

AnsiString WriteLineTimes(const std::vector<TLineTime>& Times)
{
    AnsiString Text;
    for (const TLineTime& T : Times) {
        char Entry[48];
        std::snprintf(Entry, sizeof Entry, "%s%d:%.3f", Text.empty() ? "" : " ", T.Line, T.Seconds < 0 ? 0.0 : T.Seconds);
        Text += Entry;
    }
    return Text;
}

std::vector<TLineTime> ReadLineTimes(const AnsiString& Text)
{
    std::vector<TLineTime> Times;
    size_t Pos = 0;
    while (Pos < Text.size()) {
        while (Pos < Text.size() && (Text[Pos] == ' ' || Text[Pos] == '\n' || Text[Pos] == '\r'))
            ++Pos;
        size_t End = Pos;
        while (End < Text.size() && Text[End] != ' ' && Text[End] != '\n' && Text[End] != '\r')
            ++End;
        const AnsiString Entry = Text.substr(Pos, End - Pos);
        Pos = End;
        const size_t Colon = Entry.find(':');
        // At most nine digits may stand before the colon, so that atoi below cannot overflow an
        // int.
        if (Colon == AnsiString::npos || Colon == 0 || Colon + 1 == Entry.size() || Colon > 9)
            continue;
        bool Digits = true;
        for (size_t I = 0; I < Colon; ++I)
            Digits = Digits && Entry[I] >= '0' && Entry[I] <= '9';
        char* Stop = nullptr;
        const double Seconds = std::strtod(Entry.c_str() + Colon + 1, &Stop);
        // The range is negated as a whole so that a NaN, which fails both comparisons, is skipped
        // too.
        if (!Digits || *Stop || !(Seconds >= 0 && Seconds < 1e7))
            continue;
        Times.push_back({std::atoi(Entry.c_str()), Seconds});
    }
    return Times;
}

double TimeOfLine(const std::vector<TLineTime>& Times, int Line)
{
    for (const TLineTime& T : Times)
        if (T.Line == Line)
            return T.Seconds;
    return -1;
}
