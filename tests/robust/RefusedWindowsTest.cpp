// Windows that cannot be made (the process out of USER handles, say), injected for
// real: a WH_CBT hook cancels their creation; and a message queue that takes no
// more. The deferred call is refused and the next one works; a window whose re-show
// is refused stays on screen; a script window that cannot be opened is a clear
// error the host reports, and nothing of it stays behind.
#include "RobustSupport.h"

#include "Quorvel.h"
#include "Quorvel_nav.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// Cancels the creation of every window whose class name Refuse accepts.
class TRefuseWindows {
public:
    explicit TRefuseWindows(std::function<bool(const char* ClassName)> Refuse) : FRefuse(std::move(Refuse))
    {
        Self = this;
        FHook = SetWindowsHookExA(WH_CBT, Proc, nullptr, GetCurrentThreadId());
    }
    ~TRefuseWindows() { Remove(); }
    void Remove()
    {
        if (FHook)
            UnhookWindowsHookEx(FHook);
        FHook = nullptr;
        Self = nullptr;
    }
    bool Installed() const { return FHook != nullptr; }
    int Refused = 0;

private:
    static LRESULT CALLBACK Proc(int Code, WPARAM wParam, LPARAM lParam)
    {
        if (Code == HCBT_CREATEWND && Self) {
            char Class[128] = "";
            GetClassNameA(reinterpret_cast<HWND>(wParam), Class, sizeof(Class));
            if (Self->FRefuse(Class)) {
                ++Self->Refused;
                return 1;
            }
        }
        return CallNextHookEx(nullptr, Code, wParam, lParam);
    }
    static TRefuseWindows* Self;
    std::function<bool(const char*)> FRefuse;
    HHOOK FHook = nullptr;
};
TRefuseWindows* TRefuseWindows::Self = nullptr;

// A full message queue, as the package sees it. Windows refuses a post once a
// thread's queue holds 10,000 messages (PostMessageA answers FALSE,
// ERROR_NOT_ENOUGH_QUOTA); Wine's queue has no limit. So while this lives, the
// package's import of PostMessageA (its entry in quorvel.bpl's import address table)
// answers that for every post the package makes.
class TFullQueue {
public:
    TFullQueue()
    {
        FReal = reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), "PostMessageA"));
        FSlot = FindImport(GetModuleHandleA("quorvel.bpl"), FReal);
        if (FSlot)
            Put(reinterpret_cast<void*>(&Refuse));
    }
    ~TFullQueue()
    {
        if (FSlot)
            Put(FReal);
    }
    bool Installed() const { return FSlot != nullptr; }
    static int Refused;

private:
    static BOOL WINAPI Refuse(HWND, UINT, WPARAM, LPARAM)
    {
        ++Refused;
        SetLastError(ERROR_NOT_ENOUGH_QUOTA);
        return FALSE;
    }
    // The import address table entry of Module that holds Function.
    static void** FindImport(HMODULE Module, void* Function)
    {
        if (!Module || !Function)
            return nullptr;
        auto* Base = reinterpret_cast<BYTE*>(Module);
        auto* Dos = reinterpret_cast<IMAGE_DOS_HEADER*>(Base);
        auto* Nt = reinterpret_cast<IMAGE_NT_HEADERS*>(Base + Dos->e_lfanew);
        const IMAGE_DATA_DIRECTORY& Dir = Nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
        if (!Dir.VirtualAddress)
            return nullptr;
        for (auto* Import = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(Base + Dir.VirtualAddress); Import->Name;
             ++Import)
            for (auto* Thunk = reinterpret_cast<IMAGE_THUNK_DATA*>(Base + Import->FirstThunk); Thunk->u1.Function;
                 ++Thunk)
                if (reinterpret_cast<void*>(Thunk->u1.Function) == Function)
                    return reinterpret_cast<void**>(&Thunk->u1.Function);
        return nullptr;
    }
    void Put(void* Function)
    {
        DWORD Old = 0;
        VirtualProtect(FSlot, sizeof(void*), PAGE_READWRITE, &Old);
        *FSlot = Function;
        VirtualProtect(FSlot, sizeof(void*), Old, &Old);
    }
    void* FReal = nullptr;
    void** FSlot = nullptr;
};
int TFullQueue::Refused = 0;

bool IsDeferredClass(const char* Class)
{
    return std::strcmp(Class, "IDEAsynchronousControlWindowClass") == 0;
}

struct TProbe : TObject {
    void Run(void*) { ++Runs; }
    int Runs = 0;
};

class RefusedWindows : public TRobustTest {
protected:
    // The window browses and records, as after any fault.
    static void ExpectWorking(TScriptForm* W)
    {
        W->Path->SetText(TRobustIde::Path());
        Press(W->bRedraw);
        EXPECT_EQ("IdeForm [TForm]", std::string(W->GetCaption())) << "browses";
        W->ScriptMemo->Clear();
        W->Path->SetText(TRobustIde::At("Edit1[TEdit]"));
        Press(W->GetEditText);
        EXPECT_EQ("val=GetEditText(\"" + TRobustIde::At("Edit1[TEdit]") + "\");\r\n", W->ScriptMemo->GetText())
            << "records";
    }
};

TEST_F(RefusedWindows, DeferredWindowRefusedLeavesIdleAndTheNextRequestWorks)
{
    TWatchdog Dog(10000, "deferred calls");
    TProbe First, Next;
    {
        TRefuseWindows Refuse(IsDeferredClass);
        ASSERT_TRUE(Refuse.Installed());
        EXPECT_FALSE(PostDeferredCall(MakeDeferredMethod(&First, &TProbe::Run)));
        EXPECT_EQ(1, Refuse.Refused) << "the creation was attempted and cancelled";
        EXPECT_EQ(nullptr, DeferredWindow) << "Idle";
        EXPECT_EQ(nullptr, DeferredCall.Code) << "the call is not kept";
    }
    ASSERT_TRUE(PostDeferredCall(MakeDeferredMethod(&Next, &TProbe::Run)));
    ASSERT_TRUE(PumpUntil([&] { return Next.Runs == 1; }));
    EXPECT_EQ(0, First.Runs);
}

TEST_F(RefusedWindows, AsynchronousClickWhoseReShowIsRefusedStillClicksAndKeepsTheWindow)
{
    TWatchdog Dog(10000, "an asynchronous click");
    auto* W = new TScriptForm(Application);
    W->Show();
    W->Asynchronous->SetChecked(true);
    W->Path->SetText(TRobustIde::At("Button1[TButton]"));
    {
        TRefuseWindows Refuse(IsDeferredClass);
        Press(W->ClickButton);
        EXPECT_EQ(1, Refuse.Refused);
    }
    EXPECT_EQ(1, Ide->ButtonClicks) << "the click itself happens";
    EXPECT_EQ("ClickButton(\"" + TRobustIde::At("Button1[TButton]") + "\"); *async*\r\n", W->ScriptMemo->GetText());
    EXPECT_EQ(nullptr, DeferredWindow) << "nothing pending";
    PumpPending();
    // Nothing would ever show it again: it stays on screen, with its lines.
    EXPECT_TRUE(IsWindowVisible(W->GetHandle())) << "a refused re-show leaves the window shown";
    W->Asynchronous->SetChecked(false);
    ExpectWorking(W);
    delete W;
}

TEST_F(RefusedWindows, PostThatFailsLeavesIdleAndTheNextRequestWorks)
{
    TWatchdog Dog(10000, "deferred calls and a full queue");
    TProbe First, Next;
    {
        TFullQueue Full;
        ASSERT_TRUE(Full.Installed()) << "quorvel.bpl imports PostMessageA";
        TFullQueue::Refused = 0;
        EXPECT_FALSE(PostDeferredCall(MakeDeferredMethod(&First, &TProbe::Run))) << "the post failed";
        EXPECT_EQ(1, TFullQueue::Refused) << "the post was really attempted";
        EXPECT_EQ(nullptr, DeferredWindow) << "Idle";
        EXPECT_EQ(nullptr, DeferredCall.Code) << "the call is not kept";
        EXPECT_EQ(nullptr, FindWindowA("IDEAsynchronousControlWindowClass", nullptr)) << "its window is gone";

        // The script window: the click happens, the window stays on screen.
        auto* W = new TScriptForm(Application);
        W->Show();
        W->Asynchronous->SetChecked(true);
        W->Path->SetText(TRobustIde::At("Button1[TButton]"));
        Press(W->ClickButton);
        EXPECT_EQ(2, TFullQueue::Refused);
        EXPECT_EQ(1, Ide->ButtonClicks) << "the click itself happens";
        EXPECT_TRUE(IsWindowVisible(W->GetHandle())) << "the window whose re-show failed stays shown";
        EXPECT_EQ(nullptr, DeferredWindow) << "nothing pending";
        delete W;
    }
    ASSERT_TRUE(PostDeferredCall(MakeDeferredMethod(&Next, &TProbe::Run))) << "the next request is accepted";
    ASSERT_TRUE(PumpUntil([&] { return Next.Runs == 1; }));
    EXPECT_EQ(0, First.Runs);
}

// Two windows, both Asynchronous, whose Paths name each other's ClickButton: the
// first one's re-show is pending when the second asks for its own, which is refused.
TEST_F(RefusedWindows, WindowWhoseReShowIsRefusedBecauseAnotherIsPendingStaysShown)
{
    TWatchdog Dog(10000, "two windows clicking each other");
    // They click each other until the stack is down to the clicks' margin: that
    // press shows "Failed". The first press is made 64 KB above the margin.
    TMessageBoxAnswerer Answer(IDOK);
    auto* A = new TScriptForm(Application);
    auto* B = new TScriptForm(Application);
    for (TScriptForm* W : {A, B}) {
        W->Show();
        W->Asynchronous->SetChecked(true);
    }
    A->Path->SetText(PathOf(B) + "->ClickButton[TButton]");
    B->Path->SetText(PathOf(A) + "->ClickButton[TButton]");
    AtStackLeft(ClickStackMargin + 64 * 1024, [A] { Press(A->ClickButton); });
    PumpPending();
    EXPECT_TRUE(IsWindowVisible(A->GetHandle())) << "shown again by its deferred call";
    EXPECT_TRUE(IsWindowVisible(B->GetHandle())) << "its re-show was refused: it stays shown";
    EXPECT_EQ(nullptr, DeferredWindow) << "nothing pending";
    EXPECT_LT(0, B->ScriptMemo->GetLines()->Count()) << "and its lines are there";
    EXPECT_EQ(1u, Answer.Count()) << "the press the stack had no room for";
    for (TScriptForm* W : {A, B}) {
        W->Asynchronous->SetChecked(false);
        ExpectWorking(W);
    }
    delete B;
    delete A;
}

// The host's way of running the expert: from a menu pick's handler, where an
// exception goes to the application's report.
TEST_F(RefusedWindows, ScriptWindowThatCannotBeOpenedIsReportedAndLeavesNothing)
{
    struct Case {
        const char* Why;
        std::function<bool(const char*)> Refuse;
        const char* Report; // the host's box
    };
    const Case Cases[] = {
        // The report's own box must still be possible for anyone to see it.
        {"every window but a message box's",
         [](const char* C) {
             return std::strcmp(C, "#32770") != 0 && lstrcmpiA(C, "Button") != 0 && lstrcmpiA(C, "Static") != 0;
         },
         "Error creating window TScriptForm."},
        {"the form's own window", [](const char* C) { return std::strcmp(C, "TScriptForm") == 0; },
         "Error creating window TScriptForm."},
        {"its edits only", [](const char* C) { return std::strcmp(C, "TEdit") == 0; }, "Error creating window TEdit."},
        {"its memo only", [](const char* C) { return std::strcmp(C, "TMemo") == 0; }, "Error creating window TMemo."},
    };
    auto* Expert = new TQuorvelExpert();
    Ide->SpareItem->OnClick = [Expert](TObject*) { Expert->Execute(); };
    for (const Case& C : Cases) {
        const int Before = TComponent::LiveCount();
        const int Forms = Application->ComponentCount();
        const TGuiCounts Gui = CountGui();
        TMessageBoxAnswerer Answer(IDOK);
        TWatchdog Dog(10000, C.Why);
        {
            TRefuseWindows Refuse(C.Refuse);
            SendMessageA(Ide->Form->GetHandle(), WM_COMMAND, MAKEWPARAM(Ide->SpareItem->GetCommand(), 0), 0);
            EXPECT_GE(Refuse.Refused, 1) << C.Why;
        }
        PumpPending();
        ASSERT_EQ(1u, Answer.Count()) << C.Why << ": the host reports it";
        std::printf("[robust] window refused (%s): the host's box says \"%s\"; components %d -> %d, "
                    "forms of Application %d -> %d, %s -> %s\n",
                    C.Why, Answer.LastText().c_str(), Before, TComponent::LiveCount(), Forms,
                    Application->ComponentCount(), Describe(Gui).c_str(), Describe(CountGui()).c_str());
        EXPECT_EQ(C.Report, Answer.LastText()) << C.Why;
        EXPECT_EQ(Before, TComponent::LiveCount()) << C.Why << ": nothing of the window stays";
        EXPECT_EQ(Forms, Application->ComponentCount()) << C.Why;
        EXPECT_EQ(Gui.Windows, CountGui().Windows) << C.Why << ": no window of it stays";

        // The next pick works.
        Expert->Execute();
        ASSERT_EQ(Forms + 1, Application->ComponentCount()) << C.Why;
        auto* W = dynamic_cast<TScriptForm*>(Application->GetComponent(Forms));
        ASSERT_NE(nullptr, W) << C.Why;
        ExpectWorking(W);
        delete W;
    }
    Ide->SpareItem->OnClick = nullptr;
    Expert->Release();
}

} // namespace
