// XInputGetState over SDL's game controllers, with SDL's virtual pads.
#include "platform/xinput.h"
#include "tests/platform/platform_test.h"
#include "tests/support/virtual_pad.h"

#include <memory>

namespace {

using XInput = LayerTest;

DWORD readUser(DWORD user, XINPUT_STATE* state) { return XInputGetState(user, state); }

TEST_F(XInput, NoPadIsNotConnectedAndBadArgumentsAreRefused) {
    XINPUT_STATE state;
    for (DWORD user = 0; user < XUSER_MAX_COUNT; ++user) {
        // A value no cleared state holds, so the zero expected below shows that even a failed read
        // writes to the state.
        state.dwPacketNumber = 99;
        EXPECT_EQ(readUser(user, &state), static_cast<DWORD>(ERROR_DEVICE_NOT_CONNECTED)) << user;
        EXPECT_EQ(state.dwPacketNumber, 0u) << "the state is cleared";
    }
    // Users run from 0 to 3, so XUSER_MAX_COUNT, 4, is the first number past the end.
    EXPECT_EQ(readUser(XUSER_MAX_COUNT, &state), static_cast<DWORD>(ERROR_BAD_ARGUMENTS));
    // User 0 has no pad here either, so the null pointer has to be refused before the missing pad
    // is reported.
    EXPECT_EQ(readUser(0, nullptr), static_cast<DWORD>(ERROR_BAD_ARGUMENTS));
}

// Each row puts controls on the one pad through set, reads user 0, and hands the result to check.
TEST_F(XInput, GivesThePadsControlsInXInputsTerms) {
    VirtualPad pad;
    struct Case {
        const char* name;
        void (*set)(VirtualPad&);
        void (*check)(const XINPUT_GAMEPAD&);
    };
    // The lambdas capture nothing, which lets them convert to the plain function pointers in Case.
    const Case cases[] = {
        {"at rest", [](VirtualPad&) {},
         [](const XINPUT_GAMEPAD& g) {
             EXPECT_EQ(g.wButtons, 0);
             EXPECT_EQ(g.sThumbLX, 0);
             EXPECT_EQ(g.sThumbLY, 0);
             EXPECT_EQ(g.sThumbRX, 0);
             EXPECT_EQ(g.sThumbRY, 0);
             EXPECT_EQ(g.bLeftTrigger, 0);
             EXPECT_EQ(g.bRightTrigger, 0);
         }},
        {"left stick up and right: y up is positive, as XInput has it",
         [](VirtualPad& p) {
             p.setAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
             // SDL counts y downwards, so the sign is turned. Negating -32768 gives 32768, one
             // more than a SHORT holds, so the result has to stop at 32767.
             p.setAxis(SDL_CONTROLLER_AXIS_LEFTY, -32768);
         },
         [](const XINPUT_GAMEPAD& g) {
             EXPECT_EQ(g.sThumbLX, 32767);
             EXPECT_EQ(g.sThumbLY, 32767);
         }},
        {"right stick down and left",
         [](VirtualPad& p) {
             p.setAxis(SDL_CONTROLLER_AXIS_RIGHTX, -32768);
             // Turned over, 32767 becomes -32767, so full down stops one short of the -32768 that
             // x, passed on unchanged, reaches.
             p.setAxis(SDL_CONTROLLER_AXIS_RIGHTY, 32767);
         },
         [](const XINPUT_GAMEPAD& g) {
             EXPECT_EQ(g.sThumbRX, -32768);
             EXPECT_EQ(g.sThumbRY, -32767);
         }},
        {"triggers all the way and half way",
         [](VirtualPad& p) {
             p.setAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
             // Half way tells scalings apart: 16384 / 128 is 128, while 16384 * 255 / 32767 is
             // about 127.5 and would fail if cut to 127.
             p.setAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 16384);
         },
         [](const XINPUT_GAMEPAD& g) {
             EXPECT_EQ(g.bLeftTrigger, 255);
             EXPECT_EQ(g.bRightTrigger, 128);
         }},
        {"face buttons and shoulders",
         [](VirtualPad& p) {
             p.setButton(SDL_CONTROLLER_BUTTON_A, true);
             p.setButton(SDL_CONTROLLER_BUTTON_Y, true);
             p.setButton(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
         },
         [](const XINPUT_GAMEPAD& g) {
             // The whole mask is compared, so a button reported without being pressed fails as
             // well.
             EXPECT_EQ(g.wButtons,
                       XINPUT_GAMEPAD_A | XINPUT_GAMEPAD_Y | XINPUT_GAMEPAD_LEFT_SHOULDER);
         }},
        {"d-pad and the rest",
         [](VirtualPad& p) {
             p.setButton(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
             p.setButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
             p.setButton(SDL_CONTROLLER_BUTTON_B, true);
             p.setButton(SDL_CONTROLLER_BUTTON_X, true);
             p.setButton(SDL_CONTROLLER_BUTTON_START, true);
             p.setButton(SDL_CONTROLLER_BUTTON_BACK, true);
             p.setButton(SDL_CONTROLLER_BUTTON_RIGHTSTICK, true);
             p.setButton(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
         },
         [](const XINPUT_GAMEPAD& g) {
             EXPECT_EQ(g.wButtons, XINPUT_GAMEPAD_DPAD_UP | XINPUT_GAMEPAD_DPAD_RIGHT |
                                       XINPUT_GAMEPAD_B | XINPUT_GAMEPAD_X | XINPUT_GAMEPAD_START |
                                       XINPUT_GAMEPAD_BACK | XINPUT_GAMEPAD_RIGHT_THUMB |
                                       XINPUT_GAMEPAD_RIGHT_SHOULDER);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The pad is shared by all rows. Without this, A, Y and the left shoulder would still be
        // held in the d-pad row, and its exact mask would not match.
        pad.rest();
        c.set(pad);
        XINPUT_STATE state;
        ASSERT_EQ(readUser(0, &state), static_cast<DWORD>(ERROR_SUCCESS));
        c.check(state.Gamepad);
    }
}

TEST_F(XInput, ThePacketNumberChangesWithTheStateAlone) {
    VirtualPad pad;
    XINPUT_STATE first, again, moved;
    ASSERT_EQ(readUser(0, &first), static_cast<DWORD>(ERROR_SUCCESS));
    ASSERT_EQ(readUser(0, &again), static_cast<DWORD>(ERROR_SUCCESS));
    // Reading alone must not count as a change, or a program that skips unchanged packets would
    // take each poll for new input.
    EXPECT_EQ(again.dwPacketNumber, first.dwPacketNumber);
    pad.setButton(SDL_CONTROLLER_BUTTON_A, true);
    ASSERT_EQ(readUser(0, &moved), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_NE(moved.dwPacketNumber, first.dwPacketNumber);
}

TEST_F(XInput, PadsTakeTheLowestFreeUserAndKeepItWhileConnected) {
    XINPUT_STATE state;
    auto first = std::make_unique<VirtualPad>();
    auto second = std::make_unique<VirtualPad>();
    // The held button marks the second pad, so the reads below can tell which pad answers for
    // which user.
    second->setButton(SDL_CONTROLLER_BUTTON_B, true);
    ASSERT_EQ(readUser(0, &state), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(state.Gamepad.wButtons, 0) << "the first pad connected is user 0";
    ASSERT_EQ(readUser(1, &state), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(state.Gamepad.wButtons, XINPUT_GAMEPAD_B);
    EXPECT_EQ(readUser(2, &state), static_cast<DWORD>(ERROR_DEVICE_NOT_CONNECTED));

    first.reset();  // pulled out while the program runs
    EXPECT_EQ(readUser(0, &state), static_cast<DWORD>(ERROR_DEVICE_NOT_CONNECTED));
    ASSERT_EQ(readUser(1, &state), static_cast<DWORD>(ERROR_SUCCESS))
        << "the second pad keeps its user";
    EXPECT_EQ(state.Gamepad.wButtons, XINPUT_GAMEPAD_B);

    VirtualPad third;  // plugged in while the program runs: the free user 0
    third.setButton(SDL_CONTROLLER_BUTTON_X, true);
    // User 2 was free as well; the X button shows that the new pad took the lower one.
    ASSERT_EQ(readUser(0, &state), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(state.Gamepad.wButtons, XINPUT_GAMEPAD_X);

    second.reset();
    // This pad lives on the stack, so it is unplugged by hand; its destructor runs only after the
    // checks below.
    third.unplug();
    for (DWORD user = 0; user < XUSER_MAX_COUNT; ++user) {
        EXPECT_EQ(readUser(user, &state), static_cast<DWORD>(ERROR_DEVICE_NOT_CONNECTED)) << user;
    }
}

TEST_F(XInput, AFifthPadWaitsForAUserToGoFree) {
    XINPUT_STATE state;
    std::unique_ptr<VirtualPad> pads[XUSER_MAX_COUNT];
    for (auto& pad : pads) {
        pad = std::make_unique<VirtualPad>();
    }
    // All four users must be taken before the fifth pad arrives, or it would simply get a free
    // one.
    for (DWORD user = 0; user < XUSER_MAX_COUNT; ++user) {
        ASSERT_EQ(readUser(user, &state), static_cast<DWORD>(ERROR_SUCCESS)) << user;
    }
    VirtualPad fifth;
    fifth.setButton(SDL_CONTROLLER_BUTTON_Y, true);
    for (DWORD user = 0; user < XUSER_MAX_COUNT; ++user) {
        ASSERT_EQ(readUser(user, &state), static_cast<DWORD>(ERROR_SUCCESS));
        // Y on any user would mean the fifth pad had pushed another out.
        EXPECT_EQ(state.Gamepad.wButtons, 0) << user;
    }
    // A user in the middle goes free, and the waiting pad gets it without being plugged in again.
    pads[2].reset();
    ASSERT_EQ(readUser(2, &state), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(state.Gamepad.wButtons, XINPUT_GAMEPAD_Y);
}

}  // namespace
