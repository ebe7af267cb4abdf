// The main window procedure driven with messages, on a real window of the
// layer with its OpenGL context.
#include "render/render.h"
#include "tests/app/game_window_test.h"
#include "tests/support/message_queue.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

namespace {

class MainWindowTest : public GameWindowTest {
protected:
    void SetUp() override {
        GameWindowTest::SetUp();
        settle();
    }

    // The X server exposes a window that appears a little after it is mapped:
    // wait until the exposure has come and been answered, so that every later
    // repaint request is the game's own.
    void settle() {
        // Three quiet rounds in a row are needed, and a late exposure sets the count back to zero.
        // Each round validates the window before it sleeps, so anything pending afterwards is new.
        // After 100 rounds, about a second, it gives up without failing the test.
        for (int quietRounds = 0, round = 0; quietRounds < 3 && round < 100; ++round) {
            ValidateRect(window, nullptr);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            quietRounds = repaintPending() ? 0 : quietRounds + 1;
        }
    }

    // Calls the procedure directly instead of posting, so the handler has finished on return and
    // its result can be checked.
    LRESULT send(UINT message, WPARAM wParam, LPARAM lParam = 0) {
        return mainWindowProc(window, message, wParam, lParam);
    }

    // PM_NOREMOVE leaves the request in place and the filter passes over other messages, so asking
    // changes nothing.
    bool repaintPending() {
        MSG message;
        return PeekMessageA(&message, window, WM_PAINT, WM_PAINT, PM_NOREMOVE) != FALSE;
    }

    // Runs `action` on a window with nothing to repaint and tells whether it asked for a repaint.
    bool asksForRepaint(const std::function<void()>& action) {
        // A request left by an earlier step would be taken for the action's own, so it is cleared
        // first. One that the action makes is still pending on return, and the next call clears
        // it.
        ValidateRect(window, nullptr);
        EXPECT_FALSE(repaintPending());
        action();
        return repaintPending();
    }
};

// Both constants are single-precision values widened to double. Two pi in double precision is
// 6.283185307..., and the exact comparisons below would fail with it.
constexpr double TWO_PI = 6.2831854820251465;
constexpr double TILT_STEP = 0.01744999922811985;

TEST_F(MainWindowTest, CreateMakesTheContextCurrentAndStartsWithEveryToggleOff) {
    EXPECT_NE(renderContext, nullptr);
    EXPECT_EQ(wglGetCurrentContext(), renderContext);
    EXPECT_EQ(windowPalette, nullptr) << "a true-colour display needs no palette";
    HMENU menu = GetMenu(window);
    ASSERT_NE(menu, nullptr);
    for (UINT command : {CMD_Z_BUFFER, CMD_CULL_BACK, CMD_OUTLINE_BACK, CMD_FAR_VIEW,
                         CMD_CLOSE_VIEW, CMD_VIEW_3D}) {
        // GetMenuState returns all bits set for a command the menu lacks, so a missing item fails
        // here as a checked one does.
        EXPECT_EQ(GetMenuState(menu, command, MF_BYCOMMAND) & MF_CHECKED, 0u) << command;
    }
    // One sum does for all of them because each holds only 0 or 1.
    EXPECT_EQ(zBuffer + cullBack + outlineBack + farView + closeView + view3d + shiftHeld, 0);
}

TEST_F(MainWindowTest, DestroyReleasesTheContextAndQuitsWithZero) {
    DestroyWindow(window);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
    // WM_QUIT waits in the queue, perhaps among other messages, so the whole queue is taken out
    // and searched.
    std::vector<MSG> left = drainMessages();
    auto quit = std::find_if(left.begin(), left.end(),
                             [](const MSG& message) { return message.message == WM_QUIT; });
    // Has to stop the test, since the next line reads through the iterator.
    ASSERT_NE(quit, left.end());
    EXPECT_EQ(quit->wParam, 0u);
}

struct KeyCase {
    const char* name;
    WPARAM key;
    bool shift;
    // Sets up the fresh player just before the key is sent; check reads the same player just
    // after.
    std::function<void(GameObject&)> before;
    std::function<void(const GameObject&)> check;
};

TEST_F(MainWindowTest, KeysChangeThePlayerAndAskForARepaint) {
    // The expected values follow from the start state: y 5, z 0, rotX 270, rotZ 180 and a speed of
    // 15, so climbing gives 5 + 15 = 20 and diving 5 - 15 = -10. Angles that pass an end are set
    // to the other end and the excess is dropped: 6.2 + pi/30 is about 6.305, past two pi, and
    // becomes 0, not 0.02. A result of exactly 0 is not below zero, so it stays.
    const KeyCase cases[] = {
        {"left turns and wraps past two pi to zero", VK_LEFT, false,
         [](GameObject& p) { p.heading = 6.2; },
         [](const GameObject& p) { EXPECT_EQ(p.heading, 0.0); }},
        {"right from zero wraps to two pi", VK_RIGHT, false, [](GameObject& p) { p.heading = 0.0; },
         [](const GameObject& p) { EXPECT_EQ(p.heading, TWO_PI); }},
        {"left turns by pi/30", VK_LEFT, false, [](GameObject& p) { p.heading = 1.0; },
         [](const GameObject& p) { EXPECT_EQ(p.heading, 1.0 + PI / 30); }},
        {"shift left steps x with no clamp", VK_LEFT, true, [](GameObject& p) { p.x = -995; },
         [](const GameObject& p) { EXPECT_EQ(p.x, -1005.0f); }},
        {"shift right steps x with no clamp", VK_RIGHT, true, [](GameObject& p) { p.x = 995; },
         [](const GameObject& p) { EXPECT_EQ(p.x, 1005.0f); }},
        {"up moves forward along the heading", VK_UP, false, [](GameObject&) {},
         [](const GameObject& p) { EXPECT_EQ(p.z, -15.0f); }},
        {"down moves backward, shift or not", VK_DOWN, true, [](GameObject&) {},
         [](const GameObject& p) { EXPECT_EQ(p.z, 15.0f); }},
        {"keypad 7 tilts up by the single-precision step", VK_NUMPAD7, false,
         [](GameObject& p) { p.viewTilt = 1.0; },
         [](const GameObject& p) { EXPECT_EQ(p.viewTilt, 1.0 + TILT_STEP); }},
        {"keypad 7 wraps past two pi to zero", VK_NUMPAD7, false,
         [](GameObject& p) { p.viewTilt = 6.27; },
         [](const GameObject& p) { EXPECT_EQ(p.viewTilt, 0.0); }},
        {"keypad 1 wraps below zero to two pi", VK_NUMPAD1, false,
         [](GameObject& p) { p.viewTilt = 0.01; },
         [](const GameObject& p) { EXPECT_EQ(p.viewTilt, TWO_PI); }},
        {"keypad 1 from exactly the step lands on zero and stays", VK_NUMPAD1, false,
         [](GameObject& p) { p.viewTilt = TILT_STEP; },
         [](const GameObject& p) { EXPECT_EQ(p.viewTilt, 0.0); }},
        {"keypad 8 climbs by speed", VK_NUMPAD8, false, [](GameObject&) {},
         [](const GameObject& p) { EXPECT_EQ(p.y, 20.0f); }},
        {"keypad 2 descends by speed, unbounded", VK_NUMPAD2, false, [](GameObject&) {},
         [](const GameObject& p) { EXPECT_EQ(p.y, -10.0f); }},
        {"keypad 3 pitches", VK_NUMPAD3, false, [](GameObject&) {},
         [](const GameObject& p) { EXPECT_EQ(p.rotX, 275.0f); }},
        {"keypad 9 pitches back", VK_NUMPAD9, false, [](GameObject&) {},
         [](const GameObject& p) { EXPECT_EQ(p.rotX, 265.0f); }},
        {"keypad 4 rolls", VK_NUMPAD4, false, [](GameObject&) {},
         [](const GameObject& p) { EXPECT_EQ(p.rotZ, 185.0f); }},
        {"keypad 6 rolls back", VK_NUMPAD6, false, [](GameObject&) {},
         [](const GameObject& p) { EXPECT_EQ(p.rotZ, 175.0f); }},
        {"T tilts up as keypad 7", 'T', false, [](GameObject& p) { p.viewTilt = 1.0; },
         [](const GameObject& p) { EXPECT_EQ(p.viewTilt, 1.0 + TILT_STEP); }},
        {"T wraps past two pi to zero", 'T', false, [](GameObject& p) { p.viewTilt = 6.27; },
         [](const GameObject& p) { EXPECT_EQ(p.viewTilt, 0.0); }},
        {"G tilts down and wraps below zero as keypad 1", 'G', false,
         [](GameObject& p) { p.viewTilt = 0.01; },
         [](const GameObject& p) { EXPECT_EQ(p.viewTilt, TWO_PI); }},
        {"W climbs as keypad 8, shift or not", 'W', true, [](GameObject&) {},
         [](const GameObject& p) { EXPECT_EQ(p.y, 20.0f); }},
        {"S dives as keypad 2", 'S', false, [](GameObject&) {},
         [](const GameObject& p) { EXPECT_EQ(p.y, -10.0f); }},
        {"K pitches as keypad 3", 'K', false, [](GameObject&) {},
         [](const GameObject& p) { EXPECT_EQ(p.rotX, 275.0f); }},
        {"I pitches back as keypad 9", 'I', false, [](GameObject&) {},
         [](const GameObject& p) { EXPECT_EQ(p.rotX, 265.0f); }},
        {"J rolls as keypad 4", 'J', false, [](GameObject&) {},
         [](const GameObject& p) { EXPECT_EQ(p.rotZ, 185.0f); }},
        {"L rolls back as keypad 6", 'L', false, [](GameObject&) {},
         [](const GameObject& p) { EXPECT_EQ(p.rotZ, 175.0f); }},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from the same world, so neither the order of the table nor an earlier
        // key matters.
        randomState = 1;
        initWorld();
        if (c.shift) {
            // Shift is sent outside the repaint check, so only the key under test can account for
            // the request.
            send(WM_KEYDOWN, VK_SHIFT);
        }
        c.before(player[0]);
        EXPECT_TRUE(asksForRepaint([&] { EXPECT_EQ(send(WM_KEYDOWN, c.key), 0); }));
        c.check(player[0]);
        if (c.shift) {
            send(WM_KEYUP, VK_SHIFT);
        }
        // A shift left held would turn the next case's arrow keys from turning into stepping
        // sideways.
        EXPECT_EQ(shiftHeld, 0);
    }
}

TEST_F(MainWindowTest, KeysOutsideTheTableChangeNothing) {
    // The menus' access letters among them (E, F, V, H; X, Z, C, O, A) stay free.
    for (WPARAM key : {WPARAM{VK_NUMPAD5}, WPARAM{'A'}, WPARAM{'E'}, WPARAM{'F'}, WPARAM{'Q'},
                       WPARAM{VK_RETURN}, WPARAM{VK_NUMPAD0}}) {
        SCOPED_TRACE(key);
        GameObject before = player[0];
        // An unused key returns 0 just as a used one does, so the missing repaint and the
        // unchanged player are what tell them apart.
        EXPECT_FALSE(asksForRepaint([&] { EXPECT_EQ(send(WM_KEYDOWN, key), 0); }));
        // Compares the whole object, so a change in a field that no other test looks at is caught
        // as well.
        EXPECT_EQ(std::memcmp(&before, &player[0], sizeof before), 0);
    }
}

TEST_F(MainWindowTest, ShiftAndSpaceAskForNoRepaint) {
    EXPECT_FALSE(asksForRepaint([&] { send(WM_KEYDOWN, VK_SHIFT); }));
    EXPECT_EQ(shiftHeld, 1);
    send(WM_KEYUP, VK_SHIFT);
    EXPECT_EQ(shiftHeld, 0);
    // The shot is in play at once but asks for no repaint itself; the next timer tick does that.
    EXPECT_FALSE(asksForRepaint([&] { send(WM_KEYDOWN, VK_SPACE); }));
    EXPECT_EQ(shots[0].active, 1);
    // No tick has run since the key, so the shot is still where the player fired it.
    EXPECT_EQ(shots[0].z, player[0].z);
}

TEST_F(MainWindowTest, MenuCommandsToggleTheirCheckMarkAndAskForARepaint) {
    // Pairs each command with the variable it switches, so the check mark and the value are tested
    // together.
    struct {
        UINT command;
        int* value;
    } toggles[] = {{CMD_Z_BUFFER, &zBuffer},         {CMD_CULL_BACK, &cullBack},
                   {CMD_OUTLINE_BACK, &outlineBack}, {CMD_FAR_VIEW, &farView},
                   {CMD_CLOSE_VIEW, &closeView},     {CMD_VIEW_3D, &view3d}};
    HMENU menu = GetMenu(window);
    for (auto& t : toggles) {
        SCOPED_TRACE(t.command);
        // The toggles start off, so the first command must give 1 and the second must bring back
        // 0.
        for (int expected : {1, 0}) {
            EXPECT_TRUE(asksForRepaint([&] { EXPECT_EQ(send(WM_COMMAND, t.command), 0); }));
            EXPECT_EQ(*t.value, expected);
            EXPECT_EQ((GetMenuState(menu, t.command, MF_BYCOMMAND) & MF_CHECKED) != 0,
                      expected == 1);
        }
    }
    // A command outside the table is answered with 0 too, but changes nothing that needs drawing.
    EXPECT_FALSE(asksForRepaint([&] { EXPECT_EQ(send(WM_COMMAND, 40099), 0); }));
}

TEST_F(MainWindowTest, TimerTicksTheWorldAndAsksForARepaint) {
    float enemyZ = enemy[0].z;
    EXPECT_TRUE(asksForRepaint([&] { EXPECT_EQ(send(WM_TIMER, TICK_TIMER_ID), 0); }));
    // One message is one tick, and a tick brings the enemy 5 nearer along z.
    EXPECT_EQ(enemy[0].z, enemyZ + 5);
}

TEST_F(MainWindowTest, PaletteMessagesDoNothingWithoutAPalette) {
    // windowPalette is null on this display. The 0 returned for WM_QUERYNEWPALETTE tells the
    // system that no palette was realized.
    EXPECT_FALSE(asksForRepaint([&] { EXPECT_EQ(send(WM_QUERYNEWPALETTE, 0), 0); }));
    EXPECT_EQ(send(WM_PALETTECHANGED, 0), 0);
}

}  // namespace
