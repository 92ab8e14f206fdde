/*
 * Sets up and tears down the fixture of the fault tests, and measures what a window or a test
 * leaves behind. SetUp stores the registry flag and drains messages before it notes the component
 * count and builds the IDE form; TearDown frees that form and drains again before it compares the
 * count. The window counts and a form's window list come from enumeration callbacks that receive
 * their target through the LPARAM. A TFormObjects saves raw handles while the form is open, so
 * StillAlive asks the system about them and never touches the form.
 */
#include "RobustSupport.h"

#include "Quorvel_nav.h"
#include "tests/support/CrashGuard.h"
#include "tests/support/Pump.h"

#include <algorithm>
#include <cstdio>

namespace {

BOOL CALLBACK CountChild(HWND, LPARAM Count)
{
    ++*reinterpret_cast<int*>(Count);
    return TRUE;
}

BOOL CALLBACK CountTopLevel(HWND Window, LPARAM Count)
{
    ++*reinterpret_cast<int*>(Count);
    // EnumChildWindows also visits grandchildren, so no recursion is needed: a form with a panel
    // that holds two edits adds 1 + 3 = 4.
    EnumChildWindows(Window, CountChild, Count);
    return TRUE;
}

const bool kCrashGuard = InstallCrashGuard();

BOOL CALLBACK CollectChild(HWND Window, LPARAM List)
{
    reinterpret_cast<std::vector<HWND>*>(List)->push_back(Window);
    return TRUE;
}

} // namespace

// ---- TRobustIde ----

TRobustIde::TRobustIde()
{
    // Both handlers capture this, so the object must stay at its address; the fixture keeps it
    // behind a unique_ptr.
    PlainItem->OnClick = [this](TObject*) { ++ItemClicks; };
    Button->OnClick = [this](TObject*) { ++ButtonClicks; };
}

// ---- Counts ----

TGuiCounts CountGui()
{
    TGuiCounts C;
    C.User = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
    C.Gdi = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    EnumThreadWindows(GetCurrentThreadId(), CountTopLevel, reinterpret_cast<LPARAM>(&C.Windows));
    // Message-only windows are not top-level windows and EnumThreadWindows skips them.
    for (HWND W = FindWindowExA(HWND_MESSAGE, nullptr, nullptr, nullptr); W;
         W = FindWindowExA(HWND_MESSAGE, W, nullptr, nullptr)) {
        // The walk meets the message-only windows of other threads and processes too; continue
        // still steps on from W.
        if (GetWindowThreadProcessId(W, nullptr) != GetCurrentThreadId())
            continue;
        ++C.Windows;
        EnumChildWindows(W, CountChild, reinterpret_cast<LPARAM>(&C.Windows));
    }
    return C;
}

std::string Describe(const TGuiCounts& C)
{
    return "USER " + std::to_string(C.User) + ", GDI " + std::to_string(C.Gdi) + ", windows " +
           std::to_string(C.Windows);
}

// ---- TFormObjects ----

TFormObjects::TFormObjects(TCustomForm* Form)
{
    if (Form->HandleAllocated()) {
        FWindows.push_back(Form->GetHandle());
        EnumChildWindows(Form->GetHandle(), CollectChild, reinterpret_cast<LPARAM>(&FWindows));
    }
    const HGDIOBJ Stock = GetStockObject(DEFAULT_GUI_FONT);
    const HICON Shared = Application->GetIcon()->GetHandle();
    auto AddFont = [&](HGDIOBJ Font) {
        // The stock font outlives the form and would keep StillAlive above 0. Controls may share a
        // font, so each handle is kept once.
        if (Font && Font != Stock && std::find(FFonts.begin(), FFonts.end(), Font) == FFonts.end())
            FFonts.push_back(Font);
    };
    auto AddIcon = [&](HICON Icon) {
        if (Icon && Icon != Shared && std::find(FIcons.begin(), FIcons.end(), Icon) == FIcons.end())
            FIcons.push_back(Icon);
    };
    // What the windows were given, and what each control holds.
    for (HWND W : FWindows)
        AddFont(reinterpret_cast<HGDIOBJ>(SendMessageA(W, WM_GETFONT, 0, 0)));
    AddFont(Form->GetFont()->GetHandle());
    for (int I = 0; I < Form->ComponentCount(); ++I) {
        TComponent* C = Form->GetComponent(I);
        if (auto* Control = dynamic_cast<TControl*>(C))
            AddFont(Control->GetFont()->GetHandle());
        if (auto* Image = dynamic_cast<TImage*>(C))
            if (TIcon* Icon = Image->GetPicture()->GetIcon())
                AddIcon(Icon->GetHandle());
    }
    AddIcon(Form->GetIcon()->GetHandle());
    if (Form->HandleAllocated()) {
        AddIcon(reinterpret_cast<HICON>(SendMessageA(Form->GetHandle(), WM_GETICON, ICON_BIG, 0)));
        AddIcon(reinterpret_cast<HICON>(SendMessageA(Form->GetHandle(), WM_GETICON, ICON_SMALL, 0)));
    }
}

size_t TFormObjects::StillAlive() const
{
    size_t N = 0;
    for (HWND W : FWindows)
        N += IsWindow(W) ? 1 : 0;
    for (HGDIOBJ F : FFonts)
        N += GetObjectType(F) != 0 ? 1 : 0;
    for (HICON I : FIcons) {
        ICONINFO Info{};
        // The call doubles as the test of existence. It hands out new bitmaps that the caller must
        // delete, or each check would raise the GDI count; a monochrome icon has no hbmColor.
        if (GetIconInfo(I, &Info)) {
            ++N;
            if (Info.hbmColor)
                DeleteObject(Info.hbmColor);
            if (Info.hbmMask)
                DeleteObject(Info.hbmMask);
        }
    }
    return N;
}

// ---- Small helpers ----

bool Owns(TComponent* Owner, TComponent* Component)
{
    for (int I = 0; I < Owner->ComponentCount(); ++I)
        if (Owner->GetComponent(I) == Component)
            return true;
    return false;
}

AnsiString PathOf(TScriptForm* Window)
{
    return "Application->" + LabelOfChild(Application, Window);
}

void StoreFirstRunDone()
{
    HKEY Key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Tamsel\\Quorvel", 0, nullptr, 0, KEY_ALL_ACCESS,
                        nullptr, &Key, nullptr) != ERROR_SUCCESS)
        return;
    const DWORD One = 1;
    RegSetValueExA(Key, "HelpPageWarning", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&One), sizeof(One));
    RegCloseKey(Key);
}

double NowMs()
{
    LARGE_INTEGER Frequency, Counter;
    QueryPerformanceFrequency(&Frequency);
    QueryPerformanceCounter(&Counter);
    // Converted to double before dividing, so fractions survive: 25,000 ticks at 10,000,000 a
    // second give 2.5 ms.
    return 1000.0 * static_cast<double>(Counter.QuadPart) / static_cast<double>(Frequency.QuadPart);
}

void TRobustTest::SetUp()
{
    StoreFirstRunDone();
    PumpPending();
    // Taken before the IDE form exists, so TearDown must free that form first for the numbers to
    // match.
    Live = TComponent::LiveCount();
    Ide = std::make_unique<TRobustIde>();
}

void TRobustTest::TearDown()
{
    Ide.reset();
    PumpPending();
    EXPECT_EQ(Live, TComponent::LiveCount()) << "everything made by the test is gone";
    EXPECT_EQ(nullptr, DeferredWindow) << "no call left pending";
}

// Recurses until StackLeft is no more than Left, then runs Action in the deepest frame; if that
// already holds on entry, Action runs at once. The volatile buffer gives each frame its size, and
// noinline keeps the frames separate.
__attribute__((noinline)) void AtStackLeft(size_t Left, const std::function<void()>& Action)
{
    volatile char Frame[1024];
    Frame[0] = 0;
    if (StackLeft() > Left)
        AtStackLeft(Left, Action);
    else
        Action();
    Frame[1] = Frame[0]; // keeps the frame, and the call above no tail call
}
