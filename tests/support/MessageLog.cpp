/*
 * Wraps the window procedures of chosen windows, records the messages that arrive and checks them
 * against an expected table. Window procedures and hooks are plain callbacks without an object, so
 * they find the live logs through the shared list behind Logs(). The hook notes the message just
 * taken from the queue; Proc compares each arrival with that note to mark it Posted or Sent, adds
 * a record and passes the message on to the window's earlier procedure. The list has no lock, so
 * logs belong on the thread that owns the watched windows.
 */
#include "tests/support/MessageLog.h"

#include <algorithm>
#include <cstdio>

namespace {

// The logs alive, newest last: a window watched by two logs is recorded by both.
std::vector<TMessageLog*>& Logs()
{
    static std::vector<TMessageLog*> L;
    return L;
}

struct TName {
    UINT Message;
    const char* Name;
};

// Searched from the top by exact value. WM_USER and WM_APP name just their base numbers: WM_USER +
// 1 has no entry and prints as 0x0401.
const TName kNames[] = {
    {WM_CREATE, "WM_CREATE"}, {WM_DESTROY, "WM_DESTROY"}, {WM_MOVE, "WM_MOVE"}, {WM_SIZE, "WM_SIZE"},
    {WM_ACTIVATE, "WM_ACTIVATE"}, {WM_SETFOCUS, "WM_SETFOCUS"}, {WM_KILLFOCUS, "WM_KILLFOCUS"},
    {WM_ENABLE, "WM_ENABLE"}, {WM_SETTEXT, "WM_SETTEXT"}, {WM_GETTEXT, "WM_GETTEXT"},
    {WM_PAINT, "WM_PAINT"}, {WM_CLOSE, "WM_CLOSE"}, {WM_QUIT, "WM_QUIT"}, {WM_ERASEBKGND, "WM_ERASEBKGND"},
    {WM_SHOWWINDOW, "WM_SHOWWINDOW"}, {WM_ACTIVATEAPP, "WM_ACTIVATEAPP"}, {WM_CANCELMODE, "WM_CANCELMODE"},
    {WM_WINDOWPOSCHANGING, "WM_WINDOWPOSCHANGING"}, {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"},
    {WM_NOTIFY, "WM_NOTIFY"}, {WM_NCCREATE, "WM_NCCREATE"}, {WM_NCDESTROY, "WM_NCDESTROY"},
    {WM_GETDLGCODE, "WM_GETDLGCODE"}, {WM_KEYDOWN, "WM_KEYDOWN"}, {WM_KEYUP, "WM_KEYUP"},
    {WM_CHAR, "WM_CHAR"}, {WM_SYSKEYDOWN, "WM_SYSKEYDOWN"}, {WM_SYSKEYUP, "WM_SYSKEYUP"},
    {WM_SYSCHAR, "WM_SYSCHAR"}, {WM_INITDIALOG, "WM_INITDIALOG"}, {WM_COMMAND, "WM_COMMAND"},
    {WM_SYSCOMMAND, "WM_SYSCOMMAND"}, {WM_TIMER, "WM_TIMER"}, {WM_INITMENU, "WM_INITMENU"},
    {WM_INITMENUPOPUP, "WM_INITMENUPOPUP"}, {WM_MENUSELECT, "WM_MENUSELECT"},
    {WM_CTLCOLOREDIT, "WM_CTLCOLOREDIT"}, {WM_CTLCOLORLISTBOX, "WM_CTLCOLORLISTBOX"},
    {WM_CTLCOLORBTN, "WM_CTLCOLORBTN"}, {WM_CTLCOLORSTATIC, "WM_CTLCOLORSTATIC"},
    {WM_MOUSEMOVE, "WM_MOUSEMOVE"}, {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"}, {WM_LBUTTONUP, "WM_LBUTTONUP"},
    {WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK"}, {WM_RBUTTONDOWN, "WM_RBUTTONDOWN"},
    {WM_RBUTTONUP, "WM_RBUTTONUP"}, {WM_PARENTNOTIFY, "WM_PARENTNOTIFY"},
    {WM_CAPTURECHANGED, "WM_CAPTURECHANGED"}, {WM_CUT, "WM_CUT"}, {WM_COPY, "WM_COPY"},
    {WM_PASTE, "WM_PASTE"}, {WM_CLEAR, "WM_CLEAR"}, {WM_UNDO, "WM_UNDO"}, {WM_SETFONT, "WM_SETFONT"},
    {BM_GETCHECK, "BM_GETCHECK"}, {BM_SETCHECK, "BM_SETCHECK"}, {BM_GETSTATE, "BM_GETSTATE"},
    {BM_SETSTATE, "BM_SETSTATE"}, {BM_SETSTYLE, "BM_SETSTYLE"}, {BM_CLICK, "BM_CLICK"},
    {EM_SETSEL, "EM_SETSEL"}, {EM_REPLACESEL, "EM_REPLACESEL"}, {EM_EMPTYUNDOBUFFER, "EM_EMPTYUNDOBUFFER"},
    {LB_ADDSTRING, "LB_ADDSTRING"}, {LB_SETCURSEL, "LB_SETCURSEL"}, {LB_GETCURSEL, "LB_GETCURSEL"},
    {WM_USER, "WM_USER"}, {WM_APP, "WM_APP"},
};

// The Parent bit must agree both ways, while Sent and Posted are checked just when the entry asks.
// So {WM_COMMAND, Parent} accepts a sent or a posted record, but {WM_COMMAND, Sent} refuses one
// from a parent window. Optional plays no part here; Mismatch deals with it.
bool Matches(const TMsgRecord& R, const TMsgExpect& E)
{
    if (R.Message != E.Message)
        return false;
    if ((E.Flags & Parent) != (R.Flags & Parent))
        return false;
    if ((E.Flags & Sent) && !(R.Flags & Sent))
        return false;
    if ((E.Flags & Posted) && !(R.Flags & Posted))
        return false;
    if ((E.Flags & WParam) && R.WParamValue != E.WParamValue)
        return false;
    // The expected value must carry its number in the high word too: 0x00020000 fits a recorded
    // 0x00020005, since both high words are 2.
    if ((E.Flags & HiWParam) && HIWORD(R.WParamValue) != HIWORD(E.WParamValue))
        return false;
    if ((E.Flags & LParam) && R.LParamValue != E.LParamValue)
        return false;
    return true;
}

std::string Describe(UINT Message, unsigned Flags, WPARAM W, LPARAM L)
{
    // snprintf cuts a longer text to fit. For an expected entry the parameters are printed even
    // when its flags do not compare them, so a 0x0 there may mean "not checked".
    char Buffer[128];
    snprintf(Buffer, sizeof(Buffer), "%s%s%s%s wParam=0x%lx lParam=0x%lx", MessageName(Message).c_str(),
             (Flags & Sent) ? " sent" : "", (Flags & Posted) ? " posted" : "", (Flags & Parent) ? " parent" : "",
             static_cast<unsigned long>(W), static_cast<unsigned long>(L));
    return Buffer;
}

} // namespace

std::string MessageName(UINT Message)
{
    for (const TName& N : kNames)
        if (N.Message == Message)
            return N.Name;
    char Buffer[16];
    snprintf(Buffer, sizeof(Buffer), "0x%04x", Message);
    return Buffer;
}

TMessageLog::TMessageLog()
{
    // A hook limited to a thread of this process needs no module handle. Each log installs its
    // own, so with two logs the callback runs twice for a message and writes the same note again
    // before the message is dispatched.
    FHook = SetWindowsHookExA(WH_GETMESSAGE, GetMessageHook, nullptr, GetCurrentThreadId());
    Logs().push_back(this);
}

TMessageLog::~TMessageLog()
{
    // Each Unwatch removes one entry, so the loop ends. Taking the last one first keeps the
    // remaining indexes valid.
    while (!FWatched.empty())
        Unwatch(FWatched.size() - 1);
    if (FHook)
        UnhookWindowsHookEx(FHook);
    // The list holds plain pointers, so the log must leave it before its memory goes.
    Logs().erase(std::remove(Logs().begin(), Logs().end(), this), Logs().end());
}

// One subclass per window, however many logs watch it: the procedure it had before
// the first log is kept by the first log that watches it.
void TMessageLog::Watch(HWND Window, unsigned Role)
{
    if (!Window)
        return;
    // Among all logs, at most one entry for a window holds a non-null Previous. Installing Proc a
    // second time would return Proc itself as the earlier procedure, and it would then call itself
    // without end.
    WNDPROC Previous = nullptr;
    for (TMessageLog* L : Logs())
        for (const TWatched& W : L->FWatched)
            if (W.Window == Window && W.Previous)
                Previous = W.Previous;
    if (Previous) {
        // Null means that another entry keeps the procedure to restore. Masking Role keeps stray
        // bits such as Sent out of the flags Proc records.
        FWatched.push_back({Window, Role & Parent, nullptr});
        return;
    }
    Previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(Window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Proc)));
    FWatched.push_back({Window, Role & Parent, Previous});
}

void TMessageLog::Unwatch(size_t Index)
{
    // Copied because the erase destroys the entry. With the entry gone, the search below cannot
    // pick it as its own heir.
    TWatched W = FWatched[Index];
    FWatched.erase(FWatched.begin() + static_cast<std::ptrdiff_t>(Index));
    if (!W.Previous)
        return;
    // Another log still watching the window takes over the procedure to restore.
    for (TMessageLog* L : Logs())
        for (TWatched& Other : L->FWatched)
            if (Other.Window == W.Window && !Other.Previous) {
                Other.Previous = W.Previous;
                return;
            }
    // Restores just while Proc is still the window's current procedure. If something subclassed
    // the window later, writing the old procedure back would drop that newer one from the chain.
    if (IsWindow(W.Window) && GetWindowLongPtrA(W.Window, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(Proc))
        SetWindowLongPtrA(W.Window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(W.Previous));
}

int TMessageLog::Count(UINT Message, HWND Window) const
{
    return static_cast<int>(std::count_if(FRecords.begin(), FRecords.end(), [&](const TMsgRecord& R) {
        return R.Message == Message && (!Window || R.Window == Window);
    }));
}

LRESULT CALLBACK TMessageLog::GetMessageHook(int Code, WPARAM WParam, LPARAM LParam)
{
    // A peek that leaves its message in the queue calls the hook too, and the same message comes
    // again when it is really removed. Noting removals alone ties the note to the message about to
    // be dispatched.
    if (Code == HC_ACTION && WParam == PM_REMOVE)
        for (TMessageLog* Log : Logs()) {
            Log->FRetrieved = *reinterpret_cast<MSG*>(LParam);
            Log->FHasRetrieved = true;
        }
    return CallNextHookEx(nullptr, Code, WParam, LParam);
}

LRESULT CALLBACK TMessageLog::Proc(HWND Window, UINT Message, WPARAM W, LPARAM L)
{
    // Taken into a local because the entry that holds it may be erased before the call at the end.
    WNDPROC Previous = nullptr;
    for (TMessageLog* Log : Logs()) {
        for (size_t I = 0; I < Log->FWatched.size(); ++I) {
            TWatched& Watched = Log->FWatched[I];
            if (Watched.Window != Window)
                continue;
            if (Watched.Previous)
                Previous = Watched.Previous;
            unsigned Flags = Watched.Role;
            const MSG& R = Log->FRetrieved;
            // All four values must agree with the note, which is then used up. If the handler of a
            // posted message sends itself an identical one, the first is recorded as Posted and
            // the second as Sent.
            if (Log->FHasRetrieved && R.hwnd == Window && R.message == Message && R.wParam == W &&
                R.lParam == L) {
                Flags |= Posted;
                Log->FHasRetrieved = false;
            } else {
                Flags |= Sent;
            }
            // Recorded before the window handles it, so an outer message stands ahead of those its
            // handler causes. The break gives one record per log even when a log watches the
            // window twice.
            Log->FRecords.push_back({Window, Message, W, L, Flags});
            break;
        }
    }
    if (!Previous)
        return DefWindowProcA(Window, Message, W, L);
    if (Message == WM_NCDESTROY) {
        // The window goes: it gets its own procedure back for its last message, and
        // no log watches it any more.
        SetWindowLongPtrA(Window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Previous));
        // Windows may reuse a handle. A stale entry would make Watch take a new window with the
        // same handle for one already subclassed.
        for (TMessageLog* Log : Logs())
            Log->FWatched.erase(std::remove_if(Log->FWatched.begin(), Log->FWatched.end(),
                                               [&](const TWatched& X) { return X.Window == Window; }),
                                Log->FWatched.end());
    }
    return CallWindowProcA(Previous, Window, Message, W, L);
}

std::string TMessageLog::Mismatch(const TMsgExpect* Expected) const
{
    std::vector<TMsgExpect> Want;
    // The table must end with {}, or the loop runs past it. An entry such as {0, Sent} does not
    // end it, because its flags are not zero.
    for (const TMsgExpect* E = Expected; E->Message || E->Flags; ++E)
        Want.push_back(*E);
    // Only the messages the table names count.
    std::vector<TMsgRecord> Got;
    for (const TMsgRecord& R : FRecords)
        if (std::any_of(Want.begin(), Want.end(), [&](const TMsgExpect& E) {
                // Sent and Posted are left out on purpose of this filter: a posted message where
                // the table wants a sent one stays in and shows up as a mismatch instead of
                // vanishing.
                return E.Message == R.Message && (E.Flags & Parent) == (R.Flags & Parent);
            }))
            Got.push_back(R);
    size_t G = 0, W = 0;
    std::string Problem;
    // Walks both lists once without going back. Wanting A, optional B, C and having A, C: A fits,
    // B does not fit C and is skipped, C fits. An optional entry takes the first record that fits,
    // so optional B followed by required B fails on a single B.
    while (W < Want.size()) {
        if (G < Got.size() && Matches(Got[G], Want[W])) {
            ++G;
            ++W;
        } else if (Want[W].Flags & Optional) {
            ++W;
        } else {
            Problem = G < Got.size() ? "expected " + Describe(Want[W].Message, Want[W].Flags, Want[W].WParamValue,
                                                               Want[W].LParamValue) +
                                           ", got " + Describe(Got[G].Message, Got[G].Flags, Got[G].WParamValue,
                                                               Got[G].LParamValue)
                                     : "expected " + Describe(Want[W].Message, Want[W].Flags, Want[W].WParamValue,
                                                               Want[W].LParamValue) +
                                           ", got nothing more";
            break;
        }
    }
    // All entries are met, but a record of a listed message is left over, for instance a second
    // click where the table has one.
    if (Problem.empty() && G < Got.size())
        Problem = "unexpected " + Describe(Got[G].Message, Got[G].Flags, Got[G].WParamValue, Got[G].LParamValue);
    if (Problem.empty())
        return std::string();
    std::string Text = Problem + "\n  recorded:";
    for (const TMsgRecord& R : Got)
        Text += "\n    " + Describe(R.Message, R.Flags, R.WParamValue, R.LParamValue);
    return Text;
}
