// make_seeds DIR: writes the fuzzer's seed corpus into DIR: small bitmaps
// the reader must load, and hostile ones it must refuse cheaply (sides that
// announce gigabytes over a few bytes of pixels, run-length data too short
// for its rows, blocks cut short).
#include "tools/generators/bmp_writer.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Seed {
    const char* name;
    std::vector<uint8_t> bytes;
};

// Only `bytes` bytes of pixels, whatever the sides need, announced as such.
BmpFields withPixels(BmpFields f, std::vector<uint8_t> bytes) {
    f.sizeImage = uint32_t(bytes.size());
    f.pixels = std::move(bytes);
    return f;
}

BmpFields withTable(BmpFields f, size_t bytes) {
    f.colourTable.assign(bytes, 0x80);
    return f;
}

std::vector<uint8_t> cut(std::vector<uint8_t> bytes, size_t length) {
    bytes.resize(length);
    return bytes;
}

std::vector<Seed> seeds() {
    BmpFields badMagic = bmpHeader(2, 2);
    badMagic.magic = 0x424D;
    BmpFields infoTooShort = bmpHeader(2, 2);
    infoTooShort.offBits = 40;
    const std::vector<uint8_t> plain = bmpBytes(bmpHeader(2, 2));
    return {
        {"rgb_2x2.bmp", plain},
        {"rgb_64x64.bmp", bmpBytes(bmpHeader(64, 64))},
        {"rgb_16x1.bmp", bmpBytes(bmpHeader(16, 1))},
        {"rgb_1x8.bmp", bmpBytes(bmpHeader(1, 8))},
        {"top_down.bmp", bmpBytes(bmpHeader(2, -2))},
        {"size_image_set.bmp",
         bmpBytes(withPixels(bmpHeader(2, 2), std::vector<uint8_t>(20, 0x3C)))},
        {"palette_4x4.bmp", bmpBytes(withTable(bmpHeader(4, 4, 8), 16))},
        // Four rows of four pixels in runs, each row ended, the last by the
        // end of the bitmap.
        {"rle8.bmp", bmpBytes(withPixels(bmpHeader(4, 4, 8, 1),
                                         {4, 1, 0, 0, 4, 2, 0, 0, 4, 3, 0, 0, 4, 4, 0, 1}))},
        {"rle4.bmp", bmpBytes(withPixels(bmpHeader(4, 2, 4, 2), {4, 0x12, 0, 0, 4, 0x34, 0, 1}))},
        {"bad_magic.bmp", bmpBytes(badMagic)},
        {"short_header.bmp", cut(plain, 10)},
        {"short_pixels.bmp", cut(plain, plain.size() - 1)},
        {"info_too_short.bmp", bmpBytes(infoTooShort)},
        {"width_zero.bmp", bmpBytes(withPixels(bmpHeader(0, 2), std::vector<uint8_t>(16)))},
        {"height_zero.bmp", bmpBytes(withPixels(bmpHeader(2, 0), std::vector<uint8_t>(16)))},
        {"bits_zero.bmp", bmpBytes(withPixels(bmpHeader(2, 2, 0), std::vector<uint8_t>(16)))},
        {"bits_33.bmp", bmpBytes(withPixels(bmpHeader(2, 2, 33), std::vector<uint8_t>(16)))},
        {"too_wide.bmp", bmpBytes(withPixels(bmpHeader(20000, 1), std::vector<uint8_t>(16)))},
        {"size_image_short.bmp", bmpBytes(withPixels(bmpHeader(2, 2), std::vector<uint8_t>(8)))},
        // Tiny files whose headers announce images of hundreds of megabytes.
        {"huge_1bit_one_byte.bmp",
         bmpBytes(withPixels(withTable(bmpHeader(16384, 16384, 1), 8), {0}))},
        {"huge_rle8.bmp",
         bmpBytes(withPixels(bmpHeader(16384, 16384, 8, 1), {0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0, 1}))},
        {"huge_8bit_few_bytes.bmp",
         bmpBytes(withPixels(bmpHeader(16384, 16384, 8), std::vector<uint8_t>(16)))},
        {"huge_32bit_few_bytes.bmp",
         bmpBytes(withPixels(bmpHeader(16384, 16384, 32), std::vector<uint8_t>(16)))},
        {"rgb_64x64_short_block.bmp",
         bmpBytes(withPixels(bmpHeader(64, 64), std::vector<uint8_t>(100, 0x42)))},
    };
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds DIR\n");
        return 2;
    }
    for (const Seed& seed : seeds()) {
        std::string path = std::string(argv[1]) + "/" + seed.name;
        if (!writeBytes(path, seed.bytes)) {
            std::fprintf(stderr, "make_seeds: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
