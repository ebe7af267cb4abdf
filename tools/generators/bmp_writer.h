// Writing BMP files: the one writer behind the game's textures, the tests'
// bitmaps and the fuzzer's seeds. Every field is the caller's to set, bad
// ones included, so that tests and seeds can describe files the reader must
// refuse.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct BmpFields {
    int32_t width = 2;
    int32_t height = 2;  // negative: rows stored top-down
    uint16_t bitCount = 24;
    uint32_t compression = 0;  // 0 uncompressed, 1 8-bit runs, 2 4-bit runs
    uint32_t sizeImage = 0;    // 0: left for the reader to compute
    std::vector<uint8_t> colourTable;
    // Empty: one full block of patterned rows, sized from the fields.
    std::vector<uint8_t> pixels;
    uint16_t magic = 0x4D42;  // "BM"
    // 0: straight after the info header and the colour table.
    uint32_t offBits = 0;
};

// The fields of a bitmap of these sides, depth and compression, every other
// field at its default.
BmpFields bmpHeader(int32_t width, int32_t height, uint16_t bits = 24, uint32_t compression = 0);

// Bytes per row of the pixel data, padded to 4-byte words.
int64_t bmpRowBytes(const BmpFields& fields);

// The whole file: the 14-byte file header, the 40-byte info header, the
// colour table and the pixels.
std::vector<uint8_t> bmpBytes(const BmpFields& fields);

// The fields of an uncompressed 24-bit bitmap, bottom row first, from
// packed red-green-blue pixels; rows are padded and stored blue first as
// the format wants, and the pixel block's length is written out.
BmpFields rgbBitmap(int32_t width, int32_t height, const std::vector<uint8_t>& rgb);

// Writes the bytes to the path; false when the file cannot be written whole.
bool writeBytes(const std::string& path, const std::vector<uint8_t>& bytes);
