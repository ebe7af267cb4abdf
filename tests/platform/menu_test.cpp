// The live menu built from the class's menu resource.
#include "tests/platform/platform_test.h"

#include <GL/gl.h>

using Menu = LayerTest;

TEST_F(Menu, ComesFromTheClassResource) {
    HWND window = createTestWindow();
    HMENU menu = GetMenu(window);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(GetMenuState(menu, 0, MF_BYPOSITION), static_cast<UINT>(MF_POPUP | (1 << 8)));
    EXPECT_EQ(GetMenuState(menu, 1, MF_BYPOSITION), static_cast<UINT>(MF_POPUP | (2 << 8)));
    EXPECT_EQ(GetMenuState(menu, 2, MF_BYPOSITION), static_cast<UINT>(-1));
    EXPECT_EQ(GetMenuState(menu, CMD_BETA, MF_BYCOMMAND), static_cast<UINT>(MF_UNCHECKED));
}

TEST_F(Menu, CheckMenuItemReturnsThePreviousState) {
    HMENU menu = GetMenu(createTestWindow());
    struct Step {
        UINT command;
        UINT check;
        DWORD previous;
        UINT after;
    };
    const Step steps[] = {
        {CMD_ALPHA, MF_CHECKED, MF_UNCHECKED, MF_CHECKED},
        {CMD_ALPHA, MF_CHECKED, MF_CHECKED, MF_CHECKED},
        {CMD_ALPHA, MF_UNCHECKED, MF_CHECKED, MF_UNCHECKED},
        {999, MF_CHECKED, static_cast<DWORD>(-1), static_cast<UINT>(-1)},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(CheckMenuItem(menu, step.command, MF_BYCOMMAND | step.check), step.previous);
        EXPECT_EQ(GetMenuState(menu, step.command, MF_BYCOMMAND), step.after);
    }
    EXPECT_EQ(GetMenuState(menu, CMD_BETA, MF_BYCOMMAND), static_cast<UINT>(MF_UNCHECKED));
}

TEST_F(Menu, ChoosingAnItemPostsItsCommand) {
    HWND window = createTestWindow();
    drainMessages();
    platform_testing::chooseMenuItem(window, CMD_BETA);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, window);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_COMMAND));
    EXPECT_EQ(LOWORD(msg.wParam), CMD_BETA);
    EXPECT_EQ(HIWORD(msg.wParam), 0);
    EXPECT_EQ(msg.lParam, 0);
}

namespace {

// Whether the first pop-up shows under the bar after a few frames drawn over
// black: its face is light where the game's frame is black.
bool firstPopupShown(HDC dc) {
    unsigned char face[3] = {0, 0, 0};
    for (int frame = 0; frame < 3; ++frame) {  // a pop-up may wait a frame for its size
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        platform_testing::drawLayerParts(dc);
        glReadPixels(10, 480 - MENU_BAR_HEIGHT - 12, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, face);
    }
    return face[0] > 100;
}

}  // namespace

// Alt opens the menu when it is pressed and released in the active window;
// an Alt that ends elsewhere (Alt+Tab to another program) does not, and a
// menu open when the activation leaves closes.
TEST_F(Menu, AltOpensItOnlyWhileTheWindowStaysActive) {
    HWND window = createWindowWithFormat();
    HDC dc = GetDC(window);
    HGLRC context = wglCreateContext(dc);
    ASSERT_TRUE(wglMakeCurrent(dc, context));
    struct Case {
        const char* what;
        bool leaveBeforeRelease;
        bool leaveOnceOpen;
        bool shown;
    };
    const Case cases[] = {
        {"Alt pressed and released", false, false, true},
        {"Alt released after the activation left", true, false, false},
        {"the activation left with the menu open", false, true, false},
    };
    for (const Case& c : cases) {
        platform_testing::activateWindow(window);
        DefWindowProcA(window, WM_SYSKEYDOWN, VK_MENU, 0);
        if (c.leaveBeforeRelease) {
            platform_testing::activateWindow(nullptr);
        }
        DefWindowProcA(window, WM_SYSKEYUP, VK_MENU, 0);
        if (c.leaveOnceOpen) {
            ASSERT_TRUE(firstPopupShown(dc)) << c.what;
            platform_testing::activateWindow(nullptr);
        }
        EXPECT_EQ(firstPopupShown(dc), c.shown) << c.what;
        platform_testing::activateWindow(nullptr);  // closes what is open for the next case
        EXPECT_FALSE(firstPopupShown(dc)) << c.what;
    }
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(context);
    DestroyWindow(window);
}
