// The part of XInput that the game uses: the state of a gamepad, read by
// polling. Declared from XInput's documented behaviour; on Windows it is the
// system's header that declares it.
#pragma once

#ifdef _WIN32
#include "platform/win32.h"

#include <xinput.h>
#else  // the layer's own declarations, to the end of the file

#include "platform/win32.h"

typedef int16_t SHORT;

// Up to four pads at once, each the pad of one user, 0 to 3. A pad keeps its
// user while it stays connected; a new one takes the lowest free user.
#define XUSER_MAX_COUNT 4

// What XInputGetState answers.
#define ERROR_SUCCESS 0L
#define ERROR_BAD_ARGUMENTS 160L
#define ERROR_DEVICE_NOT_CONNECTED 1167L

// The buttons, one bit each in XINPUT_GAMEPAD's wButtons.
#define XINPUT_GAMEPAD_DPAD_UP 0x0001
#define XINPUT_GAMEPAD_DPAD_DOWN 0x0002
#define XINPUT_GAMEPAD_DPAD_LEFT 0x0004
#define XINPUT_GAMEPAD_DPAD_RIGHT 0x0008
#define XINPUT_GAMEPAD_START 0x0010
#define XINPUT_GAMEPAD_BACK 0x0020
#define XINPUT_GAMEPAD_LEFT_THUMB 0x0040
#define XINPUT_GAMEPAD_RIGHT_THUMB 0x0080
#define XINPUT_GAMEPAD_LEFT_SHOULDER 0x0100
#define XINPUT_GAMEPAD_RIGHT_SHOULDER 0x0200
#define XINPUT_GAMEPAD_A 0x1000
#define XINPUT_GAMEPAD_B 0x2000
#define XINPUT_GAMEPAD_X 0x4000
#define XINPUT_GAMEPAD_Y 0x8000

// A stick inside its dead zone, or a trigger at or below its threshold, is
// taken as at rest: a pad at rest rarely reads exactly 0.
#define XINPUT_GAMEPAD_LEFT_THUMB_DEADZONE 7849
#define XINPUT_GAMEPAD_RIGHT_THUMB_DEADZONE 8689
#define XINPUT_GAMEPAD_TRIGGER_THRESHOLD 30

// The pad's controls. The sticks run from -32768 to 32767, 0 at the centre,
// negative down or left, positive up or right; the triggers from 0 (released)
// to 255 (pressed all the way).
struct XINPUT_GAMEPAD {
    WORD wButtons;
    BYTE bLeftTrigger;
    BYTE bRightTrigger;
    SHORT sThumbLX;
    SHORT sThumbLY;
    SHORT sThumbRX;
    SHORT sThumbRY;
};

// dwPacketNumber changes only when the pad's state has changed since the
// last read; the same number twice means the same state.
struct XINPUT_STATE {
    DWORD dwPacketNumber;
    XINPUT_GAMEPAD Gamepad;
};

// The state of the user's pad: ERROR_SUCCESS, ERROR_DEVICE_NOT_CONNECTED
// when that user has no pad (the state is then all zero), and
// ERROR_BAD_ARGUMENTS for a user outside 0..3 or no state to fill.
DWORD WINAPI XInputGetState(DWORD userIndex, XINPUT_STATE* state);

#endif  // _WIN32
