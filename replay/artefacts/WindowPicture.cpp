#include "WindowPicture.h"

#include "Controls.h"
#include "Forms.h"

namespace {

bool IsShownTopLevel(HWND W)
{
    return W && IsWindow(W) && IsWindowVisible(W) && GetAncestor(W, GA_ROOT) == W;
}

BOOL CALLBACK FirstShown(HWND W, LPARAM Result)
{
    // EnumThreadWindows goes from the top of the z-order down.
    if (IsWindowVisible(W) && IsWindowEnabled(W)) {
        *reinterpret_cast<HWND*>(Result) = W;
        return FALSE;
    }
    return TRUE;
}

// The window that shows C: its own, or that of the nearest parent with one.
HWND WindowOf(TComponent* C)
{
    for (auto* Control = dynamic_cast<TControl*>(C); Control; Control = Control->GetParent())
        if (Control->HandleAllocated())
            return GetAncestor(Control->GetHandle(), GA_ROOT);
    return nullptr;
}

struct TDib {
    HDC Memory = nullptr;
    HBITMAP Bitmap = nullptr;
    HGDIOBJ Old = nullptr;
    unsigned char* Bits = nullptr;
    size_t Stride = 0;

    bool Make(HDC Like, int Width, int Height)
    {
        BITMAPINFO Info = {};
        Info.bmiHeader.biSize = sizeof Info.bmiHeader;
        Info.bmiHeader.biWidth = Width;
        Info.bmiHeader.biHeight = -Height; // rows from the top, as PNG has them
        Info.bmiHeader.biPlanes = 1;
        Info.bmiHeader.biBitCount = 24;
        Info.bmiHeader.biCompression = BI_RGB;
        void* P = nullptr;
        Bitmap = CreateDIBSection(Like, &Info, DIB_RGB_COLORS, &P, nullptr, 0);
        Memory = Bitmap ? CreateCompatibleDC(Like) : nullptr;
        if (!Memory)
            return false;
        Old = SelectObject(Memory, Bitmap);
        Bits = static_cast<unsigned char*>(P);
        Stride = (static_cast<size_t>(Width) * 3 + 3) & ~static_cast<size_t>(3);
        return true;
    }
    // The DIB's BGR rows as tight RGB rows.
    void CopyRgb(int Width, int Height, std::vector<unsigned char>& Rgb) const
    {
        GdiFlush();
        const size_t Row = static_cast<size_t>(Width) * 3;
        Rgb.resize(Row * static_cast<size_t>(Height));
        for (int Y = 0; Y < Height; ++Y) {
            const unsigned char* From = Bits + Stride * static_cast<size_t>(Y);
            unsigned char* To = Rgb.data() + Row * static_cast<size_t>(Y);
            for (size_t X = 0; X < Row; X += 3) {
                To[X] = From[X + 2];
                To[X + 1] = From[X + 1];
                To[X + 2] = From[X];
            }
        }
    }
    ~TDib()
    {
        if (Memory) {
            SelectObject(Memory, Old);
            DeleteDC(Memory);
        }
        if (Bitmap)
            DeleteObject(Bitmap);
    }
};

} // namespace

// The pixels of the screen's Area; false when the screen cannot be read.
bool PictureOfScreen(const RECT& Area, std::vector<unsigned char>& Rgb)
{
    const int Width = Area.right - Area.left, Height = Area.bottom - Area.top;
    if (Width <= 0 || Height <= 0)
        return false;
    HDC Screen = GetDC(nullptr);
    if (!Screen)
        return false;
    bool Ok = false;
    {
        TDib Dib;
        if (Dib.Make(Screen, Width, Height) &&
            BitBlt(Dib.Memory, 0, 0, Width, Height, Screen, Area.left, Area.top, SRCCOPY | CAPTUREBLT)) {
            Dib.CopyRgb(Width, Height, Rgb);
            Ok = true;
        }
    }
    ReleaseDC(nullptr, Screen);
    return Ok;
}

HWND ArtefactWindow(TComponent* Near)
{
    // The active window may be another one (the code editor while a dialog's own
    // window is still coming up): the target's form decides. A form that a modal
    // window disables (the dialog its line opened) gives way to that window, the
    // topmost enabled one of the thread.
    HWND Own = WindowOf(Near);
    for (TComponent* C = Near; C && !IsShownTopLevel(Own); C = C->GetOwner())
        if (auto* Form = dynamic_cast<TCustomForm*>(C))
            Own = Form->HandleAllocated() ? Form->GetHandle() : nullptr;
    if (IsShownTopLevel(Own) && IsWindowEnabled(Own))
        return Own;
    HWND First = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FirstShown, reinterpret_cast<LPARAM>(&First));
    return First ? First : IsShownTopLevel(Own) ? Own : nullptr;
}

bool PictureOfWindow(HWND Window, int& Width, int& Height, std::vector<unsigned char>& Rgb)
{
    RECT Frame;
    if (!Window || !GetWindowRect(Window, &Frame))
        return false;
    Width = Frame.right - Frame.left;
    Height = Frame.bottom - Frame.top;
    if (Width <= 0 || Height <= 0)
        return false;
    // A line that fails inside a modal loop may come before the dialog's first paint.
    RedrawWindow(Window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    HDC Dc = GetWindowDC(Window);
    if (!Dc)
        return false;
    // Under a window manager the title bar and frame are the manager's: the DC
    // does not reach them, and the picture is what it draws (all without one).
    RECT Drawn{0, 0, Width, Height}, Box;
    const int Kind = GetClipBox(Dc, &Box);
    if (Kind == NULLREGION || (Kind != ERROR && !IntersectRect(&Drawn, &Drawn, &Box))) {
        ReleaseDC(Window, Dc);
        return false;
    }
    Width = Drawn.right - Drawn.left;
    Height = Drawn.bottom - Drawn.top;
    bool Ok = false;
    {
        TDib Dib;
        if (Dib.Make(Dc, Width, Height) &&
            BitBlt(Dib.Memory, 0, 0, Width, Height, Dc, Drawn.left, Drawn.top, SRCCOPY)) {
            Dib.CopyRgb(Width, Height, Rgb);
            Ok = true;
        }
    }
    ReleaseDC(Window, Dc);
    return Ok;
}
