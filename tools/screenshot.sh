#!/usr/bin/env bash
# screenshot.sh BUILD OUT.png: the game's start frame, as the game draws it
# on a virtual 640x480 display.
set -euo pipefail
build=$(realpath "$1")
out=$(realpath -m "$2")
tools=$(dirname "$(realpath "$0")")
mkdir -p "$(dirname "$out")"
cd "$build/run"
"$tools/with-xvfb.sh" 640x480 bash -c '
  "$1" & game=$!
  xdotool search --sync --onlyvisible --name "^Quorvax$" >/dev/null
  sleep 0.3
  import -window root "$2"
  kill "$game"; wait "$game" 2>/dev/null || true
' shot "$build/quorvax" "$out"
echo "$out"
