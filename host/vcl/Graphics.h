// Colours, fonts, icons and pictures: the graphic objects controls and forms hold
// as published sub-objects (Font, Icon, Picture). Each is owned by the control or
// form that publishes it and lives exactly as long as its owner.
#pragma once

#include <windows.h>

#include "Classes.h"

#include <functional>

// A colour: an RGB value 0x00BBGGRR, or a system colour (clSystemColor | COLOR_xxx)
// that is resolved when it is drawn.
using TColor = int32_t;

constexpr TColor clSystemColor = static_cast<TColor>(0x80000000u);
constexpr TColor clScrollBar = clSystemColor | COLOR_SCROLLBAR;
constexpr TColor clBackground = clSystemColor | COLOR_BACKGROUND;
constexpr TColor clActiveCaption = clSystemColor | COLOR_ACTIVECAPTION;
constexpr TColor clInactiveCaption = clSystemColor | COLOR_INACTIVECAPTION;
constexpr TColor clMenu = clSystemColor | COLOR_MENU;
constexpr TColor clWindow = clSystemColor | COLOR_WINDOW;
constexpr TColor clWindowFrame = clSystemColor | COLOR_WINDOWFRAME;
constexpr TColor clMenuText = clSystemColor | COLOR_MENUTEXT;
constexpr TColor clWindowText = clSystemColor | COLOR_WINDOWTEXT;
constexpr TColor clCaptionText = clSystemColor | COLOR_CAPTIONTEXT;
constexpr TColor clActiveBorder = clSystemColor | COLOR_ACTIVEBORDER;
constexpr TColor clInactiveBorder = clSystemColor | COLOR_INACTIVEBORDER;
constexpr TColor clAppWorkSpace = clSystemColor | COLOR_APPWORKSPACE;
constexpr TColor clHighlight = clSystemColor | COLOR_HIGHLIGHT;
constexpr TColor clHighlightText = clSystemColor | COLOR_HIGHLIGHTTEXT;
constexpr TColor clBtnFace = clSystemColor | COLOR_BTNFACE;
constexpr TColor clBtnShadow = clSystemColor | COLOR_BTNSHADOW;
constexpr TColor clGrayText = clSystemColor | COLOR_GRAYTEXT;
constexpr TColor clBtnText = clSystemColor | COLOR_BTNTEXT;
constexpr TColor clInactiveCaptionText = clSystemColor | COLOR_INACTIVECAPTIONTEXT;
constexpr TColor clBtnHighlight = clSystemColor | COLOR_BTNHIGHLIGHT;
constexpr TColor clInfoText = clSystemColor | COLOR_INFOTEXT;
constexpr TColor clInfoBk = clSystemColor | COLOR_INFOBK;

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clNone = 0x1FFFFFFF;

// The colour's RGB value, system colours resolved.
COLORREF ColorToRGB(TColor Color);
// The names a layout may use for colours (clBtnFace, ...) and character sets
// (DEFAULT_CHARSET, ...); they answer false for a name or value they do not know.
bool IdentToColor(const AnsiString& Ident, int64_t& Color);
bool ColorToIdent(int64_t Color, AnsiString& Ident);
bool IdentToCharset(const AnsiString& Ident, int64_t& Charset);
bool CharsetToIdent(int64_t Charset, AnsiString& Ident);

// An integer property with named values:
//   PUBLISHED_INT_IDENT_PROPERTY(TForm, "Color", &TForm::GetColor, &TForm::SetColor,
//                                IdentToColor, ColorToIdent);
#define PUBLISHED_INT_IDENT_PROPERTY(Cls, Name, Get, Set, ToInt, ToIdent)               \
    static ::TPropRegistrar QV_CONCAT(qvProp_, __LINE__)(                              \
        Cls::StaticClass(),                                                            \
        ::WithIdents(::MakePropInfo<Cls>(Name, tkInteger, Get, Set, nullptr, 0), ToInt, ToIdent))

inline TPropInfo WithIdents(TPropInfo P, bool (*ToInt)(const AnsiString&, int64_t&),
                            bool (*ToIdent)(int64_t, AnsiString&))
{
    P.IdentToInt = ToInt;
    P.IntToIdent = ToIdent;
    return P;
}

// A shared solid brush of the colour, cached for the life of the process (callers
// never delete it).
HBRUSH ColorBrush(TColor Color);

// Answers WM_PAINT for a window that draws itself: Paint(DC) draws on the part
// Windows asks for, which is valid again afterwards.
template <class TPaint>
void PaintWindow(HWND Window, TPaint&& Paint)
{
    PAINTSTRUCT PS;
    HDC DC = BeginPaint(Window, &PS);
    Paint(DC);
    EndPaint(Window, &PS);
}

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
// A set of TFontStyle, bit (1 << style).
using TFontStyles = unsigned;

// A font description and the GDI font made from it. The owner (a control or form)
// is told of every change through OnChange; the HFONT belongs to the TFont.
class TFont : public TPersistent {
    DECLARE_CLASS(TFont)
public:
    TFont();
    ~TFont() override;

    AnsiString GetName() const { return FName; }
    void SetName(const AnsiString& Value);
    // Negative: character height in pixels; positive: cell height.
    int GetHeight() const { return FHeight; }
    void SetHeight(int Value);
    // Points at 96 pixels per inch (Height = -Size * 96 / 72).
    int GetSize() const;
    void SetSize(int Value);
    TColor GetColor() const { return FColor; }
    void SetColor(TColor Value);
    int GetCharset() const { return FCharset; }
    void SetCharset(int Value);
    TFontStyles GetStyle() const { return FStyle; }
    void SetStyle(TFontStyles Value);

    // Copies the description; OnChange fires once when anything differs.
    void Assign(const TFont& Source);
    bool SameAs(const TFont& Other) const;
    // Created on first use and again after a change.
    HFONT GetHandle();

    std::function<void()> OnChange;

private:
    void Changed();

    AnsiString FName = "MS Sans Serif";
    int FHeight = -11;
    TColor FColor = clWindowText;
    int FCharset = DEFAULT_CHARSET;
    TFontStyles FStyle = 0;
    HFONT FHandle = nullptr;
};

// An icon. Either made from .ico file bytes (SetData, as a layout streams Icon.Data;
// the HICON is then owned and destroyed with the TIcon) or given a handle
// (SetHandle, not owned: a shared icon such as one from LoadIcon stays alive).
class TIcon : public TPersistent {
    DECLARE_CLASS(TIcon)
public:
    TIcon() = default;
    ~TIcon() override;

    // Null when empty.
    HICON GetHandle() const { return FHandle; }
    void SetHandle(HICON Value);
    bool Empty() const { return FHandle == nullptr; }

    // The bytes of an .ico file. Raises EInvalidGraphic for bytes that are not one;
    // the icon keeps what it had. The empty text empties the icon.
    AnsiString GetData() const { return FData; }
    void SetData(const AnsiString& Value);
    // A shared icon of a module (LoadIcon); raises EInvalidGraphic when there is none.
    void LoadFromResourceName(HINSTANCE Instance, const AnsiString& Name);
    void LoadFromResourceID(HINSTANCE Instance, int Id);

    int GetWidth() const { return FWidth; }
    int GetHeight() const { return FHeight; }
    void Assign(const TIcon& Source);

    std::function<void()> OnChange;

private:
    void Release();
    void Changed();

    HICON FHandle = nullptr;
    bool FOwnsHandle = false;
    AnsiString FData;
    int FWidth = 0;
    int FHeight = 0;
};

class EInvalidGraphic : public Exception {
public:
    using Exception::Exception;
};

// What a TImage shows. Its Data is what a layout streams as Picture.Data: the
// graphic's class name as a short string (a length byte, then the name) followed by
// the graphic's own data. Only icons are supported ("TIcon" + .ico bytes).
class TPicture : public TPersistent {
    DECLARE_CLASS(TPicture)
public:
    TPicture();
    ~TPicture() override;

    // Null while the picture is empty.
    TIcon* GetIcon() const { return FIcon.GetHandle() ? const_cast<TIcon*>(&FIcon) : nullptr; }
    // Raises EInvalidGraphic for a class other than TIcon or bad icon bytes.
    AnsiString GetData() const;
    void SetData(const AnsiString& Value);
    void Assign(const TIcon& Icon);
    void Clear();
    int GetWidth() const { return FIcon.GetWidth(); }
    int GetHeight() const { return FIcon.GetHeight(); }

    std::function<void()> OnChange;

private:
    TIcon FIcon;
};
