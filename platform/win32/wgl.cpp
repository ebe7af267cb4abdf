// OpenGL rendering contexts over SDL's (sdl/gl_context.cpp), and the buffer
// swap: which context is current on which device context, and what each call
// returns.
#include "internal.h"
#include "platform/observe.h"

#include <algorithm>

namespace {

std::vector<HGLRC> contexts;
HGLRC currentContext = nullptr;
HDC currentDC = nullptr;
platform_observe::SwapObserver swapObserver = nullptr;

bool wgl_isLive(HGLRC context) { return handle_isLive(contexts, context); }

bool wgl_dcHasWindow(HDC dc) { return gdi_isLive(dc) && !dc->described; }

// Puts SDL's current context back to what the layer says is current.
void wgl_restoreCurrent() {
    if (currentContext && wgl_dcHasWindow(currentDC)) {
        sdlContext_makeCurrent(currentDC->window->sdl, currentContext->sdl);
    } else {
        sdlContext_makeCurrent(nullptr, nullptr);
    }
}

}  // namespace

void wgl_windowGone(HWND window) {
    // SDL makes nothing current when the window of the current context goes.
    if (currentDC && currentDC->window == window) {
        currentContext = nullptr;
        currentDC = nullptr;
    }
}

HGLRC WINAPI wglCreateContext(HDC dc) {
    if (!wgl_dcHasWindow(dc) || !dc->pixelFormat || !dc->window->sdl) {
        return nullptr;  // a context needs a window whose pixel format is set
    }
    auto sdl = sdlContext_create(dc->window->sdl);
    // SDL makes the new context current; creating one changes nothing current.
    wgl_restoreCurrent();
    if (!sdl) {
        return nullptr;
    }
    auto* context = new PlatformGLContext;
    context->sdl = sdl;
    context->pixelFormat = dc->pixelFormat;
    contexts.push_back(context);
    return context;
}

BOOL WINAPI wglMakeCurrent(HDC dc, HGLRC context) {
    if (!context) {
        sdlContext_makeCurrent(nullptr, nullptr);
        currentContext = nullptr;
        currentDC = nullptr;
        return TRUE;
    }
    if (!wgl_isLive(context) || !wgl_dcHasWindow(dc) || dc->pixelFormat != context->pixelFormat) {
        return FALSE;
    }
    if (!sdlContext_makeCurrent(dc->window->sdl, context->sdl)) {
        wgl_restoreCurrent();
        return FALSE;
    }
    currentContext = context;
    currentDC = dc;
    // No waiting for the vertical retrace: the world's pace is the timer's.
    sdlContext_dontWaitForRetrace();
    return TRUE;
}

BOOL WINAPI wglDeleteContext(HGLRC context) {
    if (!wgl_isLive(context)) {
        return FALSE;
    }
    overlay_forgetContext(context);
    if (currentContext == context) {
        wglMakeCurrent(nullptr, nullptr);
    }
    sdlContext_delete(context->sdl);
    contexts.erase(std::find(contexts.begin(), contexts.end(), context));
    delete context;
    return TRUE;
}

HGLRC WINAPI wglGetCurrentContext() { return currentContext; }

HDC WINAPI wglGetCurrentDC() { return currentDC; }

// The layer draws its parts only with a context current on this window.
void wgl_drawLayerParts(HDC dc) {
    if (wgl_dcHasWindow(dc) && currentContext && currentDC && currentDC->window == dc->window) {
        overlay_draw(dc->window);
    }
}

BOOL WINAPI SwapBuffers(HDC dc) {
    if (!wgl_dcHasWindow(dc) || !dc->window->sdl) {
        return FALSE;
    }
    wgl_drawLayerParts(dc);
    sdlContext_swap(dc->window->sdl);
    if (swapObserver) {
        swapObserver(dc);
    }
    return TRUE;
}

void platform_observe::setSwapObserver(SwapObserver observer) { swapObserver = observer; }

void wgl_reset() {
    wglMakeCurrent(nullptr, nullptr);
    while (!contexts.empty()) {
        wglDeleteContext(contexts.back());
    }
}
