// The cost of a frame at 640x480 on the machine's OpenGL, in the game's own
// window, and of the world's per-tick and per-frame work, with the game's
// own textures.
#include "app/app.h"
#include "app/resource_tables.h"
#include "app/resources.h"
#include "platform/interfaces/ui_backend.h"
#include "platform/internal.h"
#include "platform/program.h"
#include "platform/testing.h"
#include "render/render.h"
#include "world/world.h"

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

// A frame as the player sees it, drawn into the game's own window, and the
// menu bar over it: none (0); as the layer shows it (1), its picture kept
// while nothing on it changes; or drawn whole again at every swap (2), as it
// is while the player uses it.
void BM_FrameAndSwap(benchmark::State& state) {
    bool withMenuBar = state.range(1) != 0;
    bool barDrawnWhole = state.range(1) == 2;
    startWorld();
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    enemy[0].active = state.range(0) ? 1 : 0;
    for (auto _ : state) {
        renderFrame();
        // Presenting the back buffer waits for the frame's drawing.
        if (barDrawnWhole) {
            overlay_redrawBar();
        }
        if (withMenuBar) {
            SwapBuffers(windowDC);
        } else {
            SDL_GL_SwapWindow(window);
        }
        enemy[0].active = state.range(0) ? 1 : 0;  // the frame's collision test may take it out
        enemy[0].z = -999;
    }
}
BENCHMARK(BM_FrameAndSwap)
    ->ArgNames({"enemy", "menu_bar"})
    ->ArgsProduct({{1, 0}, {2, 1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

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

// The game's window, made as the game makes it: its creation sets the pixel
// format, makes the OpenGL context current and sets the renderer up.
HWND openGameWindow() {
    WNDCLASSA windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = mainWindowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszMenuName = MAKEINTRESOURCEA(MENU_MAIN);
    windowClass.lpszClassName = "QuorvaxBench";
    appInstance = windowClass.hInstance;
    if (!RegisterClassA(&windowClass)) {
        return nullptr;
    }
    HWND window = CreateWindowExA(0, "QuorvaxBench", "Quorvax", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480,
                                  nullptr, nullptr, appInstance, nullptr);
    if (window) {
        ShowWindow(window, SW_SHOW);
    }
    return window;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // The game's own textures, in the folder the game runs in, beside this program.
    char* base = SDL_GetBasePath();
    std::filesystem::current_path(std::filesystem::path(base ? base : "./") / "run");
    SDL_free(base);
    platform_testing::setMessageBoxHook(noBox);
    platform_setResources(gameResources);
    startWorld();
    HWND window = openGameWindow();
    if (!window || !renderContext) {
        std::fprintf(stderr, "no game window with OpenGL\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    DestroyWindow(window);
    return 0;
}
