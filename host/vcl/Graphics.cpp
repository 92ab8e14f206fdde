/*
 * Turns colour and character set names into values and back, and makes the GDI brushes, fonts and
 * icons that controls draw with. A font setter stores its field, drops the cached HFONT and calls
 * OnChange; the next GetHandle builds a font from the current fields. An icon comes either from
 * .ico bytes, when it owns its HICON, or from a borrowed handle, and its release code depends on
 * that flag. A picture wraps one icon, adds a class name in front of the streamed bytes and passes
 * the icon's OnChange on to its own listener.
 */
#include "Graphics.h"

#include <cstring>
#include <map>

namespace {

struct TIdent {
    int32_t Value;
    const char* Name;
};

const TIdent kColors[] = {
    {clBlack, "clBlack"}, {clMaroon, "clMaroon"}, {clGreen, "clGreen"}, {clOlive, "clOlive"},
    {clNavy, "clNavy"}, {clPurple, "clPurple"}, {clTeal, "clTeal"}, {clGray, "clGray"},
    {clSilver, "clSilver"}, {clRed, "clRed"}, {clLime, "clLime"}, {clYellow, "clYellow"},
    {clBlue, "clBlue"}, {clFuchsia, "clFuchsia"}, {clAqua, "clAqua"}, {clWhite, "clWhite"},
    {clScrollBar, "clScrollBar"}, {clBackground, "clBackground"},
    {clActiveCaption, "clActiveCaption"}, {clInactiveCaption, "clInactiveCaption"},
    {clMenu, "clMenu"}, {clWindow, "clWindow"}, {clWindowFrame, "clWindowFrame"},
    {clMenuText, "clMenuText"}, {clWindowText, "clWindowText"}, {clCaptionText, "clCaptionText"},
    {clActiveBorder, "clActiveBorder"}, {clInactiveBorder, "clInactiveBorder"},
    {clAppWorkSpace, "clAppWorkSpace"}, {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"}, {clBtnFace, "clBtnFace"}, {clBtnShadow, "clBtnShadow"},
    {clGrayText, "clGrayText"}, {clBtnText, "clBtnText"},
    {clInactiveCaptionText, "clInactiveCaptionText"}, {clBtnHighlight, "clBtnHighlight"},
    {clInfoText, "clInfoText"}, {clInfoBk, "clInfoBk"}, {clNone, "clNone"},
};

const TIdent kCharsets[] = {
    {ANSI_CHARSET, "ANSI_CHARSET"}, {DEFAULT_CHARSET, "DEFAULT_CHARSET"},
    {SYMBOL_CHARSET, "SYMBOL_CHARSET"}, {MAC_CHARSET, "MAC_CHARSET"},
    {SHIFTJIS_CHARSET, "SHIFTJIS_CHARSET"}, {HANGEUL_CHARSET, "HANGEUL_CHARSET"},
    {JOHAB_CHARSET, "JOHAB_CHARSET"}, {GB2312_CHARSET, "GB2312_CHARSET"},
    {CHINESEBIG5_CHARSET, "CHINESEBIG5_CHARSET"}, {GREEK_CHARSET, "GREEK_CHARSET"},
    {TURKISH_CHARSET, "TURKISH_CHARSET"}, {VIETNAMESE_CHARSET, "VIETNAMESE_CHARSET"},
    {HEBREW_CHARSET, "HEBREW_CHARSET"}, {ARABIC_CHARSET, "ARABIC_CHARSET"},
    {BALTIC_CHARSET, "BALTIC_CHARSET"}, {RUSSIAN_CHARSET, "RUSSIAN_CHARSET"},
    {THAI_CHARSET, "THAI_CHARSET"}, {EASTEUROPE_CHARSET, "EASTEUROPE_CHARSET"},
    {OEM_CHARSET, "OEM_CHARSET"},
};

// Scans the table in order and compares whole names. Value is written only on a match, so a
// caller's default survives a false answer.
template <size_t N>
bool FindIdent(const TIdent (&Table)[N], const AnsiString& Ident, int64_t& Value)
{
    for (const TIdent& E : Table)
        if (Ident == E.Name) {
            Value = E.Value;
            return true;
        }
    return false;
}

template <size_t N>
bool FindValue(const TIdent (&Table)[N], int64_t Value, AnsiString& Ident)
{
    // The cast to 32 bits lets a system colour match in either 64-bit form: 0x8000000F and its
    // sign-extended negative both become clBtnFace.
    for (const TIdent& E : Table)
        if (static_cast<int32_t>(Value) == E.Value) {
            Ident = E.Name;
            return true;
        }
    return false;
}

uint16_t ReadU16(const unsigned char* P)
{
    return static_cast<uint16_t>(P[0] | (P[1] << 8));
}

// Reads little-endian bytes one at a time, so P needs no alignment. The top byte is widened to
// unsigned before the shift, since 0x80 or more shifted by 24 would run into the sign bit of an
// int.
uint32_t ReadU32(const unsigned char* P)
{
    return P[0] | (P[1] << 8) | (P[2] << 16) | (static_cast<uint32_t>(P[3]) << 24);
}

const char kIconClass[] = "TIcon";

} // namespace

bool IdentToColor(const AnsiString& Ident, int64_t& Color)
{
    return FindIdent(kColors, Ident, Color);
}

bool ColorToIdent(int64_t Color, AnsiString& Ident)
{
    return FindValue(kColors, Color, Ident);
}

bool IdentToCharset(const AnsiString& Ident, int64_t& Charset)
{
    return FindIdent(kCharsets, Ident, Charset);
}

bool CharsetToIdent(int64_t Charset, AnsiString& Ident)
{
    return FindValue(kCharsets, Charset, Ident);
}

COLORREF ColorToRGB(TColor Color)
{
    // System colours carry bit 31 and so are negative as a TColor. The low byte is the GetSysColor
    // index: clBtnFace is 0x8000000F, which gives index 15.
    if (Color < 0)
        return GetSysColor(Color & 0xFF);
    // The mask keeps the three colour bytes only, so clNone (0x1FFFFFFF) comes out as white,
    // 0xFFFFFF.
    return static_cast<COLORREF>(Color) & 0xFFFFFF;
}

HBRUSH ColorBrush(TColor Color)
{
    // System brushes belong to Windows and stay out of the map; a brush cached here would keep the
    // old colour after the user changes the system colours.
    if (Color < 0)
        return GetSysColorBrush(Color & 0xFF);
    static std::map<TColor, HBRUSH> Brushes;
    // Indexing inserts a null entry for a new colour. If CreateSolidBrush fails the entry stays
    // null, and the next call for that colour tries again.
    HBRUSH& B = Brushes[Color];
    if (!B)
        B = CreateSolidBrush(ColorToRGB(Color));
    return B;
}

// ---- TFont ----

IMPLEMENT_CLASS(TFont, TPersistent)
PUBLISHED_INT_IDENT_PROPERTY(TFont, "Charset", &TFont::GetCharset, &TFont::SetCharset, IdentToCharset,
                             CharsetToIdent);
PUBLISHED_INT_IDENT_PROPERTY(TFont, "Color", &TFont::GetColor, &TFont::SetColor, IdentToColor, ColorToIdent);
PUBLISHED_PROPERTY(TFont, "Height", tkInteger, &TFont::GetHeight, &TFont::SetHeight);
PUBLISHED_PROPERTY(TFont, "Name", tkLString, &TFont::GetName, &TFont::SetName);
PUBLISHED_PROPERTY(TFont, "Size", tkInteger, &TFont::GetSize, &TFont::SetSize);
static const char* const kFontStyleNames[] = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};
PUBLISHED_ENUM_PROPERTY(TFont, "Style", tkSet, &TFont::GetStyle, &TFont::SetStyle, kFontStyleNames);

TFont::TFont() = default;

TFont::~TFont()
{
    if (FHandle)
        DeleteObject(FHandle);
}

// Every setter that alters a field ends here. The old HFONT is deleted before OnChange runs, so a
// listener that calls GetHandle gets a font with the new values; an HFONT fetched earlier is no
// longer valid after a change.
void TFont::Changed()
{
    if (FHandle) {
        DeleteObject(FHandle);
        FHandle = nullptr;
    }
    if (OnChange)
        OnChange();
}

void TFont::SetName(const AnsiString& Value)
{
    // An empty name is ignored and the font keeps the one it has.
    if (Value.empty() || Value == FName)
        return;
    FName = Value;
    Changed();
}

void TFont::SetHeight(int Value)
{
    if (Value == FHeight)
        return;
    FHeight = Value;
    Changed();
}

// MulDiv rounds to the nearest integer, so the default height -11 gives 8.25 and reads as size 8.
// A positive (cell) height reads as a negative size: 16 gives -12.
int TFont::GetSize() const
{
    return -MulDiv(FHeight, 72, 96);
}

void TFont::SetSize(int Value)
{
    // Size 8 gives 10.67, rounded to 11, and is stored as height -11. Only the height is kept, and
    // SetHeight decides whether anything changed.
    SetHeight(-MulDiv(Value, 96, 72));
}

void TFont::SetColor(TColor Value)
{
    if (Value == FColor)
        return;
    FColor = Value;
    Changed();
}

void TFont::SetCharset(int Value)
{
    if (Value == FCharset)
        return;
    FCharset = Value;
    Changed();
}

void TFont::SetStyle(TFontStyles Value)
{
    // Keeps the four bits that TFontStyle defines, before the comparison, so stray higher bits
    // can't count as a change.
    Value &= 0xF;
    if (Value == FStyle)
        return;
    FStyle = Value;
    Changed();
}

bool TFont::SameAs(const TFont& Other) const
{
    return FName == Other.FName && FHeight == Other.FHeight && FColor == Other.FColor &&
           FCharset == Other.FCharset && FStyle == Other.FStyle;
}

// Fields are copied directly and not through the setters, which would each drop the handle and
// notify. OnChange itself is not copied, so this font keeps its own listener.
void TFont::Assign(const TFont& Source)
{
    if (&Source == this || SameAs(Source))
        return;
    FName = Source.FName;
    FHeight = Source.FHeight;
    FColor = Source.FColor;
    FCharset = Source.FCharset;
    FStyle = Source.FStyle;
    Changed();
}

HFONT TFont::GetHandle()
{
    if (!FHandle) {
        // Tests one style bit: with FStyle 5 (binary 0101), fsBold and fsUnderline give 1 and the
        // other two give 0.
        auto Has = [this](TFontStyle S) { return (FStyle >> S) & 1u; };
        FHandle = CreateFontA(FHeight, 0, 0, 0, Has(fsBold) ? FW_BOLD : FW_NORMAL, Has(fsItalic),
                              Has(fsUnderline), Has(fsStrikeOut), static_cast<BYTE>(FCharset),
                              OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                              FName.c_str());
        // The stock font stands in when creation fails. It may later reach DeleteObject like any
        // other handle, which GDI documents as harmless for stock objects.
        if (!FHandle)
            FHandle = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    }
    return FHandle;
}

// ---- TIcon ----

IMPLEMENT_CLASS(TIcon, TPersistent)
PUBLISHED_PROPERTY(TIcon, "Data", tkLString, &TIcon::GetData, &TIcon::SetData);
PUBLISHED_PROPERTY(TIcon, "Width", tkInteger, &TIcon::GetWidth, nullptr);
PUBLISHED_PROPERTY(TIcon, "Height", tkInteger, &TIcon::GetHeight, nullptr);

TIcon::~TIcon()
{
    Release();
}

// Destroys the HICON only if this object made it, then resets every field to the empty state. It
// does not notify: callers first put the new state in place and then call Changed, so that a
// listener never sees the icon half replaced.
void TIcon::Release()
{
    if (FHandle && FOwnsHandle)
        DestroyIcon(FHandle);
    FHandle = nullptr;
    FOwnsHandle = false;
    FData.clear();
    FWidth = FHeight = 0;
}

void TIcon::Changed()
{
    if (OnChange)
        OnChange();
}

void TIcon::SetHandle(HICON Value)
{
    // Passing the current handle changes nothing, which also keeps an owned icon owned. Going on
    // would destroy the very handle about to be stored.
    if (Value == FHandle)
        return;
    Release();
    FHandle = Value;
    if (Value) {
        ICONINFO Info{};
        // GetIconInfo creates new bitmaps for the caller, so both must be deleted below or each
        // call would leak GDI objects.
        if (GetIconInfo(Value, &Info)) {
            BITMAP Bm{};
            HBITMAP Source = Info.hbmColor ? Info.hbmColor : Info.hbmMask;
            if (GetObjectA(Source, sizeof(Bm), &Bm)) {
                FWidth = Bm.bmWidth;
                // An icon without a colour bitmap stacks its two masks in one bitmap of double
                // height: 32 by 64 means a 32 by 32 icon.
                FHeight = Info.hbmColor ? Bm.bmHeight : Bm.bmHeight / 2;
            }
            if (Info.hbmColor)
                DeleteObject(Info.hbmColor);
            if (Info.hbmMask)
                DeleteObject(Info.hbmMask);
        }
    }
    Changed();
}

// Checks the whole directory and creates the new HICON before it touches the current state, so a
// throw leaves the old icon as it was. Value must not refer to this object's own FData, because
// Release clears that before the copy is taken.
void TIcon::SetData(const AnsiString& Value)
{
    if (Value.empty()) {
        if (!FHandle)
            return;
        Release();
        Changed();
        return;
    }
    // The .ico layout: a 6-byte header (0, type 1, count), then 16 bytes per image
    // (width, height, colours, 0, planes, bits, size, offset), then the images.
    const auto* P = reinterpret_cast<const unsigned char*>(Value.data());
    const size_t Size = Value.size();
    if (Size < 6 || ReadU16(P) != 0 || ReadU16(P + 2) != 1 || ReadU16(P + 4) == 0)
        throw EInvalidGraphic("Icon image is not valid");
    const unsigned Count = ReadU16(P + 4);
    // The directory must fit before any entry is read: one image needs 6 + 16 = 22 bytes.
    if (6 + 16 * static_cast<size_t>(Count) > Size)
        throw EInvalidGraphic("Icon image is not valid");
    // The 32 by 32 image with the most colours, else the first.
    unsigned Best = 0, BestBits = 0;
    bool BestIs32 = false;
    for (unsigned I = 0; I < Count; ++I) {
        const unsigned char* E = P + 6 + 16 * I;
        uint32_t Length = ReadU32(E + 8), Offset = ReadU32(E + 12);
        // Offset is tested before the subtraction, so Size - Offset can't wrap below zero, and
        // Offset + Length is never formed, as it could overflow 32 bits. One bad entry rejects the
        // file even if another image would be chosen.
        if (Length == 0 || Offset > Size || Length > Size - Offset)
            throw EInvalidGraphic("Icon image is not valid");
        bool Is32 = E[0] == 32 && E[1] == 32;
        unsigned Bits = ReadU16(E + 6);
        // The first 32 by 32 entry wins whatever its depth, later ones only with more bits. For
        // 48x48 at 32 bits, 32x32 at 4 and 32x32 at 8, Best ends as 2; with no 32 by 32 entry it
        // stays 0. Equal depths keep the earlier entry.
        if (Is32 && (!BestIs32 || Bits > BestBits)) {
            Best = I;
            BestBits = Bits;
            BestIs32 = true;
        }
    }
    const unsigned char* E = P + 6 + 16 * Best;
    // Width and height are single bytes in the directory, where 0 means 256.
    int W = E[0] ? E[0] : 256, H = E[1] ? E[1] : 256;
    HICON Icon = CreateIconFromResourceEx(const_cast<PBYTE>(P + ReadU32(E + 12)), ReadU32(E + 8), TRUE,
                                          0x00030000, W, H, LR_DEFAULTCOLOR);
    if (!Icon)
        throw EInvalidGraphic("Icon image is not valid");
    Release();
    FHandle = Icon;
    FOwnsHandle = true;
    FData = Value;
    FWidth = W;
    FHeight = H;
    Changed();
}

void TIcon::LoadFromResourceName(HINSTANCE Instance, const AnsiString& Name)
{
    HICON Icon = LoadIconA(Instance, Name.c_str());
    if (!Icon)
        throw EInvalidGraphic("Icon " + Name + " not found");
    // LoadIcon returns a shared icon that must not be destroyed; SetHandle leaves FOwnsHandle
    // false for it. The throw above comes first, so a missing resource leaves the current icon in
    // place.
    SetHandle(Icon);
}

void TIcon::LoadFromResourceID(HINSTANCE Instance, int Id)
{
    HICON Icon = LoadIconA(Instance, MAKEINTRESOURCEA(Id));
    if (!Icon)
        throw EInvalidGraphic("Icon " + IntToStr(Id) + " not found");
    SetHandle(Icon);
}

// With .ico bytes present the icon is built again from them, so each object owns and destroys its
// own HICON. Otherwise the borrowed handle is shared and neither object destroys it; an empty
// source empties this icon.
void TIcon::Assign(const TIcon& Source)
{
    if (&Source == this)
        return;
    if (!Source.FData.empty())
        SetData(Source.FData);
    else
        SetHandle(Source.FHandle);
}

// ---- TPicture ----

IMPLEMENT_CLASS(TPicture, TPersistent)
PUBLISHED_PROPERTY(TPicture, "Data", tkLString, &TPicture::GetData, &TPicture::SetData);
PUBLISHED_PROPERTY(TPicture, "Width", tkInteger, &TPicture::GetWidth, nullptr);
PUBLISHED_PROPERTY(TPicture, "Height", tkInteger, &TPicture::GetHeight, nullptr);

TPicture::TPicture()
{
    // All changes to the picture go through FIcon, so this one hook reports them all. The lambda
    // holds this, and the destructor unhooks it.
    FIcon.OnChange = [this] {
        if (OnChange)
            OnChange();
    };
}

TPicture::~TPicture()
{
    FIcon.OnChange = nullptr;
}

// The result starts with the byte 5 and "TIcon", then the .ico bytes. An icon that has only a
// handle has no bytes to give, so such a picture reads as empty data even though it shows
// something.
AnsiString TPicture::GetData() const
{
    if (FIcon.GetData().empty())
        return AnsiString();
    return AnsiString(1, static_cast<char>(sizeof(kIconClass) - 1)) + kIconClass + FIcon.GetData();
}

void TPicture::SetData(const AnsiString& Value)
{
    if (Value.empty()) {
        Clear();
        return;
    }
    // Read as unsigned, so that a length byte of 0x80 or more doesn't turn into a huge size_t.
    size_t NameLength = static_cast<unsigned char>(Value[0]);
    if (1 + NameLength > Value.size())
        throw EInvalidGraphic("Picture data is not valid");
    AnsiString Class = Value.substr(1, NameLength);
    if (Class != kIconClass)
        throw EInvalidGraphic("Pictures of class " + Class + " are not supported");
    // The rest may be empty: the six bytes made of 5 and "TIcon" pass the checks above and empty
    // the icon.
    FIcon.SetData(Value.substr(1 + NameLength));
}

void TPicture::Assign(const TIcon& Icon)
{
    FIcon.Assign(Icon);
}

void TPicture::Clear()
{
    // Does nothing, and notifies nobody, when the picture is already empty.
    FIcon.SetHandle(nullptr);
}
