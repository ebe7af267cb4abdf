// The queue's order with every kind of message waiting at once.
#include "tests/platform/platform_test.h"

#include <thread>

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

namespace {

// Takes every message until the queue has stayed empty for a while: the X
// server's own events for a new window (exposed, moved) come when they come.
void settle() {
    for (int emptyLooks = 0; emptyLooks < 10;) {
        emptyLooks = drainMessages().empty() ? emptyLooks + 1 : 0;
    }
}

}  // namespace

TEST_F(Queue, PaintStaysUntilTheWindowIsValidated) {
    HWND window = createTestWindow();
    settle();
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

// On the system clock, an empty queue sleeps inside PeekMessageA instead of
// answering at once, and answers what falls due or arrives while it sleeps.
using QueueWaiting = LayerTest;

TEST_F(QueueWaiting, PollingForATimerLooksAFewTimesNotThousands) {
    HWND window = createTestWindow();
    drainMessages();
    for (UINT flags : {PM_NOREMOVE, PM_REMOVE}) {
        SetTimer(window, 3, 10, nullptr);
        int emptyLooks = 0;
        MSG msg;
        for (;;) {
            if (!PeekMessageA(&msg, window, 0, 0, flags)) {
                ++emptyLooks;
            } else if (msg.message == WM_TIMER) {
                break;
            } else {  // the X server's late word on the new window: exposed, moved
                GetMessageA(&msg, window, 0, 0);
                DispatchMessageA(&msg);
            }
        }
        // Sleeps of 2 ms at most make about five looks of a 10 ms period; a
        // few more when the window's own events wake the sleep.
        EXPECT_LE(emptyLooks, 40);
        EXPECT_GE(queue_now(), msg.time);
        if (flags == PM_NOREMOVE) {  // the message waited for is left in place
            MSG again;
            ASSERT_TRUE(PeekMessageA(&again, window, 0, 0, PM_REMOVE));
            EXPECT_EQ(again.message, static_cast<UINT>(WM_TIMER));
        }
        KillTimer(window, 3);
    }
    DestroyWindow(window);
}

TEST_F(QueueWaiting, AnEventPushedFromAnotherThreadEndsTheWait) {
    HWND window = createTestWindow();
    drainMessages();
    std::thread pusher([window] {
        SDL_Delay(20);
        pushKey(window, true, SDL_SCANCODE_A, SDLK_a);
    });
    // No timer runs: once the window's own events are taken, only the key
    // can end the wait.
    MSG msg;
    while (GetMessageA(&msg, window, 0, 0) && msg.message != WM_KEYDOWN) {
        DispatchMessageA(&msg);
    }
    pusher.join();
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(msg.wParam, static_cast<WPARAM>('A'));
    DestroyWindow(window);
}
