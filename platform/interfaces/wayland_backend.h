// What the Win32 rules ask of the Wayland client library and EGL (wayland/):
// the compositor's pixel formats, its connection slept on, and a scaled
// window's picture shown by the compositor, scaled on its side. The windows
// are SDL's; their surfaces come from sdlWindow_wayland (sdl_backend.h).
#pragma once

#include "handles.h"

#include <vector>

// ---- wayland/egl_configs.cpp ----
// The compositor's pixel formats are EGL's configs for OpenGL windows, single
// sampled, in EGL's order, listed once from the window's connection; none
// where EGL has none there. Each description is whole.
int eglConfigs_formatCount(const WaylandWindow& window);
const PIXELFORMATDESCRIPTOR& eglConfigs_description(const WaylandWindow& window, int index);

// ---- wayland/wayland_connection.cpp ----
// Flushes what the connection has to send; `descriptor` gets the
// connection's to sleep on (<0: no connection).
void waylandConnection_readyToSleep(const WaylandWindow& window, int* descriptor);

// ---- wayland/wayland_state.cpp ----
// The room back to its start, for the tests: the formats forgotten.
void waylandState_reset();
