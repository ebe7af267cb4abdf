# A game that cannot start says why in one line on stderr, shows its box
# where there is a display to show it on, and ends with exit code 1; and SDL
# runs on X11 whatever SDL_VIDEODRIVER asks for. The real mode switch is
# what can find no 640x480 mode, and what the wayland case looks for. The box
# is SDL's native one (a window of that title) where the game has no OpenGL
# window yet, and is drawn in the game's window ("drawn") where it has one. A
# game killed while its native box is up takes the box with it, and leaves no
# process behind.
#   case         display             option        box       the line on stderr says
starts=(
  "unset         -                   -             -         DISPLAY is not set"
  "unreachable   -                   -             -         cannot open the X display \":%N\""
  "no_screen     24:640x480          -             -         its server has no such screen (it has 1, numbered from 0)"
  "depth8        8:640x480           -             Quorvax   offers no OpenGL (no GLX) on its 8-bit PseudoColor screen"
  "depth8_killed 8:640x480           -             Quorvax   offers no OpenGL (no GLX) on its 8-bit PseudoColor screen"
  "no640x480     24:800x600          --mode-switch drawn     has no 640x480 mode (its modes: 800x600)"
  "wayland       24:1024x768+640x480 --mode-switch -         -"
)

if [[ -z "${E2E_START:-}" ]]; then
  failed=()
  for row in "${starts[@]}"; do
    read -r name display _ <<<"$row"
    if [[ "$display" == - ]]; then
      E2E_START=$name E2E_DISPLAY=none bash "$0" "$@" || failed+=("$name")
    else
      E2E_START=$name XVFB_DEPTH=${display%%:*} E2E_SCREEN=${display#*:} bash "$0" "$@" ||
        failed+=("$name")
    fi
  done
  ((${#failed[@]} == 0)) || { echo "FAIL: ${failed[*]}" >&2; exit 1; }
  echo "all ${#starts[@]} starts: ok"
  exit 0
fi

source "$(dirname "$0")/lib.bash" "$1" "$2" "${E2E_SCREEN:-640x480}"

for row in "${starts[@]}"; do
  read -r name display option box said <<<"$row"
  [[ "$name" == "$E2E_START" ]] && break
done
box=${box//_/ }
options=()
[[ "$option" == - ]] || options=("$option")

# reserve_display: sets number to a display number that no X server has,
# from QUORVAX_TEST_DISPLAYS (FIRST-LAST; 90-189 unless the caller sets
# another range), and holds it with a lock file in the X servers' own form
# (this script's process id) for as long as the case runs: an X server
# started meanwhile, by a test beside this one or by another suite on the
# machine, finds the number taken and passes it by.
display_range=${QUORVAX_TEST_DISPLAYS:-90-189}
display_lock=
reserve_display() {
  local first=${display_range%-*} last=${display_range#*-}
  [[ "$first" =~ ^[0-9]+$ && "$last" =~ ^[0-9]+$ ]] && ((first <= last)) ||
    fail "QUORVAX_TEST_DISPLAYS must be FIRST-LAST, not \"$display_range\""
  for ((number = first; number <= last; number++)); do
    [[ ! -e "/tmp/.X11-unix/X$number" ]] || continue
    # Made only where there is none (noclobber): a server's lock, or one of
    # another test's, stands.
    if (set -o noclobber && printf '%10d\n' $$ >"/tmp/.X$number-lock") 2>/dev/null; then
      display_lock=/tmp/.X$number-lock
      return 0
    fi
  done
  fail "no display number free in $display_range (QUORVAX_TEST_DISPLAYS)"
}

errors=$(mktemp)
trap 'stop_game; rm -f "$errors"; [[ -z "$display_lock" ]] || rm -f "$display_lock"' EXIT

case "$E2E_START" in
unset)
  unset DISPLAY
  ;;
unreachable)
  reserve_display
  export DISPLAY=":$number"
  said=${said//%N/$number}
  ;;
wayland)
  export SDL_VIDEODRIVER=wayland
  ;;
no_screen)
  export DISPLAY=$DISPLAY.1  # a server of one screen
  ;;
esac

(cd "$run_dir" && exec "$game" "${options[@]}" 2>"$errors") &
game_pid=$!

if [[ "$E2E_START" == wayland ]]; then
  for _ in $(seq 200); do
    [[ "$(xrandr | sed -n 's/.*current \([0-9]*\) x \([0-9]*\),.*/\1x\2/p')" == 640x480 ]] && break
    sleep 0.05
  done
  [[ -z "$(visible_windows "DirectDraw Error")" ]] || fail "wayland: a DirectDraw Error box"
  xrandr | grep -q 'current 640 x 480' || fail "wayland: the game did not take the screen"
  # Ended in play, not in the middle of its start (see docs/design.md on signals
  # that land while the start is inside Xlib).
  sleep 0.5
  kill "$game_pid"
  wait_for_exit 10
  [[ ! -s "$errors" ]] || fail "wayland: $(cat "$errors")"
  echo "wayland: SDL_VIDEODRIVER=wayland set, the game runs full screen on X11: ok"
  exit 0
fi

if [[ "$box" == drawn ]]; then
  BOX_WINDOW=640x480  # the game's window, on a screen that could not take its mode
  poll 10 shot_shows_box || fail "$E2E_START: no box drawn in the game's window"
  sleep 0.3
  xdotool key Return
elif [[ "$box" != - ]]; then
  shown=$(wait_for_window "$box") || fail "$E2E_START: no box titled $box"
  sleep 0.3
  count=$(visible_windows "$box" | wc -l)
  [[ "$count" == 1 ]] || fail "$E2E_START: $count windows titled $box"
  eval "$(xdotool getwindowgeometry --shell "$shown")"
  screen=$(xdpyinfo | awk '/dimensions:/ { print $2 }')
  ((X >= 0 && X + WIDTH <= ${screen%x*})) || fail "$E2E_START: the box is not all on the screen"
  if [[ "$E2E_START" == *_killed ]]; then
    # Every process the game started (SDL shows the box from one), then the
    # game ended by SIGTERM with its box up.
    children=$(pgrep -P "$game_pid" | tr '\n' ' ')
    kill -TERM "$game_pid"
    wait_for_exit 10
    gone() {
      local pid
      for pid in $children; do
        ! kill -0 "$pid" 2>/dev/null || return 1
      done
      [[ -z "$(visible_windows "$box")" ]]
    }
    left() {
      local pid
      for pid in $children; do
        ! kill -0 "$pid" 2>/dev/null || echo -n "process $pid: $(tr '\0' ' ' <"/proc/$pid/cmdline"); "
      done
      [[ -z "$(visible_windows "$box")" ]] || echo -n "the box on the screen"
    }
    poll 10 gone || fail "$E2E_START: left behind: $(left)"
    echo "$E2E_START: killed with its box up, nothing left (processes it had started: ${children:-none})"
    exit 0
  fi
  xdotool windowfocus --sync "$shown" key Return
fi
wait_for_exit 10
[[ "$exit_code" == 1 ]] || fail "$E2E_START: exit code $exit_code, not 1"
lines=$(wc -l <"$errors")
[[ "$lines" == 1 ]] || fail "$E2E_START: $lines lines on stderr: $(cat "$errors")"
grep -qF -- "$said" "$errors" || fail "$E2E_START: stderr says: $(cat "$errors")"
echo "$E2E_START: exit code 1, box: $box; stderr: $(cat "$errors")"
