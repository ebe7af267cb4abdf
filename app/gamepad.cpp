// The gamepad, read through XInput once a tick: the first pad connected
// drives the same actions as the keys, no faster than a held key repeats.
//
//   left stick, d-pad    turn (left, right), fly forward and back (up, down)
//   right stick          climb and dive (up, down), step sideways (left, right)
//   left, right trigger  lower, raise the camera
//   left, right shoulder roll (as J and L)
//   Y, X                 pitch (as I and K)
//   A                    fire
#include "app/controls.h"
#include "platform/xinput.h"

namespace {

// The tick timer gives 100 ticks a second. A held key repeats 25 times a
// second after a delay of 660 ms (X's default; Windows' own defaults are
// faster), and the pad keeps to that: a button acts at once, then, held,
// every fourth tick after the delay. A stick or trigger acts at once too,
// then at 25 steps a second pushed all the way, and proportionally fewer
// short of it: never faster than the keys.
constexpr int REPEAT_DELAY_TICKS = 66;
constexpr int REPEAT_TICKS = 4;
constexpr double FULL_STEPS_PER_TICK = 1.0 / REPEAT_TICKS;
// XInput's documentation asks for pads to be looked for every so often
// rather than every tick: reading a user with no pad is slow.
constexpr int LOOK_FOR_PAD_TICKS = 100;

constexpr int STICK_FULL = 32767;
constexpr int TRIGGER_FULL = 255;

// How one action goes on while the pad holds it; all zero at rest.
struct ActionPace {
    int heldTicks;  // ticks a button has held it; 0 while none does
    bool moving;    // a stick or trigger holds it
    double built;   // the part of the next step a stick or trigger has built up
};

ActionPace paces[ACTION_COUNT];
int padUser = -1;  // the user whose pad is read, -1 while there is none
int ticksToNextLook = 0;

void releaseAll() {
    for (ActionPace& pace : paces) {
        pace = ActionPace{};
    }
}

// One tick of an action: `pressed` for a button holding it, else `amount`,
// from 0 (at rest) to 1 (all the way), for a stick or trigger. A button wins
// over a stick that asks for the same action, so the two never add up.
void paceAction(PlayerAction action, bool pressed, double amount) {
    ActionPace& pace = paces[action];
    if (pressed) {
        int held = pace.heldTicks++;
        if (pace.heldTicks == REPEAT_DELAY_TICKS + REPEAT_TICKS) {
            pace.heldTicks = REPEAT_DELAY_TICKS;  // repeating: the count need not grow
        }
        if (held == 0 ||
            (held >= REPEAT_DELAY_TICKS && (held - REPEAT_DELAY_TICKS) % REPEAT_TICKS == 0)) {
            doPlayerAction(action);
        }
        // A stick still pushed when the button lets go goes on at its own pace.
        pace.moving = true;
        pace.built = 0;
        return;
    }
    pace.heldTicks = 0;
    if (amount <= 0) {
        pace.moving = false;
        return;
    }
    if (!pace.moving || pace.built >= 1) {
        doPlayerAction(action);
        pace.built = pace.moving ? pace.built - 1 : 0;
        pace.moving = true;
    }
    pace.built += amount * FULL_STEPS_PER_TICK;
}

// How far past its rest an analogue control is, 0 to 1.
double beyond(int value, int rest, int full) {
    if (value <= rest) {
        return 0;
    }
    double amount = static_cast<double>(value - rest) / (full - rest);
    return amount > 1 ? 1 : amount;
}

// A stick's axis as two actions, one for each side of its dead zone.
void paceAxis(SHORT value, int deadZone, PlayerAction negative, bool negativePressed,
              PlayerAction positive, bool positivePressed) {
    paceAction(negative, negativePressed, beyond(-value, deadZone, STICK_FULL));
    paceAction(positive, positivePressed, beyond(value, deadZone, STICK_FULL));
}

// The pad in use, or the first one connected, looked for now and then.
bool readPad(XINPUT_STATE* state) {
    if (padUser >= 0) {
        if (XInputGetState(padUser, state) == ERROR_SUCCESS) {
            return true;
        }
        padUser = -1;  // gone: let go of whatever it held, and look for another
        releaseAll();
        ticksToNextLook = 0;
    }
    if (ticksToNextLook > 0) {
        --ticksToNextLook;
        return false;
    }
    ticksToNextLook = LOOK_FOR_PAD_TICKS - 1;
    for (DWORD user = 0; user < XUSER_MAX_COUNT; ++user) {
        if (XInputGetState(user, state) == ERROR_SUCCESS) {
            padUser = static_cast<int>(user);
            return true;
        }
    }
    return false;
}

}  // namespace

void pollGamepad(HWND window) {
    XINPUT_STATE state;
    // Keys reach the window only while it is active and takes input (not
    // behind the About dialog); the pad's actions neither.
    if (GetActiveWindow() != window || !IsWindowEnabled(window) || !readPad(&state)) {
        releaseAll();
        return;
    }
    const XINPUT_GAMEPAD& pad = state.Gamepad;
    WORD buttons = pad.wButtons;
    paceAxis(pad.sThumbLX, XINPUT_GAMEPAD_LEFT_THUMB_DEADZONE, ACTION_TURN_LEFT,
             (buttons & XINPUT_GAMEPAD_DPAD_LEFT) != 0, ACTION_TURN_RIGHT,
             (buttons & XINPUT_GAMEPAD_DPAD_RIGHT) != 0);
    paceAxis(pad.sThumbLY, XINPUT_GAMEPAD_LEFT_THUMB_DEADZONE, ACTION_BACK,
             (buttons & XINPUT_GAMEPAD_DPAD_DOWN) != 0, ACTION_FORWARD,
             (buttons & XINPUT_GAMEPAD_DPAD_UP) != 0);
    paceAxis(pad.sThumbRX, XINPUT_GAMEPAD_RIGHT_THUMB_DEADZONE, ACTION_STEP_LEFT, false,
             ACTION_STEP_RIGHT, false);
    paceAxis(pad.sThumbRY, XINPUT_GAMEPAD_RIGHT_THUMB_DEADZONE, ACTION_DIVE, false, ACTION_CLIMB,
             false);
    paceAction(ACTION_CAMERA_DOWN, false,
               beyond(pad.bLeftTrigger, XINPUT_GAMEPAD_TRIGGER_THRESHOLD, TRIGGER_FULL));
    paceAction(ACTION_CAMERA_UP, false,
               beyond(pad.bRightTrigger, XINPUT_GAMEPAD_TRIGGER_THRESHOLD, TRIGGER_FULL));
    paceAction(ACTION_ROLL, (buttons & XINPUT_GAMEPAD_LEFT_SHOULDER) != 0, 0);
    paceAction(ACTION_ROLL_BACK, (buttons & XINPUT_GAMEPAD_RIGHT_SHOULDER) != 0, 0);
    paceAction(ACTION_PITCH_BACK, (buttons & XINPUT_GAMEPAD_Y) != 0, 0);
    paceAction(ACTION_PITCH, (buttons & XINPUT_GAMEPAD_X) != 0, 0);
    paceAction(ACTION_FIRE, (buttons & XINPUT_GAMEPAD_A) != 0, 0);
}
