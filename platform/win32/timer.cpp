// Window timers, generated on demand like WM_PAINT: a timer that has fallen
// due holds one pending WM_TIMER until it is taken, however late that is.
#include "win32/win32_rules.h"
#include "win32/win32_state.h"

#include <algorithm>

namespace {

// Periods below this are raised to it (Windows' USER_TIMER_MINIMUM).
constexpr UINT MINIMUM_PERIOD = 10;
constexpr UINT MAXIMUM_PERIOD = 0x7FFFFFFF;

TimerState& timer_state() { return win32State().timer; }

// Marks every timer that has fallen due, and moves its schedule on by whole
// periods past now: a stall costs the missed ticks, never a burst of them,
// and the ticks stay on the grid of the period instead of drifting.
void timer_update() {
    uint64_t now = queue_now();
    for (Timer& timer : timer_state().timers) {
        if (now >= timer.due) {
            timer.pending = true;
            timer.due += timer.period * ((now - timer.due) / timer.period + 1);
        }
    }
}

}  // namespace

void timer_holdSince(uint64_t since) {
    uint64_t held = queue_now() - since;
    for (Timer& timer : timer_state().timers) {
        if (!timer.pending && timer.due > since) {
            timer.due += held;
        } else if (!timer.pending) {
            timer.due = std::max(timer.due, queue_now());  // due before: one tick, now
        }
    }
}

bool timer_take(HWND filter, UINT filterMin, UINT filterMax, bool remove, MSG* msg) {
    if (!(filterMin == 0 && filterMax == 0) && (WM_TIMER < filterMin || WM_TIMER > filterMax)) {
        return false;
    }
    timer_update();
    for (Timer& timer : timer_state().timers) {
        if (timer.pending && (!filter || filter == timer.window)) {
            *msg = MSG{timer.window,
                       WM_TIMER,
                       timer.id,
                       reinterpret_cast<LPARAM>(timer.callback),
                       static_cast<DWORD>(queue_now()),
                       POINT{0, 0}};
            if (remove) {
                timer.pending = false;
            }
            return true;
        }
    }
    return false;
}

uint64_t timer_nextDue() {
    uint64_t due = UINT64_MAX;
    for (const Timer& timer : timer_state().timers) {
        due = std::min(due, timer.pending ? 0 : timer.due);
    }
    return due;
}

void timer_forgetWindow(HWND window) {
    timer_state().timers.erase(
        std::remove_if(timer_state().timers.begin(), timer_state().timers.end(),
                       [window](const Timer& timer) { return timer.window == window; }),
        timer_state().timers.end());
}

UINT_PTR WINAPI SetTimer(HWND window, UINT_PTR id, UINT elapseMs, TIMERPROC callback) {
    if (window && !window_isAlive(window)) {
        return 0;
    }
    UINT period = std::clamp(elapseMs, MINIMUM_PERIOD, MAXIMUM_PERIOD);
    if (!window) {
        id = timer_state()
                 .nextThreadTimerId++;  // timers without a window get an identifier of their own
    }
    Timer timer{window, id, period, queue_now() + period, false, callback};
    for (Timer& existing : timer_state().timers) {
        if (existing.window == window && existing.id == id) {
            existing = timer;  // the same window and identifier replace the timer
            return id ? id : 1;
        }
    }
    timer_state().timers.push_back(timer);
    return id ? id : 1;
}

BOOL WINAPI KillTimer(HWND window, UINT_PTR id) {
    for (auto it = timer_state().timers.begin(); it != timer_state().timers.end(); ++it) {
        if (it->window == window && it->id == id) {
            timer_state().timers.erase(it);
            return TRUE;
        }
    }
    return FALSE;
}
