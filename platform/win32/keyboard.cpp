// Keys pressed and released (sdl/events.cpp gives their virtual-key codes)
// as WM_KEYDOWN and WM_KEYUP (WM_SYSKEY* with Alt and for F10), for the
// window that has the focus.
#include "win32/win32_rules.h"
#include "win32/win32_state.h"

namespace {

// Where a key goes: the modal dialog over the window, or the window itself
// when it is enabled. While the menu is active its own loop (menu.cpp) takes
// the keys from the queue, before any window sees them.
HWND keyboard_target(HWND window) {
    if (!window) {
        return nullptr;
    }
    if (window->openDialog) {
        return window->openDialog;
    }
    return window->enabled ? window : nullptr;
}

}  // namespace

namespace {

KeyboardState& keyboard_state() { return win32State().keyboard; }

// Alt+Enter and F11 switch the screen between full screen and a window: the
// layer's keys, not the program's. Neither key reaches the program, up or
// down, and the Alt that went with Enter opens no menu as it is released.
bool keyboard_switchesScreen(HWND window, const KeyStroke& stroke) {
    KeyboardState& state = keyboard_state();
    UINT key = stroke.virtualKey;
    if (!stroke.down) {
        if (key != 0 && key == state.keyTaken) {
            state.keyTaken = 0;
            return true;
        }
        return false;
    }
    bool switchKey = key == VK_F11 || (key == VK_RETURN && stroke.alt && !stroke.ctrl);
    if (!switchKey) {
        return false;
    }
    if (key == state.keyTaken) {
        return true;  // held: the switch is made once
    }
    if (!ddraw_switchScreen(window)) {
        return false;
    }
    state.keyTaken = key;
    state.altTaken = stroke.alt;
    return true;
}

}  // namespace

void keyboard_stroke(const KeyStroke& stroke) {
    HWND window = window_fromNative(stroke.window);
    if (keyboard_switchesScreen(window, stroke)) {
        return;
    }
    // The menu bar and the dialogs drawn over the window see every key first.
    overlay_key(window, stroke.virtualKey, stroke.down);
    HWND target = keyboard_target(window);
    UINT key = stroke.virtualKey;
    if (!target || key == 0) {
        return;
    }
    bool down = stroke.down;
    bool alt = stroke.alt && !stroke.ctrl;
    // Alt, keys held with Alt, and F10 are system keys: they belong to the
    // menu; but an Alt released after it switched the screen is a plain key
    // to the program, and opens no menu.
    bool altTaken = key == VK_MENU && !down && keyboard_state().altTaken;
    if (key == VK_MENU) {
        keyboard_state().altTaken = false;
    }
    bool system = !altTaken && (alt || key == VK_MENU || key == VK_F10);
    UINT message = system ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    // lParam: repeat count 1; bit 29 Alt held; bit 30 the key was down before;
    // bit 31 the key is being released. The scan-code field is left 0.
    DWORD lParam = 1;
    if (alt) {
        lParam |= 1u << 29;
    }
    if (!down || stroke.repeat) {
        lParam |= 1u << 30;
    }
    if (!down) {
        lParam |= 1u << 31;
    }
    queue_postInput(target, message, key, static_cast<LPARAM>(lParam));
}

// Posts WM_CHAR for the keys that make plain characters.
BOOL WINAPI TranslateMessage(const MSG* msg) {
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) {
        return msg && (msg->message == WM_KEYUP || msg->message == WM_SYSKEYUP);
    }
    WPARAM key = msg->wParam;
    int character = 0;
    if (key >= 'A' && key <= 'Z') {
        character =
            events_lettersUpperCase() ? static_cast<int>(key) : static_cast<int>(key - 'A' + 'a');
    } else if ((key >= '0' && key <= '9' && !events_shiftHeld()) || key == VK_SPACE ||
               key == VK_RETURN || key == VK_ESCAPE || key == VK_BACK || key == VK_TAB) {
        character = static_cast<int>(key);
    }
    if (character) {
        PostMessageA(msg->hwnd, msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR,
                     static_cast<WPARAM>(character), msg->lParam);
    }
    return TRUE;
}
