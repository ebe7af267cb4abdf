#!/usr/bin/env bash
# with-xvfb.sh SCREEN COMMAND...: runs COMMAND on a virtual X display of its
# own, and stops the display (and its window manager) afterwards. Tests always
# get their own display, so they never switch the mode of a real one.
#
# SCREEN is the screen's size, WIDTHxHEIGHT, optionally followed by further
# modes the display offers as well, as players' desktops do:
#   640x480            one mode only
#   1024x768+640x480   a 1024x768 desktop that can also switch to 640x480
# XVFB_DEPTH sets the colour depth (24 by default; 8 gives a PseudoColor
# screen). XVFB_WM names a window manager to run on it (openbox, fluxbox,
# xfwm4); the command starts once the manager has taken the screen.
# XVFB_OPTIONS go to the server as they stand ("-extension MIT-SHM": a
# server without shared memory).
# The display's name is in DISPLAY for the command, the server's process in
# XVFB_PID.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/stop_process.bash"
screen=$1
shift
IFS=+ read -r -a modes <<<"$screen"
depth=${XVFB_DEPTH:-24}

# The server picks a free display number itself and writes it to a pipe, so
# that several of these can start at once without racing for a number.
# -noreset: the added modes would be forgotten when the last client (xrandr)
# disconnects.
exec {numberfd}<> <(:)
# shellcheck disable=SC2086 # the options are words
Xvfb -displayfd "$numberfd" -screen 0 "${modes[0]}x$depth" -nolisten tcp -noreset ${XVFB_OPTIONS:-} \
  >/dev/null 2>&1 &
server=$!
manager=
manager_home=
# A game run here keeps its screen's choices in a config folder of the
# display's own, never in the player's.
config_home=$(mktemp -d)
export XDG_CONFIG_HOME=$config_home
cleanup() {
  if [[ -n "$manager" ]]; then
    # The manager runs in a process group of its own: whatever it started
    # goes with it.
    stop_group "$manager"
  fi
  kill "$server" 2>/dev/null || true
  wait 2>/dev/null || true
  [[ -z "$manager_home" ]] || rm -rf "$manager_home"
  rm -rf "$config_home"
}
trap cleanup EXIT
if ! read -r -t 10 -u "$numberfd" number; then
  echo "with-xvfb.sh: Xvfb did not start" >&2
  exit 1
fi
exec {numberfd}<&-
export DISPLAY=":$number" XVFB_PID=$server
# The game chooses Wayland where a compositor is named: on this display it
# plays on X11, as the tests ask.
unset WAYLAND_DISPLAY

# A modeline for WIDTHxHEIGHT at 60 Hz: the blanking is made up, which is all
# a virtual screen needs.
add_mode() {
  local width=${1%x*} height=${1#*x}
  local htotal=$((width + 160)) vtotal=$((height + 20))
  local clock
  clock=$(awk -v h=$htotal -v v=$vtotal 'BEGIN { printf "%.2f", h * v * 60 / 1e6 }')
  xrandr --newmode "${1}_60" "$clock" "$width" $((width + 16)) $((width + 80)) $htotal \
    "$height" $((height + 3)) $((height + 7)) $vtotal -hsync +vsync
  xrandr --addmode screen "${1}_60"
}
for mode in "${modes[@]:1}"; do
  add_mode "$mode"
done

if [[ -n "${XVFB_WM:-}" ]]; then
  # The manager's settings start from the system's defaults in a home of its
  # own, so that the player's files are neither read nor written.
  manager_home=$(mktemp -d)
  launch=("$XVFB_WM")
  case $XVFB_WM in
    fluxbox)
      # Its style's wallpaper needs a tool that is not installed, and the box
      # that says so would take the focus in the middle of a test.
      mkdir "$manager_home/.fluxbox"
      echo 'background: none' >"$manager_home/.fluxbox/overlay"
      ;;
    xfwm4)
      # It reads its settings from xfconfd over a D-Bus session of its own.
      launch=(dbus-run-session -- xfwm4)
      ;;
  esac
  HOME=$manager_home NO_AT_BRIDGE=1 setsid "${launch[@]}" >/dev/null 2>&1 &
  manager=$!
  # An EWMH manager announces itself on the root window once it runs.
  for _ in $(seq 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
  done
fi

"$@"
