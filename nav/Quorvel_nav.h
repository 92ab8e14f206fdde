// The navigation library: names components of the IDE's tree by path, finds them,
// acts on the controls they name, and runs one deferred call from the message loop.
//
// A path is segments joined by "->": the first is "Application" (the root), each
// further one a child label Name[ClassName]N of a component owned by the one named
// so far. Paths are resolved afresh from the root on every call; nothing is cached.
// The functions never create, free or take ownership of a component.
#pragma once

// Classes.h has the two constants of the syntax, kPathSeparator ("->") and
// kPathRoot ("Application"), and the label rule that LabelOfChild and
// LabelsOfChildren answer with (ComponentLabel, ComponentLabels), which the IDE's
// tree dump uses too.
#include "Classes.h"

// The label of Child as a component of Owner: Name + "[" + class name + "]", then
// its rank among Owner's components of the same name and class when that is 2 or
// more. A component that Owner does not own gets the label it would have as
// Owner's last component.
AnsiString LabelOfChild(TComponent* Owner, TComponent* Child);

// The component owned by Owner that Label names, or null. Raises EConvertError when
// the part after "]" is neither empty nor an integer, before any component is looked at.
TComponent* ChildFromLabel(TComponent* Owner, const AnsiString& Label);

// The segment of Path that starts at Pos: up to the next "->", or to the end when
// there is none. Pos moves past the segment and its separator.
AnsiString NextPathSegment(const AnsiString& Path, size_t& Pos);

// The component the whole path names, or null when any segment does not resolve.
// The empty path names the root.
TComponent* ComponentFromPath(const AnsiString& Path);

// The component Path names when it is a T (or of a class derived from T): the
// class-kind test is the checked downcast, so it is on T itself, not on T's bases.
// Null when the path names nothing or something else.
template <class T>
T* ControlAt(const AnsiString& Path)
{
    return dynamic_cast<T*>(ComponentFromPath(Path));
}

// The browser's lenient walk: follows Path (the empty path is the root) as far as
// its segments resolve, and answers the component reached before the first one
// that does not (the root when none is reached; null when no root is installed),
// with Reached set to its path as the segments were typed. A later root keyword
// starts again from the root. Raises EConvertError for a bad occurrence number,
// before anything is answered.
TComponent* WalkPath(const AnsiString& Path, AnsiString& Reached);

// The labels of all of Owner's components, in component order, in one pass: the
// same texts as LabelOfChild gives for each, in time linear in their number.
std::vector<AnsiString> LabelsOfChildren(TComponent* Owner);

// The strict path of C, the one ComponentFromPath resolves back to C: "Application"
// for the root, then the label of each component under its owner. Empty when C is
// null or its chain of owners does not end at the root.
AnsiString PathOfComponent(TComponent* C);

// A bound method run later from the message loop: code and the object it is called on.
// The argument is always null.
struct TDeferredMethod {
    void (TObject::*Code)(void*) = nullptr;
    TObject* Data = nullptr;
};

template <class T>
TDeferredMethod MakeDeferredMethod(T* Object, void (T::*Method)(void*))
{
    TDeferredMethod M;
    M.Code = static_cast<void (TObject::*)(void*)>(Method);
    M.Data = Object;
    return M;
}

#ifdef _WIN32
#include <windows.h>

// The stack a click leaves untouched below the caller: a click of ClickMenuItem
// or ClickButton starts only while at least this much of the thread's stack is
// left, so that a click whose IDE code leads to another (through a modal
// dialog's loop, or straight back to itself) ends before the stack runs out.
// It covers the "Failed" box the script window shows when it refuses a click,
// with that box's own message loop and what may run inside it (a deferred call,
// a refused click of the replay, the unwinding of an exception raised there),
// and the pages at the stack's end that the system keeps for its overflow.
// One nesting through a modal dialog takes about 9 KB under Wine, so a thread of
// 1 MB (what a Windows program gets by default) nests some 90 clicks deep.
constexpr size_t ClickStackMargin = 192 * 1024;

// The bytes of the calling thread's stack left below the caller's frame, read
// from the thread's own stack region (the reservation a local lies in).
size_t StackLeft();
// What a caller that judges a click before making it (the script window's
// check, before it records the line; the replay, before it calls the click) asks
// for beyond ClickStackMargin: the frames between its test and the click's own,
// so that a click it lets through is never refused a few frames further down.
constexpr size_t ClickCheckReserve = 8 * 1024;
// Whether a click may start here: StackLeft() is at least ClickStackMargin + Extra.
bool StackFitsClick(size_t Extra = 0);

// Control commands. Each resolves its path afresh and acts only when the component
// is a TMenuItem, TButton, TEdit, TCheckBox, TPageControl or TTabSheet (or of a class
// derived from it) as the command requires. Exceptions raised by the IDE's code
// while it acts go on to the caller. The two clicks answer false, and click
// nothing, when the stack left is below ClickStackMargin (StackFitsClick).
bool ClickMenuItem(const AnsiString& Path);
bool ClickButton(const AnsiString& Path);
AnsiString GetEditText(const AnsiString& Path);
bool SetEditText(const AnsiString& Path, const AnsiString& Text);
bool GetCheckBox(const AnsiString& Path);
// Clicks the box (a real BM_CLICK, its own handlers run) unless it is already in the
// wanted state; answers whether the box clicked ends in that state (false when its
// handlers freed it), whatever the path names afterwards.
bool SetCheckBox(const AnsiString& Path, bool Checked);
bool SetActivePage(const AnsiString& PagePath, const AnsiString& SheetPath);

// The hidden window of the pending call, or null when no call is pending.
// Only this library changes it and DeferredCall; others read them.
extern HWND DeferredWindow;
// The pending call; empty (no code) when none is stored.
extern TDeferredMethod DeferredCall;

// Schedules Call to run from the next message loop that pumps this thread's queue,
// a modal one included. False when a call is already pending or the hidden window
// cannot be made.
bool PostDeferredCall(TDeferredMethod Call);
// Withdraws the pending call when it is bound to Object (its Data), so that an
// object that goes away never has its call run: the window goes, nothing is
// pending afterwards. False, changing nothing, when no call of Object's is pending.
bool CancelDeferredCall(const TObject* Object);
HWND CreateDeferredWindow(WNDPROC WindowProcedure);
void DestroyDeferredWindow(HWND Handle);
LRESULT CALLBACK DeferredWindowProc(HWND Handle, UINT Message, WPARAM wParam, LPARAM lParam);
#endif
