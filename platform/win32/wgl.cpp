// OpenGL rendering contexts over SDL's (sdl/sdl_context.cpp), and the buffer
// swap: which context is current on which device context, and what each call
// returns.
#include "interfaces/backend.h"
#include "win32/win32_rules.h"
#include "win32/win32_state.h"

#include <algorithm>
#include <chrono>

namespace {

WglState& wgl_state() { return win32State().wgl; }

bool wgl_isLive(HGLRC context) { return handles_isLive(wgl_state().contexts, context); }

bool wgl_dcHasWindow(HDC dc) { return gdi_isLive(dc) && !dc->described; }

// Puts SDL's current context back to what the layer says is current.
void wgl_restoreCurrent() {
    WglState& state = wgl_state();
    if (state.currentContext && wgl_dcHasWindow(state.currentDC)) {
        sdlContext_makeCurrent(state.currentDC->window->native, state.currentContext->native);
    } else {
        sdlContext_makeCurrent(nullptr, nullptr);
    }
}

// The window's size is the picture's; the native window's, the monitor's.
ScreenPlacement wgl_placement(HWND window) {
    int width = 0, height = 0;
    sdlWindow_drawableSize(window->native, &width, &height);
    return offscreen_place(window->width, window->height, width, height,
                           entry_options().integerScale);
}

bool wgl_isIdentity(const ScreenPlacement& placement) {
    return placement.scale == 1 && placement.width == placement.windowWidth &&
           placement.height == placement.windowHeight;
}

// What the current context draws into: the offscreen framebuffer of a
// scaled window (made in this context at its first use), else the window's
// own. A scaled window as large as its picture (a 640x480 desktop) is drawn
// into straight, as an unscaled one: what scaling would show is the same,
// and the copy would cost a fifth of the frame. False where the offscreen
// framebuffer cannot be made.
bool wgl_bindDrawTarget() {
    WglState& state = wgl_state();
    HWND window = state.currentDC->window;
    Offscreen& offscreen = state.currentContext->offscreen;
    if (!window->scaled) {
        if (offscreen.framebuffer) {
            offscreen_bind(nullptr);
        }
        offscreen.inUse = false;
        return true;
    }
    if (offscreen.framebuffer &&
        (offscreen.width != window->width || offscreen.height != window->height)) {
        offscreen_delete(&offscreen);
    }
    if (!offscreen.framebuffer &&
        !offscreen_make(&offscreen, window->width, window->height,
                        visuals_description(window, state.currentDC->pixelFormat - 1))) {
        return false;
    }
    offscreen.inUse = !wgl_isIdentity(wgl_placement(window));
    if (!offscreen.inUse) {
        offscreen.nextBand = 0;  // a present under way is dropped
    }
    offscreen_bind(offscreen.inUse ? &offscreen : nullptr);
    return true;
}

}  // namespace

void wgl_windowEnding(HWND window) {
    if (window->native) {
        presentThread_stopSoon(sdlWindow_x11(window->native));
    }
}

void wgl_stopPresenting(HWND window) {
    if (window->native) {
        presentThread_stop(sdlWindow_x11(window->native));
    }
}

void wgl_windowGone(HWND window) {
    WglState& state = wgl_state();
    wgl_stopPresenting(window);  // before the window goes: the thread draws on it
    // SDL makes nothing current when the window of the current context goes.
    if (state.currentDC && state.currentDC->window == window) {
        state.currentContext = nullptr;
        state.currentDC = nullptr;
    }
}

HGLRC WINAPI wglCreateContext(HDC dc) {
    WglState& state = wgl_state();
    if (!wgl_dcHasWindow(dc) || !dc->pixelFormat || !dc->window->native) {
        return nullptr;  // a context needs a window whose pixel format is set
    }
    NativeContext native = sdlContext_create(dc->window->native);
    // SDL makes the new context current; creating one changes nothing current.
    wgl_restoreCurrent();
    if (!native) {
        return nullptr;
    }
    auto* context = new PlatformGLContext;
    context->native = native;
    context->pixelFormat = dc->pixelFormat;
    state.contexts.push_back(context);
    return context;
}

BOOL WINAPI wglMakeCurrent(HDC dc, HGLRC context) {
    WglState& state = wgl_state();
    if (!context) {
        sdlContext_makeCurrent(nullptr, nullptr);
        state.currentContext = nullptr;
        state.currentDC = nullptr;
        return TRUE;
    }
    if (!wgl_isLive(context) || !wgl_dcHasWindow(dc) || dc->pixelFormat != context->pixelFormat) {
        return FALSE;
    }
    if (!sdlContext_makeCurrent(dc->window->native, context->native)) {
        wgl_restoreCurrent();
        return FALSE;
    }
    state.currentContext = context;
    state.currentDC = dc;
    if (!wgl_bindDrawTarget()) {
        module_reportFailure("no offscreen framebuffer of %dx%d can be made in this context",
                             dc->window->width, dc->window->height);
    }
    // No waiting for the vertical retrace: the world's pace is the timer's.
    sdlContext_dontWaitForRetrace();
    return TRUE;
}

BOOL WINAPI wglDeleteContext(HGLRC context) {
    WglState& state = wgl_state();
    if (!wgl_isLive(context)) {
        return FALSE;
    }
    // What the layer made in the context goes with it: no context shares its
    // names with another. It is not made current again for that: on a window
    // covering a 4K monitor, Mesa would first make the window's own buffers
    // for it, some 35 ms of a program's end.
    overlay_forgetContext(context, state.currentContext == context);
    if (state.partsFramebuffer.context == context) {
        state.partsFramebuffer = WglPartsFramebuffer{};
    }
    if (state.currentContext == context) {
        wglMakeCurrent(nullptr, nullptr);
    }
    sdlContext_delete(context->native);
    state.contexts.erase(std::find(state.contexts.begin(), state.contexts.end(), context));
    delete context;
    return TRUE;
}

HGLRC WINAPI wglGetCurrentContext() { return wgl_state().currentContext; }

HDC WINAPI wglGetCurrentDC() { return wgl_state().currentDC; }

namespace {

bool wgl_currentOn(HWND window) {
    WglState& state = wgl_state();
    return state.currentContext && state.currentDC && state.currentDC->window == window;
}

}  // namespace

// The layer draws its parts only with a context current on this window.
void wgl_drawLayerParts(HDC dc) {
    if (wgl_dcHasWindow(dc) && wgl_currentOn(dc->window)) {
        ScreenPlacement unscaled;
        unscaled.width = unscaled.windowWidth = dc->window->width;
        unscaled.height = unscaled.windowHeight = dc->window->height;
        overlay_draw(dc->window, unscaled);
    }
}

bool wgl_canScale(HWND window) {
    if (wgl_currentOn(window)) {
        return offscreen_offered();
    }
    NativeContext probe = sdlContext_create(window->native);
    bool offered = probe && offscreen_offered();
    if (probe) {
        sdlContext_delete(probe);
    }
    wgl_restoreCurrent();
    return offered;
}

bool wgl_setScaled(HWND window, bool scaled) {
    window->scaled = scaled;
    if (!wgl_currentOn(window) || wgl_bindDrawTarget()) {
        return true;
    }
    window->scaled = false;
    wgl_bindDrawTarget();
    return false;
}

namespace {

uint64_t wgl_nanoseconds() {
    using namespace std::chrono;
    return static_cast<uint64_t>(
        duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count());
}

// Due on a schedule of the monitor's rate, rather a swap early than one
// late: 100 swaps a second give 60 presents, not 50. True where a present
// is due now, and the next is scheduled.
bool wgl_presentDue(HWND window, Offscreen* offscreen, uint64_t now) {
    if (now + 5'000'000 < offscreen->nextPresentDue) {
        return false;
    }
    int refresh = sdlWindow_refreshRate(window->native);
    uint64_t interval = 1'000'000'000ull / static_cast<uint64_t>(refresh > 0 ? refresh : 60);
    offscreen->nextPresentDue = std::max(offscreen->nextPresentDue + interval, now);
    return true;
}

// A present of the scaled picture: no more often than the monitor shows
// one, and never holding the program's swap long enough to slow its world.
// Where drawing the whole window would take more than a swap's share of the
// program's 10 ms tick (software rendering at 1920x1080 and above takes
// longer than the tick: see docs/performance.md), the picture taken at
// the start is drawn in bands, one a swap, and shown once the last is drawn:
// presented less often, but whole and with no tearing, while the program
// swaps as often as ever.
void wgl_presentPaced(HWND window, const ScreenPlacement& placement) {
    WglState& state = wgl_state();
    constexpr uint64_t BAND_BUDGET = 6'000'000;  // ns of a swap's time for presenting
    constexpr int MOST_BANDS = 16;
    Offscreen& offscreen = state.currentContext->offscreen;
    uint64_t now = wgl_nanoseconds();
    if (offscreen.nextBand == 0) {
        if (!wgl_presentDue(window, &offscreen, now)) {
            return;
        }
        if (offscreen.bands > 1) {
            offscreen_takePicture(&offscreen);  // the program draws on meanwhile
        }
        offscreen.presentCost = 0;
    }
    offscreen_present(offscreen, placement, entry_options().integerScale, offscreen.bands == 1,
                      offscreen.nextBand, offscreen.bands);
    bool last = ++offscreen.nextBand >= offscreen.bands;
    if (last) {
        overlay_draw(window, placement);
    }
    offscreen_finish();  // the present's cost paid here, not in the program's next frame
    offscreen.presentCost += wgl_nanoseconds() - now;
    if (!last) {
        return;
    }
    sdlContext_swap(window->native);
    offscreen.bands = std::clamp(
        static_cast<int>((offscreen.presentCost + BAND_BUDGET - 1) / BAND_BUDGET), 1, MOST_BANDS);
    offscreen.nextBand = 0;
}

// A present handed over to the present thread: the picture as drawn and the
// layer's parts where they changed, read back as pixels, at most as often as
// the monitor shows one and only while the thread is idle. False where the
// thread cannot present, and the program's thread must.
bool wgl_presentOffThread(HWND window, const ScreenPlacement& placement) {
    WglState& state = wgl_state();
    WglPartsFramebuffer& drawn = state.partsFramebuffer;
    bool sized = drawn.context == state.currentContext && drawn.width == placement.windowWidth &&
                 drawn.height == placement.windowHeight;
    if (sized && !drawn.parts.framebuffer) {
        return false;  // no framebuffer for the parts at this size: this thread presents
    }
    X11Window native = sdlWindow_x11(window->native);
    bool fresh = false;
    if (!presentThread_start(native, &fresh)) {
        return false;
    }
    if (fresh) {
        overlay_redrawBar();  // the new thread has none of the parts yet
    }
    Offscreen& offscreen = state.currentContext->offscreen;
    offscreen.nextBand = 0;  // a present in bands under way is dropped
    offscreen_flush();       // the frame rasterised meanwhile, not when it is read
    // What the first present needs is made a step a frame, while the thread
    // starts: the parts' framebuffer, then the menu font at the scale.
    if (!sized) {
        if (drawn.context == state.currentContext) {
            offscreen_delete(&drawn.parts);
        }
        drawn = WglPartsFramebuffer{state.currentContext, Offscreen{}, placement.windowWidth,
                                    placement.windowHeight};
        PIXELFORMATDESCRIPTOR format{};
        format.cAlphaBits = 8;
        if (!offscreen_make(&drawn.parts, drawn.width, drawn.height, format)) {
            wgl_stopPresenting(window);
            return false;
        }
        overlay_redrawBar();
        return true;
    }
    PresentPicture* picture = presentThread_idlePicture(native);
    if (!picture) {
        overlay_prepareScale(placement.scale);
        return true;  // the thread is busy or starting: this frame is not shown
    }
    if (!wgl_presentDue(window, &offscreen, wgl_nanoseconds())) {
        return true;
    }
    picture->width = offscreen.width;
    picture->height = offscreen.height;
    picture->placement = placement;
    picture->nearest = entry_options().integerScale;
    offscreen_bind(&offscreen);
    offscreen_read(0, 0, offscreen.width, offscreen.height, &picture->pixels);
    offscreen_bind(&drawn.parts);
    NativeRect& at = picture->partsAt;
    picture->partsChanged = overlay_drawParts(window, placement, &at);
    if (picture->partsChanged) {
        offscreen_read(at.x, placement.windowHeight - at.y - at.height, at.width, at.height,
                       &picture->parts);
    }
    presentThread_post(native);
    return true;
}

}  // namespace

BOOL WINAPI SwapBuffers(HDC dc) {
    WglState& state = wgl_state();
    if (!wgl_dcHasWindow(dc) || !dc->window->native) {
        return FALSE;
    }
    HWND window = dc->window;
    if (window->scaled && wgl_currentOn(window) && state.currentContext->offscreen.framebuffer) {
        // At the picture's own size the layer's parts are part of the picture,
        // as on an unscaled window; else they are drawn over it at the
        // monitor's own pixels, sharp.
        Offscreen& offscreen = state.currentContext->offscreen;
        ScreenPlacement placement = wgl_placement(window);
        if (!offscreen.inUse || wgl_isIdentity(placement)) {
            wgl_stopPresenting(window);  // the window is this thread's to draw on again
        }
        if (!offscreen.inUse) {
            wgl_drawLayerParts(dc);  // drawn straight onto the window
            sdlContext_swap(window->native);
        } else if (wgl_isIdentity(placement)) {
            wgl_drawLayerParts(dc);
            offscreen_present(offscreen, placement, true, true);
            sdlContext_swap(window->native);
        } else if (!wgl_presentOffThread(window, placement)) {
            wgl_presentPaced(window, placement);
        }
        wgl_bindDrawTarget();  // for the next frame, at the window's size now
    } else {
        wgl_stopPresenting(window);
        wgl_drawLayerParts(dc);
        sdlContext_swap(window->native);
    }
    backend_swapped(dc);
    return TRUE;
}
