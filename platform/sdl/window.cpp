// SDL's windows: what the Win32 windows and DirectDraw ask of the native
// window under them.
#include "internal.h"
#include "x11/native_window.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <vector>

void sdlWindow_raise(SDL_Window* window) { SDL_RaiseWindow(window); }

void sdlWindow_setClassName(const char* name) {
    // X11 windows have a class too, by which desktops match them to the
    // program's launcher. SDL reads it from its environment variable, once,
    // when its video starts; one the user set stays.
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", name, 0);
}

namespace {

// The monitor asked for where there is one of that number; else the one the
// pointer is on, where the player is looking.
int sdlWindow_chooseDisplay(int asked) {
    int count = SDL_GetNumVideoDisplays();
    if (asked >= 0 && asked < count) {
        return asked;
    }
    if (asked >= 0) {
        module_reportFailure(
            "there is no monitor %d (monitors 0 to %d): playing on the one "
            "the pointer is on",
            asked, count - 1);
    }
    SDL_Point pointer{};
    SDL_GetGlobalMouseState(&pointer.x, &pointer.y);
    for (int display = 0; display < count; ++display) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(display, &bounds) == 0 && SDL_PointInRect(&pointer, &bounds)) {
            return display;
        }
    }
    return 0;
}

}  // namespace

SDL_Window* sdlWindow_create(const char* title, int x, int y, int width, int height,
                             bool resizable) {
    // The program's coordinates are those of its monitor.
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(sdlWindow_chooseDisplay(entry_options().display), &bounds) == 0) {
        x += bounds.x;
        y += bounds.y;
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    if (resizable) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    SDL_Window* window = SDL_CreateWindow(title, x, y, width, height, flags);
    if (!window) {
        video_reportNoWindow(title, flags);
    }
    return window;
}

SDL_Window* sdlWindow_createOnVisual(SDL_Window* like, const char* title, int width, int height,
                                     unsigned long visualId) {
    int x = 0, y = 0;
    SDL_GetWindowPosition(like, &x, &y);
    Uint32 flags =
        SDL_GetWindowFlags(like) & (SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    char hint[32];
    std::snprintf(hint, sizeof hint, "%lu", visualId);
    SDL_SetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID, hint);
    SDL_Window* fresh = SDL_CreateWindow(title, x, y, width, height, flags);
    SDL_ResetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID);
    return fresh;
}

void sdlWindow_destroy(SDL_Window* window) { SDL_DestroyWindow(window); }

void sdlWindow_show(SDL_Window* window) { SDL_ShowWindow(window); }

void sdlWindow_hide(SDL_Window* window) { SDL_HideWindow(window); }

void sdlWindow_minimize(SDL_Window* window) { SDL_MinimizeWindow(window); }

void sdlWindow_maximize(SDL_Window* window) { SDL_MaximizeWindow(window); }

void sdlWindow_restore(SDL_Window* window) { SDL_RestoreWindow(window); }

Uint32 sdlWindow_id(SDL_Window* window) { return SDL_GetWindowID(window); }

void sdlWindow_size(SDL_Window* window, int* width, int* height) {
    SDL_GetWindowSize(window, width, height);
}

bool sdlWindow_isMaximized(SDL_Window* window) {
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_MAXIMIZED) != 0;
}

bool sdlWindow_hasModeOfItsOwn(SDL_Window* window) {
    Uint32 flags = SDL_GetWindowFlags(window);
    return (flags & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN;
}

void sdlWindow_dropBorders(SDL_Window* window) { SDL_SetWindowBordered(window, SDL_FALSE); }

bool sdlWindow_isFullScreen(SDL_Window* window) {
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

namespace {

// After asking the window manager for full screen, SDL waits for the window
// to move or change size, up to 100 ms; the game stands still meanwhile. A
// borderless window already at the screen's origin and size (640x480 on a
// 640x480 mode) changes neither, and SDL waits the whole time. Moved one
// pixel aside just before, by the manager, it always changes: SDL's wait ends
// with the manager's answer, about 10 ms. The move goes to the server
// directly, without SDL's own wait for it, and full screen covers it; the
// manager keeps it as the window's place outside full screen, so the
// return from a minimised mode switch (SDL takes full screen again then)
// ends its wait early too.
bool sdlWindow_fullScreenWithoutWait(SDL_Window* window, Uint32 flags) {
    ::Window xWindow = None;
    Display* display = nullptr;
    if (!(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) &&
        (display = x11_displayOf(window, &xWindow))) {
        int x = 0, y = 0;
        SDL_GetWindowPosition(window, &x, &y);
        XMoveWindow(display, xWindow, x + 1, y);
        XFlush(display);
    }
    return SDL_SetWindowFullscreen(window, flags) == 0;
}

}  // namespace

bool sdlWindow_enterFullScreen(SDL_Window* window, const SDL_DisplayMode& mode) {
    return SDL_SetWindowDisplayMode(window, &mode) == 0 &&
           sdlWindow_fullScreenWithoutWait(window, SDL_WINDOW_FULLSCREEN);
}

void sdlWindow_leaveFullScreen(SDL_Window* window) { SDL_SetWindowFullscreen(window, 0); }

void sdlWindow_cover(SDL_Window* window, int x, int y, int width, int height) {
    SDL_SetWindowSize(window, width, height);
    SDL_SetWindowPosition(window, x, y);
    SDL_RaiseWindow(window);
}

// SDL asks the window manager for full screen; where no manager runs, nobody
// would answer, and the window is moved over its monitor here.
bool sdlWindow_enterDesktopFullScreen(SDL_Window* window) {
    if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        return false;
    }
    ::Window xWindow = None;
    Display* display = x11_displayOf(window, &xWindow);
    SDL_Rect bounds;
    if (!display || SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &bounds) != 0) {
        return true;
    }
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool managed =
        XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, AnyPropertyType,
                           &type, &format, &count, &after, &data) == Success &&
        count > 0;
    if (data) {
        XFree(data);
    }
    if (!managed) {
        XMoveResizeWindow(display, xWindow, bounds.x, bounds.y, static_cast<unsigned>(bounds.w),
                          static_cast<unsigned>(bounds.h));
        XFlush(display);
    }
    return true;
}

int sdlWindow_refreshRate(SDL_Window* window) {
    SDL_DisplayMode mode;
    return SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window), &mode) == 0
               ? mode.refresh_rate
               : 0;
}

void sdlWindow_drawableSize(SDL_Window* window, int* width, int* height) {
    SDL_GL_GetDrawableSize(window, width, height);
}

int sdlWindow_display(SDL_Window* window) { return SDL_GetWindowDisplayIndex(window); }

std::vector<SDL_DisplayMode> sdlWindow_modesOfDisplay(int display) {
    std::vector<SDL_DisplayMode> modes;
    for (int i = 0; i < SDL_GetNumDisplayModes(display); ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(display, i, &mode) == 0) {
            modes.push_back(mode);
        }
    }
    return modes;
}

bool sdlWindow_currentModeOfDisplay(int display, SDL_DisplayMode* mode) {
    return SDL_GetCurrentDisplayMode(display, mode) == 0;
}

int sdlWindow_bitsPerPixel(const SDL_DisplayMode& mode) { return SDL_BITSPERPIXEL(mode.format); }
