// The one message queue of the one thread. Messages come out in Windows'
// order: posted messages, then the quit message once none is left, then
// input, then WM_PAINT for a window with an update region, then WM_TIMER.
// Sent messages never wait here: SendMessageA calls the procedure at once.
//
// With nothing to return, the queue sleeps instead of letting a polling loop
// keep a core busy: on the X connection and on a wake-up descriptor, until
// the next timer falls due to the nanosecond, or a couple of milliseconds at
// most. It wakes for anything that can make a message: X input and window
// events at once, SDL events pushed from another thread through the wake-up
// descriptor, a timer at its due time. Posted messages, repaint requests and
// closed dialogs all come from this very thread, before it sleeps.
#include "internal.h"
#include "platform/observe.h"

#include <SDL_syswm.h>

#include <X11/Xlib.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <deque>

namespace {

std::deque<MSG> posted;
std::deque<MSG> input;
bool quitPending = false;
int quitCode = 0;
QueueClock testClock = nullptr;
platform_observe::DispatchObserver dispatchObserver = nullptr;

// The longest that PeekMessageA sleeps on an empty queue, and GetMessageA
// between two looks.
constexpr auto PEEK_WAIT_LIMIT = std::chrono::milliseconds(2);
constexpr auto GET_WAIT_LIMIT = std::chrono::milliseconds(100);

int wakeFd = -1;
SDL_threadID queueThread = 0;
bool watching = false;

bool queue_inRange(UINT message, UINT filterMin, UINT filterMax) {
    if (filterMin == 0 && filterMax == 0) {
        return true;
    }
    return message >= filterMin && message <= filterMax;
}

bool queue_matches(const MSG& msg, HWND filter, UINT filterMin, UINT filterMax) {
    return (!filter || msg.hwnd == filter) && queue_inRange(msg.message, filterMin, filterMax);
}

MSG queue_message(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG msg{window, message, wParam, lParam, static_cast<DWORD>(queue_now()), POINT{0, 0}};
    return msg;
}

bool queue_takeFrom(std::deque<MSG>& queue, HWND filter, UINT filterMin, UINT filterMax,
                    bool remove, MSG* msg) {
    for (auto it = queue.begin(); it != queue.end(); ++it) {
        if (queue_matches(*it, filter, filterMin, filterMax)) {
            *msg = *it;
            if (remove) {
                queue.erase(it);
            }
            return true;
        }
    }
    return false;
}

bool queue_takePaint(HWND filter, UINT filterMin, UINT filterMax, MSG* msg) {
    if (!queue_inRange(WM_PAINT, filterMin, filterMax)) {
        return false;
    }
    for (HWND window : window_all()) {
        bool shown = window->sdl ? window->visible && !window->minimized : window->visible;
        if (window->invalid && shown && (!filter || filter == window)) {
            *msg = queue_message(window, WM_PAINT, 0, 0);
            return true;  // stays until the window is validated
        }
    }
    return false;
}

bool queue_take(MSG* msg, HWND filter, UINT filterMin, UINT filterMax, bool remove) {
    if (queue_takeFrom(posted, filter, filterMin, filterMax, remove, msg)) {
        return true;
    }
    if (quitPending && !filter && queue_inRange(WM_QUIT, filterMin, filterMax)) {
        *msg = queue_message(nullptr, WM_QUIT, static_cast<WPARAM>(quitCode), 0);
        if (remove) {
            quitPending = false;
        }
        return true;
    }
    return queue_takeFrom(input, filter, filterMin, filterMax, remove, msg) ||
           queue_takePaint(filter, filterMin, filterMax, msg) ||
           timer_take(filter, filterMin, filterMax, remove, msg);
}

// SDL calls this for every event pushed, on the pushing thread. One pushed
// from another thread than the queue's wakes the queue from its sleep.
int SDLCALL queue_onPushedEvent(void*, SDL_Event*) {
    if (SDL_ThreadID() != queueThread && wakeFd >= 0) {
        uint64_t one = 1;
        ssize_t written = write(wakeFd, &one, sizeof one);
        (void)written;  // a full counter is a wake-up all the same
    }
    return 1;
}

// The X connection that SDL reads its events from, or null.
Display* queue_xDisplay() {
    for (HWND window : window_all()) {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (window->sdl && SDL_GetWindowWMInfo(window->sdl, &info) &&
            info.subsystem == SDL_SYSWM_X11) {
            return info.info.x11.display;
        }
    }
    return nullptr;
}

// Whether an event has come in that SDL has not made into a message yet.
bool queue_eventWaiting(bool video, Display* display) {
    if (video && SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) {
        return true;  // pushed since the last pump
    }
    // Events that a reply read along with it are in Xlib's queue already, and
    // the socket would not wake the sleep for them.
    return display && XEventsQueued(display, QueuedAfterReading) > 0;
}

// Sleeps until an event can have arrived or the next timer falls due, for
// `limit` at most; returns at once when something is already waiting.
void queue_wait(std::chrono::nanoseconds limit) {
    using namespace std::chrono;
    auto now = steady_clock::now();
    auto deadline = now + limit;
    uint64_t due = timer_nextDue();
    if (due != UINT64_MAX) {
        uint64_t nowMs = queue_now();
        if (due <= nowMs) {
            return;
        }
        // Timers are compared in whole milliseconds of the steady clock: the
        // next one falls due exactly when that clock reaches `due`.
        auto dueAt = testClock ? now + milliseconds(due - nowMs)
                               : steady_clock::time_point(milliseconds(due));
        deadline = std::min(deadline, dueAt);
    }
    if (wakeFd < 0) {
        wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);  // without one, the limit still holds
        queueThread = SDL_ThreadID();
    }
    // SDL forgets its event watches when its events stop.
    bool video = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (video && !watching) {
        SDL_AddEventWatch(queue_onPushedEvent, nullptr);
    }
    watching = video;
    Display* display = video ? queue_xDisplay() : nullptr;
    if (display) {
        XFlush(display);  // the server answers nothing it has not been sent
    }
    if (queue_eventWaiting(video, display)) {
        return;
    }
    pollfd fds[2] = {{wakeFd, POLLIN, 0}, {display ? ConnectionNumber(display) : -1, POLLIN, 0}};
    for (;;) {
        auto left = deadline - steady_clock::now();
        if (left <= nanoseconds::zero()) {
            break;
        }
        auto seconds = duration_cast<std::chrono::seconds>(left);
        timespec timeout{static_cast<time_t>(seconds.count()),
                         static_cast<long>((left - seconds).count())};
        int ready = ppoll(fds, display ? 2 : 1, &timeout, nullptr);
        if (ready >= 0 || errno != EINTR) {
            break;
        }
    }
    uint64_t count = 0;
    ssize_t drained = read(wakeFd, &count, sizeof count);
    (void)drained;  // nothing to drain is the usual case
}

}  // namespace

void queue_setClock(QueueClock clock) { testClock = clock; }

void platform_observe::setDispatchObserver(DispatchObserver observer) {
    dispatchObserver = observer;
}

uint64_t queue_now() {
    if (testClock) {
        return testClock();
    }
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void queue_pumpEvents() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        return;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        overlay_processEvent(event);
        switch (event.type) {
        case SDL_WINDOWEVENT:
            window_handleEvent(event.window);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            keyboard_handleEvent(event.key);
            break;
        default:
            break;  // SDL_QUIT included: closing comes per window, as WM_CLOSE
        }
    }
}

void queue_postInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    input.push_back(queue_message(window, message, wParam, lParam));
}

void queue_forgetWindow(HWND window) {
    for (std::deque<MSG>* queue : {&posted, &input}) {
        for (auto it = queue->begin(); it != queue->end();) {
            it = it->hwnd == window ? queue->erase(it) : it + 1;
        }
    }
}

BOOL WINAPI PeekMessageA(LPMSG msg, HWND window, UINT filterMin, UINT filterMax,
                         UINT removeFlags) {
    if (!msg) {
        return FALSE;
    }
    bool remove = (removeFlags & PM_REMOVE) != 0;
    queue_pumpEvents();
    if (queue_take(msg, window, filterMin, filterMax, remove)) {
        return TRUE;
    }
    // A loop that polls an empty queue sleeps here, briefly, then gets what
    // has come in the meantime. A clock of the tests' does not run by itself.
    if (testClock) {
        return FALSE;
    }
    queue_wait(PEEK_WAIT_LIMIT);
    queue_pumpEvents();
    return queue_take(msg, window, filterMin, filterMax, remove);
}

BOOL WINAPI GetMessageA(LPMSG msg, HWND window, UINT filterMin, UINT filterMax) {
    if (!msg) {
        return -1;
    }
    for (;;) {
        queue_pumpEvents();
        if (queue_take(msg, window, filterMin, filterMax, true)) {
            return msg->message == WM_QUIT ? FALSE : TRUE;
        }
        queue_wait(GET_WAIT_LIMIT);
    }
}

BOOL WINAPI PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (window && !window_isAlive(window)) {
        return FALSE;
    }
    posted.push_back(queue_message(window, message, wParam, lParam));
    return TRUE;
}

LRESULT WINAPI SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!window_isAlive(window) || !window->proc) {
        return 0;
    }
    return window->proc(window, message, wParam, lParam);
}

void WINAPI PostQuitMessage(int exitCode) {
    quitPending = true;
    quitCode = exitCode;
}

LRESULT WINAPI DispatchMessageA(const MSG* msg) {
    if (!msg) {
        return 0;
    }
    if (dispatchObserver) {
        dispatchObserver(*msg);
    }
    if (msg->message == WM_TIMER && msg->lParam) {
        auto callback = reinterpret_cast<TIMERPROC>(msg->lParam);
        callback(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
        return 0;
    }
    return SendMessageA(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

void queue_reset() {
    posted.clear();
    input.clear();
    quitPending = false;
    quitCode = 0;
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
}
