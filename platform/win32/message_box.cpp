// Message boxes as SDL's native modal boxes (sdl/message_box.cpp): the box's
// owner, the focus it takes, and what the call returns.
#include "internal.h"
#include "platform/observe.h"

#include <cstdio>

namespace {

MessageBoxHook messageBoxHook = nullptr;
platform_observe::MessageBoxObserver messageBoxObserver = nullptr;
bool showing = false;
bool closed = false;
uint64_t closedAt = 0;  // queue_now() when the last box closed

// The focus events a box causes reach the game's connection only after the
// box is gone; for this long after, they are still taken as the box's.
constexpr uint64_t FOCUS_SETTLE_MS = 500;

// The native window a box stays above: its owner's, or with no owner the
// active one's, so that a box raised during full-screen play is never left
// behind the game, waiting for an OK nobody can reach.
SDL_Window* messageBox_parent(HWND owner) {
    HWND window = window_isAlive(owner) ? owner : GetActiveWindow();
    while (window_isAlive(window) && !window->sdl) {
        window = window->owner;  // a dialog lives in its owner's window
    }
    return window_isAlive(window) ? window->sdl : nullptr;
}

}  // namespace

bool messageBox_isShowing() {
    return showing || (closed && queue_now() - closedAt < FOCUS_SETTLE_MS);
}

void messageBox_setHook(MessageBoxHook hook) { messageBoxHook = hook; }

void platform_observe::setMessageBoxObserver(MessageBoxObserver observer) {
    messageBoxObserver = observer;
}

int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    if (messageBoxObserver) {
        messageBoxObserver(owner, text, caption, type);
    }
    if (messageBoxHook) {
        return messageBoxHook(owner, text, caption, type);
    }
    auto parent = messageBox_parent(owner);
    const char* title = caption ? caption : "Error";
    const char* message = text ? text : "";
    showing = true;
    bool shown = sdlBox_show(parent, type, title, message);
    showing = false;
    closed = true;
    closedAt = queue_now();
    if (parent) {
        sdlWindow_raise(parent);  // not every manager gives the focus back itself
    }
    if (!shown) {
        // With no box to show, the text must still reach the user.
        std::fprintf(stderr, "%s: %s (%s)\n", title, message, video_error());
    }
    return IDOK;
}
