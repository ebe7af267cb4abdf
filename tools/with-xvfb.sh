#!/usr/bin/env bash
# with-xvfb.sh WIDTHxHEIGHT COMMAND...: runs COMMAND on a virtual X display of
# its own with a screen of that size, and stops the display afterwards. Tests
# always get their own display, so they never switch the mode of a real one.
set -euo pipefail
size=$1
shift

# Find a free display number.
for number in $(seq 90 190); do
  [[ -e /tmp/.X11-unix/X$number || -e /tmp/.X$number-lock ]] || break
done
Xvfb ":$number" -screen 0 "${size}x24" -nolisten tcp -noreset >/dev/null 2>&1 &
server=$!
trap 'kill $server 2>/dev/null || true; wait $server 2>/dev/null || true' EXIT
for _ in $(seq 100); do
  [[ -e /tmp/.X11-unix/X$number ]] && break
  sleep 0.05
done
export DISPLAY=":$number"
"$@"
