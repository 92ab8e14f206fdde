// What recording costs the IDE's user-interface thread: the time one message takes
// with the recorder's hooks in place beside the time with a bare pair of the same
// hooks (WH_CALLWNDPROC and WH_GETMESSAGE, each only passing the message on), the
// floor of any recorder that hooks, in turns in one run. Two kinds, the two ways the hooks are entered:
//   sent     SendMessage of WM_GETTEXTLENGTH to an edit of an IDE form: the
//            WH_CALLWNDPROC hook (what every sent message pays)
//   input    a key release posted to that edit, taken and dispatched: the
//            WH_GETMESSAGE hook and the look-up of the control it went to (what
//            each key and mouse button pays)
//
// Runs under Wine (or Windows): bench_record_overhead.exe [messages]. Prints the
// two rows of scripts/bench.sh's table (BenchTable.h).
#include "BenchTable.h"
#include "F_script.h"
#include "Forms.h"
#include "Recorder.h"
#include "ScriptWindowSink.h"
#include "StdCtrls.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

const int kDefaultMessages = 3000;
const int kTurns = 9;

double NsPerMessage(const std::function<void()>& Once, int Messages)
{
    LARGE_INTEGER Frequency, Start, End;
    QueryPerformanceFrequency(&Frequency);
    QueryPerformanceCounter(&Start);
    for (int I = 0; I < Messages; ++I)
        Once();
    QueryPerformanceCounter(&End);
    return 1e9 * static_cast<double>(End.QuadPart - Start.QuadPart) / static_cast<double>(Frequency.QuadPart) /
           Messages;
}

LRESULT CALLBACK BareHook(int Code, WPARAM W, LPARAM L)
{
    return CallNextHookEx(nullptr, Code, W, L);
}

// The floor: the two hooks the recorder sets, doing nothing.
struct TBareHooks {
    HHOOK Hooks[2] = {};
    bool Start()
    {
        Hooks[0] = SetWindowsHookExA(WH_GETMESSAGE, BareHook, nullptr, GetCurrentThreadId());
        Hooks[1] = SetWindowsHookExA(WH_CALLWNDPROC, BareHook, nullptr, GetCurrentThreadId());
        return Hooks[0] && Hooks[1];
    }
    void Stop()
    {
        for (HHOOK& H : Hooks)
            if (H)
                UnhookWindowsHookEx(H), H = nullptr;
    }
};

double Median(std::vector<double> V)
{
    std::sort(V.begin(), V.end());
    return V[V.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    const int Messages = argc > 1 ? std::max(1, atoi(argv[1])) : kDefaultMessages;
    auto* Form = new TForm(Application);
    Form->SetBounds(100, 100, 300, 100);
    auto* Edit = new TEdit(Form);
    Edit->SetName("Edit");
    Edit->SetParent(Form);
    Edit->SetText("some text");
    Form->Show();
    auto* Script = new TScriptForm(Application);
    Application->ProcessMessages();
    const HWND Target = Edit->GetHandle();

    auto Sent = [&] { SendMessageA(Target, WM_GETTEXTLENGTH, 0, 0); };
    auto Input = [&] {
        PostMessageA(Target, WM_KEYUP, VK_SHIFT, 0xC0000001);
        MSG Msg;
        while (PeekMessageA(&Msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&Msg);
    };
    TRecorder Recorder;
    TScriptWindowSink Into(Script);
    TBareHooks Bare;
    // 0, 1: sent, bare hooks and recording; 2, 3: input, the same.
    std::vector<double> Figures[4];
    for (int Turn = 0; Turn < kTurns; ++Turn) {
        if (!Bare.Start()) {
            fprintf(stderr, "the bare hooks were refused\n");
            return 1;
        }
        Figures[0].push_back(NsPerMessage(Sent, Messages));
        Figures[2].push_back(NsPerMessage(Input, Messages));
        Bare.Stop();
        if (!Recorder.Start(&Into)) {
            fprintf(stderr, "the recorder did not start\n");
            return 1;
        }
        Figures[1].push_back(NsPerMessage(Sent, Messages));
        Figures[3].push_back(NsPerMessage(Input, Messages));
        Recorder.Stop();
    }
    const double SentBare = Median(Figures[0]), SentRecording = Median(Figures[1]);
    const double InputBare = Median(Figures[2]), InputRecording = Median(Figures[3]);
    bench::Row("a sent message while recording (median, `SendMessage` to an IDE edit)",
               bench::Duration(SentRecording / 1e3), "a bare hook pair that only passes it on",
               bench::Duration(SentBare / 1e3), SentRecording / SentBare, "<= 1.1",
               bench::SpreadCell(bench::Spread(Figures[1]), bench::Spread(Figures[0])));
    bench::Row("a key message taken and dispatched while recording (median)",
               bench::Duration(InputRecording / 1e3), "a bare hook pair that only passes it on",
               bench::Duration(InputBare / 1e3), InputRecording / InputBare, "<= 1.1",
               bench::SpreadCell(bench::Spread(Figures[3]), bench::Spread(Figures[2])));
    const int Lines = Script->ScriptMemo->GetLines()->Count();
    DoneApplication();
    // Nothing of this is the person's: a line here would be a fault.
    return Lines == 0 ? 0 : 1;
}
