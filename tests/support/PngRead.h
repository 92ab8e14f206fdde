// A PNG reader for tests of the pictures we write: 8-bit RGB without interlace
// only, every chunk's CRC checked, the rows unfiltered by the rules of the format
// as written out here, sharing nothing with the writer but zlib's inflate.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

// Check Error before using the rest: a failed read may already have set Width and Height while Rgb
// is still empty or partly decoded.
struct TPngPicture {
    int Width = 0;
    int Height = 0;
    std::vector<unsigned char> Rgb; // rows from the top, 3 bytes a pixel
    std::string Error;              // empty when the file read

    // X and Y must lie inside the picture. With Width 10, At(2, 1) points at byte (1 * 10 + 2) * 3
    // = 36.
    const unsigned char* At(int X, int Y) const { return &Rgb[(static_cast<size_t>(Y) * Width + X) * 3]; }
    // How many different colours the picture has.
    size_t Colours() const
    {
        std::vector<uint32_t> Seen;
        for (size_t I = 0; I + 2 < Rgb.size(); I += 3) {
            const uint32_t C = Rgb[I] << 16 | Rgb[I + 1] << 8 | Rgb[I + 2];
            bool Known = false;
            for (uint32_t S : Seen)
                Known = Known || S == C;
            if (!Known)
                Seen.push_back(C);
            // Stops at 257, which therefore means "more than 256", and keeps the linear search
            // above short.
            if (Seen.size() > 256)
                break;
        }
        return Seen.size();
    }
};

inline TPngPicture ReadPng(const std::string& File)
{
    TPngPicture P;
    auto Fail = [&](const char* Why) {
        P.Error = Why;
        return P;
    };
    // The caller makes sure four bytes are there. Going through unsigned char keeps a byte such as
    // 0x89 from being sign-extended.
    auto Big32 = [&](size_t At) {
        return static_cast<uint32_t>(static_cast<unsigned char>(File[At])) << 24 |
               static_cast<uint32_t>(static_cast<unsigned char>(File[At + 1])) << 16 |
               static_cast<uint32_t>(static_cast<unsigned char>(File[At + 2])) << 8 |
               static_cast<uint32_t>(static_cast<unsigned char>(File[At + 3]));
    };
    if (File.size() < 8 || File.compare(0, 8, std::string("\x89PNG\r\n\x1A\n", 8)) != 0)
        return Fail("no PNG signature");
    std::string Idat;
    bool Ended = false;
    for (size_t Pos = 8; Pos < File.size() && !Ended;) {
        // Length, type and CRC take 4 bytes each, so even an empty chunk needs 12.
        if (Pos + 12 > File.size())
            return Fail("a chunk cut short");
        const uint32_t Length = Big32(Pos);
        if (Pos + 12 + Length > File.size())
            return Fail("a chunk longer than the file");
        const std::string Type = File.substr(Pos + 4, 4);
        // The CRC covers the type and the data but not the length field, hence the start at Pos +
        // 4 and the 4 extra bytes.
        const uLong Crc = crc32(0L, reinterpret_cast<const Bytef*>(File.data() + Pos + 4), Length + 4);
        if (Crc != Big32(Pos + 8 + Length))
            return Fail("a chunk's CRC is wrong");
        const std::string Data = File.substr(Pos + 8, Length);
        if (Type == "IHDR") {
            if (Length != 13)
                return Fail("IHDR is not 13 bytes");
            P.Width = static_cast<int>(Big32(Pos + 8));
            P.Height = static_cast<int>(Big32(Pos + 12));
            // The explicit length 5 matters: without it the string would end at the first zero
            // byte.
            if (Data.compare(8, 5, std::string("\x08\x02\x00\x00\x00", 5)) != 0)
                return Fail("not 8-bit RGB without interlace");
        } else if (Type == "IDAT") {
            // The IDAT chunks together form one zlib stream, so they are joined before inflating.
            Idat += Data;
        } else if (Type == "IEND") {
            Ended = true;
        }
        Pos += 12 + Length;
    }
    // A size too big for int has turned negative by now and is refused here as well.
    if (!Ended || P.Width <= 0 || P.Height <= 0)
        return Fail("no IEND or no size");
    const size_t Row = static_cast<size_t>(P.Width) * 3;
    // Each row starts with a filter byte: a 2 by 2 picture inflates to (6 + 1) * 2 = 14 bytes.
    std::vector<unsigned char> Raw((Row + 1) * static_cast<size_t>(P.Height));
    uLongf Size = static_cast<uLongf>(Raw.size());
    // Size goes in as the room available and comes back as the bytes written, so too little data
    // is caught too.
    if (uncompress(Raw.data(), &Size, reinterpret_cast<const Bytef*>(Idat.data()), static_cast<uLong>(Idat.size())) !=
            Z_OK ||
        Size != Raw.size())
        return Fail("the pixel data does not inflate to the picture's size");
    P.Rgb.assign(Row * static_cast<size_t>(P.Height), 0);
    for (int Y = 0; Y < P.Height; ++Y) {
        const unsigned char* In = &Raw[(Row + 1) * static_cast<size_t>(Y)];
        unsigned char* Out = &P.Rgb[Row * static_cast<size_t>(Y)];
        const unsigned char* Up = Y ? Out - Row : nullptr;
        for (size_t X = 0; X < Row; ++X) {
            // The neighbours are decoded bytes: A one pixel to the left, B above, C above A.
            // Outside the picture they count as 0.
            const int A = X >= 3 ? Out[X - 3] : 0, B = Up ? Up[X] : 0, C = Up && X >= 3 ? Up[X - 3] : 0;
            int Add;
            switch (In[0]) {
            case 0: Add = 0; break;
            case 1: Add = A; break;
            case 2: Add = B; break;
            // Summed as int: 200 and 100 give 150, where a byte sum would have wrapped to 44.
            case 3: Add = (A + B) / 2; break;
            case 4: {
                // Picks the neighbour nearest to A + B - C, ties going to A, then B. With A 10, B
                // 20, C 15 the estimate is 15, the distances are 5, 5 and 0, and C wins.
                const int Pp = A + B - C, PA = std::abs(Pp - A), PB = std::abs(Pp - B), PC = std::abs(Pp - C);
                Add = PA <= PB && PA <= PC ? A : PB <= PC ? B : C;
                break;
            }
            default: return Fail("a row has an unknown filter");
            }
            // The format adds modulo 256, which the cast provides: 250 + 10 becomes 4.
            Out[X] = static_cast<unsigned char>(In[1 + X] + Add);
        }
    }
    return P;
}
