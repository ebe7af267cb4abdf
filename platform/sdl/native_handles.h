// The layer's opaque native windows and contexts are SDL's own, passed
// through as they are.
#pragma once

#include "interfaces/handles.h"

#include <SDL.h>

inline SDL_Window* nativeHandles_window(NativeWindow window) {
    return reinterpret_cast<SDL_Window*>(window);
}
inline NativeWindow nativeHandles_ofWindow(SDL_Window* window) {
    return reinterpret_cast<NativeWindow>(window);
}
inline SDL_GLContext nativeHandles_context(NativeContext context) {
    return static_cast<SDL_GLContext>(context);
}
inline NativeContext nativeHandles_ofContext(SDL_GLContext context) {
    return static_cast<NativeContext>(context);
}
