// What the enemy's every-frame reload of marble.bmp costs: the file read and
// conversion alone, and the whole load into an OpenGL texture.
#include "image/image.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

// The benchmark program runs in the game's run folder.
std::string marblePath() { return "marble.bmp"; }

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

// Needs the OpenGL context that the benchmark program keeps current.
void loadMarbleTexture(benchmark::State& state) {
    std::string path = marblePath();
    for (auto _ : state) {
        if (loadTexture(path.c_str()) != 0) {
            state.SkipWithError("cannot load marble.bmp");
            break;
        }
    }
}
BENCHMARK(loadMarbleTexture);

}  // namespace
