#!/usr/bin/env bash
# with-mutter.sh SCREEN COMMAND...: runs COMMAND on a headless mutter of its
# own (GNOME's compositor: its headless back end with one virtual monitor of
# SCREEN, WIDTHxHEIGHT, and no X11 at all) and stops it afterwards: a third
# compositor, the one GNOME desktops run. It offers no capture to a plain
# client, so the tests only play on it. The command gets WAYLAND_DISPLAY (an
# absolute path), MUTTER_PID, and MUTTER_BUS, the address of mutter's session
# bus, where its remote desktop interface makes input (the command's own
# session bus, if any, stays as it was). Where mutter cannot start, one line
# says why and the script ends with 77, the tests' code for a skip.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/compositor_rig.bash" with-mutter.sh
screen=${1%@*}
shift
rig_needs mutter dbus-run-session

# Mutter talks to the session over D-Bus: a session bus of its own.
env -i PATH="$PATH" HOME="$runtime" XDG_RUNTIME_DIR="$runtime" \
  setsid dbus-run-session -- bash -c 'echo "$DBUS_SESSION_BUS_ADDRESS" >"$XDG_RUNTIME_DIR/bus"; exec "$@"' _ \
  mutter --wayland --headless --no-x11 --virtual-monitor "$screen" \
  --wayland-display=wayland-1 >"$runtime/log" 2>&1 &
rig_started $!
rig_wait_for_socket "$runtime/wayland-1"
export WAYLAND_DISPLAY=$runtime/wayland-1 MUTTER_PID=$rig_pid XDG_RUNTIME_DIR=$runtime
MUTTER_BUS=$(cat "$runtime/bus")
export MUTTER_BUS

"$@"
