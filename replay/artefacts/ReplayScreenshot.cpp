/*
 * Saves the screen, or the part of it one window covers, as a 24-bit bitmap file. SaveScreenshot
 * settles the rectangle, has the thread's windows painted, copies the screen into a DIB section
 * and passes its bits to WriteBmp. If that copy fails and a window was given, SaveWindowPicture
 * rearranges the rows from PictureOfWindow into the same layout. Raising the window and painting
 * must both come before the copy, which takes only what is on the screen.
 */
#include "ReplayScreenshot.h"

#include "FailureArtefacts.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// RDW_UPDATENOW has the painting done before RedrawWindow returns, child windows included.
// Returning TRUE keeps the enumeration going past hidden windows.
BOOL CALLBACK PaintNow(HWND Window, LPARAM)
{
    if (IsWindowVisible(Window))
        RedrawWindow(Window, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    return TRUE;
}

// A window system that keeps each window's picture apart from the screen (Wine's
// X11 driver, a desktop compositor) puts what was painted on the screen when the
// thread next waits for messages; a wait that ends at once is such a moment.
void PaintEverything()
{
    EnumThreadWindows(GetCurrentThreadId(), PaintNow, 0);
    GdiFlush();
    // No handles and a zero timeout: the call returns at once and removes no message from the
    // queue.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT);
}

RECT VirtualScreen()
{
    // The origin can be negative when a monitor lies left of or above the primary one: left -1920
    // and width 3840 give right 1920.
    RECT R;
    R.left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    R.top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    R.right = R.left + GetSystemMetrics(SM_CXVIRTUALSCREEN);
    R.bottom = R.top + GetSystemMetrics(SM_CYVIRTUALSCREEN);
    return R;
}

// An empty Folder gives a name relative to the current directory. A separator is added only when
// Folder lacks one: C:\shots and main give C:\shots\main.bmp.
AnsiString FileIn(const AnsiString& Folder, const AnsiString& Name)
{
    if (Folder.empty())
        return Name + ".bmp";
    const char Last = Folder[Folder.size() - 1];
    return Folder + (Last == '\\' || Last == '/' ? "" : "\\") + Name + ".bmp";
}

// Least significant byte first, as .bmp files store numbers: 0x1234 becomes 34 12.
void Put16(unsigned char* P, unsigned V)
{
    P[0] = static_cast<unsigned char>(V);
    P[1] = static_cast<unsigned char>(V >> 8);
}

void Put32(unsigned char* P, unsigned long V)
{
    Put16(P, V & 0xFFFF);
    Put16(P + 2, (V >> 16) & 0xFFFF);
}

// A 24-bit bottom-up .bmp: the 14-byte file header, then the DIB as GDI made it.
bool WriteBmp(const AnsiString& FileName, const BITMAPINFOHEADER& Header, const void* Bits,
              unsigned long BitsSize, AnsiString& Error)
{
    unsigned char FileHeader[14] = {'B', 'M'};
    // 14 + 40 = 54 bytes come before the pixels. The header needs this offset as well as the total
    // size; its reserved bytes stay zero.
    const unsigned long Offset = sizeof FileHeader + sizeof Header;
    Put32(FileHeader + 2, Offset + BitsSize);
    Put32(FileHeader + 10, Offset);
    std::FILE* F = std::fopen(FileName.c_str(), "wb");
    if (!F) {
        Error = "cannot write " + FileName + ": " + std::strerror(errno);
        return false;
    }
    bool Ok = std::fwrite(FileHeader, 1, sizeof FileHeader, F) == sizeof FileHeader &&
              std::fwrite(&Header, 1, sizeof Header, F) == sizeof Header &&
              std::fwrite(Bits, 1, BitsSize, F) == BitsSize;
    Ok = std::fclose(F) == 0 && Ok;
    if (!Ok) {
        Error = "cannot write " + FileName + ": write error";
        std::remove(FileName.c_str());
    }
    return Ok;
}

// Without a screen to copy (Wine's null display driver), a window's picture is
// drawn from its own device context, as a failing line's picture is.
bool SaveWindowPicture(const AnsiString& FileName, HWND Window, AnsiString& Error)
{
    int Width = 0, Height = 0;
    std::vector<unsigned char> Rgb;
    if (!PictureOfWindow(Window, Width, Height, Rgb)) {
        Error = "cannot copy the screen, nor draw the window's picture";
        return false;
    }
    BITMAPINFOHEADER Header = {};
    Header.biSize = sizeof Header;
    Header.biWidth = Width;
    Header.biHeight = Height;
    Header.biPlanes = 1;
    Header.biBitCount = 24;
    Header.biCompression = BI_RGB;
    // Each .bmp row is padded to a multiple of four bytes: 3 pixels take 9 bytes and a stride of
    // 12. Bits starts zeroed, so the padding is zero.
    const size_t Stride = (static_cast<size_t>(Width) * 3 + 3) & ~static_cast<size_t>(3);
    Header.biSizeImage = static_cast<DWORD>(Stride * static_cast<size_t>(Height));
    std::vector<unsigned char> Bits(Header.biSizeImage, 0);
    for (int Y = 0; Y < Height; ++Y) {
        const unsigned char* From = Rgb.data() + static_cast<size_t>(Y) * Width * 3;
        // The source runs from the top and the file from the bottom, so row 0 lands in the last
        // row; the loop below also turns RGB into BGR.
        unsigned char* To = Bits.data() + static_cast<size_t>(Height - 1 - Y) * Stride;
        for (int X = 0; X < Width; ++X) {
            To[X * 3] = From[X * 3 + 2];
            To[X * 3 + 1] = From[X * 3 + 1];
            To[X * 3 + 2] = From[X * 3];
        }
    }
    return WriteBmp(FileName, Header, Bits.data(), Header.biSizeImage, Error);
}

} // namespace

bool SaveScreenshot(const AnsiString& Folder, const AnsiString& Name, HWND Window, AnsiString& Error)
{
    RECT Area = VirtualScreen();
    if (Window) {
        HWND Top = GetAncestor(Window, GA_ROOT);
        if (!IsWindow(Window) || !IsWindowVisible(Window) || !Top) {
            Error = "the window is not shown";
            return false;
        }
        // The copy takes whatever covers the window, hence the raise. The zero position and size
        // are ignored because of the flags.
        SetWindowPos(Top, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        RECT Frame;
        GetWindowRect(Window, &Frame);
        const RECT Screen = Area;
        // Narrows Area to the part on the screen: a frame from -10 to 200 on a screen starting at
        // 0 leaves 0 to 200. No overlap is an error.
        if (!IntersectRect(&Area, &Frame, &Screen)) {
            Error = "the window is off the screen";
            return false;
        }
    }
    PaintEverything();

    const int Width = Area.right - Area.left;
    const int Height = Area.bottom - Area.top;
    BITMAPINFO Info = {};
    // A reference into Info, so the header that shapes the DIB section is the same one written to
    // the file.
    BITMAPINFOHEADER& Header = Info.bmiHeader;
    Header.biSize = sizeof Header;
    Header.biWidth = Width;
    Header.biHeight = Height; // bottom-up, as .bmp files usually are
    Header.biPlanes = 1;
    Header.biBitCount = 24;
    Header.biCompression = BI_RGB;
    // Must equal the row size GDI uses, because biSizeImage bytes are later read from Bits: 101
    // pixels take 303 bytes, padded to 304.
    const unsigned long Stride = (static_cast<unsigned long>(Width) * 3 + 3) & ~3ul;
    Header.biSizeImage = Stride * static_cast<unsigned long>(Height);

    HDC Screen = GetDC(nullptr);
    if (!Screen) {
        Error = "cannot read the screen";
        return false;
    }
    void* Bits = nullptr;
    HBITMAP Picture = CreateDIBSection(Screen, &Info, DIB_RGB_COLORS, &Bits, nullptr, 0);
    // If either the bitmap or the memory DC cannot be made, Ok stays false and the code goes on to
    // the fallback below.
    HDC Memory = Picture ? CreateCompatibleDC(Screen) : nullptr;
    bool Ok = false;
    if (Memory) {
        HGDIOBJ Old = SelectObject(Memory, Picture);
        Ok = BitBlt(Memory, 0, 0, Width, Height, Screen, Area.left, Area.top, SRCCOPY | CAPTUREBLT);
        // GDI may still hold the copy in its batch; it has to be finished before Bits is read
        // directly.
        GdiFlush();
        // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back
        // first.
        SelectObject(Memory, Old);
        DeleteDC(Memory);
    }
    ReleaseDC(nullptr, Screen);
    // Bits belongs to Picture, so the file is written before DeleteObject.
    if (Ok)
        Ok = WriteBmp(FileIn(Folder, Name), Header, Bits, Header.biSizeImage, Error);
    else if (Window)
        Ok = SaveWindowPicture(FileIn(Folder, Name), Window, Error);
    else
        Error = "cannot copy the screen here (no display: name a window, // screenshot NAME PATH)";
    if (Picture)
        DeleteObject(Picture);
    return Ok;
}
