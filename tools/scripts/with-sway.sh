#!/usr/bin/env bash
# with-sway.sh SCREEN COMMAND...: runs COMMAND on a headless sway of its own
# (wlroots' headless back end, its pixman renderer: no GPU, no seat, no
# XWayland) and stops it afterwards.
#
# SCREEN is the output's size, WIDTHxHEIGHT, optionally followed by its scale:
#   1920x1080      scale 1
#   1920x1080@2    every surface at twice the output's logical size
#   3840x2160@1.5  a fractional scale
# The command gets WAYLAND_DISPLAY (an absolute path), SWAYSOCK for swaymsg,
# and SWAY_PID; grim, wtype, wlr-randr and swaymsg work on it. DISPLAY is
# left as the caller had it.
#
# sway refuses to run as root, so where this runs as root sway runs as the
# unprivileged user "nobody" in a runtime folder of its own; the command still
# runs as the caller. Where sway cannot start, one line says why and the
# script ends with 77, the tests' code for a skip.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/compositor_rig.bash" with-sway.sh
screen=$1
shift
size=${screen%@*}
scale=1
[[ "$screen" == *@* ]] && scale=${screen#*@}
rig_needs sway

as_user=()
if [[ $(id -u) -eq 0 ]]; then
  echo "with-sway.sh: sway refuses root; running it as the user nobody" >&2
  chown nobody "$runtime"
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
fi
cat >"$runtime/config" <<EOF
xwayland disable
output HEADLESS-1 mode ${size}@60Hz scale $scale
default_border none
EOF

env -i PATH="$PATH" HOME="$runtime" XDG_RUNTIME_DIR="$runtime" \
  WLR_BACKENDS=headless WLR_HEADLESS_OUTPUTS=1 WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
  setsid "${as_user[@]}" sway -c "$runtime/config" >"$runtime/log" 2>&1 &
rig_started $!

# sway names its socket wayland-N in the runtime folder, and its IPC socket
# sway-ipc.*.sock, once it runs.
socket= ipc=
for _ in $(seq 200); do
  socket=$(find "$runtime" -maxdepth 1 -name 'wayland-[0-9]' -type s 2>/dev/null | head -n1)
  ipc=$(find "$runtime" -maxdepth 1 -name 'sway-ipc.*.sock' -type s 2>/dev/null | head -n1)
  [[ -n "$socket" && -n "$ipc" ]] && break
  kill -0 "$rig_pid" 2>/dev/null || break
  sleep 0.05
done
if [[ -z "$socket" || -z "$ipc" ]]; then
  skip "sway did not start ($(tail -n1 "$runtime/log" 2>/dev/null))"
fi
export WAYLAND_DISPLAY=$socket SWAYSOCK=$ipc SWAY_PID=$rig_pid XDG_RUNTIME_DIR=$runtime
# The output takes its mode and scale from the configuration as it appears.
for _ in $(seq 100); do
  swaymsg -t get_outputs -r 2>/dev/null | grep -q "\"width\": ${size%x*}" && break
  sleep 0.05
done

"$@"
