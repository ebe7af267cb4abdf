// Program entry: register the window class, fill the world, open the window,
// take the display full screen, and pump messages until the quit message.
#include "app/app.h"
#include "app/resources.h"
#include "world/world.h"

HINSTANCE appInstance;

ATOM registerWindowClass() {
    WNDCLASSA windowClass;
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = mainWindowProc;
    windowClass.cbClsExtra = 0;
    windowClass.cbWndExtra = 0;
    windowClass.hInstance = appInstance;
    windowClass.hIcon = LoadIconA(appInstance, MAKEINTRESOURCEA(ICON_MAIN));
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = nullptr;  // every frame is drawn whole; nothing to erase
    windowClass.lpszMenuName = MAKEINTRESOURCEA(MENU_MAIN);
    windowClass.lpszClassName = MAIN_WINDOW_CLASS;
    return RegisterClassA(&windowClass);
}

namespace {

// Kept: the loop itself never waits; the game is driven by the timer and
// paint messages, and the queue is polled for them without pause. On Linux
// the layer sleeps inside an empty poll until a message can be due.
int runMessageLoop() {
    MSG message;
    for (;;) {
        if (!PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE)) {
            continue;
        }
        if (!GetMessageA(&message, nullptr, 0, 0)) {
            return static_cast<int>(message.wParam);
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// A start that cannot go on ends the process with 1, not with the 0 of a
// game that ran: the reason has been given already (on stderr, and in a box
// where there is a display).
constexpr int START_FAILED = 1;

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    appInstance = instance;
    if (!registerWindowClass()) {
        return START_FAILED;
    }
    // The world must be complete before the window exists: the scenery list
    // recorded during window creation fixes the pyramids where they stand.
    if (!initWorld()) {
        return START_FAILED;
    }
    HWND window = CreateWindowExA(0, MAIN_WINDOW_CLASS, MAIN_WINDOW_CLASS, MAIN_WINDOW_STYLE, 0, 0,
                                  640, 480, nullptr, nullptr, appInstance, nullptr);
    if (!window) {
        return START_FAILED;
    }
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    if (!switchDisplayMode(window)) {
        return START_FAILED;
    }
    return runMessageLoop();
}
