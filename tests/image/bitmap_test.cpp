/*
 * Builds small bitmaps in memory, writes each one to in.bmp and runs loadBitmapFile on it. The
 * helpers each take a BmpFields by value, change one aspect and return it, so a case nests them
 * and bmpBytes turns the result into file bytes. Accepted files must come back byte for byte;
 * rejected ones must give null for both pixels and info, and leave no descriptor open.
 */
#include "image/image.h"
#include "tests/support/gl_context.h"
#include "tools/generators/bmp_writer.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

BmpFields fields(int32_t width, int32_t height) {
    BmpFields f;
    f.width = width;
    f.height = height;
    return f;
}

BmpFields withBits(BmpFields f, uint16_t bits, uint32_t compression = BI_RGB) {
    f.bitCount = bits;
    f.compression = compression;
    return f;
}

// The announced size and the bytes really present are set apart, so a case can make them disagree:
// 20 announced over 24 present, or 0xFFFFFFFF over 16.
BmpFields withSizeImage(BmpFields f, uint32_t sizeImage, size_t pixelBytes) {
    f.sizeImage = sizeImage;
    f.pixels.assign(pixelBytes, 0x5A);
    return f;
}

// The bytes count up from 0xC0, so a table that is shifted or cut short fails the comparison.
BmpFields withTable(BmpFields f, size_t bytes) {
    for (size_t i = 0; i < bytes; ++i) {
        f.colourTable.push_back(uint8_t(0xC0 + i));
    }
    return f;
}

BmpFields withOffBits(BmpFields f, uint32_t offBits) {
    f.offBits = offBits;
    return f;
}

BmpFields withMagic(BmpFields f, uint16_t magic) {
    f.magic = magic;
    return f;
}

std::vector<uint8_t> cut(std::vector<uint8_t> bytes, size_t length) {
    bytes.resize(length);
    return bytes;
}

// The iterator's own descriptor is counted too, but in every call alike, so two counts can still
// be compared.
int openFiles() {
    int count = 0;
    for (auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        (void)entry;
        ++count;
    }
    return count;
}

// pixelBytes is how much pixel data gets compared: the padded rows, such as 2 rows of 6 bytes
// padded to 8 for 16, or the announced size when that is not zero.
struct Accepted {
    const char* name;
    std::vector<uint8_t> file;
    uint32_t pixelBytes;
};

TEST(LoadBitmapFile, ReadsTheInfoBlockAndThePixelData) {
    const Accepted cases[] = {
        {"2x2 rows padded to 8", bmpBytes(fields(2, 2)), 16},
        {"64x64", bmpBytes(fields(64, 64)), 12288},
        {"top-down rows use the absolute height", bmpBytes(fields(2, -2)), 16},
        {"colour table stays in the info block", bmpBytes(withTable(withBits(fields(4, 4), 8), 16)),
         16},
        {"nonzero size image sets the length", bmpBytes(withSizeImage(fields(2, 2), 20, 24)), 20},
        {"run-length, shorter than its rows",
         bmpBytes(withSizeImage(withBits(fields(4, 4), 8, 1), 16, 16)), 16},
        {"16x1", bmpBytes(fields(16, 1)), 48},
        {"widest side", bmpBytes(fields(16384, 1)), 49152},
    };
    ScopedWorkingDirectory dir;
    for (const Accepted& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes("in.bmp", c.file);
        BitmapInfoBlock* info = nullptr;
        unsigned char* pixels = loadBitmapFile("in.bmp", &info);
        ASSERT_NE(pixels, nullptr);
        ASSERT_NE(info, nullptr);
        // Two low bytes of the little-endian offset are enough here: it is 54, or 70 with the
        // 16-byte colour table.
        uint32_t offBits = c.file[10] | c.file[11] << 8;
        EXPECT_EQ(0, std::memcmp(info, c.file.data() + 14, offBits - 14));
        EXPECT_EQ(0, std::memcmp(pixels, c.file.data() + offBits, c.pixelBytes));
        // Both blocks belong to the caller and come from malloc, so each is freed on its own.
        std::free(info);
        std::free(pixels);
    }
}

struct Rejected {
    const char* name;
    std::vector<uint8_t> file;
};

TEST(LoadBitmapFile, RejectsUnsafeFilesAndClosesThem) {
    // 70 bytes: a 14-byte file header, 40 of info header and two 8-byte rows. The cuts to 13, 50
    // and 69 therefore end in three different parts.
    const std::vector<uint8_t> plain = bmpBytes(fields(2, 2));
    const Rejected cases[] = {
        {"empty", {}},
        {"header cut short", cut(plain, 13)},
        {"bad magic", bmpBytes(withMagic(fields(2, 2), 0x424D))},
        {"info block cut short", cut(plain, 50)},
        {"pixels cut short", cut(plain, plain.size() - 1)},
        {"info block shorter than its header", bmpBytes(withOffBits(fields(2, 2), 53))},
        {"offset below the file header", bmpBytes(withOffBits(fields(2, 2), 10))},
        {"offset far past the end", bmpBytes(withOffBits(fields(2, 2), 0xFFFFFFFF))},
        {"size image far past the end", bmpBytes(withSizeImage(fields(2, 2), 0xFFFFFFFF, 16))},
        {"width 0", bmpBytes(withSizeImage(fields(0, 2), 16, 16))},
        {"negative width", bmpBytes(withSizeImage(fields(-2, 2), 16, 16))},
        {"height 0", bmpBytes(withSizeImage(fields(2, 0), 16, 16))},
        {"bit count 0", bmpBytes(withSizeImage(withBits(fields(2, 2), 0), 16, 16))},
        {"bit count 33", bmpBytes(withSizeImage(withBits(fields(2, 2), 33), 16, 16))},
        {"too wide", bmpBytes(withSizeImage(fields(16385, 1), 16, 16))},
        {"too high, top-down", bmpBytes(withSizeImage(fields(1, -16385), 16, 16))},
        {"height that has no absolute value", bmpBytes(withSizeImage(fields(1, INT_MIN), 16, 16))},
        {"overflowing sides",
         bmpBytes(withSizeImage(withBits(fields(INT_MAX, INT_MAX), 32), 16, 16))},
        {"24-bit size image shorter than its rows", bmpBytes(withSizeImage(fields(2, 2), 15, 15))},
    };
    ScopedWorkingDirectory dir;
    int before = openFiles();
    for (const Rejected& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes("in.bmp", c.file);
        // Starts out non-null, so the check below proves that a failed load clears it.
        BitmapInfoBlock* info = reinterpret_cast<BitmapInfoBlock*>(&before);
        EXPECT_EQ(loadBitmapFile("in.bmp", &info), nullptr);
        EXPECT_EQ(info, nullptr);
    }
    BitmapInfoBlock* info = nullptr;
    EXPECT_EQ(loadBitmapFile("missing.bmp", &info), nullptr);
    EXPECT_EQ(openFiles(), before);
}

}  // namespace
