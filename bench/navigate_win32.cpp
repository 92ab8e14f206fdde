// Navigate in a real script window under Wine: a component with 100, 1,000 and
// 10,000 children, the Hierarchy and Property lists being real list boxes. Beside
// each figure, its floor measured in the same run: the same labels put into the same
// list box directly (redraw off, LB_RESETCONTENT, LB_ADDSTRING per label, redraw
// on), with no lookups at all.
//
// Prints name=value lines (microseconds).
#include "F_script.h"

#include "Quorvel_nav.h"

#include <algorithm>
#include <functional>
#include <cstdio>
#include <vector>
#include <windows.h>

namespace {

double Now()
{
    static LARGE_INTEGER Freq = [] {
        LARGE_INTEGER F;
        QueryPerformanceFrequency(&F);
        return F;
    }();
    LARGE_INTEGER T;
    QueryPerformanceCounter(&T);
    return static_cast<double>(T.QuadPart) * 1e6 / static_cast<double>(Freq.QuadPart);
}

struct TStats {
    double Median, P99;
};

TStats Measure(int Runs, const std::function<void()>& Body)
{
    std::vector<double> Us;
    Us.reserve(static_cast<size_t>(Runs));
    for (int I = 0; I < Runs; ++I) {
        double T0 = Now();
        Body();
        Us.push_back(Now() - T0);
    }
    std::sort(Us.begin(), Us.end());
    return {Us[Us.size() / 2], Us[std::min(Us.size() - 1, Us.size() * 99 / 100)]};
}

} // namespace

int main()
{
    auto* Window = new TScriptForm(Application);
    Window->Show();
    Window->PageControl->SetActivePage(Window->Interactive);
    HWND List = Window->Hierarchy->GetHandle();

    for (int Children : {100, 1000, 10000}) {
        auto* Holder = new TComponent(Application);
        Holder->SetName("Holder" + IntToStr(Children));
        for (int I = 0; I < Children; ++I) {
            auto* C = new TComponent(Holder);
            if (I % 3 != 2) // a third nameless: they carry occurrence suffixes
                C->SetName("Child" + IntToStr(I));
        }
        const AnsiString Path = "Application->" + LabelOfChild(Application, Holder);
        const std::vector<AnsiString> Labels = LabelsOfChildren(Holder);
        const int Runs = Children >= 10000 ? 20 : 200;

        TStats Nav = Measure(Runs, [&] { Window->Navigate(Path); });
        TStats Floor = Measure(Runs, [&] {
            SendMessageA(List, WM_SETREDRAW, FALSE, 0);
            SendMessageA(List, LB_RESETCONTENT, 0, 0);
            SendMessageA(List, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(".."));
            for (const AnsiString& L : Labels)
                SendMessageA(List, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L.c_str()));
            SendMessageA(List, WM_SETREDRAW, TRUE, 0);
            RedrawWindow(List, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE);
        });
        std::printf("navigate_children=%d navigate_median_us=%.0f navigate_p99_us=%.0f "
                    "listbox_fill_median_us=%.0f ratio=%.2f\n",
                    Children, Nav.Median, Nav.P99, Floor.Median, Nav.Median / Floor.Median);
        std::fflush(stdout);
        delete Holder;
    }
    delete Window;
    return 0;
}
