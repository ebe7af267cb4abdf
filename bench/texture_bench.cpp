// What the enemy's every-frame reload of marble.bmp costs: the file read and
// conversion alone, and the whole load into an OpenGL texture.
#include "image/image.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

std::string marblePath() {
    char* base = SDL_GetBasePath();  // the build folder, beside run/
    std::string path = std::string(base ? base : "./") + "run/marble.bmp";
    SDL_free(base);
    return path;
}

void readAndConvertMarble(benchmark::State& state) {
    std::string path = marblePath();
    for (auto _ : state) {
        BitmapInfoBlock* info = nullptr;
        unsigned char* pixels = loadBitmapFile(path.c_str(), &info);
        if (!pixels) {
            state.SkipWithError("cannot read marble.bmp");
            break;
        }
        unsigned char* rgb = convertToRgb(info, pixels);
        benchmark::DoNotOptimize(rgb);
        std::free(rgb);
        std::free(info);
        std::free(pixels);
    }
}
BENCHMARK(readAndConvertMarble);

void loadMarbleTexture(benchmark::State& state) {
    std::string path = marblePath();
    SDL_Init(SDL_INIT_VIDEO);
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        state.SkipWithError("no OpenGL context");
    } else {
        for (auto _ : state) {
            if (loadTexture(path.c_str()) != 0) {
                state.SkipWithError("cannot load marble.bmp");
                break;
            }
        }
        SDL_GL_DeleteContext(context);
    }
    if (window) {
        SDL_DestroyWindow(window);
    }
    SDL_Quit();
}
BENCHMARK(loadMarbleTexture);

}  // namespace

BENCHMARK_MAIN();
