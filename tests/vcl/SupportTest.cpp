// The shared test helpers of tests/support, on which other folders' tests rely.
#include "VclFixture.h"

#include "StdCtrls.h"

// Checks the helpers themselves against a real edit window, using the base fixture as it is. With
// no TearDown here, each test deletes its own form before the base compares the component counts.
class SupportTest : public VclTest {};

TEST_F(SupportTest, MessageLogTellsSentFromPostedAndComparesSequences)
{
    auto* Form = NewForm();
    Form->Show();
    auto* Edit = NewControl<TEdit>(Form, 8, 8, 100, 21);
    HWND Window = Edit->GetHandle();
    // Taken before any log watches the window, to be compared once both logs are gone.
    const LONG_PTR Own = GetWindowLongPtrA(Window, GWLP_WNDPROC);
    {
        TMessageLog Outer;
        Outer.Watch(Window);
        {
            TMessageLog Inner;
            Inner.Watch(Window);
            SendMessageA(Window, WM_USER + 1, 1, 0);
            PostMessageA(Window, WM_USER + 2, 2, 0);
            // A posted message waits in the queue until it is pumped; without this neither log
            // would have seen WM_USER + 2.
            PumpPending();
            // The empty entry ends the table. The values 1 and 2 are the wParams given above.
            const TMsgExpect kBoth[] = {{WM_USER + 1, Sent | WParam, 1}, {WM_USER + 2, Posted | WParam, 2}, {}};
            EXPECT_SEQUENCE(Inner, kBoth, "inner log");
            EXPECT_SEQUENCE(Outer, kBoth, "outer log");
        }
        SendMessageA(Window, WM_USER + 3, 0, 0);
        EXPECT_EQ(1, Outer.Count(WM_USER + 3)) << "the outer log records after the inner one went";

        const TMsgExpect kOptional[] = {{WM_USER + 1, Sent}, {WM_USER + 9, Sent | Optional}, {WM_USER + 2, Posted},
                                        {WM_USER + 3, Sent}, {}};
        EXPECT_SEQUENCE(Outer, kOptional, "an optional message that never came");
        // Mismatch returns an empty string for a match, so a difference shows as any other text.
        const TMsgExpect kWrongKind[] = {{WM_USER + 2, Sent}, {}};
        EXPECT_NE("", Outer.Mismatch(kWrongKind)) << "a posted message is not a sent one";
        const TMsgExpect kMissing[] = {{WM_USER + 1, Sent}, {WM_USER + 4, Sent}, {}};
        const std::string Text = Outer.Mismatch(kMissing);
        // WM_USER is 0x0400, so WM_USER + 4 appears as 0x0404.
        EXPECT_NE(std::string::npos, Text.find("expected 0x0404 sent")) << Text;
        const TMsgExpect kFewer[] = {{WM_USER + 1, Sent}, {}};
        EXPECT_EQ("", Outer.Mismatch(kFewer)) << "messages the table does not name are not looked at";
        const TMsgExpect kTwice[] = {{WM_USER + 3, Sent}, {}};
        // The log now holds this message twice while the table names it once. Unlike messages the
        // table does not name, a surplus of a named one counts.
        SendMessageA(Window, WM_USER + 3, 0, 0);
        EXPECT_NE(std::string::npos, Outer.Mismatch(kTwice).find("unexpected")) << "one more than expected";
    }
    EXPECT_EQ(Own, GetWindowLongPtrA(Window, GWLP_WNDPROC)) << "the window has its own procedure back";
    delete Form;
}

TEST_F(SupportTest, PressKeyHoldsTheModifiersOnlyWhileTheKeyIsHandled)
{
    auto* Form = NewForm();
    Form->Show();
    auto* Edit = NewControl<TEdit>(Form, 8, 8, 100, 21);
    bool CtrlInHandler = false;
    // GetKeyState sets the high bit of its signed result while a key is down, hence the test for a
    // negative value. The flag starts false, so a handler that never ran fails the test too.
    Edit->OnKeyDown = [&](TObject*, Word&, TShiftState) { CtrlInHandler = GetKeyState(VK_CONTROL) < 0; };
    PressKey(Edit->GetHandle(), 'A', kCtrl);
    EXPECT_TRUE(CtrlInHandler);
    EXPECT_FALSE(GetKeyState(VK_CONTROL) < 0) << "Ctrl is up again afterwards";
    delete Form;
}
