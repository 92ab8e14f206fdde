// How long a deferred call waits: the time from PostDeferredCall to the call
// running, in a plain loop that pumps the queue and, for contrast, inside the modal
// loops of a message box and of a ShowModal form (where the script window's re-show
// really runs). Each call posts the next one, so every sample is one full round:
// window made, WM_USER queued, fetched, dispatched, window destroyed, call entered.
//
// Runs under Wine (or Windows): bench_deferred_delay.exe [runs]. Prints plain lines
//     deferred_call_delay_median_us=...
// for a script to pick up.
#include "Quorvel_nav.h"

#include "Forms.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

const int kDefaultRuns = 10000;
// Rounds left out of the figures: the first window class lookup, page faults.
const int kWarmUp = 200;
// A loop that does not finish in this time is reported as a failure, not waited for.
const UINT kWatchdogMs = 120000;
const char kBoxCaption[] = "deferred_delay";

LONGLONG Now()
{
    LARGE_INTEGER T;
    QueryPerformanceCounter(&T);
    return T.QuadPart;
}

// A chain of deferred calls: each run records its delay and posts the next, until
// Rounds are done; then Finish ends whatever loop delivers them.
class TChain : public TObject {
public:
    TChain(int Rounds, std::function<void()> Finish) : FRounds(Rounds), FFinish(std::move(Finish))
    {
        Delays.reserve(Rounds);
    }
    void Start() { Post(); }
    void Run(void*)
    {
        const LONGLONG Arrived = Now();
        Delays.push_back(Arrived - FPosted);
        if (static_cast<int>(Delays.size()) == FRounds) {
            Done = true;
            FFinish();
            return;
        }
        Post();
    }

    std::vector<LONGLONG> Delays;
    bool Done = false;
    bool Refused = false;

private:
    void Post()
    {
        FPosted = Now();
        if (!PostDeferredCall(MakeDeferredMethod(this, &TChain::Run))) {
            Refused = true;
            Done = true;
            FFinish();
        }
    }
    int FRounds;
    std::function<void()> FFinish;
    LONGLONG FPosted = 0;
};

struct TFigures {
    double Median = 0, P99 = 0, Max = 0;
};

TFigures Summarise(std::vector<LONGLONG> Delays)
{
    LARGE_INTEGER Freq;
    QueryPerformanceFrequency(&Freq);
    Delays.erase(Delays.begin(), Delays.begin() + std::min<size_t>(kWarmUp, Delays.size()));
    std::sort(Delays.begin(), Delays.end());
    auto Us = [&](LONGLONG Ticks) { return Ticks * 1e6 / static_cast<double>(Freq.QuadPart); };
    TFigures F;
    if (Delays.empty())
        return F;
    const size_t N = Delays.size();
    F.Median = Us(Delays[N / 2]);
    F.P99 = Us(Delays[static_cast<size_t>(std::ceil(0.99 * N)) - 1]);
    F.Max = Us(Delays.back());
    return F;
}

void Print(const char* Loop, const TChain& Chain)
{
    if (Chain.Refused) {
        fprintf(stderr, "deferred_delay: a request was refused in the %s loop\n", Loop);
        exit(1);
    }
    const TFigures F = Summarise(Chain.Delays);
    const char* Infix = *Loop ? "_" : "";
    printf("deferred_call_delay%s%s_median_us=%.1f\n", Infix, Loop, F.Median);
    printf("deferred_call_delay%s%s_p99_us=%.1f\n", Infix, Loop, F.P99);
    printf("deferred_call_delay%s%s_max_us=%.1f\n", Infix, Loop, F.Max);
    fflush(stdout);
}

void CALLBACK Watchdog(HWND, UINT, UINT_PTR, DWORD)
{
    fprintf(stderr, "deferred_delay: a loop did not finish within %u ms\n", kWatchdogMs);
    exit(1);
}

// A loop of our own: GetMessage and DispatchMessage until the chain is done.
void PumpingLoop(int Rounds)
{
    TChain Chain(Rounds, [] {});
    Chain.Start();
    while (!Chain.Done) {
        MSG Msg;
        if (GetMessageA(&Msg, nullptr, 0, 0) <= 0)
            break;
        TranslateMessage(&Msg);
        DispatchMessageA(&Msg);
    }
    Print("", Chain);
}

// The modal loop of MessageBoxA; the last call presses the box's OK.
void MessageBoxLoop(int Rounds)
{
    TChain Chain(Rounds, [] {
        if (HWND Box = FindWindowA("#32770", kBoxCaption))
            SendMessageA(GetDlgItem(Box, IDOK), BM_CLICK, 0, 0);
    });
    Chain.Start();
    MessageBoxA(nullptr, "Measuring deferred calls", kBoxCaption, MB_OK);
    if (!Chain.Done) {
        fprintf(stderr, "deferred_delay: the message box closed before the calls were done\n");
        exit(1);
    }
    Print("messagebox", Chain);
}

// The modal loop of a class library form; the last call ends it with a ModalResult.
void ShowModalLoop(int Rounds)
{
    TForm* Dialog = new TForm(Application);
    Dialog->SetCaption("deferred_delay");
    Dialog->SetBounds(100, 100, 200, 100);
    TChain Chain(Rounds, [Dialog] { Dialog->SetModalResult(mrOk); });
    Chain.Start();
    Dialog->ShowModal();
    delete Dialog;
    if (!Chain.Done) {
        fprintf(stderr, "deferred_delay: the modal form ended before the calls were done\n");
        exit(1);
    }
    Print("showmodal", Chain);
}

} // namespace

int main(int argc, char** argv)
{
    const int Runs = argc > 1 ? atoi(argv[1]) : kDefaultRuns;
    if (Runs <= 0) {
        fprintf(stderr, "usage: bench_deferred_delay [runs]\n");
        return 2;
    }
    const int Rounds = Runs + kWarmUp;
    SetTimer(nullptr, 0, kWatchdogMs, Watchdog);
    printf("deferred_call_runs=%d\n", Runs);
    // A form is showing throughout, as the IDE's main window is. (Under Wine, a
    // process with no window shown takes noticeably longer per round.)
    TForm* MainForm = new TForm(Application);
    MainForm->SetCaption("deferred_delay main form");
    MainForm->SetBounds(50, 50, 300, 200);
    MainForm->Show();
    PumpingLoop(Rounds);
    MessageBoxLoop(Rounds);
    ShowModalLoop(Rounds);
    delete MainForm;
    return 0;
}
