// The live menu built from the class's menu resource.
#include "tests/platform/platform_test.h"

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
