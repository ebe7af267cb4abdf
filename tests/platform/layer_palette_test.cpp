// Logical palettes on a described 8-bit device context, as the program's
// palette code meets them on a palette display.
#include "tests/platform/platform_test.h"
#include "tests/support/described_format.h"

#include <vector>

namespace {

// Builds a LOGPALETTE in a byte vector, as the record has a variable length. The vector owns the
// memory, so it must outlive every use of the cast pointer. Entry 254 comes out as red 254, green
// 1, blue 127.
std::vector<BYTE> logPalette(int count) {
    // LOGPALETTE is 8 bytes with its one declared entry, so this leaves room for one entry more
    // than count.
    std::vector<BYTE> record(8 + 4 * count);
    auto* palette = reinterpret_cast<LOGPALETTE*>(record.data());
    palette->palVersion = 0x300;
    palette->palNumEntries = static_cast<WORD>(count);
    for (int i = 0; i < count; ++i) {
        palette->palPalEntry[i] = PALETTEENTRY{BYTE(i), BYTE(255 - i), BYTE(i / 2), 0};
    }
    return record;
}

}  // namespace

using Palette = LayerTest;

TEST_F(Palette, DescribedDeviceContextReportsItsFormat) {
    HDC dc = platform_testing::createDescribedDC(eightBitFormat());
    // Pixel formats are numbered from 1; 0 would mean none is set.
    EXPECT_EQ(GetPixelFormat(dc), 1);
    PIXELFORMATDESCRIPTOR description{};
    EXPECT_EQ(DescribePixelFormat(dc, 1, sizeof description, &description), 1);
    EXPECT_TRUE(description.dwFlags & PFD_NEED_PALETTE);
    EXPECT_EQ(description.cBlueShift, 6);
    platform_testing::deleteDescribedDC(dc);
}

TEST_F(Palette, EntriesRoundTripThroughSelectAndRealize) {
    HDC dc = platform_testing::createDescribedDC(eightBitFormat());
    std::vector<BYTE> record = logPalette(256);
    HPALETTE palette = CreatePalette(reinterpret_cast<LOGPALETTE*>(record.data()));
    ASSERT_NE(palette, nullptr);
    // SelectPalette returns the palette selected before, so null here and the palette itself when
    // it is selected again below.
    EXPECT_EQ(SelectPalette(dc, palette, FALSE), nullptr);
    EXPECT_EQ(RealizePalette(dc), 256u);
    EXPECT_TRUE(UpdateColors(dc));
    // With no buffer, the call gives the number of entries in the palette.
    EXPECT_EQ(GetPaletteEntries(palette, 0, 0, nullptr), 256u);
    PALETTEENTRY entries[4];
    EXPECT_EQ(GetPaletteEntries(palette, 254, 4, entries), 2u);  // only two are left
    EXPECT_EQ(entries[0].peRed, 254);
    // Entry 255 holds green 255 - 255 = 0 and blue 255 / 2 = 127.
    EXPECT_EQ(entries[1].peGreen, 0);
    EXPECT_EQ(entries[1].peBlue, 127);
    EXPECT_EQ(SelectPalette(dc, palette, FALSE), palette);
    // The context goes first, so the palette is no longer selected anywhere when it is deleted.
    platform_testing::deleteDescribedDC(dc);
    DeleteObject(palette);
}

TEST_F(Palette, DeletingASelectedPaletteLeavesTheContextWithout) {
    HDC dc = platform_testing::createDescribedDC(eightBitFormat());
    std::vector<BYTE> record = logPalette(16);
    HPALETTE palette = CreatePalette(reinterpret_cast<LOGPALETTE*>(record.data()));
    SelectPalette(dc, palette, FALSE);
    EXPECT_TRUE(DeleteObject(palette));
    // The first deletion ended the handle, so a second one must fail without harm.
    EXPECT_FALSE(DeleteObject(palette));
    // The context still exists but has lost its palette, so it realises no entries.
    EXPECT_EQ(RealizePalette(dc), 0u);
    EXPECT_EQ(GetPaletteEntries(palette, 0, 0, nullptr), 0u);
    platform_testing::deleteDescribedDC(dc);
}

TEST_F(Palette, RejectsRecordsOfAnotherVersionOrNoEntries) {
    std::vector<BYTE> record = logPalette(4);
    auto* palette = reinterpret_cast<LOGPALETTE*>(record.data());
    palette->palVersion = 0x200;
    EXPECT_EQ(CreatePalette(palette), nullptr);
    // The version is put back so that the entry count of 0 is the only reason left to refuse.
    palette->palVersion = 0x300;
    palette->palNumEntries = 0;
    EXPECT_EQ(CreatePalette(palette), nullptr);
    EXPECT_EQ(CreatePalette(nullptr), nullptr);
}

// A device context that is gone, a described one or a destroyed window's,
// takes no palette and realises none: its memory is not read at all.
TEST_F(Palette, DeviceContextsThatAreGoneTakeNone) {
    // A valid palette, so the refusals below can come only from the device contexts.
    std::vector<BYTE> record = logPalette(4);
    HPALETTE palette = CreatePalette(reinterpret_cast<LOGPALETTE*>(record.data()));
    ASSERT_NE(palette, nullptr);
    HDC described = platform_testing::createDescribedDC(eightBitFormat());
    // The handle is kept past its context on purpose, like the window's below, which ends with
    // DestroyWindow.
    platform_testing::deleteDescribedDC(described);
    HWND window = createTestWindow();
    HDC windowDC = GetDC(window);
    DestroyWindow(window);
    for (HDC dc : {described, windowDC}) {
        SCOPED_TRACE(dc == described ? "described" : "window's");
        EXPECT_EQ(SelectPalette(dc, palette, FALSE), nullptr);
        EXPECT_EQ(RealizePalette(dc), 0u);
        EXPECT_FALSE(UpdateColors(dc));
        EXPECT_EQ(GetPixelFormat(dc), 0);
    }
}
