// Measures the whole running game, as `quorvax` runs, and prints a table:
// CPU time (every thread counted), world ticks, the game's SwapBuffers and the
// pictures put on the screen a second, the time from a key press sent to the
// X server (or a Wayland compositor) to its WM_KEYDOWN, split at the server's
// handling of it, the time to the first frame beside the smallest
// SDL2 OpenGL program's, the time to the first picture on the screen (as the
// root window shows it) beside a plain SDL2 program's scaled one, the time
// from File > Exit to the end of the process, and whether xrandr reads the
// same before, during and after.
//   quorvax_measure [SECONDS]          the display it runs on, all cores and two
//   quorvax_measure --rigs WITH_XVFB [SECONDS]
//                                      side by side: one virtual desktop after
//                                      the other (640x480, 1024x768 that also
//                                      offers 640x480, 1920x1080, 3840x2160),
//                                      the probe's blit beside each, and the
//                                      longest freeze entering full screen
//                                      under each window manager; then the
//                                      game on headless sway, KWin and mutter
// Run in the folder that holds the textures. Each figure comes from a process
// of its own, started by this one: the game in this same program (--game,
// --freeze), quorvax_minimal_gl and quorvax_blit_probe beside it.
#include "app/resource_tables.h"
#include "app/resources.h"
#include "platform/observe.h"
#include "platform/program.h"
#include "platform/testing.h"
#include "platform/win32.h"
#include "tools/measure/wayland_keys.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <dirent.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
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

// ---- The game, watched from inside (--game, --freeze) ----

double measureSeconds = 0;  // 0: start, run briefly, exit
bool freezeRun = false;     // --freeze: switch away and back, time the gaps
int64_t countingFrom = 0;
std::atomic<bool> counting{false};
bool exitChosen = false;
long ticks = 0;
long swaps = 0;
std::atomic<long> presents{0};
// The processor time of a thread presenting on its own, per picture: its
// thread clock from one picture to the next, while the game counts.
std::thread::id gameThread;
std::atomic<int64_t> presentThreadCpuNs{0};
std::atomic<long> presentThreadPictures{0};
long ticksSeen = 0;
constexpr long SETTLING_TICKS = 50;
constexpr long KEYBOARD_TICK = 20;
rusage usageAtStart{};

// Key presses sent by a thread of its own through XTest, on a connection of
// its own, each stamped just before it goes to the server, again once the
// server has handled it (a round trip on that connection: the server sends
// the key on to the game's connection as it handles it), and when the game
// dispatched its WM_KEYDOWN. The part to the server's handling is the
// server's, the rest the game's; the sender's own wake-up after its round
// trip counts in the server's part.
constexpr UINT PRESSED_KEY = 'Q';  // a key the game does nothing with
constexpr int KEY_PRESSES = 200;
std::atomic<int64_t> keySentAt{0};
std::atomic<int64_t> keyDownAt{0};
std::atomic<bool> keyRunning{false};
struct KeyTimes {
    int64_t sent, handled, down;
};
std::vector<KeyTimes> keyPresses;  // the key thread's, read once it has ended
std::thread keyThread;

// One press: `send` sends the key, `handled` returns once the server has
// handled it (false: that cannot be told, and the press is not split); the
// release follows once the game has had its WM_KEYDOWN, or a tenth of a
// second.
void pressOnce(const std::function<void(bool)>& send, const std::function<bool()>& handled) {
    keyDownAt = 0;
    int64_t sent = nowNs();
    keySentAt = sent;
    send(true);
    int64_t handledAt = handled() ? nowNs() : 0;
    for (int wait = 0; wait < 500 && keyDownAt == 0 && keyRunning; ++wait) {
        usleep(200);
    }
    if (int64_t down = keyDownAt) {
        keyPresses.push_back({sent, handledAt, down});
    }
    keySentAt = 0;
    send(false);
}

// The keyboard is made as the game starts; its presses wait for the count.
void waitForCounting() {
    while (!counting && keyRunning) {
        usleep(1000);
    }
}

// The same through a virtual keyboard of the compositor, where the game
// plays on Wayland: Q is evdev's code 16.
void pressWaylandKeys() {
    constexpr uint32_t EVDEV_Q = 16;
    WaylandKeyboard* keyboard = waylandKeys_open();
    if (!keyboard) {
        std::fprintf(stderr, "quorvax_measure: no virtual keyboard: no key latency\n");
        return;
    }
    // The game takes the new keyboard (the compositor moves the focus to it
    // and back) before the first press.
    usleep(300000);
    waitForCounting();
    std::mt19937 random(11);
    std::uniform_int_distribution<int> pause(3000, 13000);
    for (int i = 0; i < KEY_PRESSES && keyRunning; ++i) {
        usleep(pause(random));
        pressOnce([&](bool pressed) { waylandKeys_send(keyboard, EVDEV_Q, pressed); },
                  [&] { return waylandKeys_handled(keyboard); });
    }
    waylandKeys_close(keyboard);
}

void pressKeys() {
    const char* x11 = std::getenv("DISPLAY");
    if (!x11 || !*x11) {
        pressWaylandKeys();
        return;
    }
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
    waitForCounting();
    std::mt19937 random(11);
    // Pauses of a few milliseconds, at random, so that the presses fall on
    // every phase of the 10 ms tick and of the frame.
    std::uniform_int_distribution<int> pause(3000, 13000);
    for (int i = 0; i < KEY_PRESSES && keyRunning; ++i) {
        usleep(pause(random));
        pressOnce(
            [&](bool pressed) {
                XTestFakeKeyEvent(display, key, pressed ? True : False, CurrentTime);
                XFlush(display);
            },
            [&] {
                XSync(display, False);
                return true;
            });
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

// What the compositor said of the pictures while the game counted
// (presentation feedback, where it offers it): shown, never shown, and the
// output's refresh period it gave with the last one shown.
std::atomic<long> picturesShown{0};
std::atomic<long> picturesDiscarded{0};
std::atomic<uint32_t> refreshNs{0};

void watchShown(bool shown, uint32_t refresh) {
    if (!counting) {
        return;
    }
    if (shown) {
        ++picturesShown;
        refreshNs = refresh;
    } else {
        ++picturesDiscarded;
    }
}

// The presses' times from one stamp to another, those split alone where
// the handling is one of them.
void printKeyTimes(const char* name, int64_t KeyTimes::*from, int64_t KeyTimes::*to) {
    std::printf("%s", name);
    for (const KeyTimes& press : keyPresses) {
        if (press.*from && press.*to) {
            std::printf(" %.3f", (press.*to - press.*from) / 1e6);
        }
    }
    std::printf("\n");
}

// Ends the count: the figures are taken at once, the key thread then ended.
void reportRun() {
    double elapsed = (nowNs() - countingFrom) / 1e9;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);  // every thread of the process
    counting = false;
    keyRunning = false;
    keyThread.join();
    std::printf("ticks_per_s %.2f\nswaps_per_s %.2f\npresents_per_s %.2f\ncpu_percent %.1f\n",
                ticks / elapsed, swaps / elapsed, presents / elapsed,
                100.0 * (cpuSeconds(usage) - cpuSeconds(usageAtStart)) / elapsed);
    if (presentThreadPictures > 0) {
        std::printf("present_thread_cpu_ms %.3f\n",
                    presentThreadCpuNs / 1e6 / static_cast<double>(presentThreadPictures));
    }
    if (picturesShown + picturesDiscarded > 0) {
        std::printf("shown_per_s %.2f\ndiscarded_per_s %.2f\n", picturesShown / elapsed,
                    picturesDiscarded / elapsed);
    }
    if (refreshNs > 0) {
        std::printf("refresh_hz %.3f\n", 1e9 / refreshNs);
    }
    printKeyTimes("key_ms", &KeyTimes::sent, &KeyTimes::down);
    printKeyTimes("key_handled_ms", &KeyTimes::sent, &KeyTimes::handled);
    printKeyTimes("key_game_ms", &KeyTimes::handled, &KeyTimes::down);
}

// --- Switching away and back (--freeze) ---
// A thread of its own, on a connection of its own, asks the window manager
// to activate a window of its own (as Alt+Tab would), then the game's again,
// as a pager does (_NET_ACTIVE_WINDOW, source 2). The swaps are stamped; the
// longest gap between two of them after the start and after the return is
// the freeze.
std::vector<int64_t> swapTimes;
std::atomic<int64_t> returnAt{0};
std::atomic<bool> switchDone{false};
std::thread switchThread;

void activate(Display* display, ::Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2;  // from a pager: managers honour it
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display);
}

::Window activeWindow(Display* display) {
    Atom type;
    int format;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    ::Window found = 0;
    if (XGetWindowProperty(display, DefaultRootWindow(display),
                           XInternAtom(display, "_NET_ACTIVE_WINDOW", False), 0, 1, False,
                           XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
        data && count == 1) {
        found = *reinterpret_cast<::Window*>(data);
    }
    if (data) {
        XFree(data);
    }
    return found;
}

void switchAwayAndBack() {
    Display* display = XOpenDisplay(nullptr);
    ::Window game = display ? activeWindow(display) : 0;
    if (!game) {
        std::fprintf(stderr, "quorvax_measure: no active window: no return measured\n");
        switchDone = true;
        if (display) {
            XCloseDisplay(display);
        }
        return;
    }
    ::Window other = XCreateSimpleWindow(display, DefaultRootWindow(display), 50, 50, 300, 200, 0,
                                         0, WhitePixel(display, DefaultScreen(display)));
    XStoreName(display, other, "another window");
    XMapWindow(display, other);
    XSync(display, False);
    usleep(200000);
    activate(display, other);
    usleep(700000);
    returnAt = nowNs();
    activate(display, game);
    usleep(1000000);
    XDestroyWindow(display, other);
    XCloseDisplay(display);
    switchDone = true;
}

// The longest gap between swaps from `from` for a second, counting the wait
// for the first swap after it.
double longestGapMs(int64_t from) {
    int64_t last = from, longest = 0;
    for (int64_t at : swapTimes) {
        if (at <= from) {
            continue;
        }
        if (at > from + 1000000000LL) {
            break;
        }
        longest = std::max(longest, at - last);
        last = at;
    }
    return longest / 1e6;
}

void watchFreeze(const MSG& message) {
    ++ticksSeen;
    if (ticksSeen == 150) {  // a second and a half of play
        switchThread = std::thread(switchAwayAndBack);
    }
    if (switchDone && !exitChosen) {
        switchThread.join();
        std::printf("start_gap_ms %.2f\nreturn_gap_ms %.2f\n",
                    swapTimes.empty() ? 0.0 : longestGapMs(swapTimes[0]), longestGapMs(returnAt));
        chooseExit(message.hwnd);
    }
}

void watchDispatch(const MSG& message) {
    if (message.message == WM_KEYDOWN && message.wParam == PRESSED_KEY) {
        if (keySentAt.exchange(0) != 0) {
            keyDownAt = nowNs();
        }
        return;
    }
    if (message.message != WM_TIMER || exitChosen) {
        return;
    }
    if (freezeRun) {
        watchFreeze(message);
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
        // Counted from half a second in, the start behind: a compositor's
        // first answers to a new window may take a few ticks (the start has
        // its own figure), and so may the game's taking of the measure's
        // keyboard, made before the count: on KWin a new input device gives
        // the seat a pointer too, whose cursor SDL then loads.
        if (ticksSeen == KEYBOARD_TICK) {
            keyRunning = true;
            keyThread = std::thread(pressKeys);
        }
        if (ticksSeen < SETTLING_TICKS) {
            return;
        }
        counting = true;
        countingFrom = nowNs();
        getrusage(RUSAGE_SELF, &usageAtStart);
        presents = 0;
        presentThreadCpuNs = 0;
        presentThreadPictures = 0;
        picturesShown = 0;
        picturesDiscarded = 0;
        std::printf("counting\n");  // the driver reads the screen meanwhile
        std::fflush(stdout);
        return;
    }
    ++ticks;
    if ((nowNs() - countingFrom) / 1e9 >= measureSeconds) {
        reportRun();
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
        ++swaps;
    }
    if (freezeRun) {
        swapTimes.push_back(nowNs());
    }
}

// A box at the start (no 640x480 mode, say) would wait for a player: the
// run ends there, and says so.
void watchMessageBox(HWND, LPCSTR text, LPCSTR, UINT) {
    std::printf("message_box 1\n");
    std::fflush(stdout);
    std::fprintf(stderr, "quorvax_measure: the game showed a box: %s\n", text);
    _exit(3);
}

int64_t threadCpuNs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

void watchPresent() {
    thread_local int64_t lastCpu = -1;
    bool ownThread = std::this_thread::get_id() != gameThread;
    int64_t cpu = ownThread ? threadCpuNs() : 0;
    if (counting) {
        ++presents;
        if (ownThread && lastCpu >= 0) {
            presentThreadCpuNs += cpu - lastCpu;
            ++presentThreadPictures;
        }
    }
    lastCpu = ownThread && counting ? cpu : -1;
}

// The game with the layer's own options (--mode-switch, say) after ours.
int runGame(int argc, char** argv) {
    platform_observe::setDispatchObserver(watchDispatch);
    platform_observe::setSwapObserver(watchSwap);
    gameThread = std::this_thread::get_id();
    platform_observe::setPresentObserver(watchPresent);
    platform_observe::setShownObserver(watchShown);
    platform_observe::setMessageBoxObserver(watchMessageBox);
    // The Wayland row of the picture's own EGL surface, which a software
    // renderer takes only where asked.
    const char* withGL = std::getenv("MEASURE_PRESENT_WITH_GL");
    platform_testing::setPresentWithGL(withGL && *withGL);
    if (freezeRun) {
        swapTimes.reserve(100000);
    }
    platform_setResources(gameResources);
    int result = platform_runWinMain(argc, argv, WinMain);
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

// What `xrandr` prints: the screen's size, its outputs and their modes, the
// current one marked.
std::string xrandrOutput() {
    std::string text;
    if (FILE* pipe = popen("xrandr 2>&1", "r")) {
        char buffer[4096];
        for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
            text.append(buffer, got);
        }
        pclose(pipe);
    }
    return text;
}

// "1024x768" from xrandr's "current 1024 x 768".
std::string currentMode(const std::string& xrandr) {
    unsigned width = 0, height = 0;
    size_t at = xrandr.find("current ");
    if (at == std::string::npos ||
        std::sscanf(xrandr.c_str() + at, "current %u x %u", &width, &height) != 2) {
        return "?";
    }
    return std::to_string(width) + "x" + std::to_string(height);
}

// The CPU time a process has taken so far, in seconds, from its /proc record;
// with `session`, only where it is of that session (0 otherwise).
double processCpuSeconds(const char* pid, long session = -1) {
    std::string path = std::string("/proc/") + pid + "/stat";
    FILE* stat = std::fopen(path.c_str(), "r");
    if (!stat) {
        return 0;
    }
    char line[4096] = "";
    size_t got = std::fread(line, 1, sizeof line - 1, stat);
    std::fclose(stat);
    line[got] = '\0';
    // Past the command's name in parentheses: field 3 on; utime, stime are 14, 15.
    const char* after = std::strrchr(line, ')');
    unsigned long user = 0, system = 0;
    long of = 0;
    if (!after || std::sscanf(after + 2, "%*c %*d %*d %ld %*d %*d %*u %*u %*u %*u %*u %lu %lu",
                              &of, &user, &system) != 3 ||
        (session >= 0 && of != session)) {
        return 0;
    }
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The CPU time of every process of the session `leader` leads: a rig's
// compositor with what it started (KWin's and mutter's session bus).
double sessionCpuSeconds(const char* leader) {
    long session = std::atol(leader);
    double total = 0;
    if (DIR* processes = opendir("/proc")) {
        while (dirent* entry = readdir(processes)) {
            if (entry->d_name[0] >= '1' && entry->d_name[0] <= '9') {
                total += processCpuSeconds(entry->d_name, session);
            }
        }
        closedir(processes);
    }
    return total;
}

// The compositor the game runs on, on Wayland (a rig's SWAY_PID, KWIN_PID or
// MUTTER_PID: the leader of the compositor's session), and its CPU while the
// last run that counted was counting, % of one core.
const char* compositorPid = nullptr;
double compositorCpuCounting = 0;
// ---- The first picture on the screen, as the root window shows it ----
// A thread of the driver's own, on a connection of its own, reads one row
// of the screen every millisecond from just before a program starts: the
// row 2 % down the largest 4:3 rectangle in the screen's middle, where a
// 640x480 picture shown whole on the screen has its top rows (the game's
// menu bar, a light grey, over its own). The program's first picture is
// the first reading in which most of the row's middle half is neither what
// the screen showed before the start nor black (a window mapped but not yet
// drawn; a 640x480 window not yet over the whole screen covers too little
// of it). The game and the plain program are watched so, one after the
// other on the same screen.
class ScreenWatch {
public:
    explicit ScreenWatch(const char* displayName) {
        display = XOpenDisplay(displayName);
        if (display) {
            before = middleRow();
        }
    }
    void start() {
        if (before) {
            thread = std::thread([this] { watch(); });
        }
    }
    // When the first picture was seen, in the monotonic clock's ns; 0: never.
    int64_t stop() {
        done = true;
        if (thread.joinable()) {
            thread.join();
        }
        return seenAt;
    }
    ~ScreenWatch() {
        stop();
        if (before) {
            XDestroyImage(before);
        }
        if (display) {
            XCloseDisplay(display);
        }
    }

private:
    XImage* middleRow() {
        unsigned width = 0, height = 0;
        if (!screenSize(display, &width, &height)) {
            return nullptr;
        }
        unsigned pictureHeight = std::min(height, width * 3 / 4);
        int row = static_cast<int>((height - pictureHeight) / 2 + pictureHeight / 50);
        return XGetImage(display, DefaultRootWindow(display), 0, row, width, 1, AllPlanes, ZPixmap);
    }
    bool showsPicture(XImage* now) const {
        int width = std::min(now->width, before->width);
        int shown = 0, looked = 0;
        for (int x = width / 4; x < width * 3 / 4; ++x, ++looked) {
            unsigned long pixel = XGetPixel(now, x, 0);
            shown += pixel != XGetPixel(before, x, 0) && (pixel & 0xFFFFFFul) != 0;
        }
        return looked > 0 && 2 * shown > looked;
    }
    void watch() {
        // Five seconds at most: a program that shows nothing has none.
        for (int tries = 0; tries < 5000 && !done; ++tries) {
            XImage* now = middleRow();
            int64_t at = nowNs();
            bool picture = now && showsPicture(now);
            if (now) {
                XDestroyImage(now);
            }
            if (picture) {
                seenAt = at;
                return;
            }
            usleep(1000);
        }
    }
    static bool screenSize(Display* display, unsigned* width, unsigned* height) {
        ::Window root;
        int x, y;
        unsigned border, depth;
        return XGetGeometry(display, DefaultRootWindow(display), &root, &x, &y, width, height,
                            &border, &depth) != 0;
    }
    Display* display = nullptr;
    XImage* before = nullptr;
    std::thread thread;
    std::atomic<bool> done{false};
    std::atomic<int64_t> seenAt{0};
};

// What one run of a program saw: its `name value...` lines, and the screen
// as xrandr read it while the game counted.
struct Run {
    Report report;
    std::string xrandrDuring;
};

// Runs a program to its end and reads its `name value...` lines. Times are
// taken from just before the start; "exit_ms" runs from the exit chosen to
// the process reaped and the screen at its desktop size again. While the game
// counts, xrandr reads the screen; `endWith` (a signal) ends the game then.
// With `watchScreen`, "first_picture_ms" is when the screen first showed
// the program's picture (ScreenWatch).
Run runProgram(const std::vector<std::string>& arguments, Display* display, int endWith = 0,
               bool watchScreen = false) {
    unsigned desktopWidth = 0, desktopHeight = 0;
    if (display) {  // none on Wayland: no screen to wait for
        screenSize(display, &desktopWidth, &desktopHeight);
    }
    int output[2];
    if (pipe(output) != 0) {
        return {};
    }
    std::unique_ptr<ScreenWatch> screen;
    if (watchScreen && display) {  // the root window: X's alone
        screen = std::make_unique<ScreenWatch>(DisplayString(display));
        screen->start();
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
    Run run;
    int64_t countedFrom = 0;
    double compositorBefore = 0;
    int64_t pictureAt = 0;
    FILE* lines = fdopen(output[0], "r");
    char buffer[65536];
    while (lines && std::fgets(buffer, sizeof buffer, lines)) {
        std::istringstream fields(buffer);
        std::string name;
        fields >> name;
        if (name == "counting") {
            run.xrandrDuring = display ? xrandrOutput() : std::string();
            countedFrom = nowNs();
            compositorBefore = compositorPid ? sessionCpuSeconds(compositorPid) : 0;
            if (endWith) {
                kill(child, endWith);
            }
        }
        for (double value; fields >> value;) {
            run.report[name].push_back(value);
        }
    }
    if (lines) {
        std::fclose(lines);
    }
    int status = 0;
    waitpid(child, &status, 0);
    int64_t ended = nowNs();
    if (countedFrom && compositorPid) {
        compositorCpuCounting = 100.0 * (sessionCpuSeconds(compositorPid) - compositorBefore) /
                                ((ended - countedFrom) / 1e9);
    }
    if (screen) {
        pictureAt = screen->stop();
    }
    // A game killed leaves the mode to its watcher, which takes a moment.
    for (int i = 0; i < (endWith ? 3000 : 1000); ++i) {
        unsigned width = 0, height = 0;
        if (!display || !screenSize(display, &width, &height) ||
            (width == desktopWidth && height == desktopHeight)) {
            break;
        }
        usleep(1000);
    }
    ended = std::max(ended, nowNs());
    Report& report = run.report;
    if (!report["first_swap_ns"].empty()) {
        report["first_frame_ms"] = {(report["first_swap_ns"][0] - started) / 1e6};
    }
    if (pictureAt) {
        report["first_picture_ms"] = {(pictureAt - started) / 1e6};
    }
    if (!report["exit_chosen_ns"].empty()) {
        report["exit_ms"] = {(ended - report["exit_chosen_ns"][0]) / 1e6};
    }
    bool asExpected = endWith ? WIFSIGNALED(status) || WIFEXITED(status)
                              : WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!asExpected) {
        std::fprintf(stderr, "quorvax_measure: %s ended badly (status %d)\n", arguments[0].c_str(),
                     status);
    }
    return run;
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
    double cpu, ticks, swaps, presents, keyMedian, keyP90, gameStart, minimalStart, exit;
    // The key's way in two: to the server's handling of it, and from there
    // to WM_KEYDOWN (pressOnce).
    double keyHandledMedian, keyHandledP90, keyGameMedian, keyGameP90;
    bool keysSplit;
    // The compositor's word on the pictures, a second, and its output's
    // rate; 0 where it gave none.
    double shown, discarded, refreshHz;
    // The first picture on the screen, as the root window shows it: the
    // game's and the plain scaled program's.
    double gamePicture, plainPicture;
    double presentThreadCpu;  // ms a picture, where a thread of its own presents
    size_t keys;
    std::string xrandrDuring;
    bool box;  // the game stopped at a message box
};

// Starts are timed this many times each: a start moves by 10-20 ms from one
// to the next on a shared machine, and the ratio of two medians of seven
// moved by 0.1 between runs of the tool.
constexpr int START_RUNS = 15;
// The freeze entering full screen, this many times under each manager.
constexpr int FREEZE_RUNS = 5;

Figures measure(const std::string& self, const std::string& minimal, double seconds,
                Display* display, const std::vector<std::string>& options) {
    auto game = [&](const std::string& length) {
        std::vector<std::string> arguments{self, "--game", length};
        arguments.insert(arguments.end(), options.begin(), options.end());
        return arguments;
    };
    std::vector<double> gameStarts, minimalStarts, exits;
    std::vector<double> gamePictures, plainPictures;
    auto add = [](Report& report, const char* name, std::vector<double>* into) {
        if (!report[name].empty()) {
            into->push_back(report[name][0]);
        }
    };
    // Side by side: the programs take turns, so that all see the same machine.
    for (int run = 0; run < START_RUNS; ++run) {
        Report small = runProgram({minimal}, display).report;
        Report plain = runProgram({minimal, "--scaled"}, display, 0, true).report;
        Report started = runProgram(game("0"), display, 0, true).report;
        add(small, "first_frame_ms", &minimalStarts);
        add(started, "first_frame_ms", &gameStarts);
        add(plain, "first_picture_ms", &plainPictures);
        add(started, "first_picture_ms", &gamePictures);
        if (!started["exit_ms"].empty()) {
            exits.push_back(started["exit_ms"][0]);
        }
    }
    Run whole = runProgram(game(std::to_string(seconds)), display);
    Report& running = whole.report;
    if (!running["exit_ms"].empty()) {
        exits.push_back(running["exit_ms"][0]);
    }
    auto first = [&](const char* name) { return running[name].empty() ? 0.0 : running[name][0]; };
    return Figures{first("cpu_percent"),
                   first("ticks_per_s"),
                   first("swaps_per_s"),
                   first("presents_per_s"),
                   percentile(running["key_ms"], 0.5),
                   percentile(running["key_ms"], 0.9),
                   percentile(gameStarts, 0.5),
                   percentile(minimalStarts, 0.5),
                   percentile(exits, 0.5),
                   percentile(running["key_handled_ms"], 0.5),
                   percentile(running["key_handled_ms"], 0.9),
                   percentile(running["key_game_ms"], 0.5),
                   percentile(running["key_game_ms"], 0.9),
                   !running["key_handled_ms"].empty(),
                   first("shown_per_s"),
                   first("discarded_per_s"),
                   first("refresh_hz"),
                   percentile(gamePictures, 0.5),
                   percentile(plainPictures, 0.5),
                   first("present_thread_cpu_ms"),
                   running["key_ms"].size(),
                   whole.xrandrDuring,
                   !running["message_box"].empty()};
}

std::string besideSelf(const char* name) {
    char path[4096];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    std::string self(path, length > 0 ? static_cast<size_t>(length) : 0);
    return self.substr(0, self.rfind('/') + 1) + name;
}

void printRow(const char* name, const char* format, const std::vector<double>& values) {
    std::printf("%-46s", name);
    for (double value : values) {
        char cell[32];
        std::snprintf(cell, sizeof cell, format, value);
        std::printf(" %12s", cell);
    }
    std::printf("\n");
}

void printKeyParts(const Figures& figures) {
    if (!figures.keysSplit) {
        return;
    }
    std::printf("key_handled_median %.2f\nkey_handled_p90 %.2f\nkey_game_median %.2f\n"
                "key_game_p90 %.2f\n",
                figures.keyHandledMedian, figures.keyHandledP90, figures.keyGameMedian,
                figures.keyGameP90);
}

// The figures of this display, one `name value` a line, for --rigs: the
// game's run, the screen through every way out, and the probe's blit at the
// rate the game presented.
int measureThisDesktop(double seconds, const std::vector<std::string>& options) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "quorvax_measure: no X display\n");
        return 1;
    }
    std::string self = besideSelf("quorvax_measure");
    std::string before = xrandrOutput();
    Figures figures = measure(self, besideSelf("quorvax_minimal_gl"), seconds, display, options);
    std::string after = xrandrOutput();
    // The other ways out: a signal handled, and one no handler sees.
    bool sameAfterSignals = true;
    for (int signal : {SIGTERM, SIGKILL}) {
        std::vector<std::string> arguments{self, "--game", "30"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        Run run = runProgram(arguments, display, signal);
        sameAfterSignals = sameAfterSignals && run.xrandrDuring == before;
        usleep(200000);
        sameAfterSignals = sameAfterSignals && xrandrOutput() == before;
    }
    XCloseDisplay(display);
    std::printf("mode_before %s\nmode_during %s\nmode_after %s\n", currentMode(before).c_str(),
                currentMode(figures.xrandrDuring).c_str(), currentMode(after).c_str());
    std::printf("box %s\n", figures.box ? "yes" : "no");
    std::printf("xrandr_same_exit %d\nxrandr_same_signals %d\n",
                before == figures.xrandrDuring && before == after ? 1 : 0,
                sameAfterSignals ? 1 : 0);
    std::printf(
        "cpu %.1f\nticks %.2f\nswaps %.2f\npresents %.2f\nkey_median %.2f\nkey_p90 %.2f\n"
        "keys %zu\nfirst_frame %.1f\nminimal_first_frame %.1f\nexit %.1f\n"
        "first_picture %.1f\nplain_first_picture %.1f\npresent_thread_cpu_ms %.3f\n",
        figures.cpu, figures.ticks, figures.swaps, figures.presents, figures.keyMedian,
        figures.keyP90, figures.keys, figures.gameStart, figures.minimalStart, figures.exit,
        figures.gamePicture, figures.plainPicture, figures.presentThreadCpu);
    printKeyParts(figures);
    // The minimal program's cost of putting 640x480 on this screen as often
    // as the game did (its presents a second, rounded).
    double rate = figures.presents > 1 ? std::round(figures.presents) : 60;
    for (const char* filter : {"linear", "nearest"}) {
        std::string command =
            besideSelf("quorvax_blit_probe") + " " + std::to_string(rate) + " " + filter + " 3";
        if (FILE* probe = popen(command.c_str(), "r")) {
            char line[256];
            while (std::fgets(line, sizeof line, probe)) {
                std::printf("%s_%s", filter, line);
            }
            pclose(probe);
        }
    }
    return 0;
}

// The figures of the compositor this runs on (with-sway.sh's SWAY_PID), for
// --rigs' Wayland rows: as on an X desktop, less the screen's modes and the
// probe, with the compositor's CPU while the game counts (from its
// "counting" to its end, the exit included).
int measureThisOutput(double seconds, const std::vector<std::string>& options) {
    std::string self = besideSelf("quorvax_measure");
    for (const char* rig : {"SWAY_PID", "KWIN_PID", "MUTTER_PID"}) {
        if (!compositorPid) {
            compositorPid = std::getenv(rig);
        }
    }
    Figures figures = measure(self, besideSelf("quorvax_minimal_gl"), seconds, nullptr, options);
    double compositorCpu = compositorCpuCounting;
    std::printf(
        "cpu %.1f\nticks %.2f\nswaps %.2f\npresents %.2f\nkey_median %.2f\nkey_p90 %.2f\n"
        "keys %zu\nfirst_frame %.1f\nminimal_first_frame %.1f\nexit %.1f\ncompositor_cpu %.1f\n",
        figures.cpu, figures.ticks, figures.swaps, figures.presents, figures.keyMedian,
        figures.keyP90, figures.keys, figures.gameStart, figures.minimalStart, figures.exit,
        compositorCpu);
    printKeyParts(figures);
    if (figures.shown + figures.discarded > 0) {
        std::printf("shown %.2f\ndiscarded %.2f\n", figures.shown, figures.discarded);
    }
    if (figures.refreshHz > 0) {
        std::printf("refresh %.3f\n", figures.refreshHz);
    }
    return 0;
}

// --rigs: every desktop in turn, each on a virtual display of its own
// (WITH_XVFB, tools/scripts/with-xvfb.sh), and the freezes under each manager.
struct Desktop {
    const char* screen;
    const char* label;
};
constexpr Desktop DESKTOPS[] = {{"640x480", "640x480"},
                                {"1024x768+640x480", "1024x768+640"},
                                {"1920x1080", "1920x1080"},
                                {"3840x2160", "3840x2160"}};

// Runs `command` through the shell and reads its `name value` lines; the
// values that are not numbers are kept as text.
std::map<std::string, std::string> readFigures(const std::string& command) {
    std::map<std::string, std::string> figures;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char line[65536];
        while (std::fgets(line, sizeof line, pipe)) {
            std::istringstream fields(line);
            std::string name, value;
            if (fields >> name >> value) {
                figures[name] = value;
            }
        }
        pclose(pipe);
    }
    return figures;
}

std::string shellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// The same game on headless compositors (tools/scripts/with-sway.sh,
// with-kwin.sh and with-mutter.sh, beside WITH_XVFB), at each output size
// and scale: the game's own CPU beside its 640x480 figure on X11, the
// compositor's CPU over the whole run, the ticks, the swaps, the pictures
// handed to the compositor a second (one at the first swap after each of its
// frame callbacks) and those it says it showed (presentation feedback, where
// it offers it), and the key's way in, in two; on sway, last, scale 2 again
// with the picture through its own EGL surface, which the software renderer
// here takes only where asked. A compositor that cannot start is skipped, and
// said.
struct WaylandOutput {
    const char* screen;
    const char* label;
    const char* environment;
};
struct WaylandRig {
    const char* script;
    const char* title;
    std::vector<WaylandOutput> outputs;
};
const WaylandRig WAYLAND_RIGS[] = {
    {"with-sway.sh",
     "sway headless (wlroots' pixman renderer; its output waits 16 ms after each frame)",
     {{"1920x1080", "1920x1080", ""},
      {"1920x1080@2", "1920x1080 x2", ""},
      {"3840x2160@2", "3840x2160 x2", ""},
      {"1920x1080@2", "x2, EGL", "MEASURE_PRESENT_WITH_GL=1 "}}},
    {"with-kwin.sh",
     "KWin virtual (software OpenGL; a 60 Hz clock)",
     {{"1920x1080", "1920x1080", ""},
      {"1920x1080@2", "1920x1080 x2", ""},
      {"3840x2160@2", "3840x2160 x2", ""}}},
    {"with-mutter.sh",
     "mutter headless (a virtual monitor)",
     {{"1920x1080", "1920x1080", ""}, {"3840x2160", "3840x2160", ""}}},
};

void measureWaylandRig(const WaylandRig& rig, const std::string& scripts, double seconds,
                       const std::string& optionText, double x11Cpu640) {
    std::string self = besideSelf("quorvax_measure");
    std::vector<std::map<std::string, std::string>> outputs;
    for (const WaylandOutput& output : rig.outputs) {
        std::fprintf(stderr, "quorvax_measure: %s %s%s\n", rig.script, output.screen,
                     *output.environment ? " (EGL)" : "");
        outputs.push_back(readFigures(shellQuoted(scripts + rig.script) + " " + output.screen +
                                      " env -u DISPLAY " + output.environment + shellQuoted(self) +
                                      " --wayland-output " + std::to_string(seconds) +
                                      optionText + " 2>/dev/null"));
    }
    if (std::all_of(outputs.begin(), outputs.end(),
                    [](const auto& figures) { return figures.empty(); })) {
        std::printf("\nOn Wayland, %s: skipped, it could not start\n", rig.script);
        return;
    }
    std::printf("\nOn Wayland, %s, the compositor scaling; %.0f s each\n", rig.title, seconds);
    std::printf("%-46s", "");
    for (const WaylandOutput& output : rig.outputs) {
        std::printf(" %12s", output.label);
    }
    std::printf("\n");
    // A figure the run did not give (no word from the compositor, no keys)
    // shows as "-".
    auto row = [&](const char* name, const char* format, const char* key) {
        std::printf("%-46s", name);
        for (auto& figures : outputs) {
            auto found = figures.find(key);
            char cell[32] = "-";
            if (found != figures.end()) {
                std::snprintf(cell, sizeof cell, format, std::atof(found->second.c_str()));
            }
            std::printf(" %12s", cell);
        }
        std::printf("\n");
    };
    row("the game's CPU, % of one core", "%.0f", "cpu");
    for (auto& figures : outputs) {
        if (figures.count("cpu") && x11Cpu640 > 0) {
            char ratio[32];
            std::snprintf(ratio, sizeof ratio, "%.2f", std::atof(figures["cpu"].c_str()) / x11Cpu640);
            figures["cpu_ratio"] = ratio;
        }
    }
    row("against its own 640x480 on X11", "%.2fx", "cpu_ratio");
    row("the compositor's CPU, % of one core", "%.0f", "compositor_cpu");
    row("world ticks per second", "%.1f", "ticks");
    row("SwapBuffers per second", "%.1f", "swaps");
    row("pictures handed to the compositor, per second", "%.1f", "presents");
    row("pictures it says it showed, per second", "%.1f", "shown");
    row("pictures it says it never showed, per second", "%.1f", "discarded");
    row("its output's refresh as it says, Hz", "%.2f", "refresh");
    bool keys = false;
    for (auto& figures : outputs) {
        keys = keys || std::atof(figures["keys"].c_str()) > 0;
    }
    if (keys) {
        row("key to WM_KEYDOWN, median ms", "%.2f", "key_median");
        row("key to WM_KEYDOWN, 90th percentile ms", "%.2f", "key_p90");
        row("  to the compositor's handling, median ms", "%.2f", "key_handled_median");
        row("  to the compositor's handling, 90th pct ms", "%.2f", "key_handled_p90");
        row("  from there to WM_KEYDOWN, median ms", "%.2f", "key_game_median");
        row("  from there to WM_KEYDOWN, 90th pct ms", "%.2f", "key_game_p90");
    }
    row("key presses measured", "%.0f", "keys");
    row("first frame, ms after the start", "%.0f", "first_frame");
    row("minimal SDL2 OpenGL program, ms", "%.0f", "minimal_first_frame");
    row("File > Exit to the process end, ms", "%.0f", "exit");
}

void measureWaylandRows(const std::string& withXvfb, double seconds, const std::string& optionText,
                        double x11Cpu640) {
    std::string scripts = withXvfb.substr(0, withXvfb.rfind('/') + 1);
    for (const WaylandRig& rig : WAYLAND_RIGS) {
        measureWaylandRig(rig, scripts, seconds, optionText, x11Cpu640);
    }
}

int measureRigs(const std::string& withXvfb, double seconds,
                const std::vector<std::string>& options) {
    std::string self = besideSelf("quorvax_measure");
    std::string optionText;
    for (const std::string& option : options) {
        optionText += " " + shellQuoted(option);
    }
    // Under a window manager, as players play: with none, nothing makes an
    // SDL window full screen, and a picture presented stays 640x480.
    const char* fromEnvironment = std::getenv("MEASURE_WM");
    std::string manager = fromEnvironment && *fromEnvironment ? fromEnvironment : "openbox";
    std::vector<std::map<std::string, std::string>> desktops;
    for (const Desktop& desktop : DESKTOPS) {
        std::fprintf(stderr, "quorvax_measure: the %s desktop\n", desktop.screen);
        desktops.push_back(readFigures("XVFB_WM=" + manager + " " + shellQuoted(withXvfb) + " " +
                                       desktop.screen + " " + shellQuoted(self) + " --desktop " +
                                       std::to_string(seconds) + optionText));
    }
    auto number = [](const std::map<std::string, std::string>& figures, const char* name) {
        auto found = figures.find(name);
        return found == figures.end() ? 0.0 : std::atof(found->second.c_str());
    };
    std::printf(
        "The running game over %.0f s on each desktop, all cores; start and exit: "
        "medians of %d runs%s%s\n",
        seconds, START_RUNS, options.empty() ? "" : "; options:", optionText.c_str());
    std::printf("%-46s", "");
    for (const Desktop& desktop : DESKTOPS) {
        std::printf(" %12s", desktop.label);
    }
    std::printf("\n");
    auto textRow = [&](const char* name, const char* key) {
        std::printf("%-46s", name);
        for (auto& figures : desktops) {
            auto found = figures.find(key);
            std::printf(" %12s", found == figures.end() ? "?" : found->second.c_str());
        }
        std::printf("\n");
    };
    auto row = [&](const char* name, const char* format, const char* key) {
        std::vector<double> values;
        for (auto& figures : desktops) {
            values.push_back(number(figures, key));
        }
        printRow(name, format, values);
    };
    // One figure over another, of each desktop; 0 where the other is none.
    auto ratioRow = [&](const char* name, const char* key, const char* overKey) {
        std::vector<double> ratios;
        for (auto& figures : desktops) {
            double over = number(figures, overKey);
            ratios.push_back(over ? number(figures, key) / over : 0);
        }
        printRow(name, "%.2fx", ratios);
    };
    textRow("a message box at the start", "box");
    textRow("screen's mode before", "mode_before");
    textRow("screen's mode during", "mode_during");
    textRow("screen's mode after", "mode_after");
    std::vector<double> same, sameSignals;
    for (auto& figures : desktops) {
        same.push_back(number(figures, "xrandr_same_exit"));
        sameSignals.push_back(number(figures, "xrandr_same_signals"));
    }
    auto yesNo = [](const char* name, const std::vector<double>& values) {
        std::printf("%-46s", name);
        for (double value : values) {
            std::printf(" %12s", value ? "same" : "differs");
        }
        std::printf("\n");
    };
    yesNo("xrandr before/during/after File > Exit", same);
    yesNo("xrandr during/after SIGTERM, SIGKILL", sameSignals);
    row("CPU, % of one core (every thread)", "%.0f", "cpu");
    row("world ticks per second", "%.1f", "ticks");
    row("SwapBuffers per second", "%.1f", "swaps");
    row("pictures presented per second", "%.1f", "presents");
    row("present thread's CPU per picture, ms", "%.2f", "present_thread_cpu_ms");
    row("key to WM_KEYDOWN, median ms", "%.2f", "key_median");
    row("key to WM_KEYDOWN, 90th percentile ms", "%.2f", "key_p90");
    row("  to the X server's handling, median ms", "%.2f", "key_handled_median");
    row("  to the X server's handling, 90th pct ms", "%.2f", "key_handled_p90");
    row("  from there to WM_KEYDOWN, median ms", "%.2f", "key_game_median");
    row("  from there to WM_KEYDOWN, 90th pct ms", "%.2f", "key_game_p90");
    row("key presses measured", "%.0f", "keys");
    row("first frame, ms after the start", "%.0f", "first_frame");
    row("minimal SDL2 OpenGL program, ms", "%.0f", "minimal_first_frame");
    ratioRow("first frame against the minimal one", "first_frame", "minimal_first_frame");
    row("first picture on the screen (root), ms", "%.0f", "first_picture");
    row("plain scaled program's first picture, ms", "%.0f", "plain_first_picture");
    ratioRow("first picture against the plain one", "first_picture", "plain_first_picture");
    row("File > Exit to the process end, ms", "%.0f", "exit");
    textRow("probe: 640x480 presented on", "linear_probe_size");
    row("probe: 640x480 presented, per second", "%.0f", "linear_probe_presents_per_s");
    row("probe: linear, ms a present", "%.2f", "linear_probe_ms_per_present");
    row("probe: linear, % of one core", "%.1f", "linear_probe_cpu_percent");
    row("probe: nearest, ms a present", "%.2f", "nearest_probe_ms_per_present");
    row("probe: nearest, % of one core", "%.1f", "nearest_probe_cpu_percent");
    // The bound the game's CPU is held to on a larger screen: its figure on
    // 640x480 and 1.1 times the probe's at the same rate.
    std::vector<double> bounds;
    for (auto& figures : desktops) {
        bounds.push_back(number(desktops[0], "cpu") +
                         1.1 * number(figures, "linear_probe_cpu_percent"));
    }
    printRow("CPU bound: 640x480's + 1.1 x probe (linear)", "%.0f", bounds);

    // Entering full screen, under each manager, at the start and on coming
    // back to the game: the longest gap between two frames, in each of
    // FREEZE_RUNS runs; a gap includes the frame's own 10 ms.
    std::printf(
        "\nLongest gap between two frames, ms, on a 1024x768 desktop that offers "
        "640x480: median and most of %d runs\n",
        FREEZE_RUNS);
    std::printf("%-10s %16s %16s %16s %16s\n", "", "default start", "default return",
                "switch start", "switch return");
    for (const char* freezeManager : {"openbox", "fluxbox", "xfwm4"}) {
        std::printf("%-10s", freezeManager);
        for (const char* mode : {"", "--mode-switch"}) {
            std::vector<double> starts, returns;
            for (int run = 0; run < FREEZE_RUNS; ++run) {
                auto gaps = readFigures(std::string("XVFB_WM=") + freezeManager + " " +
                                        shellQuoted(withXvfb) + " 1024x768+640x480 " +
                                        shellQuoted(self) + " --freeze " + mode);
                starts.push_back(number(gaps, "start_gap_ms"));
                returns.push_back(number(gaps, "return_gap_ms"));
            }
            for (auto* gaps : {&starts, &returns}) {
                char cell[32];
                std::snprintf(cell, sizeof cell, "%.1f (%.1f)", percentile(*gaps, 0.5),
                              *std::max_element(gaps->begin(), gaps->end()));
                std::printf(" %16s", cell);
            }
        }
        std::printf("\n");
    }
    measureWaylandRows(withXvfb, seconds, optionText, number(desktops[0], "cpu"));
    return 0;
}

// The games the driver starts keep their settings in a folder of its own,
// made fresh and removed at the end: a choice saved by the player would
// change what is measured, and the measure leaves the player's own
// untouched. (The rigs' displays and compositors have folders of their own
// too, which the games they run take instead.)
class OwnSettings {
public:
    OwnSettings() {
        char made[] = "/tmp/quorvax-measure-XXXXXX";
        if (mkdtemp(made)) {
            folder = made;
            setenv("XDG_CONFIG_HOME", made, 1);
        }
    }
    ~OwnSettings() {
        if (!folder.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
    }

private:
    std::string folder;
};

}  // namespace

int main(int argc, char** argv) {
    // The game itself, watched: its options follow ours, as the layer reads them.
    if (argc > 2 && std::strcmp(argv[1], "--game") == 0) {
        measureSeconds = std::atof(argv[2]);
        argv[2] = argv[0];
        return runGame(argc - 2, argv + 2);
    }
    if (argc > 1 && std::strcmp(argv[1], "--freeze") == 0) {
        freezeRun = true;
        argv[1] = argv[0];
        return runGame(argc - 1, argv + 1);
    }
    if (argc > 2 && std::strcmp(argv[1], "--wayland-output") == 0) {
        return measureThisOutput(std::atof(argv[2]), {argv + 3, argv + argc});
    }
    if (argc > 2 && std::strcmp(argv[1], "--desktop") == 0) {
        return measureThisDesktop(std::atof(argv[2]), {argv + 3, argv + argc});
    }
    OwnSettings settings;
    if (argc > 2 && std::strcmp(argv[1], "--rigs") == 0) {
        double seconds = argc > 3 ? std::atof(argv[3]) : 10.0;
        return measureRigs(argv[2], seconds, {argv + std::min(argc, 4), argv + argc});
    }
    double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "quorvax_measure: no X display\n");
        return 1;
    }
    std::string self = besideSelf("quorvax_measure");
    std::string minimal = besideSelf("quorvax_minimal_gl");
    Figures all = measure(self, minimal, seconds, display, {});
    cpu_set_t two;
    CPU_ZERO(&two);
    CPU_SET(0, &two);
    CPU_SET(1, &two);
    bool pinned = sched_setaffinity(0, sizeof two, &two) == 0;  // the programs started inherit it
    Figures pair = pinned ? measure(self, minimal, seconds, display, {}) : Figures{};
    XCloseDisplay(display);

    std::printf("The running game over %.0f s; start and exit: medians of %d runs\n", seconds,
                START_RUNS);
    std::printf("%-46s %12s %12s\n", "", "all cores", "2 cores");
    auto row = [](const char* name, const char* format, double a, double b) {
        printRow(name, format, {a, b});
    };
    row("CPU, % of one core (every thread)", "%.0f", all.cpu, pair.cpu);
    row("world ticks per second", "%.1f", all.ticks, pair.ticks);
    row("SwapBuffers per second", "%.1f", all.swaps, pair.swaps);
    row("pictures presented per second", "%.1f", all.presents, pair.presents);
    row("present thread's CPU per picture, ms", "%.2f", all.presentThreadCpu,
        pair.presentThreadCpu);
    row("key to WM_KEYDOWN, median ms", "%.2f", all.keyMedian, pair.keyMedian);
    row("key to WM_KEYDOWN, 90th percentile ms", "%.2f", all.keyP90, pair.keyP90);
    row("key presses measured", "%.0f", static_cast<double>(all.keys),
        static_cast<double>(pair.keys));
    row("first frame, ms after the start", "%.0f", all.gameStart, pair.gameStart);
    row("minimal SDL2 OpenGL program, ms", "%.0f", all.minimalStart, pair.minimalStart);
    row("first frame against the minimal one", "%.2fx", all.gameStart / all.minimalStart,
        pair.minimalStart ? pair.gameStart / pair.minimalStart : 0.0);
    row("first picture on the screen (root), ms", "%.0f", all.gamePicture, pair.gamePicture);
    row("plain scaled program's first picture, ms", "%.0f", all.plainPicture, pair.plainPicture);
    row("File > Exit to the process end, ms", "%.0f", all.exit, pair.exit);
    return 0;
}
