// The screens the present benchmarks scale the game's 640x480 picture onto:
// 1920x1080 and 3840x2160, with the linear filter and with the nearest one
// ("linear" 0), each timed to the end of its drawing.
#pragma once

#include <benchmark/benchmark.h>

inline void onBothScreens(benchmark::internal::Benchmark* run) {
    run->ArgNames({"width", "height", "linear"})
        ->Args({1920, 1080, 1})
        ->Args({1920, 1080, 0})
        ->Args({3840, 2160, 1})
        ->Args({3840, 2160, 0})
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}
