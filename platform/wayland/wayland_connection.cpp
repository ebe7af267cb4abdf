// The compositor's connection, as the program's queue sleeps on it.
#include "interfaces/wayland_backend.h"

#include <wayland-client.h>

#include <cerrno>
#include <cstring>

namespace {

// Finds out over a short-lived connection of its own whether a compositor offers what a window
// needs; on a window's existing connection, it sends what is queued before a sleep, or takes the
// window's content away. The probe's listener fills this record during one roundtrip, and nothing
// is kept between calls.
struct ProbedGlobals {
    bool seat = false, compositor = false, shell = false;
};

void waylandConnection_global(void* data, wl_registry*, uint32_t, const char* interface, uint32_t) {
    auto* found = static_cast<ProbedGlobals*>(data);
    // Or-ed in, since each global comes in a call of its own: a later wl_shm must not clear a seat
    // already found.
    found->seat |= std::strcmp(interface, "wl_seat") == 0;
    found->compositor |= std::strcmp(interface, "wl_compositor") == 0;
    found->shell |= std::strcmp(interface, "xdg_wm_base") == 0;
}

void waylandConnection_globalGone(void*, wl_registry*, uint32_t) {}

const wl_registry_listener waylandConnection_probeListener = {waylandConnection_global,
                                                              waylandConnection_globalGone};

}  // namespace

CompositorAnswer waylandConnection_probe() {
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        return CompositorAnswer::NONE;
    }
    ProbedGlobals found;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &waylandConnection_probeListener, &found);
    // The registry's globals are all announced before the roundtrip returns, so the flags are
    // complete here.
    bool answered = wl_display_roundtrip(display) >= 0;
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    if (!answered) {
        return CompositorAnswer::NONE;
    }
    // Checked before the seat: with both shell and seat absent, the answer is NO_SHELL.
    if (!found.compositor || !found.shell) {
        return CompositorAnswer::NO_SHELL;
    }
    return found.seat ? CompositorAnswer::ANSWERS : CompositorAnswer::NO_SEAT;
}

bool waylandConnection_readyToSleep(const WaylandWindow& window, int* descriptor) {
    auto* display = static_cast<wl_display*>(window.display);
    *descriptor = -1;
    if (!display) {
        // True with a descriptor of -1: no connection to wait on, which is no failure.
        return true;
    }
    // The compositor answers nothing it has not been sent; a connection
    // that failed stays failed, and its socket reads as ready for good.
    if (wl_display_flush(display) < 0 && errno != EAGAIN) {
        // EAGAIN does not land here: the socket is full, and the unsent rest stays queued for a
        // later flush.
        return false;
    }
    if (wl_display_get_error(display) != 0) {
        return false;
    }
    *descriptor = wl_display_get_fd(display);
    return true;
}

void waylandConnection_unmap(const WaylandWindow& window) {
    auto* display = static_cast<wl_display*>(window.display);
    auto* surface = static_cast<wl_surface*>(window.surface);
    if (!display || !surface) {
        return;
    }
    // A null buffer removes the surface's content, but only once committed.
    wl_surface_attach(surface, nullptr, 0, 0);
    wl_surface_commit(surface);
    wl_display_flush(display);
}
