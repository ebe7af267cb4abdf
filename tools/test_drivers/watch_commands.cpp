// Runs the whole game and reports, one line at a time as it happens, what a
// player's keys and clicks made of it: every WM_COMMAND its window received,
// the keys it was handed, the menu's check marks whenever they change, the
// About dialog's frame relative to the window's client area, a message box's
// frame on the screen, where the player's craft is, and its ticks. The same
// source runs on our layer and on Windows (or Wine), so that the two can be
// compared.
//   quorvax_commands [OPTION...]   (run it in the folder that holds the textures)
// On our layer the options are the layer's, as the game takes them
// (--window...); with none, the game starts as it always has here.
// Lines: "ready", "command N" (or "command sysF060" for the window menu's
// system commands), "key down N" and "key sysdown N" (a WM_KEYDOWN or
// WM_SYSKEYDOWN the game's window was handed, its virtual key in decimal),
// "checked A B ...", "about at L,T R,B on the screen L,T R,B" (from the
// client area's top-left), "about gone", "box at L,T R,B" (from the screen's
// top-left) and "box gone", "craft X Y Z" (whenever the craft has moved),
// "ticks N" (every tenth tick) and, on our layer, "box: TEXT".
#include "app/app.h"
#include "app/resources.h"
#include "platform/win32.h"
#include "world/world.h"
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

void seeKey(UINT message, WPARAM key) {
    if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) {
        say(std::string(message == WM_KEYDOWN ? "key down " : "key sysdown ") +
            std::to_string(key));
    }
}

std::string corners(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right) +
           "," + std::to_string(r.bottom);
}

// A command of the window menu (not the Alt key's or a click's way into the bar).
void seeSystemCommand(WPARAM wParam) {
    UINT command = static_cast<UINT>(wParam & 0xFFF0);
    if (command != SC_KEYMENU && command != SC_MOUSEMENU) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "sys%X", command);
        say(std::string("command ") + hex);
    }
}

void seeTick() {
    if (++ticks % 10 == 0) {
        say("ticks " + std::to_string(ticks));
    }
}

// The About dialog's frame, and the screen, from the client area's top-left.
bool aboutFrame(HWND dialog, RECT* frame, RECT* screen) {
#ifdef _WIN32
    POINT client{0, 0};
    if (!GetWindowRect(dialog, frame) || !ClientToScreen(game, &client)) {
        return false;
    }
    OffsetRect(frame, -client.x, -client.y);
    *screen = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    OffsetRect(screen, -client.x, -client.y);
    return true;
#else
    return platform_observe::dialogFrame(dialog, frame, screen);
#endif
}

// Looked at every 10 ms, on the game's own thread.
void CALLBACK look(HWND, UINT, UINT_PTR, DWORD);

#ifdef _WIN32
WNDPROC gameProc = nullptr;

LRESULT CALLBACK watchProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    seeKey(message, wParam);
    if (message == WM_COMMAND) {
        seeCommand(wParam);
    } else if (message == WM_SYSCOMMAND) {
        seeSystemCommand(wParam);
    } else if (message == WM_TIMER && wParam == GAME_TIMER_ID) {
        seeTick();
    }
    return CallWindowProcA(gameProc, window, message, wParam, lParam);
}

// The game's window, once it is shown: its procedure is wrapped. (Not the
// active window: a box that comes before the game's first frame is that.)
bool findGame() {
    game = FindWindowA(MAIN_WINDOW_CLASS, nullptr);
    if (!game || !IsWindowVisible(game)) {
        game = nullptr;
        return false;
    }
    gameProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(game, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(watchProc)));
    return true;
}

// A message box of the game's (owned by no window, or by the game's), on the
// screen.
bool boxFrame(RECT* frame) {
    for (const char* caption : {"Error", "DirectDraw Error"}) {
        HWND box = FindWindowA("#32770", caption);
        if (box && IsWindowVisible(box) && GetWindowRect(box, frame)) {
            return true;
        }
    }
    return false;
}
#else
// The game's window is the one its tick timer is set on.
void watchDispatch(const MSG& msg) {
    if (msg.message == WM_TIMER && msg.wParam == GAME_TIMER_ID) {
        game = msg.hwnd;
        seeTick();
    } else if (game && msg.hwnd == game) {
        seeKey(msg.message, msg.wParam);
        if (msg.message == WM_COMMAND) {
            seeCommand(msg.wParam);
        } else if (msg.message == WM_SYSCOMMAND) {
            seeSystemCommand(msg.wParam);
        }
    }
}

void watchBox(HWND, LPCSTR text, LPCSTR, UINT) { say(std::string("box: ") + (text ? text : "")); }

bool findGame() { return game != nullptr; }

bool boxFrame(RECT* frame) { return game && platform_observe::messageBoxFrame(game, frame); }
#endif

// The last reported, so that only changes are said.
std::string boxShown = "none";
std::string craftShown;

void lookAtBox() {
    RECT frame;
    std::string now = boxFrame(&frame) ? corners(frame) : "none";
    if (now != boxShown) {
        boxShown = now;
        say(now == "none" ? std::string("box gone") : "box at " + now);
    }
}

void lookAtCraft() {
    char where[96];
    std::snprintf(where, sizeof where, "%.1f %.1f %.1f", static_cast<double>(player[0].x),
                  static_cast<double>(player[0].y), static_cast<double>(player[0].z));
    if (where != craftShown) {
        craftShown = where;
        say(std::string("craft ") + where);
    }
}

void CALLBACK look(HWND, UINT, UINT_PTR, DWORD) {
    static bool ready = false;
    if (!ready) {
        ready = findGame();
        if (ready) {
            say("ready");
        }
        return;
    }
    lookAtBox();  // a box may come before the game's window is up, or after it is gone
    if (!IsWindow(game)) {
        return;
    }
    lookAtCraft();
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
    RECT frame, screen;
    if (popup && popup != game && popup != aboutShown && aboutFrame(popup, &frame, &screen)) {
        aboutShown = popup;
        say("about at " + corners(frame) + " on the screen " + corners(screen));
    } else if (aboutShown && (!IsWindow(aboutShown) || popup != aboutShown)) {
        aboutShown = nullptr;
        say("about gone");
    }
}

}  // namespace

int main(int argc, char** argv) {
    SetTimer(nullptr, 0, 10, look);
#ifndef _WIN32
    platform_observe::setDispatchObserver(watchDispatch);
    platform_observe::setMessageBoxObserver(watchBox);
    platform_setResources(gameResources);  // Windows links them into the program
    if (argc > 1) {
        return platform_runWinMain(argc, argv, WinMain);
    }
#else
    (void)argc;
    (void)argv;
#endif
    char noArguments[] = "";
    return WinMain(GetModuleHandleA(nullptr), nullptr, noArguments, SW_SHOWDEFAULT);
}
