// DirectDraw's display-mode part: exclusive full screen at a given size. By
// default no display mode changes: the window covers its monitor at the
// monitor's own mode and shows the program's picture scaled, as a screen of
// that size would (scaled_screen.cpp). With --mode-switch the
// display really takes the mode, set on the output the window is on, with the
// window over that output; the desktop's own setting comes back when the
// object is released, when the window goes or is minimised, and however the
// process ends: at exit here, and from a fatal signal, a lost display or the
// watcher (x11/desktop_mode.cpp). With --window nothing changes at all.
#include "platform/ddraw.h"
#include "win32/win32_rules.h"
#include "win32/win32_state.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

DDrawState& ddraw_state() { return win32State().ddraw; }

// A window of the desktop's on a compositor: the game draws at the window's
// size in the compositor's units, and where the output has more pixels than
// those (a scale above 1) the picture is shown scaled to them, the menus
// and boxes drawn at them, sharp, as on the full screen. At a scale of 1
// the scaled screen draws it straight. Where no framebuffer can be had,
// the window is drawn straight all the same.
void ddraw_frameScaled(HWND window) {
    bool scaled = module_onWayland();
    window->scaledInFrame = wgl_setScaled(window, scaled) && scaled;
}

// Back to a window of its own size, unscaled; no mode to give back.
void ddraw_unscale() {
    if (window_isAlive(ddraw_state().scaledWindow) && ddraw_state().scaledWindow->native) {
        sdlWindow_leaveFullScreen(ddraw_state().scaledWindow->native);
        ddraw_frameScaled(ddraw_state().scaledWindow);
    }
    ddraw_state().scaledWindow = nullptr;
}

void ddraw_release() {
    ddraw_state().holder = nullptr;
    desktopMode_putBack();
}

void ddraw_atExit() {
    ddraw_state().holder = nullptr;
    desktopMode_putBack();
    video_quit();
}

// However the process ends, the desktop gets its mode back: at exit here;
// from a fatal signal, a stop (Ctrl+Z) or a lost display through the X11
// back end's handlers (x11/signals.cpp); after a SIGKILL, from the watcher
// that the mode's first take starts. Armed once, before the first switch.
void ddraw_armExitDuties() {
    if (ddraw_state().exitArmed) {
        return;
    }
    ddraw_state().exitArmed = true;
    std::atexit(ddraw_atExit);
    signals_arm(desktopMode_putBack, desktopMode_beforeStop, desktopMode_afterContinue);
}

// The window over the output that shows the game's mode, with no frame.
// Moved without waiting for the window manager to answer, so that the game
// draws its next frame at once.
void ddraw_cover(HWND window, const NativeRect& rect) {
    window_dropFrame(window);
    xConnection_moveTo(sdlWindow_x11(window->native), rect.x, rect.y);
    sdlWindow_cover(window->native, rect.width, rect.height);
}

// The program's full screen is the window's, at its size, from now on; the
// player can switch it to a window of the desktop and back.
void ddraw_showsScreen(HWND window, DWORD width, DWORD height, bool windowed, bool switchesMode) {
    DDrawState& state = ddraw_state();
    state.screenWindow = window;
    state.screenWidth = static_cast<int>(width);
    state.screenHeight = static_cast<int>(height);
    state.windowed = windowed;
    state.switchesMode = switchesMode;
}

// The screen's choices as they stand, for the next game.
void ddraw_keepChoices(HWND window) {
    LayerOptions choices = entry_options();
    choices.screen = ddraw_state().windowed ? ScreenKind::window : ScreenKind::scaled;
    if (ddraw_state().windowed && !window->minimized && !sdlWindow_isMaximized(window->native)) {
        choices.window = sdlWindow_place(window->native);
    }
    settings_save(choices);
}

// Full screen to a window of the desktop's, framed, at the place and size it
// had last (at first the program's screen with the menu bar above it, in
// the middle of the monitor).
void ddraw_toWindow(HWND window) {
    DDrawState& state = ddraw_state();
    if (state.switchesMode) {
        state.holder = nullptr;
        desktopMode_putBack();
    } else {
        scaledScreen_stop(window);
        sdlWindow_leaveFullScreen(window->native);
        ddraw_frameScaled(window);
        state.scaledWindow = nullptr;
    }
    NativeRect place = entry_options().window;
    if (place.width <= 0 || place.height <= 0) {
        // Off every monitor: in the middle of the window's own.
        place = NativeRect{INT_MIN / 2, INT_MIN / 2, state.screenWidth,
                           state.screenHeight + (window->menu ? MENU_BAR_HEIGHT : 0)};
    }
    sdlWindow_frame(window->native, place);
    state.windowed = true;
    window_resized(window, place.width, place.height);
}

// A window of the desktop's back to the full screen, scaled or in the
// screen's own mode; where that cannot be had, the window stays and the
// player is told why.
void ddraw_toFullScreen(HWND window) {
    DDrawState& state = ddraw_state();
    if (!window->minimized && !sdlWindow_isMaximized(window->native)) {
        entry_options().window = sdlWindow_place(window->native);
    }
    if (state.switchesMode) {
        NativeRect rect;
        std::string sizes;
        if (desktopMode_heldElsewhere() ||
            desktopMode_take(window, state.screenWidth, state.screenHeight, &rect, &sizes) !=
                DesktopTake::TAKEN) {
            module_reportFailure("the game stays in a window: the display cannot take %dx%d now",
                                 state.screenWidth, state.screenHeight);
            return;
        }
        ddraw_cover(window, rect);
        state.holder = window;
        state.heldWidth = state.screenWidth;
        state.heldHeight = state.screenHeight;
    } else {
        NativeRect monitor;
        if (!sdlWindow_enterDesktopFullScreen(window->native, &monitor)) {
            module_reportFailure("the game stays in a window: %s", video_error());
            return;
        }
        xConnection_coverWhereUnmanaged(sdlWindow_x11(window->native), monitor);
        window->width = state.screenWidth;
        window->height = state.screenHeight;
        window->scaledInFrame = false;
        if (!wgl_setScaled(window, true)) {
            sdlWindow_leaveFullScreen(window->native);
            module_reportFailure(
                "the game stays in a window: no offscreen framebuffer of %dx%d can be made",
                state.screenWidth, state.screenHeight);
            window_resized(window, entry_options().window.width, entry_options().window.height);
            return;
        }
        state.scaledWindow = window;
    }
    state.windowed = false;
    window_resized(window, state.screenWidth, state.screenHeight);
}

class DirectDraw final : public IDirectDraw {
public:
    ULONG AddRef() override { return ++references; }

    ULONG Release() override {
        ULONG left = --references;
        if (left == 0) {
            if (modeSet && ddraw_state().holder == window) {
                ddraw_release();
            }
            if (modeSet && ddraw_state().scaledWindow == window) {
                ddraw_unscale();
            }
            if (modeSet && ddraw_state().screenWindow == window) {
                ddraw_state().screenWindow = nullptr;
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
            // The window stays the player's, at whatever size.
            ddraw_showsScreen(window, width, height, true, false);
            ddraw_frameScaled(window);
            modeSet = true;
            return DD_OK;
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
            if (module_onWayland()) {
                module_reportFailure(
                    "--mode-switch: a Wayland client cannot change the display's mode; "
                    "the game's %ux%u is shown scaled instead",
                    width, height);
                return scale(width, height, bitsPerPixel);
            }
            break;
        }
        return switchMode(width, height, bitsPerPixel);
    }

private:
    // The window over its whole monitor at the monitor's mode, drawn
    // offscreen at its own size and shown scaled.
    HRESULT scale(DWORD width, DWORD height, DWORD bitsPerPixel) {
        if (ddraw_state().scaledWindow == window) {
            ddraw_showsScreen(window, width, height, false, false);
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
        ddraw_state().scaledWindow = window;
        ddraw_showsScreen(window, width, height, false, false);
        modeSet = true;
        return DD_OK;
    }

    // Only one program at a time can hold the display's mode: the copy of
    // the game started second is told so.
    static HRESULT heldElsewhere(DWORD width, DWORD height, DWORD bitsPerPixel) {
        module_reportFailure(
            "SetDisplayMode(%u, %u, %u): another copy of the program holds the display "
            "mode of the X display \"%s\"",
            width, height, bitsPerPixel, module_displayName());
        return DDERR_NOEXCLUSIVEMODE;
    }

    // The display really in the mode asked, on the output under the window.
    HRESULT switchMode(DWORD width, DWORD height, DWORD bitsPerPixel) {
        // Linux cannot change a screen's colour depth: the screen's own
        // stands for any asked.
        if (desktopMode_heldElsewhere()) {
            return heldElsewhere(width, height, bitsPerPixel);
        }
        ddraw_armExitDuties();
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
            return heldElsewhere(width, height, bitsPerPixel);
        case DesktopTake::FAILED:
            module_reportFailure(
                "SetDisplayMode(%u, %u, %u): the X display \"%s\" cannot set a mode "
                "(no RandR 1.2, or the server refused it)",
                width, height, bitsPerPixel, module_displayName());
            return DDERR_GENERIC;
        }
        ddraw_cover(window, rect);
        ddraw_state().holder = window;
        ddraw_state().heldWidth = static_cast<int>(width);
        ddraw_state().heldHeight = static_cast<int>(height);
        ddraw_showsScreen(window, width, height, false, true);
        modeSet = true;
        return DD_OK;
    }

    ULONG references = 1;
    HWND window = nullptr;
    DWORD level = 0;
    bool modeSet = false;
};

}  // namespace

void ddraw_windowEnding(HWND window) {
    if (ddraw_state().screenWindow == window && window->native) {
        ddraw_keepChoices(window);
    }
}

bool ddraw_switchScreen(HWND window) {
    DDrawState& state = ddraw_state();
    if (!window_isAlive(window) || window != state.screenWindow || !window->native) {
        return false;
    }
    if (window->minimized) {
        return true;  // nothing to switch while the screen is away
    }
    // The window manager's answers take SDL a tick's time or more; the
    // game's clock does not run meanwhile.
    uint64_t started = queue_now();
    if (state.windowed) {
        ddraw_toFullScreen(window);
    } else {
        ddraw_toWindow(window);
    }
    ddraw_keepChoices(window);
    timer_holdSince(started);
    return true;
}

void ddraw_windowGone(HWND window) {
    if (ddraw_state().screenWindow == window) {
        ddraw_state().screenWindow = nullptr;
    }
    X11Window native = window->native ? sdlWindow_x11(window->native) : X11Window{};
    if (ddraw_state().holder == window) {
        desktopMode_withdraw(native);
        ddraw_release();
    }
    if (ddraw_state().scaledWindow == window) {
        desktopMode_withdraw(native);  // no wait for it to leave full screen as it goes
        ddraw_state().scaledWindow = nullptr;
    }
}

bool ddraw_holds(HWND window) { return window && ddraw_state().holder == window; }

void ddraw_restoreDesktopMode() {
    if (ddraw_state().holder) {
        desktopMode_putBack();
    }
}

// Where the game's mode cannot be had again (gone from the output, or held
// by another copy meanwhile), the game goes on in a window on the desktop's
// mode, and says why.
bool ddraw_reapplyGameMode() {
    if (!window_isAlive(ddraw_state().holder) || !ddraw_state().holder->native) {
        return false;
    }
    NativeRect rect;
    std::string sizes;
    DesktopTake result = desktopMode_take(ddraw_state().holder, ddraw_state().heldWidth,
                                          ddraw_state().heldHeight, &rect, &sizes);
    if (result == DesktopTake::TAKEN) {
        ddraw_cover(ddraw_state().holder, rect);
        return true;
    }
    if (result == DesktopTake::HELD_ELSEWHERE) {
        module_reportFailure(
            "the game goes on in a window: another copy of it holds the display's mode");
    } else if (result == DesktopTake::NO_SUCH_MODE) {
        module_reportFailure(
            "the game goes on in a window: the display has no %dx%d mode any more "
            "(its modes: %s)",
            ddraw_state().heldWidth, ddraw_state().heldHeight, sizes.c_str());
    } else {
        module_reportFailure("the game goes on in a window: the display cannot set %dx%d again",
                             ddraw_state().heldWidth, ddraw_state().heldHeight);
    }
    ddraw_state().holder = nullptr;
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
