// The cost of a frame at 640x480 on the machine's OpenGL, and of the world's
// per-tick and per-frame work, with the game's own textures.
#include "app/app.h"
#include "platform/testing.h"
#include "render/render.h"
#include "world/world.h"

#include "tests/support/offscreen_context.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

int noBox(HWND, LPCSTR, LPCSTR, UINT) { return IDOK; }

void startWorld() {
    randomState = 1;
    initWorld();
}

void BM_FrameAndSwap(benchmark::State& state) {
    startWorld();
    enemy[0].active = state.range(0) ? 1 : 0;
    for (auto _ : state) {
        renderFrame();
        swapGLWindow();  // presenting the back buffer waits for the frame's drawing
        enemy[0].active = state.range(0) ? 1 : 0;  // the frame's collision test may take it out
        enemy[0].z = -999;
    }
}
BENCHMARK(BM_FrameAndSwap)->ArgName("enemy")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Tick(benchmark::State& state) {
    startWorld();
    for (auto _ : state) {
        tickWorld();
    }
}
BENCHMARK(BM_Tick);

void BM_Collisions(benchmark::State& state) {
    startWorld();
    // Every shot slot in play, none near anything, so no test stops early.
    for (int i = 0; i < SHOT_COUNT; ++i) {
        shots[i].active = 1;
        shots[i].x = 5000;
        shots[i].y = 5000;
        shots[i].z = 5000;
    }
    for (auto _ : state) {
        shotsHitEnemy();
        shotsHitAsteroids();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Collisions);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (!openGLWindow(640, 480)) {
        std::fprintf(stderr, "no OpenGL window\n");
        return 1;
    }
    // The game's own textures, in the folder the game runs in, beside this program.
    char* base = SDL_GetBasePath();
    std::filesystem::current_path(std::filesystem::path(base ? base : "./") / "run");
    SDL_free(base);
    platform_testing::setMessageBoxHook(noBox);
    startWorld();
    setupRenderer();
    resizeViewport(640, 480);
    benchmark::RunSpecifiedBenchmarks();
    closeGLWindow();
    return 0;
}
