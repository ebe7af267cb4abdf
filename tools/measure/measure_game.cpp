// Measures the whole running game, as `quorvax` runs, and prints a table:
// CPU time (every thread counted), world ticks and frames a second, the time
// from a key press sent to the X server to its WM_KEYDOWN, the time to the
// first frame beside the smallest SDL2 OpenGL program's, and the time from
// File > Exit to the end of the process with the desktop's size back. All of
// it on every core, and again pinned to the first two.
//   quorvax_measure [SECONDS]          (in the folder that holds the textures)
// Each figure comes from a process of its own, started by this one: the game
// in this same program (--game SECONDS), and quorvax_minimal_gl beside it.
#include "app/resource_tables.h"
#include "app/resources.h"
#include "platform/observe.h"
#include "platform/program.h"
#include "platform/win32.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

int64_t nowNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

// ---- The game, watched from inside (--game) ----

double measureSeconds = 0;  // 0: start, run briefly, exit
int64_t countingFrom = 0;
bool counting = false;
bool exitChosen = false;
long ticks = 0;
long frames = 0;
long ticksSeen = 0;
rusage usageAtStart{};

// Key presses sent by a thread of its own through XTest, on a connection of
// its own, each stamped just before it goes to the server.
constexpr UINT PRESSED_KEY = 'Q';  // a key the game does nothing with
constexpr int KEY_PRESSES = 200;
std::atomic<int64_t> keySentAt{0};
std::atomic<bool> keyRunning{false};
std::vector<double> keyLatencies;
std::thread keyThread;

void pressKeys() {
    Display* display = XOpenDisplay(nullptr);
    int event = 0, error = 0, major = 0, minor = 0;
    if (!display || !XTestQueryExtension(display, &event, &error, &major, &minor)) {
        std::fprintf(stderr, "quorvax_measure: no XTest: no key latency\n");
        if (display) {
            XCloseDisplay(display);
        }
        return;
    }
    KeyCode key = XKeysymToKeycode(display, XK_q);
    std::mt19937 random(11);
    // Pauses of a few milliseconds, at random, so that the presses fall on
    // every phase of the 10 ms tick and of the frame.
    std::uniform_int_distribution<int> pause(3000, 13000);
    for (int i = 0; i < KEY_PRESSES && keyRunning; ++i) {
        usleep(pause(random));
        keySentAt = nowNs();
        XTestFakeKeyEvent(display, key, True, CurrentTime);
        XFlush(display);
        for (int wait = 0; wait < 500 && keySentAt != 0 && keyRunning; ++wait) {
            usleep(200);
        }
        XTestFakeKeyEvent(display, key, False, CurrentTime);
        XFlush(display);
    }
    XCloseDisplay(display);
}

double cpuSeconds(const rusage& usage) {
    auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void chooseExit(HWND window) {
    exitChosen = true;
    std::printf("exit_chosen_ns %lld\n", static_cast<long long>(nowNs()));
    std::fflush(stdout);
    PostMessageA(window, WM_COMMAND, MAKEWPARAM(CMD_EXIT, 0), 0);  // as the menu item does
}

void reportRun() {
    double elapsed = (nowNs() - countingFrom) / 1e9;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);  // every thread of the process
    std::printf("ticks_per_s %.2f\nframes_per_s %.2f\ncpu_percent %.1f\n", ticks / elapsed,
                frames / elapsed, 100.0 * (cpuSeconds(usage) - cpuSeconds(usageAtStart)) / elapsed);
    std::printf("key_ms");
    for (double latency : keyLatencies) {
        std::printf(" %.3f", latency);
    }
    std::printf("\n");
}

void watchDispatch(const MSG& message) {
    if (message.message == WM_KEYDOWN && message.wParam == PRESSED_KEY) {
        int64_t sent = keySentAt.exchange(0);
        if (sent && counting) {
            keyLatencies.push_back((nowNs() - sent) / 1e6);
        }
        return;
    }
    if (message.message != WM_TIMER || exitChosen) {
        return;
    }
    ++ticksSeen;
    if (measureSeconds <= 0) {
        if (ticksSeen == 30) {  // the game has run for a moment
            chooseExit(message.hwnd);
        }
        return;
    }
    if (!counting) {
        counting = true;
        countingFrom = nowNs();
        getrusage(RUSAGE_SELF, &usageAtStart);
        keyRunning = true;
        keyThread = std::thread(pressKeys);
        return;
    }
    ++ticks;
    if ((nowNs() - countingFrom) / 1e9 >= measureSeconds) {
        reportRun();
        counting = false;
        keyRunning = false;
        keyThread.join();
        chooseExit(message.hwnd);
    }
}

bool swapped = false;
void watchSwap(HDC) {
    if (!swapped) {
        swapped = true;
        std::printf("first_swap_ns %lld\n", static_cast<long long>(nowNs()));
        std::fflush(stdout);
    }
    if (counting) {
        ++frames;
    }
}

int runGame(double seconds) {
    measureSeconds = seconds;
    platform_observe::setDispatchObserver(watchDispatch);
    platform_observe::setSwapObserver(watchSwap);
    char noArguments[] = "";
    platform_setResources(gameResources);
    int result = WinMain(GetModuleHandleA(nullptr), nullptr, noArguments, SW_SHOWDEFAULT);
    std::fflush(stdout);
    return result;
}

// ---- The driver ----

using Report = std::map<std::string, std::vector<double>>;

// The size of the screen's root window, which follows the display mode.
bool screenSize(Display* display, unsigned* width, unsigned* height) {
    ::Window root;
    int x, y;
    unsigned border, depth;
    return XGetGeometry(display, DefaultRootWindow(display), &root, &x, &y, width, height, &border,
                        &depth) != 0;
}

// Runs a program to its end and reads its `name value...` lines. Times are
// taken from just before the start; "exit_ms" runs from the exit chosen to
// the process reaped and the screen at its desktop size again.
Report runProgram(const std::vector<std::string>& arguments, Display* display) {
    unsigned desktopWidth = 0, desktopHeight = 0;
    screenSize(display, &desktopWidth, &desktopHeight);
    int output[2];
    if (pipe(output) != 0) {
        return {};
    }
    int64_t started = nowNs();
    pid_t child = fork();
    if (child == 0) {
        dup2(output[1], STDOUT_FILENO);
        close(output[0]);
        close(output[1]);
        std::vector<char*> argv;
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(output[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t got; (got = read(output[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<size_t>(got));
    }
    close(output[0]);
    int status = 0;
    waitpid(child, &status, 0);
    int64_t ended = nowNs();
    for (int i = 0; i < 1000; ++i) {
        unsigned width = 0, height = 0;
        if (!screenSize(display, &width, &height) ||
            (width == desktopWidth && height == desktopHeight)) {
            break;
        }
        usleep(1000);
    }
    ended = std::max(ended, nowNs());
    Report report;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string name;
        fields >> name;
        for (double value; fields >> value;) {
            report[name].push_back(value);
        }
    }
    if (!report["first_swap_ns"].empty()) {
        report["first_frame_ms"] = {(report["first_swap_ns"][0] - started) / 1e6};
    }
    if (!report["exit_chosen_ns"].empty()) {
        report["exit_ms"] = {(ended - report["exit_chosen_ns"][0]) / 1e6};
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "quorvax_measure: %s ended badly (status %d)\n", arguments[0].c_str(),
                     status);
    }
    return report;
}

double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    size_t index = static_cast<size_t>(fraction * (values.size() - 1) + 0.5);
    return values[index];
}

struct Figures {
    double cpu, ticks, frames, keyMedian, keyP90, gameStart, minimalStart, exit;
    size_t keys;
};

// Starts are timed this many times each: a start moves by 10-20 ms from one
// to the next on a shared machine, and the ratio of two medians of seven
// moved by 0.1 between runs of the tool.
constexpr int START_RUNS = 15;

Figures measure(const std::string& self, const std::string& minimal, double seconds,
                Display* display) {
    std::vector<double> gameStarts, minimalStarts, exits;
    // Side by side: the two programs take turns, so that both see the same machine.
    for (int run = 0; run < START_RUNS; ++run) {
        Report small = runProgram({minimal}, display);
        Report game = runProgram({self, "--game", "0"}, display);
        for (auto& [report, into] : {std::pair{&small, &minimalStarts}, {&game, &gameStarts}}) {
            if (!(*report)["first_frame_ms"].empty()) {
                into->push_back((*report)["first_frame_ms"][0]);
            }
        }
        if (!game["exit_ms"].empty()) {
            exits.push_back(game["exit_ms"][0]);
        }
    }
    Report running = runProgram({self, "--game", std::to_string(seconds)}, display);
    if (!running["exit_ms"].empty()) {
        exits.push_back(running["exit_ms"][0]);
    }
    auto first = [&](const char* name) { return running[name].empty() ? 0.0 : running[name][0]; };
    return Figures{first("cpu_percent"),
                   first("ticks_per_s"),
                   first("frames_per_s"),
                   percentile(running["key_ms"], 0.5),
                   percentile(running["key_ms"], 0.9),
                   percentile(gameStarts, 0.5),
                   percentile(minimalStarts, 0.5),
                   percentile(exits, 0.5),
                   running["key_ms"].size()};
}

std::string besideSelf(const char* name) {
    char path[4096];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    std::string self(path, length > 0 ? static_cast<size_t>(length) : 0);
    return self.substr(0, self.rfind('/') + 1) + name;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2 && std::strcmp(argv[1], "--game") == 0) {
        return runGame(std::atof(argv[2]));
    }
    double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "quorvax_measure: no X display\n");
        return 1;
    }
    std::string self = besideSelf("quorvax_measure");
    std::string minimal = besideSelf("quorvax_minimal_gl");
    Figures all = measure(self, minimal, seconds, display);
    cpu_set_t two;
    CPU_ZERO(&two);
    CPU_SET(0, &two);
    CPU_SET(1, &two);
    bool pinned = sched_setaffinity(0, sizeof two, &two) == 0;  // the programs started inherit it
    Figures pair = pinned ? measure(self, minimal, seconds, display) : Figures{};
    XCloseDisplay(display);

    std::printf("The running game over %.0f s; start and exit: medians of %d runs\n", seconds,
                START_RUNS);
    std::printf("%-40s %10s %10s\n", "", "all cores", "2 cores");
    auto row = [](const char* name, const char* format, double a, double b) {
        char left[32], right[32];
        std::snprintf(left, sizeof left, format, a);
        std::snprintf(right, sizeof right, format, b);
        std::printf("%-40s %10s %10s\n", name, left, right);
    };
    row("CPU, % of one core (every thread)", "%.0f", all.cpu, pair.cpu);
    row("world ticks per second", "%.1f", all.ticks, pair.ticks);
    row("frames per second", "%.1f", all.frames, pair.frames);
    row("key to WM_KEYDOWN, median ms", "%.2f", all.keyMedian, pair.keyMedian);
    row("key to WM_KEYDOWN, 90th percentile ms", "%.2f", all.keyP90, pair.keyP90);
    row("key presses measured", "%.0f", static_cast<double>(all.keys),
        static_cast<double>(pair.keys));
    row("first frame, ms after the start", "%.0f", all.gameStart, pair.gameStart);
    row("minimal SDL2 OpenGL program, ms", "%.0f", all.minimalStart, pair.minimalStart);
    row("first frame against the minimal one", "%.2fx", all.gameStart / all.minimalStart,
        pair.minimalStart ? pair.gameStart / pair.minimalStart : 0.0);
    row("File > Exit to the process end, ms", "%.0f", all.exit, pair.exit);
    return 0;
}
