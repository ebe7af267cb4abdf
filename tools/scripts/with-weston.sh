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
source "$(dirname "${BASH_SOURCE[0]}")/stop_process.bash"
screen=$1
shift
size=${screen%@*}
scale=1
[[ "$screen" == *@* ]] && scale=${screen#*@}

skip() {
  echo "with-weston.sh: skipped: $*" >&2
  exit 77
}
command -v weston >/dev/null || skip "weston is not installed (tools/scripts/setup.sh installs it)"

runtime=$(mktemp -d)
chmod 700 "$runtime"
weston_pid=
cleanup() {
  [[ -z "$weston_pid" ]] || stop_group "$weston_pid"
  wait 2>/dev/null || true
  rm -rf "$runtime"
}
trap cleanup EXIT

env -i PATH="$PATH" HOME="$runtime" XDG_RUNTIME_DIR="$runtime" \
  setsid weston --backend=headless-backend.so --use-pixman --debug --idle-time=0 \
  --width=$((${size%x*} / scale)) --height=$((${size#*x} / scale)) --scale="$scale" --socket=wayland-1 \
  --log="$runtime/log" >/dev/null 2>&1 &
weston_pid=$!

for _ in $(seq 200); do
  [[ -S "$runtime/wayland-1" ]] && break
  kill -0 "$weston_pid" 2>/dev/null || break
  sleep 0.05
done
[[ -S "$runtime/wayland-1" ]] || skip "weston did not start ($(tail -n1 "$runtime/log" 2>/dev/null))"
export WAYLAND_DISPLAY=$runtime/wayland-1 WESTON_PID=$weston_pid XDG_RUNTIME_DIR=$runtime

"$@"
