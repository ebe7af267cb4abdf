// The cost of putting the game's 640x480 picture on a larger screen: a
// framebuffer object of 640x480 scaled into the largest 4:3 rectangle of one
// of the screen's size (1920x1080, 3840x2160), the rest cleared to black, with
// the linear filter and the nearest one. Drawn with the game's own OpenGL
// context (the benchmarks' main makes it current); the time runs until the
// drawing is done.
#include "tools/scaled_blit.h"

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
BENCHMARK(BM_ScaledBlit)
    ->ArgNames({"width", "height", "linear"})
    ->Args({1920, 1080, 1})
    ->Args({1920, 1080, 0})
    ->Args({3840, 2160, 1})
    ->Args({3840, 2160, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
