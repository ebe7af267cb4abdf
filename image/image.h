// Windows bitmap files and the textures made from them.
#pragma once

#include "platform/win32.h"

#include <cstdint>

// The 14-byte file header, as laid out in the file.
struct BitmapFileHeader {
    uint16_t bfType;
    uint32_t bfSize;
    uint16_t bfReserved1;
    uint16_t bfReserved2;
    uint32_t bfOffBits;
};

// The start of the info block: the 40-byte info header. The block itself is
// bfOffBits - 14 bytes long and may hold a colour table after the header.
struct BitmapInfoBlock {
    uint32_t biSize;
    int32_t biWidth;
    int32_t biHeight;
    uint16_t biPlanes;
    uint16_t biBitCount;
    uint32_t biCompression;
    uint32_t biSizeImage;
    int32_t biXPelsPerMeter;
    int32_t biYPelsPerMeter;
    uint32_t biClrUsed;
    uint32_t biClrImportant;
};
static_assert(sizeof(BitmapInfoBlock) == 40, "the info header is 40 bytes");

// Reads a BMP file. Returns the pixel block and sets *info to the info block,
// both heap blocks owned by the caller (free them with std::free); null on
// any failure, with *info null and nothing left allocated. Files whose sizes
// cannot be trusted (an info block shorter than its 40-byte header, a width
// not in 1..16384, a height of 0 or beyond 16384 either way, a bit count not
// in 1..32, a 24-bit uncompressed block shorter than its rows) count as
// failures.
unsigned char* loadBitmapFile(const char* fileName, BitmapInfoBlock** info);

// A new zero-filled RGB copy of 24-bit pixels, rows padded to 4 bytes;
// null when it cannot be allocated.
unsigned char* convertToRgb(const BitmapInfoBlock* info, const unsigned char* pixels);

// Defines the current texture's image from a BMP file: 0 on success, -1 on
// failure. Needs an OpenGL context current.
int loadTexture(const char* fileName);
