// What the IDE does last, run once after every other test: the main loop ends when
// the main form closes, and DoneApplication frees the application with all it owns.
#include "Forms.h"
#include "StdCtrls.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

class TEndOfRun : public ::testing::Environment {
public:
    void TearDown() override
    {
        RunEndsWhenTheMainFormCloses();
        DoneApplicationFreesEverything();
    }

private:
    static void CALLBACK CloseMainForm(HWND, UINT, UINT_PTR Id, DWORD)
    {
        TCustomForm* Main = Application->GetMainForm();
        if (Main && Main->HandleAllocated() && IsWindowVisible(Main->GetHandle())) {
            KillTimer(nullptr, Id);
            PostMessageA(Main->GetHandle(), WM_CLOSE, 0, 0);
        }
    }

    void RunEndsWhenTheMainFormCloses()
    {
        TWatchdog Dog(10000, "Application->Run");
        TForm* Main = nullptr;
        Application->CreateForm(Main);
        TForm* Other = nullptr;
        Application->CreateForm(Other);
        EXPECT_EQ(Main, Application->GetMainForm()) << "the first form made with CreateForm";
        bool Closed = false;
        Main->OnClose = [&](TObject*, TCloseAction& Action) {
            Closed = true;
            Action = caFree; // the main form ends the application whatever it says
        };
        UINT_PTR Timer = SetTimer(nullptr, 0, 20, CloseMainForm);
        Application->Run();
        KillTimer(nullptr, Timer);
        EXPECT_TRUE(Closed);
        EXPECT_TRUE(Application->Terminated());
        EXPECT_EQ(Main, Application->GetMainForm()) << "closing the main form terminates, it does not free it";
    }

    void DoneApplicationFreesEverything()
    {
        auto* Form = new TForm(Application);
        auto* Edit = new TEdit(Form);
        Edit->SetParent(Form);
        Form->Show();
        HWND Window = Form->GetHandle();
        HWND EditWindow = Edit->GetHandle();
        DoneApplication();
        EXPECT_EQ(nullptr, Application);
        EXPECT_EQ(nullptr, GetPathRoot());
        EXPECT_FALSE(IsWindow(Window));
        EXPECT_FALSE(IsWindow(EditWindow));
        EXPECT_EQ(0, TComponent::LiveCount()) << "every component of the process is gone";
        DoneApplication(); // a second call does nothing
    }
};

// Registered before main runs; gtest runs its TearDown after the last test.
::testing::Environment* const GEndOfRun = ::testing::AddGlobalTestEnvironment(new TEndOfRun);

} // namespace
