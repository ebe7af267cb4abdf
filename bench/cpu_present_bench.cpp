// The present on a software renderer, done on the processor: the game's
// 640x480 picture as OpenGL reads it back (RGBA, the bottom row first)
// scaled into the largest 4:3 rectangle of a 1920x1080 and a 3840x2160
// screen, and put on it with XShmPutImage (here into a pixmap of that size,
// whatever the benchmarks' display), three ways side by side:
//   BM_PlainLoopPut   the yardstick: a plain separable bilinear loop, one
//                     channel at a time, fixed point, -O3
//   BM_PixmanPut      pixman's bilinear (or nearest) scaling, edges padded,
//                     from the picture turned into the window's pixels
//   BM_LayerCpuPut    the layer's own present: the picture turned and
//                     scaled (x11/cpu_scale.cpp), the menu bar's rows laid
//                     over it, the put
// Each put is waited for (XSync): "Time" is the wall time of a picture,
// server's copy included; "CPU" is this thread's own, per picture.
#include "screens.h"
#include "x11/cpu_scale.h"
#include "x11/screen_image.h"

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstring>
#include <vector>

namespace {

constexpr int PICTURE_WIDTH = 640, PICTURE_HEIGHT = 480;

// A picture of gradients and edges, as glReadPixels gives it.
std::vector<unsigned char> readBack() {
    std::vector<unsigned char> rgba(PICTURE_WIDTH * PICTURE_HEIGHT * 4);
    for (int y = 0; y < PICTURE_HEIGHT; ++y) {
        for (int x = 0; x < PICTURE_WIDTH; ++x) {
            unsigned char* at = &rgba[(y * PICTURE_WIDTH + x) * 4];
            at[0] = static_cast<unsigned char>(x * 255 / PICTURE_WIDTH);
            at[1] = static_cast<unsigned char>(y * 255 / PICTURE_HEIGHT);
            at[2] = ((x / 16 + y / 16) % 2) ? 220 : 30;
            at[3] = 255;
        }
    }
    return rgba;
}

// The screen: a pixmap of its size on the display, and an image to put on it.
struct Screen {
    Display* display = nullptr;
    Pixmap pixmap = 0;
    ScreenImage image;
    ScreenPlacement placement;

    bool open(benchmark::State& state) {
        int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
        display = XOpenDisplay(nullptr);
        if (!display) {
            state.SkipWithError("no X display");
            return false;
        }
        int screen = DefaultScreen(display);
        int depth = DefaultDepth(display, screen);
        pixmap = XCreatePixmap(display, DefaultRootWindow(display), static_cast<unsigned>(width),
                               static_cast<unsigned>(height), static_cast<unsigned>(depth));
        if (!screenImage_make(&image, display, pixmap, DefaultVisual(display, screen), depth, width,
                              height)) {
            state.SkipWithError("no image of the screen's pixels");
            return false;
        }
        if (!image.shared) {
            state.SetLabel("no MIT-SHM: plain XPutImage");
        }
        // The largest 4:3 rectangle in the middle, as the layer places it.
        int shown = std::min(width * 3, height * 4);
        placement.width = shown / 3;
        placement.height = shown / 4;
        placement.x = (width - placement.width) / 2;
        placement.y = (height - placement.height) / 2;
        placement.scale = static_cast<float>(placement.height) / PICTURE_HEIGHT;
        placement.windowWidth = width;
        placement.windowHeight = height;
        return true;
    }
    void put() {
        screenImage_put(&image,
                        NativeRect{placement.x, placement.y, placement.width, placement.height});
    }
    ~Screen() {
        if (image.image) {
            screenImage_free(&image);
        }
        if (pixmap) {
            XFreePixmap(display, pixmap);
        }
        if (display) {
            XCloseDisplay(display);
        }
    }
};

// ---- The yardstick ----

struct Tap {
    int first;
    int weight;  // of the next texel, of 256
};

Tap tapAt(int i, int count, int texels) {
    double at = (i + 0.5) * texels / count - 0.5;
    if (at <= 0) {
        return {0, 0};
    }
    if (at >= texels - 1) {
        return {texels - 2, 256};
    }
    int first = static_cast<int>(at);
    return {first, static_cast<int>((at - first) * 256 + 0.5)};
}

// Each source row scaled across once into a row of channels (two kept, as
// the rows go down), then each row of the screen down between two of them.
void plainLoop(const unsigned char* rgba, const ScreenPlacement& placement, bool linear,
               const PixelRows& target) {
    int width = placement.width;
    std::vector<Tap> columns(width);
    for (int x = 0; x < width; ++x) {
        columns[x] = linear ? tapAt(x, width, PICTURE_WIDTH) : Tap{x * PICTURE_WIDTH / width, 0};
    }
    std::vector<int> across[2] = {std::vector<int>(width * 3), std::vector<int>(width * 3)};
    int acrossRow[2] = {-1, -1};
    auto scaledAcross = [&](int row) -> const int* {
        for (int k = 0; k < 2; ++k) {
            if (acrossRow[k] == row) {
                return across[k].data();
            }
        }
        int k = acrossRow[0] < acrossRow[1] ? 0 : 1;
        // The picture's top is its last row read back.
        const unsigned char* in = rgba + (PICTURE_HEIGHT - 1 - row) * PICTURE_WIDTH * 4;
        for (int x = 0; x < width; ++x) {
            const unsigned char* left = in + columns[x].first * 4;
            const unsigned char* right = linear ? left + 4 : left;
            int w = columns[x].weight;
            for (int c = 0; c < 3; ++c) {
                across[k][x * 3 + c] = left[c] * (256 - w) + right[c] * w;
            }
        }
        acrossRow[k] = row;
        return across[k].data();
    };
    for (int y = 0; y < placement.height; ++y) {
        Tap row = linear ? tapAt(y, placement.height, PICTURE_HEIGHT)
                         : Tap{y * PICTURE_HEIGHT / placement.height, 0};
        const int* upper = scaledAcross(row.first);
        const int* lower = row.weight ? scaledAcross(row.first + 1) : upper;
        uint32_t* out = target.pixels + (placement.y + y) * target.stride + placement.x;
        for (int x = 0; x < width; ++x) {
            uint32_t pixel = 0;
            for (int c = 0; c < 3; ++c) {
                int value = (upper[x * 3 + c] * (256 - row.weight) + lower[x * 3 + c] * row.weight +
                             32768) >>
                            16;
                pixel |= static_cast<uint32_t>(value) << (16 - 8 * c);
            }
            out[x] = pixel;
        }
    }
}

void BM_PlainLoopPut(benchmark::State& state) {
    Screen screen;
    if (!screen.open(state)) {
        return;
    }
    std::vector<unsigned char> picture = readBack();
    PixelRows target = screenImage_rows(screen.image);
    for (auto _ : state) {
        plainLoop(picture.data(), screen.placement, state.range(2) != 0, target);
        screen.put();
    }
}
BENCHMARK(BM_PlainLoopPut)->Apply(onBothScreens);

void BM_PixmanPut(benchmark::State& state) {
    Screen screen;
    if (!screen.open(state)) {
        return;
    }
    std::vector<unsigned char> picture = readBack();
    std::vector<uint32_t> source;
    PixelRows target = screenImage_rows(screen.image);
    const ScreenPlacement& at = screen.placement;
    pixman_image_t* into = pixman_image_create_bits(PIXMAN_x8r8g8b8, target.width, target.height,
                                                    target.pixels, target.stride * 4);
    for (auto _ : state) {
        cpuScale_fromReadBack(picture.data(), PICTURE_WIDTH, PICTURE_HEIGHT, screen.image.layout,
                              &source);
        pixman_image_t* from = pixman_image_create_bits(
            PIXMAN_x8r8g8b8, PICTURE_WIDTH, PICTURE_HEIGHT, source.data(), PICTURE_WIDTH * 4);
        pixman_transform_t scale;
        pixman_transform_init_scale(&scale, pixman_double_to_fixed(1.0 * PICTURE_WIDTH / at.width),
                                    pixman_double_to_fixed(1.0 * PICTURE_HEIGHT / at.height));
        pixman_image_set_transform(from, &scale);
        pixman_image_set_filter(
            from, state.range(2) ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST, nullptr, 0);
        pixman_image_set_repeat(from, PIXMAN_REPEAT_PAD);
        pixman_image_composite32(PIXMAN_OP_SRC, from, nullptr, into, 0, 0, 0, 0, at.x, at.y,
                                 at.width, at.height);
        pixman_image_unref(from);
        screen.put();
    }
    pixman_image_unref(into);
}
BENCHMARK(BM_PixmanPut)->Apply(onBothScreens);

void BM_LayerCpuPut(benchmark::State& state) {
    Screen screen;
    if (!screen.open(state)) {
        return;
    }
    std::vector<unsigned char> picture = readBack();
    // The menu bar's rows over the picture's top, opaque, as the layer hands them over.
    NativeRect bar{0, 0, screen.placement.windowWidth, 40};
    std::vector<unsigned char> barRows(bar.width * bar.height * 4, 200);
    std::vector<uint32_t> source;
    ScaleRows rows;
    PixelRows target = screenImage_rows(screen.image);
    for (auto _ : state) {
        cpuScale_fromReadBack(picture.data(), PICTURE_WIDTH, PICTURE_HEIGHT, screen.image.layout,
                              &source);
        PixelRows from{source.data(), PICTURE_WIDTH, PICTURE_HEIGHT, PICTURE_WIDTH};
        cpuScale_picture(from, screen.placement, state.range(2) == 0, &rows, target);
        cpuScale_over(barRows.data(), bar, screen.image.layout, target);
        screen.put();
    }
}
BENCHMARK(BM_LayerCpuPut)->Apply(onBothScreens);

}  // namespace
