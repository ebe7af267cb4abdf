// The one message queue of the one thread. Messages come out in Windows'
// order: posted messages, then the quit message once none is left, then
// input, then WM_PAINT for a window with an update region, then WM_TIMER.
// Sent messages never wait here: SendMessageA calls the procedure at once.
//
// With nothing to return, the queue sleeps (sdl/events.cpp, on the X
// connection of x11/x_connection.cpp) until an event
// can have arrived or the next timer falls due, to the nanosecond, and no
// longer than PEEK_WAIT_LIMIT in PeekMessageA or GET_WAIT_LIMIT in
// GetMessageA between two looks.
// Posted messages, repaint requests and closed dialogs all come from this
// very thread, before it sleeps.
#include "interfaces/harness.h"
#include "win32/win32_rules.h"
#include "win32/win32_state.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <deque>

namespace {

QueueState& queue_state() { return win32State().queue; }

// The longest that PeekMessageA sleeps on an empty queue, and GetMessageA
// between two looks.
constexpr auto PEEK_WAIT_LIMIT = std::chrono::milliseconds(2);
constexpr auto GET_WAIT_LIMIT = std::chrono::milliseconds(100);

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
        bool shown = window->native ? window->visible && !window->minimized : window->visible;
        if (window->invalid && shown && (!filter || filter == window)) {
            *msg = queue_message(window, WM_PAINT, 0, 0);
            return true;  // stays until the window is validated
        }
    }
    return false;
}

bool queue_take(MSG* msg, HWND filter, UINT filterMin, UINT filterMax, bool remove) {
    QueueState& state = queue_state();
    if (queue_takeFrom(state.posted, filter, filterMin, filterMax, remove, msg)) {
        return true;
    }
    if (state.quitPending && !filter && queue_inRange(WM_QUIT, filterMin, filterMax)) {
        *msg = queue_message(nullptr, WM_QUIT, static_cast<WPARAM>(state.quitCode), 0);
        if (remove) {
            state.quitPending = false;
        }
        return true;
    }
    return queue_takeFrom(state.input, filter, filterMin, filterMax, remove, msg) ||
           queue_takePaint(filter, filterMin, filterMax, msg) ||
           timer_take(filter, filterMin, filterMax, remove, msg);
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
        auto dueAt = harness_clockRuns() ? steady_clock::time_point(milliseconds(due))
                                         : now + milliseconds(due - nowMs);
        deadline = std::min(deadline, dueAt);
    }
    // The X connection or the compositor's that SDL reads its events from,
    // slept on with SDL's own.
    int descriptor = -1;
    if (module_onWayland()) {
        WaylandWindow connection;
        for (HWND window : window_all()) {
            if ((connection = sdlWindow_wayland(window->native)).display) {
                break;
            }
        }
        if (!waylandConnection_readyToSleep(connection, &descriptor)) {
            // Nothing of the game can be shown again, nor given back: no
            // handler at exit is run on the dead connection.
            module_reportFailure("the Wayland compositor went away; ending");
            std::_Exit(1);
        }
        events_waitUntil(deadline, descriptor);
        return;
    }
    X11Window connection;
    for (HWND window : window_all()) {
        if ((connection = window_x11(window)).display) {
            break;
        }
    }
    if (xConnection_readyToSleep(connection, &descriptor)) {
        events_waitUntil(deadline, descriptor, signals_wakeDescriptor());
    }
    signals_actOnPending();  // woken for a signal, or a display lost
}

}  // namespace

uint64_t queue_now() { return harness_clockNow(); }

void queue_postInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    queue_state().input.push_back(queue_message(window, message, wParam, lParam));
}

void queue_forgetWindow(HWND window) {
    QueueState& state = queue_state();
    for (std::deque<MSG>* queue : {&state.posted, &state.input}) {
        for (auto it = queue->begin(); it != queue->end();) {
            it = it->hwnd == window ? queue->erase(it) : it + 1;
        }
    }
}

BOOL WINAPI PeekMessageA(LPMSG msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags) {
    if (!msg) {
        return FALSE;
    }
    bool remove = (removeFlags & PM_REMOVE) != 0;
    events_pump();
    signals_actOnPending();
    if (queue_take(msg, window, filterMin, filterMax, remove)) {
        return TRUE;
    }
    // A loop that polls an empty queue sleeps here, briefly, then gets what
    // has come in the meantime. A clock that does not run is not waited for.
    if (!harness_clockRuns()) {
        return FALSE;
    }
    queue_wait(PEEK_WAIT_LIMIT);
    events_pump();
    return queue_take(msg, window, filterMin, filterMax, remove);
}

BOOL WINAPI GetMessageA(LPMSG msg, HWND window, UINT filterMin, UINT filterMax) {
    if (!msg) {
        return -1;
    }
    for (;;) {
        events_pump();
        signals_actOnPending();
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
    queue_state().posted.push_back(queue_message(window, message, wParam, lParam));
    return TRUE;
}

LRESULT WINAPI SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!window_isAlive(window) || !window->proc) {
        return 0;
    }
    if (message != WM_PAINT) {
        return window->proc(window, message, wParam, lParam);
    }
    ++window->painting;
    LRESULT result = window->proc(window, message, wParam, lParam);
    if (window_isAlive(window)) {
        --window->painting;
    }
    return result;
}

void WINAPI PostQuitMessage(int exitCode) {
    queue_state().quitPending = true;
    queue_state().quitCode = exitCode;
}

LRESULT WINAPI DispatchMessageA(const MSG* msg) {
    if (!msg) {
        return 0;
    }
    harness_dispatched(*msg);
    if (msg->message == WM_TIMER && msg->lParam) {
        auto callback = reinterpret_cast<TIMERPROC>(msg->lParam);
        callback(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
        return 0;
    }
    return SendMessageA(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}
