#include "image/image.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr uint16_t BITMAP_MAGIC = 0x4D42;  // "BM" read little-endian
constexpr uint32_t FILE_HEADER_BYTES = 14;
constexpr uint32_t INFO_HEADER_BYTES = 40;

// Far beyond any texture the game uses, and small enough that no length
// built from the sides can overflow: at most 65536 bytes a row, 2^30 in all.
constexpr int64_t MAX_SIDE = 16384;

// A block being read starts this big and doubles as its bytes arrive.
constexpr size_t FIRST_CHUNK = 64 * 1024;

uint16_t readLe16(const unsigned char* bytes) {
    return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

uint32_t readLe32(const unsigned char* bytes) {
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
           uint32_t(bytes[3]) << 24;
}

// The 14 bytes of the file header, field by field from their offsets, so
// the layout never depends on how the compiler pads the struct.
BitmapFileHeader parseFileHeader(const unsigned char* bytes) {
    BitmapFileHeader header;
    header.bfType = readLe16(bytes + 0);
    header.bfSize = readLe32(bytes + 2);
    header.bfReserved1 = readLe16(bytes + 6);
    header.bfReserved2 = readLe16(bytes + 8);
    header.bfOffBits = readLe32(bytes + 10);
    return header;
}

// Exactly `length` bytes of the file in a new heap block, or null. The block
// grows only as the bytes arrive, so a header that announces gigabytes in a
// small file costs no more memory than the file holds.
unsigned char* readBlock(FILE* file, size_t length) {
    unsigned char* block = nullptr;
    size_t capacity = 0;
    size_t filled = 0;
    while (filled < length) {
        size_t next = capacity == 0 ? FIRST_CHUNK : capacity * 2;
        capacity = next < length ? next : length;
        unsigned char* grown = static_cast<unsigned char*>(std::realloc(block, capacity));
        if (!grown) {
            std::free(block);
            return nullptr;
        }
        block = grown;
        filled += std::fread(block + filled, 1, capacity - filled, file);
        if (filled < capacity) {
            std::free(block);
            return nullptr;
        }
    }
    return block;
}

// The length of the pixel data, or 0 when the header describes no image
// this reader can size safely.
uint32_t pixelBytes(const BitmapInfoBlock* info) {
    int64_t width = info->biWidth;
    int64_t height = info->biHeight < 0 ? -int64_t(info->biHeight) : info->biHeight;
    if (width <= 0 || width > MAX_SIDE || height == 0 || height > MAX_SIDE) {
        return 0;
    }
    if (info->biBitCount == 0 || info->biBitCount > 32) {
        return 0;
    }
    // Each row is padded to a whole number of 4-byte words.
    int64_t rowBytes = (info->biBitCount * width + 31) / 32 * 4;
    int64_t allRows = rowBytes * height;
    if (info->biSizeImage == 0) {
        return static_cast<uint32_t>(allRows);
    }
    // The converter walks every row of an uncompressed 24-bit image.
    if (info->biCompression == BI_RGB && info->biBitCount == 24 && info->biSizeImage < allRows) {
        return 0;
    }
    return info->biSizeImage;
}

// Reads the info block and the pixel data that follow the file header.
unsigned char* readBitmap(FILE* file, BitmapInfoBlock** info) {
    unsigned char headerBytes[FILE_HEADER_BYTES];
    if (std::fread(headerBytes, sizeof headerBytes, 1, file) != 1) {
        return nullptr;
    }
    BitmapFileHeader header = parseFileHeader(headerBytes);
    if (header.bfType != BITMAP_MAGIC || header.bfOffBits < FILE_HEADER_BYTES + INFO_HEADER_BYTES) {
        return nullptr;
    }
    // Any colour table between the info header and the pixels comes along.
    BitmapInfoBlock* block =
        reinterpret_cast<BitmapInfoBlock*>(readBlock(file, header.bfOffBits - FILE_HEADER_BYTES));
    if (!block) {
        return nullptr;
    }
    uint32_t length = pixelBytes(block);
    unsigned char* pixels = length ? readBlock(file, length) : nullptr;
    if (!pixels) {
        std::free(block);
        return nullptr;
    }
    *info = block;
    return pixels;
}

}  // namespace

unsigned char* loadBitmapFile(const char* fileName, BitmapInfoBlock** info) {
    *info = nullptr;
    FILE* file = std::fopen(fileName, "rb");
    if (!file) {
        return nullptr;
    }
    unsigned char* pixels = readBitmap(file, info);
    std::fclose(file);
    return pixels;
}
