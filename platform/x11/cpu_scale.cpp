// The picture scaled on the processor: separable, each source row scaled
// across once into one of two kept rows, each row of the window then the
// blend of the two kept rows around it. The blend runs over bytes so that
// the compiler makes it vector code; this file is built with -O3.
#include "x11/cpu_scale.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The byte loops also made for AVX2, taken where the processor has it.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define VECTOR_CLONES
#endif

// Where the centre of target pixel `i` of `count` falls among `texels`
// texels, as OpenGL's linear filter takes it: the texel to its left and the
// right one's weight, of 256, clamped to the edge.
void cpuScale_linearTap(int i, int count, int texels, int* first, uint16_t* weight) {
    double at = (i + 0.5) * texels / count - 0.5;
    if (texels < 2 || at <= 0) {
        *first = 0;
        *weight = 0;
        return;
    }
    if (at >= texels - 1) {
        *first = texels - 2;
        *weight = 256;
        return;
    }
    int left = static_cast<int>(at);
    *first = left;
    *weight = static_cast<uint16_t>(std::lround((at - left) * 256));
}

// The texel whose square holds the centre of target pixel `i` of `count`.
int cpuScale_nearestTap(int i, int count, int texels) {
    return std::min(texels - 1, static_cast<int>((i + 0.5) * texels / count));
}

// A source row scaled across: the two texels of each pixel gathered, then
// blended over bytes with each pixel's weight spread over its four bytes,
// which the compiler makes vector code.
VECTOR_CLONES void cpuScale_across(const uint32_t* row, int texels, ScaleRows* rows, uint32_t* out,
                                   int width) {
    const int* first = rows->firstColumn.data();
    int step = texels > 1 ? 1 : 0;
    rows->left.resize(static_cast<size_t>(width));
    rows->right.resize(static_cast<size_t>(width));
    uint32_t* left = rows->left.data();
    uint32_t* right = rows->right.data();
    for (int x = 0; x < width; ++x) {
        left[x] = row[first[x]];
        right[x] = row[first[x] + step];
    }
    auto* a = reinterpret_cast<const uint8_t*>(left);
    auto* b = reinterpret_cast<const uint8_t*>(right);
    auto* to = reinterpret_cast<uint8_t*>(out);
    const uint16_t* take = rows->byteWeight.data();
    for (int i = 0, bytes = 4 * width; i < bytes; ++i) {
        to[i] =
            static_cast<uint8_t>(static_cast<uint16_t>(a[i] * static_cast<uint16_t>(256 - take[i]) +
                                                       b[i] * take[i] + 128) >>
                                 8);
    }
}

// One row of the window between two rows scaled across, `lower`'s weight
// `w` of 256: over bytes, in vector registers.
VECTOR_CLONES void cpuScale_down(const uint32_t* upper, const uint32_t* lower, unsigned w,
                                 uint32_t* out, int width) {
    if (w == 0) {
        std::memcpy(out, upper, sizeof(uint32_t) * static_cast<size_t>(width));
        return;
    }
    auto* a = reinterpret_cast<const uint8_t*>(upper);
    auto* b = reinterpret_cast<const uint8_t*>(lower);
    auto* to = reinterpret_cast<uint8_t*>(out);
    auto keep = static_cast<uint16_t>(256 - w), take = static_cast<uint16_t>(w);
    for (int i = 0, bytes = 4 * width; i < bytes; ++i) {
        to[i] = static_cast<uint8_t>(static_cast<uint16_t>(a[i] * keep + b[i] * take + 128) >> 8);
    }
}

// Source row `row` scaled across into one of the kept rows, unless one holds it.
const uint32_t* cpuScale_keptRow(const PixelRows& source, int row, ScaleRows* rows, int width,
                                 int avoid) {
    for (int k = 0; k < 2; ++k) {
        if (rows->sourceRow[k] == row) {
            return rows->across[k].data();
        }
    }
    // The rows go down the picture: the older one makes room, unless it is
    // the one still wanted beside this.
    int k = rows->sourceRow[0] <= rows->sourceRow[1] ? 0 : 1;
    if (rows->sourceRow[k] == avoid) {
        k = 1 - k;
    }
    rows->across[k].resize(static_cast<size_t>(width));
    cpuScale_across(source.pixels + static_cast<ptrdiff_t>(row) * source.stride, source.width, rows,
                    rows->across[k].data(), width);
    rows->sourceRow[k] = row;
    return rows->across[k].data();
}

void cpuScale_linear(const PixelRows& source, const ScreenPlacement& placement, ScaleRows* rows,
                     const PixelRows& target) {
    int width = placement.width, height = placement.height;
    rows->firstColumn.resize(static_cast<size_t>(width));
    rows->byteWeight.resize(4 * static_cast<size_t>(width));
    for (int x = 0; x < width; ++x) {
        uint16_t weight = 0;
        cpuScale_linearTap(x, width, source.width, &rows->firstColumn[x], &weight);
        std::fill_n(&rows->byteWeight[4 * static_cast<size_t>(x)], 4, weight);
    }
    rows->sourceRow[0] = rows->sourceRow[1] = -1;  // the columns may have moved
    int step = source.height > 1 ? 1 : 0;
    for (int y = 0; y < height; ++y) {
        int upper = 0;
        uint16_t weight = 0;
        cpuScale_linearTap(y, height, source.height, &upper, &weight);
        const uint32_t* above = cpuScale_keptRow(source, upper, rows, width, -1);
        const uint32_t* below =
            weight ? cpuScale_keptRow(source, upper + step, rows, width, upper) : above;
        uint32_t* out =
            target.pixels + static_cast<ptrdiff_t>(placement.y + y) * target.stride + placement.x;
        cpuScale_down(above, below, weight, out, width);
    }
}

void cpuScale_nearest(const PixelRows& source, const ScreenPlacement& placement, ScaleRows* rows,
                      const PixelRows& target) {
    int width = placement.width, height = placement.height;
    rows->firstColumn.resize(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x) {
        rows->firstColumn[x] = cpuScale_nearestTap(x, width, source.width);
    }
    const int* column = rows->firstColumn.data();
    const uint32_t* previous = nullptr;
    int previousRow = -1;
    for (int y = 0; y < height; ++y) {
        int row = cpuScale_nearestTap(y, height, source.height);
        uint32_t* out =
            target.pixels + static_cast<ptrdiff_t>(placement.y + y) * target.stride + placement.x;
        if (row == previousRow) {
            std::memcpy(out, previous, sizeof(uint32_t) * static_cast<size_t>(width));
        } else {
            const uint32_t* in = source.pixels + static_cast<ptrdiff_t>(row) * source.stride;
            if (width == source.width) {
                std::memcpy(out, in, sizeof(uint32_t) * static_cast<size_t>(width));
            } else {
                for (int x = 0; x < width; ++x) {
                    out[x] = in[column[x]];
                }
            }
        }
        previous = out;
        previousRow = row;
    }
}

// The X server's most common layout, red in the third byte, with shifts the
// compiler knows: vector code.
VECTOR_CLONES void cpuScale_fromReadBackAsX(const unsigned char* rgba, int width, int height,
                                            uint32_t* into) {
    for (int y = 0; y < height; ++y) {
        const unsigned char* in = rgba + static_cast<ptrdiff_t>(height - 1 - y) * width * 4;
        uint32_t* out = into + static_cast<ptrdiff_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            uint32_t pixel;
            std::memcpy(&pixel, in + 4 * x, 4);  // R, G, B, A: little-endian, A on top
            out[x] = (pixel & 0xFFu) << 16 | (pixel & 0xFF00u) | ((pixel >> 16) & 0xFFu);
        }
    }
}

bool cpuScale_byteShift(unsigned long mask, int* shift) {
    for (int byte = 0; byte < 4; ++byte) {
        if (mask == 0xFFul << (8 * byte)) {
            *shift = 8 * byte;
            return true;
        }
    }
    return false;
}

}  // namespace

bool cpuScale_layout(unsigned long redMask, unsigned long greenMask, unsigned long blueMask,
                     PixelLayout* layout) {
    return cpuScale_byteShift(redMask, &layout->redShift) &&
           cpuScale_byteShift(greenMask, &layout->greenShift) &&
           cpuScale_byteShift(blueMask, &layout->blueShift);
}

void cpuScale_fromReadBack(const unsigned char* rgba, int width, int height,
                           const PixelLayout& layout, std::vector<uint32_t>* into) {
    into->resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    constexpr bool LITTLE_ENDIAN_HOST = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;
    if (LITTLE_ENDIAN_HOST && layout.redShift == 16 && layout.greenShift == 8 &&
        layout.blueShift == 0) {
        cpuScale_fromReadBackAsX(rgba, width, height, into->data());
        return;
    }
    for (int y = 0; y < height; ++y) {
        const unsigned char* in = rgba + static_cast<ptrdiff_t>(height - 1 - y) * width * 4;
        uint32_t* out = into->data() + static_cast<ptrdiff_t>(y) * width;
        for (int x = 0; x < width; ++x, in += 4) {
            out[x] = static_cast<uint32_t>(in[0]) << layout.redShift |
                     static_cast<uint32_t>(in[1]) << layout.greenShift |
                     static_cast<uint32_t>(in[2]) << layout.blueShift;
        }
    }
}

void cpuScale_picture(const PixelRows& source, const ScreenPlacement& placement, bool nearest,
                      ScaleRows* rows, const PixelRows& target) {
    if (placement.width <= 0 || placement.height <= 0 || source.width <= 0 || source.height <= 0) {
        return;
    }
    // At the picture's own size the texels are the pixels, whatever filter.
    if (nearest || placement.scale == 1) {
        cpuScale_nearest(source, placement, rows, target);
    } else {
        cpuScale_linear(source, placement, rows, target);
    }
}

void cpuScale_fill(const PixelRows& target, const NativeRect& rect) {
    int left = std::max(0, rect.x), right = std::min(target.width, rect.x + rect.width);
    int top = std::max(0, rect.y), bottom = std::min(target.height, rect.y + rect.height);
    for (int y = top; y < bottom && left < right; ++y) {
        uint32_t* row = target.pixels + static_cast<ptrdiff_t>(y) * target.stride;
        std::fill(row + left, row + right, 0u);
    }
}

void cpuScale_over(const unsigned char* premultiplied, const NativeRect& at,
                   const PixelLayout& layout, const PixelRows& target) {
    for (int row = 0; row < at.height; ++row) {
        int y = at.y + row;
        if (y < 0 || y >= target.height) {
            continue;
        }
        const unsigned char* in =
            premultiplied + static_cast<ptrdiff_t>(at.height - 1 - row) * at.width * 4;
        uint32_t* out = target.pixels + static_cast<ptrdiff_t>(y) * target.stride;
        for (int column = 0; column < at.width; ++column, in += 4) {
            int x = at.x + column;
            unsigned alpha = in[3];
            if (alpha == 0 || x < 0 || x >= target.width) {
                continue;
            }
            if (alpha == 255) {  // most of the bar: nothing of the picture shows
                out[x] = static_cast<uint32_t>(in[0]) << layout.redShift |
                         static_cast<uint32_t>(in[1]) << layout.greenShift |
                         static_cast<uint32_t>(in[2]) << layout.blueShift;
                continue;
            }
            uint32_t below = out[x];
            auto channel = [&](unsigned value, int shift) {
                unsigned under = (below >> shift) & 0xFFu;
                // value + under x (255 - alpha) / 255, rounded
                unsigned product = under * (255 - alpha) + 128;
                unsigned sum = value + ((product + (product >> 8)) >> 8);
                return static_cast<uint32_t>(std::min(sum, 255u)) << shift;
            };
            out[x] = channel(in[0], layout.redShift) | channel(in[1], layout.greenShift) |
                     channel(in[2], layout.blueShift);
        }
    }
}
