// The present thread's way of showing a picture where the display's OpenGL
// is a software renderer: scaled on the processor straight into an X image
// of the window's size and put on the window, no GL at all. A software
// renderer's blit pays for the window's every pixel on one rasteriser
// thread; the processor's own loop does the same work in a fraction of it.
#pragma once

#include "interfaces/x11_backend.h"
#include "x11/screen_image.h"

struct CpuShown {
    Display* display = nullptr;  // the thread's own connection
    ::Window window = 0;
    Visual* visual = nullptr;
    int depth = 0;
    ScreenImage image;             // of the window's size
    std::vector<uint32_t> source;  // the picture in the window's pixels
    ScaleRows rows;
    std::vector<unsigned char> parts;  // as handed over last
    NativeRect partsAt;
    NativeRect partsShownAt;  // where the parts were laid over the image last
    ScreenPlacement shownAt;  // of the picture in the image
    bool barsDrawn = false;
    bool blank = false;  // the image, and the window, black all over
};

// Ready to show pictures on `window` of the thread's own connection, the
// window made black; false where its visual's pixels are not ones the
// processor fills (24 bits, a byte a channel).
bool cpuPresent_open(Display* display, ::Window window, CpuShown* shown);
// The picture, with its parts, on the window; false where no image of the
// window's size can be made.
bool cpuPresent_show(CpuShown* shown, const PresentPicture& picture);
void cpuPresent_close(CpuShown* shown);
