// The scaled screen: a window that stands for a 640x480 screen of its own,
// drawn by the program into an offscreen framebuffer of the window's size
// and shown scaled over the whole monitor. Everything it decides is here:
// where the picture lands, whether the program draws into the framebuffer
// or (at the picture's own size) straight into the window, when a picture is
// due, which presenter shows it (interfaces/presenter.h), what is handed
// over to one that takes pixels, and the bands of a present on the
// program's own thread. SwapBuffers (wgl.cpp) comes here for a scaled window.
#include "win32/win32_rules.h"
#include "win32/win32_state.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>

namespace {

ScaledScreenState& scaledScreen_state() { return win32State().scaledScreen; }

// The presenters in the order they are asked: the first that can present
// on the window does. The compositor scales for nothing, on Wayland, best
// from the picture's own EGL surface, with no read-back; the program's own
// present can always, and comes last.
const std::array<ScreenPresenter*, 5>& scaledScreen_presenters() {
    static const std::array<ScreenPresenter*, 5> presenters = {
        &compositorPresent_directPresenter(), &compositorPresent_presenter(),
        &presentThread_cpuPresenter(), &presentThread_presenter(), &contextPresent_presenter()};
    return presenters;
}

PresentTarget scaledScreen_makeTarget(HWND window) {
    PresentTarget target;
    target.window = window;
    target.native = window->native;
    target.x11 = sdlWindow_x11(window->native);
    // A whole multiple is made here, exact: the compositor's filter is not
    // the program's to choose.
    if (!entry_options().integerScale) {
        target.wayland = sdlWindow_wayland(window->native);
    }
    return target;
}

// The window's target, asked of SDL once while the window presents scaled.
const PresentTarget& scaledScreen_target(HWND window) {
    PresentTarget& target = scaledScreen_state().target;
    if (target.window != window || target.native != window->native) {
        target = scaledScreen_makeTarget(window);
    }
    return target;
}

// What the scaled screen keeps is of one context: another one taking over
// starts it afresh. What was made in the other goes with that context.
void scaledScreen_take(HGLRC context) {
    ScaledScreenState& state = scaledScreen_state();
    if (state.context != context) {
        PresentTarget target = state.target;
        bool bound = state.offscreenBound;
        state = ScaledScreenState{};
        state.context = context;
        state.target = target;
        state.offscreenBound = bound;
    }
}

// What the window is drawn on now: the placement of its picture (the
// window's size is the picture's; the native window's, the monitor's), the
// native window's size in the units its compositor places it in (its pixels
// but on Wayland at a scale above 1), and the monitor's refresh rate.
struct ScaledScreenNow {
    ScreenPlacement placement;
    int unitsWidth = 0, unitsHeight = 0;
    int refresh = 0;
};

ScaledScreenNow scaledScreen_now(HWND window) {
    ScaledScreenNow now;
    int width = 0, height = 0;
    sdlWindow_drawable(window->native, &width, &height, &now.refresh);
    sdlWindow_size(window->native, &now.unitsWidth, &now.unitsHeight);
    now.placement = scaledScreen_place(window->width, window->height, width, height,
                                       entry_options().integerScale);
    return now;
}

bool scaledScreen_isIdentity(const ScreenPlacement& placement) {
    return placement.scale == 1 && placement.width == placement.windowWidth &&
           placement.height == placement.windowHeight;
}

uint64_t scaledScreen_nanoseconds() {
    using namespace std::chrono;
    return static_cast<uint64_t>(
        duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count());
}

// Due on a schedule of the monitor's rate, rather a swap early than one
// late: 100 swaps a second give 60 presents, not 50. True where a present
// is due now, and the next is scheduled.
bool scaledScreen_due(int refresh, uint64_t now) {
    ScaledScreenState& state = scaledScreen_state();
    if (now + 5'000'000 < state.nextPresentDue) {
        return false;
    }
    uint64_t interval = 1'000'000'000ull / static_cast<uint64_t>(refresh > 0 ? refresh : 60);
    state.nextPresentDue = std::max(state.nextPresentDue + interval, now);
    return true;
}

// A present drawn in the program's context: no more often than the monitor
// shows one, and never holding the program's swap long enough to slow its
// world. Where drawing the whole window would take more than a band's
// budget (software rendering at 1920x1080 and above takes longer than the
// tick: see docs/performance.md), the picture taken at the start is
// drawn in bands, one a swap, and shown once the last is drawn: presented
// less often, but whole and with no tearing, while the program swaps as
// often as ever.
void scaledScreen_presentInContext(ScreenPresenter& presenter, const PresentTarget& target,
                                   const ScaledScreenNow& screen, Offscreen* picture) {
    ScaledScreenBands& bands = scaledScreen_state().bands;
    const ScreenPlacement& placement = screen.placement;
    uint64_t now = scaledScreen_nanoseconds();
    if (bands.next == 0) {
        if (!scaledScreen_due(screen.refresh, now)) {
            return;
        }
        bands.cost = 0;
    }
    PresentFrame frame;
    frame.picture = picture;
    frame.placement = placement;
    frame.nearest = entry_options().integerScale;
    frame.held = bands.count > 1;  // the program draws on meanwhile
    frame.band = bands.next;
    frame.bands = bands.count;
    presenter.drawBand(target, frame);
    bands.cost += scaledScreen_nanoseconds() - now;
    if (++bands.next < bands.count) {
        return;
    }
    presenter.swap(target);
    const PresenterAbilities& can = presenter.abilities;
    bands.count = can.inBands ? presenter_bands(bands.cost) : 1;
    bands.next = 0;
}

// A present handed over to a presenter that takes pixels: the picture as
// drawn (read back, or its framebuffer to one that takes that) and the
// layer's parts where they changed, read back, at most as often as the
// monitor shows one and only while the presenter is idle. False where it
// cannot present, and the next presenter must.
bool scaledScreen_handOver(ScreenPresenter& presenter, const PresentTarget& target,
                           const ScaledScreenNow& screen, HGLRC context) {
    Offscreen* picture = &context->offscreen;
    ScaledScreenState& state = scaledScreen_state();
    HWND window = target.window;
    const ScreenPlacement& placement = screen.placement;
    // The parts at the pixels the presenter shows them at: the window's,
    // or the compositor's own density where it asks for one.
    int partsWidth = placement.windowWidth, partsHeight = placement.windowHeight;
    presenter.partsPixels(target, screen.unitsWidth, screen.unitsHeight, &partsWidth, &partsHeight);
    ScreenPlacement partsPlaced = scaledScreen_place(window->width, window->height, partsWidth,
                                                     partsHeight, entry_options().integerScale);
    bool sized = state.partsWidth == partsWidth && state.partsHeight == partsHeight;
    if (sized && !state.parts.framebuffer) {
        return false;  // no framebuffer for the parts at this size
    }
    bool fresh = false;
    if (!presenter.start(target, &fresh)) {
        return false;
    }
    if (fresh) {
        overlay_redrawBar();  // the presenter has none of the parts yet
    }
    // A compositor hands the pointer to a surface only where the surface's
    // own buffer reaches, and the window's surface, under the presenter's,
    // keeps the buffer of its last swap (the window's first size, before it
    // covered the monitor): swapped once at each size the window takes, it
    // spans the whole window, and so does the pointer.
    if (presenter.abilities.onWaylandSurface && (fresh || !sized)) {
        offscreen_swapWindowBlack(target.native);
    }
    state.bands.next = 0;  // a present in bands under way is dropped
    offscreen_flush();     // the frame rasterised meanwhile, not when it is read
    // What the first present needs (the parts' framebuffer, the menu font at
    // the scale) is made in this same swap, and the first picture handed
    // over at once: the presenter shows it as soon as it is ready, so that
    // the player's first picture waits for neither.
    if (!sized) {
        offscreen_delete(&state.parts);
        state.partsWidth = partsWidth;
        state.partsHeight = partsHeight;
        PIXELFORMATDESCRIPTOR format{};
        format.cAlphaBits = 8;
        if (!offscreen_make(&state.parts, state.partsWidth, state.partsHeight, format)) {
            presenter.stop(target);
            return false;
        }
        overlay_redrawBar();
    }
    state.partsOfWidth = placement.windowWidth;
    state.partsOfHeight = placement.windowHeight;
    PresentPicture* handed = presenter.idlePicture(target);
    if (!handed) {
        overlay_prepareScale(partsPlaced.scale);
        return true;  // busy: this frame is not shown
    }
    if (!presenter.abilities.pacesItself &&
        !scaledScreen_due(screen.refresh, scaledScreen_nanoseconds())) {
        return true;
    }
    handed->width = picture->width;
    handed->height = picture->height;
    handed->placement = placement;
    handed->inUnits = scaledScreen_place(window->width, window->height, screen.unitsWidth,
                                         screen.unitsHeight, entry_options().integerScale);
    handed->nearest = entry_options().integerScale;
    if (presenter.abilities.takesFramebuffer) {
        handed->framebuffer = picture;
        offscreen_bind(&state.parts);  // drawn into next, as after a read
    } else {
        offscreen_read(*picture, 0, 0, picture->width, picture->height, &handed->pixels,
                       &state.parts);
    }
    NativeRect& at = handed->partsAt;
    handed->partsWidth = partsWidth;
    handed->partsHeight = partsHeight;
    handed->partsChanged = overlay_drawParts(window, context, partsPlaced, &at);
    if (handed->partsChanged) {
        offscreen_read(state.parts, at.x, partsHeight - at.y - at.height, at.width, at.height,
                       &handed->parts);
    }
    presenter.post(target);
    return true;
}

// The picture's framebuffer bound for the program, or the window's own;
// `placement` where it is known already, else asked.
bool scaledScreen_bindFor(HDC dc, HGLRC context, const ScreenPlacement* placement) {
    ScaledScreenState& state = scaledScreen_state();
    scaledScreen_take(context);
    HWND window = dc->window;
    Offscreen& offscreen = context->offscreen;
    if (!window->scaled) {
        if (offscreen.framebuffer) {
            offscreen_bind(nullptr);
        }
        state.offscreenBound = false;
        return true;
    }
    if (offscreen.framebuffer &&
        (offscreen.width != window->width || offscreen.height != window->height)) {
        offscreen_delete(&offscreen);
    }
    if (!offscreen.framebuffer) {
        if (!offscreen_make(&offscreen, window->width, window->height,
                            gdi_formatDescription(window, dc->pixelFormat - 1))) {
            return false;
        }
        state.bands = ScaledScreenBands{};  // the picture is new: so is its schedule
        state.nextPresentDue = 0;
    }
    state.offscreenBound =
        !scaledScreen_isIdentity(placement ? *placement : scaledScreen_now(window).placement);
    if (!state.offscreenBound) {
        state.bands.next = 0;  // a present under way is dropped
    }
    offscreen_bind(state.offscreenBound ? &offscreen : nullptr);
    return true;
}

}  // namespace

ScreenPlacement scaledScreen_place(int pictureWidth, int pictureHeight, int windowWidth,
                                   int windowHeight, bool wholeFactor) {
    ScreenPlacement placed;
    placed.windowWidth = windowWidth;
    placed.windowHeight = windowHeight;
    if (pictureWidth <= 0 || pictureHeight <= 0) {
        return placed;
    }
    if (wholeFactor) {
        int factor =
            std::max(1, std::min(windowWidth / pictureWidth, windowHeight / pictureHeight));
        placed.width = pictureWidth * factor;
        placed.height = pictureHeight * factor;
        placed.scale = static_cast<float>(factor);
    } else if (static_cast<long>(windowWidth) * pictureHeight >=
               static_cast<long>(windowHeight) * pictureWidth) {
        placed.height = windowHeight;  // the window is wider: bars left and right
        placed.width = static_cast<int>(
            std::lround(static_cast<double>(windowHeight) * pictureWidth / pictureHeight));
        placed.scale = static_cast<float>(windowHeight) / static_cast<float>(pictureHeight);
    } else {
        placed.width = windowWidth;  // taller: bars above and below
        placed.height = static_cast<int>(
            std::lround(static_cast<double>(windowWidth) * pictureHeight / pictureWidth));
        placed.scale = static_cast<float>(windowWidth) / static_cast<float>(pictureWidth);
    }
    placed.x = (windowWidth - placed.width) / 2;
    placed.y = (windowHeight - placed.height) / 2;
    return placed;
}

// What the current context draws into: the offscreen framebuffer of a
// scaled window (made in this context at its first use), else the window's
// own. A scaled window as large as its picture (a 640x480 desktop) is drawn
// into straight, as an unscaled one: what scaling would show is the same,
// and the copy would cost time for nothing. False where the offscreen
// framebuffer cannot be made.
bool scaledScreen_bindDrawTarget(HDC dc, HGLRC context) {
    return scaledScreen_bindFor(dc, context, nullptr);
}

void scaledScreen_swap(HDC dc, HGLRC context) {
    ScaledScreenState& state = scaledScreen_state();
    scaledScreen_take(context);
    HWND window = dc->window;
    ScaledScreenNow screen = scaledScreen_now(window);
    const ScreenPlacement& placement = screen.placement;
    bool identity = scaledScreen_isIdentity(placement);
    // At the picture's own size the layer's parts are part of the picture,
    // as on an unscaled window; else they are drawn over it at the
    // monitor's own pixels, sharp.
    if (!state.offscreenBound || identity) {
        scaledScreen_stop(window);  // the window is this thread's to draw on again
    }
    if (!state.offscreenBound) {
        wgl_drawLayerParts(dc);  // drawn straight onto the window
        sdlContext_swap(window->native);
    } else if (identity) {
        wgl_drawLayerParts(dc);
        offscreen_present(context->offscreen, placement, true, true);
        sdlContext_swap(window->native);
    } else {
        const PresentTarget& target = scaledScreen_target(window);
        for (ScreenPresenter* presenter : scaledScreen_presenters()) {
            if (presenter->abilities.onWaylandSurface && !target.wayland.surface) {
                continue;
            }
            if (!presenter->abilities.takesPixels) {
                scaledScreen_presentInContext(*presenter, target, screen, &context->offscreen);
                break;
            }
            if (scaledScreen_handOver(*presenter, target, screen, context)) {
                break;
            }
        }
    }
    // For the next frame, at the window's size now: SwapBuffers pumps no
    // events, so the placement is the one this swap started with.
    scaledScreen_bindFor(dc, context, &placement);
}

void scaledScreen_windowEnding(HWND window) {
    if (window->native) {
        PresentTarget target = scaledScreen_makeTarget(window);
        for (ScreenPresenter* presenter : scaledScreen_presenters()) {
            presenter->stopSoon(target);
        }
    }
}

// Asked afresh each time: the native window may be about to go, and the
// next that takes its place must not be taken for it.
void scaledScreen_stop(HWND window) {
    scaledScreen_state().target = PresentTarget{};
    if (window->native) {
        PresentTarget target = scaledScreen_makeTarget(window);
        for (ScreenPresenter* presenter : scaledScreen_presenters()) {
            presenter->stop(target);
        }
    }
}

void scaledScreen_pointerToParts(HWND window, int* x, int* y) {
    const ScaledScreenState& state = scaledScreen_state();
    if (state.target.window != window || state.partsOfWidth <= 0 || state.partsOfHeight <= 0 ||
        (state.partsWidth == state.partsOfWidth && state.partsHeight == state.partsOfHeight)) {
        return;
    }
    *x = static_cast<int>(static_cast<long>(*x) * state.partsWidth / state.partsOfWidth);
    *y = static_cast<int>(static_cast<long>(*y) * state.partsHeight / state.partsOfHeight);
}

void scaledScreen_forgetContext(HGLRC context) {
    ScaledScreenState& state = scaledScreen_state();
    if (state.context == context) {
        state = ScaledScreenState{};
    }
}
