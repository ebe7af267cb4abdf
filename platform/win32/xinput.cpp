// XInputGetState over SDL's game controllers (sdl/game_controller.cpp): the
// users a pad is given as it comes, the gamepad's layout in XInput's terms,
// and the packet number that changes with the state.
#include "platform/xinput.h"

#include "internal.h"

namespace {

struct User {
    bool connected = false;
    SDL_JoystickID controller = -1;
    DWORD packet = 0;
    XINPUT_GAMEPAD last{};
};

User users[XUSER_MAX_COUNT];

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

// A pad keeps its user while it stays connected; one that comes takes the
// lowest user free, and a fifth pad none until one goes.
void xinput_assignUsers() {
    const std::vector<SDL_JoystickID>& connected = sdlController_connected();
    for (User& user : users) {
        if (user.connected &&
            std::find(connected.begin(), connected.end(), user.controller) == connected.end()) {
            user.connected = false;
        }
    }
    for (SDL_JoystickID id : connected) {
        bool placed = std::any_of(std::begin(users), std::end(users), [id](const User& user) {
            return user.connected && user.controller == id;
        });
        for (User& user : users) {
            if (placed) {
                break;
            }
            if (!user.connected) {
                user.connected = true;
                user.controller = id;
                ++user.packet;  // a new pad's state, even if it is the last one's
                placed = true;
            }
        }
    }
}

// SDL's y grows downward and XInput's upward; SDL's lowest value has no
// opposite in 16 bits.
SHORT xinput_upward(int16_t sdlY) { return sdlY == -32768 ? 32767 : static_cast<SHORT>(-sdlY); }

// SDL's trigger runs to 32767, XInput's to 255.
BYTE xinput_trigger(int16_t sdlValue) {
    return sdlValue <= 0 ? 0 : static_cast<BYTE>((sdlValue * 255 + 16383) / 32767);
}

XINPUT_GAMEPAD xinput_gamepad(const ControllerReading& reading) {
    XINPUT_GAMEPAD pad{};
    for (const ButtonBit& bit : buttonBits) {
        if (reading.buttons & (1u << bit.sdl)) {
            pad.wButtons |= bit.xinput;
        }
    }
    pad.bLeftTrigger = xinput_trigger(reading.axes[SDL_CONTROLLER_AXIS_TRIGGERLEFT]);
    pad.bRightTrigger = xinput_trigger(reading.axes[SDL_CONTROLLER_AXIS_TRIGGERRIGHT]);
    pad.sThumbLX = reading.axes[SDL_CONTROLLER_AXIS_LEFTX];
    pad.sThumbLY = xinput_upward(reading.axes[SDL_CONTROLLER_AXIS_LEFTY]);
    pad.sThumbRX = reading.axes[SDL_CONTROLLER_AXIS_RIGHTX];
    pad.sThumbRY = xinput_upward(reading.axes[SDL_CONTROLLER_AXIS_RIGHTY]);
    return pad;
}

bool xinput_samePad(const XINPUT_GAMEPAD& a, const XINPUT_GAMEPAD& b) {
    return a.wButtons == b.wButtons && a.bLeftTrigger == b.bLeftTrigger &&
           a.bRightTrigger == b.bRightTrigger && a.sThumbLX == b.sThumbLX &&
           a.sThumbLY == b.sThumbLY && a.sThumbRX == b.sThumbRX && a.sThumbRY == b.sThumbRY;
}

}  // namespace

DWORD WINAPI XInputGetState(DWORD userIndex, XINPUT_STATE* state) {
    if (!state || userIndex >= XUSER_MAX_COUNT) {
        return ERROR_BAD_ARGUMENTS;
    }
    *state = XINPUT_STATE{};
    xinput_assignUsers();
    User& user = users[userIndex];
    ControllerReading reading{};
    if (!user.connected || !sdlController_read(user.controller, &reading)) {
        return ERROR_DEVICE_NOT_CONNECTED;
    }
    XINPUT_GAMEPAD pad = xinput_gamepad(reading);
    if (!xinput_samePad(pad, user.last)) {
        ++user.packet;
        user.last = pad;
    }
    state->dwPacketNumber = user.packet;
    state->Gamepad = pad;
    return ERROR_SUCCESS;
}
