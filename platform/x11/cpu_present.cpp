// Each picture is scaled into the image where it stands; the bars stay
// black from the first put, and only what a picture changes (its own
// rectangle and the parts' rows, now and last time) goes to the server.
#include "x11/cpu_present.h"

#include <algorithm>

namespace {

NativeRect cpuPresent_union(const NativeRect& a, const NativeRect& b) {
    if (a.width <= 0 || a.height <= 0) {
        return b;
    }
    if (b.width <= 0 || b.height <= 0) {
        return a;
    }
    int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    int right = std::max(a.x + a.width, b.x + b.width);
    int bottom = std::max(a.y + a.height, b.y + b.height);
    return NativeRect{left, top, right - left, bottom - top};
}

bool cpuPresent_samePlace(const ScreenPlacement& a, const ScreenPlacement& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height &&
           a.windowWidth == b.windowWidth && a.windowHeight == b.windowHeight;
}

// The bars black again where the parts were laid over them: each picture's
// parts go over the bars as they are without any.
void cpuPresent_clearBarsUnder(const PixelRows& rows, const ScreenPlacement& placement,
                               const NativeRect& under) {
    if (under.width <= 0 || under.height <= 0) {
        return;
    }
    NativeRect bars[4];
    presenter_barsAround(placement, under.y, under.y + under.height, bars);
    for (const NativeRect& bar : bars) {
        int left = std::max(bar.x, under.x),
            right = std::min(bar.x + bar.width, under.x + under.width);
        if (bar.width > 0 && bar.height > 0 && left < right) {
            cpuScale_fill(rows, NativeRect{left, bar.y, right - left, bar.height});
        }
    }
}

}  // namespace

bool cpuPresent_open(Display* display, ::Window window, CpuShown* shown) {
    shown->display = display;
    shown->window = window;
    PixelLayout layout;
    int width = 0, height = 0;
    // Depth 24 alone: on a 32-bit visual the fourth byte would be the
    // pixel's alpha, which the processor leaves 0 and a compositor reads.
    if (!screenImage_windowVisual(display, window, &shown->visual, &shown->depth, &width,
                                  &height) ||
        shown->depth != 24 ||
        !cpuScale_layout(shown->visual->red_mask, shown->visual->green_mask,
                         shown->visual->blue_mask, &layout)) {
        return false;
    }
    // The image of the window's size made, and the window black, while the
    // program's thread prepares its first picture: that picture then costs
    // its own pixels alone.
    if (screenImage_make(&shown->image, display, window, shown->visual, shown->depth, width,
                         height)) {
        PixelRows rows = screenImage_rows(shown->image);
        cpuScale_fill(rows, NativeRect{0, 0, rows.width, rows.height});
        screenImage_put(&shown->image, NativeRect{0, 0, rows.width, rows.height});
        shown->blank = true;
    }
    return true;
}

bool cpuPresent_show(CpuShown* shown, const PresentPicture& picture) {
    const ScreenPlacement& placement = picture.placement;
    ScreenImage& image = shown->image;
    if (image.image && (image.image->width != placement.windowWidth ||
                        image.image->height != placement.windowHeight)) {
        screenImage_free(&image);
        shown->barsDrawn = false;
        shown->blank = false;
    }
    if (!image.image &&
        !screenImage_make(&image, shown->display, shown->window, shown->visual, shown->depth,
                          placement.windowWidth, placement.windowHeight)) {
        return false;
    }
    PixelRows rows = screenImage_rows(image);
    // Moved, the picture leaves black bars where it was; on a blank window
    // they are black already.
    bool moved = !shown->barsDrawn || !cpuPresent_samePlace(shown->shownAt, placement);
    bool whole = moved && !shown->blank;
    if (whole) {
        cpuScale_fill(rows, NativeRect{0, 0, rows.width, rows.height});
    }
    if (moved) {
        shown->partsShownAt = NativeRect{};
    }
    shown->blank = false;
    cpuScale_fromReadBack(picture.pixels.data(), picture.width, picture.height, image.layout,
                          &shown->source);
    PixelRows source{shown->source.data(), picture.width, picture.height, picture.width};
    cpuScale_picture(source, placement, picture.nearest, &shown->rows, rows);
    if (picture.partsChanged) {
        shown->parts = picture.parts;
        shown->partsAt = picture.partsAt;
    }
    cpuPresent_clearBarsUnder(rows, placement, shown->partsShownAt);
    bool withParts = shown->partsAt.width > 0 && shown->partsAt.height > 0 &&
                     shown->parts.size() >= static_cast<size_t>(shown->partsAt.width) *
                                                static_cast<size_t>(shown->partsAt.height) * 4;
    if (withParts) {
        cpuScale_over(shown->parts.data(), shown->partsAt, image.layout, rows);
    }
    NativeRect changed =
        whole
            ? NativeRect{0, 0, rows.width, rows.height}
            : cpuPresent_union(
                  NativeRect{placement.x, placement.y, placement.width, placement.height},
                  cpuPresent_union(shown->partsShownAt, withParts ? shown->partsAt : NativeRect{}));
    // Within the window: the parts' rows are the window's.
    int right = std::min(rows.width, changed.x + changed.width);
    int bottom = std::min(rows.height, changed.y + changed.height);
    changed.x = std::max(0, changed.x);
    changed.y = std::max(0, changed.y);
    changed.width = right - changed.x;
    changed.height = bottom - changed.y;
    screenImage_put(&image, changed);
    shown->partsShownAt = withParts ? shown->partsAt : NativeRect{};
    shown->shownAt = placement;
    shown->barsDrawn = true;
    return true;
}

void cpuPresent_close(CpuShown* shown) {
    if (shown->image.image) {
        screenImage_free(&shown->image);
    }
}
