// The application: message boxes answered as a person would, and exceptions that
// leave event handlers reported without ending the loop.
#include "VclFixture.h"

#include "StdCtrls.h"

#include <stdexcept>
#include <string>

class ApplicationTest : public VclTest {};

TEST_F(ApplicationTest, IsTheNamelessRootOfPaths)
{
    ASSERT_NE(nullptr, Application);
    EXPECT_EQ(Application, GetPathRoot());
    EXPECT_EQ("", Application->GetName());
    EXPECT_EQ("TApplication", Application->ClassName());
    EXPECT_EQ(nullptr, Application->GetOwner());
    // Tied to the name of the test program: a build under another name fails here.
    EXPECT_EQ("test_vcl", Application->GetTitle()) << "the executable's name";
    ASSERT_NE(nullptr, Application->GetIcon());
    EXPECT_NE(nullptr, Application->GetIcon()->GetHandle()) << "IDI_APPLICATION when the exe has no MAINICON";
    auto* Form = NewForm();
    EXPECT_EQ(Application, Form->GetOwner());
    // A new component goes to the end of its owner's list, so the form just made has the highest
    // index.
    EXPECT_EQ(Form, Application->GetComponent(Application->ComponentCount() - 1));
    delete Form;
}

// MessageBox returns when its box is closed, so what holds during the box is recorded by the
// answerer's callback and checked afterwards.
TEST_F(ApplicationTest, MessageBoxShowsTextAndCaptionAndAnswersTheButtonPressed)
{
    TWatchdog Dog(10000, "a message box");
    auto* Owner = NewForm();
    auto* Other = NewForm();
    Owner->Show();
    Other->Show();
    // Other was shown last and would be the active window; Owner must be in front because the box
    // is expected to belong to the active one.
    Owner->BringToFront();
    // Starts as true so that, in the first case, the check for false can pass only if the callback
    // ran while the box was up.
    bool OtherEnabled = true;
    TMessageBoxAnswerer Answer([&](const TAnsweredBox&) {
        OtherEnabled = IsWindowEnabled(Other->GetHandle()) != 0;
        // The button to press. The first box has no such button, which is the case that Expected =
        // IDOK covers.
        return IDNO;
    });
    const struct {
        const char* Text;
        const char* Caption;
        int Flags;
        int Expected;
    } Cases[] = {
        {"Failed", "Failed", 0, IDOK}, // no No button: the box is closed with its only one
        {"Save the project?", "Question", MB_YESNO, IDNO},
    };
    for (const auto& C : Cases) {
        // The answerer lives through both cases and keeps collecting boxes, so a case is judged by
        // the growth of the count.
        const size_t Before = Answer.Count();
        EXPECT_EQ(C.Expected, Application->MessageBox(C.Text, C.Caption, C.Flags)) << C.Text;
        ASSERT_EQ(Before + 1, Answer.Count()) << C.Text;
        const TAnsweredBox& Box = Answer.Boxes().back();
        EXPECT_EQ(C.Caption, Box.Caption);
        EXPECT_EQ(C.Text, Box.Text);
        EXPECT_EQ(Owner->GetHandle(), Box.Owner) << "owned by the active window";
        EXPECT_FALSE(Box.Enabled) << "its owner is disabled while it runs";
        EXPECT_FALSE(OtherEnabled) << "so are the thread's other windows";
    }
    // Pressed stays 0 although MessageBox returned IDOK: closing a box that has nothing but an OK
    // button gives IDOK.
    EXPECT_EQ(0, Answer.Boxes()[0].Pressed) << "the box had no No button";
    EXPECT_TRUE(IsWindowEnabled(Owner->GetHandle()));
    EXPECT_TRUE(IsWindowEnabled(Other->GetHandle())) << "enabled again afterwards";
    delete Other;
    delete Owner;
}

// One button raises five kinds of exception in turn, and a sixth click without one shows that
// messages are still handled.
TEST_F(ApplicationTest, ExceptionLeavingAHandlerIsReportedAndTheLoopGoesOn)
{
    TWatchdog Dog(10000, "the exception report");
    auto* Form = NewForm();
    Form->Show();
    auto* Button = NewControl<TButton>(Form, 10, 10, 75, 25);
    TMessageBoxAnswerer Answer(IDOK);
    const struct {
        const char* Case;
        std::function<void()> Raise;
        // The box completes a sentence: "disk full" becomes "disk full.", while "Done." and the
        // text ending in "(3)" stay as they are. The thrown 42 carries no message, so a general
        // text stands in for it.
        const char* Text; // as the box shows it
    } Cases[] = {
        {"a class library exception", [] { StrToInt("x"); }, "'x' is not a valid integer value."},
        {"a message that ends in a full stop", [] { throw Exception("Done."); }, "Done."},
        {"a message that ends in a bracket", [] { throw Exception("List index out of bounds (3)"); },
         "List index out of bounds (3)"},
        {"a standard exception", [] { throw std::runtime_error("disk full"); }, "disk full."},
        {"anything else", [] { throw 42; }, "Unknown exception."},
    };
    for (const auto& C : Cases) {
        bool After = false;
        // Captures After and C, which live for one pass of the loop, so the handler has to be
        // replaced before the next click.
        Button->OnClick = [&](TObject*) {
            C.Raise();
            After = true;
        };
        const size_t Before = Answer.Count();
        // Posted rather than sent, so the click is dispatched by the message loop in PumpUntil and
        // the exception has to be caught on that path.
        PostMessageA(Button->GetHandle(), BM_CLICK, 0, 0);
        ASSERT_TRUE(PumpUntil([&] { return Answer.Count() > Before; })) << C.Case << ": no report";
        // Still false, because the exception left the handler at Raise and nothing resumed it.
        EXPECT_FALSE(After) << C.Case;
        EXPECT_EQ(C.Text, Answer.Boxes().back().Text) << C.Case;
        EXPECT_EQ(Application->GetTitle(), Answer.Boxes().back().Caption) << C.Case;
    }
    // Still working: the next click runs normally.
    int Clicks = 0;
    Button->OnClick = [&](TObject*) { ++Clicks; };
    // Sent this time: the handler has run when the call returns, and the count can be read without
    // pumping.
    SendMessageA(Button->GetHandle(), BM_CLICK, 0, 0);
    EXPECT_EQ(1, Clicks);
    delete Form;
}

TEST_F(ApplicationTest, OnExceptionTakesTheReportInsteadOfTheBox)
{
    TWatchdog Dog(10000);
    auto* Form = NewForm();
    Form->Show();
    auto* Box = NewControl<TCheckBox>(Form, 10, 10, 75, 17);
    Box->OnClick = [](TObject*) { throw EConvertError("no"); };
    std::string Seen;
    TObject* From = nullptr;
    Application->OnException = [&](TObject* Sender, const Exception& E) {
        From = Sender;
        Seen = E.Message();
        // Thrown after Sender and the message were stored, so both can still be checked. If it got
        // out, the SendMessageA below would not return normally.
        throw std::runtime_error("a handler of the report that fails must not escape either");
    };
    TMessageBoxAnswerer Answer(IDOK);
    SendMessageA(Box->GetHandle(), BM_CLICK, 0, 0);
    // Application outlives this test while the handler refers to its local variables, so it must
    // be cleared before they go.
    Application->OnException = nullptr;
    // The handler gets the bare message; the full stop added for the box is not in it.
    EXPECT_EQ("no", Seen);
    // The window procedure that caught it is the form's: the box's notification came
    // to the form, which handed it to the box.
    EXPECT_EQ(Form, From);
    EXPECT_EQ(0u, Answer.Count()) << "no box when OnException is set";
    EXPECT_TRUE(Box->GetChecked()) << "the toggle happened before the handler raised";
    delete Form;
}

TEST_F(ApplicationTest, MessageBoxInsideAModalDialog)
{
    TWatchdog Dog(10000, "a box over a modal dialog");
    auto* Dialog = NewForm();
    auto* Ask = NewControl<TButton>(Dialog, 10, 10, 75, 25);
    // 0 is neither IDOK nor IDCANCEL, so it shows whether the box returned an answer.
    int Answered = 0;
    Ask->OnClick = [&](TObject*) {
        Answered = Application->MessageBox("Sure?", "Dialog", MB_OKCANCEL);
        // Passes the box's answer on as the dialog's result, which is what ends ShowModal.
        Dialog->SetModalResult(Answered == IDOK ? mrOk : mrCancel);
    };
    TMessageBoxAnswerer Answer(IDOK);
    // Posted before ShowModal so that it waits in the queue until the dialog's own loop takes it.
    // A sent click would open the box before the dialog was modal.
    PostMessageA(Ask->GetHandle(), BM_CLICK, 0, 0);
    EXPECT_EQ(mrOk, Dialog->ShowModal());
    EXPECT_EQ(IDOK, Answered);
    ASSERT_EQ(1u, Answer.Count());
    EXPECT_EQ(Dialog->GetHandle(), Answer.Boxes()[0].Owner) << "the dialog owns the box";
    delete Dialog;
}
