// OpenGL rendering contexts over SDL's (sdl/sdl_context.cpp), and the buffer
// swap: which context is current on which device context, and what each call
// returns. A scaled window's swap is the scaled screen's (scaled_screen.cpp).
#include "interfaces/harness.h"
#include "win32/win32_rules.h"
#include "win32/win32_state.h"

#include <algorithm>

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

}  // namespace

void wgl_windowGone(HWND window) {
    WglState& state = wgl_state();
    scaledScreen_stop(window);  // before the window goes: a presenter's thread draws on it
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
    if (!scaledScreen_bindDrawTarget(dc, context)) {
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
    // for it, a cost that a program's end would wait for.
    overlay_forgetContext(context, state.currentContext == context);
    scaledScreen_forgetContext(context);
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

HGLRC wgl_setFrameAside(HWND window, FrameAside* aside) {
    WglState& state = wgl_state();
    if (!window->painting || !wgl_currentOn(window) || !state.currentContext->frameStart.kept) {
        return nullptr;
    }
    sdlContext_setFrameAside(state.currentContext->frameStart, aside);
    return state.currentContext;
}

void wgl_resumeFrame(HWND window, HGLRC context, const FrameAside& aside) {
    if (window_isAlive(window) && wgl_currentOn(window) && wgl_state().currentContext == context) {
        sdlContext_resumeFrame(aside);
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
    WglState& state = wgl_state();
    window->scaled = scaled;
    if (!wgl_currentOn(window) ||
        scaledScreen_bindDrawTarget(state.currentDC, state.currentContext)) {
        return true;
    }
    window->scaled = false;
    scaledScreen_bindDrawTarget(state.currentDC, state.currentContext);
    return false;
}

BOOL WINAPI SwapBuffers(HDC dc) {
    WglState& state = wgl_state();
    if (!wgl_dcHasWindow(dc) || !dc->window->native) {
        return FALSE;
    }
    HWND window = dc->window;
    if (window->scaled && wgl_currentOn(window) && state.currentContext->offscreen.framebuffer) {
        scaledScreen_swap(dc, state.currentContext);
    } else {
        scaledScreen_stop(window);  // the window is this thread's to draw on again
        wgl_drawLayerParts(dc);
        sdlContext_swap(window->native);
    }
    if (wgl_currentOn(window)) {
        sdlContext_keepFrameStart(&state.currentContext->frameStart);
    }
    harness_swapped(dc);
    return TRUE;
}
