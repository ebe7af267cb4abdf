// The palette rule, on device contexts over described formats: the display
// here is true colour, so an 8-bit palette format has to be described.
#include "app/app.h"
#include "platform/testing.h"
#include "tests/support/described_format.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

TEST(CreatePalette, BuildsTheTruncatedLevelsOfAThreeThreeTwoFormatAndSelectsIt) {
    HDC dc = platform_testing::createDescribedDC(eightBitFormat());
    HPALETTE palette = createPalette(dc);
    ASSERT_NE(palette, nullptr);

    std::vector<PALETTEENTRY> entries(257);
    EXPECT_EQ(GetPaletteEntries(palette, 0, 257, entries.data()), 256u);

    // Truncation, not rounding: level 1 of 7 is 36, not 37.
    const std::array<BYTE, 8> threeBitLevels = {0, 36, 72, 109, 145, 182, 218, 255};
    const std::array<BYTE, 4> twoBitLevels = {0, 85, 170, 255};
    for (int i = 0; i < 256; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(entries[i].peRed, threeBitLevels[i & 7]);
        EXPECT_EQ(entries[i].peGreen, threeBitLevels[(i >> 3) & 7]);
        EXPECT_EQ(entries[i].peBlue, twoBitLevels[(i >> 6) & 3]);
        EXPECT_EQ(entries[i].peFlags, 0);
    }
    EXPECT_EQ(entries[0].peRed + entries[0].peGreen + entries[0].peBlue, 0);
    EXPECT_EQ(entries[255].peRed & entries[255].peGreen & entries[255].peBlue, 255);

    // Selecting another palette hands back the one createPalette selected.
    LOGPALETTE single{0x300, 1, {{0, 0, 0, 0}}};
    HPALETTE other = CreatePalette(&single);
    EXPECT_EQ(SelectPalette(dc, other, FALSE), palette);

    DeleteObject(other);
    DeleteObject(palette);
    platform_testing::deleteDescribedDC(dc);
}

TEST(CreatePalette, MakesNoneForFormatsThatNeedNone) {
    for (BYTE bits : {BYTE{8}, BYTE{16}, BYTE{24}}) {
        SCOPED_TRACE(static_cast<int>(bits));
        HDC dc = platform_testing::createDescribedDC(
            describedFormat(PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER, bits));
        EXPECT_EQ(createPalette(dc), nullptr);
        platform_testing::deleteDescribedDC(dc);
    }
}

TEST(CreatePalette, MakesNoneWhenTheFormatCannotBeDescribed) {
    EXPECT_EQ(createPalette(nullptr), nullptr);
}

}  // namespace
