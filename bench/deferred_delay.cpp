// How long a deferred call waits: the time from PostDeferredCall to the call
// running. Each call posts the next one, so every sample is one full round:
// window made, WM_USER queued, fetched, dispatched, window destroyed, call entered.
//
// The floor, measured in the same run and taking turns with the library in blocks:
// a bare loop of the same Win32 calls without the library (GetClassInfoExA,
// CreateWindowExA of the same top-level window, SetWindowLongA, PostMessageA, the
// fetch, DefWindowProcA, SetWindowLongA back, DestroyWindow). Nearly all of a
// round is Wine making and destroying that window. Then the library's calls inside
// the modal loops of a ShowModal form (where the script window's re-show really
// runs) and of a message box, against the same floor.
//
// Runs under Wine (or Windows): bench_deferred_delay.exe [rounds per block].
// Prints table rows (see BenchTable.h).
#include "Quorvel_nav.h"

#include "Forms.h"
#include "Win32Bench.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

const int kDefaultRounds = 1000;
// Blocks of rounds, library and bare loop taking turns.
const int kBlocks = 6;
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
// Rounds are done; then Finish ends whatever loop delivers them. Post is the
// library's PostDeferredCall or the bare loop's imitation of it.
class TChain : public TObject {
public:
    using TPost = bool (*)(TChain* Chain);
    TChain(int Rounds, std::function<void()> Finish, TPost Post = PostThroughLibrary)
        : FRounds(Rounds), FFinish(std::move(Finish)), FPostFn(Post)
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

    static bool PostThroughLibrary(TChain* Chain)
    {
        return PostDeferredCall(MakeDeferredMethod(Chain, &TChain::Run));
    }

    std::vector<LONGLONG> Delays;
    bool Done = false;
    bool Refused = false;

private:
    void Post()
    {
        FPosted = Now();
        if (!FPostFn(this)) {
            Refused = true;
            Done = true;
            FFinish();
        }
    }
    int FRounds;
    std::function<void()> FFinish;
    TPost FPostFn;
    LONGLONG FPosted = 0;
};

// The bare loop: the same window class record, window and calls as the library's
// deferred window, under a class name of its own.
const char kBareClass[] = "BenchBareDeferredClass";
HWND GBareWindow = nullptr;
TChain* GBareChain = nullptr;

LRESULT CALLBACK BareWindowProc(HWND Handle, UINT Msg, WPARAM WParam, LPARAM LParam)
{
    const LRESULT Result = DefWindowProcA(Handle, Msg, WParam, LParam);
    if (GBareWindow && Msg == WM_USER) {
        GBareWindow = nullptr;
        SetWindowLongA(Handle, GWL_WNDPROC, reinterpret_cast<LONG>(DefWindowProcA));
        DestroyWindow(Handle);
        if (TChain* Chain = GBareChain)
            Chain->Run(nullptr);
    }
    return Result;
}

bool PostBare(TChain* Chain)
{
    if (GBareWindow)
        return false;
    HINSTANCE Instance = GetModuleHandleA(nullptr);
    WNDCLASSEXA Class{};
    Class.cbSize = sizeof Class;
    if (!GetClassInfoExA(Instance, kBareClass, &Class)) {
        Class = {};
        Class.cbSize = sizeof Class;
        Class.lpfnWndProc = DefWindowProcA;
        Class.hInstance = Instance;
        Class.lpszClassName = kBareClass;
        if (!RegisterClassExA(&Class))
            return false;
    }
    HWND Handle = CreateWindowExA(0, kBareClass, "BenchBareDeferredWindow", 0, 0, 0, 0, 0, nullptr, nullptr,
                                  Instance, nullptr);
    if (!Handle)
        return false;
    SetWindowLongA(Handle, GWL_WNDPROC, reinterpret_cast<LONG>(BareWindowProc));
    GBareChain = Chain;
    GBareWindow = Handle;
    PostMessageA(Handle, WM_USER, 0, 0);
    return true;
}

struct TFigures {
    double Median = 0, P99 = 0, Spread = 0; // Spread: see bench::Spread
};

void CheckNotRefused(const char* Loop, const TChain& Chain)
{
    if (Chain.Refused) {
        fprintf(stderr, "deferred_delay: a request was refused in the %s loop\n", Loop);
        exit(1);
    }
}

double Us(LONGLONG Ticks)
{
    static const double Freq = [] {
        LARGE_INTEGER F;
        QueryPerformanceFrequency(&F);
        return static_cast<double>(F.QuadPart);
    }();
    return static_cast<double>(Ticks) * 1e6 / Freq;
}

// The delays without a chain's warm-up rounds.
std::vector<LONGLONG> WithoutWarmUp(const std::vector<LONGLONG>& Delays)
{
    return std::vector<LONGLONG>(Delays.begin() + std::min<size_t>(kWarmUp, Delays.size()), Delays.end());
}

// Median and 99th percentile of the delays.
TFigures Summarise(std::vector<LONGLONG> Kept)
{
    std::sort(Kept.begin(), Kept.end());
    TFigures F;
    if (Kept.empty())
        return F;
    const size_t N = Kept.size();
    F.Spread = bench::Spread(std::vector<double>(Kept.begin(), Kept.end()));
    F.Median = Us(Kept[N / 2]);
    F.P99 = Us(Kept[static_cast<size_t>(std::ceil(0.99 * N)) - 1]);
    return F;
}

std::string Figure(const TFigures& F)
{
    return bench::Duration(F.Median) + " (p99 " + bench::Duration(F.P99) + ")";
}

void CALLBACK Watchdog(HWND, UINT, UINT_PTR, DWORD)
{
    fprintf(stderr, "deferred_delay: a loop did not finish within %u ms\n", kWatchdogMs);
    exit(1);
}

// A loop of our own: GetMessage and DispatchMessage until the chain is done.
std::vector<LONGLONG> PumpingLoop(int Rounds, TChain::TPost Post, const char* Loop)
{
    TChain Chain(Rounds, [] {}, Post);
    Chain.Start();
    while (!Chain.Done) {
        MSG Msg;
        if (GetMessageA(&Msg, nullptr, 0, 0) <= 0)
            break;
        TranslateMessage(&Msg);
        DispatchMessageA(&Msg);
    }
    CheckNotRefused(Loop, Chain);
    return WithoutWarmUp(Chain.Delays);
}

// The modal loop of MessageBoxA; the last call presses the box's OK.
TFigures MessageBoxLoop(int Rounds)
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
    CheckNotRefused("message box", Chain);
    return Summarise(WithoutWarmUp(Chain.Delays));
}

// The modal loop of a class library form; the last call ends it with a ModalResult.
TFigures ShowModalLoop(int Rounds)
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
    CheckNotRefused("ShowModal", Chain);
    return Summarise(WithoutWarmUp(Chain.Delays));
}

} // namespace

int main(int argc, char** argv)
{
    const int Rounds = argc > 1 ? atoi(argv[1]) : kDefaultRounds;
    if (Rounds <= 0) {
        fprintf(stderr, "usage: bench_deferred_delay [rounds per block]\n");
        return 2;
    }
    SetTimer(nullptr, 0, kWatchdogMs, Watchdog);
    // A form is showing throughout, as the IDE's main window is. (Under Wine, a
    // process with no window shown takes noticeably longer per round.)
    TForm* MainForm = new TForm(Application);
    MainForm->SetCaption("deferred_delay main form");
    MainForm->SetBounds(50, 50, 300, 200);
    MainForm->Show();

    std::vector<LONGLONG> Library, Bare;
    for (int Block = 0; Block < kBlocks; ++Block) {
        auto L = PumpingLoop(Rounds + kWarmUp, TChain::PostThroughLibrary, "library");
        auto B = PumpingLoop(Rounds + kWarmUp, PostBare, "bare");
        Library.insert(Library.end(), L.begin(), L.end());
        Bare.insert(Bare.end(), B.begin(), B.end());
    }
    const TFigures Floor = Summarise(Bare);
    const TFigures Plain = Summarise(Library);
    const TFigures Modal = ShowModalLoop(Rounds + kWarmUp);
    const TFigures Box = MessageBoxLoop(Rounds + kWarmUp);
    const std::string Floored = "bare loop of the same Win32 calls";
    bench::Row("deferred call, post to run, own message loop", Figure(Plain), Floored, Figure(Floor),
               Plain.Median / Floor.Median, "<= 1.1", bench::SpreadCell(Plain.Spread, Floor.Spread));
    bench::Row("deferred call inside a `ShowModal` loop", Figure(Modal), Floored, Figure(Floor),
               Modal.Median / Floor.Median, "", bench::SpreadCell(Modal.Spread, Floor.Spread));
    bench::Row("deferred call inside a message box's loop", Figure(Box), Floored, Figure(Floor),
               Box.Median / Floor.Median, "", bench::SpreadCell(Box.Spread, Floor.Spread));
    delete MainForm;
    return 0;
}
