/*
 * Turns a BmpFields description into the bytes of a BMP file and saves them. bmpHeader and
 * rgbBitmap fill in the fields, bmpBytes lays them out in file order through putLe, and writeBytes
 * stores the result. Row padding is worked out in bmpRowBytes alone, so patterned and converted
 * pixels share one row length.
 */
#include "tools/generators/bmp_writer.h"

#include <cstdio>

namespace {

// Appends the lowest byte first, so 0x4D42 in 2 bytes gives 0x42, 0x4D. The count must not exceed
// 8, the width of the value.
void putLe(std::vector<uint8_t>& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(uint8_t(value >> (8 * i)));
    }
}

const uint32_t HEADER_BYTES = 14 + 40;

}  // namespace

BmpFields bmpHeader(int32_t width, int32_t height, uint16_t bits, uint32_t compression) {
    BmpFields f;
    f.width = width;
    f.height = height;
    f.bitCount = bits;
    f.compression = compression;
    return f;
}

// Rounds the bits up to whole 32-bit words: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 is 3
// words, so 12 bytes. The 64-bit product keeps large widths from overflowing.
int64_t bmpRowBytes(const BmpFields& f) { return (int64_t(f.bitCount) * f.width + 31) / 32 * 4; }

std::vector<uint8_t> bmpBytes(const BmpFields& f) {
    std::vector<uint8_t> pixels = f.pixels;
    if (pixels.empty()) {
        // Widened before negating, because the lowest int32_t has no positive counterpart in 32
        // bits.
        int64_t rows = f.height < 0 ? -int64_t(f.height) : f.height;
        int64_t row = bmpRowBytes(f);
        pixels.resize(row > 0 ? size_t(row * rows) : 0);
        for (size_t i = 0; i < pixels.size(); ++i) {
            pixels[i] = uint8_t(i * 7 + 1);
        }
    }
    // A caller's own offset changes only the header fields; the pixels still follow the colour
    // table directly.
    uint32_t offBits = f.offBits ? f.offBits : uint32_t(HEADER_BYTES + f.colourTable.size());
    std::vector<uint8_t> out;
    putLe(out, f.magic, 2);
    putLe(out, offBits + pixels.size(), 4);
    putLe(out, 0, 4);  // the two reserved words
    putLe(out, offBits, 4);
    putLe(out, 40, 4);
    putLe(out, uint32_t(f.width), 4);
    putLe(out, uint32_t(f.height), 4);
    putLe(out, 1, 2);
    putLe(out, f.bitCount, 2);
    putLe(out, f.compression, 4);
    putLe(out, f.sizeImage, 4);
    putLe(out, 2835, 4);  // 72 dots per inch, both ways
    putLe(out, 2835, 4);
    putLe(out, 0, 8);  // colours used and important
    out.insert(out.end(), f.colourTable.begin(), f.colourTable.end());
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

BmpFields rgbBitmap(int32_t width, int32_t height, const std::vector<uint8_t>& rgb) {
    BmpFields f;
    f.width = width;
    f.height = height;
    size_t row = size_t(bmpRowBytes(f));
    // The zero fill also provides the padding bytes at the end of each row.
    f.pixels.assign(row * height, 0);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            // The input is packed and the output padded, so with width 3 the second row starts at
            // byte 9 here but at byte 12 in the output.
            const uint8_t* in = &rgb[3 * (size_t(y) * width + x)];
            uint8_t* out = &f.pixels[y * row + 3 * x];
            out[0] = in[2];  // blue, green, red
            out[1] = in[1];
            out[2] = in[0];
        }
    }
    f.sizeImage = uint32_t(f.pixels.size());
    return f;
}

bool writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        return false;
    }
    bool whole = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose comes first so that the file is closed even after a short write; it also flushes
    // buffered bytes, so its failure counts too.
    return std::fclose(file) == 0 && whole;
}
