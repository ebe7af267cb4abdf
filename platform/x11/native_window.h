// The X connection and window behind an SDL window, for what the layer asks
// of the X server that SDL does not offer: one lookup for every room that
// needs it.
#pragma once

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

// SDL's X connection of the window, and its X window where asked; null where
// there is no window or it is not on X11.
inline Display* x11_displayOf(SDL_Window* window, ::Window* xWindow = nullptr) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return nullptr;
    }
    if (xWindow) {
        *xWindow = info.info.x11.window;
    }
    return info.info.x11.display;
}
