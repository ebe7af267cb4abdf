// The compositor's connection, as the program's queue sleeps on it.
#include "interfaces/wayland_backend.h"

#include <wayland-client.h>

#include <cerrno>

bool waylandConnection_readyToSleep(const WaylandWindow& window, int* descriptor) {
    auto* display = static_cast<wl_display*>(window.display);
    *descriptor = -1;
    if (!display) {
        return true;
    }
    // The compositor answers nothing it has not been sent; a connection
    // that failed stays failed, and its socket reads as ready for good.
    if (wl_display_flush(display) < 0 && errno != EAGAIN) {
        return false;
    }
    if (wl_display_get_error(display) != 0) {
        return false;
    }
    *descriptor = wl_display_get_fd(display);
    return true;
}
