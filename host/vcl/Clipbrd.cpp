#include "Clipbrd.h"

#include <cstring>
#include <memory>

IMPLEMENT_CLASS(TClipboard, TPersistent)

TClipboard::TClipboard() = default;

TClipboard::~TClipboard()
{
    if (FWindow)
        DestroyWindow(FWindow);
}

// What we put on the clipboard needs an owner window: with none, EmptyClipboard
// leaves the clipboard without an owner and SetClipboardData fails.
void TClipboard::Open()
{
    if (FOpenCount++ > 0)
        return;
    if (!FWindow)
        FWindow = CreateWindowExA(0, "STATIC", "Clipboard", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    // Another program may hold it for a moment.
    for (int Try = 0; Try < 10; ++Try) {
        if (OpenClipboard(FWindow))
            return;
        Sleep(10);
    }
    FOpenCount = 0;
    throw EClipboardError("Cannot open clipboard");
}

void TClipboard::Close()
{
    if (FOpenCount == 0 || --FOpenCount > 0)
        return;
    CloseClipboard();
}

AnsiString TClipboard::GetAsText()
{
    Open();
    AnsiString Text;
    if (HANDLE Data = GetClipboardData(CF_TEXT)) {
        if (const char* P = static_cast<const char*>(GlobalLock(Data))) {
            // A well-behaved owner ends the text with NUL; never read past the block.
            size_t Max = GlobalSize(Data);
            Text.assign(P, strnlen(P, Max));
            GlobalUnlock(Data);
        }
    }
    Close();
    return Text;
}

void TClipboard::SetAsText(const AnsiString& Value)
{
    Open();
    EmptyClipboard();
    const size_t Length = strnlen(Value.c_str(), Value.size());
    HGLOBAL Data = GlobalAlloc(GMEM_MOVEABLE, Length + 1);
    if (Data) {
        char* P = static_cast<char*>(GlobalLock(Data));
        memcpy(P, Value.c_str(), Length);
        P[Length] = '\0';
        GlobalUnlock(Data);
        if (!SetClipboardData(CF_TEXT, Data))
            GlobalFree(Data);
    }
    Close();
    if (!Data)
        throw EClipboardError("Out of memory for the clipboard");
}

bool TClipboard::HasFormat(UINT Format)
{
    return IsClipboardFormatAvailable(Format) != 0;
}

void TClipboard::Clear()
{
    Open();
    EmptyClipboard();
    Close();
}

namespace {
std::unique_ptr<TClipboard>& TheClipboard()
{
    static std::unique_ptr<TClipboard> C;
    return C;
}
} // namespace

TClipboard* Clipboard()
{
    auto& C = TheClipboard();
    if (!C)
        C.reset(new TClipboard);
    return C.get();
}
