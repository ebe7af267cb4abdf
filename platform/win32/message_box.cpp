// Message boxes. While the box's window (its owner's, or with no owner the
// one the GL context is current on) is on the screen with a GL context, the
// box is the layer's own: drawn in that window by the overlay
// (ui/message_box_view.cpp) and run as a modal loop on the calling thread,
// which dispatches every other message meanwhile, so the game goes on ticking
// and painting under it, as under a Windows box. Only where there is no such
// window (a start that failed before it) the box is SDL's native one
// (sdl/sdl_box.cpp).
#include "interfaces/harness.h"
#include "win32/win32_rules.h"
#include "win32/win32_state.h"

#include <cstdio>

namespace {

MessageBoxState& messageBox_state() { return win32State().messageBox; }

// The focus events a native box causes reach the game's connection only
// after the box is gone; for this long after, they are still taken as the box's.
constexpr uint64_t FOCUS_SETTLE_MS = 500;

// The window a box belongs to: its owner's, or with no owner the active one's.
HWND messageBox_window(HWND owner) {
    HWND window = window_isAlive(owner) ? owner : GetActiveWindow();
    while (window_isAlive(window) && !window->native) {
        window = window->owner;  // a dialog lives in its owner's window
    }
    return window_isAlive(window) ? window : nullptr;
}

// The window the layer draws the box in: one on the screen whose frames the
// current GL context draws, so that its next SwapBuffers shows the box.
HWND messageBox_host(HWND owner) {
    HDC dc = wglGetCurrentDC();
    HWND drawn = dc && gdi_isLive(dc) && window_isAlive(dc->window) ? dc->window : nullptr;
    if (!drawn || !drawn->native || !drawn->visible || drawn->minimized) {
        return nullptr;
    }
    if (!window_isAlive(owner)) {
        return drawn;  // a box of no window's shows in the one being drawn
    }
    return messageBox_window(owner) == drawn ? drawn : nullptr;
}

bool messageBox_isKey(UINT message) {
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN ||
           message == WM_SYSKEYUP || message == WM_CHAR || message == WM_SYSCHAR;
}

// The box's own loop. Its one button is OK, which Return, Space and Escape
// press too, and Alt+F4 (the close of a box with OK alone gives IDOK); every
// other key is the box's and goes nowhere.
void messageBox_run(MessageBoxShown& box) {
    HWND host = box.host;
    // Over a frame the program is drawing (a box from its paint), the frames
    // it draws meanwhile start as its last whole one ended, not in that
    // frame's middle with its matrices and switches.
    FrameAside aside;
    HGLRC setAside = wgl_setFrameAside(host, &aside);
    menu_cancel(host);
    messageBox_state().open.push_back(&box);
    InvalidateRect(host, nullptr, FALSE);  // the box shows with the host's next frame
    MSG msg;
    while (!box.ended && window_isAlive(host)) {
        if (!GetMessageA(&msg, nullptr, 0, 0)) {
            PostQuitMessage(static_cast<int>(msg.wParam));  // the loop above must see it too
            break;
        }
        if (messageBox_isKey(msg.message)) {
            UINT key = static_cast<UINT>(msg.wParam);
            bool pressed = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
            if (pressed && (key == VK_RETURN || key == VK_SPACE || key == VK_ESCAPE ||
                            (key == VK_F4 && msg.message == WM_SYSKEYDOWN))) {
                box.ended = true;
            }
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    // The keys held down meanwhile were the box's: an Alt let go after it
    // opens no menu.
    win32State().window.menuKeyAlone = 0;
    std::vector<MessageBoxShown*>& open = messageBox_state().open;
    open.erase(std::find(open.begin(), open.end(), &box));
    if (setAside) {
        wgl_resumeFrame(host, setAside, aside);
    }
    if (window_isAlive(host)) {
        InvalidateRect(host, nullptr, FALSE);
    }
}

}  // namespace

bool messageBox_isShowing() {
    const MessageBoxState& state = messageBox_state();
    return state.showing || (state.closed && queue_now() - state.closedAt < FOCUS_SETTLE_MS);
}

const MessageBoxShown* messageBox_shownIn(HWND host) {
    const std::vector<MessageBoxShown*>& open = messageBox_state().open;
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        if ((*it)->host == host) {
            return *it;
        }
    }
    return nullptr;
}

void messageBox_drawnAt(HWND host, const RECT& frame) {
    const std::vector<MessageBoxShown*>& open = messageBox_state().open;
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        if ((*it)->host == host) {
            (*it)->drawn = true;
            (*it)->frame = frame;
            return;
        }
    }
}

void messageBox_pressOK(HWND host) {
    const std::vector<MessageBoxShown*>& open = messageBox_state().open;
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        if ((*it)->host == host) {
            (*it)->ended = true;
            PostMessageA(host, WM_NULL, 0, 0);  // the box's loop looks again
            return;
        }
    }
}

int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    int answer = IDOK;
    if (harness_answerMessageBox(owner, text, caption, type, &answer)) {
        return answer;
    }
    const char* title = caption ? caption : "Error";
    const char* message = text ? text : "";
    if (HWND host = messageBox_host(owner)) {
        MessageBoxShown box;
        box.host = host;
        box.caption = title;
        box.text = message;
        box.type = type;
        messageBox_run(box);
        return IDOK;
    }
    HWND parentWindow = messageBox_window(owner);
    NativeWindow parent = parentWindow ? parentWindow->native : nullptr;
    MessageBoxState& state = messageBox_state();
    state.showing = true;
    bool shown = sdlBox_show(parent, type, title, message);
    state.showing = false;
    state.closed = true;
    state.closedAt = queue_now();
    if (parent) {
        sdlWindow_raise(parent);  // not every manager gives the focus back itself
    }
    if (!shown) {
        // With no box to show, the text must still reach the user.
        std::fprintf(stderr, "%s: %s (%s)\n", title, message, video_error());
    }
    return IDOK;
}
