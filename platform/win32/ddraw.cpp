// DirectDraw's display-mode part: exclusive full screen at a given size. By
// default no display mode changes: the window covers its monitor at the
// monitor's own mode and shows the program's picture scaled, as a screen of
// that size would (wgl.cpp, sdl/offscreen.cpp). With --mode-switch the
// display really takes the mode; the desktop's own mode and screen size come
// back when the object is released, when the window goes, and however the
// process ends: at exit here, and from a fatal signal, a lost display or the
// watcher (x11/desktop_mode.cpp). With --window nothing changes at all.
#include "platform/ddraw.h"
#include "internal.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The window that holds the display in the game's mode, and that mode; the
// window keeps the hold while the mode is given back for a while
// (ddraw_restoreDesktopMode), until it is released or destroyed.
HWND holder = nullptr;
SDL_DisplayMode heldMode{};
HWND scaledWindow = nullptr;  // the window shown scaled over its monitor

// Back to a window of its own size, unscaled; no mode to give back.
void ddraw_unscale() {
    if (window_isAlive(scaledWindow) && scaledWindow->sdl) {
        sdlWindow_leaveFullScreen(scaledWindow->sdl);
        wgl_setScaled(scaledWindow, false);
    }
    scaledWindow = nullptr;
}

void ddraw_leaveFullScreen() {
    if (window_isAlive(holder) && holder->sdl && sdlWindow_isFullScreen(holder->sdl)) {
        sdlWindow_leaveFullScreen(holder->sdl);  // SDL gives its desktop mode back
    }
}

// Leaving full screen has SDL put the desktop's mode back; what SDL leaves
// undone (the screen's size, say), the layer's own connection puts right.
void ddraw_release() {
    ddraw_leaveFullScreen();
    holder = nullptr;
    desktopMode_putBack();
}

void ddraw_atExit() {
    ddraw_leaveFullScreen();
    holder = nullptr;
    video_quit();
    desktopMode_putBack();
}

void ddraw_recordDesktop() {
    static bool tried = false;
    if (tried) {
        return;
    }
    tried = true;
    std::atexit(ddraw_atExit);
    desktopMode_record();
}

// "640x480, 800x600": the sizes of the display's modes, for a report.
std::string ddraw_modeSizes(int display) {
    std::string sizes;
    int lastW = 0, lastH = 0;
    for (const SDL_DisplayMode& mode : sdlWindow_modesOfDisplay(display)) {
        if (mode.w == lastW && mode.h == lastH) {
            continue;
        }
        lastW = mode.w;
        lastH = mode.h;
        sizes +=
            (sizes.empty() ? "" : ", ") + std::to_string(mode.w) + "x" + std::to_string(mode.h);
    }
    return sizes.empty() ? "none" : sizes;
}

// The mode of the window's display at the size asked, of the requested
// colour depth or more; else the deepest there is at that size.
bool ddraw_findMode(int display, int width, int height, int bitsPerPixel, SDL_DisplayMode* found) {
    bool any = false;
    int foundBits = 0;
    for (const SDL_DisplayMode& mode : sdlWindow_modesOfDisplay(display)) {
        if (mode.w != width || mode.h != height) {
            continue;
        }
        int bits = sdlWindow_bitsPerPixel(mode);
        bool better = !any || (foundBits < bitsPerPixel && bits > foundBits) ||
                      (bits >= bitsPerPixel && bits < foundBits);
        if (better) {
            *found = mode;
            foundBits = bits;
            any = true;
        }
    }
    return any;
}

class DirectDraw final : public IDirectDraw {
public:
    ULONG AddRef() override { return ++references; }

    ULONG Release() override {
        ULONG left = --references;
        if (left == 0) {
            if (modeSet && holder == window) {
                ddraw_release();
            }
            if (modeSet && scaledWindow == window) {
                ddraw_unscale();
            }
            delete this;
        }
        return left;
    }

    HRESULT SetCooperativeLevel(HWND target, DWORD flags) override {
        bool exclusive = (flags & DDSCL_EXCLUSIVE) != 0;
        bool fullScreen = (flags & DDSCL_FULLSCREEN) != 0;
        if (exclusive != fullScreen || (exclusive && !window_isAlive(target))) {
            return DDERR_INVALIDPARAMS;  // exclusive and full screen go together, with a window
        }
        window = target;
        level = flags;
        return DD_OK;
    }

    HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel) override {
        if (!(level & DDSCL_EXCLUSIVE)) {
            return DDERR_NOEXCLUSIVEMODE;
        }
        if (!window_isAlive(window) || !window->sdl) {
            return DDERR_GENERIC;
        }
        switch (entry_options().screen) {
        case ScreenKind::window:
            return DD_OK;  // the window stays the player's, at whatever size
        case ScreenKind::scaled:
            if (width != static_cast<DWORD>(window->width) ||
                height != static_cast<DWORD>(window->height)) {
                module_reportFailure(
                    "SetDisplayMode(%u, %u, %u): the screen shown is the window's own %dx%d, "
                    "scaled",
                    width, height, bitsPerPixel, window->width, window->height);
                return DDERR_INVALIDMODE;
            }
            if (!wgl_canScale(window)) {
                module_reportFailure(
                    "OpenGL here has no framebuffer objects to scale the picture with: "
                    "switching the display to %ux%u instead",
                    width, height);
                return switchMode(width, height, bitsPerPixel);
            }
            return scale(width, height, bitsPerPixel);
        case ScreenKind::modeSwitch:
            break;
        }
        return switchMode(width, height, bitsPerPixel);
    }

private:
    // The window over its whole monitor at the monitor's mode, drawn
    // offscreen at its own size and shown scaled.
    HRESULT scale(DWORD width, DWORD height, DWORD bitsPerPixel) {
        if (scaledWindow == window) {
            modeSet = true;
            return DD_OK;
        }
        if (!sdlWindow_enterDesktopFullScreen(window->sdl)) {
            module_reportFailure("SetDisplayMode(%u, %u, %u): %s", width, height, bitsPerPixel,
                                 video_error());
            return DDERR_GENERIC;
        }
        // Scaled once the window has the monitor's size, where it can tell.
        if (!wgl_setScaled(window, true)) {
            sdlWindow_leaveFullScreen(window->sdl);
            module_reportFailure(
                "no offscreen framebuffer of %ux%u can be made to scale the picture with: "
                "switching the display to it instead",
                width, height);
            return switchMode(width, height, bitsPerPixel);
        }
        scaledWindow = window;
        modeSet = true;
        return DD_OK;
    }

    HRESULT switchMode(DWORD width, DWORD height, DWORD bitsPerPixel) {
        auto sdl = window->sdl;
        int display = sdlWindow_display(sdl);
        SDL_DisplayMode mode;
        if (display < 0 ||
            !ddraw_findMode(display, static_cast<int>(width), static_cast<int>(height),
                            static_cast<int>(bitsPerPixel), &mode)) {
            module_reportFailure(
                "SetDisplayMode(%u, %u, %u): the X display \"%s\" has no "
                "%ux%u mode (its modes: %s)",
                width, height, bitsPerPixel, module_displayName(), width, height,
                ddraw_modeSizes(display < 0 ? 0 : display).c_str());
            return DDERR_INVALIDMODE;
        }
        ddraw_recordDesktop();
        window_dropFrame(window);
        if (!sdlWindow_enterFullScreen(sdl, mode)) {
            module_reportFailure("SetDisplayMode(%u, %u, %u): %s", width, height, bitsPerPixel,
                                 video_error());
            return DDERR_GENERIC;
        }
        SDL_DisplayMode current{};  // reported as 0x0 where the display cannot tell
        if (!sdlWindow_currentModeOfDisplay(display, &current) || current.w != mode.w ||
            current.h != mode.h) {
            module_reportFailure("SetDisplayMode(%u, %u, %u): the display stayed at %dx%d", width,
                                 height, bitsPerPixel, current.w, current.h);
            sdlWindow_leaveFullScreen(sdl);
            return DDERR_INVALIDMODE;
        }
        holder = window;
        heldMode = mode;
        modeSet = true;
        return DD_OK;
    }

    ULONG references = 1;
    HWND window = nullptr;
    DWORD level = 0;
    bool modeSet = false;
};

}  // namespace

void ddraw_windowGone(HWND window) {
    if (holder == window) {
        desktopMode_withdraw(window);
        ddraw_release();
    }
    if (scaledWindow == window) {
        desktopMode_withdraw(window);  // no wait for it to leave full screen as it goes
        scaledWindow = nullptr;
    }
}

void ddraw_restoreDesktopMode() {
    if (holder) {
        ddraw_leaveFullScreen();
        desktopMode_putBack();
    }
}

bool ddraw_reapplyGameMode() {
    if (!window_isAlive(holder) || !holder->sdl) {
        return false;
    }
    SDL_DisplayMode current;
    bool fullScreen = sdlWindow_isFullScreen(holder->sdl);
    if (fullScreen) {
        if (sdlWindow_currentModeOfDisplay(sdlWindow_display(holder->sdl), &current) &&
            current.w == heldMode.w && current.h == heldMode.h) {
            return true;
        }
        sdlWindow_leaveFullScreen(holder->sdl);
    }
    return sdlWindow_enterFullScreen(holder->sdl, heldMode);
}

HRESULT WINAPI DirectDrawCreate(GUID* driver, LPDIRECTDRAW* directDraw, IUnknown* outer) {
    if (!directDraw || outer || driver) {
        return DDERR_INVALIDPARAMS;  // the default display's driver only, not aggregated
    }
    video_init();
    if (!video_isStarted()) {
        *directDraw = nullptr;
        return DDERR_GENERIC;
    }
    *directDraw = new DirectDraw;
    return DD_OK;
}
