// Forms: modal loops and what they disable, closing and freeing, layouts, and the
// order in which a form goes.
#include "VclFixture.h"

#include "ExtCtrls.h"
#include "FormStream.h"
#include "StdCtrls.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// A window of the test's own, outside the class library, for posted messages.
class TPlainWindow {
public:
    // The callback is moved into its member before the window is created, so it is in place by the
    // time any message can reach Proc.
    explicit TPlainWindow(std::function<void(UINT)> OnMessage) : FOnMessage(std::move(OnMessage))
    {
        // The initialiser of a function-level static runs on the first construction only. Later
        // windows reuse the registered class, since registering the same name twice in a module
        // fails.
        static ATOM Class = [] {
            WNDCLASSA C{};
            C.lpfnWndProc = Proc;
            C.hInstance = GetModuleHandleA(nullptr);
            C.lpszClassName = "VclTestPlainWindow";
            return RegisterClassA(&C);
        }();
        (void)Class;
        // HWND_MESSAGE makes a message-only window: it is never visible and can't be enumerated,
        // yet posted messages reach it through any loop of this thread.
        FWindow = CreateWindowExA(0, "VclTestPlainWindow", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
        // From here on Proc can find its object. The window keeps this very address, so a
        // TPlainWindow must stay where it was built: a copy would leave the window calling the
        // first object.
        SetWindowLongPtrA(FWindow, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    // The last messages of the window arrive during this call, while FOnMessage still exists. They
    // lie below WM_USER and go to DefWindowProcA.
    ~TPlainWindow() { DestroyWindow(FWindow); }
    HWND Handle() const { return FWindow; }

private:
    static LRESULT CALLBACK Proc(HWND W, UINT M, WPARAM WP, LPARAM LP)
    {
        auto* Self = reinterpret_cast<TPlainWindow*>(GetWindowLongPtrA(W, GWLP_USERDATA));
        // Self is null for the messages sent during CreateWindowExA, before the constructor stores
        // the pointer. Numbers below WM_USER belong to the system, so the callback sees only what
        // a test posts.
        if (Self && M >= WM_USER) {
            Self->FOnMessage(M);
            return 0;
        }
        return DefWindowProcA(W, M, WP, LP);
    }
    std::function<void(UINT)> FOnMessage;
    HWND FWindow;
};

// Records its destruction and whether its parent's window still existed then.
class TProbeEdit : public TEdit {
public:
    using TEdit::TEdit;
    ~TProbeEdit() override
    {
        // This runs before the base destructors, so name and parent can still be read.
        // HandleAllocated is asked before GetHandle, which creates a window on demand and would
        // spoil the answer. A probe without a parent logs "gone".
        if (Log)
            Log->push_back(GetName() + (GetParent() && GetParent()->HandleAllocated() &&
                                                IsWindow(GetParent()->GetHandle())
                                            ? ":parent window alive"
                                            : ":parent window gone"));
    }
    // Not owned, and must outlive the probe. While it is null the destructor records nothing.
    std::vector<std::string>* Log = nullptr;
};

} // namespace

class FormsTest : public VclTest {};

TEST_F(FormsTest, ShowModalDeliversPostedMessagesInsideItsLoop)
{
    // ShowModal returns only when something ends its loop, so a message that got lost would
    // otherwise hang the whole run.
    TWatchdog Dog(10000, "ShowModal");
    auto* Dialog = NewForm();
    bool Delivered = false;
    bool DialogWasShowing = false;
    TPlainWindow Deferred([&](UINT) {
        Delivered = true;
        DialogWasShowing = IsWindowVisible(Dialog->GetHandle()) != 0;
        Dialog->SetModalResult(mrOk);
    });
    // Posted before the loop exists, the message waits in the thread's queue. Only ShowModal can
    // dispatch it, and it is for a window that isn't part of the dialog.
    PostMessageA(Deferred.Handle(), WM_USER, 0, 0);
    EXPECT_EQ(mrOk, Dialog->ShowModal());
    EXPECT_TRUE(Delivered);
    EXPECT_TRUE(DialogWasShowing) << "the message arrived while the dialog was open";
    EXPECT_FALSE(Dialog->GetVisible()) << "the dialog is hidden when its loop ends";
    EXPECT_FALSE(Dialog->IsModal());
    delete Dialog;
}

TEST_F(FormsTest, ShowModalDisablesOnlyTheWindowsVisibleAndEnabledWhenItStarts)
{
    TWatchdog Dog(10000, "ShowModal");
    auto* Main = NewForm();
    auto* Tool = NewForm(); // hides itself before the dialog, comes back during it
    auto* Off = NewForm();  // already disabled: stays so
    auto* Dialog = NewForm();
    Main->Show();
    Off->Show();
    Off->SetEnabled(false);
    Tool->Show();
    // Showing and then hiding leaves Tool with a real window that is invisible when ShowModal
    // looks for windows to disable.
    Tool->Hide();
    struct {
        bool Main, Tool, Off;
    } During{};
    bool ToolUsable = false;
    // Both steps have to happen inside the modal loop. WM_USER brings Tool back; the next number
    // takes the readings and ends the dialog.
    TPlainWindow ShowTool([&](UINT M) {
        if (M == WM_USER) {
            Tool->Show();
            return;
        }
        // Read here because ShowModal has enabled Main again by the time it returns.
        During = {IsWindowEnabled(Main->GetHandle()) != 0, IsWindowEnabled(Tool->GetHandle()) != 0,
                  IsWindowEnabled(Off->GetHandle()) != 0};
        // A hidden window can be enabled too, so being enabled proves nothing unless Tool is also
        // visible.
        ToolUsable = During.Tool && IsWindowVisible(Tool->GetHandle());
        Dialog->SetModalResult(mrCancel);
    });
    // Messages posted to one window by one thread arrive in the order posted, so Tool is shown
    // before the states are read.
    PostMessageA(ShowTool.Handle(), WM_USER, 0, 0);
    PostMessageA(ShowTool.Handle(), WM_USER + 1, 0, 0);
    EXPECT_EQ(mrCancel, Dialog->ShowModal());
    EXPECT_FALSE(During.Main) << "a window visible and enabled at the start is disabled";
    EXPECT_TRUE(ToolUsable) << "a window hidden at the start and shown during the dialog stays usable";
    EXPECT_FALSE(During.Off);
    EXPECT_TRUE(IsWindowEnabled(Main->GetHandle())) << "enabled again afterwards";
    EXPECT_FALSE(IsWindowEnabled(Off->GetHandle())) << "a window disabled before stays disabled";
    delete Dialog;
    delete Off;
    delete Tool;
    delete Main;
}

TEST_F(FormsTest, ModalResultOfAButtonOrTheCloseBoxEndsTheLoop)
{
    TWatchdog Dog(10000, "ShowModal");
    struct {
        const char* Case;
        TModalResult ButtonResult;
        bool CloseBox;
        TCloseAction Action;
        TModalResult Expected;
        // How often OnClose must run before ShowModal returns. The refused case gives 2: the first
        // click sets mrOk, OnClose answers caNone, the second click sets mrOk again and OnClose
        // answers caHide.
        int Closes;
    } const Cases[] = {
        {"an OK button", mrOk, false, caHide, mrOk, 1},
        {"a button without ModalResult, then the close box", mrNone, true, caHide, mrCancel, 1},
        // OnClose saying caNone keeps the dialog: the loop goes on until the second try.
        {"OnClose refuses once", mrOk, false, caNone, mrOk, 2},
    };
    for (const auto& C : Cases) {
        auto* Dialog = NewForm();
        auto* Button = NewControl<TButton>(Dialog, 10, 10, 75, 25);
        Button->SetModalResult(C.ButtonResult);
        int Closes = 0;
        Dialog->OnClose = [&](TObject*, TCloseAction& Action) {
            ++Closes;
            // Only the first close uses the action of the case. Later ones get caHide, so a
            // refused dialog can still end.
            Action = Closes == 1 ? C.Action : caHide;
            if (Closes == 1 && C.Action == caNone)
                PostMessageA(Button->GetHandle(), BM_CLICK, 0, 0);
        };
        // Posted, not sent: a sent click would be over before ShowModal began. GetHandle creates
        // the button's window although the form isn't shown yet.
        PostMessageA(Button->GetHandle(), BM_CLICK, 0, 0);
        // Queued behind the click, so in this case the loop first handles a button whose mrNone
        // must not end it, then the close, which yields mrCancel.
        if (C.CloseBox)
            PostMessageA(Dialog->GetHandle(), WM_CLOSE, 0, 0);
        EXPECT_EQ(C.Expected, Dialog->ShowModal()) << C.Case;
        EXPECT_EQ(C.Closes, Closes) << C.Case;
        delete Dialog;
    }
}

TEST_F(FormsTest, ShowModalOfAVisibleFormIsRefused)
{
    auto* Form = NewForm();
    Form->Show();
    // No loop should start here, so nothing is posted to end one.
    EXPECT_THROW(Form->ShowModal(), EInvalidOperation);
    delete Form;
}

TEST_F(FormsTest, CaFreeInAModalDialogFreesItAfterShowModalReturns)
{
    TWatchdog Dog(10000, "ShowModal");
    bool Destroyed = false;
    struct TDialog : TForm {
        using TForm::TForm;
        // Points at a local of the test, since the object can't be asked once it is gone. The
        // destructor writes through it unchecked, so it must be set straight after construction.
        bool* Flag = nullptr;
        ~TDialog() override { *Flag = true; }
    };
    auto* Dialog = new TDialog(Application);
    Dialog->Flag = &Destroyed;
    Dialog->OnClose = [](TObject*, TCloseAction& Action) { Action = caFree; };
    PostMessageA(Dialog->GetHandle(), WM_CLOSE, 0, 0);
    EXPECT_EQ(mrCancel, Dialog->ShowModal());
    // The freeing waits for a later message, and none is pumped between the return of ShowModal
    // and this check. The test doesn't delete Dialog itself, as that would free it twice.
    EXPECT_FALSE(Destroyed) << "still there for the caller of ShowModal";
    EXPECT_TRUE(PumpUntil([&] { return Destroyed; }));
}

TEST_F(FormsTest, ReleaseFreesTheFormOnlyOnceItsHandlersHaveReturned)
{
    TWatchdog Dog(10000);
    bool Destroyed = false;
    struct TReleased : TForm {
        using TForm::TForm;
        bool* Flag = nullptr;
        ~TReleased() override { *Flag = true; }
    };
    auto* Form = new TReleased(Application);
    Form->Flag = &Destroyed;
    Form->Show();
    auto* Button = NewControl<TButton>(Form, 10, 10, 75, 25);
    bool AliveAfterRelease = false;
    Button->OnClick = [&](TObject*) {
        Form->Release();
        // Destroyed is tested first, so the button is touched only if it still exists. Reading its
        // caption shows that the handler may go on using the form's controls after Release.
        AliveAfterRelease = !Destroyed && Button->GetCaption() == "";
    };
    // SendMessageA returns after OnClick has finished without running a message loop, so the form
    // must still be there on the next lines. PumpUntil then lets the release happen.
    SendMessageA(Button->GetHandle(), BM_CLICK, 0, 0);
    EXPECT_TRUE(AliveAfterRelease);
    EXPECT_FALSE(Destroyed);
    EXPECT_TRUE(PumpUntil([&] { return Destroyed; }));
}

TEST_F(FormsTest, FormFreesWhatItOwnsWhileItsWindowExists)
{
    std::vector<std::string> Log;
    auto* Form = NewForm();
    Form->Show();
    // Owned by Form but without a parent, it must go along with the edits without upsetting their
    // order. It isn't a probe and leaves no entry in Log.
    auto* Page = new TForm(Form); // a form inside the form's components, no parent
    (void)Page;
    auto* A = new TProbeEdit(Form);
    A->SetName("A");
    A->SetParent(Form);
    A->Log = &Log;
    auto* B = new TProbeEdit(Form);
    B->SetName("B");
    B->SetParent(Form);
    B->Log = &Log;
    // B was created after A and is therefore freed and logged first.
    delete Form;
    EXPECT_EQ((std::vector<std::string>{"B:parent window alive", "A:parent window alive"}), Log)
        << "the last owned first, each while the form's window still exists";
}

// A registered form class for which no layout resource exists, so building one must fail in
// LoadLayout.
class TNoLayoutForm : public TForm {
    DECLARE_CLASS(TNoLayoutForm)
public:
    explicit TNoLayoutForm(TComponent* Owner) : TForm(Owner) { LoadLayout(); }
};
IMPLEMENT_CLASS(TNoLayoutForm, TForm)

TEST_F(FormsTest, LayoutOfAClassWithoutOneIsReported)
{
    try {
        // The exception leaves the constructor, so Form never becomes a complete object and only
        // its TForm part is destroyed.
        TNoLayoutForm Form(nullptr);
        FAIL() << "a form without its resource was built";
    } catch (const EResNotFound& E) {
        // The search is case-sensitive: the message has to give the class name in capitals, unlike
        // its spelling in the source.
        EXPECT_NE(std::string::npos, E.Message().find("TNOLAYOUTFORM")) << E.Message();
    }
}

TEST_F(FormsTest, PositionAndClientSize)
{
    auto* Form = NewForm(400, 300);
    Form->SetPosition(poScreenCenter);
    Form->Show();
    RECT R;
    GetWindowRect(Form->GetHandle(), &R);
    // The 400 is the outer width, borders included. On a screen 1920 pixels wide the left edge is
    // (1920 - 400) / 2 = 760.
    EXPECT_EQ((GetSystemMetrics(SM_CXSCREEN) - 400) / 2, R.left) << "poScreenCenter";
    EXPECT_EQ(400, R.right - R.left);
    // From here the inner area is set, so the window itself becomes larger than 250 x 150 by its
    // frame and caption.
    Form->SetClientWidth(250);
    Form->SetClientHeight(150);
    GetClientRect(Form->GetHandle(), &R);
    EXPECT_EQ(250, R.right);
    EXPECT_EQ(150, R.bottom);
    EXPECT_EQ(250, Form->GetClientWidth());
    delete Form;
}

TEST_F(FormsTest, FormsWithoutWindowAlignTheirChildrenToo)
{
    auto* Form = NewForm(400, 300);
    auto* Memo = new TMemo(Form);
    Memo->SetParent(Form);
    Memo->SetAlign(alClient);
    // Measured before Show, so that the width computed without a window can be compared with the
    // real client area below.
    const int Width = Form->GetClientWidth();
    EXPECT_EQ(Width, Memo->GetWidth()) << "the client area a window would have";
    Form->Show();
    RECT R;
    GetClientRect(Form->GetHandle(), &R);
    EXPECT_EQ(R.right, Memo->GetWidth());
    EXPECT_EQ(R.bottom, Memo->GetHeight());
    // These are outer bounds; the memo must match the smaller client area that results.
    Form->SetBounds(50, 50, 500, 400);
    GetClientRect(Form->GetHandle(), &R);
    EXPECT_EQ(R.right, Memo->GetWidth()) << "and follows its size";
    delete Form;
}

// A form built from a layout given as text, as a form class's constructor would.
class TTextLayoutForm : public TForm {
    DECLARE_CLASS(TTextLayoutForm)
public:
    TTextLayoutForm(TComponent* Owner, const char* Layout) : TForm(Owner)
    {
        // The TForm constructor has already entered the form with its Owner. If the text is bad,
        // the exception leaves from here and the base destructor has to undo that.
        LoadLayout(ReadTextLayout(Layout, "test.dfm"));
    }
    // Published below, so reading a layout with an object named Edit sets it. It stays null
    // otherwise, and the form owns the control.
    TEdit* Edit = nullptr;
};
IMPLEMENT_CLASS(TTextLayoutForm, TForm)
PUBLISHED_FIELD(TTextLayoutForm, Edit);

// A line of MS Sans Serif at Height on this screen: the height of a "0" in it, as
// the designer measured a layout's TextHeight.
static int TextHeightOf(int Height)
{
    TFont Font;
    Font.SetHeight(Height);
    HDC DC = CreateCompatibleDC(nullptr);
    SelectObject(DC, Font.GetHandle());
    SIZE Zero{};
    GetTextExtentPoint32A(DC, "0", 1, &Zero);
    // The DC goes while Font still exists, so the font is no longer selected anywhere when Font is
    // destroyed on return.
    DeleteDC(DC);
    return Zero.cy;
}

TEST_F(FormsTest, ScaledFormFitsItsLayoutToTheTextHeightOfThisScreen)
{
    HDC Screen = GetDC(nullptr);
    const int Ppi = GetDeviceCaps(Screen, LOGPIXELSY);
    ReleaseDC(nullptr, Screen);
    const int Here = TextHeightOf(-11);
    const struct {
        const char* Case;
        int FontHeight, PixelsPerInch, TextHeight; // TextHeight 0: not in the layout
        bool Scaled;
        // With Here = 13, the case "twice as high" has the ratio 13 / 26, so a client area of 400
        // x 300 becomes 200 x 150. A ratio of 1 / 1 means the layout is taken as written.
        int M, D; // the ratio everything should be scaled by
    } Cases[] = {
        {"designed with this screen's text height", -11, Ppi, Here, true, 1, 1},
        {"designed with a font twice as high", -11, Ppi, 2 * Here, true, Here, 2 * Here},
        {"the same, but Scaled = False", -11, Ppi, 2 * Here, false, 1, 1},
        {"a layout that gives no TextHeight", -11, Ppi, 0, true, 1, 1},
        {"designed at twice this screen's pixels per inch", -22, 2 * Ppi, 2 * Here, true, Here, 2 * Here},
    };
    for (const auto& C : Cases) {
        char Layout[800];
        // The temporary string behind c_str() lives until the end of this whole call, so snprintf
        // can still read it. A TextHeight of 0 leaves the line out instead of writing a zero.
        snprintf(Layout, sizeof Layout,
                 "object F: TTextLayoutForm\n ClientWidth = 400\n ClientHeight = 300\n BorderStyle = bsSingle\n"
                 " Font.Height = %d\n Font.Name = 'MS Sans Serif'\n PixelsPerInch = %d\n%s%s"
                 " object Edit: TEdit\n  Left = 10\n  Top = 20\n  Width = 101\n  Height = 21\n"
                 "  ParentFont = False\n  Font.Height = -22\n end\n"
                 " object Box: TCheckBox\n  Left = 111\n  Top = 41\n  Width = 97\n  Height = 17\n end\nend\n",
                 C.FontHeight, C.PixelsPerInch,
                 C.TextHeight ? ("TextHeight = " + std::to_string(C.TextHeight) + "\n").c_str() : "",
                 C.Scaled ? "" : " Scaled = False\n");
        // Application owns the form, but the unique_ptr deletes it at the end of each round, also
        // when the ASSERT below leaves the test early.
        std::unique_ptr<TTextLayoutForm> Form(new TTextLayoutForm(Application, Layout));
        TControl* Box = dynamic_cast<TControl*>(Form->FindComponent("Box"));
        ASSERT_TRUE(Box) << C.Case;
        // The form's font follows pixels per inch only, not M / D. Designed with a font twice as
        // high it stays at -11 while the controls halve; at twice the pixels per inch -22 becomes
        // -11.
        EXPECT_EQ(MulDiv(C.FontHeight, Ppi, C.PixelsPerInch), Form->GetFont()->GetHeight())
            << C.Case << ": the form's font at this screen's pixels per inch";
        EXPECT_EQ(MulDiv(400, C.M, C.D), Form->GetClientWidth()) << C.Case;
        EXPECT_EQ(MulDiv(300, C.M, C.D), Form->GetClientHeight()) << C.Case;
        // Both RECTs hold left, top, width and height here, not right and bottom; EqualRect merely
        // compares four numbers.
        const RECT Edit{Form->Edit->GetLeft(), Form->Edit->GetTop(), Form->Edit->GetWidth(), Form->Edit->GetHeight()};
        // The edges are scaled and the size is their difference. At 13 / 26 the left edge 10
        // becomes 5 and the right edge 111 rounds to 56, giving a width of 51, and Box starts at
        // 56 as well.
        const RECT Want{MulDiv(10, C.M, C.D), MulDiv(20, C.M, C.D), MulDiv(111, C.M, C.D) - MulDiv(10, C.M, C.D),
                        MulDiv(41, C.M, C.D) - MulDiv(20, C.M, C.D)};
        EXPECT_TRUE(EqualRect(&Want, &Edit)) << C.Case << ": the edit is " << Edit.left << ", " << Edit.top << ", "
                                             << Edit.right << " x " << Edit.bottom;
        EXPECT_EQ(Form->Edit->GetLeft() + Form->Edit->GetWidth(), Box->GetLeft())
            << C.Case << ": controls that touched still touch";
        // With ParentFont off the edit doesn't inherit the converted form font, so its height
        // takes the same ratio as the positions: -22 becomes -11 at 13 / 26.
        EXPECT_EQ(MulDiv(-22, C.M, C.D), Form->Edit->GetFont()->GetHeight()) << C.Case << ": a font of its own";
        EXPECT_EQ(Form->GetFont()->GetHeight(), Box->GetFont()->GetHeight()) << C.Case << ": the form's font";
    }
}

TEST_F(FormsTest, BadLayoutRaisesAClearErrorAndLeavesNothingBehind)
{
    const struct {
        const char* Case;
        const char* Layout;
        // A piece of text the error must contain, so that the reader of the message can find the
        // faulty object, class, value or property.
        const char* Says;
    } Cases[] = {
        {"an icon that is no icon",
         "object F: TTextLayoutForm\n object Edit: TEdit\n end\n object I: TImage\n"
         "  Picture.Data = {055449636F6E00000000}\n end\nend\n",
         "F.I.Picture.Data"},
        {"a class nobody registered",
         "object F: TTextLayoutForm\n object Edit: TEdit\n end\n object X: TNoSuchControl\n end\nend\n",
         "TNoSuchControl"},
        {"a colour without a name", "object F: TTextLayoutForm\n Color = clNoSuchColour\nend\n", "clNoSuchColour"},
        {"a tab sheet for a page control that is not one",
         "object F: TTextLayoutForm\n object P: TPageControl\n  ActivePage = Edit\n end\n"
         " object Edit: TEdit\n end\nend\n",
         "ActivePage"},
    };
    for (const auto& C : Cases) {
        // Counted anew in each round, so something left over by one case isn't blamed on the next.
        const int Live = TComponent::LiveCount();
        const int Forms = Application->ComponentCount();
        try {
            // When the constructor throws, the language destroys the TForm part and releases the
            // memory, so there is no pointer to delete. Components read before the fault, such as
            // Edit ahead of the bad icon, must go with it.
            new TTextLayoutForm(Application, C.Layout);
            ADD_FAILURE() << C.Case << ": the layout was taken";
        } catch (const EReadError& E) {
            EXPECT_NE(std::string::npos, E.Message().find(C.Says)) << C.Case << ": " << E.Message();
        }
        // The first count catches components left alive, the second a form still listed by
        // Application after its destruction.
        EXPECT_EQ(Live, TComponent::LiveCount()) << C.Case;
        EXPECT_EQ(Forms, Application->ComponentCount()) << C.Case;
    }
}
