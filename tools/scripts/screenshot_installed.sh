#!/usr/bin/env bash
# screenshot_installed.sh BUILD FILE: installs BUILD into a temporary DESTDIR,
# starts the installed program from an empty folder (as a launcher starts it
# in the home folder) on a virtual desktop under a window manager, flies
# towards the pyramids with Close View and the Z-buffer chosen from the
# menus, and saves the screen as FILE.
set -euo pipefail
build=$(realpath "$1")
file=$(realpath -m "$2")
tools=$(dirname "$(realpath "$0")")
if [[ -z "${SCREENSHOT_DISPLAY:-}" ]]; then
  SCREENSHOT_DISPLAY=1 XVFB_WM=openbox exec "$tools/with-xvfb.sh" 1024x768+640x480 "$0" "$@"
fi
work=$(mktemp -d)
game_pid=
trap '[[ -z "$game_pid" ]] || kill "$game_pid" 2>/dev/null; rm -rf "$work"' EXIT
prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
DESTDIR=$work/root cmake --install "$build" >/dev/null
mkdir "$work/home"
(cd "$work/home" && exec "$work/root$prefix/games/quorvax" --mode-switch) &
game_pid=$!
sleep 2
pick() {  # pick MENU_X ITEM_Y: one menu item, with the mouse
  xdotool mousemove "$1" 10 click 1
  sleep 0.3
  xdotool mousemove "$(($1 + 10))" "$2" click 1
  sleep 0.3
}
pick 106 50  # View > Close View
pick 56 33   # Effects > Z Buffer
xdotool mousemove 630 470 keydown Up
sleep "${FLY_SECONDS:-2}"
xdotool keyup Up
sleep 0.3
# No time in the PNG (see screenshot.sh).
import -window root -define png:exclude-chunks=date,time "$file"
echo "$file"
