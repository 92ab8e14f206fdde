// PNG files of the failure pictures: 8-bit RGB, no interlace, written chunk by chunk
// here over zlib's deflate and crc32. Portable; the pixels come from whoever took
// the picture (FailureArtefacts.cpp reads them from a window's device context).
#pragma once

#include "System.h"

#include <cstddef>

// The whole PNG file of a Width x Height picture. Rgb holds Height rows from the
// top, each Stride bytes apart, of Width pixels of three bytes (red, green, blue).
// Each row is filtered with the one of PNG's five filters that leaves the smallest
// sum of bytes (the usual heuristic), which suits pictures of windows: flat areas
// and repeated rows. Empty when the picture has no pixels or zlib fails.
AnsiString EncodePng(int Width, int Height, const unsigned char* Rgb, size_t Stride);

// Writes Data to FileName, replacing it; false with Reason when it cannot.
bool WriteBinaryFile(const AnsiString& FileName, const AnsiString& Data, AnsiString& Reason);
