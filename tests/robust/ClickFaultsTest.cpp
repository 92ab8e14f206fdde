// Clicks that go wrong in the IDE's own code: handlers that throw, a dialog that
// never closes, handlers that free the form of the very control clicked (or the
// script window that clicked), and a Path that names the clicking button itself.
// After each, the window must still browse and record.
#include "RobustSupport.h"

#include "Quorvel_nav.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

// ---- Freed objects that stay out of reach ----

// Objects of a TDoomed class live in pages of their own, and when freed their pages
// are not given back but made inaccessible until the test ends: whatever touches
// one after it was freed (a read of a field included) stops the test process at
// once with an access violation, instead of quietly working on memory that still
// looks right.
class TQuarantine {
public:
    static void* Take(size_t Size)
    {
        void* Block = VirtualAlloc(nullptr, Size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
        if (!Block)
            throw std::bad_alloc();
        return Block;
    }
    static void Keep(void* Block, size_t Size)
    {
        DWORD Old = 0;
        VirtualProtect(Block, Size, PAGE_NOACCESS, &Old);
        Blocks().push_back(Block);
    }
    static void Empty()
    {
        for (void* B : Blocks())
            VirtualFree(B, 0, MEM_RELEASE);
        Blocks().clear();
    }

private:
    static std::vector<void*>& Blocks()
    {
        static std::vector<void*> B;
        return B;
    }
};

template <class Base>
class TDoomed : public Base {
public:
    using Base::Base;
    static void* operator new(size_t Size) { return TQuarantine::Take(Size); }
    static void operator delete(void* Block, size_t Size) { TQuarantine::Keep(Block, Size); }
};

// ---- Fixture ----

class ClickFaults : public TRobustTest {
protected:
    void SetUp() override
    {
        TRobustTest::SetUp();
        W = new TScriptForm(Application);
        W->Show();
    }
    void TearDown() override
    {
        if (Owns(Application, W))
            delete W;
        TRobustTest::TearDown();
        EXPECT_EQ(nullptr, FindWindowA("IDEAsynchronousControlWindowClass", nullptr));
        TQuarantine::Empty();
    }

    void SetAsync(bool Async)
    {
        if (W->Asynchronous->GetChecked() != Async)
            SendMessageA(W->Asynchronous->GetHandle(), BM_CLICK, 0, 0);
    }
    void Act(TButton* TScriptForm::*Button, const AnsiString& Path, const AnsiString& Value = "")
    {
        W->Path->SetText(Path);
        W->Value->SetText(Value);
        Press(W->*Button);
    }
    // Shown again (after an asynchronous click), and browsing and recording.
    void ExpectWorking(const char* Why)
    {
        EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(W->GetHandle()) != 0; })) << Why << ": shown";
        EXPECT_TRUE(IsWindowEnabled(W->GetHandle())) << Why << ": enabled";
        SetAsync(false);
        W->Path->SetText(TRobustIde::Path());
        Press(W->bRedraw);
        EXPECT_EQ("IdeForm [TForm]", std::string(W->GetCaption())) << Why << ": browses";
        const int Before = W->ScriptMemo->GetLines()->Count();
        Act(&TScriptForm::GetEditText, TRobustIde::At("Edit1[TEdit]"));
        ASSERT_EQ(Before + 1, W->ScriptMemo->GetLines()->Count()) << Why << ": records";
        EXPECT_EQ("val=GetEditText(\"" + TRobustIde::At("Edit1[TEdit]") + "\");",
                  W->ScriptMemo->GetLines()->Get(Before))
            << Why;
    }

    TScriptForm* W = nullptr;
};

AnsiString Line(const char* Command, const AnsiString& Path, bool Async)
{
    return AnsiString(Command) + "(\"" + Path + "\");" + (Async ? " *async*" : "");
}

// ---- Handlers that throw ----

TEST_F(ClickFaults, HandlerThatThrowsIsReportedByTheHostAndTheLineStays)
{
    Ide->SpareButton->OnClick = [](TObject*) { throw Exception("the IDE's handler failed"); };
    Ide->SpareItem->OnClick = [](TObject*) { throw 42; };
    Ide->Edit->OnChange = [](TObject*) { throw std::runtime_error("the edit refused its text"); };
    Ide->Check->OnClick = [](TObject*) { throw EConvertError("the box has no such state"); };
    const AnsiString Button = TRobustIde::At("SpareButton[TButton]");
    const AnsiString Item = TRobustIde::At("SpareItem[TMenuItem]");
    const AnsiString Edit = TRobustIde::At("Edit1[TEdit]");
    const AnsiString Check = TRobustIde::At("Check1[TCheckBox]");
    struct Case {
        const char* Why;
        TButton* TScriptForm::*Command;
        AnsiString Path, Value;
        bool Async;
        AnsiString Recorded, Report;
    };
    const Case Cases[] = {
        {"button, Exception", &TScriptForm::ClickButton, Button, "", false, Line("ClickButton", Button, false),
         "the IDE's handler failed."},
        {"button, Exception, asynchronous", &TScriptForm::ClickButton, Button, "", true,
         Line("ClickButton", Button, true), "the IDE's handler failed."},
        {"menu item, not an exception class", &TScriptForm::ClickMenuItem, Item, "", false,
         Line("ClickMenuItem", Item, false), "Unknown exception."},
        {"menu item, not an exception class, asynchronous", &TScriptForm::ClickMenuItem, Item, "", true,
         Line("ClickMenuItem", Item, true), "Unknown exception."},
        {"edit's OnChange, std::exception", &TScriptForm::SetEditText, Edit, "new text", false,
         "SetEditText(\"" + Edit + "\",\"new text\");", "the edit refused its text."},
        {"check box's OnClick", &TScriptForm::SetCheckbox, Check, "true", false,
         "SetCheckBox(\"" + Check + "\",true);", "the box has no such state."},
    };
    for (const Case& C : Cases) {
        W->ScriptMemo->Clear();
        SetAsync(C.Async);
        TMessageBoxAnswerer Answer(IDOK);
        TWatchdog Dog(10000, C.Why);
        Act(C.Command, C.Path, C.Value);
        PumpPending();
        ASSERT_EQ(1u, Answer.Count()) << C.Why << ": the host's box";
        EXPECT_EQ(C.Report, Answer.LastText()) << C.Why;
        EXPECT_EQ(C.Recorded + "\r\n", W->ScriptMemo->GetText()) << C.Why << ": recorded before the action";
        ExpectWorking(C.Why);
    }

    // Pressed by a person on the IDE's form itself: the same report.
    TMessageBoxAnswerer Answer(IDOK);
    TWatchdog Dog(10000, "the IDE's own button");
    Press(Ide->SpareButton);
    ASSERT_EQ(1u, Answer.Count());
    EXPECT_EQ("the IDE's handler failed.", Answer.LastText());
    ExpectWorking("the IDE's own button");
}

// ---- A dialog that never closes ----

// Steps run from the stuck dialog's modal loop, one per timer tick.
struct TStuckScript {
    std::vector<std::function<void()>> Steps;
    size_t Next = 0;
    static TStuckScript* Current;
    static void CALLBACK Tick(HWND, UINT, UINT_PTR Id, DWORD)
    {
        TStuckScript* S = Current;
        if (!S || S->Next >= S->Steps.size()) {
            KillTimer(nullptr, Id);
            return;
        }
        S->Steps[S->Next++]();
    }
};
TStuckScript* TStuckScript::Current = nullptr;

TEST_F(ClickFaults, DialogThatNeverClosesLeavesTheWindowUsableWhileItRuns)
{
    int Dialogs = 0, Open = 0;
    // The IDE's dialog has no button and nothing that ends it.
    Ide->SpareItem->OnClick = [&](TObject*) {
        ++Dialogs;
        ++Open;
        TForm Stuck(Application);
        Stuck.SetName("StuckDialog" + IntToStr(Dialogs));
        Stuck.ShowModal();
        --Open;
    };
    const AnsiString Item = TRobustIde::At("SpareItem[TMenuItem]");
    const AnsiString Button = TRobustIde::At("Button1[TButton]");
    bool ShownWhileOpen = false, SecondShown = false, ThirdShown = false, IdeDisabled = false;
    AnsiString PendingAfterFirst = "?";
    TStuckScript Script;
    Script.Steps = {
        [&] {
            ShownWhileOpen = IsWindowVisible(W->GetHandle()) && IsWindowEnabled(W->GetHandle());
            IdeDisabled = !IsWindowEnabled(Ide->Form->GetHandle());
            PendingAfterFirst = DeferredWindow ? "pending" : "none";
            // Another asynchronous click while the dialog runs: the first call has
            // run, so this request is accepted and the dialog's loop shows the
            // window again.
            Act(&TScriptForm::ClickButton, Button);
        },
        [&] {
            SecondShown = IsWindowVisible(W->GetHandle()) != 0;
            // The item whose dialog is still open, clicked again: a second dialog
            // opens inside the first one's loop, and the steps after this one run in
            // that second dialog's loop.
            Act(&TScriptForm::ClickMenuItem, Item);
        },
        [&] { ThirdShown = IsWindowVisible(W->GetHandle()) != 0 && Open == 2; },
        // Whoever ends it in the end (the person, the IDE closing down): what the
        // watchdog does to a loop that will not end.
        [&] { TWatchdog::BreakModalLoops(); },
    };
    TStuckScript::Current = &Script;
    SetTimer(nullptr, 0, 100, &TStuckScript::Tick);

    SetAsync(true);
    TWatchdog Dog(20000, "the dialog that never closes");
    Act(&TScriptForm::ClickMenuItem, Item);
    TStuckScript::Current = nullptr;

    EXPECT_EQ(Script.Steps.size(), Script.Next) << "every step ran inside the dialog's loop";
    EXPECT_EQ(0, Open) << "the click returned once the dialog was ended";
    EXPECT_EQ(2, Dialogs) << "the item was clicked again while its dialog ran";
    EXPECT_TRUE(ShownWhileOpen) << "shown again, and usable, while the dialog runs";
    EXPECT_TRUE(IdeDisabled) << "the dialog is modal for the IDE";
    EXPECT_EQ("none", PendingAfterFirst) << "the first call ran in the dialog's loop";
    EXPECT_TRUE(SecondShown) << "the second asynchronous click came back too";
    EXPECT_TRUE(ThirdShown) << "the third click opened the second dialog and came back too";
    EXPECT_EQ(1, Ide->ButtonClicks);
    EXPECT_EQ(Line("ClickMenuItem", Item, true) + "\r\n" + Line("ClickButton", Button, true) + "\r\n" +
                  Line("ClickMenuItem", Item, true) + "\r\n",
              W->ScriptMemo->GetText());
    EXPECT_TRUE(IsWindowEnabled(Ide->Form->GetHandle())) << "the IDE is enabled again";
    ExpectWorking("after the dialog");
}

// ---- Nesting bounded by the stack ----

// Marks the unused part of this thread's stack, from a little below the caller
// down to a few pages above the end of its reservation, so that PeakBelow() can
// tell afterwards how deep anything run since has reached. Pages are written in
// order downwards, as the stack itself grows, so an uncommitted one is committed
// through its guard page.
class TStackPaint {
public:
    __attribute__((noinline)) TStackPaint()
    {
        volatile char Here = 0;
        FTop = const_cast<char*>(&Here);
        MEMORY_BASIC_INFORMATION Region;
        VirtualQuery(FTop, &Region, sizeof(Region));
        FBottom = static_cast<char*>(Region.AllocationBase) + 4 * 4096;
        for (volatile char* P = FTop - 512; P >= FBottom; --P)
            *P = kPaint;
    }
    // Bytes from the constructor's frame down to the deepest one written since.
    size_t PeakBelow() const
    {
        const char* P = FBottom;
        while (P < FTop - 512 && *P == kPaint)
            ++P;
        return static_cast<size_t>(FTop - P);
    }

private:
    static constexpr char kPaint = static_cast<char>(0xA5);
    char* FTop;
    char* FBottom;
};

// The margin is what a refused click still needs: the "Failed" box and its
// message loop, and what runs inside that loop. Here, while the box is up, an IDE
// button whose handler raises is clicked, and the host reports that in a box of
// its own, nested in the first. The deepest the stack reaches below the press
// must stay well inside the margin.
TEST_F(ClickFaults, RefusedClicksFailedBoxFitsInTheStackMargin)
{
    Ide->SpareButton->OnClick = [](TObject*) { throw Exception("raised inside the box"); };
    bool Nest = false;
    // The answerer's timer runs inside the box's loop; the click is made from there.
    TMessageBoxAnswerer Answer([&](const TAnsweredBox& Box) {
        if (Nest && Box.Text == "Failed") {
            Nest = false;
            SendMessageA(Ide->SpareButton->GetHandle(), BM_CLICK, 0, 0);
        }
        return IDOK;
    });
    TWatchdog Dog(20000, "the Failed box");
    size_t Plain = 0, Nested = 0;
    {
        TStackPaint Paint;
        Act(&TScriptForm::ClickMenuItem, TRobustIde::At("Button1[TButton]"));
        Plain = Paint.PeakBelow();
    }
    {
        TStackPaint Paint;
        Nest = true;
        Act(&TScriptForm::ClickMenuItem, TRobustIde::At("Button1[TButton]"));
        Nested = Paint.PeakBelow();
    }
    ASSERT_EQ(3u, Answer.Count());
    EXPECT_EQ("Failed", Answer.Boxes()[0].Text);
    EXPECT_EQ("raised inside the box.", Answer.Boxes()[1].Text) << "answered inside the second Failed box";
    EXPECT_EQ("Failed", Answer.Boxes()[2].Text);
    std::printf("[robust] the Failed box's loop reaches %u bytes below the press, %u with the host's report of "
                "an exception nested in it; the click margin is %u bytes\n",
                unsigned(Plain), unsigned(Nested), unsigned(ClickStackMargin));
    EXPECT_LT(Nested * 2, ClickStackMargin) << "the margin holds the box and a report in it twice over";
}

// Below the margin nav's clicks answer false and click nothing; just above it they click.
TEST_F(ClickFaults, ClicksOfTheLibraryNeedTheStackMargin)
{
    int Clicks = 0;
    Ide->SpareButton->OnClick = [&](TObject*) { ++Clicks; };
    Ide->SpareItem->OnClick = [&](TObject*) { ++Clicks; };
    const AnsiString Button = TRobustIde::At("SpareButton[TButton]");
    const AnsiString Item = TRobustIde::At("SpareItem[TMenuItem]");
    struct Case {
        const char* Why;
        size_t Left;
        std::function<bool()> Click;
        bool Expected;
    };
    const Case Cases[] = {
        {"ClickButton below the margin", ClickStackMargin - 4096, [&] { return ClickButton(Button); }, false},
        {"ClickMenuItem below the margin", ClickStackMargin - 4096, [&] { return ClickMenuItem(Item); }, false},
        {"ClickButton above it", ClickStackMargin + 16384, [&] { return ClickButton(Button); }, true},
        {"ClickMenuItem above it", ClickStackMargin + 16384, [&] { return ClickMenuItem(Item); }, true},
    };
    for (const Case& C : Cases) {
        Clicks = 0;
        bool Answer = !C.Expected;
        AtStackLeft(C.Left, [&] { Answer = C.Click(); });
        EXPECT_EQ(C.Expected, Answer) << C.Why;
        EXPECT_EQ(C.Expected ? 1 : 0, Clicks) << C.Why;
    }
}

// An asynchronous File|New..., then File|New... again from the window that came
// back while the first dialog runs, and so on: each click opens its dialog inside
// the one before, and the window comes back in each, for as long as the stack
// holds the margin; the press after the last shows "Failed" and records nothing.
// The first press is made with only 96 KB beyond the margin left: Wine stops
// delivering messages to window procedures nested more than 64 deep (Windows
// has no such bound), which a full stack's worth of dialogs would pass.
TEST_F(ClickFaults, ClickOfAnItemWhoseDialogRunsNestsWhileTheStackLasts)
{
    const AnsiString Item = TRobustIde::At("SpareItem[TMenuItem]");
    std::vector<size_t> LeftAt;
    std::vector<bool> ShownInDialog;
    int Open = 0;
    Ide->SpareItem->OnClick = [&](TObject*) {
        LeftAt.push_back(StackLeft());
        ++Open;
        TForm Dialog(Application);
        Dialog.SetName("NestedDialog" + IntToStr(static_cast<int>(LeftAt.size())));
        TForm* D = &Dialog;
        RunFromNextLoop([&, D] {
            ShownInDialog.push_back(IsWindowVisible(W->GetHandle()) && IsWindowEnabled(W->GetHandle()));
            Act(&TScriptForm::ClickMenuItem, Item);
            D->SetModalResult(mrOk);
        });
        Dialog.ShowModal();
        --Open;
    };
    SetAsync(true);
    TMessageBoxAnswerer Answer(IDOK);
    TWatchdog Dog(60000, "nested dialogs");
    AtStackLeft(ClickStackMargin + 96 * 1024, [&] { Act(&TScriptForm::ClickMenuItem, Item); });

    const size_t Levels = LeftAt.size();
    ASSERT_GE(Levels, 5u) << "dialogs nest while the stack lasts";
    EXPECT_EQ(0, Open) << "every dialog ended";
    ASSERT_EQ(1u, Answer.Count()) << "the refused press says so; levels " << Levels << ", left "
                                  << LeftAt.back() << ", lines " << W->ScriptMemo->GetLines()->Count();
    EXPECT_EQ("Failed", Answer.Boxes()[0].Text);
    EXPECT_EQ(std::vector<bool>(Levels, true), ShownInDialog) << "the window came back in every dialog";
    EXPECT_EQ(static_cast<int>(Levels), W->ScriptMemo->GetLines()->Count()) << "each click that ran, and no other";
    // Every nesting that fits runs: one more level would have gone below the margin.
    const double PerLevel = double(LeftAt.front() - LeftAt.back()) / double(Levels - 1);
    EXPECT_GE(LeftAt.back(), ClickStackMargin);
    EXPECT_LT(LeftAt.back(), ClickStackMargin + ClickCheckReserve + 2 * PerLevel) << "stopped early";
    std::printf("[robust] nested asynchronous clicks through modal dialogs: %.0f bytes of stack a level; "
                "%u levels ran from %u KB left, the last with %u KB left (margin %u KB)\n",
                PerLevel, unsigned(Levels), unsigned(LeftAt.front() / 1024), unsigned(LeftAt.back() / 1024),
                unsigned(ClickStackMargin / 1024));
    ExpectWorking("after the nested dialogs");
}

// ---- Handlers that free their own form ----

// A form of the IDE whose controls' handlers free the form itself.
struct TDoomedForm {
    TForm* Form;
    TButton* Button;
    TCheckBox* Check;
    TMenuItem* Item;

    explicit TDoomedForm(bool ByRelease)
    {
        Form = new TDoomed<TForm>(Application);
        Form->SetName("Doomed");
        Form->SetBounds(60, 60, 300, 200);
        auto* Menu = new TDoomed<TMainMenu>(Form);
        auto* File = new TDoomed<TMenuItem>(Form);
        File->SetCaption("&File");
        Menu->GetItems()->Add(File);
        Item = new TDoomed<TMenuItem>(Form);
        Item->SetName("CloseItem");
        Item->SetCaption("Close");
        File->Add(Item);
        Form->SetMenu(Menu);
        Button = new TDoomed<TButton>(Form);
        Button->SetName("CloseButton");
        Button->SetParent(Form);
        Check = new TDoomed<TCheckBox>(Form);
        Check->SetName("CloseCheck");
        Check->SetTop(40);
        Check->SetParent(Form);
        TForm* F = Form;
        auto Free = [F, ByRelease](TObject*) {
            if (ByRelease)
                F->Release();
            else
                delete F;
        };
        Item->OnClick = Free;
        Button->OnClick = Free;
        Check->OnClick = Free;
        Form->Show();
    }
    static AnsiString At(const char* Label) { return AnsiString("Application->Doomed[TForm]->") + Label; }
};

TEST_F(ClickFaults, HandlerThatFreesItsOwnFormCrashesNothing)
{
    struct Case {
        const char* Why;
        bool ByRelease;
        // Does the click; answers what is expected of the script page ("" when the
        // click does not go through the script window).
        std::function<AnsiString(TDoomedForm&)> Click;
    };
    const Case Cases[] = {
        {"menu pick (WM_COMMAND)", false,
         [](TDoomedForm& D) {
             SendMessageA(D.Form->GetHandle(), WM_COMMAND, MAKEWPARAM(D.Item->GetCommand(), 0), 0);
             return AnsiString();
         }},
        {"ClickMenuItem", false,
         [](TDoomedForm&) {
             EXPECT_TRUE(ClickMenuItem(TDoomedForm::At("CloseItem[TMenuItem]")));
             return AnsiString();
         }},
        {"the window's ClickMenuItem", false,
         [this](TDoomedForm&) {
             Act(&TScriptForm::ClickMenuItem, TDoomedForm::At("CloseItem[TMenuItem]"));
             return Line("ClickMenuItem", TDoomedForm::At("CloseItem[TMenuItem]"), false);
         }},
        {"the window's ClickMenuItem, asynchronous", false,
         [this](TDoomedForm&) {
             SetAsync(true);
             Act(&TScriptForm::ClickMenuItem, TDoomedForm::At("CloseItem[TMenuItem]"));
             return Line("ClickMenuItem", TDoomedForm::At("CloseItem[TMenuItem]"), true);
         }},
        {"BM_CLICK on the button", false,
         [](TDoomedForm& D) {
             Press(D.Button);
             return AnsiString();
         }},
        {"Enter on the focused button", false,
         [](TDoomedForm& D) {
             D.Form->BringToFront();
             D.Button->SetFocus();
             PressKey(D.Button->GetHandle(), VK_RETURN);
             return AnsiString();
         }},
        {"ClickButton", false,
         [](TDoomedForm&) {
             EXPECT_TRUE(ClickButton(TDoomedForm::At("CloseButton[TButton]")));
             return AnsiString();
         }},
        {"the window's ClickButton", false,
         [this](TDoomedForm&) {
             Act(&TScriptForm::ClickButton, TDoomedForm::At("CloseButton[TButton]"));
             return Line("ClickButton", TDoomedForm::At("CloseButton[TButton]"), false);
         }},
        {"the window's ClickButton, asynchronous", false,
         [this](TDoomedForm&) {
             SetAsync(true);
             Act(&TScriptForm::ClickButton, TDoomedForm::At("CloseButton[TButton]"));
             return Line("ClickButton", TDoomedForm::At("CloseButton[TButton]"), true);
         }},
        {"BM_CLICK on the check box", false,
         [](TDoomedForm& D) {
             SendMessageA(D.Check->GetHandle(), BM_CLICK, 0, 0);
             return AnsiString();
         }},
        {"SetCheckBox", false,
         [](TDoomedForm&) {
             EXPECT_FALSE(SetCheckBox(TDoomedForm::At("CloseCheck[TCheckBox]"), true))
                 << "the box is gone, so it is not in the wanted state";
             return AnsiString();
         }},
        {"the window's SetCheckbox", false,
         [this](TDoomedForm&) {
             Act(&TScriptForm::SetCheckbox, TDoomedForm::At("CloseCheck[TCheckBox]"), "true");
             return "SetCheckBox(\"" + TDoomedForm::At("CloseCheck[TCheckBox]") + "\",true);";
         }},
        {"the window's ClickButton, form released", true,
         [this](TDoomedForm&) {
             Act(&TScriptForm::ClickButton, TDoomedForm::At("CloseButton[TButton]"));
             return Line("ClickButton", TDoomedForm::At("CloseButton[TButton]"), false);
         }},
        {"menu pick, form released", true,
         [](TDoomedForm& D) {
             SendMessageA(D.Form->GetHandle(), WM_COMMAND, MAKEWPARAM(D.Item->GetCommand(), 0), 0);
             return AnsiString();
         }},
    };
    for (const Case& C : Cases) {
        const int Before = TComponent::LiveCount();
        W->ScriptMemo->Clear();
        TMessageBoxAnswerer Answer(IDOK);
        TWatchdog Dog(10000, C.Why);
        TDoomedForm Doomed(C.ByRelease);
        TForm* Form = Doomed.Form;
        const AnsiString Recorded = C.Click(Doomed);
        EXPECT_TRUE(PumpUntil([&] { return !Owns(Application, Form); })) << C.Why << ": the form is gone";
        EXPECT_EQ(0u, Answer.Count()) << C.Why << ": nothing to report (" << Answer.LastText() << ")";
        EXPECT_EQ(Before, TComponent::LiveCount()) << C.Why << ": with all it owned";
        EXPECT_EQ(Recorded.empty() ? AnsiString() : Recorded + "\r\n", W->ScriptMemo->GetText()) << C.Why;
        ExpectWorking(C.Why);
    }
}

// The clicked IDE code frees the very script window whose re-show is pending.
TEST_F(ClickFaults, ScriptWindowFreedByTheClickTakesItsPendingCallWithIt)
{
    delete W;
    W = new TDoomed<TScriptForm>(Application);
    W->Show();
    TScriptForm* Doomed = W;
    Ide->SpareButton->OnClick = [Doomed](TObject*) { delete Doomed; };
    SetAsync(true);
    TWatchdog Dog(10000, "the freed window's pending call");
    Act(&TScriptForm::ClickButton, TRobustIde::At("SpareButton[TButton]"));
    EXPECT_FALSE(Owns(Application, Doomed));
    EXPECT_EQ(nullptr, DeferredWindow) << "the call went with its window";
    // Were it still pending, this would run it on the freed window.
    PumpPending();

    W = new TScriptForm(Application);
    W->Show();
    ExpectWorking("a new window");
}

// ---- A Path naming the clicking button itself ----

TEST_F(ClickFaults, ClickThatLeadsBackToItselfEnds)
{
    TWatchdog Dog(30000, "a click of itself");
    TMessageBoxAnswerer Answer(IDOK);
    const AnsiString Self = PathOf(W) + "->ClickButton[TButton]";
    Act(&TScriptForm::ClickButton, Self);
    // Each click of the button clicks it once more through ClickButton, and each
    // records its line, until the stack left is below the margin: that press
    // shows "Failed" and records nothing.
    const int Lines = W->ScriptMemo->GetLines()->Count();
    EXPECT_GE(Lines, 18);
    std::printf("[robust] a click of itself: %d clicks ran one inside the other before the margin\n", Lines);
    for (int I = 0; I < Lines; ++I)
        ASSERT_EQ(Line("ClickButton", Self, false), W->ScriptMemo->GetLines()->Get(I)) << I;
    ASSERT_EQ(1u, Answer.Count());
    EXPECT_EQ("Failed", Answer.Boxes()[0].Text);

    // Two windows whose Paths name each other's ClickButton: they take turns.
    auto* Other = new TScriptForm(Application);
    Other->Show();
    const AnsiString Mine = PathOf(W) + "->ClickButton[TButton]";
    const AnsiString Theirs = PathOf(Other) + "->ClickButton[TButton]";
    Other->Path->SetText(Mine);
    W->ScriptMemo->Clear();
    Act(&TScriptForm::ClickButton, Theirs);
    const int Mines = W->ScriptMemo->GetLines()->Count(), Others = Other->ScriptMemo->GetLines()->Count();
    EXPECT_GE(Mines, 9);
    EXPECT_TRUE(Mines == Others || Mines == Others + 1) << Mines << " and " << Others;
    EXPECT_EQ(2u, Answer.Count()) << "one refused press";
    delete Other;
    ExpectWorking("after clicking itself");
}

} // namespace
