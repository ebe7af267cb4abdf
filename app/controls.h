// The player's controls: every action a key or the gamepad can take, done by
// one function, so that both change the player alike.
#pragma once

#include "platform/win32.h"

enum PlayerAction {
    ACTION_NONE,
    ACTION_TURN_LEFT,
    ACTION_TURN_RIGHT,
    ACTION_STEP_LEFT,  // along the arena's x axis, whatever the heading
    ACTION_STEP_RIGHT,
    ACTION_FORWARD,
    ACTION_BACK,
    ACTION_CLIMB,
    ACTION_DIVE,
    ACTION_CAMERA_UP,
    ACTION_CAMERA_DOWN,
    ACTION_PITCH,  // the craft's rotX + 5
    ACTION_PITCH_BACK,
    ACTION_ROLL,  // the craft's rotZ + 5
    ACTION_ROLL_BACK,
    ACTION_FIRE,
    ACTION_COUNT,
};

// One step of the action; returns whether it changed the picture, so that a
// repaint is due (a shot is drawn from the next tick on).
bool doPlayerAction(PlayerAction action);

// Reads the first gamepad connected, once a tick, and does the actions its
// sticks, triggers and buttons ask for, no faster than a held key repeats.
// Only while the window is the active one and takes input, as keys do.
void pollGamepad(HWND window);
