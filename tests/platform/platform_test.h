// What the layer's tests share: a table of resources, a window whose
// procedure records what it receives, and a clock the tests move by hand.
#pragma once

#include "platform/sdl/native_handles.h"
#include "platform/testing.h"
#include "platform/win32/win32_rules.h"
#include "tests/support/message_queue.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

constexpr WORD TEST_MENU = 1;
constexpr WORD TEST_DIALOG = 2;
constexpr WORD TEST_DIALOG_AT = 4;        // at 20, 30 dialog units
constexpr WORD TEST_DIALOG_ABSOLUTE = 5;  // there from the screen's top-left (DS_ABSALIGN)
constexpr WORD TEST_DIALOG_CENTRED = 6;   // DS_CENTER
constexpr WORD TEST_DIALOG_TALL = 7;      // taller than the screen below 30 units
constexpr WORD TEST_DIALOG_LABEL = 8;     // one label two lines high, at the dialog's foot
constexpr WORD TEST_ICON = 9;             // 16 px red and 32 px translucent blue
constexpr UINT CMD_QUIT = 100;
constexpr UINT CMD_ALPHA = 201;
constexpr UINT CMD_BETA = 202;
constexpr WORD TEST_MENU_SAME_KEYS = 3;  // titles and items that share access keys
constexpr UINT CMD_SAVE = 301;
constexpr UINT CMD_SLOW = 302;
constexpr UINT CMD_STOP = 303;
constexpr UINT CMD_RUN = 304;

struct Received {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Every message the recording procedure saw, in order.
extern std::vector<Received> received;

// Every test of the layer starts with nothing recorded and ends by taking the
// layer back to its start: no window, timer, context or message is left for
// the next test, which may run in the same process.
class LayerTest : public ::testing::Test {
protected:
    void SetUp() override { received.clear(); }
    void TearDown() override { platform_testing::resetLayer(); }
};

// The SDL window under a window: the tests drive the layer as SDL would.
inline SDL_Window* sdlOf(HWND window) { return nativeHandles_window(window->native); }

// A shown 640x480 window of a class with the test menu (or without a menu).
HWND createTestWindow(bool withMenu = true);

// Puts a key event for the window into SDL's queue, as the X server would.
void pushKey(HWND window, bool down, SDL_Scancode scancode, SDL_Keycode keycode,
             Uint16 mod = KMOD_NONE, bool repeat = false);

// Puts the window manager's close of the window (its close box, its Alt+F4)
// into SDL's queue.
void pushClose(HWND window);

// Timers run by this clock from the first use on.
void setTestClock(uint64_t ms);

// The game's own request: double buffer, 24 colour bits, 32 depth bits.
PIXELFORMATDESCRIPTOR gameRequest();

// A window whose device context has the chosen format for the request.
HWND createWindowWithFormat(const PIXELFORMATDESCRIPTOR& request = gameRequest());
