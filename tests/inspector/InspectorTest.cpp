// The inspector on the demo IDE, driven with real input (SendInput): the finder
// dragged onto every control of the IDE and of a modal dialog, the hotkey while the
// dialog runs, a separator picked from an open menu, the highlight frame, the tree
// following forms as they come and go, a path sent to a script window, and checks
// added for the controls of a modal dialog, replayed on a fresh IDE.
#include "QuorvelInspector.h"

#include "ExptIntf.h"
#include "Ide.h"
#include "tests/support/IdeSupport.h"
#include "EditorForm.h"
#include "InspectorForm.h"
#include "F_script.h"
#include "MainForm.h"
#include "Quorvel_nav.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Each test starts a demo IDE in the test's own process, opens the inspector from its menu item,
// sends mouse and key input at screen points worked out from live window rectangles, and then
// reads the inspector's fields. A modal dialog or an open menu keeps the thread in a loop of its
// own, so the code for that time is handed over beforehand and a ticker runs it from inside that
// loop. Results found there are stored in locals of the test and compared once the loop has ended.
// The fixture holds the IDE, and the IDE's shutdown must also free the inspector. The last test
// goes one step further and replays the lines it gathered in a fresh IDE.
const char kMain[] = "Application->MainForm[TMainForm]";

RECT WindowRect(HWND W)
{
    RECT R{};
    GetWindowRect(W, &R);
    return R;
}

POINT Centre(const RECT& R)
{
    // Integer halves, rounded toward zero: left 10 and right 21 give 15. The result stays in
    // screen coordinates, which the mouse helpers expect.
    return {(R.left + R.right) / 2, (R.top + R.bottom) / 2};
}

// A point of the control's window where the window manager itself finds that window
// (no child, sibling or other window over it), or false.
bool OwnPoint(TWinControl* C, POINT& P)
{
    const RECT R = WindowRect(C->GetHandle());
    // The centre comes first, then four points 3 pixels inside the corners. The right and bottom
    // edges of a window rectangle lie just outside it: for a window from 100 to 200 the last pixel
    // is 199, so 196 is as far in as 103 is on the left. A container whose children cover its
    // middle can still be hit near an edge.
    const POINT Tries[] = {Centre(R), {R.left + 3, R.top + 3}, {R.right - 4, R.bottom - 4},
                           {R.left + 3, R.bottom - 4}, {R.right - 4, R.top + 3}};
    for (POINT T : Tries)
        if (WindowFromPoint(T) == C->GetHandle()) {
            P = T;
            return true;
        }
    // P is left as it was, so a caller must look at the answer before using the point.
    return false;
}

// Every windowed control of Form on screen now.
std::vector<TWinControl*> ShownControls(TComponent* Form)
{
    std::vector<TWinControl*> Out;
    // Goes by ownership, not by parent, so a control deep inside panels or tab sheets is listed
    // when the form owns it. HandleAllocated is asked before GetHandle, so a control without a
    // window yet is passed over. Controls on a page that is not showing are invisible and drop out
    // too.
    for (int I = 0; I < Form->ComponentCount(); ++I)
        if (auto* W = dynamic_cast<TWinControl*>(Form->GetComponent(I)))
            if (W->HandleAllocated() && IsWindowVisible(W->GetHandle()))
                Out.push_back(W);
    return Out;
}

// Runs Act once from whatever loop the thread is in then (a modal dialog's, a menu's).
class TSoon {
public:
    // The ticker's callback holds this object's address, so a TSoon must stay where it was built
    // until the act has run.
    explicit TSoon(std::function<void()> Act, UINT DelayMs = 50) : FAct(std::move(Act))
    {
        FTicker = std::make_unique<idetest::TTicker>(DelayMs, [this] {
            if (FDone)
                return;
            // Set before the act runs, because the act may pump messages and the ticker can then
            // fire again inside it; with the two lines swapped the act would start a second time
            // within itself.
            FDone = true;
            FAct();
        });
    }
    // True from the moment the act starts, not when it ends. Callers therefore also wait for what
    // the act brings about, such as the dialog or the menu being gone.
    bool Done() const { return FDone; }

private:
    std::function<void()> FAct;
    bool FDone = false;
    // Declared last so that it is destroyed first: its callback uses FAct and FDone, which must
    // still exist while the ticker does.
    std::unique_ptr<idetest::TTicker> FTicker;
};

} // namespace

// Gives each test its own IDE with the inspector already open. The helpers build on one another:
// PointAtEach drags with DragOnto, and WhileOptionsRun lets either of them work inside a modal
// loop.
class InspectorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TWatchdog Dog(15000, "starting the IDE");
        FIde = std::make_unique<TIde>(false);
        FIde->Start({AnsiString(idetest::ExeDir() + "quorvel.bpl"), AnsiString(idetest::ExeDir() + "qvinspect.bpl")},
                    true);
        PumpPending();
        // Opened as a person opens it: its menu item.
        ASSERT_TRUE(ClickMenuItem(AnsiString(kMain) + "->ToolsInspectorItem[TMenuItem]"))
            << "Tools|Quorvel Inspector... is there";
        // Borrowed, not owned: the inspector goes with the IDE's forms, so this pointer must not
        // be used after Shutdown.
        Inspector = TQuorvelInspector::Current();
        ASSERT_TRUE(Inspector);
        PumpPending();
    }
    void TearDown() override
    {
        // Shutdown and the release of the IDE both come before the check, which is what shows that
        // the inspector did not outlive its owner.
        FIde->Shutdown();
        FIde.reset();
        EXPECT_EQ(nullptr, TQuorvelInspector::Current()) << "freed with the IDE's forms";
    }

    POINT FinderCentre() { return Centre(WindowRect(Inspector->Finder->GetHandle())); }

    // Drags the finder onto the control; answers false when no point of it can be seen.
    bool DragOnto(TWinControl* C)
    {
        // The button press must land on the finder, so the inspector has to be uncovered first.
        // The finder's centre is read after the pending messages, when the window is in its final
        // place.
        Inspector->BringToFront();
        PumpPending();
        const POINT From = FinderCentre();
        MouseMoveTo(From);
        MouseButton(true);
        // The target's form comes up while the mouse is held, as a person would
        // have arranged the windows before letting go.
        SetWindowPos(GetParentForm(C)->GetHandle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        POINT To{};
        const bool Seen = OwnPoint(C, To);
        // With no visible point the drag stays where it began, yet the code still goes on to
        // release the button. Returning early here would leave the mouse button held down for
        // whatever runs next.
        if (!Seen)
            To = From;
        // Moves in six steps so that the drag passes through points between start and end.
        // Multiplying before dividing makes the last step exact: from 100 to 400 the steps are
        // 150, 200, 250, 300, 350 and 400.
        for (int I = 1; I <= 6; ++I)
            MouseMoveTo({From.x + (To.x - From.x) * I / 6, From.y + (To.y - From.y) * I / 6});
        MouseButton(false);
        return Seen;
    }

    // Drags onto every control of Form that can be seen, checking each selection and
    // its path; answers how many were checked.
    int PointAtEach(TComponent* Form)
    {
        int Checked = 0;
        for (TWinControl* C : ShownControls(Form)) {
            if (!DragOnto(C))
                continue;
            // Counts the controls that could really be dropped on; covered ones are skipped
            // without a failure. Callers compare the count with a minimum, so that a run which
            // skipped nearly everything does not pass.
            ++Checked;
            const AnsiString Path = PathOfComponent(C);
            EXPECT_EQ(C, Inspector->SelectedComponent()) << "dropped on " << Path;
            EXPECT_EQ(Path, Inspector->PathEdit->GetText());
            EXPECT_EQ(C, ComponentFromPath(Inspector->PathEdit->GetText())) << "the path shown resolves back";
        }
        return Checked;
    }

    // Opens Project|Options... as the menu does, runs Act inside its modal loop, then
    // cancels it; answers whether the dialog came and went.
    bool WhileOptionsRun(const std::function<void(TCustomForm*)>& Act)
    {
        TWatchdog Dog(60000, "Project Options");
        // Armed before the menu command is posted, because once the dialog's loop starts this
        // function does not get control back until the dialog closes.
        TSoon Soon([&] {
            TCustomForm* Dialog = ModalForm();
            ASSERT_TRUE(Dialog) << "the dialog is up";
            // A failed ASSERT_ inside Act returns from Act alone, so the cancel below still runs
            // and the modal loop ends.
            Act(Dialog);
            Dialog->SetModalResult(mrCancel);
        });
        TMenuItem* Item = ControlAt<TMenuItem>(AnsiString(kMain) + "->ProjectOptionsItem[TMenuItem]");
        // Posted rather than sent, so the call returns at once and the dialog's loop starts inside
        // the PumpUntil below. A zero high word in wParam marks the command as coming from a menu.
        PostMessageA(FIde->MainForm()->GetHandle(), WM_COMMAND, MAKEWPARAM(Item->GetCommand(), 0), 0);
        return PumpUntil([&] { return Soon.Done() && !ModalForm(); }, 60000);
    }

    std::unique_ptr<TIde> FIde;
    TQuorvelInspector* Inspector = nullptr;
};

TEST_F(InspectorTest, TheFinderSelectsEveryControlOfTheIde)
{
    TWatchdog Dog(60000, "pointing at the IDE's controls");
    int Checked = 0;
    for (TComponent* Form : {static_cast<TComponent*>(FIde->MainForm()), static_cast<TComponent*>(FIde->Inspector()),
                             static_cast<TComponent*>(FIde->Editor())})
        Checked += PointAtEach(Form);
    // A lower bound, not an exact count, since controls lying under others at all five tried
    // points are left out.
    EXPECT_GE(Checked, 10) << "most of the IDE's controls could be pointed at";
    EXPECT_EQ(nullptr, GetCapture()) << "the drag let the mouse go";
}

TEST_F(InspectorTest, TheFinderAndTheHotkeyWorkWhileADialogRunsModally)
{
    // These live outside the lambda because the dialog is already closed when they are compared.
    // Target is then used as an address alone, never dereferenced.
    int Checked = 0;
    TComponent* ByHotKey = nullptr;
    TWinControl* Target = nullptr;
    ASSERT_TRUE(WhileOptionsRun([&](TCustomForm* Dialog) {
        PumpPending();
        EXPECT_TRUE(IsWindowEnabled(Inspector->GetHandle())) << "the inspector stays usable beside the dialog";
        EXPECT_FALSE(IsWindowEnabled(FIde->MainForm()->GetHandle())) << "while the IDE's other windows wait";
        auto* Pages = dynamic_cast<TPageControl*>(Dialog->FindComponent("OptionPages"));
        ASSERT_TRUE(Pages);
        for (int I = 0; I < Pages->PageCount(); ++I) {
            // The page must be showing before its controls can be pointed at. PointAtEach walks
            // the whole dialog for each page, so a control visible on two pages adds two to
            // Checked.
            Pages->SetActivePage(Pages->GetPage(I));
            PumpPending();
            Checked += PointAtEach(Dialog);
        }
        // The hotkey over the OK button, without any drag.
        Target = dynamic_cast<TWinControl*>(Dialog->FindComponent("OkButton"));
        POINT P{};
        ASSERT_TRUE(OwnPoint(Target, P));
        MouseMoveTo(P);
        PressChord({VK_CONTROL, VK_SHIFT, TQuorvelInspector::HotKeyKey});
        PumpUntil([&] { return Inspector->SelectedComponent() == Target; }, 2000);
        // Read while the dialog still runs, since its controls may not stay selected after it
        // closes. The wait above has no check of its own: if it runs out, the comparison at the
        // end of the test fails.
        ByHotKey = Inspector->SelectedComponent();
        // Framed above the dialog that runs modally.
        HWND Frame = Inspector->Frame().Handle();
        ASSERT_TRUE(Frame && IsWindowVisible(Frame));
        RECT Want = WindowRect(Target->GetHandle());
        // The frame surrounds the control instead of covering it, so its window is larger by
        // Thickness on each side: a button 80 wide needs a frame of 80 plus twice Thickness.
        InflateRect(&Want, THighlightFrame::Thickness, THighlightFrame::Thickness);
        const RECT Got = WindowRect(Frame);
        EXPECT_TRUE(EqualRect(&Want, &Got)) << "the frame is round the OK button";
        EXPECT_TRUE(GetWindowLongA(Frame, GWL_EXSTYLE) & WS_EX_TOPMOST);
    }));
    EXPECT_GE(Checked, 12) << "the dialog's controls on each of its pages";
    ASSERT_TRUE(Inspector->HotKeyActive());
    EXPECT_EQ(Target, ByHotKey) << "the hotkey picked the control under the mouse";
}

// Another program's window: a thread of its own with its own input, its window
// focused and in front, that counts the Ctrl+Shift+I it is given.
class TOtherProgram {
public:
    TOtherProgram()
    {
        // A manual-reset event that starts unsignalled. The constructor waits on it, so a finished
        // object normally has its window created and its focus requested; if the wait runs out,
        // Window() can still be null, which the test checks.
        FReady = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        FThread = CreateThread(nullptr, 0, Run, this, 0, &FThreadId);
        WaitForSingleObject(FReady, 10000);
    }
    ~TOtherProgram()
    {
        // WM_QUIT ends the thread's message loop, and the thread then destroys its own window, as
        // Windows lets no other thread do that. The wait that follows matters because the thread
        // works on this object until it ends.
        PostThreadMessageA(FThreadId, WM_QUIT, 0, 0);
        WaitForSingleObject(FThread, 10000);
        CloseHandle(FThread);
        CloseHandle(FReady);
    }
    HWND Window() const { return FWindow; }
    // An atomic read: it swaps 0 for 0 and so changes nothing but returns the current count, which
    // the other thread may be raising at that moment. The cast is needed because the call takes a
    // pointer to non-const.
    LONG Chords() const { return InterlockedCompareExchange(const_cast<LONG*>(&FChords), 0, 0); }

private:
    static LRESULT CALLBACK Proc(HWND W, UINT Msg, WPARAM wParam, LPARAM lParam)
    {
        // A negative GetKeyState means that the key was down when this message was sent. The
        // object pointer is fetched only for the full chord, so messages that arrive before the
        // pointer is stored do no harm.
        if (Msg == WM_KEYDOWN && wParam == 'I' && GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_SHIFT) < 0)
            InterlockedIncrement(&reinterpret_cast<TOtherProgram*>(GetWindowLongPtrA(W, GWLP_USERDATA))->FChords);
        return DefWindowProcA(W, Msg, wParam, lParam);
    }
    static DWORD WINAPI Run(void* Arg)
    {
        auto* Self = static_cast<TOtherProgram*>(Arg);
        WNDCLASSA Class{};
        Class.lpfnWndProc = Proc;
        Class.hInstance = GetModuleHandleA(nullptr);
        Class.lpszClassName = "QvOtherProgram";
        RegisterClassA(&Class);
        Self->FWindow = CreateWindowExA(0, "QvOtherProgram", "Other program", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40,
                                        40, 200, 120, nullptr, nullptr, Class.hInstance, nullptr);
        // Stored after creation, so the messages sent during CreateWindowExA find 0 here. Key
        // messages are delivered only by the loop below, by which time the pointer is in place.
        SetWindowLongPtrA(Self->FWindow, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(Self));
        SetForegroundWindow(Self->FWindow);
        SetFocus(Self->FWindow);
        // Signalled last: the test reads Window() and asks for the foreground window as soon as
        // the constructor returns.
        SetEvent(Self->FReady);
        MSG Msg;
        // Stops on WM_QUIT, which gives 0, and on an error, which gives -1; a plain truth test
        // would keep looping on the error.
        while (GetMessageA(&Msg, nullptr, 0, 0) > 0) {
            TranslateMessage(&Msg);
            DispatchMessageA(&Msg);
        }
        DestroyWindow(Self->FWindow);
        return 0;
    }

    HANDLE FReady = nullptr;
    HANDLE FThread = nullptr;
    DWORD FThreadId = 0;
    HWND FWindow = nullptr;
    LONG FChords = 0;
};

// Ctrl+Shift+I is the IDE's own: pressed in another program's window it reaches
// that window and the inspector takes nothing; back in the IDE it selects again.
TEST_F(InspectorTest, TheHotkeyIsTheIdesOwnAndOtherProgramsKeepIt)
{
    TWatchdog Dog(30000, "the hotkey and another program");
    ASSERT_TRUE(Inspector->HotKeyActive());
    TWinControl* Target = FIde->MainForm();
    POINT P = Centre(WindowRect(Target->GetHandle()));
    {
        // The inner block decides when the other program ends: its window is gone before the
        // second half asks for the IDE to be in front.
        TOtherProgram Other;
        ASSERT_TRUE(Other.Window());
        ASSERT_EQ(Other.Window(), GetForegroundWindow()) << "the other program is in front";
        TComponent* Before = Inspector->SelectedComponent();
        MouseMoveTo(P);
        PressChord({VK_CONTROL, VK_SHIFT, TQuorvelInspector::HotKeyKey});
        EXPECT_TRUE(PumpUntil([&] { return Other.Chords() == 1; }, 3000)) << "the other program got its key";
        // Lets the IDE handle whatever may have reached it before the next line claims that
        // nothing changed; without this a late selection would go unnoticed.
        PumpPending();
        EXPECT_EQ(Before, Inspector->SelectedComponent()) << "the inspector took nothing";
    }
    // The IDE in front again: the key selects what is under the mouse.
    SetForegroundWindow(FIde->MainForm()->GetHandle());
    FIde->MainForm()->SetFocus();
    PumpPending();
    // Asks what really lies at the point now, because another of the IDE's forms may cover the
    // centre of the main form. The expected component follows from that window.
    HWND Under = WindowFromPoint(P);
    TComponent* Expected = TControl::FindControl(Under);
    ASSERT_TRUE(Expected);
    MouseMoveTo(P);
    PressChord({VK_CONTROL, VK_SHIFT, TQuorvelInspector::HotKeyKey});
    EXPECT_TRUE(PumpUntil([&] { return Inspector->SelectedComponent() == Expected; }, 3000))
        << "the IDE's own key selects";
}

TEST_F(InspectorTest, ALabelIsFoundThroughItsParent)
{
    TComponent* Picked = nullptr;
    TComponent* Label = nullptr;
    AnsiString Path;
    ASSERT_TRUE(WhileOptionsRun([&](TCustomForm* Dialog) {
        auto* L = dynamic_cast<TLabel*>(Dialog->FindComponent("TitleLabel"));
        ASSERT_TRUE(L);
        Label = L;
        // The label's middle, in screen coordinates of its parent.
        POINT P{L->GetLeft() + L->GetWidth() / 4, L->GetTop() + L->GetHeight() / 2};
        // A label has no window, so its position counts from its parent's client area and must be
        // converted through the parent's handle. The point is a quarter of the way across: left 10
        // and width 80 give 30.
        ClientToScreen(L->GetParent()->GetHandle(), &P);
        MouseDrag(FinderCentre(), P);
        Picked = Inspector->SelectedComponent();
        Path = Inspector->PathEdit->GetText();
    }));
    EXPECT_EQ(Label, Picked);
    EXPECT_EQ("Application->ProjectOptions[TProjectOptionsForm]->TitleLabel[TLabel]", Path);
}

TEST_F(InspectorTest, PickMenuModeSelectsTheItemPickedWithoutRunningIt)
{
    struct Row {
        const char* What;
        int BarIndex; // the menu bar's entry that opens the item's menu
        const char* Path;
    };
    // The separator has no name, so its path ends in a bare class in brackets. BarIndex counts the
    // entries of the menu bar from 0.
    const Row Rows[] = {
        {"a separator, which no click could run", 0, "Application->MainForm[TMainForm]->[TMenuItem]"},
        {"an item that opens a modal dialog", 2, "Application->MainForm[TMainForm]->ProjectOptionsItem[TMenuItem]"},
    };
    HWND Main = FIde->MainForm()->GetHandle();
    for (const Row& R : Rows) {
        SCOPED_TRACE(R.What);
        TWatchdog Dog(20000, R.What);
        auto* Item = ControlAt<TMenuItem>(R.Path);
        ASSERT_TRUE(Item);
        SendMessageA(Inspector->bPickMenu->GetHandle(), BM_CLICK, 0, 0);
        ASSERT_TRUE(Inspector->PickingMenu());

        SetForegroundWindow(Main);
        RECT BarRect{};
        // Asked by position in the bar, and answered in screen coordinates, which the click
        // further down can use directly.
        ASSERT_TRUE(GetMenuItemRect(Main, GetMenu(Main), static_cast<UINT>(R.BarIndex), &BarRect));
        bool MenuWasOpen = false;
        // Armed before the click on the bar, because the open menu runs its own loop until
        // something is picked. The delay of 300 ms gives the menu time to appear.
        TSoon Soon(
            [&] {
                // Inside the menu's own loop, which takes the input itself.
                HWND Popup = FindWindowA("#32768", nullptr);
                // #32768 is the window class Windows uses for popup menus. When none is showing
                // the act stops here, and the expectation after the wait reports it.
                MenuWasOpen = Popup && IsWindowVisible(Popup);
                if (!MenuWasOpen)
                    return;
                // The popup window hands over its menu handle, from which the item's rectangle can
                // be asked by index. This works for the separator too, which has no command to
                // find it by.
                auto Menu = reinterpret_cast<HMENU>(SendMessageA(Popup, MN_GETHMENU, 0, 0));
                RECT ItemRect{};
                GetMenuItemRect(nullptr, Menu, static_cast<UINT>(Item->GetMenuIndex()), &ItemRect);
                MouseClick(Centre(ItemRect), false);
            },
            300);
        MouseClick(Centre(BarRect));
        // Waits for both: Done() is already true while the act is still clicking, so the popup
        // must also have gone before the selection is read.
        PumpUntil([&] { return Soon.Done() && !FindWindowA("#32768", nullptr); }, 10000);
        PumpPending();
        EXPECT_TRUE(MenuWasOpen) << "the click on the menu bar opened the menu";
        EXPECT_EQ(Item, Inspector->SelectedComponent());
        EXPECT_EQ(AnsiString(R.Path), Inspector->PathEdit->GetText());
        EXPECT_FALSE(Inspector->PickingMenu()) << "one pick, then the mode ends";
        EXPECT_EQ(nullptr, ModalForm()) << "the item did not run";
    }
}

TEST_F(InspectorTest, TheFrameShowsAtTheControlForAboutASecond)
{
    struct Row {
        const char* What;
        const char* Path;
        const char* Marked; // whose window is framed
    };
    const Row Rows[] = {
        {"a windowed control: its own window", "Application->ObjectInspector[TInspectorForm]->ValueEdit[TEdit]",
         "Application->ObjectInspector[TInspectorForm]->ValueEdit[TEdit]"},
        {"a menu item: no window, its form", "Application->MainForm[TMainForm]->FileOpenItem[TMenuItem]",
         "Application->MainForm[TMainForm]"},
    };
    for (const Row& R : Rows) {
        SCOPED_TRACE(R.What);
        Inspector->Select(ComponentFromPath(R.Path));
        HWND Frame = Inspector->Frame().Handle();
        ASSERT_TRUE(Frame && IsWindowVisible(Frame)) << "the frame shows";
        EXPECT_TRUE(GetWindowLongA(Frame, GWL_EXSTYLE) & WS_EX_TOPMOST);
        RECT Want = WindowRect(ControlAt<TControl>(R.Marked)->GetHandle());
        InflateRect(&Want, THighlightFrame::Thickness, THighlightFrame::Thickness);
        const RECT Got = WindowRect(Frame);
        EXPECT_EQ(Want.left, Got.left);
        EXPECT_EQ(Want.top, Got.top);
        EXPECT_EQ(Want.right, Got.right);
        EXPECT_EQ(Want.bottom, Got.bottom);
        // The two paths differ only in the menu item's row, and only there must the note say that
        // the frame belongs to another window.
        if (AnsiString(R.Path) != R.Marked) {
            EXPECT_NE(AnsiString::npos, Inspector->NoteLabel->GetCaption().find("No window of its own"))
                << "the window says whose frame it is: " << Inspector->NoteLabel->GetCaption();
        }
        EXPECT_TRUE(PumpUntil([&] { return !IsWindow(Frame); }, 3000)) << "gone after about a second";
        // Looks by class as well as by handle, so a second frame left on screen would be caught
        // before the next row begins.
        EXPECT_EQ(nullptr, FindWindowA(THighlightFrame::WindowClassName, nullptr));
    }
}

TEST_F(InspectorTest, TheTreeFollowsADialogAndAFreedSelection)
{
    const AnsiString DialogLabel = "ProjectOptions[TProjectOptionsForm]";
    TTreeNode* Top = Inspector->Tree->GetItems()->GetTop(0);
    // Compares the captions of the first top node's direct children, where forms appear. It reads
    // the tree afresh on each call, so it can serve as a condition to wait on.
    auto HasChild = [&](const AnsiString& Text) {
        for (int I = 0; I < Top->Count(); ++I)
            if (Top->GetItem(I)->GetText() == Text)
                return true;
        return false;
    };
    bool SeenWhileOpen = false;
    ASSERT_TRUE(WhileOptionsRun([&](TCustomForm*) {
        SeenWhileOpen = PumpUntil([&] { return HasChild(DialogLabel); }, 3000);
    }));
    EXPECT_TRUE(SeenWhileOpen) << "the dialog appeared in the tree while it ran";
    EXPECT_TRUE(PumpUntil([&] { return !HasChild(DialogLabel); }, 3000)) << "and went when it closed";

    // A form freed while its button is selected.
    auto* Form = new TForm(Application);
    Form->SetName("Doomed");
    // Owned by the form as well as placed on it, so deleting the form frees the button too.
    auto* Button = new TButton(Form);
    Button->SetName("DoomedButton");
    Button->SetParent(Form);
    Form->Show();
    Inspector->Select(Button);
    EXPECT_EQ("Application->Doomed[TForm]->DoomedButton[TButton]", Inspector->PathEdit->GetText());
    delete Form;
    // Nothing is pumped between the delete and these three checks, so the inspector must let go
    // during the delete itself. The freed addresses serve only as keys to search for.
    EXPECT_EQ(nullptr, Inspector->SelectedComponent()) << "a freed component is let go at once";
    EXPECT_EQ(nullptr, Inspector->Tree->GetItems()->FindData(Button));
    EXPECT_EQ(nullptr, Inspector->Tree->GetItems()->FindData(Form));
    PumpPending();
    EXPECT_FALSE(HasChild("Doomed[TForm]"));
}

TEST_F(InspectorTest, APathGoesToAScriptWindowSearchFindsAndAFailedOneIsExplained)
{
    ASSERT_TRUE(FIde->ExecuteExpert("Quorvel"));
    PumpPending();
    // The window on another page than the one with its edits, and behind the inspector.
    const AnsiString ScriptPages = "Application->ScriptForm[TScriptForm]->PageControl[TPageControl]";
    // Puts the script window in the state that makes the test meaningful: with its Interactive
    // page already active, the later check of the page would pass without anything having switched
    // it.
    ASSERT_TRUE(SetActivePage(ScriptPages, "Application->ScriptForm[TScriptForm]->About[TTabSheet]"));
    auto* ScriptWindow = ControlAt<TCustomForm>("Application->ScriptForm[TScriptForm]");
    SetWindowPos(Inspector->GetHandle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    const AnsiString Target = "Application->ObjectInspector[TInspectorForm]->InspectorPages[TPageControl]";
    Inspector->Select(ComponentFromPath(Target));
    SendMessageA(Inspector->bToPath->GetHandle(), BM_CLICK, 0, 0);
    PumpPending();
    EXPECT_EQ(Target, GetEditText("Application->ScriptForm[TScriptForm]->Path[TEdit]"))
        << "the script window's Path holds it, and Redraw went there";
    EXPECT_EQ(ComponentFromPath("Application->ScriptForm[TScriptForm]->Interactive[TTabSheet]"),
              ControlAt<TPageControl>(ScriptPages)->GetActivePage())
        << "the path is shown where it went, not left behind the About page";
    bool ScriptAbove = false;
    // Walks the windows from the top of the z-order down and stops at the inspector, so
    // ScriptAbove becomes true only if the script window is met first.
    for (HWND W = GetTopWindow(nullptr); W && W != Inspector->GetHandle(); W = GetWindow(W, GW_HWNDNEXT))
        ScriptAbove = ScriptAbove || W == ScriptWindow->GetHandle();
    EXPECT_TRUE(ScriptAbove) << "the script window comes up in front of the inspector";
    EXPECT_NE(AnsiString::npos, ControlAt<TControl>("Application->ScriptForm[TScriptForm]")->GetCaption().find("InspectorPages"))
        << "its caption names the component";

    const AnsiString Sheet = "Application->ObjectInspector[TInspectorForm]->EventsPage[TTabSheet]";
    // The button pressed below combines both edits: Path still holds the page control sent earlier
    // and Value gets the sheet, so the first half of this test must come before this one.
    Inspector->Select(ComponentFromPath(Sheet));
    SendMessageA(Inspector->bToValue->GetHandle(), BM_CLICK, 0, 0);
    EXPECT_EQ(Sheet, GetEditText("Application->ScriptForm[TScriptForm]->Value[TEdit]"));
    // And acted on there: the script window's own SetActivePage button.
    EXPECT_TRUE(ClickButton("Application->ScriptForm[TScriptForm]->SetActivePage[TButton]"));
    EXPECT_EQ(ComponentFromPath(Sheet),
              ControlAt<TPageControl>(Target)->GetActivePage());

    // Search: a part of a name or of a class, any case; the results are paths.
    struct Row {
        const char* Text;
        const char* Expected;
    };
    // One part of a name in lower case and one class in capitals, so that both kinds of match and
    // the disregard of case are covered.
    const Row Searches[] = {
        {"findbut", "Application->CodeEditor[TEditorForm]->FindButton[TButton]"},
        {"TTREEVIEW", "Application->QuorvelInspector[TQuorvelInspector]->Tree[TTreeView]"},
    };
    for (const Row& R : Searches) {
        SCOPED_TRACE(R.Text);
        Inspector->SearchEdit->SetText(R.Text);
        SendMessageA(Inspector->bSearch->GetHandle(), BM_CLICK, 0, 0);
        const int Index = Inspector->SearchResults->GetItems()->IndexOf(R.Expected);
        ASSERT_GE(Index, 0) << Inspector->SearchResults->GetItems()->GetText();
        // The list must be on the active page to be clicked as a person would click it.
        Inspector->Pages->SetActivePage(Inspector->SearchPage);
        ClickListBoxItem(Inspector->SearchResults->GetHandle(), Index);
        EXPECT_EQ(ComponentFromPath(R.Expected), Inspector->SelectedComponent()) << "a click on a result selects it";
    }

    // The component exists but is a menu item, not a button. The mistake sits in the third part of
    // the path, after Application and MainForm, which matches the 3 in the expected text.
    Inspector->ExplainEdit->SetText(AnsiString(kMain) + "->FileOpenItem[TButton]");
    SendMessageA(Inspector->bExplain->GetHandle(), BM_CLICK, 0, 0);
    const AnsiString Shown = Inspector->ExplainMemo->GetLines()->GetText();
    EXPECT_NE(AnsiString::npos, Shown.find("FileOpenItem is a TMenuItem")) << Shown;
    EXPECT_NE(AnsiString::npos, Shown.find("stops 3  FileOpenItem[TButton]")) << Shown;
}

// A person types the text or the path and presses Enter, as in any search box.
TEST_F(InspectorTest, EnterInTheSearchOrExplainEditDoesWhatItsButtonDoes)
{
    struct Row {
        const char* What;
        TTabSheet* Page;
        TEdit* Edit;
        AnsiString Text;
        // A function rather than a text, because the rows are built before Enter is pressed and
        // the result must be read afterwards.
        std::function<AnsiString()> Shown;
        const char* Expected;
    };
    const Row Rows[] = {
        {"search", Inspector->SearchPage, Inspector->SearchEdit, "findbut",
         [this] { return Inspector->SearchResults->GetItems()->GetText(); },
         "Application->CodeEditor[TEditorForm]->FindButton[TButton]"},
        {"explain", Inspector->ExplainPage, Inspector->ExplainEdit, AnsiString(kMain) + "->FileOpenItem[TButton]",
         [this] { return Inspector->ExplainMemo->GetLines()->GetText(); }, "stops 3  FileOpenItem[TButton]"},
    };
    for (const Row& R : Rows) {
        SCOPED_TRACE(R.What);
        // The edit's page is shown first, since a control on a hidden page cannot take the focus.
        Inspector->Pages->SetActivePage(R.Page);
        R.Edit->SetText(R.Text);
        R.Edit->SetFocus();
        PressKey(R.Edit->GetHandle(), VK_RETURN);
        const AnsiString Shown = R.Shown();
        EXPECT_NE(AnsiString::npos, Shown.find(R.Expected)) << Shown;
    }
}

TEST_F(InspectorTest, AddCheckWritesWhatAControlHoldsAndTheReplayHoldsIt)
{
    const AnsiString Options = "Application->ProjectOptions[TProjectOptionsForm]";
    auto InOptions = [&](const char* Child) { return Options + "->" + Child; };
    // Add Check pressed by a real click, the inspector in front; answers the status line.
    auto PressAddCheck = [&] {
        Inspector->BringToFront();
        const POINT P = Centre(WindowRect(Inspector->bAddCheck->GetHandle()));
        // The highlight frame of the selection may lie over the button for a moment.
        EXPECT_TRUE(PumpUntil([&] { return WindowFromPoint(P) == Inspector->bAddCheck->GetHandle(); }, 3000))
            << "Add Check can be seen";
        MouseClick(P);
        PumpPending();
        return Inspector->StatusLabel->GetCaption();
    };
    auto Says = [](const AnsiString& Status, const char* Part) {
        return Status.find(Part) != AnsiString::npos;
    };

    EXPECT_TRUE(Says(PressAddCheck(), "Select an edit")) << "nothing selected";
    Inspector->Select(ComponentFromPath("Application->ObjectInspector[TInspectorForm]->ValueEdit[TEdit]"), false);
    EXPECT_TRUE(Says(PressAddCheck(), "No script window is open")) << "an edit, but nowhere to add its check";

    // Opened only now, because the check just above needs an IDE without a script window.
    ASSERT_TRUE(FIde->ExecuteExpert("Quorvel"));
    PumpPending();
    auto* Script = ControlAt<TScriptForm>("Application->ScriptForm[TScriptForm]");
    ASSERT_TRUE(Script);
    // Remembers where the memo ended, so that lines it already held are not taken for added
    // checks.
    const int LinesBefore = Script->ScriptMemo->GetLines()->Count();

    // The dialog's controls set to what a fresh IDE does not have, then each checked
    // as a person does it: the finder dropped on it, Add Check pressed.
    const AnsiString Title = "Checked \"Title\"";
    // The quotes inside the title go into the script lines unescaped, so the line written by Add
    // Check and the replay that reads it must both handle a quote within a quoted argument.
    const AnsiString SetUp[] = {
        "SetEditText(\"" + InOptions("TitleEdit[TEdit]") + "\",\"" + Title + "\");",
        "SetCheckBox(\"" + InOptions("AutoCreateCheck[TCheckBox]") + "\",false);",
        "SetActivePage(\"" + InOptions("OptionPages[TPageControl]") + "\",\"" + InOptions("CompilerPage[TTabSheet]") +
            "\");",
    };
    AnsiString ButtonStatus;
    std::vector<AnsiString> Statuses;
    ASSERT_TRUE(WhileOptionsRun([&](TCustomForm*) {
        PumpPending();
        ASSERT_TRUE(SetEditText(InOptions("TitleEdit[TEdit]"), Title));
        ASSERT_TRUE(SetCheckBox(InOptions("AutoCreateCheck[TCheckBox]"), false));
        // The edit and the check box are dropped on before the page is switched, because a drop
        // needs a visible control and the switch hides them.
        for (const char* Child : {"TitleEdit[TEdit]", "AutoCreateCheck[TCheckBox]"}) {
            ASSERT_TRUE(DragOnto(ControlAt<TWinControl>(InOptions(Child)))) << Child;
            Statuses.push_back(PressAddCheck());
        }
        ASSERT_TRUE(DragOnto(ControlAt<TWinControl>(InOptions("CancelButton[TButton]"))));
        ButtonStatus = PressAddCheck();
        ASSERT_TRUE(SetActivePage(InOptions("OptionPages[TPageControl]"), InOptions("CompilerPage[TTabSheet]")));
        PumpPending();
        ASSERT_TRUE(DragOnto(ControlAt<TWinControl>(InOptions("OptionPages[TPageControl]"))));
        Statuses.push_back(PressAddCheck());
    }));

    // In the order in which Add Check was pressed: edit, check box, button, page control. The
    // comparison below is by position, so a change in that order must be made here too.
    const std::vector<AnsiString> Checks = {
        "CheckEditText(\"" + InOptions("TitleEdit[TEdit]") + "\",\"" + Title + "\");",
        "CheckCheckBox(\"" + InOptions("AutoCreateCheck[TCheckBox]") + "\",false);",
        "CheckCaption(\"" + InOptions("CancelButton[TButton]") + "\",\"Cancel\");",
        "CheckActivePage(\"" + InOptions("OptionPages[TPageControl]") + "\",\"" + InOptions("CompilerPage[TTabSheet]") +
            "\");",
    };
    std::vector<AnsiString> Added;
    for (int I = LinesBefore; I < Script->ScriptMemo->GetLines()->Count(); ++I)
        Added.push_back(Script->ScriptMemo->GetLines()->Get(I));
    EXPECT_EQ(Checks, Added) << "one line for each control, the button's its caption";
    for (const AnsiString& Status : Statuses)
        EXPECT_TRUE(Says(Status, "Check added to ScriptForm's Script page")) << Status;
    EXPECT_TRUE(Says(ButtonStatus, "Check added to ScriptForm's Script page")) << ButtonStatus;

    // Replayed on a fresh IDE after the lines that make the same state: every row ok.
    std::vector<AnsiString> Lines = {"ClickMenuItem(\"" + AnsiString(kMain) + "->ProjectOptionsItem[TMenuItem]\"); *async*"};
    // The lines that set the state come before all the checks, as a fresh dialog holds other
    // values. They repeat as script text the three calls made directly on the dialog above, and
    // the two must be kept in step.
    Lines.insert(Lines.end(), std::begin(SetUp), std::end(SetUp));
    Lines.insert(Lines.end(), Added.begin(), Added.end());
    Lines.push_back("ClickButton(\"" + InOptions("CancelButton[TButton]") + "\"); *async*");
    std::string Text;
    std::vector<std::string> Rows;
    for (size_t I = 0; I < Lines.size(); ++I) {
        Text += Lines[I] + "\r\n";
        // Lines are numbered from 1. One line to open the dialog, three to set it, four checks and
        // one to cancel make 9, so the summary expected is run 9, ok 9.
        Rows.push_back(std::to_string(I + 1) + ": ok: " + Lines[I]);
    }
    const std::string Count = std::to_string(Lines.size());
    Rows.push_back("summary: run " + Count + ", ok " + Count + ", failed 0, error 0, not run 0");
    const idetest::TChildRun Child = idetest::ReplayInFreshIde("inspector_checks.txt", Text);
    EXPECT_EQ(0u, Child.ExitCode) << Child.Out << Child.Err;
    // Compares the whole output, so an extra, missing or reordered row fails as surely as a check
    // that did not hold.
    EXPECT_EQ(Rows, idetest::SplitLines(Child.Out));
}
