// The compositor's connection, as the program's queue sleeps on it.
#include "interfaces/wayland_backend.h"

#include <wayland-client.h>

void waylandConnection_readyToSleep(const WaylandWindow& window, int* descriptor) {
    auto* display = static_cast<wl_display*>(window.display);
    *descriptor = -1;
    if (!display) {
        return;
    }
    // The compositor answers nothing it has not been sent.
    wl_display_flush(display);
    *descriptor = wl_display_get_fd(display);
}
