/*
 * Redirects the executable's import slots for six user32 functions to recorders for the lifetime
 * of a TUserSpy. A recorder finds the spy through Current, adds a text line if the call concerns
 * the deferred window class, and reaches the real function by an address looked up at run time,
 * which the redirected slots do not affect. The constructor saves each slot's pointer before
 * replacing it and the destructor writes it back. Window names such as W1 come from positions in
 * the spy's window list, so entries there are blanked on destruction but not removed.
 */
#include "UserSpy.h"

#include "Quorvel_nav.h"

#include <cstring>

// Set last in the constructor and cleared first in the destructor, so a recorder reached while
// slots are being swapped only forwards its call.
TUserSpy* TUserSpy::Current = nullptr;

namespace {

const char kDeferredClass[] = "IDEAsynchronousControlWindowClass";

using TGetClassInfoExA = BOOL(WINAPI*)(HINSTANCE, LPCSTR, LPWNDCLASSEXA);
using TRegisterClassExA = ATOM(WINAPI*)(const WNDCLASSEXA*);
using TCreateWindowExA = HWND(WINAPI*)(DWORD, LPCSTR, LPCSTR, DWORD, int, int, int, int, HWND,
                                       HMENU, HINSTANCE, LPVOID);
using TSetWindowLongA = LONG(WINAPI*)(HWND, int, LONG);
using TPostMessageA = BOOL(WINAPI*)(HWND, UINT, WPARAM, LPARAM);
using TDestroyWindow = BOOL(WINAPI*)(HWND);

// Reads the address from user32's exports. Calling the function by its plain name here would go
// through the redirected slot and enter the recorder again.
template <class F>
F Real(const char* Name)
{
    return reinterpret_cast<F>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), Name)));
}

std::string Hex(const void* P)
{
    // The text printf gives for a null %p differs between C libraries, so null gets a fixed one.
    if (!P)
        return "0";
    char Buf[32];
    snprintf(Buf, sizeof(Buf), "%p", P);
    return Buf;
}

std::string ModuleText(HINSTANCE Instance)
{
    // GetModuleHandleA(nullptr) is the executable's own handle; naming it keeps the log
    // independent of the load address.
    return Instance == GetModuleHandleA(nullptr) ? "module" : "instance " + Hex(Instance);
}

std::string NameText(LPCSTR Name)
{
    // Null also passes IS_INTRESOURCE, so it has to be tested first or it would read "atom 0".
    if (!Name)
        return "null";
    // An integer atom travels in the pointer itself and must not be read as a string.
    if (IS_INTRESOURCE(Name))
        return "atom " + std::to_string(reinterpret_cast<UINT_PTR>(Name));
    return "\"" + std::string(Name) + "\"";
}

bool IsOurClassName(LPCSTR Name)
{
    // The order matters: strcmp may only see a real string, so null and atoms are ruled out first.
    return Name && !IS_INTRESOURCE(Name) && strcmp(Name, kDeferredClass) == 0;
}

std::string ProcText(LONG Proc)
{
    // Procedures are compared as LONG, the type SetWindowLongA carries them in, which relies on
    // 32-bit pointers.
    if (Proc == reinterpret_cast<LONG>(Real<void*>("DefWindowProcA")))
        return "DefWindowProcA";
    if (Proc == reinterpret_cast<LONG>(&DeferredWindowProc))
        return "DeferredWindowProc";
    return Hex(reinterpret_cast<void*>(Proc));
}

BOOL WINAPI SpyGetClassInfoExA(HINSTANCE Instance, LPCSTR Name, LPWNDCLASSEXA Info)
{
    TUserSpy* Spy = TUserSpy::Current;
    std::string Record;
    // The record is built before the real call, because that call fills Info and would overwrite
    // the input being described.
    if (Spy && IsOurClassName(Name)) {
        WNDCLASSEXA Zero = {};
        // With the size copied over, the memcmp below can differ only in the fields after it.
        Zero.cbSize = Info->cbSize;
        Record = "GetClassInfoExA(" + ModuleText(Instance) + ", " + NameText(Name) + ", size " +
                 std::to_string(Info->cbSize) +
                 (memcmp(&Zero, Info, sizeof(Zero)) == 0 ? ", rest zero)" : ", rest not zero)");
    }
    BOOL Result = Real<TGetClassInfoExA>("GetClassInfoExA")(Instance, Name, Info);
    // An empty record means the call was not about the deferred class.
    if (!Record.empty())
        Spy->Add(Record + (Result ? " -> found" : " -> not found"));
    return Result;
}

ATOM WINAPI SpyRegisterClassExA(const WNDCLASSEXA* C)
{
    TUserSpy* Spy = TUserSpy::Current;
    const bool Ours = Spy && IsOurClassName(C->lpszClassName);
    ATOM Result = 0;
    // The simulated failure leaves Result at 0 with a last error set, as a real failure would, and
    // is still logged as failed.
    if (Ours && Spy->FailClassRegistration)
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    else
        Result = Real<TRegisterClassExA>("RegisterClassExA")(C);
    if (Ours) {
        Spy->Add("RegisterClassExA(size " + std::to_string(C->cbSize) + ", style " +
                 std::to_string(C->style) + ", " + ProcText(reinterpret_cast<LONG>(C->lpfnWndProc)) +
                 ", extra " + std::to_string(C->cbClsExtra) + "/" + std::to_string(C->cbWndExtra) +
                 ", " + ModuleText(C->hInstance) + ", icon " + Hex(C->hIcon) + ", cursor " +
                 Hex(C->hCursor) + ", brush " + Hex(C->hbrBackground) + ", menu " +
                 NameText(C->lpszMenuName) + ", " + NameText(C->lpszClassName) + ", small icon " +
                 Hex(C->hIconSm) + (Result ? ") -> ok" : ") -> failed"));
    }
    return Result;
}

HWND WINAPI SpyCreateWindowExA(DWORD ExStyle, LPCSTR Class, LPCSTR Name, DWORD Style, int X,
                               int Y, int W, int H, HWND Parent, HMENU Menu, HINSTANCE Instance,
                               LPVOID Param)
{
    HWND Result = Real<TCreateWindowExA>("CreateWindowExA")(ExStyle, Class, Name, Style, X, Y, W,
                                                            H, Parent, Menu, Instance, Param);
    // Logged after the real call because the line needs the new handle. Anything logged while the
    // window is being created therefore comes earlier.
    if (TUserSpy* Spy = TUserSpy::Current; Spy && IsOurClassName(Class)) {
        Spy->Add("CreateWindowExA(" + std::to_string(ExStyle) + ", " + NameText(Class) + ", " +
                 NameText(Name) + ", style " + std::to_string(Style) + ", " + std::to_string(X) +
                 "," + std::to_string(Y) + " " + std::to_string(W) + "x" + std::to_string(H) +
                 ", parent " + Hex(Parent) + ", menu " + Hex(Menu) + ", " + ModuleText(Instance) +
                 ", param " + Hex(Param) + ") -> " + (Result ? Spy->NameOf(Result) : "null"));
    }
    return Result;
}

LONG WINAPI SpySetWindowLongA(HWND Window, int Index, LONG Value)
{
    TUserSpy* Spy = TUserSpy::Current;
    if (Spy && IsDeferredClassWindow(Window)) {
        // Value is a procedure address only for GWL_WNDPROC; for another index it is logged as a
        // plain number.
        Spy->Add("SetWindowLongA(" + Spy->NameOf(Window) + ", " +
                 (Index == GWL_WNDPROC ? std::string("GWL_WNDPROC") : std::to_string(Index)) +
                 ", " + (Index == GWL_WNDPROC ? ProcText(Value) : std::to_string(Value)) + ")");
    }
    return Real<TSetWindowLongA>("SetWindowLongA")(Window, Index, Value);
}

BOOL WINAPI SpyPostMessageA(HWND Window, UINT Message, WPARAM wParam, LPARAM lParam)
{
    TUserSpy* Spy = TUserSpy::Current;
    // The class is read from the window itself, so posts to other windows are forwarded without a
    // line.
    if (Spy && IsDeferredClassWindow(Window)) {
        Spy->Add("PostMessageA(" + Spy->NameOf(Window) + ", " +
                 (Message == WM_USER ? std::string("WM_USER") : std::to_string(Message)) + ", " +
                 std::to_string(wParam) + ", " + std::to_string(lParam) + ")");
    }
    return Real<TPostMessageA>("PostMessageA")(Window, Message, wParam, lParam);
}

BOOL WINAPI SpyDestroyWindow(HWND Window)
{
    TUserSpy* Spy = TUserSpy::Current;
    if (Spy && IsDeferredClassWindow(Window)) {
        // The procedure it is destroyed with: none of the destruction's messages
        // should reach the deferred procedure.
        Spy->Add("DestroyWindow(" + Spy->NameOf(Window) + ") with " +
                 ProcText(GetWindowLongA(Window, GWL_WNDPROC)));
    }
    BOOL Result = Real<TDestroyWindow>("DestroyWindow")(Window);
    // Forgotten only after the real call, so lines logged during the destruction still use the
    // window's existing name.
    if (Spy)
        Spy->Forget(Window);
    return Result;
}

struct TRedirect {
    const char* Name;
    void* Spy;
};

// The import slot of user32's Name in Module, found by the import's name.
void** FindImportSlot(HMODULE Module, const char* Name)
{
    // A module handle is the module's load address, and the offsets in its headers count from
    // there.
    auto* Base = reinterpret_cast<BYTE*>(Module);
    auto* Dos = reinterpret_cast<IMAGE_DOS_HEADER*>(Base);
    auto* Nt = reinterpret_cast<IMAGE_NT_HEADERS*>(Base + Dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& Dir = Nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (!Dir.VirtualAddress)
        return nullptr;
    // The descriptor table has no count; an entry with a zero Name ends it.
    for (auto* Imp = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(Base + Dir.VirtualAddress);
         Imp->Name; ++Imp) {
        // The loader overwrites FirstThunk with addresses, so without OriginalFirstThunk there are
        // no names left to search.
        if (lstrcmpiA(reinterpret_cast<char*>(Base + Imp->Name), "user32.dll") != 0 ||
            !Imp->OriginalFirstThunk)
            continue;
        // Two parallel arrays: Names keeps the import names, Slots the addresses that calls go
        // through. They must advance together.
        auto* Names = reinterpret_cast<IMAGE_THUNK_DATA*>(Base + Imp->OriginalFirstThunk);
        auto* Slots = reinterpret_cast<IMAGE_THUNK_DATA*>(Base + Imp->FirstThunk);
        for (; Names->u1.AddressOfData; ++Names, ++Slots) {
            // An import by ordinal holds a number here, not the offset of a name.
            if (IMAGE_SNAP_BY_ORDINAL(Names->u1.Ordinal))
                continue;
            auto* ByName = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(Base + Names->u1.AddressOfData);
            if (strcmp(reinterpret_cast<char*>(ByName->Name), Name) == 0)
                return reinterpret_cast<void**>(&Slots->u1.Function);
        }
    }
    return nullptr;
}

void WriteSlot(void** Slot, void* Value)
{
    DWORD Old;
    // The import table may be on a read-only page, so it is made writable for the one store.
    VirtualProtect(Slot, sizeof(void*), PAGE_READWRITE, &Old);
    *Slot = Value;
    VirtualProtect(Slot, sizeof(void*), Old, &Old);
}

} // namespace

bool IsDeferredClassWindow(HWND Window)
{
    char Name[64] = {};
    // GetClassNameA returns 0 for an invalid handle, which makes the answer false. The buffer is
    // longer than the class name, so a name cut to fit cannot match.
    return Window && GetClassNameA(Window, Name, sizeof(Name)) && strcmp(Name, kDeferredClass) == 0;
}

TUserSpy::TUserSpy()
{
    const TRedirect Redirects[] = {
        {"GetClassInfoExA", reinterpret_cast<void*>(&SpyGetClassInfoExA)},
        {"RegisterClassExA", reinterpret_cast<void*>(&SpyRegisterClassExA)},
        {"CreateWindowExA", reinterpret_cast<void*>(&SpyCreateWindowExA)},
        {"SetWindowLongA", reinterpret_cast<void*>(&SpySetWindowLongA)},
        {"PostMessageA", reinterpret_cast<void*>(&SpyPostMessageA)},
        {"DestroyWindow", reinterpret_cast<void*>(&SpyDestroyWindow)},
    };
    FInstalled = true;
    for (const TRedirect& R : Redirects) {
        void** Slot = FindImportSlot(GetModuleHandleA(nullptr), R.Name);
        // A missing slot clears the flag, but the remaining functions are still redirected.
        if (!Slot) {
            FInstalled = false;
            continue;
        }
        // The original must be saved before WriteSlot replaces it, since the destructor restores
        // from this copy.
        FSlots.push_back({Slot, *Slot});
        WriteSlot(Slot, R.Spy);
    }
    Current = this;
}

TUserSpy::~TUserSpy()
{
    Current = nullptr;
    for (const TSlot& S : FSlots)
        WriteSlot(S.Address, S.Original);
}

void TUserSpy::Clear()
{
    // Numbering restarts with the log: the next window named is W1, even if it had another name
    // before.
    FLog.clear();
    FWindows.clear();
}

void TUserSpy::Forget(HWND Window)
{
    // Blanked, not erased, because the position is the name: erasing W1 would turn W2 into W1.
    for (HWND& W : FWindows)
        if (W == Window)
            W = nullptr;
}

std::string TUserSpy::NameOf(HWND Window)
{
    // With the list {null, B}, B is W2 and an unknown handle is appended as W3, even if its value
    // once belonged to W1.
    for (size_t I = 0; I < FWindows.size(); ++I)
        if (FWindows[I] == Window)
            return "W" + std::to_string(I + 1);
    FWindows.push_back(Window);
    return "W" + std::to_string(FWindows.size());
}
