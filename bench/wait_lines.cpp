// What the waits before each line cost a replay, and how soon a waiting line acts,
// each beside its floor from the same run, taking turns with it:
//   target there   1,000 SetEditText lines on an edit that is there (each line a
//                  text other than the one before), replayed with
//                  the waits (settling, then the target) and without them
//                  (TReplaySession::Waits false)
//   checks         1,000 CheckEditText lines that hold, the same two ways
//   late window    a line whose form is made 20 to 80 ms after the line starts: from
//                  the moment the form is shown to the moment the line has acted
//                  (its row), beside a line that polls for the form every 100 ms
// and what the waits' WH_CBT hook costs one window made and destroyed, beside the
// same with no hook.
//
// Runs under Wine (or Windows): bench_wait_lines.exe [lines]. Prints rows of
// scripts/bench.sh's table (BenchTable.h).
#include "BenchTable.h"
#include "Forms.h"
#include "Quorvel_nav.h"
#include "ReplaySession.h"
#include "Settle.h"
#include "StdCtrls.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

const int kDefaultLines = 1000;
const int kTurns = 7;
const int kLate = 25;

double NowUs()
{
    static LARGE_INTEGER Frequency = [] {
        LARGE_INTEGER F;
        QueryPerformanceFrequency(&F);
        return F;
    }();
    LARGE_INTEGER T;
    QueryPerformanceCounter(&T);
    return 1e6 * static_cast<double>(T.QuadPart) / static_cast<double>(Frequency.QuadPart);
}

double Median(std::vector<double> V)
{
    std::sort(V.begin(), V.end());
    return V[V.size() / 2];
}

void Pump(const std::function<bool()>& Done)
{
    MSG Msg;
    while (!Done() && GetMessageA(&Msg, nullptr, 0, 0)) {
        TranslateMessage(&Msg);
        DispatchMessageA(&Msg);
    }
}

// Microseconds per line of Script, replayed to its end.
double UsPerLine(const AnsiString& Script, int Lines, bool Waits)
{
    TReplaySession Session(ParseScript(Script), 600, [](const AnsiString&) {}, false);
    Session.Waits = Waits;
    const double Start = NowUs();
    if (!Session.Start())
        return 0;
    Pump([&] { return Session.HasEnded(); });
    return (NowUs() - Start) / Lines;
}

// The late form: made and shown by a thread timer, its time kept.
double MadeAt = 0;
TForm* Late = nullptr;

void CALLBACK MakeLate(HWND, UINT, UINT_PTR Id, DWORD)
{
    KillTimer(nullptr, Id);
    Late = new TForm(Application);
    Late->SetName("Late");
    auto* Edit = new TEdit(Late);
    Edit->SetName("Edit");
    Edit->SetParent(Late);
    Late->Show();
    MadeAt = NowUs();
}

const char kLateEdit[] = "Application->Late[TForm]->Edit[TEdit]";

// From the form made to the line's row, the replay waiting for it.
double WaitingLineUs(int Delay)
{
    double ActedAt = 0;
    TReplaySession Session(ParseScript(AnsiString("SetEditText(\"") + kLateEdit + "\",\"x\");\n"), 600,
                           [&](const AnsiString& Row) {
                               if (Row.compare(0, 3, "1: ") == 0)
                                   ActedAt = NowUs();
                           },
                           false);
    SetTimer(nullptr, 0, static_cast<UINT>(Delay), MakeLate);
    Session.Start();
    Pump([&] { return Session.HasEnded(); });
    delete Late;
    Late = nullptr;
    return ActedAt - MadeAt;
}

double PolledAt = 0;

void CALLBACK PollOnce(HWND, UINT, UINT_PTR, DWORD)
{
    if (!PolledAt && ::SetEditText(kLateEdit, "x"))
        PolledAt = NowUs();
}

// The same, a poll every 100 ms finding the form and setting its edit.
double PollingLineUs(int Delay)
{
    double& ActedAt = PolledAt;
    ActedAt = 0;
    SetTimer(nullptr, 0, static_cast<UINT>(Delay), MakeLate);
    const UINT_PTR Poll = SetTimer(nullptr, 0, 100, PollOnce);
    Pump([] { return PolledAt != 0; });
    KillTimer(nullptr, Poll);
    delete Late;
    Late = nullptr;
    return ActedAt - MadeAt;
}

LRESULT CALLBACK BareCbt(int Code, WPARAM W, LPARAM L)
{
    return CallNextHookEx(nullptr, Code, W, L);
}

// A window made and destroyed, in microseconds.
double MakeWindowUs(int N)
{
    const double Start = NowUs();
    for (int I = 0; I < N; ++I)
        DestroyWindow(CreateWindowExA(0, "STATIC", "", 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr, nullptr, nullptr));
    return (NowUs() - Start) / N;
}

} // namespace

int main(int argc, char** argv)
{
    const int Lines = argc > 1 ? std::max(1, atoi(argv[1])) : kDefaultLines;
    auto* Form = new TForm(Application);
    Form->SetName("Bench");
    Form->SetBounds(100, 100, 300, 100);
    auto* Edit = new TEdit(Form);
    Edit->SetName("Edit");
    Edit->SetParent(Form);
    Edit->SetText("x");
    // The checks' edit: what they compare holds.
    auto* Checked = new TEdit(Form);
    Checked->SetName("Checked");
    Checked->SetParent(Form);
    Checked->SetText("x");
    Form->Show();
    Application->ProcessMessages();

    AnsiString Sets, Checks;
    for (int I = 0; I < Lines; ++I) {
        // The text changes each line, as a script's lines change what they set.
        Sets += AnsiString("SetEditText(\"Application->Bench[TForm]->Edit[TEdit]\",\"") + (I % 2 ? "a" : "b") +
                "\");\n";
        Checks += "CheckEditText(\"Application->Bench[TForm]->Checked[TEdit]\",\"x\");\n";
    }
    std::vector<double> Figures[4];
    for (int Turn = 0; Turn < kTurns; ++Turn) {
        Figures[0].push_back(UsPerLine(Sets, Lines, false));
        Figures[1].push_back(UsPerLine(Sets, Lines, true));
        Figures[2].push_back(UsPerLine(Checks, Lines, false));
        Figures[3].push_back(UsPerLine(Checks, Lines, true));
    }
    const double SetFloor = Median(Figures[0]), SetWait = Median(Figures[1]);
    const double CheckFloor = Median(Figures[2]), CheckWait = Median(Figures[3]);
    bench::Row("a replayed line whose target is there (median per line, " + bench::Count(Lines) + " SetEditText)",
               bench::Duration(SetWait), "the same lines without waiting", bench::Duration(SetFloor),
               SetWait / SetFloor, "<= 1.05", bench::SpreadCell(bench::Spread(Figures[1]), bench::Spread(Figures[0])));
    bench::Row("a script of " + bench::Count(Lines) + " checks, settling before each (median per line)",
               bench::Duration(CheckWait), "the same checks without settling", bench::Duration(CheckFloor),
               CheckWait / CheckFloor, "<= 1.1", bench::SpreadCell(bench::Spread(Figures[3]), bench::Spread(Figures[2])));

    const unsigned long CallsBefore = IdeWaitHookCalls();
    std::vector<double> Waiting, Polling;
    for (int I = 0; I < kLate; ++I) {
        const int Delay = 20 + (I * 37) % 61;
        Waiting.push_back(WaitingLineUs(Delay));
        Polling.push_back(PollingLineUs(Delay));
    }
    const double Wait = Median(Waiting), Poll = Median(Polling);
    bench::Row("a late window made -> the waiting line has acted (median of " + bench::Count(kLate) + ")",
               bench::Duration(Wait), "a line that polls every 100 ms", bench::Duration(Poll), Wait / Poll,
               "< 12 ms", bench::SpreadCell(bench::Spread(Waiting), bench::Spread(Polling)));

    std::fprintf(stderr, "the waits' own hook ran %lu times for the %d late windows\n", IdeWaitHookCalls() - CallsBefore,
                 kLate);
    std::vector<double> Bare, Hooked;
    for (int Turn = 0; Turn < kTurns; ++Turn) {
        Bare.push_back(MakeWindowUs(300));
        HHOOK Hook = SetWindowsHookExA(WH_CBT, BareCbt, nullptr, GetCurrentThreadId());
        Hooked.push_back(MakeWindowUs(300));
        UnhookWindowsHookEx(Hook);
    }
    bench::Row("a window made and destroyed with a WH_CBT hook of the thread (median)",
               bench::Duration(Median(Hooked)), "no hook", bench::Duration(Median(Bare)),
               Median(Hooked) / Median(Bare), "", bench::SpreadCell(bench::Spread(Hooked), bench::Spread(Bare)));
    DoneApplication();
    return Wait <= 12000 ? 0 : 1;
}
