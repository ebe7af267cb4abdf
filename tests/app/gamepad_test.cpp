// The gamepad through the game's window, on SDL's virtual pads: each tick
// reads the pad and takes the same steps as the keys, no faster than a held
// key repeats.
#include "platform/xinput.h"
#include "tests/app/game_window_test.h"
#include "tests/support/virtual_pad.h"

#include <functional>

namespace {

constexpr int SECOND = 100;  // ticks

class GamepadTest : public GameWindowTest {
protected:
    void SetUp() override {
        GameWindowTest::SetUp();
        platform_testing::activateWindow(window);
    }

    // Each tick is a direct call of the window procedure, so a second of play is 100 calls and
    // involves no waiting.
    void tick(int count = 1) {
        for (int i = 0; i < count; ++i) {
            mainWindowProc(window, WM_TIMER, TICK_TIMER_ID, 0);
        }
    }

    // The game looks for a pad once a second while it has none.
    void letTheGameFindThePad() {
        // The controls are let go first, so a pad that is found does nothing yet. A full second of
        // ticks covers the search wherever its count stands.
        pad.rest();
        tick(SECOND);
    }

    static void freshWorld() {
        // The same seed before each start gives the same world, so a run with the pad can be
        // compared with a run with the keys.
        randomState = 1;
        initWorld();
    }

    static int shotsInPlay() {
        int count = 0;
        for (const GameObject& shot : shots) {
            count += shot.active;
        }
        return count;
    }

    // The player after the key was pressed `count` times in a fresh world.
    GameObject afterKeys(WPARAM key, bool shift, int count) {
        // This replaces the world the pad has played in, so a caller must copy what it wants to
        // compare before calling.
        freshWorld();
        if (shift) {
            mainWindowProc(window, WM_KEYDOWN, VK_SHIFT, 0);
        }
        for (int i = 0; i < count; ++i) {
            mainWindowProc(window, WM_KEYDOWN, key, 0);
        }
        if (shift) {
            mainWindowProc(window, WM_KEYUP, VK_SHIFT, 0);
        }
        return player[0];
    }

    // Built with the fixture, so the pad is already plugged in when SetUp creates the window.
    VirtualPad pad;
};

// Exact equality is meant: the pad and the key make the same additions in the same order, so they
// round alike. The run with keys has no ticks, so a match also shows that ticks alone leave these
// fields as they were.
void expectSamePlayer(const GameObject& actual, const GameObject& expected) {
    EXPECT_EQ(actual.x, expected.x);
    EXPECT_EQ(actual.y, expected.y);
    EXPECT_EQ(actual.z, expected.z);
    EXPECT_EQ(actual.rotX, expected.rotX);
    EXPECT_EQ(actual.rotZ, expected.rotZ);
    EXPECT_EQ(actual.heading, expected.heading);
    EXPECT_EQ(actual.viewTilt, expected.viewTilt);
}

// Half way from the dead zone to the end, for each stick: half the pace.
constexpr Sint16 LEFT_HALF = 7849 + (32767 - 7849) / 2;
// The dead zones differ, so the half-way points do too: 7849 + 12459 = 20308 on the left stick,
// 8689 + 12039 = 20728 on the right.
constexpr Sint16 RIGHT_HALF = 8689 + (32767 - 8689) / 2;

struct PadCase {
    const char* name;
    std::function<void(VirtualPad&)> set;
    WPARAM key;  // the key that takes the same step; 0 for none
    bool shift;
    int stepsInATick;
    // Counted from the start, with the first tick's step included. At full push the steps fall on
    // ticks 1, 5, ... 97, which makes 25; at half pace on 1, 9, ... 97, which makes 13; for a
    // button on 1, then 66, 70, ... 98, which makes 10.
    int stepsInASecond;
};

// A stick pushed all the way: a step at once, then every fourth tick (25 a
// second). A button, as a held key: a step at once, then from the 66th tick
// every fourth (10 in the first second).
TEST_F(GamepadTest, EachControlTakesTheKeysStepsAtAHeldKeysPace) {
    // The inner lambdas capture by value because they are kept in the table and run after the
    // helper has returned. On SDL's vertical stick axes up is negative, so -32768 is fully up.
    auto axis = [](SDL_GameControllerAxis a, Sint16 v) {
        return [a, v](VirtualPad& p) { p.setAxis(a, v); };
    };
    auto button = [](SDL_GameControllerButton b) {
        return [b](VirtualPad& p) { p.setButton(b, true); };
    };
    const PadCase cases[] = {
        {"left stick left turns", axis(SDL_CONTROLLER_AXIS_LEFTX, -32768), VK_LEFT, false, 1, 25},
        {"left stick half right turns at half the pace", axis(SDL_CONTROLLER_AXIS_LEFTX, LEFT_HALF),
         VK_RIGHT, false, 1, 13},
        {"left stick up flies forward", axis(SDL_CONTROLLER_AXIS_LEFTY, -32768), VK_UP, false, 1,
         25},
        {"left stick down flies back", axis(SDL_CONTROLLER_AXIS_LEFTY, 32767), VK_DOWN, false, 1,
         25},
        {"right stick up climbs", axis(SDL_CONTROLLER_AXIS_RIGHTY, -32768), 'W', false, 1, 25},
        {"right stick half down dives", axis(SDL_CONTROLLER_AXIS_RIGHTY, RIGHT_HALF), 'S', false, 1,
         13},
        {"right stick left steps along -x", axis(SDL_CONTROLLER_AXIS_RIGHTX, -32768), VK_LEFT, true,
         1, 25},
        {"right stick right steps along +x", axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767), VK_RIGHT,
         true, 1, 25},
        {"right trigger raises the camera", axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767), 'T',
         false, 1, 25},
        {"left trigger lowers the camera", axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767), 'G', false,
         1, 25},
        {"d-pad left turns as the held key", button(SDL_CONTROLLER_BUTTON_DPAD_LEFT), VK_LEFT,
         false, 1, 10},
        {"d-pad right", button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), VK_RIGHT, false, 1, 10},
        {"d-pad up", button(SDL_CONTROLLER_BUTTON_DPAD_UP), VK_UP, false, 1, 10},
        {"d-pad down", button(SDL_CONTROLLER_BUTTON_DPAD_DOWN), VK_DOWN, false, 1, 10},
        {"left shoulder rolls", button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER), 'J', false, 1, 10},
        {"right shoulder rolls back", button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER), 'L', false, 1,
         10},
        {"Y pitches back", button(SDL_CONTROLLER_BUTTON_Y), 'I', false, 1, 10},
        {"X pitches", button(SDL_CONTROLLER_BUTTON_X), 'K', false, 1, 10},
        {"A fires", button(SDL_CONTROLLER_BUTTON_A), VK_SPACE, false, 1, 10},
        {"the d-pad and the stick on one action do not add up",
         [](VirtualPad& p) {
             // Alone the stick would take 25 steps and the d-pad 10. Together they take 10, so the
             // button sets the pace and the stick adds nothing.
             p.setButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
             p.setAxis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
         },
         VK_LEFT, false, 1, 10},
        {"left stick just past the dead zone: a step, then a crawl",
         axis(SDL_CONTROLLER_AXIS_LEFTX, 7850), VK_RIGHT, false, 1, 1},
        {"left stick at its dead zone does nothing", axis(SDL_CONTROLLER_AXIS_LEFTX, 7849), 0,
         false, 0, 0},
        {"left stick inside it, up", axis(SDL_CONTROLLER_AXIS_LEFTY, -7849), 0, false, 0, 0},
        {"right stick at its dead zone does nothing", axis(SDL_CONTROLLER_AXIS_RIGHTY, -8689), 0,
         false, 0, 0},
        {"right stick outside the left's dead zone, inside its own",
         axis(SDL_CONTROLLER_AXIS_RIGHTX, 8000), 0, false, 0, 0},
        {"a trigger at its threshold does nothing", axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 3800), 0,
         false, 0, 0},
        {"just past it, a step", axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 4000), 'T', false, 1, 1},
        {"back, start and the stick buttons do nothing",
         [](VirtualPad& p) {
             // B is held here as well, though the case's name leaves it out.
             p.setButton(SDL_CONTROLLER_BUTTON_BACK, true);
             p.setButton(SDL_CONTROLLER_BUTTON_START, true);
             p.setButton(SDL_CONTROLLER_BUTTON_LEFTSTICK, true);
             p.setButton(SDL_CONTROLLER_BUTTON_RIGHTSTICK, true);
             p.setButton(SDL_CONTROLLER_BUTTON_B, true);
         },
         0, false, 0, 0},
    };
    letTheGameFindThePad();
    for (const PadCase& c : cases) {
        SCOPED_TRACE(c.name);
        pad.rest();
        tick();  // lets go of the last case's controls
        // Comes after the releasing tick, since that tick moves the world too.
        freshWorld();
        c.set(pad);
        tick();
        // A copy, because the ticks that follow go on changing player[0].
        GameObject afterATick = player[0];
        int shotsAfterATick = shotsInPlay();
        // One tick has already run, so this brings the total to 100.
        tick(SECOND - 1);
        GameObject afterASecond = player[0];
        int shotsAfterASecond = shotsInPlay();

        // Firing shows in the number of shots, not in the player, who is then expected to be as in
        // a fresh world.
        bool fires = c.key == VK_SPACE;
        WPARAM key = c.key && !fires ? c.key : VK_NUMPAD5;  // keypad 5: a key that does nothing
        expectSamePlayer(afterATick, afterKeys(key, c.shift, c.stepsInATick));
        expectSamePlayer(afterASecond, afterKeys(key, c.shift, c.stepsInASecond));
        EXPECT_EQ(shotsAfterATick, fires ? c.stepsInATick : 0);
        // Counts the shots still in play, so it also relies on the first one lasting the whole
        // second.
        EXPECT_EQ(shotsAfterASecond, fires ? c.stepsInASecond : 0);
    }
}

TEST_F(GamepadTest, AFiresIntoTheLowestFreeSlot) {
    letTheGameFindThePad();
    freshWorld();
    // Slot 0 is taken by hand, so the lowest free one is 1.
    shots[0].active = 1;
    shots[0].z = -500;
    player[0].x = 30;
    pad.setButton(SDL_CONTROLLER_BUTTON_A, true);
    tick();
    EXPECT_EQ(shots[1].active, 1);
    EXPECT_EQ(shots[1].x, 30.0f);
    // The shot starts at the player's z of 0 and the same tick carries it 10 further, so the pad
    // is read before the world moves.
    EXPECT_EQ(shots[1].z, -10.0f) << "fired before the tick moved it";
    EXPECT_EQ(shots[2].active, 0);
}

TEST_F(GamepadTest, APadPulledOutLetsGoAndTheKeysPlayOn) {
    letTheGameFindThePad();
    freshWorld();
    pad.setAxis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    // Steps fall on ticks 1, 5 and 9, so the player has made three turns of pi/30 when the pad
    // goes.
    tick(10);
    double heading = player[0].heading;
    EXPECT_NE(heading, PI / 2);

    pad.unplug();
    XINPUT_STATE state;
    EXPECT_EQ(XInputGetState(0, &state), static_cast<DWORD>(ERROR_DEVICE_NOT_CONNECTED));
    float enemyZ = enemy[0].z;
    tick(SECOND);
    EXPECT_EQ(player[0].heading, heading) << "nothing goes on turning";
    // An enemy moves 5 a tick, so 500 in the second.
    EXPECT_EQ(enemy[0].z, enemyZ + 5 * SECOND) << "the world goes on";
    mainWindowProc(window, WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_EQ(player[0].heading, heading - PI / 30);
    mainWindowProc(window, WM_KEYDOWN, 'W', 0);
    // The player starts at y 5 and climbs by 15.
    EXPECT_EQ(player[0].y, 20.0f);
}

TEST_F(GamepadTest, APadPluggedInMidGameIsFoundWithinASecond) {
    // The fixture's own pad would be found otherwise, and the test is about the later one.
    pad.unplug();
    tick(SECOND + 37);  // a game running with no pad
    freshWorld();
    VirtualPad late;
    late.setButton(SDL_CONTROLLER_BUTTON_A, true);
    int ticks = 0;
    // Ends on the tick that finds the pad, as the held button fires at once. The repeat is far off
    // by then, so exactly one shot is in play; if no pad is found within 100 ticks the count is 0
    // and the check fails.
    while (shotsInPlay() == 0 && ticks < SECOND) {
        tick();
        ++ticks;
    }
    EXPECT_EQ(shotsInPlay(), 1) << "found after " << ticks << " ticks";
}

TEST_F(GamepadTest, ThePadDoesNothingWhileTheWindowTakesNoInput) {
    letTheGameFindThePad();
    freshWorld();
    pad.setAxis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    EnableWindow(window, FALSE);  // as behind the About dialog
    tick(10);
    EXPECT_EQ(player[0].heading, PI / 2);
    EnableWindow(window, TRUE);
    tick();
    // Exactly one step: the ten ticks spent disabled are not saved up, and the held stick counts
    // as newly pushed.
    EXPECT_EQ(player[0].heading, PI / 2 + PI / 30) << "a step at once when it takes input again";
}

}  // namespace
