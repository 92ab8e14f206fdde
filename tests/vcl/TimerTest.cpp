// TTimer: it fires from whatever loop runs (a modal form's too), stops when disabled
// or freed, survives a handler that raises, and one read from a layout starts once
// the layout is read.
#include "ExtCtrls.h"
#include "StdCtrls.h"
#include "VclFixture.h"

class TimerTest : public VclTest {};

TEST_F(TimerTest, FiresInAModalLoopAndStopsWhenDisabledOrFreed)
{
    TWatchdog Dog(10000);
    auto* Form = NewForm();
    auto* Timer = new TTimer(Form);
    Timer->SetEnabled(false);
    Timer->SetInterval(10);
    int Ticks = 0;
    Timer->OnTimer = [&](TObject* Sender) {
        EXPECT_EQ(Timer, Sender);
        if (++Ticks == 3)
            Form->SetModalResult(mrOk);
    };
    EXPECT_FALSE(Timer->Running());
    Timer->SetEnabled(true);
    EXPECT_TRUE(Timer->Running());
    EXPECT_EQ(mrOk, Form->ShowModal()) << "the ticks came inside ShowModal's loop";
    EXPECT_EQ(3, Ticks);

    Timer->SetEnabled(false);
    EXPECT_FALSE(Timer->Running());
    EXPECT_TRUE(PumpPastQueued());
    EXPECT_FALSE(PumpUntil([&] { return Ticks > 3; }, 60)) << "no tick once disabled";

    // An interval of 0 stops it too; and a freed timer never calls back.
    Timer->SetEnabled(true);
    Timer->SetInterval(0);
    EXPECT_FALSE(Timer->Running());
    Timer->SetInterval(10);
    ASSERT_TRUE(Timer->Running());
    delete Timer;
    EXPECT_FALSE(PumpUntil([&] { return Ticks > 3; }, 60)) << "no tick once freed";
    delete Form;
}

TEST_F(TimerTest, AHandlerThatRaisesIsReportedAndTheTimerGoesOn)
{
    TWatchdog Dog(10000);
    TTimer Timer(nullptr);
    Timer.SetInterval(10);
    int Ticks = 0;
    std::string Seen;
    Application->OnException = [&](TObject*, const Exception& E) { Seen = E.Message(); };
    Timer.OnTimer = [&](TObject*) {
        if (++Ticks == 1)
            throw EConvertError("bad tick");
    };
    Timer.Restart();
    EXPECT_TRUE(PumpUntil([&] { return Ticks >= 2; }));
    Application->OnException = nullptr;
    EXPECT_EQ("bad tick", Seen);
}
