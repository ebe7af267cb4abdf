// SDL's events: pumped into the layer's services, and waited for. The queue
// sleeps on the X connection and on a wake-up descriptor instead of letting
// a polling loop keep a core busy, and wakes for anything that can make a
// message: X input and window events at once, SDL events pushed from another
// thread through the wake-up descriptor, the deadline it is given.
#include "interfaces/ui_backend.h"
#include "internal.h"
#include "x11/native_window.h"

#include <X11/Xlib.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>

namespace {

int wakeFd = -1;
SDL_threadID queueThread = 0;
bool watching = false;

// SDL calls this for every event pushed, on the pushing thread. One pushed
// from another thread than the queue's wakes the queue from its sleep.
int SDLCALL events_onPushed(void*, SDL_Event*) {
    if (SDL_ThreadID() != queueThread && wakeFd >= 0) {
        uint64_t one = 1;
        ssize_t written = write(wakeFd, &one, sizeof one);
        (void)written;  // a full counter is a wake-up all the same
    }
    return 1;
}

// The X connection that SDL reads its events from, or null.
Display* events_xDisplay() {
    for (HWND window : window_all()) {
        if (Display* display = x11_displayOf(window->sdl)) {
            return display;
        }
    }
    return nullptr;
}

// Whether an event has come in that SDL has not made into a message yet.
bool events_waiting(bool video, Display* display) {
    if (video && SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) {
        return true;  // pushed since the last pump
    }
    // Events that a reply read along with it are in Xlib's queue already, and
    // the socket would not wake the sleep for them.
    return display && XEventsQueued(display, QueuedAfterReading) > 0;
}

// What the overlay reads of an event, in the layer's terms: the window, the
// virtual key, the pointer in the window's pixels; any other event only says
// that the menu bar may show something new.
void events_toOverlay(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const SDL_Keysym& key = event.key.keysym;
        overlay_key(window_fromSDL(event.key.windowID),
                    keymap_virtualKey(key.scancode, key.sym, (key.mod & KMOD_NUM) != 0),
                    event.type == SDL_KEYDOWN);
        break;
    }
    case SDL_MOUSEMOTION:
        overlay_pointer(window_fromSDL(event.motion.windowID), event.motion.x, event.motion.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        Uint8 pressed = event.button.button;
        int button = pressed == SDL_BUTTON_LEFT     ? 0
                     : pressed == SDL_BUTTON_RIGHT  ? 1
                     : pressed == SDL_BUTTON_MIDDLE ? 2
                                                    : -1;
        overlay_button(window_fromSDL(event.button.windowID), button,
                       event.type == SDL_MOUSEBUTTONDOWN);
        break;
    }
    case SDL_MOUSEWHEEL:
        overlay_wheel(window_fromSDL(event.wheel.windowID), event.wheel.x, event.wheel.y);
        break;
    case SDL_WINDOWEVENT: {
        HWND window = window_fromSDL(event.window.windowID);
        if (event.window.event == SDL_WINDOWEVENT_LEAVE) {
            overlay_pointerLeft(window);
        } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                   event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            overlay_focus(window, event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
        } else {
            overlay_redrawBar();
        }
        break;
    }
    default:
        overlay_redrawBar();
        break;
    }
}

}  // namespace

void events_pump() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        return;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        events_toOverlay(event);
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

void events_waitUntil(std::chrono::steady_clock::time_point deadline) {
    using namespace std::chrono;
    if (wakeFd < 0) {
        wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);  // without one, the limit still holds
        queueThread = SDL_ThreadID();
    }
    // SDL forgets its event watches when its events stop.
    bool video = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (video && !watching) {
        SDL_AddEventWatch(events_onPushed, nullptr);
    }
    watching = video;
    Display* display = video ? events_xDisplay() : nullptr;
    if (display) {
        XFlush(display);  // the server answers nothing it has not been sent
    }
    if (events_waiting(video, display)) {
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
