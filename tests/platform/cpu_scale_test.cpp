// The picture scaled on the processor, on small pictures whose every pixel
// is known: turned the right way up and into the window's layout, nearest
// texels whole, linear texels weighed as OpenGL's filter weighs them, the
// parts laid over with what their alpha leaves.
#include "platform/x11/cpu_scale.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr uint32_t UNTOUCHED = 0xDEADBEEF;

// A target of width x height, every pixel UNTOUCHED.
struct Target {
    std::vector<uint32_t> pixels;
    PixelRows rows;
    Target(int width, int height) : pixels(static_cast<size_t>(width * height), UNTOUCHED) {
        rows = PixelRows{pixels.data(), width, height, width};
    }
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y * rows.width + x)]; }
};

ScreenPlacement placed(int x, int y, int width, int height, float scale) {
    ScreenPlacement placement;
    placement.x = x;
    placement.y = y;
    placement.width = width;
    placement.height = height;
    placement.scale = scale;
    return placement;
}

uint32_t grey(uint32_t level) { return level << 16 | level << 8 | level; }

}  // namespace

TEST(CpuScale, TakesVisualsWithAByteAChannelOnly) {
    struct Case {
        unsigned long red, green, blue;
        bool taken;
    };
    const Case cases[] = {
        {0xFF0000, 0x00FF00, 0x0000FF, true},    // the common 24-bit visual
        {0x0000FF, 0x00FF00, 0xFF0000, true},    // blue and red the other way round
        {0xF800, 0x07E0, 0x001F, false},         // 16 bits
        {0x3FF00000, 0x000FFC00, 0x3FF, false},  // 30 bits
    };
    for (const Case& c : cases) {
        PixelLayout layout;
        EXPECT_EQ(cpuScale_layout(c.red, c.green, c.blue, &layout), c.taken) << std::hex << c.red;
    }
}

// OpenGL's rows come bottom first, in RGBA; the window's top first, in its
// own layout.
TEST(CpuScale, TurnsTheReadBackUpAndIntoTheWindowsLayout) {
    const unsigned char rgba[] = {
        10, 20, 30, 255, 40, 50, 60, 255,  // the bottom row
        70, 80, 90, 255, 1,  2,  3,  255,  // the top row
    };
    struct Case {
        unsigned long red, green, blue;
        std::vector<uint32_t> expected;
    };
    const Case cases[] = {
        {0xFF0000, 0xFF00, 0xFF, {0x46505A, 0x010203, 0x0A141E, 0x28323C}},
        {0xFF, 0xFF00, 0xFF0000, {0x5A5046, 0x030201, 0x1E140A, 0x3C3228}},
    };
    for (const Case& c : cases) {
        PixelLayout layout;
        ASSERT_TRUE(cpuScale_layout(c.red, c.green, c.blue, &layout));
        std::vector<uint32_t> turned;
        cpuScale_fromReadBack(rgba, 2, 2, layout, &turned);
        EXPECT_EQ(turned, c.expected) << std::hex << c.red;
    }
}

// Twice the size with nearest texels: each texel a 2x2 block, in the
// placement's rectangle and nowhere else.
TEST(CpuScale, NearestMakesEachTexelAWholeBlockInItsRectangleAlone) {
    std::vector<uint32_t> texels{1, 2, 3, 4};
    PixelRows source{texels.data(), 2, 2, 2};
    Target target(6, 6);
    ScaleRows rows;
    cpuScale_picture(source, placed(1, 1, 4, 4, 2), true, &rows, target.rows);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            bool inside = x >= 1 && x < 5 && y >= 1 && y < 5;
            uint32_t expected =
                inside ? texels[static_cast<size_t>((y - 1) / 2 * 2 + (x - 1) / 2)] : UNTOUCHED;
            EXPECT_EQ(target.at(x, y), expected) << x << "," << y;
        }
    }
}

// Black beside white, four times across (or down): each pixel's centre
// between the two texels' centres, weighed as OpenGL's linear filter with
// 8-bit weights does, the outer pixels clamped to the edge texels.
TEST(CpuScale, LinearWeighsTheTexelsAroundEachPixelsCentre) {
    std::vector<uint32_t> texels{grey(0), grey(255)};
    const std::vector<uint32_t> expected{grey(0), grey(64), grey(191), grey(255)};
    ScaleRows rows;
    Target across(4, 1);
    cpuScale_picture(PixelRows{texels.data(), 2, 1, 2}, placed(0, 0, 4, 1, 2), false, &rows,
                     across.rows);
    EXPECT_EQ(across.pixels, expected);
    Target down(1, 4);
    cpuScale_picture(PixelRows{texels.data(), 1, 2, 1}, placed(0, 0, 1, 4, 2), false, &rows,
                     down.rows);
    EXPECT_EQ(down.pixels, expected);
}

// At the picture's own size the pixels are the texels, whatever the filter.
TEST(CpuScale, AtItsOwnSizeThePictureIsCopied) {
    std::vector<uint32_t> texels{grey(0), grey(255), 0x123456, 0x654321};
    Target target(2, 2);
    ScaleRows rows;
    cpuScale_picture(PixelRows{texels.data(), 2, 2, 2}, placed(0, 0, 2, 2, 1), false, &rows,
                     target.rows);
    EXPECT_EQ(target.pixels, texels);
}

// Premultiplied parts: none of a transparent pixel, all of an opaque one,
// a half-covering one over what it leaves of the picture.
TEST(CpuScale, PartsGoOverThePictureWithWhatTheirAlphaLeaves) {
    const unsigned char parts[] = {
        0, 0, 0, 0, 200, 100, 50, 255, 64, 0, 0, 128,  // one row: three pixels
    };
    PixelLayout layout;
    Target target(4, 1);
    std::fill(target.pixels.begin(), target.pixels.end(), grey(200));
    cpuScale_over(parts, NativeRect{1, 0, 3, 1}, layout, target.rows);
    // 200 x (255 - 128) / 255 = 99.6: 100 below, and the part's own 64 on red
    const std::vector<uint32_t> expected{grey(200), grey(200), 0xC86432, 0xA46464};
    EXPECT_EQ(target.pixels, expected);
}

TEST(CpuScale, FillsOnlyTheRectangleWithinTheTarget) {
    Target target(3, 2);
    cpuScale_fill(target.rows, NativeRect{2, 1, 5, 5});
    const std::vector<uint32_t> expected{UNTOUCHED, UNTOUCHED, UNTOUCHED, UNTOUCHED, UNTOUCHED, 0};
    EXPECT_EQ(target.pixels, expected);
}
