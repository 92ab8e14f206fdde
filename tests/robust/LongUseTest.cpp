// Long use: a thousand script windows opened and closed, and ten thousand commands
// browsed and recorded in one window. Nothing may pile up (components, windows,
// USER and GDI objects) and the Script page must keep every line it recorded. The
// figures are printed for the CI log; they are not checked against any speed.
#include "RobustSupport.h"

#include "Quorvel_nav.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace {

const int kWindows = 1000;
const int kWarmUpWindows = 20;
const int kCommands = 10000;
const int kWarmUpCommands = 200;
// Browses (four navigations each) of each browsing part of the soak.
const int kBrowses = 450;

// GetGuiResources may answer 0 (not reported); a count that is reported may move
// by a few objects that the system itself makes and keeps (caches, the first
// message box's resources).
const DWORD kGuiSlack = 16;

void ExpectFlat(const TGuiCounts& WarmedUp, const TGuiCounts& End, const char* What)
{
    EXPECT_EQ(WarmedUp.Windows, End.Windows) << What << ": windows of this thread";
    if (WarmedUp.User && End.User) {
        EXPECT_LE(End.User, WarmedUp.User + kGuiSlack) << What << ": USER objects";
    }
    if (WarmedUp.Gdi && End.Gdi) {
        EXPECT_LE(End.Gdi, WarmedUp.Gdi + kGuiSlack) << What << ": GDI objects";
    }
}

class LongUse : public ::testing::Test {
protected:
    void SetUp() override
    {
        StoreFirstRunDone();
        PumpPending();
    }
    void TearDown() override { PumpPending(); }
};

// Opens a window as the expert does, closes it with the close message a person's
// click on the close box sends, and waits until it has freed itself. Answers how
// many of its windows, fonts and icons outlived it.
struct TOpenClose {
    size_t Windows = 0, Fonts = 0, Icons = 0, Survivors = 0;
    bool Freed = true;

    void Once()
    {
        auto* Window = new TScriptForm(Application);
        Window->Show();
        const TFormObjects Objects(Window);
        Windows += Objects.Windows();
        Fonts += Objects.Fonts();
        Icons += Objects.Icons();
        PostMessageA(Window->GetHandle(), WM_CLOSE, 0, 0);
        if (!PumpUntil([&] { return !Owns(Application, Window); }, 5000)) {
            Freed = false;
            return;
        }
        Survivors += Objects.StillAlive();
    }
};

TEST_F(LongUse, AThousandWindowsOpenedAndClosed)
{
    TWatchdog Dog(20 * 60 * 1000, "opening and closing windows");
    const int Live = TComponent::LiveCount();
    const TGuiCounts Start = CountGui();

    TOpenClose WarmUp;
    for (int I = 0; I < kWarmUpWindows; ++I)
        WarmUp.Once();
    ASSERT_TRUE(WarmUp.Freed) << "a window did not free itself on WM_CLOSE";
    const TGuiCounts WarmedUp = CountGui();
    EXPECT_EQ(Live, TComponent::LiveCount()) << "after the warm-up";

    TOpenClose Run;
    const double T0 = NowMs();
    for (int I = 0; I < kWindows && Run.Freed; ++I)
        Run.Once();
    const double Elapsed = NowMs() - T0;
    ASSERT_TRUE(Run.Freed) << "a window did not free itself on WM_CLOSE";
    PumpPending();
    const TGuiCounts End = CountGui();

    std::printf("[robust] %d windows opened and closed in %.0f ms: %.2f ms per window\n", kWindows,
                Elapsed, Elapsed / kWindows);
    std::printf("[robust]   per window %zu windows, %zu fonts, %zu icons made; %zu of all of them "
                "outlived their window\n",
                Run.Windows / kWindows, Run.Fonts / kWindows, Run.Icons / kWindows, Run.Survivors);
    std::printf("[robust]   components %d -> %d; start %s; after warm-up %s; end %s\n", Live,
                TComponent::LiveCount(), Describe(Start).c_str(), Describe(WarmedUp).c_str(),
                Describe(End).c_str());
    std::fflush(stdout);

    EXPECT_EQ(Live, TComponent::LiveCount()) << "every component of every window freed";
    EXPECT_EQ(0u, Run.Survivors) << "windows, fonts and icons of closed windows still exist";
    EXPECT_GT(Run.Fonts, 0u) << "the fonts were seen at all";
    EXPECT_GT(Run.Icons, 0u) << "the icons were seen at all";
    ExpectFlat(WarmedUp, End, "after 1,000 windows");
    EXPECT_EQ(nullptr, DeferredWindow);
}

// ---- Ten thousand commands ----

// One command of the cycle: which button, what goes into Path and Value, and the
// line the window records for it.
struct TCommand {
    TButton* TScriptForm::*Button;
    AnsiString Path;
    AnsiString Value;
    AnsiString Line;
};

TCommand CommandFor(int I)
{
    const AnsiString Button = TRobustIde::At("Button1[TButton]");
    const AnsiString Item = TRobustIde::At("PlainItem[TMenuItem]");
    const AnsiString Edit = TRobustIde::At("Edit1[TEdit]");
    const AnsiString Check = TRobustIde::At("Check1[TCheckBox]");
    const AnsiString Pages = TRobustIde::At("Pages[TPageControl]");
    const AnsiString Sheet = TRobustIde::At(I % 2 ? "Sheet2[TTabSheet]" : "Sheet1[TTabSheet]");
    const AnsiString N = IntToStr(I);
    switch (I % 7) {
    case 0: return {&TScriptForm::ClickButton, Button, "", "ClickButton(\"" + Button + "\");"};
    case 1: return {&TScriptForm::ClickMenuItem, Item, "", "ClickMenuItem(\"" + Item + "\");"};
    case 2: return {&TScriptForm::SetEditText, Edit, "text " + N, "SetEditText(\"" + Edit + "\",\"text " + N + "\");"};
    case 3: return {&TScriptForm::GetEditText, Edit, "", "val=GetEditText(\"" + Edit + "\");"};
    case 4: {
        const bool On = (I / 7) % 2 != 0;
        return {&TScriptForm::SetCheckbox, Check, On ? "T" : "",
                "SetCheckBox(\"" + Check + "\"," + (On ? "true" : "false") + ");"};
    }
    case 5: return {&TScriptForm::GetCheckbox, Check, "", "b=GetCheckBox(\"" + Check + "\");"};
    default:
        return {&TScriptForm::SetActivePage, Pages, Sheet,
                "SetActivePage(\"" + Pages + "\",\"" + Sheet + "\");"};
    }
}

// The Hierarchy row that shows Label, scrolled into view, or -1.
int ShowRow(TListBox* List, const AnsiString& Label)
{
    for (int I = 0; I < List->GetItems()->Count(); ++I)
        if (List->GetItems()->Get(I) == Label) {
            SendMessageA(List->GetHandle(), LB_SETTOPINDEX, I, 0);
            return I;
        }
    return -1;
}

class TenThousand : public LongUse {
protected:
    // What a person does between commands: Redraw at the root, down into the IDE's
    // form and one of its children by clicking their rows, and back up with "..".
    // False when a row was not where it should be.
    bool Browse(int Step)
    {
        W->Path->SetText("Application");
        Press(W->bRedraw);
        const int Form = ShowRow(W->Hierarchy, "IdeForm[TForm]");
        if (Form < 0)
            return false;
        ClickListBoxItem(W->Hierarchy->GetHandle(), Form);
        if (W->Path->GetText() != TRobustIde::Path())
            return false;
        const char* const Children[] = {"Button1[TButton]", "Edit1[TEdit]", "Check1[TCheckBox]",
                                        "Pages[TPageControl]", "PlainItem[TMenuItem]"};
        const AnsiString Child = Children[Step % 5];
        const int Row = ShowRow(W->Hierarchy, Child);
        if (Row < 0)
            return false;
        ClickListBoxItem(W->Hierarchy->GetHandle(), Row);
        if (W->Path->GetText() != TRobustIde::At(Child))
            return false;
        SendMessageA(W->Hierarchy->GetHandle(), LB_SETTOPINDEX, 0, 0);
        ClickListBoxItem(W->Hierarchy->GetHandle(), 0);
        Navigations += 4;
        return W->Path->GetText() == TRobustIde::Path();
    }

    // One command through the window's own button, as typed and pressed; every
    // tenth button click goes asynchronously (hide, the deferred call, shown again).
    bool Run(int I, std::vector<AnsiString>& Lines)
    {
        TCommand C = CommandFor(I);
        const bool Async = I % 70 == 0;
        if (Async != W->Asynchronous->GetChecked())
            SendMessageA(W->Asynchronous->GetHandle(), BM_CLICK, 0, 0);
        if (Async)
            C.Line += " *async*";
        W->Path->SetText(C.Path);
        W->Value->SetText(C.Value);
        Press(W->*C.Button);
        Lines.push_back(C.Line);
        if (Async && !PumpUntil([&] { return IsWindowVisible(W->GetHandle()) != 0; }))
            return false;
        return true;
    }

    void Soak(int Commands, int BrowseEvery);

    TScriptForm* W = nullptr;
    int Navigations = 0;
};

// Commands commands through one window, with a browse (four navigations) before
// every BrowseEvery-th of them, and everything checked that long use may break.
void TenThousand::Soak(int Commands, int BrowseEvery)
{
    TWatchdog Dog(20 * 60 * 1000, "long use of one window");
    const int WarmUp = std::min(kWarmUpCommands, Commands / 10);
    const int Live = TComponent::LiveCount();
    const TGuiCounts Start = CountGui();
    std::vector<AnsiString> Lines;
    int Clicks = 0, Picks = 0;
    {
        TRobustIde Ide;
        W = new TScriptForm(Application);
        W->Show();
        PumpPending();

        for (int I = 0; I < WarmUp; ++I) {
            if (I % BrowseEvery == 0) {
                ASSERT_TRUE(Browse(I / BrowseEvery)) << "browsing before command " << I;
            }
            ASSERT_TRUE(Run(I, Lines)) << "command " << I;
        }
        PumpPending();
        const TGuiCounts WarmedUp = CountGui();
        const int LiveWarmedUp = TComponent::LiveCount();

        const double T0 = NowMs();
        for (int I = WarmUp; I < Commands; ++I) {
            if (I % BrowseEvery == 0) {
                ASSERT_TRUE(Browse(I / BrowseEvery)) << "browsing before command " << I;
            }
            ASSERT_TRUE(Run(I, Lines)) << "command " << I;
        }
        const double Elapsed = NowMs() - T0;
        PumpPending();
        const TGuiCounts End = CountGui();

        const double T1 = NowMs();
        const int Count = W->ScriptMemo->GetLines()->Count();
        const AnsiString Text = W->ScriptMemo->GetText();
        const double ReadMs = NowMs() - T1;
        AnsiString Expected;
        for (const AnsiString& L : Lines)
            Expected += L + "\r\n";

        std::printf("[robust] %d commands (%d navigations between them) in %.0f ms: %.2f ms per "
                    "command with its share of browsing\n",
                    Commands - WarmUp, Navigations, Elapsed,
                    Elapsed / (Commands - WarmUp));
        std::printf("[robust]   script memo: %d lines, %zu characters, read back in %.0f ms\n", Count,
                    Text.size(), ReadMs);
        std::printf("[robust]   components %d -> %d -> %d; start %s; after warm-up %s; end %s\n", Live,
                    LiveWarmedUp, TComponent::LiveCount(), Describe(Start).c_str(),
                    Describe(WarmedUp).c_str(), Describe(End).c_str());
        std::fflush(stdout);

        EXPECT_EQ(LiveWarmedUp, TComponent::LiveCount()) << "browsing and commands make no components";
        ExpectFlat(WarmedUp, End, "after the long use");
        EXPECT_EQ(Commands, Count) << "one line per command";
        ASSERT_EQ(static_cast<size_t>(Commands), Lines.size());
        EXPECT_EQ(Lines.front(), W->ScriptMemo->GetLines()->Get(0));
        EXPECT_EQ(Lines[Commands / 2], W->ScriptMemo->GetLines()->Get(Commands / 2));
        EXPECT_EQ(Lines.back(), W->ScriptMemo->GetLines()->Get(Commands - 1));
        EXPECT_TRUE(Text == Expected) << "the memo holds every line, in order (" << Text.size() << " of "
                                      << Expected.size() << " characters)";

        // The commands did reach the IDE, each time.
        Clicks = Ide.ButtonClicks;
        Picks = Ide.ItemClicks;
        EXPECT_EQ(Lines.size() / 7 + (Lines.size() % 7 > 0), static_cast<size_t>(Clicks));
        EXPECT_EQ(Lines.size() / 7 + (Lines.size() % 7 > 1), static_cast<size_t>(Picks));

        SendMessageA(W->GetHandle(), WM_CLOSE, 0, 0);
        ASSERT_TRUE(PumpUntil([&] { return !Owns(Application, W); })) << "the window frees itself";
    }
    PumpPending();
    EXPECT_EQ(Live, TComponent::LiveCount()) << "back to the start once the window and the IDE form are gone";
    EXPECT_EQ(Start.Windows, CountGui().Windows);
    EXPECT_EQ(nullptr, DeferredWindow);
}

// The soak in three parts that run side by side, each in a process and a window of
// its own, with the theme a person sees: ten thousand commands recorded in one
// window (the memo's scale, every line in order), browsing among them; and the
// navigations of long use in two parts, a command after each browse. Together
// they make 4,000 navigations and 10,900 commands.
TEST_F(TenThousand, CommandsBrowsedAndRecordedInOneWindow)
{
    Soak(kCommands, 100);
}

class TenThousandBrowsing1 : public TenThousand {};
class TenThousandBrowsing2 : public TenThousand {};

TEST_F(TenThousandBrowsing1, NavigationsBetweenCommands)
{
    Soak(kBrowses, 1);
}

TEST_F(TenThousandBrowsing2, NavigationsBetweenCommands)
{
    Soak(kBrowses, 1);
}

} // namespace
