// The smallest SDL2 OpenGL programs whose start the game's is set beside
// (make measure):
//   quorvax_minimal_gl           a 640x480 window, a legacy context, one
//                                cleared frame swapped
//   quorvax_minimal_gl --scaled  a borderless window over the whole screen at
//                                the desktop's own mode, a 640x480 picture in a
//                                framebuffer object scaled into its largest
//                                4:3 rectangle and swapped, shown again 60
//                                times a second for 0.4 s so that the screen
//                                can be seen with it; Mesa's software
//                                renderer with the game's settings
// Each prints when its first frame was swapped, in nanoseconds of the
// monotonic clock.
#include "tools/measure/scaled_blit.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

long long nowNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

}  // namespace

int main(int argc, char** argv) {
    bool scaled = argc > 1 && std::strcmp(argv[1], "--scaled") == 0;
    if (scaled) {
        setenv("LP_NUM_THREADS", "1", 0);
        setenv("GALLIVM_PERF", "nopt", 0);
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "minimal_gl: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    Uint32 flags = SDL_WINDOW_OPENGL | (scaled ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    SDL_Window* window = SDL_CreateWindow("minimal", 0, 0, 640, 480, flags);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "minimal_gl: %s\n", SDL_GetError());
        return 1;
    }
    ScaledBlit blit;
    if (scaled) {
        int width = 0, height = 0;
        SDL_GL_GetDrawableSize(window, &width, &height);
        if (!scaledBlit_create(&blit, width, height, false)) {
            std::fprintf(stderr, "minimal_gl: no framebuffer objects\n");
            return 1;
        }
        SDL_GL_SetSwapInterval(0);
        scaledBlit_draw(blit, true);
    } else {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    SDL_GL_SwapWindow(window);
    std::printf("first_swap_ns %lld\n", nowNs());
    std::fflush(stdout);
    for (int shown = 0; scaled && shown < 24; ++shown) {
        SDL_Delay(16);
        SDL_PumpEvents();
        scaledBlit_draw(blit, true);
        SDL_GL_SwapWindow(window);
    }
    if (scaled) {
        scaledBlit_destroy(&blit);
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
