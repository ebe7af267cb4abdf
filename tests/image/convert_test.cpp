/*
 * Feeds hand-made headers and pixel arrays straight to convertToRgb, with no file involved.
 * Uncompressed 24-bit rows come back with their channels reversed, other formats come back black,
 * and top-down images give no buffer.
 */
#include "image/image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

BitmapInfoBlock header(int32_t width, int32_t height, uint16_t bits, uint32_t compression) {
    BitmapInfoBlock info{};
    info.biSize = 40;
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = bits;
    info.biCompression = compression;
    return info;
}

// Copies the result into a vector and frees it. A null result becomes an empty vector, which fails
// against the expected bytes; expectedBytes must not exceed the buffer's real size, since that
// many are read.
std::vector<unsigned char> convert(const BitmapInfoBlock& info, const unsigned char* pixels,
                                   size_t expectedBytes) {
    unsigned char* rgb = convertToRgb(&info, pixels);
    if (!rgb) {
        return {};
    }
    std::vector<unsigned char> out(rgb, rgb + expectedBytes);
    std::free(rgb);
    return out;
}

TEST(ConvertToRgb, ReversesEachTripleAndZeroesTheRowFill) {
    // Two rows of two pixels; the file's fill bytes are deliberately not 0.
    const unsigned char pixels[16] = {
        1, 2, 3, 4, 5, 6, 0xEE, 0xEE, 7, 8, 9, 10, 11, 12, 0xEE, 0xEE,
    };
    const std::vector<unsigned char> expected = {
        3, 2, 1, 6, 5, 4, 0, 0, 9, 8, 7, 12, 11, 10, 0, 0,
    };
    EXPECT_EQ(convert(header(2, 2, 24, BI_RGB), pixels, 16), expected);
}

TEST(ConvertToRgb, AnythingButUncompressed24BitIsBlack) {
    // 64 bytes cover the largest case, 4x4 at 32 bits; the nonzero fill would show up if any
    // source byte were copied.
    const std::vector<unsigned char> pixels(64, 0x77);
    const BitmapInfoBlock cases[] = {
        header(4, 4, 8, BI_RGB),
        header(4, 4, 32, BI_RGB),
        header(4, 4, 24, 1),
    };
    for (const BitmapInfoBlock& info : cases) {
        SCOPED_TRACE(info.biBitCount);
        // 4 pixels of 3 bytes a row, whatever the file's depth.
        EXPECT_EQ(convert(info, pixels.data(), 48), std::vector<unsigned char>(48, 0));
    }
}

TEST(ConvertToRgb, TopDownRowsGiveNoBuffer) {
    const unsigned char pixels[16] = {};
    const BitmapInfoBlock info = header(2, -2, 24, BI_RGB);
    EXPECT_EQ(convertToRgb(&info, pixels), nullptr);
}

}  // namespace
