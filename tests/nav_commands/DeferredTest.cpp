// The deferred call window against real user32 under Wine: what it asks of the
// window manager, one pending call at a time, delivery from a modal loop, a window
// that cannot be made, and an exception from the call.
#include "Quorvel_nav.h"

#include "Forms.h"

#include "Support/UserSpy.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The tests find the window by these two strings, so they must stay equal to the class and title
// that PostDeferredCall uses.
const char kClass[] = "IDEAsynchronousControlWindowClass";
const char kWindow[] = "IDEAsynchronousControlWindow";

// The object a deferred call runs on; Body is what the call does.
class TCallProbe : public TObject {
public:
    explicit TCallProbe(std::function<void()> Body = nullptr) : FBody(std::move(Body)) {}
    // Runs rises before Body, so a call that throws still counts as run. ArgWasNull starts true
    // and stays false after a single non-null argument.
    void Run(void* Arg)
    {
        ++Runs;
        ArgWasNull = ArgWasNull && Arg == nullptr;
        if (FBody)
            FBody();
    }
    // The method points at this probe, so the probe must live until the call is delivered; the
    // tests wait for the run before their locals go.
    TDeferredMethod Method() { return MakeDeferredMethod(this, &TCallProbe::Run); }

    int Runs = 0;
    bool ArgWasNull = true;

private:
    std::function<void()> FBody;
};

// Searches top-level windows of every thread, so a null result means more than that DeferredWindow
// was cleared.
HWND FindDeferredWindow()
{
    return FindWindowA(kClass, kWindow);
}

bool ClassRegisteredHere()
{
    WNDCLASSEXA Info = {};
    Info.cbSize = sizeof(Info);
    return GetClassInfoExA(GetModuleHandleA(nullptr), kClass, &Info) != 0;
}

// Every test starts and ends Idle, with no window of the class anywhere.
class DeferredCallTest : public ::testing::Test {
protected:
    TWatchdog Dog{10000, "the deferred call test's message loop"};

    void SetUp() override
    {
        // Delivers whatever an earlier test left queued before Idle is checked.
        PumpPending();
        ASSERT_EQ(nullptr, DeferredWindow) << "a call left pending by an earlier test";
        ASSERT_EQ(nullptr, FindDeferredWindow());
    }
    void TearDown() override
    {
        // EXPECT and not ASSERT throughout, since an ASSERT that failed would return before the
        // cancel at the end.
        EXPECT_EQ(nullptr, DeferredWindow) << "Idle afterwards";
        EXPECT_EQ(nullptr, DeferredCall.Code) << "no call stored afterwards";
        EXPECT_EQ(nullptr, FindDeferredWindow()) << "no window of the class left afterwards";
        // Whatever went wrong, leave nothing pending for the next test.
        CancelDeferredCall(DeferredCall.Data);
    }
};

// What one request and its delivery ask of user32, in order, with the call's own
// run noted where it happens.
std::vector<std::string> ExpectedRound(bool ClassAlreadyThere, const std::string& W)
{
    const std::string Class = "\"" + std::string(kClass) + "\"";
    // W is the spy's label for the window, W1 for the first one created and W2 for the next. A
    // round has seven entries when the class is found and eight when it has to be registered; the
    // order is part of the expectation.
    std::vector<std::string> Calls = {"GetClassInfoExA(module, " + Class + ", size 48, rest zero) -> " +
                                      (ClassAlreadyThere ? "found" : "not found")};
    if (!ClassAlreadyThere)
        Calls.push_back("RegisterClassExA(size 48, style 0, DefWindowProcA, extra 0/0, module, "
                        "icon 0, cursor 0, brush 0, menu null, " + Class + ", small icon 0) -> ok");
    for (const std::string& Line :
         {"CreateWindowExA(0, " + Class + ", \"" + kWindow + "\", style 0, 0,0 0x0, parent 0, "
              "menu 0, module, param 0) -> " + W,
          "SetWindowLongA(" + W + ", GWL_WNDPROC, DeferredWindowProc)",
          "PostMessageA(" + W + ", WM_USER, 0, 0)",
          // Delivery: the window goes first, with the default procedure back in place.
          "SetWindowLongA(" + W + ", GWL_WNDPROC, DefWindowProcA)",
          "DestroyWindow(" + W + ") with DefWindowProcA", std::string("call runs")})
        Calls.push_back(Line);
    return Calls;
}

TEST_F(DeferredCallTest, TwoRoundsAskUser32ForExactlyThisAndRegisterTheClassOnce)
{
    // Earlier tests may have registered the class, and it stays registered, so the first round
    // depends on what is found here. Asked before the spy is installed, so that this lookup is not
    // in the log.
    const bool ClassAlreadyThere = ClassRegisteredHere();
    TUserSpy Spy;
    ASSERT_TRUE(Spy.Installed()) << "the executable imports the user32 functions it spies on";
    TCallProbe Probe([&] { Spy.Note("call runs"); });

    ASSERT_TRUE(PostDeferredCall(Probe.Method()));
    ASSERT_TRUE(PumpUntil([&] { return Probe.Runs == 1; })) << "first deferred call";
    ASSERT_TRUE(PostDeferredCall(Probe.Method())) << "a new request after the call has run";
    ASSERT_TRUE(PumpUntil([&] { return Probe.Runs == 2; })) << "second deferred call";

    // The first round has eight entries if the class was missing, the second has seven in any
    // case: fifteen in all, or fourteen if the class was already there.
    std::vector<std::string> Expected = ExpectedRound(ClassAlreadyThere, "W1");
    for (const std::string& Line : ExpectedRound(true, "W2"))
        Expected.push_back(Line);
    EXPECT_EQ(Expected, Spy.Log()) << "the second round finds the class and registers nothing";
    EXPECT_TRUE(Probe.ArgWasNull) << "the call's argument is always null";
    EXPECT_TRUE(ClassRegisteredHere()) << "the class stays registered";
}

TEST_F(DeferredCallTest, SecondRequestWhilePendingIsRefusedAndOnlyTheFirstRuns)
{
    TCallProbe First, Second;
    ASSERT_TRUE(PostDeferredCall(First.Method()));
    HWND Pending = DeferredWindow;
    ASSERT_NE(nullptr, Pending);
    EXPECT_EQ(Pending, FindDeferredWindow()) << "the pending window is findable by class and name";
    EXPECT_FALSE(IsWindowVisible(Pending)) << "the window is never shown";

    EXPECT_FALSE(PostDeferredCall(Second.Method())) << "second request while pending";
    EXPECT_EQ(Pending, DeferredWindow) << "the refused request changes nothing";
    EXPECT_EQ(&First, DeferredCall.Data) << "the first call stays the pending one";

    ASSERT_TRUE(PumpUntil([&] { return First.Runs == 1; })) << "the first call";
    // The first run alone does not show that Second was dropped; it might still be queued. Pumping
    // past everything posted so far makes the zero below mean something.
    ASSERT_TRUE(PumpPastQueued()) << "everything posted so far has been handled";
    EXPECT_EQ(1, First.Runs);
    EXPECT_EQ(0, Second.Runs) << "the refused call never runs";
    EXPECT_FALSE(IsWindow(Pending)) << "the window is gone once its message arrived";
}

TEST_F(DeferredCallTest, CallRunsWithTheWindowGoneAndMayPostTheNextOne)
{
    TCallProbe Next;
    // Each value starts as the opposite of what is expected, so a call that never ran cannot pass.
    struct {
        bool WindowStillThere = true, StillPending = true, CallStillStored = true;
        bool Accepted = false;
    } Inside;
    HWND First = nullptr;
    TCallProbe Probe([&] {
        Inside.WindowStillThere = IsWindow(First) || FindDeferredWindow() != nullptr;
        Inside.StillPending = DeferredWindow != nullptr;
        Inside.CallStillStored = DeferredCall.Code != nullptr;
        // Comes last, because an accepted request makes a new window and a new stored call, which
        // would change the three answers above.
        Inside.Accepted = PostDeferredCall(Next.Method());
    });
    ASSERT_TRUE(PostDeferredCall(Probe.Method()));
    // The lambda sees First by reference. Setting it after the post is early enough, since the
    // message is not delivered until PumpUntil runs.
    First = DeferredWindow;

    ASSERT_TRUE(PumpUntil([&] { return Next.Runs == 1; })) << "the call posted from inside a call";
    EXPECT_FALSE(Inside.WindowStillThere) << "the window is destroyed before the call runs";
    EXPECT_FALSE(Inside.StillPending) << "Idle while the call runs";
    EXPECT_FALSE(Inside.CallStillStored) << "the call is taken out before it runs";
    EXPECT_TRUE(Inside.Accepted) << "a request from inside the running call is accepted";
    EXPECT_EQ(1, Probe.Runs);
}

TEST_F(DeferredCallTest, RequestWithoutCodeOnlyMakesAndDestroysTheWindow)
{
    // There is no code and so no run to wait for; the window's disappearance is the only sign of
    // delivery.
    ASSERT_TRUE(PostDeferredCall(TDeferredMethod())) << "accepted once the window exists";
    HWND Pending = DeferredWindow;
    ASSERT_NE(nullptr, Pending);
    ASSERT_TRUE(PumpUntil([&] { return !IsWindow(Pending); })) << "the empty call's window going";
}

TEST_F(DeferredCallTest, DeliveredByTheModalLoopOfAMessageBox)
{
    // True only while MessageBoxA runs, so a call delivered earlier by some other loop would not
    // count as run inside the box.
    bool InBox = false;
    struct {
        bool RanInsideTheBox = false;
        std::string Text;
    } Seen;
    // The call itself presses the box's OK: it can only do so from inside the box's loop.
    TCallProbe Probe([&] {
        HWND Box = FindWindowA("#32770", "Modal loop");
        Seen.RanInsideTheBox = InBox && Box && IsWindowVisible(Box);
        if (Box) {
            // Read before the click, because OK closes the box.
            Seen.Text = TMessageBoxAnswerer::Read(Box).Text;
            SendMessageA(GetDlgItem(Box, IDOK), BM_CLICK, 0, 0);
        }
    });
    ASSERT_TRUE(PostDeferredCall(Probe.Method()));

    // MessageBoxA returns only when the box is answered, and here the call is what answers it;
    // without delivery the test would wait in the box.
    TWatchdog Watchdog(5000, "the deferred call closing the message box");
    InBox = true;
    const int Answer = MessageBoxA(nullptr, "Waiting for the deferred call", "Modal loop", MB_OK);
    InBox = false;

    EXPECT_EQ(1, Probe.Runs);
    EXPECT_TRUE(Seen.RanInsideTheBox) << "the box's own loop delivered the call";
    EXPECT_EQ("Waiting for the deferred call", Seen.Text);
    EXPECT_EQ(IDOK, Answer) << "the call pressed OK";
    EXPECT_FALSE(Watchdog.Fired());
}

// Cancels the creation of every window of the deferred class on this thread.
class TRefuseDeferredWindows {
public:
    TRefuseDeferredWindows()
    {
        // The hook procedure is static and finds the object through Self, so Self is set before
        // the hook can fire, and one instance at a time is the limit. The hook covers the current
        // thread only.
        Self = this;
        FHook = SetWindowsHookExA(WH_CBT, Proc, nullptr, GetCurrentThreadId());
    }
    ~TRefuseDeferredWindows()
    {
        Remove();
        Self = nullptr;
    }
    // May be called twice: the test removes the hook early and the destructor calls this again,
    // when FHook is already null.
    void Remove()
    {
        if (FHook)
            UnhookWindowsHookEx(FHook);
        FHook = nullptr;
    }
    bool Installed() const { return FHook != nullptr; }
    int Refused = 0;

private:
    static LRESULT CALLBACK Proc(int Code, WPARAM wParam, LPARAM lParam)
    {
        // For HCBT_CREATEWND wParam is the handle of the window being made. A nonzero return makes
        // the system abandon it and CreateWindowExA return null; other windows go on to the next
        // hook.
        if (Code == HCBT_CREATEWND && Self && IsDeferredClassWindow(reinterpret_cast<HWND>(wParam))) {
            ++Self->Refused;
            return 1;
        }
        return CallNextHookEx(nullptr, Code, wParam, lParam);
    }
    static TRefuseDeferredWindows* Self;
    HHOOK FHook = nullptr;
};
TRefuseDeferredWindows* TRefuseDeferredWindows::Self = nullptr;

TEST_F(DeferredCallTest, WindowThatCannotBeMadeLeavesIdleAndTheNextRequestWorks)
{
    TCallProbe Refused, Later;
    TRefuseDeferredWindows Hook;
    ASSERT_TRUE(Hook.Installed());

    EXPECT_FALSE(PostDeferredCall(Refused.Method())) << "the window could not be made";
    EXPECT_EQ(1, Hook.Refused) << "the creation was really attempted and cancelled";
    EXPECT_EQ(nullptr, DeferredWindow) << "Idle";
    EXPECT_EQ(nullptr, DeferredCall.Code) << "the call is not kept";
    EXPECT_EQ(nullptr, FindDeferredWindow());

    Hook.Remove();
    ASSERT_TRUE(PostDeferredCall(Later.Method())) << "the next request tries again";
    ASSERT_TRUE(PumpUntil([&] { return Later.Runs == 1; })) << "the call after the failure";
    EXPECT_EQ(0, Refused.Runs);
}

TEST_F(DeferredCallTest, ClassThatCannotBeRegisteredLeavesIdleAndTheNextRequestWorks)
{
    // Idle, so no window of the class exists and this executable's class can go.
    if (ClassRegisteredHere()) {
        // With the class still registered the lookup would succeed, and the registration that is
        // meant to fail would not be asked for.
        ASSERT_TRUE(UnregisterClassA(kClass, GetModuleHandleA(nullptr)));
    }
    TCallProbe Refused, Later;
    TUserSpy Spy;
    ASSERT_TRUE(Spy.Installed());
    Spy.FailClassRegistration = true;

    EXPECT_FALSE(PostDeferredCall(Refused.Method())) << "the class could not be registered";
    // Two entries and no more: the lookup that finds nothing and the failed registration. A third,
    // such as CreateWindowExA, breaks the comparison.
    const std::vector<std::string> Expected = {
        ExpectedRound(false, "W1")[0],
        "RegisterClassExA(size 48, style 0, DefWindowProcA, extra 0/0, module, icon 0, cursor 0, "
        "brush 0, menu null, \"" + std::string(kClass) + "\", small icon 0) -> failed"};
    EXPECT_EQ(Expected, Spy.Log()) << "no window is attempted without the class";
    EXPECT_EQ(nullptr, DeferredWindow) << "Idle";
    EXPECT_EQ(nullptr, DeferredCall.Code) << "the call is not kept";

    Spy.FailClassRegistration = false;
    ASSERT_TRUE(PostDeferredCall(Later.Method())) << "the next request registers the class";
    ASSERT_TRUE(PumpUntil([&] { return Later.Runs == 1; })) << "the call after the failure";
    EXPECT_EQ(0, Refused.Runs);
    EXPECT_TRUE(ClassRegisteredHere());
}

TEST_F(DeferredCallTest, ExceptionFromTheCallIsReportedAndTheLoopGoesOn)
{
    TCallProbe Throws([] { throw Exception("Deferred failure"); });
    TCallProbe After;
    // Has to exist before the call is delivered, since the report is a message box that waits for
    // an answer.
    TMessageBoxAnswerer Answerer(IDOK);

    ASSERT_TRUE(PostDeferredCall(Throws.Method()));
    // Waits for the box and not for Runs, which already rises before the throw.
    ASSERT_TRUE(PumpUntil([&] { return Answerer.Count() > 0; })) << "the report of the exception";
    // The report adds a full stop: "Deferred failure" is shown as "Deferred failure."
    EXPECT_EQ("Deferred failure.", Answerer.Boxes()[0].Text) << "the application's report of it";
    EXPECT_EQ(Application->GetTitle(), Answerer.Boxes()[0].Caption);
    EXPECT_EQ(1, Throws.Runs);

    ASSERT_TRUE(PostDeferredCall(After.Method())) << "Idle again after the exception";
    ASSERT_TRUE(PumpUntil([&] { return After.Runs == 1; })) << "the call after the exception";
    EXPECT_EQ(1u, Answerer.Count()) << "one report, nothing else shown";
}

} // namespace
