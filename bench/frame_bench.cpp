// The cost of a frame at 640x480 on the machine's OpenGL, and of the world's
// per-tick and per-frame work. The textures are written into a scratch
// working directory, as the game finds them beside itself.
#include "app/app.h"
#include "platform/testing.h"
#include "render/render.h"
#include "world/world.h"

#include "tests/support/offscreen_context.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

void writeBitmap(const char* name, int size, unsigned char shade) {
    std::ofstream out(name, std::ios::binary);
    auto put = [&](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xff));
    };
    uint32_t rowBytes = (3 * size + 3) & ~3u;
    out.put('B');
    out.put('M');
    put(54 + rowBytes * size, 4);
    put(0, 4);
    put(54, 4);
    put(40, 4);
    put(size, 4);
    put(size, 4);
    put(1, 2);
    put(24, 2);
    for (int i = 0; i < 6; ++i) put(0, 4);
    for (int row = 0; row < size; ++row) {
        for (uint32_t i = 0; i < rowBytes; ++i) out.put(static_cast<char>(shade + (i * row) % 64));
    }
}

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
    auto scratch = std::filesystem::temp_directory_path() / "quorvax-bench";
    std::filesystem::create_directories(scratch);
    std::filesystem::current_path(scratch);
    // The game's own texture size: 64 by 64.
    writeBitmap("red.bmp", 64, 128);
    writeBitmap("marble.bmp", 64, 64);
    platform_testing::setMessageBoxHook(noBox);
    startWorld();
    setupRenderer();
    resizeViewport(640, 480);
    benchmark::RunSpecifiedBenchmarks();
    closeGLWindow();
    std::filesystem::remove_all(scratch);
    return 0;
}
