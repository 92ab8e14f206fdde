/*
 * Encodes pixels as a PNG held in a string, and writes byte strings to disk. EncodePng filters row
 * by row into one buffer, deflates that buffer in a single call, then appends the signature and
 * the IHDR, IDAT and IEND chunks. It reports failure only by an empty string, which
 * WriteBinaryFile would store as an empty file, so test the result before writing it.
 */
#include "PngWriter.h"

#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Most significant byte first, as PNG stores integers, whatever the host's order: 13 becomes 00 00
// 00 0D.
void PutBig32(AnsiString& Out, unsigned long V)
{
    Out += static_cast<char>((V >> 24) & 0xFF);
    Out += static_cast<char>((V >> 16) & 0xFF);
    Out += static_cast<char>((V >> 8) & 0xFF);
    Out += static_cast<char>(V & 0xFF);
}

// Length, type, data, and the CRC of type and data.
void PutChunk(AnsiString& Out, const char Type[4], const unsigned char* Data, size_t Size)
{
    PutBig32(Out, static_cast<unsigned long>(Size));
    // Taken after the length is appended, so that the CRC below leaves the length out.
    const size_t Start = Out.size();
    Out.append(Type, 4);
    if (Size)
        Out.append(reinterpret_cast<const char*>(Data), Size);
    const uLong Crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(Out.data() + Start),
                            static_cast<uInt>(Size + 4));
    PutBig32(Out, Crc);
}

int Paeth(int A, int B, int C)
{
    // With A=10, B=20, C=12, P is 18 and the distances are 8, 2 and 6, so B wins. Ties must go to
    // A, then B, then C, because a decoder repeats the same choice.
    const int P = A + B - C;
    const int PA = std::abs(P - A), PB = std::abs(P - B), PC = std::abs(P - C);
    if (PA <= PB && PA <= PC)
        return A;
    return PB <= PC ? B : C;
}

// Row (Size bytes) filtered with Filter against the row above (Up, zeros for the
// first row), into Out.
void FilterRow(int Filter, const unsigned char* Row, const unsigned char* Up, size_t Size, unsigned char* Out)
{
    const size_t Bpp = 3;
    for (size_t I = 0; I < Size; ++I) {
        // Neighbours are read from the unfiltered rows, since a decoder has already restored them
        // when it reaches this byte. The first pixel has no left neighbour and uses 0.
        const int A = I >= Bpp ? Row[I - Bpp] : 0;
        const int B = Up[I];
        const int C = I >= Bpp ? Up[I - Bpp] : 0;
        int Predicted = 0;
        switch (Filter) {
        case 1: Predicted = A; break;
        case 2: Predicted = B; break;
        case 3: Predicted = (A + B) / 2; break;
        case 4: Predicted = Paeth(A, B, C); break;
        default: break;
        }
        // Wraps modulo 256: 5 - 10 is stored as 251, and adding 10 back gives 5.
        Out[I] = static_cast<unsigned char>(Row[I] - Predicted);
    }
}

// The heuristic's measure: small differences either way count as small.
unsigned long Cost(const unsigned char* Filtered, size_t Size)
{
    unsigned long Sum = 0;
    for (size_t I = 0; I < Size; ++I)
        Sum += Filtered[I] < 128 ? Filtered[I] : 256 - Filtered[I];
    return Sum;
}

} // namespace

AnsiString EncodePng(int Width, int Height, const unsigned char* Rgb, size_t Stride)
{
    if (Width <= 0 || Height <= 0 || !Rgb)
        return AnsiString();
    const size_t RowSize = static_cast<size_t>(Width) * 3;
    std::vector<unsigned char> Raw;
    Raw.reserve((RowSize + 1) * static_cast<size_t>(Height));
    std::vector<unsigned char> Zero(RowSize, 0), Best(RowSize), Trial(RowSize);
    for (int Y = 0; Y < Height; ++Y) {
        const unsigned char* Row = Rgb + Stride * static_cast<size_t>(Y);
        const unsigned char* Up = Y > 0 ? Rgb + Stride * static_cast<size_t>(Y - 1) : Zero.data();
        int BestFilter = 0;
        unsigned long BestCost = 0;
        for (int Filter = 0; Filter < 5; ++Filter) {
            FilterRow(Filter, Row, Up, RowSize, Trial.data());
            const unsigned long C = Cost(Trial.data(), RowSize);
            // Filter 0 is taken unconditionally, so the initial BestCost of 0 never competes; on a
            // tie the lower filter number stays.
            if (Filter == 0 || C < BestCost) {
                BestCost = C;
                BestFilter = Filter;
                // Keeps the winner without a copy; Trial receives the old buffer, of equal size,
                // to be overwritten next.
                Best.swap(Trial);
            }
        }
        Raw.push_back(static_cast<unsigned char>(BestFilter));
        Raw.insert(Raw.end(), Best.begin(), Best.end());
    }

    // Packed goes in as the buffer's capacity and comes back as the compressed length, so the IDAT
    // chunk takes Packed, not Deflated.size().
    uLongf Packed = compressBound(static_cast<uLong>(Raw.size()));
    std::vector<unsigned char> Deflated(Packed);
    if (compress2(Deflated.data(), &Packed, Raw.data(), static_cast<uLong>(Raw.size()), 6) != Z_OK)
        return AnsiString();

    AnsiString Png("\x89PNG\r\n\x1A\n", 8);
    unsigned char Header[13];
    const unsigned long W = static_cast<unsigned long>(Width), H = static_cast<unsigned long>(Height);
    for (int I = 0; I < 4; ++I) {
        Header[I] = static_cast<unsigned char>(W >> (24 - 8 * I));
        Header[4 + I] = static_cast<unsigned char>(H >> (24 - 8 * I));
    }
    Header[8] = 8;  // bits per sample
    Header[9] = 2;  // colour type: RGB
    Header[10] = 0; // deflate
    Header[11] = 0; // adaptive filtering, a filter byte per row
    Header[12] = 0; // no interlace
    PutChunk(Png, "IHDR", Header, sizeof Header);
    PutChunk(Png, "IDAT", Deflated.data(), Packed);
    PutChunk(Png, "IEND", nullptr, 0);
    return Png;
}

bool WriteBinaryFile(const AnsiString& FileName, const AnsiString& Data, AnsiString& Reason)
{
    std::FILE* F = std::fopen(FileName.c_str(), "wb");
    if (!F) {
        Reason = std::strerror(errno);
        return false;
    }
    bool Ok = std::fwrite(Data.data(), 1, Data.size(), F) == Data.size();
    // fclose comes first in the expression so that it runs even after a short write; buffered data
    // may also fail only here.
    Ok = std::fclose(F) == 0 && Ok;
    if (!Ok) {
        Reason = "write error";
        std::remove(FileName.c_str());
    }
    return Ok;
}
