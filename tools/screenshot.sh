#!/usr/bin/env bash
# screenshot.sh BUILD DIR: frames as the game itself draws and saves them on a
# virtual 640x480 display, menu bar included, written into DIR:
#   start-frame.png  the first frame of a new game;
#   close-view.png   frame 300 (three seconds in) with Close View and the
#                    Z-buffer chosen from the menus.
set -euo pipefail
build=$(realpath "$1")
dir=$(realpath -m "$2")
tools=$(dirname "$(realpath "$0")")
mkdir -p "$dir"
frame=$(mktemp --suffix=.ppm)
trap 'rm -f "$frame"' EXIT
cd "$build/run"

shoot() {
  local name=$1
  shift
  "$tools/with-xvfb.sh" 640x480 "$build/quorvax_first_frame" "$frame" "$@"
  convert "$frame" "$dir/$name"
  echo "$dir/$name"
}

shoot start-frame.png
shoot close-view.png 300 40010 40007  # Close View, Z-Buffer
