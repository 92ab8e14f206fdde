// The messages sent to one window while it lives, seen through a WH_CALLWNDPROC hook
// of this thread (so the window's own procedure and subclassing stay untouched).
#pragma once

#include <windows.h>

#include <vector>

class TSentMessages {
public:
    explicit TSentMessages(HWND Window);
    ~TSentMessages();
    TSentMessages(const TSentMessages&) = delete;
    TSentMessages& operator=(const TSentMessages&) = delete;

    bool Installed() const { return FHook != nullptr; }
    const std::vector<UINT>& Messages() const { return FMessages; }
    int Count(UINT Message) const;
    // Whether a message for the window is waiting in the queue (posted, not sent).
    bool AnyPosted() const;

private:
    static LRESULT CALLBACK Proc(int Code, WPARAM wParam, LPARAM lParam);
    static TSentMessages* Current;
    HWND FWindow;
    HHOOK FHook = nullptr;
    TSentMessages* FPrevious = nullptr;
    std::vector<UINT> FMessages;
};
