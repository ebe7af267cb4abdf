// Runs the whole game and reports, one line at a time as it happens, what a
// player's keys and clicks made of it: every WM_COMMAND its window received,
// the menu's check marks whenever they change, the About dialog's frame
// relative to the window's client area, and its ticks. The same source runs
// on our layer and on Windows (or Wine), so that the two can be compared.
//   quorvax_commands   (run it in the folder that holds the textures)
// Lines: "ready", "command N", "checked A B ...", "about at X,Y",
// "ticks N" (every hundredth tick) and, on our layer, "box: TEXT".
#include "app/resources.h"
#include "platform/win32.h"
#ifndef _WIN32
#include "app/resource_tables.h"
#include "platform/observe.h"
#include "platform/program.h"
#endif

#include <cstdio>
#include <string>

namespace {

constexpr UINT_PTR GAME_TIMER_ID = 101;  // the game's tick timer
const UINT TOGGLES[] = {CMD_Z_BUFFER, CMD_CULL_BACK,  CMD_OUTLINE_BACK,
                        CMD_FAR_VIEW, CMD_CLOSE_VIEW, CMD_VIEW_3D};

HWND game = nullptr;
long ticks = 0;
std::string checkedShown = "none yet";
HWND aboutShown = nullptr;

void say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

void seeCommand(WPARAM wParam) { say("command " + std::to_string(LOWORD(wParam))); }

void seeTick() {
    if (++ticks % 100 == 0) {
        say("ticks " + std::to_string(ticks));
    }
}

// The About dialog's frame, from its top-left to the client area's.
bool aboutOffset(HWND dialog, long* x, long* y) {
#ifdef _WIN32
    RECT frame;
    POINT client{0, 0};
    if (!GetWindowRect(dialog, &frame) || !ClientToScreen(game, &client)) {
        return false;
    }
    *x = frame.left - client.x;
    *y = frame.top - client.y;
    return true;
#else
    int frameX = 0, frameY = 0;
    if (!platform_observe::dialogFrame(dialog, &frameX, &frameY)) {
        return false;
    }
    *x = frameX;
    *y = frameY;
    return true;
#endif
}

// Looked at every 10 ms, on the game's own thread.
void CALLBACK look(HWND, UINT, UINT_PTR, DWORD);

#ifdef _WIN32
WNDPROC gameProc = nullptr;

LRESULT CALLBACK watchProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) {
        seeCommand(wParam);
    } else if (message == WM_TIMER && wParam == GAME_TIMER_ID) {
        seeTick();
    }
    return CallWindowProcA(gameProc, window, message, wParam, lParam);
}

// The game's window, once it is active: its procedure is wrapped.
bool findGame() {
    game = GetActiveWindow();
    if (!game) {
        return false;
    }
    gameProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(game, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(watchProc)));
    return true;
}
#else
// The game's window is the one its tick timer is set on.
void watchDispatch(const MSG& msg) {
    if (msg.message == WM_TIMER && msg.wParam == GAME_TIMER_ID) {
        game = msg.hwnd;
        seeTick();
    } else if (msg.message == WM_COMMAND && game && msg.hwnd == game) {
        seeCommand(msg.wParam);
    }
}

void watchBox(HWND, LPCSTR text, LPCSTR, UINT) { say(std::string("box: ") + (text ? text : "")); }

bool findGame() { return game != nullptr; }
#endif

void CALLBACK look(HWND, UINT, UINT_PTR, DWORD) {
    static bool ready = false;
    if (!ready) {
        ready = findGame();
        if (ready) {
            say("ready");
        }
        return;
    }
    if (!IsWindow(game)) {
        return;
    }
    std::string checked;
    for (UINT command : TOGGLES) {
        if (GetMenuState(GetMenu(game), command, MF_BYCOMMAND) & MF_CHECKED) {
            checked += " " + std::to_string(command);
        }
    }
    if (checked != checkedShown) {
        checkedShown = checked;
        say("checked" + checked);
    }
    HWND popup = GetLastActivePopup(game);
    long x = 0, y = 0;
    if (popup && popup != game && popup != aboutShown && aboutOffset(popup, &x, &y)) {
        aboutShown = popup;
        say("about at " + std::to_string(x) + "," + std::to_string(y));
    }
}

}  // namespace

int main() {
    SetTimer(nullptr, 0, 10, look);
#ifndef _WIN32
    platform_observe::setDispatchObserver(watchDispatch);
    platform_observe::setMessageBoxObserver(watchBox);
    platform_setResources(gameResources);  // Windows links them into the program
#endif
    char noArguments[] = "";
    return WinMain(GetModuleHandleA(nullptr), nullptr, noArguments, SW_SHOWDEFAULT);
}
