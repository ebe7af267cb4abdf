// SDL's game controllers: the pads connected, found and let go of as they are
// plugged in and pulled out while the program runs, and their controls read
// as they are now, in the layout of XInput's gamepad.
#include "interfaces/sdl_backend.h"
#include "interfaces/upcalls.h"
#include "sdl/native_handles.h"
#include "sdl/sdl_state.h"

namespace {

SdlControllerState& sdlController_state() { return sdlState().controllers; }

bool sdlController_start() {
    if (sdlController_state().failed) {
        return false;
    }
    // A pad is read whichever window has the focus, as XInput reads it; the
    // program decides itself whether it heeds a pad in the background.
    // SDL_Quit forgets every hint: it is set again after one.
    if (!SDL_GetHintBoolean(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, SDL_FALSE)) {
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    }
    if (sdlController_state().started && SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        sdlController_state().failed = true;  // no pads, then: each read says so
        return false;
    }
    // The pads are polled: their events would only fill SDL's queue and wake
    // the message queue's sleep for nothing.
    SDL_GameControllerEventState(SDL_IGNORE);
    SDL_JoystickEventState(SDL_IGNORE);
    sdlController_state().started = true;
    return true;
}

struct ButtonBit {
    SDL_GameControllerButton sdl;
    WORD xinput;
};

// SDL names a pad's buttons by where they sit on an Xbox pad, as XInput does.
constexpr ButtonBit buttonBits[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, XINPUT_GAMEPAD_DPAD_UP},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, XINPUT_GAMEPAD_DPAD_DOWN},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, XINPUT_GAMEPAD_DPAD_LEFT},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, XINPUT_GAMEPAD_DPAD_RIGHT},
    {SDL_CONTROLLER_BUTTON_START, XINPUT_GAMEPAD_START},
    {SDL_CONTROLLER_BUTTON_BACK, XINPUT_GAMEPAD_BACK},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, XINPUT_GAMEPAD_LEFT_THUMB},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, XINPUT_GAMEPAD_RIGHT_THUMB},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, XINPUT_GAMEPAD_LEFT_SHOULDER},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, XINPUT_GAMEPAD_RIGHT_SHOULDER},
    {SDL_CONTROLLER_BUTTON_A, XINPUT_GAMEPAD_A},
    {SDL_CONTROLLER_BUTTON_B, XINPUT_GAMEPAD_B},
    {SDL_CONTROLLER_BUTTON_X, XINPUT_GAMEPAD_X},
    {SDL_CONTROLLER_BUTTON_Y, XINPUT_GAMEPAD_Y},
};

// SDL's y grows downward and XInput's upward; SDL's lowest value has no
// opposite in 16 bits.
SHORT sdlController_upward(int16_t sdlY) {
    return sdlY == -32768 ? 32767 : static_cast<SHORT>(-sdlY);
}

// SDL's trigger runs to 32767, XInput's to 255.
BYTE sdlController_trigger(int16_t sdlValue) {
    return sdlValue <= 0 ? 0 : static_cast<BYTE>((sdlValue * 255 + 16383) / 32767);
}

bool sdlController_isOpen(SDL_JoystickID id) {
    return std::find(sdlController_state().ids.begin(), sdlController_state().ids.end(), id) !=
           sdlController_state().ids.end();
}

}  // namespace

const std::vector<int>& sdlController_connected() {
    if (!sdlController_start()) {
        return sdlController_state().ids;
    }
    SDL_GameControllerUpdate();  // finds the pads that came and went, and reads them
    std::vector<SdlController>& open = sdlController_state().open;
    for (auto it = open.begin(); it != open.end();) {
        if (SDL_GameControllerFromInstanceID(it->id) != it->sdl) {
            it = open.erase(it);  // SDL_Quit closed it already
        } else if (!SDL_GameControllerGetAttached(it->sdl)) {
            SDL_GameControllerClose(it->sdl);
            it = open.erase(it);
        } else {
            ++it;
        }
    }
    for (int device = 0; device < SDL_NumJoysticks(); ++device) {
        SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device);
        if (id < 0 || sdlController_isOpen(id) || !SDL_IsGameController(device)) {
            continue;
        }
        if (SDL_GameController* sdl = SDL_GameControllerOpen(device)) {
            open.push_back(SdlController{id, sdl});
        }
    }
    sdlController_state().ids.clear();
    for (const SdlController& controller : open) {
        sdlController_state().ids.push_back(controller.id);
    }
    return sdlController_state().ids;
}

bool sdlController_read(int id, XINPUT_GAMEPAD* pad) {
    for (const SdlController& controller : sdlController_state().open) {
        if (controller.id != id) {
            continue;
        }
        if (!SDL_GameControllerGetAttached(controller.sdl)) {
            return false;
        }
        *pad = XINPUT_GAMEPAD{};
        for (const ButtonBit& bit : buttonBits) {
            if (SDL_GameControllerGetButton(controller.sdl, bit.sdl)) {
                pad->wButtons |= bit.xinput;
            }
        }
        auto axis = [&](SDL_GameControllerAxis which) {
            return SDL_GameControllerGetAxis(controller.sdl, which);
        };
        pad->bLeftTrigger = sdlController_trigger(axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT));
        pad->bRightTrigger = sdlController_trigger(axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
        pad->sThumbLX = axis(SDL_CONTROLLER_AXIS_LEFTX);
        pad->sThumbLY = sdlController_upward(axis(SDL_CONTROLLER_AXIS_LEFTY));
        pad->sThumbRX = axis(SDL_CONTROLLER_AXIS_RIGHTX);
        pad->sThumbRY = sdlController_upward(axis(SDL_CONTROLLER_AXIS_RIGHTY));
        return true;
    }
    return false;
}
