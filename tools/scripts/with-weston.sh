#!/usr/bin/env bash
# with-weston.sh SCREEN COMMAND...: runs COMMAND on a headless weston of its
# own (the headless back end drawing with pixman, no XWayland) and stops it
# afterwards: a second compositor beside sway, another code base.
#
# SCREEN is WIDTHxHEIGHT, optionally followed by the output's whole scale
# (1920x1080@2; the size in the output's pixels). The command gets WAYLAND_DISPLAY (an absolute path) and
# WESTON_PID; weston runs with --debug, so weston-screenshooter can capture
# the output. Where weston cannot start, one line says why and the script
# ends with 77, the tests' code for a skip.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/compositor_rig.bash" with-weston.sh
screen=$1
shift
size=${screen%@*}
scale=1
[[ "$screen" == *@* ]] && scale=${screen#*@}
rig_needs weston

env -i PATH="$PATH" HOME="$runtime" XDG_RUNTIME_DIR="$runtime" \
  setsid weston --backend=headless-backend.so --use-pixman --debug --idle-time=0 \
  --width=$((${size%x*} / scale)) --height=$((${size#*x} / scale)) --scale="$scale" --socket=wayland-1 \
  --log="$runtime/log" >/dev/null 2>&1 &
rig_started $!
rig_wait_for_socket "$runtime/wayland-1"
export WAYLAND_DISPLAY=$runtime/wayland-1 WESTON_PID=$rig_pid XDG_RUNTIME_DIR=$runtime

"$@"
