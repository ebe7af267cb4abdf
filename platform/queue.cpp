// The one message queue of the one thread. Messages come out in Windows'
// order: posted messages, then the quit message once none is left, then
// input, then WM_PAINT for a window with an update region, then WM_TIMER.
// Sent messages never wait here: SendMessageA calls the procedure at once.
#include "platform/internal.h"
#include "platform/testing.h"

#include <chrono>
#include <deque>

namespace {

// Collects posted and input messages in two deques and hands them out one at a time through
// PeekMessageA and GetMessageA, which pump SDL's events before they look. Quit, paint and timer
// messages are not stored: queue_take makes or fetches them on demand, from a flag, the windows'
// invalid state and timer_take, once the deques before them have no match. DispatchMessageA then
// passes a message to its timer callback or window procedure. Nothing here locks, so calls must
// stay on the one thread.
std::deque<MSG> posted;
std::deque<MSG> input;
// A flag and not a queued message: several PostQuitMessage calls before the quit is taken give one
// WM_QUIT, with the last code.
bool quitPending = false;
int quitCode = 0;
// While set, it replaces the steady clock for message times and for GetMessageA's waits.
// queue_reset leaves it and the observer in place.
platform_testing::Clock testClock = nullptr;
platform_testing::DispatchObserver dispatchObserver = nullptr;

// Both bounds are inclusive, and 0 with 0 means no filter. A pair such as 0 and 15 is a real
// range: it lets WM_PAINT (15) through and stops WM_TIMER (275).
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
    // The time is cut to 32 bits, so it wraps after 2^32 milliseconds, about 49.7 days.
    MSG msg{window, message, wParam, lParam, static_cast<DWORD>(queue_now()), POINT{0, 0}};
    return msg;
}

// Takes the oldest match, which need not be the front: messages passed over keep their place, and
// *msg is untouched when none matches.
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
        // A window with an SDL window of its own must also not be minimized; one without is judged
        // by its visible flag alone.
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
    // A call filtered to one window does not get the quit, which belongs to no window. Peeking
    // without removal leaves it pending.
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

}  // namespace

void platform_testing::setClock(Clock clock) { testClock = clock; }

void platform_testing::setDispatchObserver(DispatchObserver observer) {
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
            // Erasing from a deque invalidates its iterators, so the walk goes on from the one
            // erase returns.
            it = it->hwnd == window ? queue->erase(it) : it + 1;
        }
    }
}

BOOL WINAPI PeekMessageA(LPMSG msg, HWND window, UINT filterMin, UINT filterMax,
                         UINT removeFlags) {
    if (!msg) {
        return FALSE;
    }
    queue_pumpEvents();
    return queue_take(msg, window, filterMin, filterMax, (removeFlags & PM_REMOVE) != 0);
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
        // Sleep until an event arrives or the next timer falls due.
        uint64_t now = queue_now();
        uint64_t due = timer_nextDue();
        // Comparing first keeps the unsigned subtraction from wrapping when a timer is overdue.
        // With now at 1000, a due time of 1040 waits 40 ms and one of 5000 waits 100, after which
        // the loop pumps and looks again.
        int wait = due <= now ? 0 : due - now > 100 ? 100 : static_cast<int>(due - now);
        if (SDL_WasInit(SDL_INIT_VIDEO)) {
            // Given no event to fill, SDL leaves the arrival in its own queue, where the next pump
            // finds it.
            SDL_WaitEventTimeout(nullptr, wait);
        } else {
            SDL_Delay(wait);
        }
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
    // A timer message with a callback goes to it alone; the window's procedure does not see it.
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
        // Pumping first brings the system's waiting events into SDL's queue, so that the flush
        // drops them too.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
}
