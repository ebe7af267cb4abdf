// The queue's order with every kind of message waiting at once.
#include "tests/platform/platform_test.h"

using Queue = LayerTest;

TEST_F(Queue, TakesPostedThenQuitThenInputThenPaintThenTimer) {
    setTestClock(1000);
    HWND window = createTestWindow();
    drainMessages();
    SetTimer(window, 7, 10, nullptr);
    setTestClock(1010);
    InvalidateRect(window, nullptr, FALSE);
    pushKey(window, true, SDL_SCANCODE_SPACE, SDLK_SPACE);
    PostMessageA(window, WM_USER, 1, 2);
    PostQuitMessage(3);

    MSG msg;
    for (int look = 0; look < 2; ++look) {  // looking leaves the message where it is
        ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
        EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
    }
    ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
    EXPECT_EQ(msg.hwnd, window);
    EXPECT_EQ(msg.wParam, 1u);
    EXPECT_EQ(msg.lParam, 2);
    EXPECT_FALSE(GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 3u);
    EXPECT_EQ(messageIds(drainMessages()), (std::vector<UINT>{WM_KEYDOWN, WM_PAINT, WM_TIMER}));
}

TEST_F(Queue, PaintStaysUntilTheWindowIsValidated) {
    HWND window = createTestWindow();
    drainMessages();
    InvalidateRect(window, nullptr, FALSE);
    MSG msg;
    for (int take = 0; take < 2; ++take) {  // taking WM_PAINT does not validate
        ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(msg.message, static_cast<UINT>(WM_PAINT));
    }
    ValidateRect(window, nullptr);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(Queue, SentMessagesReachTheProcedureAtOnce) {
    HWND window = createTestWindow();
    received.clear();
    EXPECT_EQ(SendMessageA(window, WM_USER + 5, 9, 0), 0);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].message, static_cast<UINT>(WM_USER + 5));
    EXPECT_EQ(received[0].wParam, 9u);
}

TEST_F(Queue, FiltersByWindowAndRange) {
    HWND window = createTestWindow();
    drainMessages();
    PostMessageA(nullptr, WM_USER, 0, 0);
    PostMessageA(window, WM_USER + 1, 0, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, window, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 1));
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_USER + 2, WM_USER + 9, PM_REMOVE));
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_USER, WM_USER, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, nullptr);
}
