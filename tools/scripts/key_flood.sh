#!/usr/bin/env bash
# key_flood.sh WINDOWS_BUILD LINUX_BUILD: what a 10 ms timer does under a
# flood of keys, in Windows' queue (Wine, the witness) and in the layer's.
#   1. the witness (quorvax_key_flood.exe) floods its own queue from a second
#      thread through SendInput, faster than it takes the keys: the queue
#      never empties;
#   2. the witness, keys typed from outside by xdotool, each second counted;
#   3. the game on the layer (quorvax_ticks), quiet and with the same keys
#      typed by xdotool.
# Each on a virtual display of its own; prints the counts.
set -euo pipefail
windows_build=$(realpath "$1")
linux_build=$(realpath "$2")
tools=$(cd "$(dirname "$0")" && pwd)
export WINEPREFIX=$windows_build/wine-prefix WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe=d"
[[ -f "$WINEPREFIX/.quorvax-ready" ]] || bash "$tools/../../tests/wine/prefix.sh" "$windows_build"
witness=$windows_build/quorvax_key_flood.exe
out=$(mktemp)
trap 'rm -f "$out"' EXIT

# flood SECONDS: xdotool types "q" into the focused window, 200 at a time.
flood() {
  local end=$((SECONDS + $1)) sent=0
  while ((SECONDS < end)); do
    xdotool key --delay 0 $(printf 'q %.0s' $(seq 200)) 2>/dev/null
    sent=$((sent + 200))
  done
  echo "typed $sent keys in $1 s"
}
export -f flood

echo "== Windows' queue (Wine), flooded from inside"
"$tools/with-xvfb.sh" 640x480 bash -c \
  'wine "$0" </dev/null; wineserver -k; wineserver -w' "$witness"

echo "== Windows' queue (Wine), keys typed from outside in seconds 2 to 4"
"$tools/with-xvfb.sh" 640x480 bash -c '
  wine "$0" outside </dev/null >"$1" & program=$!
  for _ in $(seq 300); do grep -q ready "$1" && break; sleep 0.1; done
  xdotool windowfocus --sync "$(xdotool search --name KeyFlood | head -1)"
  sleep 1.5
  flood 3
  wait $program
  tr -d "\r" <"$1" | grep -v ready
  wineserver -k; wineserver -w' "$witness" "$out"

echo "== the layer's queue: the game's ticks, quiet, then with keys typed"
(cd "$linux_build/run" && "$tools/with-xvfb.sh" 640x480 bash -c '
  "$0" 3 | head -1
  "$0" 3 | head -1 & program=$!
  sleep 0.8
  flood 3
  wait $program' "$linux_build/quorvax_ticks")
