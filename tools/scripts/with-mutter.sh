#!/usr/bin/env bash
# with-mutter.sh SCREEN COMMAND...: runs COMMAND on a headless mutter of its
# own (GNOME's compositor: its headless back end with one virtual monitor of
# SCREEN, WIDTHxHEIGHT, and no X11 at all) and stops it afterwards: a third
# compositor, the one GNOME desktops run. It offers no capture to a plain
# client, so the tests only play on it. The command gets WAYLAND_DISPLAY (an
# absolute path) and MUTTER_PID. Where mutter cannot start, one line says
# why and the script ends with 77, the tests' code for a skip.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/stop_process.bash"
screen=${1%@*}
shift

skip() {
  echo "with-mutter.sh: skipped: $*" >&2
  exit 77
}
command -v mutter >/dev/null || skip "mutter is not installed (tools/scripts/setup.sh installs it)"
command -v dbus-run-session >/dev/null || skip "dbus-run-session is not installed"

runtime=$(mktemp -d)
chmod 700 "$runtime"
mutter_pid=
cleanup() {
  [[ -z "$mutter_pid" ]] || stop_group "$mutter_pid"
  wait 2>/dev/null || true
  rm -rf "$runtime"
}
trap cleanup EXIT

# Mutter talks to the session over D-Bus: a session bus of its own.
env -i PATH="$PATH" HOME="$runtime" XDG_RUNTIME_DIR="$runtime" \
  setsid dbus-run-session -- mutter --wayland --headless --no-x11 --virtual-monitor "$screen" \
  --wayland-display=wayland-1 >"$runtime/log" 2>&1 &
mutter_pid=$!

for _ in $(seq 200); do
  [[ -S "$runtime/wayland-1" ]] && break
  kill -0 "$mutter_pid" 2>/dev/null || break
  sleep 0.05
done
[[ -S "$runtime/wayland-1" ]] || skip "mutter did not start ($(tail -n1 "$runtime/log" 2>/dev/null))"
export WAYLAND_DISPLAY=$runtime/wayland-1 MUTTER_PID=$mutter_pid XDG_RUNTIME_DIR=$runtime

"$@"
