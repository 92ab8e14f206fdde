// Navigate in a real script window under Wine: a component with 1,000, 10,000 and
// 100,000 children, the Hierarchy and Property lists being real list boxes. Beside
// each figure, two baselines measured in the same run, taking turns with it:
//  - the floor: a plain LISTBOX of the same style, size and font, in a window of
//    our own, made and filled without the class library (redraw off,
//    LB_RESETCONTENT, LB_ADDSTRING per label, redraw on);
//  - the same labels sent the same way to the class library's list box, which
//    adds only the library's window procedure to the floor.
//
// Prints table rows (see BenchTable.h).
#include "F_script.h"

#include "Quorvel_nav.h"
#include "Win32Bench.h"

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
// plain Win32.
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
                                static_cast<DWORD>(GetWindowLongA(Like, GWL_STYLE)), 8, 8, R.right - R.left,
                                R.bottom - R.top, Frame, nullptr, Class.hInstance, nullptr);
    SendMessageA(List, WM_SETFONT, SendMessageA(Like, WM_GETFONT, 0, 0), FALSE);
    return List;
}

void PumpPending()
{
    MSG Msg;
    while (PeekMessageA(&Msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&Msg);
        DispatchMessageA(&Msg);
    }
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
        auto* Holder = new TComponent(Application);
        Holder->SetName("Holder" + IntToStr(Children));
        for (int I = 0; I < Children; ++I) {
            auto* C = new TComponent(Holder);
            if (I % 3 != 2) // a third nameless: they carry occurrence suffixes
                C->SetName("Child" + IntToStr(I));
        }
        const AnsiString Path = "Application->" + LabelOfChild(Application, Holder);
        const std::vector<AnsiString> Labels = LabelsOfChildren(Holder);
        const int Runs = Children >= 100000 ? 5 : Children >= 10000 ? 20 : 100;

        const auto Stats = bench::MeasureInTurns(Runs, {
            [&] { Window->Navigate(Path); },
            [&] { FillList(PlainList, Labels); },
            [&] { FillList(LibraryList, Labels); },
        });
        PumpPending();
        const std::string What = "`Navigate`, " + bench::Count(Children) + " children (median)";
        const std::string Target = Children == 10000 ? "<= 2.5" : Children == 100000 ? "< 0.5 s" : "";
        const std::string Figure = bench::Duration(Stats[0].Median);
        bench::Row(What, Figure, "plain `LISTBOX` fill of the same labels", bench::Duration(Stats[1].Median),
                   Stats[0].Median / Stats[1].Median, Target);
        bench::Row(What, Figure, "the library's list box filled the same way", bench::Duration(Stats[2].Median),
                   Stats[0].Median / Stats[2].Median, "");
        delete Holder;
    }
    DestroyWindow(GetParent(PlainList));
    delete Window;
    return 0;
}
