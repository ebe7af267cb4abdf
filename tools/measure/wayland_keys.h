// Key presses sent to a Wayland compositor through a virtual keyboard of its
// own (the zwp_virtual_keyboard_v1 protocol that wlroots' compositors
// offer, or KWin's org_kde_kwin_fake_input; on mutter, its remote desktop
// over D-Bus), as XTest sends them to an X server, for make measure's key
// latency on Wayland and for the seat of the end-to-end tests on sway and
// KWin (tools/test_drivers/wayland_seat.cpp), which on KWin moves and
// presses the pointer through the same fake input.
#pragma once

#include <cstdint>

struct WaylandKeyboard;
// A keyboard with the US layout on the seat of the compositor
// WAYLAND_DISPLAY names (KWin's and mutter's: their seat's own layout);
// null where the compositor offers none of the ways.
WaylandKeyboard* waylandKeys_open();
// The key of that evdev code pressed (or released), sent at once.
void waylandKeys_send(WaylandKeyboard* keyboard, uint32_t evdevCode, bool pressed);
// Returns once the compositor has taken every key sent; false where the
// connection is lost.
bool waylandKeys_sync(WaylandKeyboard* keyboard);
// Returns once the compositor has handled what was sent: it answers a
// client's requests in order, and sends the key on to the focused window as
// it handles it, so the answer leaves with the key, in the same flush of its
// clients' connections. False where that cannot be told (mutter's remote
// desktop) or the connection is lost.
bool waylandKeys_handled(WaylandKeyboard* keyboard);
void waylandKeys_close(WaylandKeyboard* keyboard);
// The time stamp of an input request: the monotonic clock's milliseconds.
uint32_t waylandKeys_milliseconds();

// Where the keyboard is KWin's fake input, its pointer too: true there.
bool waylandKeys_hasFakePointer(const WaylandKeyboard* keyboard);
// The fake input's pointer moved to X, Y of KWin's own units (its logical
// space: an output's pixels over its scale, from the output's logical
// position), and its button of that evdev code pressed (or released); sent
// at once, taken by waylandKeys_sync.
void waylandKeys_movePointer(WaylandKeyboard* keyboard, double x, double y);
void waylandKeys_sendButton(WaylandKeyboard* keyboard, uint32_t evdevButton, bool pressed);
