// A demo IDE started in the test's own process, with the test packages at hand.
#pragma once

#include "tests/support/IdeSupport.h"
#include "tests/support/TestSupport.h"

#include "ExptIntf.h"
#include "Ide.h"
#include "IdeProbe.h"
#include "MainForm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TIdeFixture : public ::testing::Test {
protected:
    void SetUp() override { IdeProbe().Clear(); }
    void TearDown() override
    {
        if (FIde)
            FIde->Shutdown();
        FIde.reset();
    }

    // Starts an IDE that loads exactly Packages (full paths); the boxes it shows
    // meanwhile are answered by whoever the caller set up.
    TIde& StartIde(const std::vector<std::string>& Packages, bool Interactive = true)
    {
        // A box nobody answers fails the test instead of hanging it.
        TWatchdog Dog(10000, "starting the IDE");
        FIde = std::make_unique<TIde>(Interactive);
        FIde->Start(std::vector<AnsiString>(Packages.begin(), Packages.end()), true);
        PumpPending();
        return *FIde;
    }

    // bin/ide-packages/NAME.bpl, or a file of a folder beneath.
    static std::string PackagePath(const std::string& Name)
    {
        return idetest::ExeDir() + "ide-packages\\" + Name + ".bpl";
    }

    // The first form of class T that Application owns, or null.
    template <class T>
    static T* FindForm()
    {
        for (int I = 0; I < Application->ComponentCount(); ++I)
            if (auto* Form = dynamic_cast<T*>(Application->GetComponent(I)))
                return Form;
        return nullptr;
    }

    // Picks the menu item the way the menu bar does: its WM_COMMAND, posted to the
    // main form, so that a modal dialog it opens runs inside the test's loop.
    void PostMenuPick(TMenuItem* Item)
    {
        ASSERT_TRUE(Item);
        PostMessageA(FIde->MainForm()->GetHandle(), WM_COMMAND, MAKEWPARAM(Item->GetCommand(), 0), 0);
    }

    static std::vector<std::string> ExpertNames()
    {
        std::vector<std::string> Names;
        for (TIExpert* E : LibraryExperts())
            Names.push_back(E->GetName());
        return Names;
    }

    static bool ProbeSaw(const std::string& Event)
    {
        const auto& E = IdeProbe().Events;
        return std::find(E.begin(), E.end(), Event) != E.end();
    }

    // Runs Act on the modal form once it is up, after Pick was posted; answers whether
    // the form came and went.
    static bool WhileModal(const std::function<void(TCustomForm*)>& Act, const std::function<void()>& Pick,
                           const std::string& What)
    {
        bool Done = false;
        idetest::TTicker Ticker(20, [&] {
            TCustomForm* Form = ModalForm();
            if (Done || !Form)
                return;
            Done = true;
            Act(Form);
        });
        TWatchdog Dog(10000, What.c_str());
        Pick();
        return PumpUntil([&] { return Done && !ModalForm(); }, 10000);
    }

    std::unique_ptr<TIde> FIde;
};
