// The ways a scaled window's picture is put on the screen, behind one
// interface. The scaled screen (win32/scaled_screen.cpp) decides what is
// shown and when: where the picture lands, when one is due, how many bands a
// present on the program's thread takes, and which presenter takes it; a
// presenter only puts it on the screen. There are five, asked in this
// order: the compositor's scaling on Wayland (wayland/), the picture copied
// on the graphics card into an EGL surface of its own, or, where that
// surface cannot be had, read back into shared memory; the X11 room's
// thread scaling on the processor where OpenGL is a software renderer, the
// same thread blitting with its own GL context (both x11/present_thread.cpp,
// taking the picture as pixels), and the program's own thread drawing it
// scaled in its context (win32/context_present.cpp), the one that can
// always present.
//
// To add a way to present:
//   1. implement ScreenPresenter in the room whose library it needs, and
//      declare the call that hands it out in that room's interface header
//      (as presentThread_presenter in x11_backend.h); in a room that draws
//      with OpenGL, gl/gl_drawing.h has the bars, the bands' rows and the
//      quad; each picture that reaches the screen is told to the harness
//      (harness_presented, interfaces/harness.h), from whichever thread;
//   2. say in its abilities what it can do: the scaled screen hands pixels to
//      one that takes them (or its framebuffer, to one that takes that), and
//      has any other draw in the program's context;
//   3. put it in scaledScreen_presenters (win32/scaled_screen.cpp) ahead of
//      those it is preferred to: the first whose start() is true presents,
//      and the program's own present stays last, where every other refuses.
// Where it needs a handle of the window that PresentTarget lacks (a Wayland
// surface), that handle is added to PresentTarget and filled in where the
// scaled screen makes the target. Nothing else changes.
#pragma once

#include "handles.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// What a presenter can do, which the scaled screen reads before each present.
struct PresenterAbilities {
    // Takes the picture and the layer's parts as pixels in memory
    // (PresentPicture, idlePicture and post); else it draws them in the
    // program's current context (drawBand and swap).
    bool takesPixels = false;
    // Of one that takes pixels: takes the picture as the program's
    // framebuffer instead (PresentPicture::framebuffer), and copies it on
    // the graphics card in the program's context, current at its start and
    // post; the parts still come as pixels.
    bool takesFramebuffer = false;
    // Where a whole present takes longer than a band's budget, draws it in
    // bands of the window's rows (presenter_bands below); on the program's
    // thread one band a swap, on its own thread each band waited for.
    bool inBands = false;
    // Presents only on the window's Wayland surface (PresentTarget::wayland),
    // and is not asked where the target has none.
    bool onWaylandSurface = false;
    // Asks for a picture only as the screen takes one (a compositor's frame
    // callbacks), so that idlePicture is its schedule: the scaled screen
    // hands one over whenever it is idle, not on one of the monitor's rate,
    // which beats against the swaps and leaves some of the monitor's frames
    // with no picture.
    bool pacesItself = false;
};

// The window a presenter shows on, in every handle a presenter may need.
struct PresentTarget {
    HWND window = nullptr;
    NativeWindow native = nullptr;  // the SDL room's window under it
    X11Window x11;                  // its X window; both null where it has none
    // Its Wayland surface, where the compositor is to scale its picture;
    // both null where it has none, or where a whole multiple is asked, which
    // the compositor's filter would not keep exact.
    WaylandWindow wayland;
};

// A picture handed over as pixels, to a presenter that takes them.
struct PresentPicture {
    std::vector<unsigned char> pixels;  // RGBA, the bottom row first
    // In place of the pixels, for one that takes the framebuffer: the
    // program's, in its current context, as drawn.
    const Offscreen* framebuffer = nullptr;
    int width = 0, height = 0;
    // The layer's parts over the picture: premultiplied RGBA, the bottom row
    // first, at `partsAt` in the window's pixels.
    std::vector<unsigned char> parts;
    NativeRect partsAt;
    bool partsChanged = false;  // else the parts handed over last stay
    // The parts' own size in pixels: the window's, unless the presenter
    // asked for others (partsPixels).
    int partsWidth = 0, partsHeight = 0;
    ScreenPlacement placement;  // in the window's pixels
    // The same place in the units the compositor places surfaces in, where
    // they are not the window's pixels (on Wayland at a scale above 1): the
    // largest rectangle of the picture's shape in those, centred.
    ScreenPlacement inUnits;
    bool nearest = false;
};

// One band of a present drawn in the program's current context.
struct PresentFrame {
    Offscreen* picture = nullptr;  // the program's framebuffer in that context
    ScreenPlacement placement;
    bool nearest = false;  // nearest texels, else filtered
    // The present spans several swaps: the picture is copied as its first
    // band is drawn, and shown from that copy while the program draws on.
    bool held = false;
    int band = 0, bands = 1;
};

class ScreenPresenter {
public:
    explicit ScreenPresenter(const PresenterAbilities& can) : abilities(can) {}
    const PresenterAbilities abilities;  // for its whole life

    // Ready to present on the target, with whatever it needs started (a
    // thread, a connection); false where it cannot present there, and the
    // next presenter is asked. *fresh: this call started it, and it has
    // shown nothing yet.
    virtual bool start(const PresentTarget& target, bool* fresh) = 0;

    // ---- where abilities.takesPixels ----
    // The picture to fill in, where one can be handed over now (also while
    // it starts: it shows the picture once it is ready); null while it is
    // busy, and this frame is not shown.
    virtual PresentPicture* idlePicture(const PresentTarget&) { return nullptr; }
    virtual void post(const PresentTarget&) {}  // the picture filled in, to the screen
    // The pixels the layer's parts are to be drawn at over a window of
    // `unitsWidth` x `unitsHeight` of the compositor's units, where the
    // compositor shows them at a density of its own choosing (a fractional
    // scale); left as they are, the window's own pixels, where not.
    virtual void partsPixels(const PresentTarget&, int /*unitsWidth*/, int /*unitsHeight*/,
                             int* /*width*/, int* /*height*/) {}

    // ---- else: drawn in the program's current context ----
    // The window's rows of the frame's band, scaled and black around; with
    // the last band, the layer's parts over it. Waited for, so that what it
    // costs is paid in this call.
    virtual void drawBand(const PresentTarget&, PresentFrame&) {}
    virtual void swap(const PresentTarget&) {}  // what was drawn, to the screen

    // Told to stop, without waiting: the window's end has begun.
    virtual void stopSoon(const PresentTarget&) {}
    // Stopped: nothing is drawn on the target's window after this returns.
    virtual void stop(const PresentTarget&) {}

protected:
    ~ScreenPresenter() = default;
};

// ---- The bands, for every presenter that draws in them ----
// A band may take 6 ms: on the program's thread that is a swap's share of
// its 10 ms tick, on a thread of its own the longest a stop waits for it.
constexpr uint64_t PRESENTER_BAND_BUDGET_NS = 6'000'000;
constexpr int PRESENTER_MOST_BANDS = 16;

// How many bands a present takes that cost `nanoseconds` whole last time.
inline int presenter_bands(uint64_t nanoseconds) {
    return std::clamp(
        static_cast<int>((nanoseconds + PRESENTER_BAND_BUDGET_NS - 1) / PRESENTER_BAND_BUDGET_NS),
        1, PRESENTER_MOST_BANDS);
}

// The window's rows of band `band` of `bands`, from `top` down to (not
// including) `bottom`, counted from the window's top.
inline void presenter_bandRows(const ScreenPlacement& placement, int band, int bands, int* top,
                               int* bottom) {
    *top = placement.windowHeight * band / bands;
    *bottom = placement.windowHeight * (band + 1) / bands;
}

// The black bars around the picture, within the window's rows from `top` to
// `bottom` (counted from its top): above, below, left and right of it, from
// the window's top-left; a bar with no width or height is not there.
inline void presenter_barsAround(const ScreenPlacement& placement, int top, int bottom,
                                 NativeRect bars[4]) {
    int pictureBottom = placement.y + placement.height;
    int pictureRight = placement.x + placement.width;
    const int edges[4][4] = {
        {0, top, placement.windowWidth, std::min(bottom, placement.y)},    // above
        {0, std::max(top, pictureBottom), placement.windowWidth, bottom},  // below
        {0, top, placement.x, bottom},                                     // left
        {pictureRight, top, placement.windowWidth, bottom},                // right
    };
    for (int i = 0; i < 4; ++i) {
        bars[i] = NativeRect{edges[i][0], edges[i][1], std::max(0, edges[i][2] - edges[i][0]),
                             std::max(0, edges[i][3] - edges[i][1])};
    }
}
