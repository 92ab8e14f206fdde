// What the long-use and fault tests share: an IDE-like form for the script window
// to act on, the count of what the process holds (windows, USER and GDI objects),
// the objects one window made, and the first-run flag set so that windows open on
// their Interactive page.
#pragma once

#include "F_script.h"

#include "Menus.h"
#include "tests/support/Actions.h"
#include "tests/support/FakeIde.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The fake IDE form (tests/support/FakeIde.h) with handlers that count what
// reached Button1 and PlainItem; tests may replace them. SpareItem and
// SpareButton have no handler until a test gives them one.
struct TRobustIde : TFakeIde {
    int ButtonClicks = 0;
    int ItemClicks = 0;

    TRobustIde();
};

// The fixture of the fault tests: the first-run flag set, nothing left pending
// from before, and the IDE form. When the test ends, every component it made is
// gone and no deferred call is pending.
class TRobustTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    int Live = 0;
    std::unique_ptr<TRobustIde> Ide;
};

// What the process holds. User and Gdi are GetGuiResources' answers (0 where the
// system does not report them); Windows counts this thread's windows, top-level,
// message-only and child.
struct TGuiCounts {
    DWORD User = 0;
    DWORD Gdi = 0;
    int Windows = 0;
};
TGuiCounts CountGui();
std::string Describe(const TGuiCounts& C);

// The windows, fonts and icons that make up one form, taken while it is open, so
// that after it is freed each can be checked to be gone. Objects the form shares
// with others (the stock font, the application's icon) are left out.
class TFormObjects {
public:
    explicit TFormObjects(TCustomForm* Form);
    size_t Windows() const { return FWindows.size(); }
    size_t Fonts() const { return FFonts.size(); }
    size_t Icons() const { return FIcons.size(); }
    // How many of them still exist.
    size_t StillAlive() const;

private:
    std::vector<HWND> FWindows;
    std::vector<HGDIOBJ> FFonts;
    std::vector<HICON> FIcons;
};

// Whether Component is still one of Owner's (a pointer comparison: a freed one is
// never looked at).
bool Owns(TComponent* Owner, TComponent* Component);

// The script window's own path, "Application->ScriptForm[TScriptForm]" or with its
// occurrence number.
AnsiString PathOf(TScriptForm* Window);


// Runs Action with the stack left (StackLeft) just below Left: each frame of the
// descent takes about a kilobyte, so the stack left is within that of Left. A
// test of what happens when the stack runs low starts there, instead of running
// a whole stack's worth of nested clicks first.
void AtStackLeft(size_t Left, const std::function<void()>& Action);

// HelpPageWarning = 1, so a new window opens on Interactive.
void StoreFirstRunDone();

// Milliseconds since some fixed moment, for the figures the tests print.
double NowMs();
