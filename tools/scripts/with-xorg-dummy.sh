#!/usr/bin/env bash
# with-xorg-dummy.sh OUTPUTS COMMAND...: runs COMMAND on an X server of its
# own with real RandR outputs, Xorg with its dummy video driver, and stops it
# afterwards. Xvfb has one output only; this gives a desktop of monitors side
# by side, as players have, with a primary that need not be at 0,0.
#
# OUTPUTS is how many monitors are lit, 1 or 2: DUMMY0 at 0,0, and DUMMY1 to
# its right; each shows 1024x768 and also offers 800x600 and 640x480 (the
# modes 1024x768_60, 800x600_60 and 640x480_60). XORG_PRIMARY names the
# primary output (DUMMY0 by default); XORG_WM a window manager to run on it
# (openbox, say), the command starting once it has taken the screen. The
# display's name is in DISPLAY for the command.
#
# Where Xorg cannot run here (not installed, not root, no way to start it
# without a console) it says why on stderr and ends with 77, the code by
# which tests count as skipped, without running COMMAND.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/stop_process.bash"
outputs=$1
shift

skip() {
  echo "with-xorg-dummy.sh: SKIP: $*" >&2
  exit 77
}
command -v Xorg >/dev/null || skip "Xorg is not installed (xserver-xorg-core)"
[[ -e /usr/lib/xorg/modules/drivers/dummy_drv.so ]] ||
  skip "the dummy video driver is not installed (xserver-xorg-video-dummy)"
# Started by a user, Xorg goes through its setuid wrapper, which wants a
# console; root starts the server itself.
[[ $(id -u) -eq 0 ]] || skip "Xorg with the dummy driver needs root here"

workdir=$(mktemp -d)
# A game run here keeps its screen's choices in a config folder of the
# server's own, never in the player's.
mkdir "$workdir/config"
export XDG_CONFIG_HOME=$workdir/config
# The server reads no input devices (AutoAddDevices off) and never switches
# the virtual terminal: there is no console to switch from.
cat >"$workdir/xorg.conf" <<'EOF'
Section "ServerFlags"
  Option "AutoAddDevices" "false"
  Option "AutoEnableDevices" "false"
  Option "DontVTSwitch" "true"
  Option "DontZap" "true"
EndSection
Section "Device"
  Identifier "dummy"
  Driver "dummy"
  VideoRam 64000
EndSection
Section "Monitor"
  Identifier "monitor"
  HorizSync 5.0 - 1000.0
  VertRefresh 5.0 - 200.0
  Modeline "1024x768_60" 65.00 1024 1048 1184 1344 768 771 777 806 -hsync -vsync
  Modeline "800x600_60" 40.00 800 840 968 1056 600 601 605 628 +hsync +vsync
  Modeline "640x480_60" 25.175 640 656 752 800 480 490 492 525 -hsync -vsync
EndSection
Section "Screen"
  Identifier "screen"
  Device "dummy"
  Monitor "monitor"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Virtual 2048 768
    Modes "1024x768_60" "800x600_60" "640x480_60"
  EndSubSection
EndSection
EOF

# As with-xvfb.sh: the server picks a free display number and writes it to
# a pipe. The log goes to the temporary folder, not /var/log.
exec {numberfd}<> <(:)
Xorg -displayfd "$numberfd" -config "$workdir/xorg.conf" -noreset -nolisten tcp \
  -logfile "$workdir/xorg.log" -novtswitch -sharevts >"$workdir/xorg.out" 2>&1 &
server=$!
manager=
cleanup() {
  if [[ -n "$manager" ]]; then
    stop_group "$manager"
  fi
  stop_process "$server"
  wait 2>/dev/null || true
  rm -rf "$workdir"
}
trap cleanup EXIT
if ! read -r -t 10 -u "$numberfd" number; then
  reason=$(grep -m1 '(EE)' "$workdir/xorg.log" "$workdir/xorg.out" 2>/dev/null || true)
  skip "Xorg did not start here${reason:+: $reason}"
fi
exec {numberfd}<&-
export DISPLAY=":$number"
unset WAYLAND_DISPLAY  # the game plays on this X display, not on a compositor named

# Only the configured modes: the driver's built-in list would offer many more.
xrandr --output DUMMY0 --mode 1024x768_60 --pos 0x0
if [[ "$outputs" == 2 ]]; then
  for mode in 1024x768_60 800x600_60 640x480_60; do
    xrandr --addmode DUMMY1 "$mode"
  done
  xrandr --output DUMMY1 --mode 1024x768_60 --right-of DUMMY0
fi
xrandr --output "${XORG_PRIMARY:-DUMMY0}" --primary

if [[ -n "${XORG_WM:-}" ]]; then
  # In a home of its own and a process group of its own, as with-xvfb.sh runs it.
  mkdir "$workdir/home"
  HOME=$workdir/home NO_AT_BRIDGE=1 setsid "$XORG_WM" >/dev/null 2>&1 &
  manager=$!
  for _ in $(seq 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
  done
fi

"$@"
