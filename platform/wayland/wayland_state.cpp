// The Wayland room's one state record, and its way back to the start.
#include "wayland/wayland_state.h"

#include "interfaces/wayland_backend.h"

WaylandState& waylandState() {
    static WaylandState state;
    return state;
}

void waylandState_reset() {
    compositorPresent_endAll();  // the surfaces of whichever window it presents
    waylandState() = WaylandState{};
}
