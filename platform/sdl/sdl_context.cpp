// OpenGL contexts on SDL windows: created, made current, swapped, deleted.
// Contexts are legacy (compatibility) ones on the window's own visual, so
// that the fixed-function calls of OpenGL 1.1 all work.
#include "interfaces/harness.h"
#include "interfaces/sdl_backend.h"
#include "interfaces/upcalls.h"
#include "sdl/native_handles.h"
#include "sdl/sdl_state.h"

NativeContext sdlContext_create(NativeWindow window) {
    // Below version 3, with no profile and no flags, SDL creates the context
    // with glXCreateContext on the window's visual: the legacy kind.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, 0);
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
    return nativeHandles_ofContext(SDL_GL_CreateContext(nativeHandles_window(window)));
}

bool sdlContext_makeCurrent(NativeWindow window, NativeContext context) {
    return SDL_GL_MakeCurrent(nativeHandles_window(window), nativeHandles_context(context)) == 0;
}

void sdlContext_dontWaitForRetrace() { SDL_GL_SetSwapInterval(0); }

void sdlContext_delete(NativeContext context) {
    offscreen_contextGone(nativeHandles_context(context));
    SDL_GL_DeleteContext(nativeHandles_context(context));
}

void sdlContext_swap(NativeWindow window) {
    SDL_GL_SwapWindow(nativeHandles_window(window));
    harness_presented();
}
