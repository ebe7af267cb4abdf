// What the Win32 rules ask of the Wayland client library and EGL (wayland/):
// the compositor's pixel formats, its connection slept on, and a scaled
// window's picture shown by the compositor, scaled on its side. The windows
// are SDL's; their surfaces come from sdlWindow_wayland (sdl_backend.h).
#pragma once

#include "handles.h"
#include "presenter.h"

#include <vector>

// ---- wayland/egl_configs.cpp ----
// The compositor's pixel formats are EGL's configs for OpenGL windows, single
// sampled, in EGL's order, listed once from the window's connection; none
// where EGL has none there. Each description is whole.
int eglConfigs_formatCount(const WaylandWindow& window);
const PIXELFORMATDESCRIPTOR& eglConfigs_description(const WaylandWindow& window, int index);

// ---- wayland/wayland_connection.cpp ----
// What the compositor WAYLAND_DISPLAY names offers a game, asked over a
// connection of its own, closed again: ANSWERS where it has a seat, a
// compositor and a shell for windows; NO_SEAT where it runs with no input at
// all (SDL's Wayland driver of Debian 12 crashes on one); NONE where nothing
// answers there.
enum class CompositorAnswer { ANSWERS, NO_SEAT, NO_SHELL, NONE };
CompositorAnswer waylandConnection_probe();
// Flushes what the connection has to send; `descriptor` gets the
// connection's to sleep on (<0: no connection). False where the connection
// is lost: the compositor went away, or ended it for an error.
bool waylandConnection_readyToSleep(const WaylandWindow& window, int* descriptor);
// The window's surface shown no more (a null buffer committed), flushed to
// the compositor at once.
void waylandConnection_unmap(const WaylandWindow& window);

// ---- wayland/compositor_present.cpp ----
// A scaled window's picture shown by the compositor, scaled on its side to
// its place: the program neither scales nor draws it on the window, and no
// thread of its own presents. The bars are black whatever the compositor
// shows around the window; the layer's parts lie over the picture at the
// output's own pixels (partsPixels: the compositor's fractional scale,
// where it offers one). It takes pixels (presenter.h), one window at a time,
// and refuses a target with no Wayland surface, or a compositor that lacks
// what it takes (sub-surfaces, shared memory, the viewporter).
// The direct presenter takes the picture as the program's framebuffer
// (takesFramebuffer), copied into an EGL surface of the picture's own; it
// refuses a window on a software renderer (unless harness_presentWithGL),
// where that surface cannot be made, or once its copy or swap failed there,
// and the other, after it, reads the picture back into shared memory. Each
// tells the harness its way with its first picture (harness_presentWay:
// "wayland-egl", or "wayland-shm" and why the direct one refused).
ScreenPresenter& compositorPresent_directPresenter();
ScreenPresenter& compositorPresent_presenter();
void compositorPresent_endAll();  // its surfaces let go of, whichever window's

// ---- wayland/wayland_state.cpp ----
// The room back to its start, for the tests: the formats forgotten, the
// compositor's surfaces let go of.
void waylandState_reset();
