// SDL's events: turned into the layer's own records for the Win32 rules
// (upcalls.h), and waited for. The queue sleeps on the X connection (its
// descriptor comes from the caller) and on a wake-up descriptor instead of
// letting a polling loop keep a core busy, and wakes for anything that can
// make a message: X input and window events at once, SDL events pushed from
// another thread through the wake-up descriptor, the deadline it is given.
#include "interfaces/sdl_backend.h"
#include "interfaces/upcalls.h"
#include "sdl/keymap.h"
#include "sdl/native_handles.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>

#include "sdl/sdl_state.h"

namespace {

SdlEventsState& events_state() { return sdlState().events; }

// SDL calls this for every event pushed, on the pushing thread. One pushed
// from another thread than the queue's wakes the queue from its sleep.
int SDLCALL events_onPushed(void*, SDL_Event*) {
    const SdlEventsState& state = events_state();
    if (SDL_ThreadID() != state.queueThread && state.wakeFd >= 0) {
        uint64_t one = 1;
        ssize_t written = write(state.wakeFd, &one, sizeof one);
        (void)written;  // a full counter is a wake-up all the same
    }
    return 1;
}

NativeWindow events_window(Uint32 windowId) {
    return nativeHandles_ofWindow(SDL_GetWindowFromID(windowId));
}

// What became of a native window, for the events the windows heed.
void events_windowChanged(const SDL_WindowEvent& event) {
    WindowChange change;
    change.window = events_window(event.windowID);
    switch (event.event) {
    case SDL_WINDOWEVENT_EXPOSED:
        change.kind = WindowChange::EXPOSED;
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        change.kind = WindowChange::RESIZED;
        change.width = event.data1;
        change.height = event.data2;
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        change.kind = WindowChange::MINIMIZED;
        break;
    case SDL_WINDOWEVENT_RESTORED:
        change.kind = WindowChange::RESTORED;
        break;
    case SDL_WINDOWEVENT_MAXIMIZED:
        change.kind = WindowChange::MAXIMIZED;
        break;
    case SDL_WINDOWEVENT_CLOSE:
        change.kind = WindowChange::CLOSE;
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        change.kind = WindowChange::FOCUS_GAINED;
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        change.kind = WindowChange::FOCUS_LOST;
        break;
    case SDL_WINDOWEVENT_LEAVE:
        change.kind = WindowChange::POINTER_LEFT;
        break;
    default:
        change.kind = WindowChange::OTHER;
        break;
    }
    window_changed(change);
}

void events_key(const SDL_KeyboardEvent& event) {
    KeyStroke stroke;
    stroke.window = events_window(event.windowID);
    stroke.virtualKey = keymap_virtualKey(event.keysym.scancode, event.keysym.sym,
                                          (event.keysym.mod & KMOD_NUM) != 0);
    stroke.down = event.type == SDL_KEYDOWN;
    stroke.repeat = event.repeat != 0;
    stroke.alt = (event.keysym.mod & KMOD_ALT) != 0;
    stroke.ctrl = (event.keysym.mod & KMOD_CTRL) != 0;
    keyboard_stroke(stroke);
}

// SDL tells the pointer in the window's logical units: where the window's
// drawable has the output's own pixels (on Wayland at a scale above 1), the
// point is turned into those.
void events_inPixels(Uint32 windowId, int* x, int* y) {
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    int width = 0, height = 0, pixelsWide = 0, pixelsHigh = 0;
    if (!window) {
        return;
    }
    SDL_GetWindowSize(window, &width, &height);
    SDL_GL_GetDrawableSize(window, &pixelsWide, &pixelsHigh);
    if (width > 0 && height > 0 && (pixelsWide != width || pixelsHigh != height)) {
        *x = *x * pixelsWide / width;
        *y = *y * pixelsHigh / height;
    }
}

// The pointer over a native window, in the window's pixels.
void events_pointer(const SDL_Event& event) {
    PointerChange change;
    switch (event.type) {
    case SDL_MOUSEMOTION:
        change.kind = PointerChange::MOVED;
        change.window = events_window(event.motion.windowID);
        change.x = event.motion.x;
        change.y = event.motion.y;
        events_inPixels(event.motion.windowID, &change.x, &change.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        Uint8 pressed = event.button.button;
        change.kind =
            event.type == SDL_MOUSEBUTTONDOWN ? PointerChange::PRESSED : PointerChange::RELEASED;
        change.window = events_window(event.button.windowID);
        change.button = pressed == SDL_BUTTON_LEFT     ? 0
                        : pressed == SDL_BUTTON_RIGHT  ? 1
                        : pressed == SDL_BUTTON_MIDDLE ? 2
                                                       : -1;
        break;
    }
    default:  // SDL_MOUSEWHEEL
        change.kind = PointerChange::WHEEL;
        change.window = events_window(event.wheel.windowID);
        change.x = event.wheel.x;
        change.y = event.wheel.y;
        break;
    }
    window_pointer(change);
}

}  // namespace

void events_pump() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        return;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_WINDOWEVENT:
            events_windowChanged(event.window);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            events_key(event.key);
            break;
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
            events_pointer(event);
            break;
        default: {
            // SDL_QUIT included: closing comes per window, as WM_CLOSE.
            WindowChange change;
            change.kind = WindowChange::OTHER;
            window_changed(change);
            break;
        }
        }
    }
}

void events_waitUntil(std::chrono::steady_clock::time_point deadline, int descriptor,
                      int alsoWake) {
    using namespace std::chrono;
    SdlEventsState& state = events_state();
    if (state.wakeFd < 0) {
        // Without one, the limit still holds.
        state.wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        state.queueThread = SDL_ThreadID();
    }
    // SDL forgets its event watches when its events stop.
    bool video = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (video && !state.watching) {
        SDL_AddEventWatch(events_onPushed, nullptr);
    }
    state.watching = video;
    if (video && SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) {
        return;  // pushed since the last pump
    }
    // A descriptor below 0 is left out by poll itself.
    pollfd fds[3] = {{state.wakeFd, POLLIN, 0}, {descriptor, POLLIN, 0}, {alsoWake, POLLIN, 0}};
    for (;;) {
        auto left = deadline - steady_clock::now();
        if (left <= nanoseconds::zero()) {
            break;
        }
        auto seconds = duration_cast<std::chrono::seconds>(left);
        timespec timeout{static_cast<time_t>(seconds.count()),
                         static_cast<long>((left - seconds).count())};
        int ready = ppoll(fds, 3, &timeout, nullptr);
        if (ready >= 0 || errno != EINTR) {
            break;
        }
    }
    uint64_t count = 0;
    ssize_t drained = read(state.wakeFd, &count, sizeof count);
    (void)drained;  // nothing to drain is the usual case
}

bool events_lettersUpperCase() {
    SDL_Keymod mod = SDL_GetModState();
    return ((mod & KMOD_SHIFT) != 0) != ((mod & KMOD_CAPS) != 0);
}

bool events_shiftHeld() { return (SDL_GetModState() & KMOD_SHIFT) != 0; }

void events_discard() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
}
