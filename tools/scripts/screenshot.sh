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
  # ImageMagick writes the time into a PNG (tIME, and date:create and
  # date:modify text chunks) unless told not to: the same pixels then give
  # different files at every run.
  convert "$frame" -define png:exclude-chunks=date,time "$dir/$name"
  echo "$dir/$name"
}

# A menu command's identifier, by its name in the game's resource header.
command_id() {
  local id
  id=$(sed -n "s/^constexpr int $1 = \([0-9]\+\);.*/\1/p" "$tools/../../app/resources.h")
  if [[ -z $id ]]; then
    echo "screenshot.sh: no $1 in app/resources.h" >&2
    return 1
  fi
  echo "$id"
}
close_view=$(command_id CMD_CLOSE_VIEW)
z_buffer=$(command_id CMD_Z_BUFFER)

shoot start-frame.png
shoot close-view.png 300 "$close_view" "$z_buffer"

# capture SCREEN NAME [FRAME [COMMAND...]] [-- OPTION...]: the screen as the
# player sees it, on a virtual display of that size (XVFB_WM names a manager
# to run on it), while the game holds that frame still: the root window, or
# with --window the game's window in its manager's frame.
capture() {
  local screen=$1 name=$2
  shift 2
  local window_only=
  [[ " $* " == *" --window "* ]] && window_only=1
  rm -f "$frame"  # the last picture's, which would be taken for this one's
  "$tools/with-xvfb.sh" "$screen" bash -c '
    out=$1 frame=$2 window_only=$3 tool=$4
    shift 4
    "$tool" --hold 3 "$frame" "$@" &
    game=$!
    for _ in $(seq 200); do
      [[ -s "$frame" ]] && break
      sleep 0.05
    done
    sleep 0.5
    if [[ -n "$window_only" ]]; then
      import -frame -window "$(xdotool search --onlyvisible --name "^Quorvax\$" | head -1)" -define png:exclude-chunks=date,time "$out"
    else
      import -window root -define png:exclude-chunks=date,time "$out"
    fi
    wait "$game"
  ' capture "$dir/$name" "$frame" "$window_only" "$build/quorvax_first_frame" "$@"
  echo "$dir/$name"
}

# The game on a 1920x1080 desktop, scaled into the middle with black bars,
# its menu bar drawn at the screen's own pixels; and played in a window.
view=$(command_id CMD_FAR_VIEW)
capture 1920x1080 full-hd-screen.png 300 "$view"
XVFB_WM=openbox capture 1024x768 window-mode.png 300 "$view" -- --window
