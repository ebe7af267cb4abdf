// SDL's game controllers: the pads connected, found and let go of as they are
// plugged in and pulled out while the program runs, and their controls read
// as they are now.
#include "internal.h"

namespace {

struct Controller {
    SDL_JoystickID id;
    SDL_GameController* sdl;
};

struct ControllerState {
    bool started = false;
    bool failed = false;
    std::vector<Controller> open;     // in the order they came
    std::vector<SDL_JoystickID> ids;  // the same, by id alone
};

ControllerState controllers;

bool sdlController_start() {
    if (controllers.failed) {
        return false;
    }
    // A pad is read whichever window has the focus, as XInput reads it; the
    // program decides itself whether it heeds a pad in the background.
    // SDL_Quit forgets every hint: it is set again after one.
    if (!SDL_GetHintBoolean(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, SDL_FALSE)) {
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    }
    if (controllers.started && SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        controllers.failed = true;  // no pads, then: each read says so
        return false;
    }
    // The pads are polled: their events would only fill SDL's queue and wake
    // the message queue's sleep for nothing.
    SDL_GameControllerEventState(SDL_IGNORE);
    SDL_JoystickEventState(SDL_IGNORE);
    controllers.started = true;
    return true;
}

bool sdlController_isOpen(SDL_JoystickID id) {
    return std::find(controllers.ids.begin(), controllers.ids.end(), id) != controllers.ids.end();
}

}  // namespace

const std::vector<SDL_JoystickID>& sdlController_connected() {
    if (!sdlController_start()) {
        return controllers.ids;
    }
    SDL_GameControllerUpdate();  // finds the pads that came and went, and reads them
    std::vector<Controller>& open = controllers.open;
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
            open.push_back(Controller{id, sdl});
        }
    }
    controllers.ids.clear();
    for (const Controller& controller : open) {
        controllers.ids.push_back(controller.id);
    }
    return controllers.ids;
}

bool sdlController_read(SDL_JoystickID id, ControllerReading* reading) {
    for (const Controller& controller : controllers.open) {
        if (controller.id != id) {
            continue;
        }
        if (!SDL_GameControllerGetAttached(controller.sdl)) {
            return false;
        }
        reading->buttons = 0;
        for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button) {
            if (SDL_GameControllerGetButton(controller.sdl,
                                            static_cast<SDL_GameControllerButton>(button))) {
                reading->buttons |= 1u << button;
            }
        }
        for (int axis = 0; axis < SDL_CONTROLLER_AXIS_MAX; ++axis) {
            reading->axes[axis] = SDL_GameControllerGetAxis(
                controller.sdl, static_cast<SDL_GameControllerAxis>(axis));
        }
        return true;
    }
    return false;
}
