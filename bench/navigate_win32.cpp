// Navigate in a real script window under Wine: a component with 1,000, 10,000 and
// 100,000 children, the Hierarchy and Property lists being real list boxes. Beside
// each figure, baselines measured in the same run, taking turns with it:
//  - the floor: a plain LISTBOX of the same style, size and font, in a window of
//    our own, made and filled without the class library (redraw off,
//    LB_RESETCONTENT, LB_ADDSTRING per label, redraw on), with labels made in the
//    timing from a plain array of the children's names and classes, as Navigate
//    makes its own in the timing;
//  - the same labels sent the same way to the class library's list box, which
//    adds only the library's window procedure to the floor.
// And the move a person makes from the root to a holder: the root shown, then the
// holder's row clicked, the first time for each of several holders and then again,
// beside the floor's two fills of the same labels.
//
// Prints table rows (see BenchTable.h).
#include "F_script.h"

#include "Quorvel_nav.h"
#include "Win32Bench.h"

#include <unordered_map>
#include <string>
#include <utility>
#include <vector>

namespace {

void FillList(HWND List, const std::vector<AnsiString>& Labels)
{
    SendMessageA(List, WM_SETREDRAW, FALSE, 0);
    SendMessageA(List, LB_RESETCONTENT, 0, 0);
    SendMessageA(List, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(".."));
    for (const AnsiString& L : Labels)
        SendMessageA(List, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L.c_str()));
    SendMessageA(List, WM_SETREDRAW, TRUE, 0);
    RedrawWindow(List, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE);
}

// A shown top-level window with a LISTBOX like Like (style, size, font), both
// plain Win32. The library's list box is made with a vertical scroll bar, which
// the LISTBOX hides while its lines fit (so Like's style lacks it then) and shows,
// re-laying its frame, when they do not: the plain one is made with it too.
HWND MakePlainListBox(HWND Like)
{
    WNDCLASSEXA Class{};
    Class.cbSize = sizeof Class;
    Class.lpfnWndProc = DefWindowProcA;
    Class.hInstance = GetModuleHandleA(nullptr);
    Class.lpszClassName = "BenchPlainFrame";
    RegisterClassExA(&Class);
    RECT R;
    GetWindowRect(Like, &R);
    HWND Frame = CreateWindowExA(0, Class.lpszClassName, "plain", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 400, 100,
                                 400, 300, nullptr, nullptr, Class.hInstance, nullptr);
    HWND List = CreateWindowExA(static_cast<DWORD>(GetWindowLongA(Like, GWL_EXSTYLE)), "LISTBOX", "",
                                static_cast<DWORD>(GetWindowLongA(Like, GWL_STYLE)) | WS_VSCROLL, 8, 8, R.right - R.left,
                                R.bottom - R.top, Frame, nullptr, Class.hInstance, nullptr);
    SendMessageA(List, WM_SETFONT, SendMessageA(Like, WM_GETFONT, 0, 0), FALSE);
    return List;
}

using TKinds = std::vector<std::pair<AnsiString, AnsiString>>;

TKinds KindsOf(TComponent* Owner)
{
    TKinds Kinds;
    for (int I = 0; I < Owner->ComponentCount(); ++I)
        Kinds.emplace_back(Owner->GetComponent(I)->GetName(), Owner->GetComponent(I)->ClassName());
    return Kinds;
}

// The labels of a plain array of names and classes: the occurrences of each kind
// counted in one pass.
std::vector<AnsiString> PlainLabels(const TKinds& Kinds)
{
    std::unordered_map<std::string, int> Seen;
    Seen.reserve(Kinds.size());
    std::vector<AnsiString> Labels;
    Labels.reserve(Kinds.size());
    for (const auto& K : Kinds) {
        const int Count = ++Seen[K.first + '\0' + K.second];
        Labels.push_back(K.first + "[" + K.second + "]" + (Count >= 2 ? std::to_string(Count) : std::string()));
    }
    return Labels;
}

void PumpPending()
{
    MSG Msg;
    while (PeekMessageA(&Msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&Msg);
        DispatchMessageA(&Msg);
    }
}

// A holder of Children components under the application, a third nameless.
TComponent* MakeHolder(const AnsiString& Name, int Children)
{
    auto* Holder = new TComponent(Application);
    Holder->SetName(Name);
    for (int I = 0; I < Children; ++I) {
        auto* C = new TComponent(Holder);
        if (I % 3 != 2) // a third nameless: they carry occurrence suffixes
            C->SetName("Child" + IntToStr(I));
    }
    return Holder;
}

// A person's move: the root shown, then the holder's row clicked.
void MoveToHolder(TScriptForm* Window, TComponent* Holder)
{
    Window->Navigate("Application");
    const int Row = Window->Hierarchy->GetItems()->IndexOf(LabelOfChild(Application, Holder));
    Window->Hierarchy->SetItemIndex(Row);
    Window->HierarchyClick(Window->Hierarchy);
}

} // namespace

int main()
{
    auto* Window = new TScriptForm(Application);
    Window->Show();
    Window->PageControl->SetActivePage(Window->Interactive);
    HWND LibraryList = Window->Hierarchy->GetHandle();
    HWND PlainList = MakePlainListBox(LibraryList);
    PumpPending();

    for (int Children : {1000, 10000, 100000}) {
        TComponent* Holder = MakeHolder("Holder" + IntToStr(Children), Children);
        const AnsiString Path = "Application->" + LabelOfChild(Application, Holder);
        const TKinds Kinds = KindsOf(Holder);
        const int Runs = Children >= 100000 ? 7 : Children >= 10000 ? 21 : 101;

        const auto Stats = bench::MeasureInTurns(Runs, {
            [&] { Window->Navigate(Path); },
            [&] { FillList(PlainList, PlainLabels(Kinds)); },
            [&] { FillList(LibraryList, PlainLabels(Kinds)); },
        });
        PumpPending();
        const std::string What = "`Navigate`, " + bench::Count(Children) + " children, labels made in each (median)";
        const std::string Target = Children == 10000 ? "<= 2" : Children == 100000 ? "< 0.5 s" : "";
        const std::string Figure = bench::Duration(Stats[0].Median);
        bench::Row(What, Figure, "plain `LISTBOX` fill of labels from a plain array", bench::Duration(Stats[1].Median),
                   Stats[0].Median / Stats[1].Median, Target, bench::SpreadCell(Stats[0].Spread, Stats[1].Spread));
        bench::Row(What, Figure, "the library's list box filled the same way", bench::Duration(Stats[2].Median),
                   Stats[0].Median / Stats[2].Median, "", bench::SpreadCell(Stats[0].Spread, Stats[2].Spread));

        if (Children == 10000) {
            // The move from the root, the first time for each of several holders
            // (nothing of theirs shown before), then again and again to one.
            const TKinds RootKinds = KindsOf(Application);
            auto PlainMove = [&] {
                FillList(PlainList, PlainLabels(RootKinds));
                FillList(PlainList, PlainLabels(Kinds));
            };
            std::vector<TComponent*> Fresh;
            for (int I = 0; I < 7; ++I)
                Fresh.push_back(MakeHolder("Fresh" + IntToStr(I), Children));
            std::vector<double> First, FirstFloor;
            for (TComponent* H : Fresh) {
                double T0 = bench::NowUs();
                MoveToHolder(Window, H);
                First.push_back(bench::NowUs() - T0);
                if (LabelOfChild(Application, H) != Window->Path->GetText().substr(13)) {
                    std::fprintf(stderr, "navigate: the move did not reach its holder\n");
                    return 1;
                }
                T0 = bench::NowUs();
                PlainMove();
                FirstFloor.push_back(bench::NowUs() - T0);
            }
            for (TComponent* H : Fresh)
                delete H;
            const bench::TStats F = bench::Summarise(First), FF = bench::Summarise(FirstFloor);
            bench::Row("root to a holder of 10,000 children as a person moves (the root shown, the holder's row clicked), first time (median of 7 holders)",
                       bench::Duration(F.Median), "the plain list filled with the same two lists of labels",
                       bench::Duration(FF.Median), F.Median / FF.Median, "<= 2",
                       bench::SpreadCell(F.Spread, FF.Spread));
            const auto Again = bench::MeasureInTurns(Runs, {
                [&] { MoveToHolder(Window, Holder); },
                PlainMove,
            });
            bench::Row("root to the same holder again (median)", bench::Duration(Again[0].Median),
                       "the plain list filled with the same two lists of labels", bench::Duration(Again[1].Median),
                       Again[0].Median / Again[1].Median, "<= 2",
                       bench::SpreadCell(Again[0].Spread, Again[1].Spread));
            PumpPending();
        }
        delete Holder;
    }
    DestroyWindow(GetParent(PlainList));
    delete Window;
    return 0;
}
