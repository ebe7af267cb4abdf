// The smallest program that presents a 640x480 picture on the whole screen:
// a borderless full-screen window at the desktop's own mode, the picture in
// a framebuffer object scaled into the window's largest 4:3 rectangle and
// swapped, RATE times a second for SECONDS. It prints the processor time that
// takes (every thread), as a share of one core and per present: the figure
// the game's own cost on a large screen is set beside (make measure).
//   quorvax_blit_probe RATE linear|nearest [SECONDS]
// Mesa's software renderer gets one rasteriser thread, as the game's layer
// gives it, unless LP_NUM_THREADS says otherwise.
#include "tools/measure/scaled_blit.h"

#include <SDL.h>
#include <sys/resource.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int64_t nowNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: quorvax_blit_probe RATE linear|nearest [SECONDS]\n");
        return 2;
    }
    double rate = std::atof(argv[1]);
    bool linear = std::strcmp(argv[2], "linear") == 0;
    double seconds = argc > 3 ? std::atof(argv[3]) : 3.0;
    setenv("LP_NUM_THREADS", "1", 0);
    setenv("GALLIVM_PERF", "nopt", 0);
    if (rate <= 0 || SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "blit_probe: %s\n", rate <= 0 ? "no rate" : SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("blit probe", 0, 0, 640, 480,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    ScaledBlit blit;
    int width = 0, height = 0;
    if (context) {
        SDL_GL_GetDrawableSize(window, &width, &height);
    }
    if (!context || !scaledBlit_create(&blit, width, height, false)) {
        std::fprintf(stderr, "blit_probe: no window, context or framebuffer objects: %s\n",
                     SDL_GetError());
        return 1;
    }
    SDL_GL_SetSwapInterval(0);
    // A second of presents first, so that what Mesa builds once is not counted.
    auto present = [&] {
        scaledBlit_draw(blit, linear);
        SDL_GL_SwapWindow(window);
        SDL_PumpEvents();
    };
    auto paced = [&](double duration) {
        int64_t start = nowNs(), period = static_cast<int64_t>(1e9 / rate);
        long count = 0;
        for (int64_t next = start; nowNs() - start < duration * 1e9; next += period) {
            present();
            ++count;
            int64_t wait = next + period - nowNs();
            if (wait > 0) {
                SDL_Delay(static_cast<Uint32>(wait / 1000000));
            }
        }
        return count;
    };
    paced(1.0);
    double cpuFrom = cpuSeconds();
    int64_t from = nowNs();
    long presents = paced(seconds);
    double elapsed = (nowNs() - from) / 1e9, cpu = cpuSeconds() - cpuFrom;
    std::printf(
        "probe_size %dx%d\nprobe_presents_per_s %.1f\nprobe_cpu_percent %.1f\n"
        "probe_ms_per_present %.2f\n",
        width, height, presents / elapsed, 100 * cpu / elapsed, 1000 * cpu / presents);
    scaledBlit_destroy(&blit);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
