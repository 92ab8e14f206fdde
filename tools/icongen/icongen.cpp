// icongen: turns a text pixel map into a Windows icon file (.ico) with one 32 by 32
// image of 16 colours, the kind the package's icon groups hold.
//
//   icongen MAP.txt OUT.ico
//
// The pixel map is plain text. Lines that are empty or start with '#' are comments.
// Every other line is one row of the picture, top row first: exactly 32 pixel
// characters, trailing blanks ignored. A pixel is
//
//   0-9, A-F (or a-f)   an index into the standard 16-colour Windows palette
//                       0 black    1 maroon   2 green    3 olive
//                       4 navy     5 purple   6 teal     7 silver
//                       8 gray     9 red      A lime     B yellow
//                       C blue     D fuchsia  E aqua     F white
//   .                   transparent (AND-mask bit set, colour bits 0)
//
// There must be exactly 32 rows. A bad map is reported with its line number and
// nothing is written; the exit status is 1 then.
//
// Built for the build machine, not the target: it runs while the package is built.

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kSize = 32;
constexpr int kColours = 16;
constexpr int kBitsPerPixel = 4;
constexpr int kXorRowBytes = kSize * kBitsPerPixel / 8;   // already a multiple of 4
constexpr int kAndRowBytes = ((kSize + 31) / 32) * 4;     // 1 bit per pixel, rows of u32
constexpr int kInfoHeaderSize = 40;                        // BITMAPINFOHEADER
constexpr int kIconDirSize = 6;
constexpr int kIconDirEntrySize = 16;
constexpr int kImageSize =
    kInfoHeaderSize + kColours * 4 + kSize * kXorRowBytes + kSize * kAndRowBytes;

// The palette every 4-bit Windows picture of the era assumes, as (R, G, B).
const uint8_t kPalette[kColours][3] = {
    {0x00, 0x00, 0x00}, {0x80, 0x00, 0x00}, {0x00, 0x80, 0x00}, {0x80, 0x80, 0x00},
    {0x00, 0x00, 0x80}, {0x80, 0x00, 0x80}, {0x00, 0x80, 0x80}, {0xC0, 0xC0, 0xC0},
    {0x80, 0x80, 0x80}, {0xFF, 0x00, 0x00}, {0x00, 0xFF, 0x00}, {0xFF, 0xFF, 0x00},
    {0x00, 0x00, 0xFF}, {0xFF, 0x00, 0xFF}, {0x00, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF},
};

constexpr int kTransparent = -1;

class TMapError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Pixels as palette indices (or kTransparent), row-major, top row first.
using TPixels = std::vector<int>;

int PixelValue(char C)
{
    if (C >= '0' && C <= '9')
        return C - '0';
    if (C >= 'A' && C <= 'F')
        return C - 'A' + 10;
    if (C >= 'a' && C <= 'f')
        return C - 'a' + 10;
    if (C == '.')
        return kTransparent;
    return -2;
}

std::string Describe(char C)
{
    unsigned char U = static_cast<unsigned char>(C);
    if (U >= 0x21 && U < 0x7F)
        return std::string("'") + C + "'";
    char Buf[16];
    std::snprintf(Buf, sizeof Buf, "byte 0x%02X", U);
    return Buf;
}

TPixels ParseMap(std::istream& In, const std::string& FileName)
{
    TPixels Pixels;
    Pixels.reserve(kSize * kSize);
    std::string Line;
    int LineNo = 0;
    int Rows = 0;
    while (std::getline(In, Line)) {
        ++LineNo;
        // Maps edited on Windows keep their CR; blanks at the end are invisible in an
        // editor, so neither may count as pixels.
        while (!Line.empty() && (Line.back() == '\r' || Line.back() == ' ' || Line.back() == '\t'))
            Line.pop_back();
        if (Line.empty() || Line[0] == '#')
            continue;
        const std::string Where = FileName + ":" + std::to_string(LineNo) + ": ";
        if (Rows == kSize)
            throw TMapError(Where + "more than " + std::to_string(kSize) + " rows");
        for (size_t Col = 0; Col < Line.size() && Col < kSize; ++Col) {
            int V = PixelValue(Line[Col]);
            if (V == -2)
                throw TMapError(Where + "column " + std::to_string(Col + 1) + ": " +
                                Describe(Line[Col]) +
                                " is not a pixel (0-9 or A-F for a colour, '.' for transparent)");
            Pixels.push_back(V);
        }
        if (Line.size() != static_cast<size_t>(kSize))
            throw TMapError(Where + "row has " + std::to_string(Line.size()) + " pixels, expected " +
                            std::to_string(kSize));
        ++Rows;
    }
    if (In.bad())
        throw TMapError(FileName + ": read error");
    if (Rows != kSize)
        throw TMapError(FileName + ":" + std::to_string(LineNo) + ": the map ends after " +
                        std::to_string(Rows) + " rows, expected " + std::to_string(kSize));
    return Pixels;
}

void Put16(std::string& Out, uint16_t V)
{
    Out += static_cast<char>(V & 0xFF);
    Out += static_cast<char>(V >> 8);
}

void Put32(std::string& Out, uint32_t V)
{
    for (int I = 0; I < 4; ++I)
        Out += static_cast<char>((V >> (8 * I)) & 0xFF);
}

// The .ico layout: ICONDIR, one ICONDIRENTRY, then the image as a DIB whose height
// counts the colour bitmap and the mask together; both are stored bottom row first.
std::string BuildIcon(const TPixels& Pixels)
{
    std::string Out;
    Put16(Out, 0);              // reserved
    Put16(Out, 1);              // type: icon
    Put16(Out, 1);              // one image
    Out += static_cast<char>(kSize);
    Out += static_cast<char>(kSize);
    Out += static_cast<char>(kColours);
    Out += '\0';                // reserved
    Put16(Out, 1);              // planes
    Put16(Out, kBitsPerPixel);
    Put32(Out, kImageSize);
    Put32(Out, kIconDirSize + kIconDirEntrySize);

    Put32(Out, kInfoHeaderSize);
    Put32(Out, kSize);          // width
    Put32(Out, kSize * 2);      // height: colour bits and mask
    Put16(Out, 1);              // planes
    Put16(Out, kBitsPerPixel);
    Put32(Out, 0);              // BI_RGB
    Put32(Out, kSize * (kXorRowBytes + kAndRowBytes));
    Put32(Out, 0);              // pixels per metre, x and y
    Put32(Out, 0);
    Put32(Out, 0);              // colours used: all of them
    Put32(Out, 0);              // colours important: all of them
    for (const auto& C : kPalette) {
        Out += static_cast<char>(C[2]);   // RGBQUAD is blue, green, red, reserved
        Out += static_cast<char>(C[1]);
        Out += static_cast<char>(C[0]);
        Out += '\0';
    }

    for (int Y = kSize - 1; Y >= 0; --Y) {
        for (int X = 0; X < kSize; X += 2) {
            int Hi = Pixels[Y * kSize + X];
            int Lo = Pixels[Y * kSize + X + 1];
            Hi = Hi == kTransparent ? 0 : Hi;
            Lo = Lo == kTransparent ? 0 : Lo;
            Out += static_cast<char>((Hi << 4) | Lo);
        }
    }
    for (int Y = kSize - 1; Y >= 0; --Y) {
        uint8_t Row[kAndRowBytes] = {};
        for (int X = 0; X < kSize; ++X)
            if (Pixels[Y * kSize + X] == kTransparent)
                Row[X / 8] |= static_cast<uint8_t>(0x80 >> (X % 8));
        Out.append(reinterpret_cast<const char*>(Row), kAndRowBytes);
    }
    return Out;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: icongen MAP.txt OUT.ico\n";
        return 1;
    }
    const std::string MapName = argv[1];
    const std::string IconName = argv[2];
    try {
        std::ifstream In(MapName, std::ios::binary);
        if (!In)
            throw TMapError(MapName + ": cannot open the pixel map");
        const std::string Icon = BuildIcon(ParseMap(In, MapName));

        // Written whole or not at all, so a failed run never leaves a half icon that a
        // later build step would take for a good one.
        const std::string TempName = IconName + ".tmp";
        {
            std::ofstream Out(TempName, std::ios::binary | std::ios::trunc);
            Out.write(Icon.data(), static_cast<std::streamsize>(Icon.size()));
            Out.close();
            if (!Out) {
                std::remove(TempName.c_str());
                throw TMapError(IconName + ": cannot write the icon");
            }
        }
        std::remove(IconName.c_str());
        if (std::rename(TempName.c_str(), IconName.c_str()) != 0) {
            std::remove(TempName.c_str());
            throw TMapError(IconName + ": cannot write the icon");
        }
    } catch (const TMapError& E) {
        std::cerr << "icongen: " << E.what() << "\n";
        return 1;
    }
    return 0;
}
