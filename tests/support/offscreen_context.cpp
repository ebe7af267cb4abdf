/*
 * Keeps one SDL window and its OpenGL context in file-level variables that the other calls work
 * on. Opening comes first; closing also copes with an opening that failed halfway, and resets both
 * variables so that a later suite can open again.
 */
#include "tests/support/offscreen_context.h"

#include <SDL.h>

namespace {

SDL_Window* window = nullptr;
SDL_GLContext context = nullptr;

}  // namespace

bool openGLWindow(int width, int height) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        return false;
    }
    // SDL reads these attributes when the window and context are created, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window = SDL_CreateWindow("gl window", 0, 0, width, height, SDL_WINDOW_OPENGL);
    if (!window) {
        return false;
    }
    context = SDL_GL_CreateContext(window);
    SDL_GL_SetSwapInterval(0);  // the game swaps without waiting for the retrace
    return context != nullptr;
}

void makeGLWindowCurrent() { SDL_GL_MakeCurrent(window, context); }

void swapGLWindow() { SDL_GL_SwapWindow(window); }

const char* glWindowError() { return SDL_GetError(); }

void closeGLWindow() {
    if (context) {
        SDL_GL_DeleteContext(context);
    }
    if (window) {
        SDL_DestroyWindow(window);
    }
    context = nullptr;
    window = nullptr;
    // Comes last, since the context and window must be destroyed while SDL's video is still
    // running.
    SDL_Quit();
}
