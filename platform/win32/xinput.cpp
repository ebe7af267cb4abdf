// XInputGetState over the game controllers of sdl/sdl_controller.cpp: the
// users a pad is given as it comes, and the packet number that changes with
// the state.
#include "platform/xinput.h"

#include "win32/win32_rules.h"
#include "win32/win32_state.h"

namespace {

XInputState& xinput_state() { return win32State().xinput; }

// A pad keeps its user while it stays connected; one that comes takes the
// lowest user free, and a fifth pad none until one goes.
void xinput_assignUsers() {
    const std::vector<int>& connected = sdlController_connected();
    for (XInputUser& user : xinput_state().users) {
        if (user.connected &&
            std::find(connected.begin(), connected.end(), user.controller) == connected.end()) {
            user.connected = false;
        }
    }
    for (int id : connected) {
        bool placed = std::any_of(
            std::begin(xinput_state().users), std::end(xinput_state().users),
            [id](const XInputUser& user) { return user.connected && user.controller == id; });
        for (XInputUser& user : xinput_state().users) {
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
    XInputUser& user = xinput_state().users[userIndex];
    XINPUT_GAMEPAD pad{};
    if (!user.connected || !sdlController_read(user.controller, &pad)) {
        return ERROR_DEVICE_NOT_CONNECTED;
    }
    if (!xinput_samePad(pad, user.last)) {
        ++user.packet;
        user.last = pad;
    }
    state->dwPacketNumber = user.packet;
    state->Gamepad = pad;
    return ERROR_SUCCESS;
}
