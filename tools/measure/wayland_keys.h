// Key presses sent to a Wayland compositor through a virtual keyboard of its
// own (the zwp_virtual_keyboard_v1 protocol that wlroots' compositors
// offer), as XTest sends them to an X server, for make measure's key latency
// on Wayland and for the seat of the end-to-end tests on sway
// (tools/test_drivers/wayland_seat.cpp).
#pragma once

#include <cstdint>

struct WaylandKeyboard;
// A keyboard with the US layout on the seat of the compositor
// WAYLAND_DISPLAY names; null where the compositor offers no virtual
// keyboards.
WaylandKeyboard* waylandKeys_open();
// The key of that evdev code pressed (or released), sent at once.
void waylandKeys_send(WaylandKeyboard* keyboard, uint32_t evdevCode, bool pressed);
// Returns once the compositor has taken every key sent; false where the
// connection is lost.
bool waylandKeys_sync(WaylandKeyboard* keyboard);
void waylandKeys_close(WaylandKeyboard* keyboard);
