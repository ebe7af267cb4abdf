#!/usr/bin/env bash
# play.sh BUILD: starts the game in the folder that holds its textures. With
# no display to show it on, it plays a few seconds on a virtual 640x480 one
# instead and keeps a screenshot of it where ImageMagick is installed.
set -euo pipefail
build=$(realpath "$1")
tools=$(dirname "$(realpath "$0")")
cd "$build/run"

if [[ -n "${DISPLAY:-}" ]]; then
  exec "$build/quorvax"
fi

echo "No display here: running Quorvax for 5 seconds on a virtual 640x480 display."
# The screenshot takes ImageMagick's import, which make test sets up.
shot=
command -v import >/dev/null && shot="$build/run/screenshot.png"
"$tools/with-xvfb.sh" 640x480 bash -c '
  "$1" & game=$!
  sleep 5
  [[ -z "$2" ]] || import -window root "$2"
  kill "$game"; wait "$game" 2>/dev/null || true
' play "$build/quorvax" "$shot"
if [[ -n "$shot" ]]; then
  echo "Screenshot: $shot"
else
  echo "Played; no screenshot without ImageMagick (make test installs it)."
fi
