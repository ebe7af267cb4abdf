// The SDL room's one state record, and its way back to the start.
#include "sdl/sdl_state.h"

#include "interfaces/sdl_backend.h"

SdlState& sdlState() {
    static SdlState state;
    return state;
}

void sdlState_reset() {
    SdlState& state = sdlState();
    // The pads open are closed, and SDL's game controllers let go of as they
    // were taken: the next read starts them again.
    for (const SdlController& controller : state.controllers.open) {
        if (SDL_GameControllerFromInstanceID(controller.id) == controller.sdl) {
            SDL_GameControllerClose(controller.sdl);
        }
    }
    if (state.controllers.started && SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    sdlWindow_tearDownLetGo();
    SdlState fresh;
    fresh.box.forkHandled = state.box.forkHandled;
    fresh.events = state.events;
    state = std::move(fresh);
}
