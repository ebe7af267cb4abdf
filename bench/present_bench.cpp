// The cost of putting the game's 640x480 picture on a larger screen
// (1920x1080, 3840x2160), with the linear filter and the nearest one: the
// probe's blit of one framebuffer object into another of the screen's size,
// and the layer's own present of its offscreen picture onto the window, made
// that size. Drawn with the game's own OpenGL context (the benchmarks' main
// makes it current); the time runs until the drawing is done.
#include "platform/interfaces/sdl_backend.h"
#include "platform/win32/win32_rules.h"
#include "screens.h"
#include "tools/measure/scaled_blit.h"

#include <SDL.h>

#include <benchmark/benchmark.h>

namespace {

void BM_ScaledBlit(benchmark::State& state) {
    ScaledBlit blit;
    if (!scaledBlit_create(&blit, static_cast<int>(state.range(0)),
                           static_cast<int>(state.range(1)), true)) {
        state.SkipWithError("no framebuffer objects");
        return;
    }
    bool linear = state.range(2) != 0;
    for (auto _ : state) {
        scaledBlit_draw(blit, linear);
        glFinish();
    }
    scaledBlit_destroy(&blit);
}
BENCHMARK(BM_ScaledBlit)->Apply(onBothScreens);

// The layer's present, as SwapBuffers makes it before the swap itself: the
// game's window grown to the screen's size (no window manager on the
// benchmarks' display stops it), the picture in the layer's framebuffer;
// "linear" 0 is the whole-number scaling with the nearest filter.
void BM_LayerPresent(benchmark::State& state) {
    int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    bool nearest = state.range(2) == 0;
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    PIXELFORMATDESCRIPTOR format{};
    format.cColorBits = 24;
    format.cDepthBits = 16;
    Offscreen offscreen;
    if (!window || !offscreen_offered() || !offscreen_make(&offscreen, 640, 480, format)) {
        state.SkipWithError("no framebuffer objects");
        return;
    }
    // Mesa reads the window's size again at a swap.
    SDL_SetWindowSize(window, width, height);
    SDL_PumpEvents();
    offscreen_bind(nullptr);
    SDL_GL_SwapWindow(window);
    offscreen_bind(&offscreen);
    glClearColor(0.2f, 0.4f, 0.6f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    ScreenPlacement placement = scaledScreen_place(640, 480, width, height, nearest);
    for (auto _ : state) {
        offscreen_present(offscreen, placement, nearest, true);  // the whole picture at once
        glFinish();
    }
    offscreen_bind(nullptr);
    offscreen_delete(&offscreen);
    SDL_SetWindowSize(window, 640, 480);
    SDL_PumpEvents();
}
BENCHMARK(BM_LayerPresent)->Apply(onBothScreens);

}  // namespace
