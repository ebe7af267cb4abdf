// OpenGL contexts on SDL windows: created, made current, swapped, deleted.
// Contexts are legacy (compatibility) ones on the window's own visual, so
// that the fixed-function calls of OpenGL 1.1 all work.
#include "backend.h"
#include "internal.h"

SDL_GLContext sdlContext_create(SDL_Window* window) {
    // Below version 3, with no profile and no flags, SDL creates the context
    // with glXCreateContext on the window's visual: the legacy kind.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, 0);
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
    return SDL_GL_CreateContext(window);
}

bool sdlContext_makeCurrent(SDL_Window* window, SDL_GLContext context) {
    return SDL_GL_MakeCurrent(window, context) == 0;
}

void sdlContext_dontWaitForRetrace() { SDL_GL_SetSwapInterval(0); }

void sdlContext_delete(SDL_GLContext context) { SDL_GL_DeleteContext(context); }

void sdlContext_swap(SDL_Window* window) {
    SDL_GL_SwapWindow(window);
    backend_presented();
}
