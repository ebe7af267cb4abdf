// DirectDraw's display-mode part: exclusive full screen at a given size. By
// default no display mode changes: the window covers its monitor at the
// monitor's own mode and shows the program's picture scaled, as a screen of
// that size would (wgl.cpp, sdl/offscreen.cpp). With --mode-switch the
// display really takes the mode, set on the output the window is on, with the
// window over that output; the desktop's own setting comes back when the
// object is released, when the window goes or is minimised, and however the
// process ends: at exit here, and from a fatal signal, a lost display or the
// watcher (x11/desktop_mode.cpp). With --window nothing changes at all.
#include "platform/ddraw.h"
#include "win32/win32_rules.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The window that holds the display in the game's mode, and that mode's
// size; the window keeps the hold while it is minimised and the desktop has
// its mode back (ddraw_restoreDesktopMode), until it is released or destroyed.
HWND holder = nullptr;
int heldWidth = 0, heldHeight = 0;
HWND scaledWindow = nullptr;  // the window shown scaled over its monitor

// Back to a window of its own size, unscaled; no mode to give back.
void ddraw_unscale() {
    if (window_isAlive(scaledWindow) && scaledWindow->native) {
        sdlWindow_leaveFullScreen(scaledWindow->native);
        wgl_setScaled(scaledWindow, false);
    }
    scaledWindow = nullptr;
}

void ddraw_release() {
    holder = nullptr;
    desktopMode_putBack();
}

void ddraw_atExit() {
    holder = nullptr;
    desktopMode_putBack();
    video_quit();
}

// The window over the output that shows the game's mode, with no frame.
void ddraw_cover(HWND window, const NativeRect& rect) {
    window_dropFrame(window);
    sdlWindow_cover(window->native, rect.x, rect.y, rect.width, rect.height);
}

// Only one program at a time can hold the display's mode: the copy of the
// game started second is told so.
bool ddraw_displayTakenElsewhere() { return desktopMode_heldElsewhere(); }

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
        if (!window_isAlive(window) || !window->native) {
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
        NativeRect monitor;
        if (!sdlWindow_enterDesktopFullScreen(window->native, &monitor)) {
            module_reportFailure("SetDisplayMode(%u, %u, %u): %s", width, height, bitsPerPixel,
                                 video_error());
            return DDERR_GENERIC;
        }
        // SDL asks the window manager for full screen; where no manager
        // runs, nobody would answer.
        xConnection_coverWhereUnmanaged(sdlWindow_x11(window->native), monitor);
        // Scaled once the window has the monitor's size, where it can tell.
        if (!wgl_setScaled(window, true)) {
            sdlWindow_leaveFullScreen(window->native);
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

    // The display really in the mode asked, on the output under the window.
    HRESULT switchMode(DWORD width, DWORD height, DWORD bitsPerPixel) {
        // Linux cannot change a screen's colour depth: the screen's own
        // stands for any asked.
        if (ddraw_displayTakenElsewhere()) {
            module_reportFailure(
                "SetDisplayMode(%u, %u, %u): another copy of the program holds the display "
                "mode of the X display \"%s\"",
                width, height, bitsPerPixel, module_displayName());
            return DDERR_NOEXCLUSIVEMODE;
        }
        static bool exitArmed = false;
        if (!exitArmed) {
            exitArmed = true;
            std::atexit(ddraw_atExit);
        }
        NativeRect rect;
        std::string sizes;
        switch (desktopMode_take(window, static_cast<int>(width), static_cast<int>(height), &rect,
                                 &sizes)) {
        case DesktopTake::TAKEN:
            break;
        case DesktopTake::NO_SUCH_MODE:
            module_reportFailure(
                "SetDisplayMode(%u, %u, %u): the X display \"%s\" has no "
                "%ux%u mode (its modes: %s)",
                width, height, bitsPerPixel, module_displayName(), width, height, sizes.c_str());
            return DDERR_INVALIDMODE;
        case DesktopTake::HELD_ELSEWHERE:
            module_reportFailure(
                "SetDisplayMode(%u, %u, %u): another copy of the program holds the display "
                "mode of the X display \"%s\"",
                width, height, bitsPerPixel, module_displayName());
            return DDERR_NOEXCLUSIVEMODE;
        case DesktopTake::FAILED:
            module_reportFailure(
                "SetDisplayMode(%u, %u, %u): the X display \"%s\" cannot set a mode "
                "(no RandR 1.2, or the server refused it)",
                width, height, bitsPerPixel, module_displayName());
            return DDERR_GENERIC;
        }
        ddraw_cover(window, rect);
        holder = window;
        heldWidth = static_cast<int>(width);
        heldHeight = static_cast<int>(height);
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

bool ddraw_holds(HWND window) { return window && holder == window; }

void ddraw_restoreDesktopMode() {
    if (holder) {
        desktopMode_putBack();
    }
}

// Where the game's mode cannot be had again (gone from the output, or held
// by another copy meanwhile), the game goes on in a window on the desktop's
// mode, and says why.
bool ddraw_reapplyGameMode() {
    if (!window_isAlive(holder) || !holder->native) {
        return false;
    }
    NativeRect rect;
    std::string sizes;
    DesktopTake result = desktopMode_take(holder, heldWidth, heldHeight, &rect, &sizes);
    if (result == DesktopTake::TAKEN) {
        ddraw_cover(holder, rect);
        return true;
    }
    if (result == DesktopTake::HELD_ELSEWHERE) {
        module_reportFailure(
            "the game goes on in a window: another copy of it holds the display's mode");
    } else if (result == DesktopTake::NO_SUCH_MODE) {
        module_reportFailure(
            "the game goes on in a window: the display has no %dx%d mode any more "
            "(its modes: %s)",
            heldWidth, heldHeight, sizes.c_str());
    } else {
        module_reportFailure("the game goes on in a window: the display cannot set %dx%d again",
                             heldWidth, heldHeight);
    }
    holder = nullptr;
    return false;
}

HRESULT WINAPI DirectDrawCreate(GUID* driver, LPDIRECTDRAW* directDraw, IUnknown* outer) {
    if (!directDraw || outer || driver) {
        return DDERR_INVALIDPARAMS;  // the default display's driver only, not aggregated
    }
    if (!module_startVideo()) {
        *directDraw = nullptr;
        return DDERR_GENERIC;
    }
    *directDraw = new DirectDraw;
    return DD_OK;
}
