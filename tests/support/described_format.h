// Pixel formats for device contexts over a described format: the test
// display is true colour, so a palette format has to be described.
#pragma once

#include "platform/win32.h"

// A format with the given flags and colour bits, everything else zero.
inline PIXELFORMATDESCRIPTOR describedFormat(DWORD flags, BYTE colourBits) {
    PIXELFORMATDESCRIPTOR description{};
    description.nSize = sizeof description;
    description.nVersion = 1;
    description.dwFlags = flags;
    description.cColorBits = colourBits;
    return description;
}

// The 8-bit palette format 3-3-2: red in bits 0-2, green in 3-5, blue in 6-7.
inline PIXELFORMATDESCRIPTOR eightBitFormat() {
    PIXELFORMATDESCRIPTOR description = describedFormat(
        PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER | PFD_NEED_PALETTE, 8);
    description.cRedBits = 3;
    description.cRedShift = 0;
    description.cGreenBits = 3;
    description.cGreenShift = 3;
    description.cBlueBits = 2;
    description.cBlueShift = 6;
    return description;
}
