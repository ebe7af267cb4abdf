// Small BMP files built byte by byte for the image tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct BmpFields {
    int32_t width = 2;
    int32_t height = 2;
    uint16_t bitCount = 24;
    uint32_t compression = 0;
    uint32_t sizeImage = 0;
    std::vector<uint8_t> colourTable;
    // Empty: one full block of patterned rows, sized from the fields.
    std::vector<uint8_t> pixels;
    uint16_t magic = 0x4D42;
    // 0: straight after the info header and the colour table.
    uint32_t offBits = 0;
};

// Bytes per row of the pixel data, padded to 4-byte words.
inline int64_t rowBytes(const BmpFields& f) {
    return (int64_t(f.bitCount) * f.width + 31) / 32 * 4;
}

inline void putLe(std::vector<uint8_t>& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(uint8_t(value >> (8 * i)));
    }
}

inline std::vector<uint8_t> bmpBytes(const BmpFields& f) {
    std::vector<uint8_t> pixels = f.pixels;
    if (pixels.empty()) {
        int64_t rows = f.height < 0 ? -int64_t(f.height) : f.height;
        pixels.resize(size_t(rowBytes(f) * rows));
        for (size_t i = 0; i < pixels.size(); ++i) {
            pixels[i] = uint8_t(i * 7 + 1);
        }
    }
    uint32_t offBits = f.offBits ? f.offBits : uint32_t(54 + f.colourTable.size());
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

// Writes the bytes to a file of that name in the working directory.
void writeFile(const std::string& name, const std::vector<uint8_t>& bytes);
