// A scaled window's picture made on the processor, into the pixels of an X
// image: the game's picture as OpenGL reads it back (RGBA, the bottom row
// first) scaled into its place, linear or nearest, the black bars around
// it, and the layer's parts laid over it. Plain code, no library: the
// present on a software renderer (x11/present_thread.cpp) and `make bench`
// use it.
#pragma once

#include "interfaces/handles.h"

#include <cstdint>
#include <vector>

// Where each 8-bit channel sits in a 32-bit pixel of the window's visual.
struct PixelLayout {
    int redShift = 16, greenShift = 8, blueShift = 0;
};
// The layout of a visual with these masks; false where a channel is not one
// byte of the pixel's four, and the processor cannot fill its pixels.
bool cpuScale_layout(unsigned long redMask, unsigned long greenMask, unsigned long blueMask,
                     PixelLayout* layout);

// Pixels of the window's layout, the top row first, `stride` pixels a row.
struct PixelRows {
    uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    int stride = 0;
};

// OpenGL's RGBA rows, the bottom one first, as pixels of the window's
// layout, the top row first (`into` is resized to width x height).
void cpuScale_fromReadBack(const unsigned char* rgba, int width, int height,
                           const PixelLayout& layout, std::vector<uint32_t>* into);

// Two rows of the source scaled across, kept from one row of the window to
// the next: each source row is scaled across once a picture.
struct ScaleRows {
    std::vector<uint32_t> across[2];
    int sourceRow[2] = {-1, -1};
    std::vector<int> firstColumn;       // per column of the target: the left texel
    std::vector<uint16_t> byteWeight;   // the right one's weight, of 256, for each byte
    std::vector<uint32_t> left, right;  // the texels of one row's pixels
};

// `source` (the picture, top row first) scaled into `placement`'s rectangle
// of `target` (the window's pixels): nearest texel, or linear between the
// four around each pixel's centre as OpenGL's linear filter takes them, the
// edges clamped. Only the rectangle is written.
void cpuScale_picture(const PixelRows& source, const ScreenPlacement& placement, bool nearest,
                      ScaleRows* rows, const PixelRows& target);

// `rect` of `target` made black.
void cpuScale_fill(const PixelRows& target, const NativeRect& rect);

// The layer's parts laid over `target` at `at`: premultiplied RGBA pixels as
// OpenGL reads them back (the bottom row first), each drawn with what its
// alpha leaves of the pixel below.
void cpuScale_over(const unsigned char* premultiplied, const NativeRect& at,
                   const PixelLayout& layout, const PixelRows& target);
