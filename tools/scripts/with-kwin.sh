#!/usr/bin/env bash
# with-kwin.sh SCREEN COMMAND...: runs COMMAND on a headless KWin of its own
# (KDE Plasma's compositor: its virtual back end, one output, no XWayland)
# and stops it afterwards. Of Debian 12's compositors it is the one that
# offers fractional scales to clients (wp_fractional_scale_v1).
#
# SCREEN is the output's pixels, WIDTHxHEIGHT, optionally followed by its
# scale: 1920x1080, 1920x1080@2, 3840x2160@1.5.
# The command gets WAYLAND_DISPLAY (an absolute path), KWIN_PID and
# KWIN_CAPTURE, a command that writes the whole output at its own pixels to
# the PNG file it is given. DISPLAY is left as the caller had it.
#
# KWin lets a plain client neither capture the screen nor make input: this
# one is started with its permission checks off, so that every client of it
# may use its restricted protocols (its fake input among them) and its
# screenshot interface. Nothing of it outlives the rig.
# Where kwin cannot start, one line says why and the script ends with 77,
# the tests' code for a skip.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/compositor_rig.bash" with-kwin.sh
screen=$1
shift
size=${screen%@*}
scale=1
[[ "$screen" == *@* ]] && scale=${screen#*@}
rig_needs kwin_wayland dbus-run-session convert
# Debian's own Python, which python3-dbus is for, ahead of any other on PATH.
python=
for candidate in /usr/bin/python3 "$(command -v python3 || true)"; do
  [[ -x "$candidate" ]] && "$candidate" -c 'import dbus' 2>/dev/null && { python=$(readlink -f "$candidate"); break; }
done
[[ -n "$python" ]] || skip "python3-dbus is not installed (tools/scripts/setup.sh installs it)"

# KWin is given its output's size in its own units, the pixels over the scale.
logical() { awk -v p="$1" -v s="$scale" 'BEGIN { printf "%d", p / s + 0.5 }'; }
width=$(logical "${size%x*}") height=$(logical "${size#*x}")

# Debian installs kwin_wayland with a file capability (to raise its limits);
# where the system refuses to run such a file (a container), a copy without
# it runs, under the same name, which its platform plugin asks for.
kwin=$(command -v kwin_wayland)
if ! "$kwin" --version >/dev/null 2>&1; then
  mkdir "$runtime/bin"
  cp "$kwin" "$runtime/bin/kwin_wayland"
  kwin=$runtime/bin/kwin_wayland
fi

capture=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/kwin_capture.py
env -i PATH="$PATH" HOME="$runtime" XDG_RUNTIME_DIR="$runtime" XDG_CONFIG_HOME="$runtime/config" \
  XDG_CACHE_HOME="$runtime/cache" KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1 \
  setsid dbus-run-session -- bash -c 'echo "$DBUS_SESSION_BUS_ADDRESS" >"$XDG_RUNTIME_DIR/bus"; exec "$@"' _ \
  "$kwin" --virtual --width "$width" --height "$height" --scale "$scale" --socket wayland-1 \
  --no-lockscreen --no-global-shortcuts >"$runtime/log" 2>&1 &
rig_started $!
rig_wait_for_socket "$runtime/wayland-1"
# Its screenshot interface is on the bus once its effects are loaded.
for _ in $(seq 100); do
  DBUS_SESSION_BUS_ADDRESS=$(cat "$runtime/bus") "$python" "$capture" --ready 2>/dev/null && break
  sleep 0.05
done
export WAYLAND_DISPLAY=$runtime/wayland-1 KWIN_PID=$rig_pid XDG_RUNTIME_DIR=$runtime
KWIN_CAPTURE="env DBUS_SESSION_BUS_ADDRESS=$(cat "$runtime/bus") $python $capture"
export KWIN_CAPTURE

"$@"
