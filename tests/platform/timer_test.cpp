// Window timers against a clock the test moves: the 10 ms floor, one
// pending message however late, and a schedule that keeps its period.
#include "tests/platform/platform_test.h"

namespace {

// Whether a WM_TIMER for the window is waiting at the given time (taken if so).
bool timerAt(HWND window, uint64_t ms) {
    setTestClock(ms);
    MSG msg;
    if (!PeekMessageA(&msg, window, WM_TIMER, WM_TIMER, PM_REMOVE)) {
        return false;
    }
    EXPECT_EQ(msg.wParam, 7u);
    return true;
}

class Timer : public LayerTest {
protected:
    void SetUp() override {
        LayerTest::SetUp();
        setTestClock(1000);
        window = createTestWindow();
        drainMessages();
    }
    HWND window = nullptr;
};

}  // namespace

TEST_F(Timer, PeriodsBelowTenMillisecondsBecomeTen) {
    struct Case {
        UINT asked;
        uint64_t period;
    };
    for (Case c : {Case{1, 10}, Case{9, 10}, Case{10, 10}, Case{15, 15}}) {
        setTestClock(1000);
        ASSERT_NE(SetTimer(window, 7, c.asked, nullptr), 0u);
        EXPECT_FALSE(timerAt(window, 1000 + c.period - 1)) << c.asked;
        EXPECT_TRUE(timerAt(window, 1000 + c.period)) << c.asked;
        KillTimer(window, 7);
    }
}

TEST_F(Timer, AStallGivesOneMessageNotABurst) {
    SetTimer(window, 7, 1, nullptr);
    EXPECT_TRUE(timerAt(window, 2000));  // a whole second late
    EXPECT_FALSE(timerAt(window, 2000));
    EXPECT_FALSE(timerAt(window, 2009));
    EXPECT_TRUE(timerAt(window, 2010));
}

TEST_F(Timer, KeepsItsPeriodWhenTakenLate) {
    SetTimer(window, 7, 10, nullptr);  // due at 1010, 1020, 1030, ...
    EXPECT_TRUE(timerAt(window, 1010));
    EXPECT_TRUE(timerAt(window, 1027));  // late for 1020
    EXPECT_FALSE(timerAt(window, 1029));
    EXPECT_TRUE(timerAt(window, 1030));  // still on the grid, not at 1037
}

TEST_F(Timer, KillTimerStopsItAndDestroyingTheWindowForgetsIt) {
    SetTimer(window, 7, 10, nullptr);
    EXPECT_TRUE(KillTimer(window, 7));
    EXPECT_FALSE(KillTimer(window, 7));
    EXPECT_FALSE(timerAt(window, 1100));
    SetTimer(window, 7, 10, nullptr);
    DestroyWindow(window);
    setTestClock(1200);
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
}

// A hold of the layer's own (the screen switched by Alt+Enter) moves the
// schedule on by its length: the tick that fell in it comes as the hold
// ends, and the ones after keep their distance; none is lost to it.
TEST_F(Timer, AHoldOfTheLayersMovesTheScheduleOn) {
    struct Case {
        uint64_t from, to;  // the hold, from 1000 on (the timer's start)
        uint64_t nextTick;  // the first tick after it
    };
    for (Case c : {Case{1003, 1025, 1032},     // due at 1010 in the hold: 22 ms later
                   Case{1012, 1014, 1022},     // after the first tick: the next 2 ms later
                   Case{1010, 1010, 1020}}) {  // no time held: as ever
        setTestClock(1000);
        ASSERT_NE(SetTimer(window, 7, 10, nullptr), 0u);
        if (c.from >= 1010) {
            EXPECT_TRUE(timerAt(window, 1010));
        }
        setTestClock(c.to);
        timer_holdSince(c.from);
        EXPECT_FALSE(timerAt(window, c.nextTick - 1)) << c.from << "-" << c.to;
        EXPECT_TRUE(timerAt(window, c.nextTick)) << c.from << "-" << c.to;
        EXPECT_FALSE(timerAt(window, c.nextTick + 9)) << c.from << "-" << c.to;
        EXPECT_TRUE(timerAt(window, c.nextTick + 10)) << c.from << "-" << c.to;
        KillTimer(window, 7);
    }
}
