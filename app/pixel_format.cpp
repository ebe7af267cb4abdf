// The window's pixel format request and, on palette displays, its palette.
#include "app/app.h"

#include <cstdlib>

const PIXELFORMATDESCRIPTOR windowPixelFormat = {
    40,  // nSize
    1,   // nVersion
    PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER,
    PFD_TYPE_RGBA,
    24,  // colour bits
    0,
    0,
    0,
    0,
    0,
    0,  // channel bits and shifts: the system's choice
    0,
    0,  // no alpha
    0,
    0,
    0,
    0,
    0,   // no accumulation buffer
    32,  // depth bits
    0,   // no stencil
    0,   // no auxiliary buffers
    PFD_MAIN_PLANE,
    0,
    0,
    0,
    0,
};

BOOL setupPixelFormat(HDC dc) {
    int index = ChoosePixelFormat(dc, &windowPixelFormat);
    return SetPixelFormat(dc, index, &windowPixelFormat);
}

namespace {

// The byte of one channel for palette entry `index`: its level within the
// channel's bits, spread over 0..255 and truncated.
BYTE channelByte(int index, int bits, int shift) {
    int mask = (1 << bits) - 1;
    if (mask == 0) {
        return 0;
    }
    int level = (index >> shift) & mask;
    return static_cast<BYTE>(static_cast<int>(level * 255.0 / mask));
}

}  // namespace

// The palette is built from the format the device context really got, so it
// fits whatever the system chose.
HPALETTE createPalette(HDC dc) {
    PIXELFORMATDESCRIPTOR description;
    if (!DescribePixelFormat(dc, GetPixelFormat(dc), sizeof description, &description)) {
        return nullptr;
    }
    if (!(description.dwFlags & PFD_NEED_PALETTE)) {
        return nullptr;
    }
    int count = 1 << description.cColorBits;
    auto* record = static_cast<LOGPALETTE*>(std::malloc(8 + 4 * count));
    if (!record) {
        return nullptr;
    }
    record->palVersion = 0x300;
    record->palNumEntries = static_cast<WORD>(count);
    for (int i = 0; i < count; ++i) {
        PALETTEENTRY& entry = record->palPalEntry[i];
        entry.peRed = channelByte(i, description.cRedBits, description.cRedShift);
        entry.peGreen = channelByte(i, description.cGreenBits, description.cGreenShift);
        entry.peBlue = channelByte(i, description.cBlueBits, description.cBlueShift);
        entry.peFlags = 0;
    }
    HPALETTE palette = CreatePalette(record);
    SelectPalette(dc, palette, FALSE);
    RealizePalette(dc);
    std::free(record);
    return palette;
}
