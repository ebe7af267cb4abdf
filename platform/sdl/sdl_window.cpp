// SDL's windows: what the Win32 windows and DirectDraw ask of the native
// window under them.
#include "interfaces/sdl_backend.h"
#include "interfaces/upcalls.h"
#include "sdl/native_handles.h"
#include "sdl/sdl_state.h"

#include <SDL_syswm.h>

#include <algorithm>
#include <cstdio>

namespace {

// Creates, moves between states and queries SDL windows for callers that hold only opaque
// NativeWindow handles. Each call that takes a handle turns it back into SDL's pointer through
// this helper, and the two creating calls wrap the new pointer again. Nothing is kept here between
// calls: the state lives in SDL. The class name has to be set before video_init starts SDL's
// video, and the windows can be created only after it.
SDL_Window* sdl(NativeWindow window) { return nativeHandles_window(window); }

}  // namespace

void sdlWindow_raise(NativeWindow window) { SDL_RaiseWindow(sdl(window)); }

void sdlWindow_setClassName(const char* name) {
    // X11 windows have a class too, and Wayland's an application id, by
    // which desktops match them to the program's launcher. SDL reads them
    // from its environment variables, once, when its video starts; one the
    // user set stays.
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", name, 0);
    SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", name, 0);
}

namespace {

// The monitor asked for where there is one of that number; else the one the
// pointer is on, where the player is looking.
int sdlWindow_chooseDisplay(int asked) {
    // A negative number, or one past the last monitor, falls through to the pointer search: with
    // two monitors, asking for 2 does so.
    if (asked >= 0 && asked < SDL_GetNumVideoDisplays()) {
        return asked;
    }
    int count = SDL_GetNumVideoDisplays();
    SDL_Point pointer{};
    SDL_GetGlobalMouseState(&pointer.x, &pointer.y);
    for (int display = 0; display < count; ++display) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(display, &bounds) == 0 && SDL_PointInRect(&pointer, &bounds)) {
            return display;
        }
    }
    // The pointer lay in no monitor's readable bounds, so the first monitor serves.
    return 0;
}

}  // namespace

int sdlWindow_monitorCount() { return SDL_GetNumVideoDisplays(); }

NativeWindow sdlWindow_create(const char* title, int monitor, int x, int y, int width, int height,
                              bool resizable, bool pixelSized) {
    sdlWindow_tearDownLetGo();
    // The program's coordinates are those of its monitor.
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(sdlWindow_chooseDisplay(monitor), &bounds) == 0) {
        x += bounds.x;
        y += bounds.y;
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    if (resizable) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    if (pixelSized) {
        flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    }
    return nativeHandles_ofWindow(SDL_CreateWindow(title, x, y, width, height, flags));
}

NativeWindow sdlWindow_createWithBits(NativeWindow like, const char* title, int width, int height,
                                      const PIXELFORMATDESCRIPTOR& format) {
    sdlWindow_tearDownLetGo();
    int x = 0, y = 0;
    SDL_GetWindowPosition(sdl(like), &x, &y);
    Uint32 flags =
        SDL_GetWindowFlags(sdl(like)) &
        (SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    // SDL's EGL takes, of the configs with at least these bits, the first
    // whose colour and alpha bits are these exactly; EGL lists those with
    // the fewest depth and stencil bits first.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, format.cRedBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, format.cGreenBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, format.cBlueBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, format.cAlphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, format.cDepthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, format.cStencilBits);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, (format.dwFlags & PFD_DOUBLEBUFFER) != 0);
    return nativeHandles_ofWindow(SDL_CreateWindow(title, x, y, width, height, flags));
}

NativeWindow sdlWindow_createOnVisual(NativeWindow like, const char* title, int width, int height,
                                      unsigned long visualId) {
    sdlWindow_tearDownLetGo();
    int x = 0, y = 0;
    SDL_GetWindowPosition(sdl(like), &x, &y);
    Uint32 flags = SDL_GetWindowFlags(sdl(like)) &
                   (SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    char hint[32];
    std::snprintf(hint, sizeof hint, "%lu", visualId);
    SDL_SetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID, hint);
    SDL_Window* fresh = SDL_CreateWindow(title, x, y, width, height, flags);
    SDL_ResetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID);
    return nativeHandles_ofWindow(fresh);
}

void sdlWindow_tearDownLetGo() {
    std::vector<SDL_Window*>& letGo = sdlState().windows.letGo;
    for (SDL_Window* window : letGo) {
        SDL_DestroyWindow(window);
    }
    letGo.clear();
}

void sdlWindow_destroy(NativeWindow window) {
    // On Wayland SDL's teardown waits twice for the compositor's answer,
    // which a compositor busy composing can be slow to give: the window is
    // off the screen already, so the wait is put off to the next window
    // made, and at the process's end the compositor reclaims it unasked.
    if (video_driver() == VideoDriver::WAYLAND) {
        sdlState().windows.letGo.push_back(sdl(window));
        return;
    }
    SDL_DestroyWindow(sdl(window));
}

void sdlWindow_show(NativeWindow window) { SDL_ShowWindow(sdl(window)); }

void sdlWindow_hide(NativeWindow window) { SDL_HideWindow(sdl(window)); }

void sdlWindow_minimize(NativeWindow window) { SDL_MinimizeWindow(sdl(window)); }

void sdlWindow_maximize(NativeWindow window) { SDL_MaximizeWindow(sdl(window)); }

void sdlWindow_restore(NativeWindow window) { SDL_RestoreWindow(sdl(window)); }

void sdlWindow_size(NativeWindow window, int* width, int* height) {
    SDL_GetWindowSize(sdl(window), width, height);
}

bool sdlWindow_isMaximized(NativeWindow window) {
    return (SDL_GetWindowFlags(sdl(window)) & SDL_WINDOW_MAXIMIZED) != 0;
}

void sdlWindow_dropBorders(NativeWindow window) { SDL_SetWindowBordered(sdl(window), SDL_FALSE); }

void sdlWindow_leaveFullScreen(NativeWindow window) { SDL_SetWindowFullscreen(sdl(window), 0); }

void sdlWindow_cover(NativeWindow window, int width, int height) {
    SDL_SetWindowSize(sdl(window), width, height);
    SDL_RaiseWindow(sdl(window));
}

// The monitor's rectangle is written only if its bounds can be read; otherwise it keeps the
// caller's values, though the result is still true.
bool sdlWindow_enterDesktopFullScreen(NativeWindow window, NativeRect* monitor) {
    if (SDL_SetWindowFullscreen(sdl(window), SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        return false;
    }
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(sdl(window)), &bounds) == 0) {
        *monitor = NativeRect{bounds.x, bounds.y, bounds.w, bounds.h};
    }
    return true;
}

NativeRect sdlWindow_place(NativeWindow window) {
    NativeRect place;
    SDL_GetWindowPosition(sdl(window), &place.x, &place.y);
    SDL_GetWindowSize(sdl(window), &place.width, &place.height);
    return place;
}

void sdlWindow_frame(NativeWindow window, const NativeRect& place) {
    // The title bar is what the player takes the window by: that part of it
    // must be on a monitor, else the window comes back in the middle of its own.
    SDL_Point title{place.x + place.width / 2, place.y + 8};
    bool onMonitor = false;
    for (int display = 0; display < SDL_GetNumVideoDisplays(); ++display) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(display, &bounds) == 0 && SDL_PointInRect(&title, &bounds)) {
            onMonitor = true;
        }
    }
    SDL_SetWindowBordered(sdl(window), SDL_TRUE);
    SDL_SetWindowSize(sdl(window), place.width, place.height);
    int centred = static_cast<int>(
        SDL_WINDOWPOS_CENTERED_DISPLAY(std::max(0, SDL_GetWindowDisplayIndex(sdl(window)))));
    SDL_SetWindowPosition(sdl(window), onMonitor ? place.x : centred,
                          onMonitor ? place.y : centred);
}

void sdlWindow_drawable(NativeWindow window, int* width, int* height, int* refresh) {
    SDL_GL_GetDrawableSize(sdl(window), width, height);
    SDL_DisplayMode mode;
    *refresh = SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(sdl(window)), &mode) == 0
                   ? mode.refresh_rate
                   : 0;
}

X11Window sdlWindow_x11(NativeWindow window) {
    SDL_SysWMinfo info;
    // SDL checks this version before it fills in the record, so it must be set first.
    SDL_VERSION(&info.version);
    // The subsystem is checked before the X11 member of the union is read, as that member means
    // something only under X11.
    if (!window || !SDL_GetWindowWMInfo(sdl(window), &info) || info.subsystem != SDL_SYSWM_X11) {
        return X11Window{};
    }
    return X11Window{info.info.x11.display, info.info.x11.window};
}

WaylandWindow sdlWindow_wayland(NativeWindow window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(sdl(window), &info) ||
        info.subsystem != SDL_SYSWM_WAYLAND) {
        return WaylandWindow{};
    }
    return WaylandWindow{info.info.wl.display, info.info.wl.surface};
}
