// What every test of this folder shares: the application's components before the
// test and after it must be the same (nothing leaked, nothing freed too many), and
// no window of the test may outlive it.
#pragma once

#include "Forms.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

class VclTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PumpPending();
        FLive = TComponent::LiveCount();
        FForms = Application->ComponentCount();
    }
    void TearDown() override
    {
        PumpPending();
        EXPECT_EQ(FForms, Application->ComponentCount()) << "the test left components with Application";
        EXPECT_EQ(FLive, TComponent::LiveCount()) << "components alive before and after the test differ";
    }

    // A plain form owned by Application, freed by the test.
    TForm* NewForm(int Width = 300, int Height = 200)
    {
        auto* F = new TForm(Application);
        F->SetBounds(50, 50, Width, Height);
        return F;
    }

    template <class T>
    T* NewControl(TWinControl* Parent, int Left, int Top, int Width, int Height)
    {
        auto* C = new T(Parent);
        C->SetParent(Parent);
        C->SetBounds(Left, Top, Width, Height);
        return C;
    }

private:
    int FLive = 0;
    int FForms = 0;
};
