// Runs the whole game, as `quorvax` does, and reports how it kept going:
// world ticks a second, the message boxes it showed (shown for real, and
// counted) and the process's peak memory.
//   quorvax_ticks [seconds] [-- OPTION...]   (in the folder that holds the textures)
// Options after "--" are the layer's, as the game takes them.
// The ticks are counted over the given time from the first timer message
// after the last box was closed, so the time a box stands waiting for OK
// does not count; after that time the window is closed as by its close box.
#include "app/resource_tables.h"
#include "platform/observe.h"
#include "platform/program.h"
#include "platform/win32.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double countSeconds = 5.0;
Clock::time_point countingFrom;
long ticks = 0;
int boxes = 0;
bool counting = false;
bool closing = false;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A box holds the game up while it is shown: the ticks are counted again
// from the first one after it.
void countBox(HWND, LPCSTR text, LPCSTR, UINT) {
    ++boxes;
    std::printf("box %d: %s\n", boxes, text ? text : "");
    std::fflush(stdout);
    counting = false;
}

void watchDispatch(const MSG& message) {
    if (message.message != WM_TIMER || closing) {
        return;
    }
    if (!counting) {
        counting = true;
        countingFrom = Clock::now();
        ticks = 0;
        return;
    }
    ++ticks;
    double elapsed = secondsSince(countingFrom);
    if (elapsed >= countSeconds) {
        closing = true;
        std::printf("ticks per second: %.1f (%ld over %.2f s)\n", ticks / elapsed, ticks, elapsed);
        PostMessageA(message.hwnd, WM_CLOSE, 0, 0);
    }
}

}  // namespace

int main(int argc, char** argv) {
    int rest = 1;
    if (argc > 1 && std::strcmp(argv[1], "--") != 0) {
        countSeconds = std::atof(argv[1]);
        rest = 2;
    }
    std::vector<char*> layerArguments{argv[0]};
    if (rest < argc && std::strcmp(argv[rest], "--") == 0) {
        layerArguments.insert(layerArguments.end(), argv + rest + 1, argv + argc);
    }
    platform_observe::setMessageBoxObserver(countBox);
    platform_observe::setDispatchObserver(watchDispatch);
    platform_setResources(gameResources);
    int result = platform_runWinMain(static_cast<int>(layerArguments.size()), layerArguments.data(),
                                     WinMain);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("boxes: %d\n", boxes);
    std::printf("peak memory: %.0f MB\n", usage.ru_maxrss / 1024.0);
    std::printf("exit code %d\n", result);
    return result;
}
