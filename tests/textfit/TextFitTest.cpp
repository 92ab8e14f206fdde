// Every window a person meets, measured as it is drawn: each button, check box,
// label and tab of every form (the package's, the companion's, the IDE's) and of
// the message boxes the class library shows, with the font its window really
// uses, must fit the room its window gives it. The same binary runs under the
// null driver and under the X11 driver on a private X server (text_fit_x11).
//
// What is measured goes by the system control a window is drawn by and its style,
// not by the component's own settings, so a centred label (a STATIC that wraps
// whatever the component asked for) is measured the way it is drawn.
#include "AboutForm.h"
#include "Buttons.h"
#include "CompileForm.h"
#include "EditorForm.h"
#include "EnvironmentForm.h"
#include "FindForm.h"
#include "F_script.h"
#include "FileNameForm.h"
#include "InspectorForm.h"
#include "InstallPackagesForm.h"
#include "MainForm.h"
#include "ProjectManagerForm.h"
#include "ProjectOptionsForm.h"
#include "QuorvelInspector.h"
#include "ReplayForm.h"
#include "RepositoryForm.h"

#include "ComCtrls.h"
#include "Forms.h"
#include "Graphics.h"
#include "StdCtrls.h"
#include "tests/support/TestSupport.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

struct TMeasured {
    int Controls = 0;               // windows that show text and were measured
    std::vector<std::string> Cut;   // one line per text that does not fit
};

std::string WindowText(HWND Window)
{
    char Buffer[1024] = {};
    GetWindowTextA(Window, Buffer, sizeof Buffer);
    return Buffer;
}

std::string ClassOf(HWND Window)
{
    char Buffer[64] = {};
    GetClassNameA(Window, Buffer, sizeof Buffer);
    return Buffer;
}

// The system class a window is drawn by: the class library's controls are
// superclasses named after their component class (TButton is a BUTTON).
std::string DrawnAs(HWND Window)
{
    TControl* Control = TControl::FindControl(Window);
    if (dynamic_cast<TButton*>(Control) || dynamic_cast<TCheckBox*>(Control))
        return "Button";
    if (dynamic_cast<TLabel*>(Control))
        return "Static";
    if (dynamic_cast<TPageControl*>(Control))
        return WC_TABCONTROLA;
    if (dynamic_cast<TSpeedButton*>(Control))
        return "SpeedButton";
    return ClassOf(Window);
}

// The size DrawTextA gives Text in the window's own font (WM_GETFONT; the system
// font when the window has none, as the control itself would draw).
SIZE TextSize(HWND Window, const std::string& Text, UINT Flags, int WrapWidth = 0)
{
    HDC DC = GetDC(Window);
    auto Font = reinterpret_cast<HFONT>(SendMessageA(Window, WM_GETFONT, 0, 0));
    HGDIOBJ Old = SelectObject(DC, Font ? Font : GetStockObject(SYSTEM_FONT));
    RECT R{0, 0, WrapWidth, 0};
    DrawTextA(DC, Text.c_str(), static_cast<int>(Text.size()), &R, Flags | DT_CALCRECT);
    SelectObject(DC, Old);
    ReleaseDC(Window, DC);
    return {R.right - R.left, R.bottom - R.top};
}

void Check(TMeasured& M, HWND Window, const std::string& What, SIZE Need, int RoomW, int RoomH)
{
    ++M.Controls;
    if (Need.cx <= RoomW && Need.cy <= RoomH)
        return;
    char Line[1400];
        TControl* Control = TControl::FindControl(Window);
    const std::string Name = Control ? Control->GetName().c_str() : ClassOf(Window);
    snprintf(Line, sizeof Line, "%s \"%s\" needs %ld x %ld, has %d x %d", Name.c_str(), What.c_str(), Need.cx,
             Need.cy, RoomW, RoomH);
    M.Cut.push_back(Line);
}

void MeasureTabs(TMeasured& M, HWND Tabs)
{
    const int Count = static_cast<int>(SendMessageA(Tabs, TCM_GETITEMCOUNT, 0, 0));
    for (int I = 0; I < Count; ++I) {
        char Caption[256] = {};
        TCITEMA Item{};
        Item.mask = TCIF_TEXT;
        Item.pszText = Caption;
        Item.cchTextMax = sizeof Caption;
        SendMessageA(Tabs, TCM_GETITEMA, I, reinterpret_cast<LPARAM>(&Item));
        RECT R{};
        SendMessageA(Tabs, TCM_GETITEMRECT, I, reinterpret_cast<LPARAM>(&R));
        Check(M, Tabs, Caption, TextSize(Tabs, Caption, DT_SINGLELINE), R.right - R.left, R.bottom - R.top);
    }
}

// Measures one window by what it draws; windows that show no text of their own
// (edits, lists, pages, images) are left out.
void MeasureWindow(TMeasured& M, HWND Window)
{
    const std::string Class = DrawnAs(Window);
    const LONG Style = GetWindowLongA(Window, GWL_STYLE);
    RECT Client{};
    GetClientRect(Window, &Client);
    const int W = Client.right, H = Client.bottom;
    const std::string Text = WindowText(Window);

    if (Class == WC_TABCONTROLA) {
        MeasureTabs(M, Window);
        return;
    }
    if (Text.empty())
        return;
    if (Class == "SpeedButton") {
        // Drawn inside its edge, centred on one line.
        const int Edge = GetSystemMetrics(SM_CXEDGE);
        Check(M, Window, Text, TextSize(Window, Text, DT_SINGLELINE), W - 2 * Edge, H - 2 * Edge);
        return;
    }
    if (lstrcmpiA(Class.c_str(), "Button") == 0) {
        switch (Style & BS_TYPEMASK) {
        case BS_PUSHBUTTON:
        case BS_DEFPUSHBUTTON: {
            // The caption is drawn inside the button's raised edge.
            const int Edge = GetSystemMetrics(SM_CXEDGE);
            Check(M, Window, Text, TextSize(Window, Text, DT_SINGLELINE), W - 2 * Edge, H - 2 * Edge);
            return;
        }
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE:
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON: {
            // Beside the box, a gap of half a digit's width.
            const SIZE Digit = TextSize(Window, "0", DT_SINGLELINE);
            const int Box = GetSystemMetrics(SM_CXMENUCHECK) + (Digit.cx + 1) / 2;
            Check(M, Window, Text, TextSize(Window, Text, DT_SINGLELINE), W - Box, H);
            return;
        }
        default:
            return;
        }
    }
    if (lstrcmpiA(Class.c_str(), "Static") == 0) {
        const LONG Kind = Style & SS_TYPEMASK;
        const UINT Prefix = (Style & SS_NOPREFIX) ? DT_NOPREFIX : 0;
        if (Kind == SS_LEFT || Kind == SS_CENTER || Kind == SS_RIGHT) {
            // A wrapping static: every line within the width, all lines within the height.
            Check(M, Window, Text, TextSize(Window, Text, DT_WORDBREAK | DT_EXPANDTABS | Prefix, W), W, H);
        } else if (Kind == SS_LEFTNOWORDWRAP || Kind == SS_SIMPLE) {
            Check(M, Window, Text, TextSize(Window, Text, DT_SINGLELINE | DT_EXPANDTABS | Prefix), W, H);
        }
    }
}

BOOL CALLBACK MeasureChild(HWND Child, LPARAM Data)
{
    MeasureWindow(*reinterpret_cast<TMeasured*>(Data), Child);
    return TRUE;
}

TMeasured MeasureTree(HWND Top)
{
    TMeasured M;
    EnumChildWindows(Top, MeasureChild, reinterpret_cast<LPARAM>(&M));
    return M;
}

// Every control of the form gets its window, the ones on pages not shown included.
// A compile whose counts run to thousands, with a unit that has an error.
TCompileJob LongCompileJob()
{
    TCompileJob Job;
    Job.Target = "Project1.exe";
    AnsiString Lines;
    for (int I = 0; I < 12000; ++I)
        Lines += I % 2000 == 0 ? "#warning w\n" : "x\n";
    Job.Units = {{0, "Unit1.cpp", Lines, "Unit1.h", ""}, {1, "Unit12.cpp", Lines + "#error e\n", "Unit12.h", ""}};
    return Job;
}

void MakeEveryWindow(TComponent* Form)
{
    for (int I = 0; I < Form->ComponentCount(); ++I)
        if (auto* Control = dynamic_cast<TControl*>(Form->GetComponent(I)))
            Control->GetHandle();
}

std::string Joined(const std::vector<std::string>& Lines)
{
    std::string All;
    for (const std::string& L : Lines)
        All += "\n  " + L;
    return All;
}

struct TFormCase {
    const char* Name;
    std::function<TCustomForm*()> Make;
    // Puts the longest text the form shows at run time into it, the way the form does.
    std::function<void(TCustomForm*)> Prepare = nullptr;
};

const TFormCase kForms[] = {
    {"ScriptForm", [] { return new TScriptForm(Application); }},
    {"ReplayForm", [] { return new TReplayForm(Application); }},
    {"ReplayFormAfterABadScript", [] { return new TReplayForm(Application); },
     [](TCustomForm* F) { static_cast<TReplayForm*>(F)->Replay("not a line of script"); }},
    // Held at a failed line: the status and the row beside the line.
    {"ReplayFormHoldingAtAFailedLine", [] { return new TReplayForm(Application); },
     [](TCustomForm* F) {
         auto* R = static_cast<TReplayForm*>(F);
         R->Replay("CheckEditText(\"Application->Nothing[TEdit]\",\"x\");");
         for (int I = 0; I < 100 && R->Debugger().Hold() == hkNone; ++I)
             Application->ProcessMessages();
     }},
    // The longest thing its status line says: Record Here without the inspector.
    {"ReplayFormWithoutTheInspector", [] { return new TReplayForm(Application); },
     [](TCustomForm* F) { static_cast<TReplayForm*>(F)->bRecordHereClick(nullptr); }},
    {"QuorvelInspector", [] { return new TQuorvelInspector(Application); }},
    // Its longest note and status: a label framed through its parent's window, and
    // the setting that moves script windows turned on.
    {"QuorvelInspectorAtALabel", [] { return new TQuorvelInspector(Application); },
     [](TCustomForm* F) {
         auto* I = static_cast<TQuorvelInspector*>(F);
         I->Select(I->FinderLabel, false);
         I->MoveBesideBox->SetChecked(true);
     }},
    {"MainForm", [] { return new TMainForm(Application); }},
    {"InspectorForm", [] { return new TInspectorForm(Application); }},
    {"EditorForm", [] { return new TEditorForm(Application); }},
    {"RepositoryForm", [] { return new TRepositoryForm(Application); }},
    {"ProjectOptionsForm", [] { return new TProjectOptionsForm(Application); }},
    {"InstallPackagesForm", [] { return new TInstallPackagesForm(Application); }},
    {"AboutForm", [] { return new TAboutForm(Application); },
     [](TCustomForm* F) { static_cast<TAboutForm*>(F)->ShowCounts(12, 34); }},
    {"FileNameForm", [] { return new TFileNameForm(Application); }},
    {"CompileFormRunning", [] { return new TCompileForm(Application); },
     [](TCustomForm* F) { static_cast<TCompileForm*>(F)->Prepare(LongCompileJob()); }},
    {"CompileFormDoneWithErrors", [] { return new TCompileForm(Application); },
     [](TCustomForm* F) {
         auto* C = static_cast<TCompileForm*>(F);
         C->Prepare(LongCompileJob());
         while (!C->Finished())
             C->StepTimerTimer(nullptr);
     }},
    {"FindForm", [] { return new TFindForm(Application); },
     [](TCustomForm* F) { static_cast<TFindForm*>(F)->Prepare(false, {"TForm1"}, {}, {}, ""); }},
    {"ReplaceForm", [] { return new TFindForm(Application); },
     [](TCustomForm* F) { static_cast<TFindForm*>(F)->Prepare(true, {"TForm1"}, {"TMainForm"}, {}, ""); }},
    {"EnvironmentForm", [] { return new TEnvironmentForm(Application); },
     [](TCustomForm* F) { static_cast<TEnvironmentForm*>(F)->LoadFrom(TEnvironment(), 1500); }},
    {"ProjectManagerForm", [] { return new TProjectManagerForm(Application); },
     [](TCustomForm* F) {
         TProject Project;
         Project.Units = {{"Unit1", "", "", "Form1"}, {"Unit2", "", "", ""}};
         static_cast<TProjectManagerForm*>(F)->ShowProject(Project);
     }},
};

void PrintTo(const TFormCase& C, std::ostream* Out) { *Out << C.Name; }

class FormText : public ::testing::TestWithParam<TFormCase> {};

TEST_P(FormText, EveryCaptionFitsItsControl)
{
    TWatchdog Dog(20000, GetParam().Name);
    std::unique_ptr<TCustomForm> Form(GetParam().Make());
    if (GetParam().Prepare)
        GetParam().Prepare(Form.get());
    Form->Show();
    MakeEveryWindow(Form.get());
    // Under X11 the queue is seldom empty (exposures): a short pump lays the form out.
    PumpPending(200);
    const TMeasured M = MeasureTree(Form->GetHandle());
    EXPECT_GT(M.Controls, 0) << GetParam().Name << ": no control with text was found";
    EXPECT_TRUE(M.Cut.empty()) << GetParam().Name << ": " << M.Cut.size() << " of " << M.Controls
                               << " texts do not fit:" << Joined(M.Cut);
}

INSTANTIATE_TEST_SUITE_P(AllForms, FormText, ::testing::ValuesIn(kForms),
                         [](const ::testing::TestParamInfo<TFormCase>& Info) { return Info.param.Name; });

// The boxes the class library shows: the one-line "Failed" box and an exception's
// report with a long text, each measured while it is up.
struct TBoxCase {
    const char* Name;
    const char* Text;
};

const TBoxCase kBoxes[] = {
    {"Failed", "Failed"},
    {"LongReport", "Cannot open the file C:\\Projects\\Quorvel\\examples\\a script with a rather long name.txt: "
                   "the system cannot find the path specified. Check the name and try again."},
};

BOOL CALLBACK FindShownBox(HWND Window, LPARAM Data)
{
    if (ClassOf(Window) != "#32770" || !IsWindowVisible(Window))
        return TRUE;
    *reinterpret_cast<HWND*>(Data) = Window;
    return FALSE;
}

// The message box of this thread that is on screen now, or null.
HWND ShownBox()
{
    HWND Found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindShownBox, reinterpret_cast<LPARAM>(&Found));
    return Found;
}

void PrintTo(const TBoxCase& C, std::ostream* Out) { *Out << C.Name; }

class BoxText : public ::testing::TestWithParam<TBoxCase> {};

TEST_P(BoxText, EveryTextFitsItsControl)
{
    TWatchdog Dog(20000, "a message box");
    TMeasured M;
    TMessageBoxAnswerer Answer([&M](const TAnsweredBox&) {
        // Asked while the box is up.
        M = MeasureTree(ShownBox());
        return IDOK;
    });
    Application->MessageBox(GetParam().Text, GetParam().Name, MB_OK);
    ASSERT_EQ(1u, Answer.Count()) << "the box was not seen";
    EXPECT_GE(M.Controls, 2) << "the box's text and its button were not found";
    EXPECT_TRUE(M.Cut.empty()) << M.Cut.size() << " texts do not fit:" << Joined(M.Cut);
}

INSTANTIATE_TEST_SUITE_P(ClassLibraryBoxes, BoxText, ::testing::ValuesIn(kBoxes),
                         [](const ::testing::TestParamInfo<TBoxCase>& Info) { return Info.param.Name; });

// The faces the layouts name are the ones GDI gives: the layouts' sizes were made
// for them. "ClickMenuItem" is 70 pixels in the raster MS Sans Serif at -11; a
// substitute face makes it wider than its 75-pixel button allows.
struct TFaceCase {
    const char* Asked;
    const char* Given;
    int TextHeight;
    int ClickMenuItemWidth; // 0: not checked
};

const TFaceCase kFaces[] = {
    {"MS Sans Serif", "MS Sans Serif", 13, 70},
    {"Tahoma", "Tahoma", 0, 0},
    // A substitute by the registry's FontSubstitutes answers the name asked for;
    // with no font behind it GDI names the face it fell back on.
    {"MS Shell Dlg", "MS Shell Dlg", 0, 0},
};

void PrintTo(const TFaceCase& C, std::ostream* Out) { *Out << C.Asked; }

class Face : public ::testing::TestWithParam<TFaceCase> {};

TEST_P(Face, IsTheOneTheLayoutsNamed)
{
    const TFaceCase& C = GetParam();
    TFont Font;
    Font.SetName(C.Asked);
    Font.SetHeight(-11);
    HDC DC = GetDC(nullptr);
    HGDIOBJ Old = SelectObject(DC, Font.GetHandle());
    char Given[LF_FACESIZE] = {};
    GetTextFaceA(DC, sizeof Given, Given);
    TEXTMETRICA Metrics{};
    GetTextMetricsA(DC, &Metrics);
    SIZE Extent{};
    GetTextExtentPoint32A(DC, "ClickMenuItem", 13, &Extent);
    SelectObject(DC, Old);
    ReleaseDC(nullptr, DC);

    EXPECT_STREQ(C.Given, Given) << "\"" << C.Asked << "\" -11 came back as another face: are Wine's fonts in "
                                    "the prefix's C:\\windows\\Fonts?";
    if (C.TextHeight) {
        EXPECT_EQ(C.TextHeight, Metrics.tmHeight) << C.Asked << " -11: text height";
    }
    if (C.ClickMenuItemWidth) {
        EXPECT_EQ(C.ClickMenuItemWidth, Extent.cx) << C.Asked << " -11: width of \"ClickMenuItem\"";
    }
}

INSTANTIATE_TEST_SUITE_P(LayoutFaces, Face, ::testing::ValuesIn(kFaces),
                         [](const ::testing::TestParamInfo<TFaceCase>& Info) {
                             std::string Name = Info.param.Asked;
                             for (char& Ch : Name)
                                 if (!isalnum(static_cast<unsigned char>(Ch)))
                                     Ch = '_';
                             return Name;
                         });

} // namespace
