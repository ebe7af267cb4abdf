// Message boxes as SDL's native modal boxes, with one OK button.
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

Uint32 messageBox_icon(UINT type) {
    switch (type & 0xF0) {
    case MB_ICONERROR:
        return SDL_MESSAGEBOX_ERROR;
    case MB_ICONWARNING:
        return SDL_MESSAGEBOX_WARNING;
    case MB_ICONINFORMATION:
        return SDL_MESSAGEBOX_INFORMATION;
    default:
        return 0;
    }
}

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
    // Enter and Escape both dismiss the box, as its one button is OK.
    SDL_MessageBoxButtonData ok{
        SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDOK,
        "OK"};
    SDL_MessageBoxData box{};
    box.flags = messageBox_icon(type);
    box.window = messageBox_parent(owner);
    box.title = caption ? caption : "Error";
    box.message = text ? text : "";
    box.numbuttons = 1;
    box.buttons = &ok;
    int pressed = IDOK;
    showing = true;
    int failed = SDL_ShowMessageBox(&box, &pressed);
    showing = false;
    closed = true;
    closedAt = queue_now();
    if (box.window) {
        SDL_RaiseWindow(box.window);  // not every manager gives the focus back itself
    }
    if (failed != 0) {
        // With no box to show, the text must still reach the user.
        std::fprintf(stderr, "%s: %s (%s)\n", box.title, box.message, SDL_GetError());
    }
    return IDOK;
}
