// Runs the whole game, as `quorvax` does, for a fixed time and reports how it
// ran: timer messages (world ticks) and frames per second, the CPU time it
// took, and how long after the process started the first frame was swapped.
//   quorvax_measure [seconds]   (run it in the folder that holds the textures)
#include "platform/testing.h"
#include "platform/win32.h"

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double measureSeconds = 10.0;
Clock::time_point mainStarted;
Clock::time_point firstSwap;
Clock::time_point countingFrom;
long timerMessages = 0;
long frames = 0;
bool counting = false;
bool closing = false;
rusage usageAtStart{};

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double cpuSeconds(const rusage& usage) {
    auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// How long the process had been running when main began, from its start
// time in /proc (in clock ticks, so to 10 ms).
double secondsBeforeMain() {
    std::ifstream file("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    size_t end = stat.rfind(')');
    if (end == std::string::npos) {
        return 0.0;
    }
    std::istringstream fields(stat.substr(end + 2));
    std::string field;
    // After the name come state (field 3) ... starttime (field 22).
    for (int index = 3; index < 22 && fields >> field; ++index) {
    }
    unsigned long long startTicks = 0;
    fields >> startTicks;
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    double sinceBoot = now.tv_sec + now.tv_nsec / 1e9;
    double startedAt = static_cast<double>(startTicks) / sysconf(_SC_CLK_TCK);
    double before = sinceBoot - startedAt - secondsSince(mainStarted);
    return before > 0 ? before : 0.0;
}

// The counting starts with the first timer message, once the game runs, and
// ends after the set time with a close, as the window's close box gives.
void watchDispatch(const MSG& message) {
    if (message.message != WM_TIMER) {
        return;
    }
    if (!counting && !closing) {
        counting = true;
        countingFrom = Clock::now();
        frames = 0;
        getrusage(RUSAGE_SELF, &usageAtStart);
    }
    if (!counting) {
        return;
    }
    ++timerMessages;
    if (secondsSince(countingFrom) >= measureSeconds) {
        double elapsed = secondsSince(countingFrom);
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        counting = false;
        closing = true;
        std::printf("over %.2f s:\n", elapsed);
        std::printf("  world ticks (WM_TIMER): %ld, %.1f per second\n", timerMessages,
                    timerMessages / elapsed);
        std::printf("  frames swapped:         %ld, %.1f per second\n", frames, frames / elapsed);
        std::printf("  CPU time: %.2f s, %.0f%% of one core\n",
                    cpuSeconds(usage) - cpuSeconds(usageAtStart),
                    100.0 * (cpuSeconds(usage) - cpuSeconds(usageAtStart)) / elapsed);
        PostMessageA(message.hwnd, WM_CLOSE, 0, 0);
    }
}

void watchSwap(HDC) {
    if (firstSwap == Clock::time_point{}) {
        firstSwap = Clock::now();
    }
    if (counting) {
        ++frames;
    }
}

}  // namespace

int main(int argc, char** argv) {
    mainStarted = Clock::now();
    if (argc > 1) {
        measureSeconds = std::atof(argv[1]);
    }
    double beforeMain = secondsBeforeMain();
    platform_testing::setDispatchObserver(watchDispatch);
    platform_testing::setSwapObserver(watchSwap);
    char noArguments[] = "";
    int result = WinMain(GetModuleHandleA(nullptr), nullptr, noArguments, SW_SHOWDEFAULT);
    if (firstSwap != Clock::time_point{}) {
        double fromMain = std::chrono::duration<double>(firstSwap - mainStarted).count();
        std::printf("first frame swapped %.0f ms after main began, %.0f ms after the process "
                    "started (to 10 ms)\n",
                    1000 * fromMain, 1000 * (fromMain + beforeMain));
    }
    std::printf("exit code %d\n", result);
    return result;
}
