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

// The most memory that one load of a bitmap may hold at once: the info
// block, the pixel block and the RGB copy together. The enemy's texture is
// loaded again in every frame, so this is also a bound on what one frame can
// be made to cost; the game's own textures need 96 KiB each, and a 2048x2048
// 24-bit image (24 MiB) still fits.
constexpr int64_t BITMAP_LOAD_BUDGET = int64_t(48) << 20;

// Reads a BMP file. Returns the pixel block and sets *info to the info block,
// both heap blocks owned by the caller (free them with std::free); null on
// any failure, with *info null and nothing left allocated. Only regular files
// are read, and opening one never waits (a pipe or a folder is a failure).
// Files whose sizes cannot be trusted count as failures: an info block
// shorter than its 40-byte header, a width not in 1..16384, a height of 0 or
// beyond 16384 either way, a bit count not in 1..32, uncompressed pixels
// shorter than their rows, run-length pixels too short to cover their rows,
// and a load that would hold more than BITMAP_LOAD_BUDGET.
unsigned char* loadBitmapFile(const char* fileName, BitmapInfoBlock** info);

// The length of the RGB copy that convertToRgb makes: rows of 3 bytes a
// pixel padded to 4, as many as the image has either way up.
int64_t rgbBytes(const BitmapInfoBlock* info);

// A new zero-filled RGB copy of 24-bit pixels, rows padded to 4 bytes;
// null when it cannot be allocated.
unsigned char* convertToRgb(const BitmapInfoBlock* info, const unsigned char* pixels);

// Defines the current texture's image from a BMP file: 0 on success, -1 on
// failure, which includes a side longer than the OpenGL implementation takes
// (GL_MAX_TEXTURE_SIZE). Needs an OpenGL context current.
int loadTexture(const char* fileName);
