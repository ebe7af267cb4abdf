// What the enemy's every-frame reload of marble.bmp costs: the file read and
// conversion alone, the whole load into an OpenGL texture, and a whole frame
// with a good marble.bmp beside frames with hostile ones.
#include "image/image.h"
#include "render/render.h"
#include "world/world.h"

#include "tests/support/offscreen_context.h"
#include "tools/generators/bmp_writer.h"

#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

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

// ---- One frame with the enemy in play, beside a good or a hostile marble.bmp ----

void goodMarble(const std::string& runDir) {
    std::filesystem::copy_file(runDir + "/marble.bmp", "marble.bmp");
}

BmpFields hugeSides(uint16_t bits, uint32_t compression, std::vector<uint8_t> pixels) {
    BmpFields f = bmpHeader(16384, 16384, bits, compression);
    f.sizeImage = uint32_t(pixels.size());
    f.pixels = std::move(pixels);
    return f;
}

// The dearest file that still loads: 24-bit rows that, with their RGB copy,
// fill the budget.
BmpFields largestWithinBudget() {
    BmpFields f;
    f.width = 4096;
    f.height = int32_t(BITMAP_LOAD_BUDGET / 2 / bmpRowBytes(f)) - 1;
    return f;
}

void frameWithMarble(benchmark::State& state, int which) {
    const std::string runDir = std::filesystem::current_path().string();
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / "quorvax-bench-marble";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directory(dir);
    std::filesystem::current_path(dir);
    switch (which) {
    case 0:
        goodMarble(runDir);
        break;
    case 1:
        writeBytes("marble.bmp", bmpBytes(hugeSides(1, BI_RGB, {0})));
        break;
    case 2:
        writeBytes("marble.bmp", bmpBytes(hugeSides(8, 1, {0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0, 1})));
        break;
    case 3:
        mkfifo("marble.bmp", 0600);
        break;
    case 4:
        std::filesystem::create_directory("marble.bmp");
        break;
    case 5:
        writeBytes("marble.bmp", bmpBytes(largestWithinBudget()));
        break;
    }
    randomState = 1;
    initWorld();
    for (auto _ : state) {
        renderFrame();
        swapGLWindow();
        enemy[0].active = 1;  // the frame's collision test may take it out
    }
    std::filesystem::current_path(runDir);
    std::filesystem::remove_all(dir);
}
BENCHMARK_CAPTURE(frameWithMarble, good, 0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(frameWithMarble, oneBit16384Squared, 1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(frameWithMarble, runs16384Squared, 2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(frameWithMarble, namedPipe, 3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(frameWithMarble, folder, 4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(frameWithMarble, largestWithinBudget, 5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
