// An X image of a window's size that the processor fills and puts on the
// window: in memory the X server shares (MIT-SHM) where it can, so that a
// put copies nothing over the connection; else a plain image sent whole.
#pragma once

#include "x11/cpu_scale.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

struct ScreenImage {
    Display* display = nullptr;
    Drawable target = 0;
    GC gc = nullptr;
    XImage* image = nullptr;
    XShmSegmentInfo segment{};
    bool shared = false;  // in shared memory
    PixelLayout layout;
};

// An image of width x height for `target` (a window or a pixmap of
// `visual` and `depth`); false where the visual's pixels are not four bytes
// with a byte a channel, or no image can be made.
bool screenImage_make(ScreenImage* made, Display* display, Drawable target, Visual* visual,
                      int depth, int width, int height);
// The visual, depth and size of a window, for screenImage_make; false where
// the server cannot tell.
bool screenImage_windowVisual(Display* display, Window window, Visual** visual, int* depth,
                              int* width, int* height);
// The image's pixels, for the processor to fill.
PixelRows screenImage_rows(const ScreenImage& image);
// `rect` of the image put on the target at the same place; the pixels are
// the processor's again once this returns.
void screenImage_put(ScreenImage* image, const NativeRect& rect);
void screenImage_free(ScreenImage* image);
