// The game's mode and the desktop's on a 1024x768 desktop that also offers
// 640x480: what code that steps away from the screen and back calls, each
// call twice, as focus changes may call them. Run on such a display only
// (see CMakeLists.txt).
#include <gtest/gtest.h>

#include "platform/ddraw.h"
#include "platform/internal.h"

#include <X11/Xlib.h>

#include <string>

namespace {

// The size of the screen, asked of the server through a connection of the
// test's own.
std::string screenSize() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        return "no display";
    }
    ::Window root = 0;
    int x = 0, y = 0;
    unsigned int width = 0, height = 0, border = 0, depth = 0;
    XGetGeometry(display, DefaultRootWindow(display), &root, &x, &y, &width, &height, &border,
                 &depth);
    XCloseDisplay(display);
    return std::to_string(width) + "x" + std::to_string(height);
}

LRESULT CALLBACK plainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST(DesktopMode, GivenBackAndTakenAgainAsOftenAsAsked) {
    ASSERT_EQ(screenSize(), "1024x768") << "needs a 1024x768 desktop with a 640x480 mode";
    entry_options().screen = ScreenKind::modeSwitch;  // the real mode, as --mode-switch asks
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = plainProc;
    windowClass.lpszClassName = "DesktopModeTest";
    ASSERT_NE(RegisterClassA(&windowClass), 0);
    HWND window = CreateWindowExA(0, "DesktopModeTest", "test", WS_POPUP, 0, 0, 640, 480, nullptr,
                                  nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    ShowWindow(window, SW_SHOW);

    EXPECT_FALSE(ddraw_reapplyGameMode()) << "no mode held yet";
    ddraw_restoreDesktopMode();
    EXPECT_EQ(screenSize(), "1024x768");

    LPDIRECTDRAW directDraw = nullptr;
    ASSERT_EQ(DirectDrawCreate(nullptr, &directDraw, nullptr), DD_OK);
    ASSERT_EQ(directDraw->SetCooperativeLevel(window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
    ASSERT_EQ(directDraw->SetDisplayMode(640, 480, 16), DD_OK);
    EXPECT_EQ(screenSize(), "640x480");

    for (int round = 0; round < 2; ++round) {
        for (int twice = 0; twice < 2; ++twice) {
            ddraw_restoreDesktopMode();
            EXPECT_EQ(screenSize(), "1024x768") << "round " << round << ", call " << twice;
        }
        for (int twice = 0; twice < 2; ++twice) {
            EXPECT_TRUE(ddraw_reapplyGameMode());
            EXPECT_EQ(screenSize(), "640x480") << "round " << round << ", call " << twice;
        }
    }

    // Releasing the object gives the desktop back, and the hold with it.
    EXPECT_EQ(directDraw->Release(), 0u);
    EXPECT_EQ(screenSize(), "1024x768");
    EXPECT_FALSE(ddraw_reapplyGameMode());
    EXPECT_EQ(screenSize(), "1024x768");
    DestroyWindow(window);
}

}  // namespace
