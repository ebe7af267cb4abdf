// A gamepad without hardware: one of SDL's virtual joysticks of the game
// controller type, whose sticks, triggers and buttons a test sets by hand.
// The layer reads it as it reads a pad plugged in, through XInputGetState.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

class VirtualPad {
public:
    // Plugs the pad in; every control at rest.
    VirtualPad() {
        EXPECT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        int device =
            SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                      SDL_CONTROLLER_BUTTON_MAX, 0);
        EXPECT_GE(device, 0) << SDL_GetError();
        joystick_ = SDL_JoystickOpen(device);
        EXPECT_NE(joystick_, nullptr) << SDL_GetError();
        id_ = SDL_JoystickInstanceID(joystick_);
    }
    ~VirtualPad() {
        unplug();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    // In SDL's terms: a stick's y grows downward, a trigger runs from 0 to
    // 32767. A virtual pad's triggers are full axes underneath, released at
    // their lowest.
    void setAxis(SDL_GameControllerAxis axis, Sint16 value) {
        bool trigger =
            axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
        SDL_JoystickSetVirtualAxis(joystick_, axis,
                                   trigger ? static_cast<Sint16>(value * 2 - 32767) : value);
    }
    void setButton(SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
    }
    void rest() {
        for (int axis = 0; axis < SDL_CONTROLLER_AXIS_MAX; ++axis) {
            setAxis(static_cast<SDL_GameControllerAxis>(axis), 0);
        }
        for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button) {
            setButton(static_cast<SDL_GameControllerButton>(button), false);
        }
    }

    // Pulls the pad out, as a player pulls the cable.
    void unplug() {
        if (!joystick_) {
            return;
        }
        SDL_JoystickClose(joystick_);
        joystick_ = nullptr;
        for (int device = 0; device < SDL_NumJoysticks(); ++device) {
            if (SDL_JoystickGetDeviceInstanceID(device) == id_) {
                SDL_JoystickDetachVirtual(device);
                return;
            }
        }
    }

private:
    SDL_Joystick* joystick_ = nullptr;
    SDL_JoystickID id_ = -1;
};
