// Records the messages that reach chosen windows and compares them with an expected
// sequence, in the manner of Wine's user32 conformance tests.
//
//   TMessageLog Log;
//   Log.Watch(Box->GetHandle());
//   Log.Watch(Form->GetHandle(), Parent);
//   SendMessageA(Box->GetHandle(), BM_CLICK, 0, 0);
//   const TMsgExpect kClickBox[] = {{BM_CLICK, Sent}, {WM_LBUTTONDOWN, Sent},
//                                   {WM_LBUTTONUP, Sent}, {WM_COMMAND, Sent | Parent}, {}};
//   EXPECT_SEQUENCE(Log, kClickBox, "BM_CLICK on a check box");
//
// A watched window is subclassed (its procedure is wrapped) until the log goes or
// the window is destroyed; several logs may watch the same window. Sent and Posted tell a message sent to the window from one
// the window's thread took from its queue (seen through a WH_GETMESSAGE hook).
//
// Comparison: only the messages the expected table names are looked at (a window
// gets many more than any test cares about), in order; an entry marked Optional may
// be missing (Wine and Windows do not always agree on them); WParam / LParam entries
// also compare that parameter.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

enum TMsgFlag : unsigned {
    Sent = 1,       // sent to the window (SendMessage, or by the system)
    Posted = 2,     // taken from the queue and dispatched
    Parent = 4,     // to a window watched with the Parent role
    Optional = 8,   // may be absent
    WParam = 16,    // compare the wParam too
    LParam = 32,    // compare the lParam too
    HiWParam = 64,  // compare only the high word of wParam (a notification code)
};

struct TMsgExpect {
    UINT Message = 0;
    unsigned Flags = 0;
    WPARAM WParamValue = 0;
    LPARAM LParamValue = 0;
};

struct TMsgRecord {
    HWND Window;
    UINT Message;
    WPARAM WParamValue;
    LPARAM LParamValue;
    unsigned Flags; // Sent or Posted, | Parent for a parent window
};

class TMessageLog {
public:
    TMessageLog();
    ~TMessageLog();
    TMessageLog(const TMessageLog&) = delete;
    TMessageLog& operator=(const TMessageLog&) = delete;

    // Role is 0 or Parent.
    void Watch(HWND Window, unsigned Role = 0);
    void Clear() { FRecords.clear(); }
    const std::vector<TMsgRecord>& Records() const { return FRecords; }
    // How many times Message reached Window (any watched window when null).
    int Count(UINT Message, HWND Window = nullptr) const;

    // Empty when the records fit Expected (ended by an entry with Message 0 and no
    // flags); otherwise a description of both sequences and where they part.
    std::string Mismatch(const TMsgExpect* Expected) const;

private:
    struct TWatched {
        HWND Window;
        unsigned Role;
        WNDPROC Previous;
    };
    static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM);
    static LRESULT CALLBACK GetMessageHook(int Code, WPARAM WParam, LPARAM LParam);
    void Unwatch(size_t Index);

    std::vector<TWatched> FWatched;
    std::vector<TMsgRecord> FRecords;
    HHOOK FHook = nullptr;
    MSG FRetrieved{};      // the last message taken from the queue, until dispatched
    bool FHasRetrieved = false;
};

// "WM_COMMAND", or "0x1234" for a message it has no name for.
std::string MessageName(UINT Message);

#define EXPECT_SEQUENCE(Log, Expected, Context)                                        \
    do {                                                                               \
        const std::string QvMismatch_ = (Log).Mismatch(Expected);                      \
        EXPECT_TRUE(QvMismatch_.empty()) << (Context) << ": " << QvMismatch_;          \
    } while (0)
